#pragma once
// Holds the two screens that end a level, the finish screen and the game-over screen, found on
// its own object or below it at creation.
//
// The full-screen advert that a level's end asks for never covers a result the player has not
// seen: it waits until the open screen has been in view for kAdvertDelay seconds of game time
// and its stars or count have stood still for kAdvertAfterReveal more; a player who leaves
// the screen before that gets it as they leave, and the way out (home, retry, next) follows
// once it is dismissed.
#include <functional>

#include "engine/base/Behaviour.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/ReadOnlyRef.h"

class DisplayGameFinish;
class DisplayGameOver;

class DisplayNotificationManager : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<DisplayNotificationManager>& t);

    /// Takes the first finish screen and the first game-over screen found on its own object or
    /// anywhere below it (inactive ones included).
    void Awake() override;

    /// Hides the finish screen, then the game-over screen (each hides the banner advert and
    /// stops its counting).
    void OffAllDisplayNotification();
    /// The finish screen's ShowDisplayFinish, for callers that hold only the holder.
    void ShowDisplayFinish(int numberStar, int point);
    /// The game-over screen's ShowDisplayGameOver.
    void ShowDisplayGameOver(int point);

    static constexpr float kAdvertDelay = 1.5f;
    static constexpr float kAdvertAfterReveal = 0.25f;

    /// Waits for the advert's moment while a result screen is open.
    void Update() override;

    /// The level's end asks for a full-screen advert: an interstitial, shown once the open
    /// result screen has been seen (see above).
    void AdvertAfterResult();
    /// A result screen's way out: runs leave at once, or after the advert the level's end
    /// asked for has been dismissed. Presses while an advert is on its way are ignored.
    void Leave(std::function<void()> leave);
    bool AdvertOwed() const { return advertOwed_; }
    /// A way out waits for its advert.
    bool Leaving() const { return leaving_; }

    ReadOnlyRef<DisplayGameFinish, DisplayNotificationManager> displayGameFinish;
    ReadOnlyRef<DisplayGameOver, DisplayNotificationManager> displayGameOver;

private:
    /// The open result screen's panel shown, and whether its stars or count still move.
    bool ScreenOpen(bool& revealing) const;

    bool advertOwed_ = false;
    bool leaving_ = false;
    double askedAt_ = 0;      // game time
    double revealedAt_ = -1;  // game time the screen stood still since; below 0 not yet
};
