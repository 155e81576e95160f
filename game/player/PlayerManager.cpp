/*
 * Runs the heroes as one player: a single hero is active, its object is in tfHeroPlay, and energy
 * and protection belong to the player rather than to a hero. The physics and frame steps reach the
 * heroes through events, raised only while play is on. A hero change parks the old hero, hands
 * over its place, clears the old registrations and then starts the new hero. A death runs from
 * PlayerDied through a wait to HeroRevival and a blinking protection, whose countdown is shared
 * with StartUndying and StopUndying.
 */
#include "game/player/PlayerManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/base/Math.h"
#include "engine/base/Runtime.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/LayerManager.h"
#include "game/level/GameLevelManager.h"
#include "game/level/MainCameraGame.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/PlayerControlManager.h"
#include "game/player/heroes/HeroManager.h"
#include "game/services/SoundManager.h"
#include "game/ui/level/DisplayAttributePlayer.h"
#include "game/ui/level/DisplayButtonScreenMain.h"
#include "game/ui/level/DisplayGameLevelManager.h"

namespace {

// The level's status bar and controls; absent in scenes without the level interface.
DisplayButtonScreenMain* ButtonScreen() {
    DisplayGameLevelManager* hub = DisplayGameLevelManager::instance.Get();
    return hub ? hub->displayButtonScreenMain.Get() : nullptr;
}

DisplayAttributePlayer* AttributePlayer() {
    DisplayGameLevelManager* hub = DisplayGameLevelManager::instance.Get();
    return hub ? hub->displayAttributePlayer.Get() : nullptr;
}

void EffectButtonSelectionHero(CharacterHero hero) {
    if (DisplayButtonScreenMain* buttons = ButtonScreen()) buttons->EffectButtonSelectionHero(hero);
}

}  // namespace

void PlayerManager::Describe(eng::TypeTable<PlayerManager>& t) {
    SingletonOnceScenes<PlayerManager>::Describe(t);
    t.Field("speedMoveEntry", &PlayerManager::speedMoveEntry)
        .Field("tfLocalYRevival", &PlayerManager::tfLocalYRevival)
        .Field("acSoundPlayerDie", &PlayerManager::acSoundPlayerDie)
        .Field("volumeSoundPlayerDie", &PlayerManager::volumeSoundPlayerDie)
        .Op("ResetPlayer", &PlayerManager::ResetPlayer)
        .Op("PlayerDied", &PlayerManager::PlayerDied)
        .Op("StartUndying", &PlayerManager::StartUndying)
        .Op("StopUndying", &PlayerManager::StopUndying)
        .Op("ChangeHeroRed", &PlayerManager::ChangeHeroRed)
        .Op("ChangeHeroBlue", &PlayerManager::ChangeHeroBlue)
        .Op("ChangeHeroGreen", &PlayerManager::ChangeHeroGreen)
        .Op("ResetAnimationHero", &PlayerManager::ResetAnimationHero)
        .Op("HeroRevival", &PlayerManager::HeroRevival)
        .Op("PlayerUndying", &PlayerManager::PlayerUndying)
        .Op("OnOffPlayerUndergoDamage", &PlayerManager::OnOffPlayerUndergoDamage);
}

void PlayerManager::Awake() {
    SingletonOnceScenes<PlayerManager>::Awake();
    heroes = {};
    for (HeroManager* hero : GetObject()->GetComponentsInChildren<HeroManager>(true)) {
        eng::Ref<HeroManager>& slot = heroes[HeroSlot(hero->Kind())];
        // The first hero found of a kind keeps the slot; later ones of the same kind are ignored.
        if (!slot) slot = eng::Ref<HeroManager>(hero);
    }
}

void PlayerManager::Start() {
    eventPlayerChangeSpeedMove.Invoke();
}

