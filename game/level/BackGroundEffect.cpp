/*
 * Scrolls two background layers by shifting their textures rather than moving objects. Start picks
 * the camera and notes its starting x; FixedUpdate then measures the travel from there and hands
 * it to MoveLayer through distanceCamera.
 */
#include "game/level/BackGroundEffect.h"

#include <cmath>

#include "engine/data/Fields.h"
#include "engine/render/Camera.h"
#include "game/level/MainCameraGame.h"

void BackGroundEffect::Describe(eng::TypeTable<BackGroundEffect>& t) {
    t.Field("backGroundMountain", &BackGroundEffect::backGroundMountain)
        .Field("speedMountain", &BackGroundEffect::speedMountain)
        .Field("backGroundTree", &BackGroundEffect::backGroundTree)
        .Field("speedTree", &BackGroundEffect::speedTree);
}

void BackGroundEffect::Start() {
    eng::Object* camera = nullptr;
    if (eng::Camera* main = eng::Camera::Main())
        camera = main->GetObject();
    else if (MainCameraGame* level = MainCameraGame::instance.Get())
        camera = level->GetObject();
    tfTarget = camera;
    if (camera) startFosX = camera->Position().x;
}

void BackGroundEffect::FixedUpdate() {
    eng::Object* camera = tfTarget.Get();
    // Start found no camera, or it has since gone: both layers keep their last offset.
    if (!camera) return;
    distanceCamera = camera->Position().x - startFosX;
    MoveLayer(backGroundMountain.Get(), speedMountain);
    MoveLayer(backGroundTree.Get(), speedTree);
}

// Travel 12.5 at speed 0.25 gives 3.125 and an offset of 0.125; travel -12.5 gives -0.125.
void BackGroundEffect::MoveLayer(eng::QuadRenderer* layer, float speed) {
    if (!layer) return;
    // fmod keeps the dividend's sign: the offset lies strictly between -1 and 1.
    distanceGroundMove = std::fmod(distanceCamera * speed, 1.0f);
    layer->SetTextureOffset({distanceGroundMove, layer->TextureOffset().y});
}
