#pragma once
// Parallax backdrop: two textured layers whose texture shifts horizontally with the camera's
// travel since the first frame, each at its own rate. The textures repeat, so any offset
// shows a full picture.
#include "engine/base/Behaviour.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/QuadRenderer.h"

class BackGroundEffect : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<BackGroundEffect>& t);

    /// Finds the main camera and remembers where it stands.
    void Start() override;
    void FixedUpdate() override;

private:
    /// Offset := fraction of travel times speed (sign of the travel), vertical kept.
    void MoveLayer(eng::QuadRenderer* layer, float speed);

    eng::Ref<eng::QuadRenderer> backGroundMountain;  ///< far layer; may be missing
    float speedMountain = 0;                         ///< texture widths per unit of camera travel
    eng::Ref<eng::QuadRenderer> backGroundTree;      ///< near layer; may be missing
    float speedTree = 0;
    eng::Ref<eng::Object> tfTarget;
    float startFosX = 0;
    float distanceCamera = 0;
    float distanceGroundMove = 0;
};
