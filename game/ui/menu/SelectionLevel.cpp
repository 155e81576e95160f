/*
 * Builds the row of level boards and moves the strip that carries them. Start shifts the strip,
 * makes the boards and measures from the last one how far the strip may travel. After that Update
 * runs either a drag step or an ease step in a frame: beginning a drag cancels the ease, and
 * ending one starts an ease to the nearest board. The keys use the same ease, and drag and ease
 * share the same two limits.
 */
#include "game/ui/menu/SelectionLevel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/base/Input.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/base/Runtime.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/ui/menu/BoardShowLevelGame.h"
#include "game/ui/menu/DisplaySelectionMap.h"

void SelectionLevel::Describe(eng::TypeTable<SelectionLevel>& t) {
    t.Field("objBoardShowLevel", &SelectionLevel::objBoardShowLevel)
        .Field("objAllLevel", &SelectionLevel::objAllLevel)
        .Field("distanceLevel", &SelectionLevel::distanceLevel)
        .Field("distanceEffect", &SelectionLevel::distanceEffect)
        .Field("sizeLevelMin", &SelectionLevel::sizeLevelMin)
        .Field("rateScaleMax", &SelectionLevel::rateScaleMax)
        .Op("EventTriggerPointEnter", &SelectionLevel::EventTriggerPointEnter)
        .Op("EventTriggerPointExit", &SelectionLevel::EventTriggerPointExit);
}

void SelectionLevel::Start() {
    UpdateSelectionLevel();
    CreatingBoardShowLevel();
}

// Start and step of a drag both read the pointer here, so their difference is taken in one
// coordinate system. Raw input stands in when there is no UI system.
float SelectionLevel::PointerX() {
    if (auto* ui = eng::Runtime::Get().GetSystem<eng::UiSystem>()) return ui->PointerPosition().x;
    return eng::Input::PointerPosition().x;
}

void SelectionLevel::UpdateSelectionLevel() {
    isMoveSelection = false;
    eng::RectLayout* strip = objAllLevel.Get();
    if (!strip) {
        eng::Log::Info("SelectionLevel: no strip (objAllLevel) to place");
        return;
    }
    GameManager* game = GameManager::instance.Get();
    if (!game) {
        eng::Log::Info("SelectionLevel: no GameManager; the strip stays where the scene put it");
        return;
    }
    const float n = static_cast<float>(game->gameData.data.size());
    // Each opened level after the first moves the strip one board distance to the left: at a
    // distance of 400, three levels give 400 * (1 - 3) = -800 and a single one gives 0.
    strip->SetAnchoredPosition({distanceLevel * (1 - n), 0});
}

void SelectionLevel::CreatingBoardShowLevel() {
    listAllBoardLevel.clear();
    eng::RectLayout* strip = objAllLevel.Get();
    LevelManager* levels = LevelManager::instance.Get();
    if (!strip || !levels) {
        eng::Log::Info("SelectionLevel: no strip or no LevelManager; no level boards are made");
        return;
    }
    eng::Runtime& rt = eng::Runtime::Get();
    eng::Object* stripObject = strip->GetObject();

    // Boards or placeholders left in the scene make way for the catalogue's boards.
    std::vector<eng::Ref<eng::Object>> old;
    for (eng::RectLayout* layout : stripObject->GetComponentsInChildren<eng::RectLayout>())
        if (layout->GetObject() != stripObject) old.emplace_back(layout->GetObject());
    // Removed only after the walk above has finished, so the tree does not change under it. The
    // list can hold an object together with its own descendants; the null check passes over those
    // that went with their parent.
    for (auto& ref : old)
        if (eng::Object* o = ref.Get()) rt.RemoveImmediate(o);

    const float center = GetObject()->Position().x;
    for (size_t i = 0; i < levels->allLevelGame.size(); ++i) {
        const LevelProperty& level = levels->allLevelGame[i];
        eng::Object* copy =
            eng::Instantiate(objBoardShowLevel, stripObject->Position(), 0, stripObject);
        BoardShowLevelGame* board = copy ? copy->GetComponent<BoardShowLevelGame>() : nullptr;
        // A template without the component would fail for every level alike, so the loop stops
        // here. The useless copy is removed and the travel limit keeps its earlier value.
        if (!board) {
            eng::Log::Info("SelectionLevel: the board template has no BoardShowLevelGame");
            if (copy) rt.RemoveImmediate(copy);
            return;
        }
        board->AddPropertyEffect(center, distanceEffect, rateScaleMax, sizeLevelMin);
        board->AddPropertyLevel(level.isLock(), level);
        listAllBoardLevel.emplace_back(board);
        // At a distance of 400 the first board lies at -24040, the second at -23640 and the third
        // at -23240.
        if (eng::RectLayout* rect = board->Rect())
            rect->SetAnchoredPosition({distanceLevel * static_cast<float>(i) + kOffsetBoard, 0});
    }
    if (listAllBoardLevel.empty()) {
        eng::Log::Info("SelectionLevel: the catalogue is empty; no level boards are made");
        return;
    }
    // Measured as if the strip were at rest (world x 0, the first board at the centre): the
    // strip has already been shifted to the last opened level, and that shift must not shorten
    // the way to the last board.
    const float lastOnStrip =
        listAllBoardLevel.back()->GetObject()->Position().x - stripObject->Position().x;
    // Moving the strip to minus this value brings the last board to the centre. Five boards 400
    // apart, the first centred at strip x 0, give 1600.
    localObjAllMapMoveMax = lastOnStrip - center;
}

