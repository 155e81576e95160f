#pragma once
// A button's behaviour that opens a link from the scene data (another game's store page, a web
// page) in the system's browser or store. Bind the button's click to OpenLink.
#include <string>

#include "engine/base/Behaviour.h"
#include "engine/data/TypeRegistry.h"

class ShowLinkGame : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<ShowLinkGame>& t);

    /// Opens linkGame; an empty link does nothing. The platform refuses anything but web and
    /// store links.
    void OpenLink();

    const std::string& LinkGame() const { return linkGame; }

private:
    std::string linkGame;
};
