#pragma once
// The parent of the level's start and finish markers. It reads their positions at creation
// and, before the first frame, sets the camera's horizontal limits from them.
#include "engine/base/Math.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/ReadOnly.h"
#include "game/core/SingletonOnceScenes.h"

class CheckPointManager : public SingletonOnceScenes<CheckPointManager> {
public:
    static void Describe(eng::TypeTable<CheckPointManager>& t);

    /// The base step, then the positions of the CheckPointStart and CheckPointFinishGame
    /// markers on this object or below it.
    void Awake() override;
    /// The camera's limits: from the start point's x to the finish point's x.
    void Start() override;

    /// Position (x, y) of the start marker.
    ReadOnly<eng::Vec2, CheckPointManager> localStart;
    /// Position (x, y) of the finish marker.
    ReadOnly<eng::Vec2, CheckPointManager> localFinish;
};
