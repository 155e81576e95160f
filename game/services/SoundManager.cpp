#include "game/services/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/data/Fields.h"
#include "engine/platform/Platform.h"

namespace {
const char* const kPreference = "isSound";
}  // namespace

void SoundManager::Describe(eng::TypeTable<SoundManager>& t) {
    Singleton<SoundManager>::Describe(t);
    t.Field("aSBackGround", &SoundManager::aSBackGround)
        .Field("aS_Sfx", &SoundManager::aS_Sfx)
        .Op("OnSound", &SoundManager::OnSound)
        .Op("OffSound", &SoundManager::OffSound);
}

void SoundManager::Awake() {
    Singleton<SoundManager>::Awake();
    if (Removed()) return;  // a duplicate of the run-wide manager
    isSound = eng::Platform::Prefs().GetInt(kPreference, 1) == 1;
}

void SoundManager::OnApplicationPause(bool paused) {
    if (paused) StoreSwitch();
}

void SoundManager::OnApplicationQuit() {
    StoreSwitch();
}

void SoundManager::StoreSwitch() {
    // Only the recorded manager's switch is the one the player set.
    if (instance != this) return;
    eng::Preferences& prefs = eng::Platform::Prefs();
    prefs.SetInt(kPreference, isSound ? 1 : 0);
    if (!prefs.Save()) eng::Log::Info("cannot store the sound switch: " + prefs.LastError());
}

eng::AudioSource* SoundManager::FreeSource() const {
    for (const auto& ref : aS_Sfx)
        if (eng::AudioSource* source = ref.Get(); source && !source->IsPlaying()) return source;
    return nullptr;
}

void SoundManager::PlaySoundBG(const eng::AudioClip* ac, float volume) {
    if (!ac) return;
    eng::AudioSource* bg = aSBackGround.Get();
    if (!bg) return;
    // The same music already playing plays on (a retry, the menu reached again); only a new
    // clip starts from its beginning.
    const bool playingIt = bg->Clip() == ac && bg->IsPlaying();
    bg->SetVolume(volume);
    if (playingIt) return;
    bg->SetClip(ac);
    if (isSound) bg->Play();
}

void SoundManager::PlaySfxGameNotification(const eng::AudioClip* ac, float volume) {
    if (!ac || !isSound) return;
    for (const auto& ref : aS_Sfx)
        if (eng::AudioSource* source = ref.Get()) source->Stop();
    if (eng::AudioSource* bg = aSBackGround.Get()) bg->Stop();
    // Without a pool the notification has nowhere to play; the silence stands.
    eng::AudioSource* first = aS_Sfx.empty() ? nullptr : aS_Sfx.front().Get();
    if (!first) return;
    // Once, even on a source a timed effect left looping.
    StartOn(first, ac, volume, false);
}

void SoundManager::PlaySfx(const eng::AudioClip* ac) {
    PlaySfx(ac, 1.0f);
}

void SoundManager::PlaySfx(const eng::AudioClip* ac, float volume) {
    if (!ac || !isSound) return;
    eng::AudioSource* source = FreeSource();
    if (!source) return;  // every source is busy: the effect is lost
    StartOn(source, ac, volume, false);
}

void SoundManager::PlaySfx(const eng::AudioClip* ac, float volume, float timePlay) {
    if (!ac || !isSound) return;
    eng::AudioSource* source = FreeSource();
    if (!source) return;
    const unsigned start = StartOn(source, ac, volume, true);
    StartRoutine(WaitSoundSFX(source, timePlay, start));
}

unsigned SoundManager::StartOn(eng::AudioSource* source, const eng::AudioClip* ac, float volume,
                               bool loop) {
    source->SetClip(ac);
    source->SetVolume(volume);
    source->SetLoop(loop);
    source->Play();
    return lastStart_[source] = ++starts_;
}

eng::Routine SoundManager::WaitSoundSFX(eng::Ref<eng::AudioSource> aS, float time, unsigned start) {
    co_await eng::WaitSeconds{time};
    // Only the effect this routine started: the source may play another one by now.
    eng::AudioSource* source = aS.Get();
    if (!source || lastStart_[source] != start) co_return;
    source->SetLoop(false);
    source->Stop();
}

void SoundManager::OnSound() {
    isSound = true;
    // Screens apply the switch each time they open: music already playing plays on.
    if (eng::AudioSource* bg = aSBackGround.Get(); bg && !bg->IsPlaying()) bg->Play();
}

void SoundManager::OffSound() {
    isSound = false;
    if (eng::AudioSource* bg = aSBackGround.Get()) bg->Stop();
    for (const auto& ref : aS_Sfx)
        if (eng::AudioSource* source = ref.Get()) {
            source->SetLoop(false);
            source->Stop();
        }
}
