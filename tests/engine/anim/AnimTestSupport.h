#pragma once
// Shared by the animation tests: a temporary assets folder (the JSON fixtures copied under
// anim/, tiny PNG headers under sprites/) and a behaviour that records the clip events it gets.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Behaviour.h"
#include "engine/data/AssetStore.h"

namespace eng {
template <class T>
class TypeTable;
}

namespace eng::test {

/// A whole PNG image of transparent pixels: signature, IHDR header, image data, end.
/// Cut short, it shows what the loader refuses.
std::string PngHeader(int width, int height);

/// A fresh assets folder: tests/fixtures/anim copied to anim/, sprites/f0.png..f3.png (64 x 64,
/// 32 x 16, 128 x 64, 10 x 20) and sprites/broken.png (not an image); removed at the end.
class AnimAssets {
public:
    AnimAssets();
    ~AnimAssets();
    AnimAssets(const AnimAssets&) = delete;
    AnimAssets& operator=(const AnimAssets&) = delete;

    const std::string& Root() const { return root_; }
    /// Writes a file under the folder.
    void Write(const std::string& path, const std::string& bytes) const;

private:
    std::string root_;
};

/// Records every clip event it receives (operation, frame number, argument as text) and can
/// act inside one through onCall.
class AnimProbe : public Behaviour {
public:
    struct Call {
        std::string op;
        unsigned long long frame;
        std::string arg;
        bool operator==(const Call&) const = default;
    };
    static void Describe(TypeTable<AnimProbe>& t);
    /// Registers the probe with the global type table (clip events reach it through it).
    static void Register();

    std::vector<Call> calls;
    std::function<void(const std::string& op)> onCall;
    /// The operations received, in order.
    std::vector<std::string> Ops() const;
    int Count(const std::string& op) const;

    void Begin() { Record("Begin", ""); }
    void Shot() { Record("Shot", ""); }
    void End() { Record("End", ""); }
    void Tick() { Record("Tick", ""); }
    void JumpEnd() { Record("JumpEnd", ""); }
    void TakeInt(int v) { Record("TakeInt", std::to_string(v)); }
    void TakeFloat(float v) { Record("TakeFloat", std::to_string(v)); }
    void TakeString(const std::string& v) { Record("TakeString", v); }

private:
    void Record(const std::string& op, const std::string& arg);
};

}  // namespace eng::test
