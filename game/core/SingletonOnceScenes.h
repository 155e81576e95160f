#pragma once
// Single-instance base of the managers that exist once per scene (camera, checkpoints, player
// and input hubs, level display, main menu): the newest object of the type is the instance, so
// each newly loaded scene's manager replaces the previous scene's.
#include "engine/base/Behaviour.h"
#include "engine/base/Ref.h"
#include "engine/data/TypeRegistry.h"

template <class T>
class SingletonOnceScenes : public eng::Behaviour {
public:
    /// The most recently created T. A weak handle: empty between its scene's unload and the
    /// next scene's manager, never dangling.
    inline static eng::Ref<T> instance;

    /// The base has no scene data; this lets a derived manager without fields of its own be
    /// registered as it stands, and one with fields call it first like Singleton's.
    static void Describe(eng::TypeTable<T>&) {}

    /// The creation step: derived managers call it first from their own Awake.
    void Awake() override { instance = static_cast<T*>(this); }
};
