/*
 * Passes jump and attack presses to the handlers registered in two static events. Buttons and
 * keyboard go through the same two methods, so isPlayControl gates both. Being class-wide, the
 * registrations are not tied to one instance and stay until they are removed or cleared.
 */
#include "game/player/PlayerControlManager.h"

#include "engine/base/Input.h"
#include "engine/data/Fields.h"

void PlayerControlManager::Describe(eng::TypeTable<PlayerControlManager>& t) {
    SingletonOnceScenes<PlayerControlManager>::Describe(t);
    t.Field("isPlayControl", &PlayerControlManager::isPlayControl)
        .Op("EventButtonJump", &PlayerControlManager::EventButtonJump)
        .Op("EventButtonAttack", &PlayerControlManager::EventButtonAttack)
        .Op("ControlOnKeyboard", &PlayerControlManager::ControlOnKeyboard);
}

void PlayerControlManager::Awake() {
    SingletonOnceScenes<PlayerControlManager>::Awake();
}

void PlayerControlManager::ClearEventControl() {
    eventButtonJump.Clear();
    eventButtonAttack.Clear();
}

void PlayerControlManager::EventButtonJump() {
    // The gate is read at each press: one made while it is false is dropped, not kept for later.
    if (isPlayControl && !eventButtonJump.Empty()) eventButtonJump.Invoke();
}

void PlayerControlManager::EventButtonAttack() {
    if (isPlayControl && !eventButtonAttack.Empty()) eventButtonAttack.Invoke();
}

void PlayerControlManager::ControlOnKeyboard() {
    if (eng::Input::GetKeyDown(eng::Key::Space)) EventButtonJump();
    if (eng::Input::GetKeyDown(eng::Key::J)) EventButtonAttack();
}