void SelectionLevel::Update() {
    const bool shownBefore = shownBefore_;
    // Noted ahead of the early return so that hidden frames count too; otherwise the value of the
    // last visit would still be on at the next opening.
    shownBefore_ = DisplaySelectionMap::isActionSelectionMap;
    if (!DisplaySelectionMap::isActionSelectionMap || !objAllLevel) return;

    // A mouse that hovers over the area and is then pressed: the drag begins with the press.
    if (!isMoveSelection && pointerInside_ && eng::Input::PointerHeld()) {
        const auto& events = eng::Input::PointerEvents();
        if (std::any_of(events.begin(), events.end(), [](const eng::PointerEvent& e) {
                return e.phase == eng::PointerPhase::Down;
            }))
            BeginDrag();
    }
    if (isMoveSelection) {
        DragStep();
        // Released over the area (a mouse stays inside, so no exit comes).
        if (!eng::Input::PointerHeld()) EndDrag();
    } else if (snapping_) {
        SnapStep();
    }
    if (shownBefore && !isMoveSelection) Keys();
}

void SelectionLevel::DragStep() {
    eng::Object* stripObject = objAllLevel->GetObject();
    const float y = GetObject()->Position().y;

    deltaMouseEvent = PointerX() - localMouseFisrt;
    const float x = stripObject->Position().x;
    // Each direction has its own limit. A step may overshoot and is then cut back: at x -1590 with
    // a limit of 1600, a pull of -30 leads to -1620 and is set to -1600. At the limit a further
    // pull the same way does nothing, while a pull back still works.
    if (deltaMouseEvent < 0 && x > -localObjAllMapMoveMax) {
        stripObject->SetPosition(eng::Vec3{x + deltaMouseEvent, y, 0});
        if (stripObject->Position().x < -localObjAllMapMoveMax)
            stripObject->SetPosition(eng::Vec3{-localObjAllMapMoveMax, y, 0});
    }
    if (deltaMouseEvent > 0 && x < 0) {
        stripObject->SetPosition(eng::Vec3{x + deltaMouseEvent, y, 0});
        if (stripObject->Position().x > 0) stripObject->SetPosition(eng::Vec3{0, y, 0});
    }
    // Taken over even when a limit held the strip, so that it follows at once when the pointer
    // turns back.
    localMouseFisrt = PointerX();
}

void SelectionLevel::BeginDrag() {
    isMoveSelection = true;
    snapping_ = false;  // the finger takes the strip from the ease
    localMouseFisrt = PointerX();
}

void SelectionLevel::EndDrag() {
    // A release seen in Update and the pointer's exit both lead here; the second to arrive finds
    // the drag over and does not restart the ease.
    if (!isMoveSelection) return;
    isMoveSelection = false;
    if (DisplaySelectionMap::isActionSelectionMap) SnapTo(NearestIndex());
}

