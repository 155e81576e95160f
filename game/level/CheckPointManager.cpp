#include "game/level/CheckPointManager.h"

#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "game/level/CheckPointFinishGame.h"
#include "game/level/CheckPointStart.h"
#include "game/level/MainCameraGame.h"

void CheckPointManager::Describe(eng::TypeTable<CheckPointManager>& t) {
    SingletonOnceScenes<CheckPointManager>::Describe(t);
}

void CheckPointManager::Awake() {
    SingletonOnceScenes<CheckPointManager>::Awake();
    // Inactive ones included: while the scene is being built, the markers below this object
    // are activated only after it.
    eng::Object* self = GetObject();
    if (auto* start = self->GetComponentInChildren<CheckPointStart>(true))
        localStart = start->GetObject()->Position().xy();
    if (auto* finish = self->GetComponentInChildren<CheckPointFinishGame>(true))
        localFinish = finish->GetObject()->Position().xy();
}

void CheckPointManager::Start() {
    if (MainCameraGame* camera = MainCameraGame::instance.Get())
        camera->UpdateLimitHorizontal(localFinish->x, localStart->x);
}
