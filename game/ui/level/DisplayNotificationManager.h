#pragma once
// Holds the two screens that end a level, the finish screen and the game-over screen, found on
// its own object or below it at creation.
#include "engine/base/Behaviour.h"
#include "engine/data/TypeRegistry.h"
#include "game/ui/level/ReadOnlyRef.h"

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

    ReadOnlyRef<DisplayGameFinish, DisplayNotificationManager> displayGameFinish;
    ReadOnlyRef<DisplayGameOver, DisplayNotificationManager> displayGameOver;
};
