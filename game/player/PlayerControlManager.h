#pragma once
// The per-scene input hub. The on-screen jump and attack buttons call it and it passes the
// press on through two class-wide events, to which only the active hero is registered. It
// knows nothing of heroes: a hero switch simply replaces the registrations.
//
// Subscribe:   PlayerControlManager::eventButtonJump.Add(this, [this] { ...; });
// Unsubscribe: PlayerControlManager::eventButtonJump.Remove(this);
#include <functional>

#include "engine/base/Event.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/SingletonOnceScenes.h"

class PlayerControlManager : public SingletonOnceScenes<PlayerControlManager> {
public:
    using delegateButtonJump = std::function<void()>;
    using delegateButtonAttack = std::function<void()>;

    static void Describe(eng::TypeTable<PlayerControlManager>& t);

    void Awake() override;
    /// Runs every frame and does nothing: on the phone the on-screen buttons are the only
    /// input, so the keyboard is not polled here.
    void Update() override {}

    inline static eng::Event eventButtonJump;
    inline static eng::Event eventButtonAttack;

    /// Empties both events (every hero switch and each hero's FirstAction).
    static void ClearEventControl();
    /// Button handlers: raise their event while control is on; nothing happens with no hero
    /// registered.
    void EventButtonJump();
    void EventButtonAttack();
    /// Desktop keyboard: Space jumps, then J attacks, for keys that went down this frame.
    void ControlOnKeyboard();

    /// Kept by the level state (false while dead, after the end, on restart): jump and attack
    /// reach the hero only while it is true, so a dead hero neither hops nor shoots.
    bool isPlayControl = true;
};
