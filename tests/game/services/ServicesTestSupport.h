#pragma once
// The sound, advertising and link services' tests: the foundation's fixture with the interface
// and audio types registered too, so managers are built from scene data as the menu scene
// builds them.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Register.h"
#include "engine/ui/Register.h"
#include "game/core/CoreTestSupport.h"
#include "game/services/Register.h"

namespace servicetest {

using coretest::Json;

class ServicesTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        RegisterTypes();
    }
    /// The next start of the app (asset loaders belong to the new store).
    void Restart() {
        StartAgain();
        RegisterTypes();
    }
    void RegisterTypes() {
        eng::TypeRegistry& types = eng::TypeRegistry::Get();
        eng::RegisterUi(types, *assets);
        eng::RegisterAudio(types, *assets);
        RegisterServices(types);
    }
    void Frames(int count, float dt = 1 / 60.f) { RunFrames(count, dt); }

    /// A silent clip of that length (8-bit mono at 1000 Hz).
    static std::unique_ptr<eng::AudioClip> Clip(const std::string& name, float seconds) {
        std::string error;
        auto clip = eng::AudioClip::FromPcm(
            name, 1, 1000, 8, std::vector<uint8_t>(static_cast<size_t>(seconds * 1000), 128),
            error);
        EXPECT_NE(clip, nullptr) << error;
        return clip;
    }
};

}  // namespace servicetest
