/*
 * Drops a row of tiles one after another once the player has entered the trigger. Start gathers
 * the tiles and arms the bridge, OnTriggerEnter trades the armed flag for the falling flag, and
 * FixedUpdate then works through the list by index until it runs out.
 */
#include "game/hazards/TrapBridgeFall.h"

#include "engine/audio/AudioClip.h"
#include "engine/base/Object.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "game/core/LayerManager.h"
#include "game/hazards/TrapTileBridge.h"
#include "game/services/SoundManager.h"

void TrapBridgeFall::Describe(eng::TypeTable<TrapBridgeFall>& t) {
    t.Field("timeFall", &TrapBridgeFall::timeFall)
        .Field("volumeACTileFall", &TrapBridgeFall::volumeACTileFall)
        .Field("acTilleFall", &TrapBridgeFall::acTilleFall);
}

void TrapBridgeFall::Start() {
    listTileBridge.clear();
    for (TrapTileBridge* tile : GetObject()->GetComponentsInChildren<TrapTileBridge>())
        listTileBridge.emplace_back(tile);
    isOnceActivited = true;
    isFall = false;
}

void TrapBridgeFall::OnTriggerEnter(eng::Collider* other) {
    if (!isOnceActivited) return;
    // Only the hero starts the bridge: bullets, power-ups, meteors or enemies passing over it
    // leave it armed for the hero.
    eng::Object* met = other ? other->BodyObject() : nullptr;
    if (!met || met->Layer() != LayerManager::iLayerPlayer) return;
    isOnceActivited = false;
    isFall = true;
}

void TrapBridgeFall::FixedUpdate() {
    if (!isFall) return;
    const int count = static_cast<int>(listTileBridge.size());
    if (indexTile >= count) {
        isFall = false;  // no tiles: nothing to drop
        return;
    }
    timeFallCurrent += eng::Time::fixedDeltaTime;
    // Strictly more than timeFall: with a 0.125 second step and timeFall 0.5, the fourth step
    // reaches 0.5 and waits, and the fifth drops the tile at 0.625.
    if (!(timeFallCurrent > timeFall)) return;
    // The overshoot is not carried over, so the next tile waits a full count of its own.
    timeFallCurrent = 0;
    // A tile that is gone still uses up its turn and its sound.
    if (TrapTileBridge* tile = listTileBridge[indexTile].Get()) tile->TileFall();
    if (SoundManager* sound = SoundManager::instance.Get())
        sound->PlaySfx(acTilleFall, volumeACTileFall);
    ++indexTile;
    if (indexTile >= count) isFall = false;
}
