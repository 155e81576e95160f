/*
 * Enters the two run-wide services and the link button in the type table, each under its class
 * name.
 */
#include "game/services/Register.h"

#include "engine/data/Fields.h"
#include "game/services/AdmobManager.h"
#include "game/services/ShowLinkGame.h"
#include "game/services/SoundManager.h"

void RegisterServices(eng::TypeRegistry& types) {
    types.Register<SoundManager>("SoundManager");
    types.Register<AdmobManager>("AdmobManager");
    types.Register<ShowLinkGame>("ShowLinkGame");
}
