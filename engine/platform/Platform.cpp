/*
 * Keeps the platform state in one function-local static that every service reaches through S().
 * Configure sets the paths and builds the preference store; the path and preference getters run it
 * with the default root when nothing is set up yet. Links pass a scheme check before reaching the
 * opener, and a quit request waits as a flag until it is taken.
 */
#include "engine/platform/Platform.h"

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"

namespace eng {
namespace {
struct State {
    std::string root, persistent;
    std::unique_ptr<Preferences> prefs;
    std::function<bool(const std::string&)> opener;
    bool quitDisabled = false;
    bool quitRequested = false;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

std::string Platform::DefaultDataRoot() {
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/runner";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/runner";
    return "runner-data";
}

void Platform::Configure(const std::string& dataRoot, bool createFolders) {
    auto& s = S();
    // Trailing slashes go, so "/data//" becomes "/data", while a lone "/" stays.
    s.root = dataRoot;
    while (s.root.size() > 1 && s.root.back() == '/') s.root.pop_back();
    s.persistent = s.root + "/Runner";
    if (createFolders) {
        if (!files::CreateFolder(s.root) || !files::CreateFolder(s.persistent))
            Log::Info("cannot create the data folder " + s.persistent +
                      "; progress will be kept in memory only");
    }
    // A repeated Configure destroys the previous store, so references obtained earlier from
    // Prefs() dangle.
    s.prefs = std::make_unique<Preferences>(s.root + "/preferences.json");
}

const std::string& Platform::DataRoot() {
    if (S().root.empty()) Configure(DefaultDataRoot());
    return S().root;
}

const std::string& Platform::PersistentDataPath() {
    if (S().root.empty()) Configure(DefaultDataRoot());
    return S().persistent;
}

Preferences& Platform::Prefs() {
    if (!S().prefs) Configure(DefaultDataRoot());
    return *S().prefs;
}

bool Platform::IsAllowedUrl(const std::string& url) {
    for (const char* scheme : {"http://", "https://", "market://", "itms-apps://"})
        if (url.rfind(scheme, 0) == 0 && url.size() > std::char_traits<char>::length(scheme))
            return url.find_first_of(" \t\r\n\"'`") == std::string::npos;
    return false;
}

bool Platform::OpenURL(const std::string& url) {
    if (!IsAllowedUrl(url)) {
        Log::Info("refused to open link \"" + url + "\"");
        return false;
    }
    if (!S().opener) {
        Log::Info("open link " + url);
        return false;
    }
    return S().opener(url);
}

void Platform::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    S().opener = std::move(opener);
}

bool Platform::CanQuit() {
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
    return false;
#else
    return !S().quitDisabled;
#endif
}

// Turning quitting off blocks new requests but leaves one already pending.
void Platform::SetCanQuit(bool allowed) {
    S().quitDisabled = !allowed;
}

void Platform::RequestQuit() {
    if (CanQuit()) S().quitRequested = true;
}

bool Platform::TakeQuitRequest() {
    const bool requested = S().quitRequested;
    S().quitRequested = false;
    return requested;
}

}  // namespace eng
