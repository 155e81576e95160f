#pragma once
namespace eng {
class TypeRegistry;
}

/// Registers every behaviour type of the game with the type table, folder by folder, in a fixed
/// order (explicit, so the linker never drops a type).
void RegisterGame(eng::TypeRegistry& types);
