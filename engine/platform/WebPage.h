#pragma once
// The browser build's side of the page (emscripten only; nothing here on the desktop):
//   - the frame loop runs from the browser's animation frames instead of a loop that blocks;
//   - every durable write (a folder flush in eng::files) copies the data folder into the
//     browser's persistent storage (IndexedDB, mounted by web/pre.js before main runs);
//   - the page going to the background or being hidden reaches SdlDisplay at once, as the
//     app's pause (a hidden page gets no more frames, so it cannot wait for the next one).
#include <functional>

namespace eng::web {

#ifdef __EMSCRIPTEN__
/// Calls step once per animation frame until it returns false, then finish (its result is the
/// run's exit status, handed to the page). Never returns: the caller's locals stay alive, as
/// the stack is left in place for the frames to come.
[[noreturn]] void RunFrameLoop(std::function<bool()> step, std::function<int()> finish);
#endif

}  // namespace eng::web