// On a tie the lower index wins, since only a strictly smaller distance replaces the best. Without
// boards the result is 0, so check the list before indexing with it.
int SelectionLevel::NearestIndex() const {
    const float centre = GetObject()->Position().x;
    int best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < listAllBoardLevel.size(); ++i) {
        const BoardShowLevelGame* board = listAllBoardLevel[i].Get();
        if (!board) continue;
        const float d = std::fabs(board->GetObject()->Position().x - centre);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// During an ease the target counts, not the board just passing the centre: two quick presses of
// the right arrow from board 2 lead to board 4.
int SelectionLevel::CentredIndex() const {
    return snapping_ ? snapIndex_ : NearestIndex();
}

// The index must lie within the list. The board's offset on the strip is worked out first, so the
// result does not depend on where the strip is now: centre 540 and offset 1340 give -800.
float SelectionLevel::StripXFor(int index) const {
    const BoardShowLevelGame* board = listAllBoardLevel[static_cast<size_t>(index)].Get();
    const float stripX = objAllLevel->GetObject()->Position().x;
    if (!board) return stripX;
    const float onStrip = board->GetObject()->Position().x - stripX;
    return std::clamp(GetObject()->Position().x - onStrip, -localObjAllMapMoveMax, 0.f);
}

void SelectionLevel::PlaceStrip(float x) {
    objAllLevel->GetObject()->SetPosition(eng::Vec3{x, GetObject()->Position().y, 0});
}

void SelectionLevel::SnapTo(int index) {
    if (listAllBoardLevel.empty() || !objAllLevel) return;
    // Stepping past either end stays on the end board: -1 becomes 0.
    index = std::clamp(index, 0, static_cast<int>(listAllBoardLevel.size()) - 1);
    snapIndex_ = index;
    snapFrom_ = objAllLevel->GetObject()->Position().x;
    snapTo_ = StripXFor(index);
    snapElapsed_ = 0;
    // For a thousandth of a pixel or less no ease is started; the strip is put on its target
    // directly.
    snapping_ = std::fabs(snapTo_ - snapFrom_) > 1e-3f;
    if (!snapping_) PlaceStrip(snapTo_);
}

void SelectionLevel::SnapStep() {
    // Real frame time, not game time: the menu settles the same whatever the time scale, and
    // a headless run's fixed frames make it repeatable.
    snapElapsed_ += eng::Time::unscaledDeltaTime;
    const float p = std::min(1.f, snapElapsed_ / kSnapTime);
    // The way left shrinks with the cube of the time left: at half time, p = 0.5, the strip has
    // covered 1 - 0.125 = 0.875 of it.
    const float eased = 1 - (1 - p) * (1 - p) * (1 - p);  // fast at first, settling gently
    PlaceStrip(p >= 1 ? snapTo_ : snapFrom_ + (snapTo_ - snapFrom_) * eased);
    if (p >= 1) snapping_ = false;
}

// Casts at the middle of the carousel's own area and climbs from the graphic hit through its
// parents. Meeting the carousel on the way means that nothing foreign lies on top at that point. A
// missing UI system or layout counts as covered.
bool SelectionLevel::Reachable() const {
    auto* ui = eng::Runtime::Get().GetSystem<eng::UiSystem>();
    auto* layout = GetObject()->GetComponent<eng::RectLayout>();
    if (!ui || !layout) return false;
    const eng::Rect r = layout->ScreenRect();
    eng::Graphic* hit = ui->Raycast({r.x + r.width / 2, r.y + r.height / 2});
    for (eng::Object* o = hit ? hit->GetObject() : nullptr; o; o = o->Parent())
        if (o == GetObject()) return true;
    return false;
}

void SelectionLevel::Keys() {
    using eng::Input;
    using eng::Key;
    const bool left = Input::GetKeyDown(Key::Left);
    const bool right = Input::GetKeyDown(Key::Right);
    const bool enter = Input::GetKeyDown(Key::Enter);
    if (!(left || right || enter) || listAllBoardLevel.empty() || !Reachable()) return;
    // Both arrows together cancel out. The step comes before Enter is handled, so an arrow and
    // Enter in one frame play the board stepped to.
    if (left != right) SnapTo(CentredIndex() + (right ? 1 : -1));
    if (!enter) return;
    BoardShowLevelGame* board = listAllBoardLevel[static_cast<size_t>(CentredIndex())].Get();
    if (board && !board->IsLock()) board->EventBTPlayGame();
}

void SelectionLevel::EventTriggerPointEnter() {
    pointerInside_ = true;
    if (eng::Input::PointerHeld()) BeginDrag();
}

void SelectionLevel::EventTriggerPointExit() {
    pointerInside_ = false;
    EndDrag();
}