void PlayerManager::FixedUpdate() {
    // Everything stands still while play is off: start delay, death, game over.
    if (!GameLevelManager::isPlayGame) {
        // wasPlaying limits this to the first physics step after play stops, so PlayStopped is
        // called once per stop.
        if (wasPlaying) {
            // The hero's own motion ends with play: a flyer keeps no speed of its own.
            wasPlaying = false;
            if (eng::Object* hero = tfHeroPlay.Get())
                if (auto* active = hero->GetComponent<HeroManager>()) active->PlayStopped();
        }
        return;
    }
    wasPlaying = true;
    // Energy time is spent only during play. The flag is cleared before the event, so its
    // handlers, and the physics step raised after it, already find the mode ended.
    if (isPlayerEnergy) {
        timeEffectEnergy -= eng::Time::fixedDeltaTime;
        if (timeEffectEnergy < 0) {
            isPlayerEnergy = false;
            eventPlayerOverEnergy.Invoke();
        }
    }
    eventPlayerFixedUpdate.Invoke();
    // Running out does nothing here: StopUndying or the blinking routine end the protection.
    if (isPlayerUndying) timePlayerUndyingCurrent -= eng::Time::fixedDeltaTime;
}

void PlayerManager::Update() {
    if (GameLevelManager::isPlayGame) eventPlayerUpdate.Invoke();
}

void PlayerManager::ResetPlayer() {
    isPlayerEnergy = false;
    ClearEventFixedUpdate();
    ClearEventUpdate();
    // The energy events are cleared without being raised, so no handler runs here; the heroes are
    // reset directly by StatusBasicGeneral below.
    eventPlayerEatEnergy.Clear();
    eventPlayerOverEnergy.Clear();
    for (CharacterHero kind : kHeroes)
        if (HeroManager* hero = Hero(kind)) hero->StatusBasicGeneral();
    OnOffPlayerUndergoDamage(false);
}

void PlayerManager::PlayerEatEnergy(float timeEffect, float _ratePower) {
    if (isPlayerEnergy) {
        // With 3 s left at multiplier 2, another 5 s at 2 gives 8 s and raises no event, while 5 s
        // at 3 leaves 5 s at 3 and raises it again. The multipliers are compared exactly.
        if (_ratePower == ratePower) {
            timeEffectEnergy += timeEffect;
            return;
        }
        // A different multiplier replaces the running mode: its time is not added.
        ratePower = _ratePower;
        timeEffectEnergy = timeEffect;
        eventPlayerEatEnergy.Invoke();
        return;
    }
    timeEffectEnergy = timeEffect;
    isPlayerEnergy = true;
    ratePower = _ratePower;
    // Raised last, so handlers can already read the new time, flag and multiplier.
    eventPlayerEatEnergy.Invoke();
}

void PlayerManager::ClearEventFixedUpdate() {
    eventPlayerFixedUpdate.Clear();
}

void PlayerManager::ClearEventUpdate() {
    eventPlayerUpdate.Clear();
}

// isPlayerEnergy is left as it is: on a hero change the mode goes on, and ActivateHero uses the
// flag to pass it to the incoming hero.
void PlayerManager::ClearEventPlayerEnergy() {
    // The hero holding the registrations drops its energy effect before they go.
    eventPlayerOverEnergy.Invoke();
    eventPlayerEatEnergy.Clear();
    eventPlayerOverEnergy.Clear();
}

HeroManager* PlayerManager::Hero(CharacterHero kind) const {
    return IsHero(kind) ? heroes[HeroSlot(kind)].Get() : nullptr;
}

void PlayerManager::ChangeHero(CharacterHero kindHeroSelection) {
    // Parking must come before ActivateHero, while characterHero still names the outgoing hero.
    // Choosing the hero that is already active neither parks nor restarts it.
    if (kindHeroSelection != characterHero) {
        // The outgoing hero is parked; before the first choice, every hero is.
        if (characterHero == CharacterHero::Null) {
            for (CharacterHero kind : kHeroes)
                if (HeroManager* hero = Hero(kind)) hero->Ready();
        } else if (HeroManager* outgoing = Hero(characterHero)) {
            outgoing->Ready();
        }
    }
    if (IsHero(kindHeroSelection))
        ActivateHero(kindHeroSelection);
    else if (kindHeroSelection == CharacterHero::Null)
        EffectButtonSelectionHero(CharacterHero::Null);
}

void PlayerManager::ActivateHero(CharacterHero kind) {
    if (characterHero == kind) return;
    characterHero = kind;
    HeroManager* hero = Hero(kind);
    TakeOverHeroObject(hero ? hero->GetObject() : nullptr);
    EffectButtonSelectionHero(characterHero);
    if (DisplayAttributePlayer* bar = AttributePlayer()) bar->ShowSurfaceCharacter(kind);
    // The old registrations must go before Action runs; cleared afterwards, anything the new hero
    // registers there would be lost.
    PlayerControlManager::ClearEventControl();
    ClearEventPlayerEnergy();
    if (hero) hero->Action();
    // The incoming hero was not registered when the energy was eaten, so the event is raised again
    // for it; the remaining time is unchanged.
    if (isPlayerEnergy) eventPlayerEatEnergy.Invoke();
}

