#pragma once
namespace eng {
class TypeRegistry;
}

/// Registers the attackable traps (the base before its kinds) and their helpers: the wall's
/// pieces and the meteor drop.
void RegisterAttackableTraps(eng::TypeRegistry& types);
