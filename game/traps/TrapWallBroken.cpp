#include "game/traps/TrapWallBroken.h"

#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"

namespace {

// The pieces on obj and on its descendants that are active themselves. Active flags rather
// than the hierarchy's view: while a scene is built the wall wakes before its children do.
void CollectPieces(const eng::Object* obj, std::vector<eng::Ref<ObjectBroken>>& out) {
    for (ObjectBroken* piece : obj->GetComponents<ObjectBroken>()) out.emplace_back(piece);
    for (const auto& child : obj->Children())
        if (!child->Removed() && child->ActiveSelf()) CollectPieces(child.get(), out);
}

}  // namespace

void TrapWallBroken::Describe(eng::TypeTable<TrapWallBroken>&) {}

void TrapWallBroken::Awake() {
    listObjectBroken.clear();
    CollectPieces(GetObject(), listObjectBroken);
}

void TrapWallBroken::UndergoBulletPlayerAttack(int damage) {
    TrapManager::UndergoBulletPlayerAttack(damage);
}

void TrapWallBroken::UndergoCollisionPlayerAttack(int damageCollision) {
    TrapManager::UndergoCollisionPlayerAttack(damageCollision);
}

void TrapWallBroken::TrapFall() {
    if (eng::Collider* own = GetObject()->GetComponent<eng::Collider>()) own->SetEnabled(false);
    for (const eng::Ref<ObjectBroken>& piece : listObjectBroken)
        if (ObjectBroken* p = piece.Get()) p->ActionObjectBroken(kTimeExistPieces);
}
