#pragma once
// The desktop and phone front end over SDL2: the window (or, headless, none at all), its events
// fed into Input and the app's lifecycle, presenting frames, frame pacing and screenshots.
//
// The window is resizable and starts at the reference resolution (F11 toggles fullscreen). Its
// renderer draws the logical screen scaled to fill the window (SDL_RenderSetLogicalSize), with
// vsync where the driver offers it (on a machine with no graphics device at all, SDL's software
// renderer presenting straight to the window system, since GL would be a software driver
// there too, slower and far larger): the logical screen takes the window's shape
// (ProjectSettings::ScreenFor, from 4:3 to 21:9; beyond that the rest is letterboxed) and is
// fitted again whenever the window's size changes. Headless, a window size given in the
// options gives the logical screen its shape, for screenshots.
// Pointer positions reach Input in logical pixels with the origin at the bottom left: the mouse
// as pointer 0, each finger as pointer 1, 2, ... while it touches.
//
// Lifecycle: closing the window or SDL_APP_TERMINATING is the app's quit
// (Runtime::ApplicationQuit, sent once); losing focus, being minimised or going to the
// background (SDL_APP_WILLENTERBACKGROUND) is the app's pause, and coming back
// (SDL_APP_DIDENTERFOREGROUND) ends it (Runtime::ApplicationPause(true / false), on each
// change). While minimised or in the background PumpEvents waits for the app to come back, so
// no game time passes.
//
// Headless: SDL's dummy video driver, no window, no renderer, nothing drawn; a screenshot
// draws the current state into a software surface. Links open through SDL_OpenURL in the
// window and not at all headless.
//
// Use (app/main.cpp):
//   eng::SdlDisplay display;
//   eng::DisplayOptions options;  options.headless = headless;  options.fast = fast;
//   if (!display.Open(options, rt.GetSystem<eng::RenderSystem>(), error)) fail(error);
//   while (running) {
//       if (!display.PumpEvents(rt)) break;      // window closed: the quit is already sent
//       rt.Frame(display.FrameTime());
//       display.Present();                       // shows the frame, paces to the frame rate
//   }
//   display.EndRun(rt);                          // the app's quit, unless closing sent it
//   if (!shot.empty() && !display.SaveScreenshot(shot, error)) fail(error);
//   display.Close();
#include <string>
#include <vector>

#include "engine/base/Input.h"

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;

namespace eng {

class RenderSystem;
class Runtime;

struct DisplayOptions {
    bool headless = false;
    /// No frame pacing at all (headless runs as fast as the machine goes).
    bool fast = false;
    bool vsync = true;
    bool fullscreen = false;
    std::string title = "Runner";
    /// Window size in screen points; 0 takes the reference resolution. Headless, the shape
    /// of the logical screen.
    int windowWidth = 0, windowHeight = 0;
    /// Frames per second when pacing without vsync, and the frame time headless.
    float frameRate = 60;
};

class SdlDisplay {
public:
    SdlDisplay();
    ~SdlDisplay();
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    /// Starts SDL's video, opens the window and attaches its renderer to render (which may be
    /// nullptr: then nothing is drawn). False with error set when it cannot.
    bool Open(const DisplayOptions& options, RenderSystem* render, std::string& error);
    /// Detaches the renderer, closes the window and stops SDL's video. Open may follow again.
    /// Close before the runtime ends (the destructor closes too).
    void Close();
    bool IsOpen() const { return open_; }

    /// Feeds every waiting event to Input and the runtime. False once the app is to quit.
    bool PumpEvents(Runtime& rt);
    /// One event, as PumpEvents handles it.
    void HandleEvent(const SDL_Event& event, Runtime& rt);
    /// Shows the frame just drawn, then waits out the rest of the frame period unless vsync
    /// already did or the display runs fast.
    void Present();
    /// The real seconds the next frame stands for: headless a fixed 1 / frameRate (runs
    /// repeat exactly), in a window the time since the previous frame, at most 0.25 s.
    float FrameTime();
    /// Sends the app's quit unless closing the window already did.
    void EndRun(Runtime& rt);

    /// Writes the current state of the game as a PNG of the logical screen (works headless).
    bool SaveScreenshot(const std::string& path, std::string& error);
    void ToggleFullscreen();
    bool IsFullscreen() const { return fullscreen_; }

    bool Headless() const { return options_.headless; }
    bool QuitRequested() const { return quit_; }
    bool Paused() const { return paused_; }
    /// True when the renderer waits for the display's refresh on present.
    bool Vsync() const { return vsync_; }
    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }

private:
    void Quit(Runtime& rt);
    /// The logical screen to the renderer's output shape.
    void FitScreen();
    void UpdatePause(Runtime& rt);
    void Finger(PointerPhase phase, long long fingerId, float x, float y);
    void WaitWhileAway(Runtime& rt);

    DisplayOptions options_;
    RenderSystem* render_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool open_ = false;
    bool vsync_ = false;
    bool fullscreen_ = false;
    bool quit_ = false;
    bool quitSent_ = false;
    bool focusLost_ = false, minimized_ = false, background_ = false;
    bool paused_ = false;
    std::vector<long long> fingers_;      // SDL finger id by pointer slot (pointer id = slot + 1)
    std::vector<bool> fingerUsed_;        // slots free again once their finger lifts
    unsigned long long lastFrame_ = 0;    // performance counter at the previous FrameTime
    unsigned long long lastPresent_ = 0;  // performance counter at the previous Present
};

}  // namespace eng
