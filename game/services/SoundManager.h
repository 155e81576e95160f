#pragma once
// The run-wide owner of all sound: one source for the background music, a fixed pool of
// sources for effects, and the player's sound switch, remembered in the preference "isSound"
// (1 on, 0 off). Every other behaviour plays sound through SoundManager::instance with the clip
// and volume its own scene data holds.
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Routine.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/Singleton.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

class SoundManager : public Singleton<SoundManager> {
public:
    static void Describe(eng::TypeTable<SoundManager>& t);

    /// The base step, then the sound switch from the preferences (on when never stored).
    void Awake() override;
    /// Going to the background stores the switch; coming back changes nothing.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    /// Sets the background clip and volume (even with the sound off) and plays it when on. The
    /// clip already playing plays on at the new volume.
    void PlaySoundBG(const eng::AudioClip* ac, float volume);
    /// Silences everything and plays the clip once on the first pool source.
    void PlaySfxGameNotification(const eng::AudioClip* ac, float volume);
    /// A one-shot effect on the first free pool source; dropped when every source is busy.
    void PlaySfx(const eng::AudioClip* ac);
    void PlaySfx(const eng::AudioClip* ac, float volume);
    /// An effect that loops for timePlay seconds of game time; its end stops that effect only,
    /// not whatever its source has been given since.
    void PlaySfx(const eng::AudioClip* ac, float volume, float timePlay);
    /// Switch on; the background plays, or plays on when it already does.
    void OnSound();
    void OffSound();

    /// The sound switch. The pause screen flips it itself before calling OnSound or OffSound.
    bool isSound = true;

private:
    /// The first pool source not playing now, or nullptr.
    eng::AudioSource* FreeSource() const;
    /// Sets the clip, volume and looping on a pool source and starts it; the start's number.
    unsigned StartOn(eng::AudioSource* source, const eng::AudioClip* ac, float volume, bool loop);
    eng::Routine WaitSoundSFX(eng::Ref<eng::AudioSource> aS, float time, unsigned start);
    void StoreSwitch();

    eng::Ref<eng::AudioSource> aSBackGround;
    std::vector<eng::Ref<eng::AudioSource>> aS_Sfx;
    /// Per pool source, the number of the last start on it.
    std::unordered_map<const eng::AudioSource*, unsigned> lastStart_;
    unsigned starts_ = 0;
};
