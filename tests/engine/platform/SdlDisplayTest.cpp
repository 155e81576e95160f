/*
 * Feeds hand-made SDL events to an SdlDisplay and checks the pointers, keys, pauses and quits that
 * come out, along with window, renderer and headless behaviour. Events go into SDL's queue,
 * PumpEvents translates them, and the runtime's next frame makes them visible through Input. Pause
 * and quit calls reach a recording behaviour, whose log the tests compare in order. The display
 * must be open before window events are pushed, since they carry its window's ID, and a test that
 * opens it again closes it first.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Behaviour.h"
#include "engine/base/Input.h"
#include "engine/base/Runtime.h"
#include "engine/data/AssetStore.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlDisplay.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTestSupport.h"

namespace {
using namespace eng;
using rendertest::Near;
using rendertest::PixelAt;

// Writes application callbacks down as words, in the order they arrive. The log pointer isn't
// checked, so it must be set before a pause or quit can be sent; the vector belongs to the
// fixture.
struct LifeLog : Behaviour {
    std::vector<std::string>* log = nullptr;
    void OnApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { log->push_back("quit"); }
};

// A window on SDL's dummy video driver: real SDL event handling and logical-size mapping with
// no display at all.
class SdlDisplayTest : public ::testing::Test {
protected:
    // The driver hint has to be in place before Open starts SDL's video, because SDL reads it at
    // that point. The runtime owns the render system, and render is a plain pointer to it.
    SdlDisplayTest() : assets("") {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        render = rt.AddSystem(std::make_unique<RenderSystem>(assets));
        rt.CreateObject("life")->AddComponent<LifeLog>()->log = &log;
    }
    // Closing here also covers tests that an assertion ended early, and it happens while the
    // render system and the other members still exist.
    ~SdlDisplayTest() override { display.Close(); }

    // A failed assertion leaves this helper but not the test that called it. Headless callers pass
    // 0 for both sizes.
    void Open(int w, int h, bool headless = false) {
        DisplayOptions o;
        o.headless = headless;
        o.fast = true;
        o.windowWidth = w;
        o.windowHeight = h;
        std::string error;
        ASSERT_TRUE(display.Open(o, render, error)) << error;
    }
    // Window and keyboard events keep their window ID at the same place in the SDL_Event union, so
    // one assignment serves both. Headless there is no window, and the ID stays as the caller left
    // it.
    void Push(SDL_Event e) {
        if (display.Window()) e.window.windowID = SDL_GetWindowID(display.Window());
        SDL_PushEvent(&e);
    }
    // Takes window pixels counted from the top left. SDL maps them to the logical size through the
    // renderer of the window named in the event, so the ID is needed. The zeroed "which" field
    // marks a real mouse, not a copy of a touch.
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y;
            e.motion.windowID = SDL_GetWindowID(display.Window());
        } else {
            e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT;
            e.button.windowID = SDL_GetWindowID(display.Window());
        }
        SDL_PushEvent(&e);
    }
    // Positions are fractions of the window, from 0 to 1, not pixels: 0.1 across a window 1600
    // wide is 160.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x, e.tfinger.y = y;
        e.tfinger.windowID = SDL_GetWindowID(display.Window());
        SDL_PushEvent(&e);
    }
    void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        Push(e);
    }
    // Inside the fixture this name hides the engine's Key type, which is why the tests write
    // eng::Key in full.
    void Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        Push(e);
    }
    // These events concern the whole application and name no window.
    void App(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
    /// Pumps the queue and runs a frame, so Input holds what arrived.
    bool Step() {
        // Pumping has to come before the frame, or the events would show up one frame late. The
        // frame runs even when the pump reports the end of the run.
        bool running = display.PumpEvents(rt);
        rt.Frame(1 / 60.0f);
        return running;
    }

    Runtime rt;  // logical screen 1280 x 720
    AssetStore assets;
    RenderSystem* render;
    SdlDisplay display;
    std::vector<std::string> log;
};

TEST_F(SdlDisplayTest, PointerPositionsAreLogicalWithTheOriginBottomLeft) {
    // The logical screen takes the window's shape from 4:3 to 21:9: the reference height kept
    // on wider windows, the reference width on narrower ones; beyond that range, bars.
    struct Case {
        int windowW, windowH;
        int mouseX, mouseY;  // window pixels, origin top left
        Vec2 logical;
        Vec2 screen;
    } cases[] = {
        {1280, 720, 0, 0, {0, 720}, {1280, 720}},
        {1280, 720, 640, 360, {640, 360}, {1280, 720}},
        {1600, 720, 160, 719, {160, 1}, {1600, 720}},  // 20:9: wider, no bars
        {1600, 720, 1000, 360, {1000, 360}, {1600, 720}},
        {1800, 720, 60, 719, {0, 1}, {1680, 720}},        // wider than 21:9: bars of 60 pixels
        {1024, 768, 512, 384, {640, 480}, {1280, 960}},   // 4:3: taller, scaled by 0.8
        {1280, 1000, 640, 140, {640, 840}, {1280, 960}},  // narrower than 4:3: bars of 20
        {1280, 1000, 100, 850, {100, 130}, {1280, 960}},
        {640, 360, 320, 90, {640, 540}, {1280, 720}},  // half size: everything scales by 2
    };
    // In the row for 1280 x 1000 at y 140, the screen stops at 960 high, leaving bars of 20. The
    // pointer is 140 - 20 = 120 below the top of the picture, and counted from the bottom that is
    // 960 - 120 = 840. In the 1024 x 768 row the factor is 1280 / 1024 = 1.25, so x 512 becomes
    // 640.
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.windowW << "x" << c.windowH << " at " << c.mouseX << ", " << c.mouseY);
        Open(c.windowW, c.windowH);
        EXPECT_EQ(rt.Settings().Screen(), c.screen);
        EXPECT_EQ(Camera::ScreenSize(), c.screen);
        Mouse(SDL_MOUSEBUTTONDOWN, c.mouseX, c.mouseY);
        Step();
        ASSERT_EQ(Input::PointerEvents().size(), 1u);
        const PointerEvent& e = Input::PointerEvents()[0];
        EXPECT_EQ(e.phase, PointerPhase::Down);
        // The mouse is pointer 0; fingers are numbered from 1.
        EXPECT_EQ(e.id, 0);
        // The tolerance of about one logical unit leaves room for rounding to whole pixels.
        EXPECT_NEAR(e.screen.x, c.logical.x, 1.01f);
        EXPECT_NEAR(e.screen.y, c.logical.y, 1.01f);
        // Releasing the button and pumping once more keeps a held pointer from carrying over into
        // the next case.
        Mouse(SDL_MOUSEBUTTONUP, c.mouseX, c.mouseY);
        Step();
        display.Close();
    }
}

TEST_F(SdlDisplayTest, MouseAndFingersBecomePointers) {
    Open(1600, 720);
    Mouse(SDL_MOUSEMOTION, 800, 360);
    Mouse(SDL_MOUSEBUTTONDOWN, 800, 360);
    Mouse(SDL_MOUSEBUTTONUP, 800, 360);
    Step();
    auto events = Input::PointerEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].phase, PointerPhase::Move);
    EXPECT_EQ(events[1].phase, PointerPhase::Down);
    EXPECT_EQ(events[2].phase, PointerPhase::Up);
    EXPECT_EQ(events[2].screen, (Vec2{800, 360}));  // 20:9: the screen is 1600 wide

    // Two fingers at once; the touch's copy as a mouse event is left out.
    Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
    Finger(SDL_FINGERDOWN, 12, 0.1f, 0.25f);
    SDL_Event touchMouse{};
    touchMouse.type = SDL_MOUSEBUTTONDOWN;
    touchMouse.button.which = SDL_TOUCH_MOUSEID;
    touchMouse.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&touchMouse);
    Finger(SDL_FINGERMOTION, 77, 0.75f, 0.5f);
    Finger(SDL_FINGERUP, 77, 0.75f, 0.5f);
    Finger(SDL_FINGERUP, 12, 0.1f, 0.25f);
    Step();
    events = Input::PointerEvents();
    // Six events were pushed; the mouse event marked as coming from touch is the one missing.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].id, 1);
    EXPECT_EQ(events[1].id, 2);
    EXPECT_NEAR(events[0].screen.x, 800, 0.5f);
    EXPECT_NEAR(events[0].screen.y, 360, 0.5f);
    EXPECT_NEAR(events[1].screen.x, 160, 0.5f);
    EXPECT_NEAR(events[1].screen.y, 540, 0.5f);
    EXPECT_EQ(events[2].phase, PointerPhase::Move);
    EXPECT_NEAR(events[2].screen.x, 1200, 0.5f);
    EXPECT_EQ(events[3].phase, PointerPhase::Up);
    EXPECT_EQ(events[3].id, 1);
    EXPECT_EQ(events[4].id, 2);
    // A finger that comes down later takes the first free number again.
    Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    Step();
    ASSERT_EQ(Input::PointerEvents().size(), 1u);
    EXPECT_EQ(Input::PointerEvents()[0].id, 1);
}

TEST_F(SdlDisplayTest, KeysReachInputAndF11TogglesFullscreen) {
    Open(1280, 720);
    struct Case {
        SDL_Keycode sdl;
        eng::Key key;
    } cases[] = {
        {SDLK_SPACE, eng::Key::Space},    {SDLK_j, eng::Key::J},
        {SDLK_1, eng::Key::Num1},         {SDLK_2, eng::Key::Num2},
        {SDLK_KP_3, eng::Key::Num3},      {SDLK_ESCAPE, eng::Key::Escape},
        {SDLK_AC_BACK, eng::Key::Escape}, {SDLK_RETURN, eng::Key::Enter},
        {SDLK_LEFT, eng::Key::Left},      {SDLK_RIGHT, eng::Key::Right},
        {SDLK_UP, eng::Key::Up},          {SDLK_DOWN, eng::Key::Down},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.sdl));
        // Press and release go into separate frames, so the held state can be seen between them.
        Key(SDL_KEYDOWN, c.sdl);
        Step();
        EXPECT_TRUE(Input::GetKeyDown(c.key));
        EXPECT_TRUE(Input::GetKey(c.key));
        Key(SDL_KEYUP, c.sdl);
        Step();
        EXPECT_FALSE(Input::GetKey(c.key));
    }
    EXPECT_FALSE(display.IsFullscreen());
    // A full press and release in one pump must switch the mode once, not there and back.
    Key(SDL_KEYDOWN, SDLK_F11);
    Key(SDL_KEYUP, SDLK_F11);
    Step();
    EXPECT_TRUE(display.IsFullscreen());
    EXPECT_TRUE(SDL_GetWindowFlags(display.Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    display.ToggleFullscreen();
    EXPECT_FALSE(display.IsFullscreen());

    // Keys held while the focus goes are let go.
    Key(SDL_KEYDOWN, SDLK_SPACE);
    Step();
    // No key-up event follows, so the display itself has to release the key; otherwise it would
    // stay held after the player switched away.
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Step();
    EXPECT_FALSE(Input::GetKey(eng::Key::Space));
}

TEST_F(SdlDisplayTest, FocusMinimisingAndBackgroundPauseAndClosingQuits) {
    Open(1280, 720);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Step();
    EXPECT_TRUE(display.Paused());
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume"}));
    log.clear();

    // Minimised and back within one pump; losing focus meanwhile sends no second pause.
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    // One pump handles all four events, yet both calls must arrive. Comparing only the state
    // before and after the pump would miss the pause.
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume"}));
    log.clear();

    // A phone going to the background and coming back.
    App(SDL_APP_WILLENTERBACKGROUND);
    App(SDL_APP_DIDENTERBACKGROUND);
    App(SDL_APP_WILLENTERFOREGROUND);
    App(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_TRUE(Step());
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume"}));
    log.clear();

    // Closing the last window makes SDL send a close event and then a quit event, so both are
    // queued here and must add up to a single quit call.
    Window(SDL_WINDOWEVENT_CLOSE);
    App(SDL_QUIT);
    EXPECT_FALSE(display.PumpEvents(rt));
    EXPECT_TRUE(display.QuitRequested());
    display.EndRun(rt);  // already sent by the close
    EXPECT_EQ(log, (std::vector<std::string>{"quit"}));
}

TEST_F(SdlDisplayTest, OneAwayReportedByTwoSourcesReachesBehavioursOnce) {
    Open(1280, 720);
    // Another source (a page hidden, a phone's own lifecycle call) reports the away first.
    rt.ApplicationPause(true);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Step();
    EXPECT_TRUE(rt.ApplicationPaused());
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Step();
    rt.ApplicationPause(false);
    EXPECT_FALSE(rt.ApplicationPaused());
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(SdlDisplayTest, EndRunSendsTheQuitOnceAndTerminatingQuits) {
    Open(0, 0, true);
    display.EndRun(rt);
    display.EndRun(rt);
    EXPECT_EQ(log, (std::vector<std::string>{"quit"}));
    display.Close();
    log.clear();
    // Opening again after Close begins a new run, in which the quit can be sent once more.
    Open(0, 0, true);
    App(SDL_APP_TERMINATING);
    // Termination is handled inside the pump: behaviours hear of the quit without a call to EndRun
    // or another frame.
    EXPECT_FALSE(display.PumpEvents(rt));
    EXPECT_EQ(log, (std::vector<std::string>{"quit"}));
}

TEST_F(SdlDisplayTest, TheGamesQuitEndsTheRunLikeClosingTheWindow) {
    Open(0, 0, true);
    ASSERT_TRUE(Platform::CanQuit());
    EXPECT_TRUE(Step());
    // The request is kept in Platform's static state and waits there until the display's next pump
    // takes it.
    Platform::RequestQuit();
    EXPECT_FALSE(display.PumpEvents(rt));
    EXPECT_EQ(log, (std::vector<std::string>{"quit"}));
    EXPECT_FALSE(Platform::TakeQuitRequest()) << "the display took it";

    // Where the app may not quit, a request is dropped.
    display.Close();
    log.clear();
    Open(0, 0, true);
    Platform::SetCanQuit(false);
    Platform::RequestQuit();
    // Permission returns before the pump, so the result shows that the request was dropped when it
    // was made, not held back. It also restores the shared setting for later tests.
    Platform::SetCanQuit(true);
    EXPECT_TRUE(display.PumpEvents(rt));
    EXPECT_TRUE(log.empty());
}

TEST_F(SdlDisplayTest, WindowDrawsEachFrameAndHeadlessOpensNoLinks) {
    Open(1280, 720);
    // Open gives the render system the window's renderer, and Close takes it away again, so no
    // pointer to a destroyed renderer is left behind.
    EXPECT_EQ(render->Target(), display.Renderer());
    int w = 0, h = 0;
    SDL_RenderGetLogicalSize(display.Renderer(), &w, &h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    Step();
    display.Present();
    EXPECT_EQ(render->FramesDrawn(), 1u);
    EXPECT_GE(display.FrameTime(), 0.0f);
    EXPECT_LE(display.FrameTime(), 0.25f);
    display.Close();
    EXPECT_EQ(render->Target(), nullptr);
    // Headless, nothing opens links (a refused link is logged instead).
    Open(0, 0, true);
    EXPECT_FALSE(Platform::OpenURL("https://example.org/"));
}

// SDL's software renderer says it waits for vsync but never does: the display paces it.
TEST_F(SdlDisplayTest, ASoftwareRenderedWindowIsPacedByTheDisplay) {
    // Sets its own options because the Open helper turns on fast, while this test asks for vsync.
    DisplayOptions o;
    o.vsync = true;
    std::string error;
    ASSERT_TRUE(display.Open(o, render, error)) << error;
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(display.Renderer(), &info), 0);
    // The expectation below means something only for a software renderer, so the test makes sure
    // it has one.
    ASSERT_TRUE(info.flags & SDL_RENDERER_SOFTWARE);
    EXPECT_FALSE(display.Vsync());
}

TEST_F(SdlDisplayTest, HeadlessDrawsNothingButScreenshotsTheState) {
    // The environment's driver choice does not matter headless.
    const char* was = getenv("SDL_VIDEODRIVER");
    // Copied because the setenv call below may invalidate the pointer that getenv returned.
    std::string saved = was ? was : "";
    // A driver name that SDL doesn't know would make its video startup fail if headless mode
    // obeyed it.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    // An assertion failing in this helper returns here, so the environment is still put back.
    Open(0, 0, true);
    if (was)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    EXPECT_TRUE(display.Headless());
    EXPECT_EQ(display.Window(), nullptr);
    EXPECT_EQ(render->Target(), nullptr);
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "dummy");
    EXPECT_FLOAT_EQ(display.FrameTime(), 1 / 60.0f);  // fixed, so runs repeat exactly

    auto* cam = rt.CreateObject("cam")->AddComponent<Camera>();
    cam->SetBackgroundColor({0, 1, 0, 1});
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(display.PumpEvents(rt));
        rt.Frame(display.FrameTime());
        display.Present();
    }
    // Present draws nothing without a window, so the picture below has to be made when the
    // screenshot is requested.
    EXPECT_EQ(render->FramesDrawn(), 0u);
    rendertest::TempAssets files;
    std::string path = files.Path("last.png"), error;
    ASSERT_TRUE(display.SaveScreenshot(path, error)) << error;
    rendertest::SurfacePtr png(IMG_Load(path.c_str()));
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 1280);
    EXPECT_EQ(png->h, 720);
    // Converting to a known pixel format first means the check doesn't depend on how the PNG was
    // decoded. The centre pixel must show the camera's green background.
    rendertest::SurfacePtr argb(SDL_ConvertSurfaceFormat(png.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    EXPECT_TRUE(Near(PixelAt(argb.get(), 640, 360), rendertest::kGreen));
}

}  // namespace
