#include "game/ui/level/DisplayNotificationManager.h"

#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "game/ui/level/DisplayGameFinish.h"
#include "game/ui/level/DisplayGameOver.h"

void DisplayNotificationManager::Describe(eng::TypeTable<DisplayNotificationManager>& t) {
    t.Op("OffAllDisplayNotification", &DisplayNotificationManager::OffAllDisplayNotification)
        .Op("ShowDisplayGameOver", &DisplayNotificationManager::ShowDisplayGameOver);
}

void DisplayNotificationManager::Awake() {
    displayGameFinish = GetObject()->GetComponentInChildren<DisplayGameFinish>(true);
    displayGameOver = GetObject()->GetComponentInChildren<DisplayGameOver>(true);
}

void DisplayNotificationManager::OffAllDisplayNotification() {
    if (auto* finish = displayGameFinish.Get()) finish->OffDisplayGameFinish();
    if (auto* over = displayGameOver.Get()) over->OffDisplayGameOver();
}

void DisplayNotificationManager::ShowDisplayFinish(int numberStar, int point) {
    if (auto* finish = displayGameFinish.Get()) finish->ShowDisplayFinish(numberStar, point);
}

void DisplayNotificationManager::ShowDisplayGameOver(int point) {
    if (auto* over = displayGameOver.Get()) over->ShowDisplayGameOver(point);
}
