#pragma once
// One bullet for one hero. Only that hero, while it is the active one, collects it: the stock
// grows by one, the collider goes off and the "isEat" animation plays, which hides the pickup
// by calling HideItemBullet. Every other hero passes through and the pickup stays for later.
#include "engine/base/Behaviour.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/EnumManager.h"

namespace eng {
class AudioClip;
class Collider;
}  // namespace eng

class ItemsBullet : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<ItemsBullet>& t);

    /// A body on the Player layer collects it when bulletHero is the active hero.
    void OnTriggerEnter(eng::Collider* other) override;
    /// Clip event at the end of the "isEat" animation: deactivates the pickup.
    void HideItemBullet();

    CharacterHero BulletHero() const { return bulletHero; }

private:
    CharacterHero bulletHero = CharacterHero::Null;
    float volumeAcEatBullet = 0;
    const eng::AudioClip* acEatBullet = nullptr;
};
