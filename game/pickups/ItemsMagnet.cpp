/*
 * Uses one circle trigger for two jobs: before collection it detects the hero, and afterwards,
 * widened to rangeMagnet, it is the catching area. isMagnet switches between the two.
 * OnTriggerStay then handles what lies inside, while FixedUpdate spends the time and keeps the
 * object on the hero, so the point coins are pulled to moves along.
 */
#include "game/pickups/ItemsMagnet.h"

#include "engine/audio/AudioClip.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "engine/physics/CircleCollider.h"
#include "game/core/LayerManager.h"
#include "game/pickups/ItemsCoin.h"
#include "game/player/PlayerManager.h"
#include "game/services/SoundManager.h"

void ItemsMagnet::Describe(eng::TypeTable<ItemsMagnet>& t) {
    t.Field("timeMagnet", &ItemsMagnet::timeMagnet)
        .Field("rangeMagnet", &ItemsMagnet::rangeMagnet)
        .Field("volumeAcItemsEat", &ItemsMagnet::volumeAcItemsEat)
        .Field("acItemsEat", &ItemsMagnet::acItemsEat)
        .Field("isMagnet", &ItemsMagnet::isMagnet);
}

void ItemsMagnet::Awake() {
    circleCol = GetObject()->GetComponent<eng::CircleCollider>();
}

void ItemsMagnet::OnTriggerEnter(eng::Collider* other) {
    eng::Object* met = other ? other->BodyObject() : nullptr;
    if (isMagnet || !met || met->Layer() != LayerManager::iLayerPlayer) return;
    isMagnet = true;
    if (eng::CircleCollider* area = circleCol.Get()) area->SetRadius(rangeMagnet);
    if (SoundManager* sound = SoundManager::instance.Get())
        sound->PlaySfx(acItemsEat, volumeAcItemsEat);
}

void ItemsMagnet::OnTriggerStay(eng::Collider* other) {
    if (!isMagnet || !other) return;
    // Coins and magnets are looked up on the collider's own object, whereas the hero is found
    // through its body.
    eng::Object* met = other->GetObject();
    if (met->GetComponent<ItemsCoin>()) {
        const eng::Vec2 to = GetObject()->Position().xy();
        // With a physics step of 0.02 s a coin moves at most 5 x 0.02 = 0.1 units per call.
        const eng::Vec2 at =
            eng::MoveTowards(met->Position().xy(), to, kSpeedPullCoin * eng::Time::fixedDeltaTime);
        met->SetPosition(eng::Vec3(at, 0));
    } else if (ItemsMagnet* magnet = met->GetComponent<ItemsMagnet>(); magnet && magnet != this) {
        // With 3 s left here and 5 s there, this magnet goes on with 8 s.
        timeMagnet += magnet->timeMagnet;
        magnet->GetObject()->SetActive(false);
    }
}

void ItemsMagnet::FixedUpdate() {
    if (!isMagnet) return;
    timeMagnet -= eng::Time::fixedDeltaTime;
    if (timeMagnet < 0) {
        GetObject()->SetActive(false);
        isMagnet = false;
    }
    PlayerManager* player = PlayerManager::instance.Get();
    if (eng::Object* hero = player ? player->tfHeroPlay.Get() : nullptr)
        GetObject()->SetPosition(hero->Position());
}
