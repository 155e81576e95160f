#pragma once
namespace eng {
class TypeRegistry;
}

/// The enemies, their fly group and their bullet. The kinds inherit EnemyManager's table, so
/// it registers first.
void RegisterEnemies(eng::TypeRegistry& types);
