#include "engine/platform/SdlDisplay.h"

#include <SDL.h>

#include <algorithm>

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include <unistd.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/base/Input.h"
#include "engine/base/Log.h"
#include "engine/base/Runtime.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"

namespace eng {
namespace {

// The keys the game reads; the back button of a phone is Escape.
constexpr struct {
    SDL_Keycode code;
    Key key;
} kKeys[] = {
    {SDLK_SPACE, Key::Space},
    {SDLK_j, Key::J},
    {SDLK_k, Key::K},
    {SDLK_1, Key::Num1},
    {SDLK_KP_1, Key::Num1},
    {SDLK_2, Key::Num2},
    {SDLK_KP_2, Key::Num2},
    {SDLK_3, Key::Num3},
    {SDLK_KP_3, Key::Num3},
    {SDLK_ESCAPE, Key::Escape},
    {SDLK_AC_BACK, Key::Escape},
    {SDLK_RETURN, Key::Enter},
    {SDLK_KP_ENTER, Key::Enter},
    {SDLK_LEFT, Key::Left},
    {SDLK_RIGHT, Key::Right},
    {SDLK_UP, Key::Up},
    {SDLK_DOWN, Key::Down},
    {SDLK_F11, Key::F11},
};

bool KeyOf(SDL_Keycode code, Key& key) {
    for (auto& k : kKeys)
        if (k.code == code) {
            key = k.key;
            return true;
        }
    return false;
}

Vec2 LogicalSize(const Runtime& rt) {
    return rt.Settings().Screen();
}

// Whether the machine has no graphics device at all (a server, a virtual display). There the
// accelerated renderer would be Mesa's software GL: a tenth of a second to make its context,
// some 75 MB of driver in memory, and slower frames than SDL's own software renderer.
bool NoGraphicsDevice() {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    return ::access("/dev/dri", F_OK) != 0 && ::access("/dev/nvidia0", F_OK) != 0;
#else
    return false;
#endif
}

#ifdef __EMSCRIPTEN__
// The open window's display, for the page's calls below.
SdlDisplay* pageDisplay = nullptr;
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// The page calls this as it is hidden or goes to the background (visibilitychange, pagehide)
// and as it comes back. A hidden page gets no animation frames, so the app's pause (and the
// save that comes with it) is handled now rather than at the next frame.
extern "C" EMSCRIPTEN_KEEPALIVE void runner_page_away(int away) {
    Runtime* rt = Runtime::Current();
    if (!pageDisplay || !rt) return;
    SDL_Event e{};
    e.type = away ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
    pageDisplay->HandleEvent(e, *rt);
}
#endif

SdlDisplay::SdlDisplay() = default;

SdlDisplay::~SdlDisplay() {
    Close();
}

bool SdlDisplay::Open(const DisplayOptions& options, RenderSystem* render, std::string& error) {
    Close();
    options_ = options;
    quit_ = quitSent_ = false;
    focusLost_ = minimized_ = background_ = paused_ = false;
    if (options.headless) {
        // No display is needed or touched: SDL's dummy driver stands in for one, whatever the
        // environment asks for.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
#if defined(__GLIBC__)
    // Pictures come and go with the scenes in a window (decoded pixels, scaled copies): each
    // large block gets its own mapping, given back when freed, instead of glibc raising its
    // threshold and keeping freed picture memory in the heap for good.
    if (!options.headless) mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    const bool noDevice = !options.headless && NoGraphicsDevice();
    // The software renderer presents straight through the window system: SDL would otherwise
    // show its frames through a GL texture, loading the GL driver after all. The environment
    // (SDL_FRAMEBUFFER_ACCELERATION) still decides when it says.
    if (noDevice) SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        if (options.headless) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        return false;
    }
    open_ = true;
    render_ = render;
    lastFrame_ = lastPresent_ = SDL_GetPerformanceCounter();

    Runtime* rt = Runtime::Current();
    Vec2 reference = rt ? rt->Settings().referenceResolution : Vec2{1280, 720};
    int w = options.windowWidth > 0 ? options.windowWidth : static_cast<int>(reference.x);
    int h = options.windowHeight > 0 ? options.windowHeight : static_cast<int>(reference.y);
    if (options.headless) {
        // No window: the screen takes the shape asked for, for screenshots of any phone.
        if (rt && options.windowWidth > 0 && options.windowHeight > 0)
            rt->MutableSettings().screenSize = rt->Settings().ScreenFor(float(w) / float(h));
        return true;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        Close();
        return false;
    }
    fullscreen_ = options.fullscreen;
    Uint32 rflags = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    // Accelerated where there is a graphics device, else software; SDL_RENDER_DRIVER picks any.
    const bool software = noDevice && !SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (!software) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | rflags);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | rflags);
    if (!renderer_) {
        error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_RendererInfo info;
    // The software renderer claims vsync but never waits for the display: it is paced here.
    vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 &&
             (info.flags & SDL_RENDERER_PRESENTVSYNC) && !(info.flags & SDL_RENDERER_SOFTWARE);
    FitScreen();
    if (render_) render_->SetTarget(renderer_);
    Platform::SetUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
#ifdef __EMSCRIPTEN__
    pageDisplay = this;
#endif
    return true;
}

void SdlDisplay::FitScreen() {
    Runtime* rt = Runtime::Current();
    if (!renderer_ || !rt) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    Vec2 screen = rt->Settings().ScreenFor(float(w) / float(h));
    rt->MutableSettings().screenSize = screen;
    SDL_RenderSetLogicalSize(renderer_, static_cast<int>(screen.x), static_cast<int>(screen.y));
}

void SdlDisplay::Close() {
    if (!open_) return;
    // The drawing subsystem lets go of the window's renderer, if it still exists: the runtime
    // that owns it may have ended first.
    Runtime* rt = Runtime::Current();
    if (render_ && rt && rt->GetSystem<RenderSystem>() == render_ && render_->Target() == renderer_)
        render_->SetTarget(nullptr);
    render_ = nullptr;
    if (window_) Platform::SetUrlOpener(nullptr);
#ifdef __EMSCRIPTEN__
    if (pageDisplay == this) pageDisplay = nullptr;
#endif
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    fingers_.clear();
    fingerUsed_.clear();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (options_.headless) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    open_ = false;
}

bool SdlDisplay::PumpEvents(Runtime& rt) {
    // The game's own quit (a menu button) ends the run as closing the window does.
    if (Platform::TakeQuitRequest() && !quit_) Quit(rt);
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e, rt);
#ifdef __EMSCRIPTEN__
    // The browser's frames must never block; a page in the background gets none anyway, and
    // the time away is still not game time.
    if (minimized_ || background_) lastFrame_ = lastPresent_ = SDL_GetPerformanceCounter();
#else
    if ((minimized_ || background_) && !quit_) WaitWhileAway(rt);
#endif
    return !quit_;
}

