#pragma once
// A headless interface for tests: a runtime with the interface subsystem, a root canvas over the
// 1280x720 logical screen, and helpers that build widgets and inject pointer input.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Input.h"
#include "engine/base/Runtime.h"
#include "engine/data/AssetStore.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Register.h"
#include "engine/ui/UiSystem.h"

namespace eng::uitest {

struct UiFixture : ::testing::Test {
    Runtime rt;
    AssetStore assets{""};
    UiSystem* ui = nullptr;
    Object* canvasObject = nullptr;
    Canvas* canvas = nullptr;

    void SetUp() override {
        RegisterUi(TypeRegistry::Get(), assets);
        ui = rt.AddSystem(std::make_unique<UiSystem>());
        canvasObject = rt.CreateObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }

    /// A widget hanging at one point: anchors and pivot at the parent's lower left, so its
    /// lower left corner sits at `at` (relative to the parent's lower left) with that size.
    RectLayout* Widget(const std::string& name, Rect r, Object* parent = nullptr) {
        Object* o = rt.CreateObject(name, parent ? parent : canvasObject);
        auto* layout = o->AddComponent<RectLayout>();
        layout->SetAnchors({0, 0}, {0, 0});
        layout->SetPivot({0, 0});
        layout->SetSizeDelta({r.width, r.height});
        layout->SetAnchoredPosition({r.x, r.y});
        return layout;
    }
    /// A widget with an image (a raycast target) over r.
    Image* Panel(const std::string& name, Rect r, Object* parent = nullptr) {
        return Widget(name, r, parent)->GetObject()->AddComponent<Image>();
    }

    void Frame() { rt.Frame(1 / 60.f); }
    void Down(Vec2 p, int id = 0) { Input::Pointer(PointerPhase::Down, p, id), Frame(); }
    void Move(Vec2 p, int id = 0) { Input::Pointer(PointerPhase::Move, p, id), Frame(); }
    void Up(Vec2 p, int id = 0) { Input::Pointer(PointerPhase::Up, p, id), Frame(); }
    void Tap(Vec2 p, int id = 0) {
        Down(p, id);
        Up(p, id);
    }
};

}  // namespace eng::uitest
