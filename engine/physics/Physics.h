#pragma once
// Queries and switches of the current runtime's physics world.
//
// Layer masks are bit masks of layer numbers (1 << layer); kAllLayers takes every layer.
// Queries see bodies where their objects are now (pending moves are synced first, unless
// SetAutoSyncTransforms(false)), skip disabled colliders and inactive objects, and find
// trigger colliders too unless SetQueriesHitTriggers(false) says otherwise. Without a world
// they find nothing.
#include <limits>
#include <vector>

#include "engine/base/Math.h"

namespace eng {

class Collider;
class Object;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    /// The object carrying the body hit: the collider's Rigidbody's object, else its own.
    Object* object = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vec2 point;
    /// The surface's normal at the point (against the ray when it started inside).
    Vec2 normal;
    float distance = 0;
    /// distance / the ray's length.
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
};

class Physics {
public:
    static constexpr int kAllLayers = -1;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// The nearest collider along the ray within distance; empty (false) when none.
    static RaycastHit Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                              int layerMask = kAllLayers);
    /// A collider that contains the point (edges contain none), or nullptr.
    static Collider* OverlapPoint(Vec2 point, int layerMask = kAllLayers);
    static Collider* OverlapCircle(Vec2 center, float radius, int layerMask = kAllLayers);
    /// size: width and height; angle: degrees.
    static Collider* OverlapBox(Vec2 center, Vec2 size, float angle, int layerMask = kAllLayers);
    static std::vector<Collider*> OverlapPointAll(Vec2 point, int layerMask = kAllLayers);
    static std::vector<Collider*> OverlapCircleAll(Vec2 center, float radius,
                                                   int layerMask = kAllLayers);
    static std::vector<Collider*> OverlapBoxAll(Vec2 center, Vec2 size, float angle,
                                                int layerMask = kAllLayers);

    /// Stops (ignore) or restores the meeting of two layers, at once: pairs under way end
    /// and separate in the coming step, and meet again once restored. The switch is kept in
    /// the project settings' collision matrix, so it outlives scene changes.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    /// Puts bodies and colliders where their objects now are.
    static void SyncTransforms();
    static bool AutoSyncTransforms();
    static void SetAutoSyncTransforms(bool sync);

    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    static bool QueriesStartInColliders();
    static void SetQueriesStartInColliders(bool hit);
};

}  // namespace eng