void SdlDisplay::WaitWhileAway(Runtime& rt) {
    SDL_Event e;
    while ((minimized_ || background_) && !quit_)
        if (SDL_WaitEventTimeout(&e, 100)) HandleEvent(e, rt);
    // The time away is not game time.
    lastFrame_ = lastPresent_ = SDL_GetPerformanceCounter();
}

void SdlDisplay::HandleEvent(const SDL_Event& e, Runtime& rt) {
    Vec2 logical = LogicalSize(rt);
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            Quit(rt);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            background_ = true;
            UpdatePause(rt);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            background_ = false;
            UpdatePause(rt);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    Quit(rt);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focusLost_ = true;
                    // No key-up comes for keys held while the focus goes.
                    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
                        Input::ReleaseKey(static_cast<Key>(k));
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focusLost_ = false;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimized_ = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    FitScreen();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimized_ = false;
                    break;
                default:
                    break;
            }
            UpdatePause(rt);
            break;
        case SDL_RENDER_DEVICE_RESET:
            // The graphics device was lost (a phone's context, a driver reset): every texture
            // is gone, so the drawing side starts its caches afresh.
            if (render_ && render_->Target() == renderer_) {
                render_->SetTarget(nullptr);
                render_->SetTarget(renderer_);
            }
            break;
        case SDL_KEYDOWN: {
            Key key;
            if (e.key.repeat || !KeyOf(e.key.keysym.sym, key)) break;
            if (key == Key::F11) ToggleFullscreen();
            Input::PressKey(key);
            break;
        }
        case SDL_KEYUP: {
            Key key;
            if (KeyOf(e.key.keysym.sym, key)) Input::ReleaseKey(key);
            break;
        }
        // With a logical size set, SDL has already mapped mouse and finger positions into the
        // logical screen (top left origin); only the y axis is turned round here.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Input::Pointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                           {float(e.button.x), logical.y - float(e.button.y)}, 0);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::Pointer(PointerPhase::Move, {float(e.motion.x), logical.y - float(e.motion.y)},
                           0);
            break;
        case SDL_FINGERDOWN:
            Finger(PointerPhase::Down, e.tfinger.fingerId, e.tfinger.x * logical.x,
                   (1 - e.tfinger.y) * logical.y);
            break;
        case SDL_FINGERMOTION:
            Finger(PointerPhase::Move, e.tfinger.fingerId, e.tfinger.x * logical.x,
                   (1 - e.tfinger.y) * logical.y);
            break;
        case SDL_FINGERUP:
            Finger(PointerPhase::Up, e.tfinger.fingerId, e.tfinger.x * logical.x,
                   (1 - e.tfinger.y) * logical.y);
            break;
        default:
            break;
    }
}

