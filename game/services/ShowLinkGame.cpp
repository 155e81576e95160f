/*
 * Passes the link held in the scene data to the platform, and lists OpenLink as an operation
 * beside it.
 */
#include "game/services/ShowLinkGame.h"

#include "engine/data/Fields.h"
#include "engine/platform/Platform.h"

void ShowLinkGame::Describe(eng::TypeTable<ShowLinkGame>& t) {
    t.Field("linkGame", &ShowLinkGame::linkGame).Op("OpenLink", &ShowLinkGame::OpenLink);
}

void ShowLinkGame::OpenLink() {
    if (linkGame.empty()) return;
    eng::Platform::OpenURL(linkGame);
}
