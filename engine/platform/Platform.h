#pragma once
// The platform services the game reaches: its persistent data folder, the preference store,
// opening links, and the app's lifecycle.
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/Preferences.h"

namespace eng {

class Platform {
public:
    /// Sets the data root: the persistent data folder is root/"Runner" and the preference store
    /// is root/"preferences.json". Creates the folders unless told not to (a read-only look at
    /// the progress must leave the disk as it found it). Called once at start (--data-dir).
    static void Configure(const std::string& dataRoot, bool createFolders = true);
    /// The data root used when none is given: $XDG_DATA_HOME/runner, else ~/.local/share/runner.
    static std::string DefaultDataRoot();
    static const std::string& DataRoot();
    /// The app's persistent data folder, without a trailing separator.
    static const std::string& PersistentDataPath();
    static Preferences& Prefs();

    /// Opens a link in the system's browser or store. Only http, https and store links
    /// (market:, itms-apps:) are opened; anything else is refused with a log line.
    static bool OpenURL(const std::string& url);
    /// The backend that really opens links (SDL_OpenURL in the window); none when headless.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);
    /// True for the links OpenURL accepts.
    static bool IsAllowedUrl(const std::string& url);

    /// Whether the app may end itself: a desktop program can; on phones and in the browser the
    /// system ends apps, so a quit button must not be offered there.
    static bool CanQuit();
    /// Turns the quit off (or back on where the platform allows it): a player that must keep
    /// the run going for its whole length.
    static void SetCanQuit(bool allowed);
    /// Asks the display to end the run as if the window were closed; ignored where the app may
    /// not quit. The display takes the request at its next events.
    static void RequestQuit();
    /// Takes a pending quit request, true once per request.
    static bool TakeQuitRequest();
};

}  // namespace eng
