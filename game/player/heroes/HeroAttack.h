#pragma once
// The attack shared by the three heroes: the button starts the attack animation only when the
// hero's stock holds a bullet, and the animation's shot takes one from the stock and starts a
// copy of the hero's bullet template at its attack point, always flying right.
#include "engine/data/Template.h"
#include "game/core/EnumManager.h"

namespace eng {
class Animator;
class Object;
}  // namespace eng

namespace hero_attack {

/// Sets "isAttack" when the level's stock of hero holds 1 bullet or more.
void StartAttack(CharacterHero hero, eng::Animator* animator);

/// Takes one bullet of hero from the stock (never below 0; not tested again here), copies the
/// bullet at the attack point (the hero's own position when the scene gives no marker) with no
/// rotation and starts it with direction (1, 0), speed and damage. Returns the copy, or
/// nullptr when the template is empty.
eng::Object* FireBullet(CharacterHero hero, const eng::Template& bullet, eng::Object* pointAttack,
                        eng::Object* self, float speed, int damage);

/// Sets an animation flag; a hero without an animator (or its controller) has no pose to set.
void SetFlag(eng::Animator* animator, const char* name, bool value);

}  // namespace hero_attack
