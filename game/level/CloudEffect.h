#pragma once
// Clouds drifting back and forth: the cloud's texture offset moves each frame by the frame's
// time times the current speed, to the right or the left. Each change of direction, after a
// random time, also draws a new speed; the picture carries on from where it stands.
#include "engine/base/Behaviour.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/QuadRenderer.h"

class CloudEffect : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<CloudEffect>& t);

    /// Takes the object's own textured surface.
    void Awake() override;
    /// Draws the first speed and time to the first change of direction.
    void Start() override;
    void Update() override;

private:
    void RandomMove();

    eng::Ref<eng::QuadRenderer> mesCloud;
    eng::Vec2 speedMove;            ///< (min, max) drift speed, both included
    eng::Vec2 timeRandomDirection;  ///< (min, max) time between changes of direction
    float speedMoveCurrent = 0;
    float timeMove = 0;
    float timeCurrent = 0;
    bool isMoveRight = false;
    float timeEffect = 0;   ///< signed drift time
    float offsetCloud = 0;  ///< the texture's horizontal offset, moved on every frame
};