void SdlDisplay::Finger(PointerPhase phase, long long fingerId, float x, float y) {
    size_t slot = 0;
    while (slot < fingers_.size() && !(fingerUsed_[slot] && fingers_[slot] == fingerId)) ++slot;
    if (slot == fingers_.size()) {
        if (phase != PointerPhase::Down) return;  // down before the window saw it
        slot = 0;
        while (slot < fingerUsed_.size() && fingerUsed_[slot]) ++slot;
        if (slot == fingers_.size()) {
            fingers_.push_back(fingerId);
            fingerUsed_.push_back(true);
        } else {
            fingers_[slot] = fingerId;
            fingerUsed_[slot] = true;
        }
    }
    Input::Pointer(phase, {x, y}, static_cast<int>(slot) + 1);
    if (phase == PointerPhase::Up) fingerUsed_[slot] = false;
}

void SdlDisplay::Quit(Runtime& rt) {
    quit_ = true;
    EndRun(rt);
}

void SdlDisplay::EndRun(Runtime& rt) {
    if (quitSent_) return;
    quitSent_ = true;
    rt.ApplicationQuit();
}

void SdlDisplay::UpdatePause(Runtime& rt) {
    bool paused = focusLost_ || minimized_ || background_;
    if (paused == paused_) return;
    paused_ = paused;
    rt.ApplicationPause(paused);
}

void SdlDisplay::ToggleFullscreen() {
    if (!window_) return;
    bool want = !fullscreen_;
    if (SDL_SetWindowFullscreen(window_, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("cannot switch fullscreen: ") + SDL_GetError());
        return;
    }
    fullscreen_ = want;
}

void SdlDisplay::Present() {
    if (renderer_) SDL_RenderPresent(renderer_);
    Uint64 freq = SDL_GetPerformanceFrequency();
#ifdef __EMSCRIPTEN__
    // The browser's animation frame paces the frames.
    const bool pace = false;
#else
    const bool pace = !options_.fast && !(renderer_ && vsync_) && options_.frameRate > 0;
#endif
    if (pace) {
        Uint64 period = static_cast<Uint64>(freq / options_.frameRate);
        Uint64 now = SDL_GetPerformanceCounter();
        if (now - lastPresent_ < period) {
            Uint32 ms = static_cast<Uint32>((period - (now - lastPresent_)) * 1000 / freq);
            if (ms > 0) SDL_Delay(ms);
            while (SDL_GetPerformanceCounter() - lastPresent_ < period) {
            }
        }
        // Keep the cadence without letting a slow frame make the next ones rush.
        Uint64 after = SDL_GetPerformanceCounter();
        lastPresent_ = after - lastPresent_ > 2 * period ? after : lastPresent_ + period;
    } else {
        lastPresent_ = SDL_GetPerformanceCounter();
    }
}

float SdlDisplay::FrameTime() {
    float step = options_.frameRate > 0 ? 1 / options_.frameRate : 1 / 60.0f;
    if (options_.headless) return step;
    Uint64 now = SDL_GetPerformanceCounter();
    float dt = static_cast<float>(double(now - lastFrame_) / double(SDL_GetPerformanceFrequency()));
    lastFrame_ = now;
    return std::clamp(dt, 0.0f, 0.25f);
}

bool SdlDisplay::SaveScreenshot(const std::string& path, std::string& error) {
    if (!render_ && Runtime::Current()) render_ = Runtime::Current()->GetSystem<RenderSystem>();
    if (!render_) {
        error = "no drawing subsystem to take a screenshot with";
        return false;
    }
    return render_->SaveScreenshot(path, error);
}

}  // namespace eng
