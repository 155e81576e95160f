#include "game/ui/menu/SelectionLevel.h"

#include <string>

#include "engine/base/Input.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/base/Runtime.h"
#include "engine/data/Fields.h"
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
    for (auto& ref : old)
        if (eng::Object* o = ref.Get()) rt.RemoveImmediate(o);

    const float center = GetObject()->Position().x;
    for (size_t i = 0; i < levels->allLevelGame.size(); ++i) {
        const LevelProperty& level = levels->allLevelGame[i];
        eng::Object* copy =
            eng::Instantiate(objBoardShowLevel, stripObject->Position(), 0, stripObject);
        BoardShowLevelGame* board = copy ? copy->GetComponent<BoardShowLevelGame>() : nullptr;
        if (!board) {
            eng::Log::Info("SelectionLevel: the board template has no BoardShowLevelGame");
            if (copy) rt.RemoveImmediate(copy);
            return;
        }
        board->AddPropertyEffect(center, distanceEffect, rateScaleMax, sizeLevelMin);
        board->AddPropertyLevel(level.isLock(), level);
        listAllBoardLevel.emplace_back(board);
        if (eng::RectLayout* rect = board->Rect())
            rect->SetAnchoredPosition({distanceLevel * static_cast<float>(i) + kOffsetBoard, 0});
    }
    if (listAllBoardLevel.empty()) {
        eng::Log::Info("SelectionLevel: the catalogue is empty; no level boards are made");
        return;
    }
    localObjAllMapMoveMax =
        listAllBoardLevel.back()->GetObject()->Position().x - GetObject()->Position().x;
}

void SelectionLevel::Update() {
    if (!DisplaySelectionMap::isActionSelectionMap || !isMoveSelection) return;
    eng::RectLayout* strip = objAllLevel.Get();
    if (!strip) return;
    eng::Object* stripObject = strip->GetObject();
    const float y = GetObject()->Position().y;

    deltaMouseEvent = PointerX() - localMouseFisrt;
    const float x = stripObject->Position().x;
    if (deltaMouseEvent < 0 && x > -localObjAllMapMoveMax) {
        stripObject->SetPosition(eng::Vec3{x + deltaMouseEvent, y, 0});
        if (stripObject->Position().x < -localObjAllMapMoveMax)
            stripObject->SetPosition(eng::Vec3{-localObjAllMapMoveMax, y, 0});
    }
    if (deltaMouseEvent > 0 && x < 0) {
        stripObject->SetPosition(eng::Vec3{x + deltaMouseEvent, y, 0});
        if (stripObject->Position().x > 0) stripObject->SetPosition(eng::Vec3{0, y, 0});
    }
    localMouseFisrt = PointerX();
}

void SelectionLevel::EventTriggerPointEnter() {
    isMoveSelection = true;
    localMouseFisrt = PointerX();
}

void SelectionLevel::EventTriggerPointExit() {
    isMoveSelection = false;
}
