/*
 * Enters the bosses, their bullets and the objects around the Duzid Orazo fight in the type
 * registry, each under its class name. A second template argument names the base type, and each
 * base registered here comes before the types that name it. EnemyManager and TrapManager are only
 * named as bases, so their own registration has to have run earlier.
 */
#include "game/bosses/Register.h"

#include "engine/data/Fields.h"
#include "game/bosses/BossDuzidOrazo.h"
#include "game/bosses/BossManager.h"
#include "game/bosses/BossRuviz.h"
#include "game/bosses/BossZediDore.h"
#include "game/bosses/BulletOfBossManager.h"
#include "game/bosses/BulletZediDoreKindOne.h"
#include "game/bosses/BulletZediDoreKindTwo.h"
#include "game/bosses/CheckPointStartBossRuviz.h"
#include "game/bosses/EnemyFlyBossDuzidOrazo.h"
#include "game/bosses/ItemsKillHitTheGroundBossDuzidOrazo.h"
#include "game/bosses/PointCheckPlayerBossNinja.h"
#include "game/bosses/RuvizBullet_1.h"
#include "game/bosses/RuvizBullet_2.h"
#include "game/bosses/RuvizBullet_3.h"
#include "game/bosses/TrapBossDuzidOrazo.h"
#include "game/enemies/EnemyManager.h"
#include "game/traps/TrapManager.h"

void RegisterBosses(eng::TypeRegistry& types) {
    types.Register<BossManager>("BossManager");
    types.Register<BossRuviz, BossManager>("BossRuviz");
    types.Register<BossZediDore, BossManager>("BossZediDore");
    // Has to stay ahead of the five bullet kinds below, which name it as their base.
    types.Register<BulletOfBossManager>("BulletOfBossManager");
    types.Register<RuvizBullet_1, BulletOfBossManager>("RuvizBullet_1");
    types.Register<RuvizBullet_2, BulletOfBossManager>("RuvizBullet_2");
    types.Register<RuvizBullet_3, BulletOfBossManager>("RuvizBullet_3");
    types.Register<BulletZediDoreKindOne, BulletOfBossManager>("BulletZediDoreKindOne");
    types.Register<BulletZediDoreKindTwo, BulletOfBossManager>("BulletZediDoreKindTwo");
    types.Register<CheckPointStartBossRuviz>("CheckPointStartBossRuviz");
    // Registered without a base, unlike the other two bosses, so it does not depend on the
    // BossManager entry.
    types.Register<BossDuzidOrazo>("BossDuzidOrazo");
    types.Register<PointCheckPlayerBossNinja>("PointCheckPlayerBossNinja");
    types.Register<ItemsKillHitTheGroundBossDuzidOrazo>("ItemsKillHitTheGroundBossDuzidOrazo");
    types.Register<EnemyFlyBossDuzidOrazo, EnemyManager>("EnemyFlyBossDuzidOrazo");
    types.Register<TrapBossDuzidOrazo, TrapManager>("TrapBossDuzidOrazo");
}
