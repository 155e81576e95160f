#pragma once
// Single-instance base of the managers that live for the whole run (progress, level catalogue,
// loading screen, sound, adverts). The scene data marks the run-wide copy with isScriptMain;
// it is kept across scene changes, and every later copy (the one in a reloaded scene) removes
// itself the moment it is created.
#include "engine/base/Behaviour.h"
#include "engine/base/Ref.h"
#include "engine/base/Runtime.h"
#include "engine/data/TypeRegistry.h"

template <class T>
class Singleton : public eng::Behaviour {
public:
    /// The recorded manager; empty until the first T is created. Being a weak handle, it also
    /// reads as empty once its object is removed (a scene-bound copy after its scene unloads),
    /// so a stale record can never be called.
    inline static eng::Ref<T> instance;

    /// The base's scene data. Singleton<T> is a template, never registered itself, so each
    /// derived manager's own Describe calls this first:
    ///   void GameManager::Describe(eng::TypeTable<GameManager>& t) {
    ///       Singleton<GameManager>::Describe(t);
    ///       t.Field("numberCoinNewData", &GameManager::numberCoinNewData);
    ///   }
    /// Call it from the manager's .cpp, which includes "engine/data/Fields.h".
    static void Describe(eng::TypeTable<T>& t) {
        t.Field("isScriptMain", &Singleton::isScriptMain);
    }

    /// The creation step. Derived managers override it, call Singleton<T>::Awake() first and
    /// return at once when it has removed this object as a duplicate (Removed() is then true).
    void Awake() override {
        T* self = static_cast<T*>(this);
        if (isScriptMain) {
            if (!instance) {
                instance = self;
                eng::Runtime::Get().KeepAcrossScenes(GetObject());
            } else if (instance.Get() != self) {
                // Immediately, not at the frame's end: nothing may reach the copy meanwhile.
                eng::Runtime::Get().RemoveImmediate(GetObject());
            }
        } else if (!instance) {
            // A plain first-come record; a later copy is neither recorded nor removed.
            instance = self;
        }
    }

private:
    bool isScriptMain = false;
};
