/*
 * Keeps the camera on the active hero inside a box. Start reads the vertical bounds from two
 * marker objects, and UpdateLimitHorizontal supplies the horizontal ones and a first position.
 * FixedUpdate then aims ahead of the hero, clamps each axis by itself and moves the camera;
 * without a hero the camera stays where it is.
 */
#include "game/level/MainCameraGame.h"

#include "engine/base/Log.h"
#include "engine/data/Fields.h"
#include "engine/render/Camera.h"
#include "game/player/PlayerManager.h"

void MainCameraGame::Describe(eng::TypeTable<MainCameraGame>& t) {
    SingletonOnceScenes<MainCameraGame>::Describe(t);
    t.Field("tfLimitOn", &MainCameraGame::tfLimitOn)
        .Field("tfLimitBelow", &MainCameraGame::tfLimitBelow);
}

void MainCameraGame::Awake() {
    SingletonOnceScenes<MainCameraGame>::Awake();
}

void MainCameraGame::Start() {
    if (eng::Object* on = tfLimitOn.Get()) localLimitOn = on->Position().y;
    if (eng::Object* below = tfLimitBelow.Get()) localLimitBelow = below->Position().y;
    // Reported, not corrected: the level designer must swap the markers.
    if (localLimitBelow > localLimitOn) eng::Log::Error("Can chinh lai Limit Camera");
    localCameraZ = kDepth;
    widthCamera = OrthographicSize();
}

float MainCameraGame::OrthographicSize() const {
    const eng::Camera* camera = GetObject()->GetComponent<eng::Camera>();
    return camera ? camera->OrthographicSize() : 0;
}

void MainCameraGame::UpdateLimitHorizontal(float localRight, float localLeft) {
    // Size and marker heights are read directly, not from the fields that Start fills, so the
    // result does not depend on Start having run. With localLeft 0, localRight 100 and size 5, the
    // limits are 0 and 105 and the camera stands at x 5.
    const float size = OrthographicSize();
    localLimitLeft = localLeft;
    localLimitRight = localRight + size;
    const float on = tfLimitOn ? tfLimitOn->Position().y : 0;
    const float below = tfLimitBelow ? tfLimitBelow->Position().y : 0;
    GetObject()->SetPosition(eng::Vec3(localLimitLeft + size, (on + below) / 2, kDepth));
}

void MainCameraGame::UpdateMainCamera(eng::Vec2 local) {
    localCameraX = local.x;
    localCameraY = local.y;
    GetObject()->SetPosition(eng::Vec3(localCameraX, localCameraY, localCameraZ));
}

void MainCameraGame::FixedUpdate() {
    PlayerManager* player = PlayerManager::instance.Get();
    eng::Object* hero = player ? player->tfHeroPlay.Get() : nullptr;
    if (!hero) return;
    const eng::Vec3 h = hero->Position();
    const float w = widthCamera;
    // Looks ahead of the hero by half the orthographic size.
    float x = h.x + w * 0.5f;
    float y = h.y;
    // With limits 0 and 105, the margin of 3 keeps x between 3 and 102.
    if (x < localLimitLeft + kMarginLimit)
        x = localLimitLeft + kMarginLimit;
    else if (x > localLimitRight - kMarginLimit)
        x = localLimitRight - kMarginLimit;
    // The orthographic size is half the view's height, so the view's edge stops at the limit: with
    // limits 0 and 20 and size 5, y stays between 5 and 15. The limits must be at least two sizes
    // apart.
    if (y < localLimitBelow + w)
        y = localLimitBelow + w;
    else if (y > localLimitOn - w)
        y = localLimitOn - w;
    localCameraX = x;
    localCameraY = y;
    GetObject()->SetPosition(eng::Vec3(localCameraX, localCameraY, localCameraZ));
}
