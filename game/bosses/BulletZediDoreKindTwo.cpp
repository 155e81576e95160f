#include "game/bosses/BulletZediDoreKindTwo.h"

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/data/Fields.h"

namespace {
// A launcher whose bullet is itself a launcher would fan out without end; copies made while
// fanning keep their launch but do not fan again.
bool fanning = false;
}  // namespace

void BulletZediDoreKindTwo::Describe(eng::TypeTable<BulletZediDoreKindTwo>& t) {
    t.Field("objBullet", &BulletZediDoreKindTwo::objBullet);
}

void BulletZediDoreKindTwo::ActionBullet(float speed, eng::Vec2 direction) {
    BulletOfBossManager::ActionBullet(speed, direction);
    if (!objBullet) return;
    if (fanning) {
        eng::Log::Warning("spread launcher \"" + GetObject()->Name() + "\" fans out a launcher");
        return;
    }
    fanning = true;
    const eng::Vec3 where = GetObject()->Position();
    for (int i = -1; i <= 1; ++i) {
        eng::Object* copy = eng::Instantiate(objBullet, where, 0.0f, nullptr);
        if (!copy) continue;
        if (auto* b = copy->GetComponent<BulletOfBossManager>())
            b->ActionBullet(speed, eng::Vec2(-1, static_cast<float>(i)));
    }
    fanning = false;
}
