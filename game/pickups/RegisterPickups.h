#pragma once
namespace eng {
class TypeRegistry;
}

/// Registers the pickups: coins, bullets, energy, the undying halo, the magnet, the cage and
/// its creature, and the spinning ring.
void RegisterPickups(eng::TypeRegistry& types);
