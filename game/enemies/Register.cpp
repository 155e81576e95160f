/*
 * Enters the enemies in the type table, each under its class name as a string, with the kinds
 * naming EnemyManager as their base.
 */
#include "game/enemies/Register.h"

#include "engine/data/Fields.h"
#include "game/enemies/BulletEnemy.h"
#include "game/enemies/EnemyCute.h"
#include "game/enemies/EnemyFly.h"
#include "game/enemies/EnemyFlyManager.h"
#include "game/enemies/EnemyHover.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/EnemyMoveLand.h"

void RegisterEnemies(eng::TypeRegistry& types) {
    types.Register<EnemyManager>("EnemyManager");
    types.Register<EnemyMoveLand, EnemyManager>("EnemyMoveLand");
    types.Register<EnemyFly, EnemyManager>("EnemyFly");
    types.Register<EnemyHover, EnemyManager>("EnemyHover");
    types.Register<EnemyCute, EnemyManager>("EnemyCute");
    // The group and the bullet are registered without a base, so nothing of EnemyManager's table
    // reaches them.
    types.Register<EnemyFlyManager>("EnemyFlyManager");
    types.Register<BulletEnemy>("BulletEnemy");
}
