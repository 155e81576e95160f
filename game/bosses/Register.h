#pragma once
namespace eng {
class TypeRegistry;
}

/// The boss framework, the three bosses and everything they fire or leave behind. Needs the
/// enemies' and attackable traps' bases registered first.
void RegisterBosses(eng::TypeRegistry& types);
