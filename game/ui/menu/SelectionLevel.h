#pragma once
// The level carousel of the map screen: one board per catalogue level on a strip that the
// player drags sideways. The strip follows a pressed pointer one to one between two limits
// (a mouse that only hovers moves nothing); on release it eases to the board nearest the
// carousel's centre. On a desktop the arrow keys step to the previous or next board and Enter
// plays the centred board if it is open. Built before its first frame; it moves only while the
// map screen is shown.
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
    /// Seconds the strip takes to settle on a board after a release or an arrow key.
    static constexpr float kSnapTime = 0.25f;

    static void Describe(eng::TypeTable<SelectionLevel>& t);

    /// Places the strip, then builds the boards.
    void Start() override;
    /// The drag step, the settling ease and the keys, while the map screen is shown.
    void Update() override;

    /// The touch area's pointer-enter event: a pressed pointer (a touch landing) begins a drag
    /// at its x; a hovering mouse only marks the pointer as inside.
    void EventTriggerPointEnter();
    /// The touch area's pointer-exit event: a drag under way ends and the strip settles.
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
    /// True while the strip eases towards a board.
    bool IsSnapping() const { return snapping_; }
    /// The board the strip rests on or is easing to: the one nearest the centre otherwise.
    int CentredIndex() const;

private:
    /// The strip's offset from the number of levels opened so far, so the last opened level
    /// sits where the first board sits unshifted.
    void UpdateSelectionLevel();
    /// Clears whatever the strip holds and makes one board per catalogue level.
    void CreatingBoardShowLevel();
    /// The pointer's x in screen pixels.
    static float PointerX();

    void BeginDrag();
    /// Ends a drag under way; the strip then settles on the nearest board.
    void EndDrag();
    /// One step of the strip after the pointer, within the limits.
    void DragStep();
    /// Starts the ease that brings board index to the centre.
    void SnapTo(int index);
    void SnapStep();
    /// The board nearest the carousel's centre now.
    int NearestIndex() const;
    /// The strip's world x that puts board index at the centre, within the limits.
    float StripXFor(int index) const;
    void PlaceStrip(float x);
    /// The arrow keys and Enter; only when nothing covers the carousel.
    void Keys();
    bool Reachable() const;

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

    bool pointerInside_ = false;
    bool snapping_ = false;
    int snapIndex_ = 0;
    float snapFrom_ = 0;
    float snapTo_ = 0;
    float snapElapsed_ = 0;
    // The map screen was shown on the previous frame: a key that opened it this frame (Enter
    // on the menu's start button) is not also taken by the carousel.
    bool shownBefore_ = false;
};
