#pragma once
// The per-scene hub of the player. It owns the three heroes (children of its object), keeps
// exactly one of them active, relays the frame and the physics step to it while a level is
// played, runs the timed energy mode and the undying protection, and handles death and the
// revival one second later.
//
// Heroes subscribe to the class-wide events with a callback bound to themselves, e.g.
//   PlayerManager::eventPlayerFixedUpdate.Add(
//       this, [this] { PlayerManager_eventPlayerFixedUpdate(); });
// and unsubscribe with PlayerManager::eventPlayerFixedUpdate.Remove(this). A removed hero's
// callbacks leave the lists by themselves.
#include <functional>
#include <type_traits>

#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/base/Routine.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/EnumManager.h"
#include "game/core/SingletonOnceScenes.h"

namespace eng {
class AudioClip;
}  // namespace eng

class HeroRedManager;
class HeroBlueManager;
class HeroGreenManager;

class PlayerManager : public SingletonOnceScenes<PlayerManager> {
    template <class T>
    static constexpr bool RefLike = requires(const T& v) {
        v.Get();
    };

public:
    /// A value everyone reads and only the manager writes. Reads as the value itself
    /// (`pm->characterHero == CharacterHero::HeroRed`, `if (pm->isPlayerEnergy)`), as a call
    /// (`pm->ratePower()`), and, for references, through `->`, `Get()` and a truth test.
    template <class T>
    class Property {
    public:
        /// A copy is a snapshot (`auto rate = pm->ratePower;`); only the manager assigns.
        Property(const Property&) = default;
        operator const T&() const { return value_; }
        const T& operator()() const { return value_; }
        /// The target of a reference (empty: nullptr).
        auto operator->() const { return value_.Get(); }
        decltype(auto) Get() const {
            if constexpr (RefLike<T>)
                return value_.Get();
            else
                return (value_);
        }
        explicit operator bool() const requires RefLike<T> { return static_cast<bool>(value_); }

    private:
        friend class PlayerManager;
        Property() = default;
        Property& operator=(const Property&) = default;
        Property& operator=(const T& v) {
            value_ = v;
            return *this;
        }
        T value_{};
    };

    using delegatePlayerEatEnergy = std::function<void()>;
    using delegatePlayerOverEnergy = std::function<void()>;
    using delegatePlayerUpdate = std::function<void()>;
    using delegatePlayerFixedUpdate = std::function<void()>;
    using delegatePlayerChangeSpeedMove = std::function<void()>;

    static void Describe(eng::TypeTable<PlayerManager>& t);

    /// Registers as the scene's instance, then finds the three heroes among its object and
    /// its children.
    void Awake() override;
    /// Asks every hero to derive its speeds from speedMoveEntry (the only place that does).
    void Start() override;
    /// Energy countdown, the active hero's step and the undying countdown, only during play.
    void FixedUpdate() override;
    /// The relayed frame step, only during play.
    void Update() override;

    // --- fields --------------------------------------------------------------------------------
    /// The level's base running speed; each hero derives its own from it.
    float speedMoveEntry = 0;
    /// Its height is where a revived hero reappears.
    eng::Ref<eng::Object> tfLocalYRevival;

    Property<eng::Ref<eng::Object>> tfHeroPlay;  ///< the active hero's object; empty at first
    Property<CharacterHero> characterHero{};     ///< Null until the first real hero
    Property<eng::Ref<HeroRedManager>> heroRedManager;
    Property<eng::Ref<HeroBlueManager>> heroBlueManager;
    Property<eng::Ref<HeroGreenManager>> heroGreenManager;
    Property<bool> isPlayerEnergy;
    Property<float> ratePower;

    /// Energy mode starts or changes its multiplier, or passes to a newly active hero.
    inline static eng::Event eventPlayerEatEnergy;
    /// Energy mode ends, or is taken from the outgoing hero at a switch.
    inline static eng::Event eventPlayerOverEnergy;
    float timeEffectEnergy = 0;  ///< remaining energy time, seconds
    inline static eng::Event eventPlayerUpdate;
    inline static eng::Event eventPlayerFixedUpdate;
    inline static eng::Event eventPlayerChangeSpeedMove;
    bool isPlayerUndying = false;
    float timePlayerUndyingCurrent = 0;  ///< remaining protection as counted by physics steps
    /// Played when the hero loses a life.
    const eng::AudioClip* acSoundPlayerDie = nullptr;
    float volumeSoundPlayerDie = 1;

    /// How long the hero flashes when it loses a life, seconds of game time.
    static constexpr float kTimeFlashDied = 0.4f;

    // --- operations ----------------------------------------------------------------------------
    /// Level start: energy off without an event, four event lists emptied, every hero at the
    /// manager's position, damage on again.
    void ResetPlayer();
    /// Starts, extends (same multiplier) or replaces (different multiplier) the energy mode.
    void PlayerEatEnergy(float timeEffect, float _ratePower);
    static void ClearEventFixedUpdate();
    static void ClearEventUpdate();
    /// Takes the energy effect from the hero holding the registrations, then empties both
    /// energy lists; the energy mode itself goes on.
    static void ClearEventPlayerEnergy();
    /// Makes the given hero active; the active one again does nothing.
    void ChangeHero(CharacterHero kindHeroSelection);
    /// The active hero dies (it flashes and the death sound plays); with lives left it is
    /// revived one second later.
    void PlayerDied();
    /// Protection without blinking; the caller ends it with StopUndying.
    void StartUndying(float timeUndying);
    /// Ends the protection only once its countdown has gone below 0.
    void StopUndying();
    void ChangeHeroRed();
    void ChangeHeroBlue();
    void ChangeHeroGreen();
    eng::Routine WaitLastPlayerDie(float time);
    void ResetAnimationHero();
    void HeroRevival();
    /// Protection with the hero blinking.
    void PlayerUndying(float timeUndying);
    eng::Routine WaitPlayerUndying(float timeUndying);
    /// The hero's sprite flashes red twice, then gets its own colour back.
    eng::Routine FlashHeroDied(float time);
    /// true: the player layer ignores the enemy, boss and trap layers; false: meets them again.
    void OnOffPlayerUndergoDamage(bool iValue);

private:
    bool wasPlaying = false;  // play was on at the last physics step

    /// Makes the hero on obj active in place of the current one (steps shared by the three
    /// ChangeHero... operations).
    void TakeOverHeroObject(eng::Object* obj);
};