void PlayerManager::TakeOverHeroObject(eng::Object* obj) {
    eng::Object* outgoing = tfHeroPlay.Get();
    // On the first choice there is no place to inherit, so the hero stays where it is.
    if (!outgoing) {
        tfHeroPlay = eng::Ref<eng::Object>(obj);
        return;
    }
    // The incoming hero takes the outgoing one's place; the outgoing one is parked here.
    const eng::Vec3 position = outgoing->Position();
    // The position has to be read before this line; otherwise the incoming hero would be put at
    // the parking place.
    outgoing->SetPosition(GetObject()->Position());
    tfHeroPlay = eng::Ref<eng::Object>(obj);
    if (obj) obj->SetPosition(position);
}

void PlayerManager::PlayerDied() {
    if (eng::Object* hero = tfHeroPlay.Get())
        if (auto* behaviour = hero->GetComponent<PlayerBehaviour>()) behaviour->PlayerDied();
    // The lost life must be seen and heard, not only read off the status bar.
    StartRoutine(FlashHeroDied(kTimeFlashDied));
    if (SoundManager* sound = SoundManager::instance.Get())
        sound->PlaySfx(acSoundPlayerDie, volumeSoundPlayerDie);
    // Only the layer pairs change here. The flag and the countdown are set by PlayerUndying at the
    // revival.
    OnOffPlayerUndergoDamage(true);
    // The level state has already taken the life: on the last one the game ends instead.
    GameLevelManager* level = GameLevelManager::instance.Get();
    // With lifeCurrent at 1 there is still a life to revive on; at 0 no revival is scheduled.
    if (level && level->lifeCurrent >= 1) StartRoutine(WaitLastPlayerDie(1));
}

eng::Routine PlayerManager::WaitLastPlayerDie(float time) {
    co_await eng::WaitSeconds{time};
    // A level that ended meanwhile (a boss at the finish) keeps its hero down.
    if (GameLevelManager* level = GameLevelManager::instance.Get(); level && level->IsLevelOver())
        co_return;
    // Goes first, so that the hero's own Revival finds it already placed, protected and out of the
    // energy mode.
    HeroRevival();
    ResetAnimationHero();
}

void PlayerManager::ResetAnimationHero() {
    if (HeroManager* hero = Hero(characterHero)) hero->Revival();
}

// Takes x from the camera and y from the revival marker; if either is absent, that coordinate
// stays where the hero died.
void PlayerManager::HeroRevival() {
    if (eng::Object* hero = tfHeroPlay.Get()) {
        eng::Vec3 position = hero->Position();
        if (MainCameraGame* camera = MainCameraGame::instance.Get())
            position.x = camera->GetObject()->Position().x;
        if (eng::Object* marker = tfLocalYRevival.Get()) position.y = marker->Position().y;
        position.z = 0;
        hero->SetPosition(position);
    }
    if (GameLevelManager* level = GameLevelManager::instance.Get()) level->PlayerRevival();
    PlayerUndying(2);
    // A death always ends the energy mode.
    isPlayerEnergy = false;
    // Raised even if no energy mode was running, so handlers must cope with having nothing to end.
    eventPlayerOverEnergy.Invoke();
}

void PlayerManager::PlayerUndying(float timeUndying) {
    // The routine reads the countdown only after its first wait, so setting it below, after the
    // start, is early enough.
    StartRoutine(WaitPlayerUndying(timeUndying));
    OnOffPlayerUndergoDamage(true);
    isPlayerUndying = true;
    // For 2 s the countdown starts at 1.9 and so passes 0 about 0.1 s before the blinking ends.
    // That margin matters: the routine lifts the protection from inside its loop and must still be
    // running to see it.
    timePlayerUndyingCurrent = timeUndying - 0.1f;
}

