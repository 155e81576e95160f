#pragma once
// The main menu's tests: the whole runtime on the shipped assets (the menu scene, the board
// template and the level scenes load as the runner loads them), the game's types registered, a
// fresh data folder per test, and touches injected as the display would feed them.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Input.h"
#include "engine/platform/AdsSimulator.h"
#include "engine/platform/AdsSystem.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RectLayout.h"
#include "game/level/GameLevelManager.h"
#include "game/support/GameFixture.h"
#include "game/ui/menu/DisplaySelectionMap.h"

namespace menutest {

namespace fs = std::filesystem;
using gametest::Json;

class MenuTest : public gametest::EngineFixture {
protected:
    /// A finger: touches enter the widgets they land on and leave them when lifted.
    static constexpr int kFinger = 1;

    MenuTest() : EngineFixture(11) {}

    void ResetClassState() override {
        EngineFixture::ResetClassState();
        DisplaySelectionMap::isActionSelectionMap = false;
        eng::Platform::SetCanQuit(true);
        eng::Platform::TakeQuitRequest();
        // The advert simulator answers at once, and each frame waits until its thread has
        // delivered what that frame asked for: the menu then moves on by frames alone, the
        // same on a loaded machine as on an idle one (again after a restart).
        eng::AdsSystem::Current()->Simulator().SetDelays(0, 0);
    }

    /// A frame, then the advert service's answers to what it asked, ready for the next one.
    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) {
            RunFrames(1, 1 / 60.f);
            ASSERT_TRUE(eng::AdsSystem::Current()->Simulator().WaitIdle());
        }
    }
    /// Runs frames until done() holds, at most limit frames.
    template <class Done>
    bool FramesUntil(Done done, int limit = 1200) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames();
        }
        return done();
    }

    /// The menu scene: its first frame draws it, the next starts its music.
    void LoadMenu() {
        std::string error;
        ASSERT_TRUE(rt().LoadScene("Menu Game", &error)) << error;
        Frames(2);
    }

    eng::Object* Find(const std::string& path) const {
        if (eng::Object* o = engine->runtime().ActiveScene()->Find(path)) return o;
        return engine->runtime().PersistentScene()->Find(path);
    }
    /// The centre of an object's layout rectangle on screen.
    eng::Vec2 Centre(const eng::Object* o) const {
        const eng::Rect r = o->GetComponent<eng::RectLayout>()->ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    /// A desktop key pressed for one frame.
    void Key(eng::Key key) {
        eng::Input::PressKey(key);
        Frames();
        eng::Input::ReleaseKey(key);
    }

    // --- touches, one frame per event ---------------------------------------------------------
    void Down(eng::Vec2 at) {
        eng::Input::Pointer(eng::PointerPhase::Down, at, kFinger);
        Frames();
    }
    void MoveTo(eng::Vec2 at) {
        eng::Input::Pointer(eng::PointerPhase::Move, at, kFinger);
        Frames();
    }
    void Up(eng::Vec2 at) {
        eng::Input::Pointer(eng::PointerPhase::Up, at, kFinger);
        Frames();
    }
    void Tap(eng::Vec2 at) {
        Down(at);
        Up(at);
    }
    void Tap(const std::string& path) {
        eng::Object* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        Tap(Centre(o));
    }
    /// A finger laid at from, slid horizontally by dx in steps of at most 20 pixels, and lifted.
    void Drag(eng::Vec2 from, float dx) {
        Down(from);
        const int steps = std::max(1, static_cast<int>(std::abs(dx) / 20 + 0.999f));
        for (int i = 1; i <= steps; ++i) MoveTo({from.x + dx * i / steps, from.y});
        Up({from.x + dx, from.y});
    }
};

}  // namespace menutest
