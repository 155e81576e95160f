/*
 * Splits an attack in two: StartAttack checks the stock and raises the animation flag, and
 * FireBullet later spends the bullet and launches the copy. Both reach the stock through the
 * current level; without one StartAttack does nothing, while FireBullet still fires.
 */
#include "game/player/heroes/HeroAttack.h"

#include "engine/anim/Animator.h"
#include "engine/base/Object.h"
#include "game/level/GameLevelManager.h"
#include "game/player/bullets/PlayerBulletManager.h"

namespace hero_attack {

void StartAttack(CharacterHero hero, eng::Animator* animator) {
    GameLevelManager* level = GameLevelManager::instance.Get();
    if (level && level->GetBullet(hero) >= 1) SetFlag(animator, "isAttack", true);
}

eng::Object* FireBullet(CharacterHero hero, const eng::Template& bullet, eng::Object* pointAttack,
                        eng::Object* self, float speed, int damage) {
    if (GameLevelManager* level = GameLevelManager::instance.Get()) level->LostBullet(1, hero);
    eng::Object* where = pointAttack ? pointAttack : self;
    eng::Object* copy = eng::Instantiate(bullet, where->Position(), 0.0f, nullptr);
    if (!copy) return nullptr;
    // Looked up through the common base, so one path serves the three kinds; a copy without it is
    // returned unstarted.
    if (auto* flight = copy->GetComponent<PlayerBulletManager>())
        flight->ActionBulletPlayer(eng::Vec2::Right(), speed, damage);
    return copy;
}

void SetFlag(eng::Animator* animator, const char* name, bool value) {
    if (animator && animator->Controller()) animator->SetBool(name, value);
}

}  // namespace hero_attack
