#include "game/player/Register.h"

#include "engine/data/Fields.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/PlayerControlManager.h"
#include "game/player/PlayerManager.h"
#include "game/player/heroes/RegisterHeroes.h"

void RegisterPlayer(eng::TypeRegistry& types) {
    types.Register<PlayerManager>("PlayerManager");
    types.Register<PlayerControlManager>("PlayerControlManager");
    // The heroes inherit the base's table, so the base goes first.
    types.Register<PlayerBehaviour>("PlayerBehaviour");
    RegisterHeroes(types);
}
