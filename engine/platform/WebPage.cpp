#include "engine/platform/WebPage.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <string>
#include <utility>

#include "engine/base/Runtime.h"
#include "engine/base/Scene.h"
#include "engine/platform/Files.h"

namespace eng::web {
namespace {

std::function<bool()> stepFn;
std::function<int()> finishFn;
bool firstFrame = true;
std::string shownScene;

void SyncStorage() {
    // The page copies the data folder to IndexedDB; syncs asked for while one runs are joined
    // into one more after it, so they finish in order.
    EM_ASM({
        if (Module.runnerSyncStorage) Module.runnerSyncStorage();
    });
}

// Installed with the frame loop's object file, which every browser program links.
const bool storageHooked = [] {
    files::SetDurableWriteHook(&SyncStorage);
    return true;
}();

// The page hears of each scene that starts (Module.runnerScene and a console line), so that
// the page and the browser test can tell where the game is.
void TellScene() {
    const Runtime* rt = Runtime::Current();
    const Scene* scene = rt ? rt->ActiveScene() : nullptr;
    if (!scene || scene->Name() == shownScene) return;
    shownScene = scene->Name();
    EM_ASM(
        {
            Module.runnerScene = UTF8ToString($0);
            console.log('runner: scene "' + Module.runnerScene + '"');
        },
        shownScene.c_str());
}

void Frame() {
    if (stepFn()) {
        TellScene();
        if (firstFrame) {
            firstFrame = false;
            EM_ASM({
                if (Module.runnerFirstFrame) Module.runnerFirstFrame();
            });
        }
        return;
    }
    emscripten_cancel_main_loop();
    const int status = finishFn();
    EM_ASM(
        {
            if (Module.runnerFinished) Module.runnerFinished($0);
        },
        status);
}

}  // namespace

void RunFrameLoop(std::function<bool()> step, std::function<int()> finish) {
    (void)storageHooked;
    stepFn = std::move(step);
    finishFn = std::move(finish);
    // 0 frames per second: the browser's animation frame paces the loop (the display's rate).
    emscripten_set_main_loop(&Frame, 0, 1);
    __builtin_unreachable();
}

}  // namespace eng::web

#endif