eng::Routine PlayerManager::WaitPlayerUndying(float timeUndying) {
    float elapsed = 0;
    // The hero active now: its sprite keeps blinking even if another hero takes over.
    eng::Ref<eng::SpriteRenderer> sprite;
    if (eng::Object* hero = tfHeroPlay.Get())
        sprite = eng::Ref<eng::SpriteRenderer>(hero->GetComponentInChildren<eng::SpriteRenderer>());
    bool opaque = true;
    while (elapsed < timeUndying) {
        elapsed += eng::Time::deltaTime;
        if (eng::SpriteRenderer* renderer = sprite.Get()) {
            // Only alpha is changed, on the colour read this frame, so this routine and the red
            // tint of FlashHeroDied can run together without undoing each other.
            eng::Color color = renderer->GetColor();
            color.a = opaque ? 1.0f : 0.5f;
            renderer->SetColor(color);
        }
        opaque = !opaque;
        co_await eng::NextFrame{};
        // A longer StartUndying during the blinking raises the countdown, so this stays false and
        // the protection outlasts the blinking; StopUndying can end it later.
        if (timePlayerUndyingCurrent < 0) {
            OnOffPlayerUndergoDamage(false);
            isPlayerUndying = false;
        }
    }
    // The loop can end on a half-transparent frame, so full alpha is put back.
    if (eng::SpriteRenderer* renderer = sprite.Get()) {
        eng::Color color = renderer->GetColor();
        color.a = 1;
        renderer->SetColor(color);
    }
}

eng::Routine PlayerManager::FlashHeroDied(float time) {
    eng::Ref<eng::SpriteRenderer> sprite;
    if (eng::Object* hero = tfHeroPlay.Get())
        sprite = eng::Ref<eng::SpriteRenderer>(hero->GetComponentInChildren<eng::SpriteRenderer>());
    if (!sprite) co_return;
    // Each frame is worked out from this stored colour, so the 0.3 factor does not build up from
    // frame to frame.
    const eng::Color own = sprite->GetColor();
    // Red, own, red, own: two flashes in the given time.
    float elapsed = 0;
    while (elapsed < time) {
        eng::SpriteRenderer* renderer = sprite.Get();
        if (!renderer) co_return;
        // Splits the time into quarters 0 to 3, the even ones red: for a time of 0.4 s, an elapsed
        // 0.25 s gives 2.5, cut to 2, so red.
        const bool red = static_cast<int>(elapsed / time * 4) % 2 == 0;
        eng::Color color = renderer->GetColor();
        color.r = own.r;
        color.g = red ? own.g * 0.3f : own.g;
        color.b = red ? own.b * 0.3f : own.b;
        renderer->SetColor(color);
        co_await eng::NextFrame{};
        elapsed += eng::Time::deltaTime;
    }
    if (eng::SpriteRenderer* renderer = sprite.Get()) {
        eng::Color color = renderer->GetColor();
        color.r = own.r;
        color.g = own.g;
        color.b = own.b;
        renderer->SetColor(color);
    }
}

// Replaces the running countdown instead of adding to it, so callers pass the full time. No
// routine is started, so the hero does not blink because of this call.
void PlayerManager::StartUndying(float timeUndying) {
    OnOffPlayerUndergoDamage(true);
    isPlayerUndying = true;
    timePlayerUndyingCurrent = timeUndying - 0.1f;
}

void PlayerManager::StopUndying() {
    // The shared countdown decides, not the caller: a request made while time remains changes
    // nothing.
    if (timePlayerUndyingCurrent < 0) {
        OnOffPlayerUndergoDamage(false);
        isPlayerUndying = false;
    }
}

// Passing true turns protection on by making the layer pairs ignore each other; false lets them
// meet again. The setting applies to whole layers, not to one hero, so it carries over a hero
// change.
void PlayerManager::OnOffPlayerUndergoDamage(bool iValue) {
    eng::Physics::IgnoreLayerCollision(LayerManager::iLayerPlayer, LayerManager::iLayerEnemy,
                                       iValue);
    eng::Physics::IgnoreLayerCollision(LayerManager::iLayerPlayer, LayerManager::iLayerBoss,
                                       iValue);
    eng::Physics::IgnoreLayerCollision(LayerManager::iLayerPlayer, LayerManager::iLayerTrap,
                                       iValue);
    // Enemy bullets fly on a layer of their own; protection keeps them off the hero as well.
    const int bulletEnemy = eng::Runtime::Get().Settings().LayerNumber("BulletEnemy");
    // A negative number is taken as no such layer, and the pair is skipped.
    if (bulletEnemy >= 0)
        eng::Physics::IgnoreLayerCollision(LayerManager::iLayerPlayer, bulletEnemy, iValue);
}
