#pragma once
// The level carousel of the map screen: one board per catalogue level on a strip that the
// player drags sideways. The strip follows the pointer one to one between two limits while a
// drag is under way (pointer inside the carousel's touch area), never snaps and has no
// inertia. Built before its first frame; it moves only while the map screen is shown.
//
// Coordinates: the carousel lives under a root canvas of scale 1, so world x is screen pixels.
// The strip is anchored so that its world x is 0 when the first board sits at the carousel's
// centre; boards hang off the strip at distanceLevel apart.
#include <vector>

#include "engine/base/Behaviour.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

namespace eng {
class RectLayout;
}

class BoardShowLevelGame;

class SelectionLevel : public eng::Behaviour {
public:
    /// Added to every board's layout offset; meaningful with the strip's anchoring above.
    static constexpr float kOffsetBoard = -24040;

    static void Describe(eng::TypeTable<SelectionLevel>& t);

    /// Places the strip, then builds the boards.
    void Start() override;
    /// The drag step, while the map screen is shown and a drag is under way.
    void Update() override;

    /// The touch area's pointer-enter event: a drag begins at the pointer's x.
    void EventTriggerPointEnter();
    /// The touch area's pointer-exit event: the drag ends.
    void EventTriggerPointExit();

    const std::vector<eng::Ref<BoardShowLevelGame>>& ListAllBoardLevel() const {
        return listAllBoardLevel;
    }
    eng::RectLayout* ObjAllLevel() const { return objAllLevel.Get(); }
    float DistanceLevel() const { return distanceLevel; }
    float LocalObjAllMapMoveMax() const { return localObjAllMapMoveMax; }
    bool IsMoveSelection() const { return isMoveSelection; }
    float LocalMouseFisrt() const { return localMouseFisrt; }
    float DeltaMouseEvent() const { return deltaMouseEvent; }

private:
    /// The strip's offset from the number of levels opened so far, so the last opened level
    /// sits where the first board sits unshifted.
    void UpdateSelectionLevel();
    /// Clears whatever the strip holds and makes one board per catalogue level.
    void CreatingBoardShowLevel();
    /// The pointer's x in screen pixels.
    static float PointerX();

    std::vector<eng::Ref<BoardShowLevelGame>> listAllBoardLevel;
    eng::Template objBoardShowLevel;
    eng::Ref<eng::RectLayout> objAllLevel;
    float distanceLevel = 400;
    float distanceEffect = 400;
    eng::Vec2 sizeLevelMin{200, 250};
    float rateScaleMax = 0.5f;
    float localObjAllMapMoveMax = 0;
    bool isMoveSelection = false;
    float localMouseFisrt = 0;
    float deltaMouseEvent = 0;
};
