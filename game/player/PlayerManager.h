#pragma once
// The per-scene hub of the player. It owns the heroes (children of its object, one per
// CharacterHero, kept in one array and driven through HeroManager's steps), keeps exactly one of
// them active, relays the frame and the physics step to it while a level is
// played, runs the timed energy mode and the undying protection, and handles death and the
// revival one second later.
//
// Heroes subscribe to the class-wide events with a callback bound to themselves, e.g.
//   PlayerManager::eventPlayerFixedUpdate.Add(
//       this, [this] { PlayerManager_eventPlayerFixedUpdate(); });
// and unsubscribe with PlayerManager::eventPlayerFixedUpdate.Remove(this). A removed hero's
// callbacks leave the lists by themselves.
#include <array>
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

class HeroManager;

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

    /// Registers as the scene's instance, then finds the heroes among its object and its
    /// children (the first of each kind).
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
    /// The hero of that kind; nullptr for Null and for a kind the scene does not have.
    HeroManager* Hero(CharacterHero kind) const;
    /// The hero of that class (H derives from HeroManager), for readers that need its own view.
    template <class H>
    H* Hero() const {
        for (const auto& hero : heroes)
            if (auto* h = dynamic_cast<H*>(hero.Get())) return h;
        return nullptr;
    }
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
    /// Makes that hero active without parking the outgoing one (ChangeHero parks it).
    void ChangeHeroRed() { ActivateHero(CharacterHero::HeroRed); }
    void ChangeHeroBlue() { ActivateHero(CharacterHero::HeroBlue); }
    void ChangeHeroGreen() { ActivateHero(CharacterHero::HeroGreen); }
    eng::Routine WaitLastPlayerDie(float time);
    /// The active hero's revival step.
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
    /// Indexed by CharacterHero; slot Null stays empty.
    std::array<eng::Ref<HeroManager>, kCharacterHeroSlots> heroes;

    /// Makes the given hero active; the active one again does nothing.
    void ActivateHero(CharacterHero kind);
    /// Makes the hero on obj active in place of the current one.
    void TakeOverHeroObject(eng::Object* obj);
};
