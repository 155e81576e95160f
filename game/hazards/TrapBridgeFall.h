#pragma once
// A bridge that crumbles under the hero. Its tiles (TrapTileBridge on its object and active
// descendants, in hierarchy order) fall one by one, one every timeFall seconds, the first
// timeFall seconds after the player entered the bridge's trigger area. Only the hero starts it,
// once; anything else crossing the area (bullets, power-ups, meteors, enemies) leaves it armed.
#include <vector>

#include "engine/base/Behaviour.h"
#include "engine/base/Ref.h"
#include "engine/data/TypeRegistry.h"

namespace eng {
class AudioClip;
}
class TrapTileBridge;

class TrapBridgeFall : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<TrapBridgeFall>& t);

    /// Gathers the tiles and arms the bridge.
    void Start() override;
    void OnTriggerEnter(eng::Collider* other) override;
    /// While falling: counts time and drops the next tile once more than timeFall has passed.
    void FixedUpdate() override;

    const std::vector<eng::Ref<TrapTileBridge>>& ListTileBridge() const { return listTileBridge; }
    int IndexTile() const { return indexTile; }
    bool IsOnceActivited() const { return isOnceActivited; }
    bool IsFall() const { return isFall; }

private:
    float timeFall = 0.5f;
    float volumeACTileFall = 1;
    const eng::AudioClip* acTilleFall = nullptr;
    std::vector<eng::Ref<TrapTileBridge>> listTileBridge;
    float timeFallCurrent = 0;
    int indexTile = 0;
    bool isOnceActivited = false;
    bool isFall = false;
};
