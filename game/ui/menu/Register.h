#pragma once
namespace eng {
class TypeRegistry;
}

/// Registers the main menu's behaviours: the hub, its two panels and the level carousel.
void RegisterUiMenu(eng::TypeRegistry& types);
