#include "FrameDriver.h"

#include <cstdio>

#include "InputRecording.h"
#include "engine/base/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "players/AutoPlayer.h"
#include "players/LevelWatcher.h"
#include "players/RandomPlayer.h"

namespace {

// The built-in player presses the game's buttons between frames, like a finger would.
class AutoPlayerDriver final : public FrameDriver {
public:
    explicit AutoPlayerDriver(int level) : player_(level) {}
    bool BeforeFrame() override {
        player_.BeforeFrame();
        return !player_.Done();
    }
    void AfterFrame() override { player_.AfterFrame(); }
    bool Stop(std::string&) override {
        player_.Stop();
        return true;
    }
    // One line per level played instead of the run's line.
    void Report(RunReport& report) const override {
        for (const std::string& line : player_.Lines()) report.lines.push_back(line);
        report.runLine = false;
        if (player_.Failed()) report.error = player_.Error();
    }

private:
    AutoPlayer player_;
};

class RandomPlayerDriver final : public FrameDriver {
public:
    explicit RandomPlayerDriver(unsigned long long seed) : player_(seed) {}
    bool BeforeFrame() override {
        player_.BeforeFrame();
        return true;
    }
    void AfterFrame() override { player_.AfterFrame(); }
    bool Stop(std::string&) override {
        player_.Stop();
        return true;
    }
    // The levels it played, then the run's line.
    void Report(RunReport& report) const override {
        for (const std::string& line : player_.Watcher().Lines()) report.lines.push_back(line);
    }

private:
    RandomPlayer player_;
};

// A replay has no player of its own to tell how the levels went, so a watcher does.
class ReplayDriver final : public FrameDriver {
public:
    explicit ReplayDriver(InputRecording recording) : replay_(std::move(recording)) {}
    bool BeforeFrame() override {
        replay_.Feed(frame_);
        watcher_.BeforeFrame();
        return true;
    }
    void AfterFrame() override {
        watcher_.AfterFrame();
        ++frame_;
    }
    bool Stop(std::string&) override {
        watcher_.Stop();
        return true;
    }
    // The replayed levels in the built-in player's words, so a replay of its run can be held
    // against the run itself; with no level played, the run's line.
    void Report(RunReport& report) const override {
        if (watcher_.Results().empty()) return;
        for (const std::string& line : watcher_.Lines()) report.lines.push_back(line);
        report.runLine = false;
    }

private:
    InputReplay replay_;
    LevelWatcher watcher_;
    long long frame_ = 0;
};

// Made first, so its frame moves on after every other driver's AfterFrame and what they let
// go of at the end is written before the file is closed.
class RecorderDriver final : public FrameDriver {
public:
    bool Start(const std::string& path, unsigned long long seed, const std::string& scene,
               std::string& error) {
        return recorder_.Start(path, seed, scene, error);
    }
    void AfterFrame() override { recorder_.SetFrame(++frame_); }
    bool Stop(std::string& error) override { return recorder_.Finish(frame_, error); }

private:
    InputRecorder recorder_;
    long long frame_ = 0;
};

// Where the frame draws the main camera against where the game has it: at any display rate
// the drawn x moves every frame while the game's moves only on physics steps.
class CameraTraceDriver final : public FrameDriver {
public:
    CameraTraceDriver(std::FILE* out, eng::Runtime& rt) : out_(out), rt_(rt) {
        std::fprintf(out_, "frame drawn_x game_x steps\n");
    }
    ~CameraTraceDriver() override { std::fclose(out_); }
    void AfterFrame() override {
        const long long frame = frame_++;
        eng::Camera* camera = eng::Camera::Main();
        auto* render = rt_.GetSystem<eng::RenderSystem>();
        if (!camera || !render) return;
        std::fprintf(out_, "%lld %.5f %.5f %d\n", frame, render->DrawnCameraPosition().x,
                     camera->GetObject()->Position().x, rt_.StepsLastFrame());
    }

private:
    std::FILE* out_;
    eng::Runtime& rt_;
    long long frame_ = 0;
};

}  // namespace

std::unique_ptr<FrameDriver> MakeAutoPlayer(int level) {
    return std::make_unique<AutoPlayerDriver>(level);
}

std::unique_ptr<FrameDriver> MakeRandomPlayer(unsigned long long seed) {
    return std::make_unique<RandomPlayerDriver>(seed);
}

std::unique_ptr<FrameDriver> MakeReplay(InputRecording recording) {
    return std::make_unique<ReplayDriver>(std::move(recording));
}

std::unique_ptr<FrameDriver> MakeRecorder(const std::string& path, unsigned long long seed,
                                          const std::string& scene, std::string& error) {
    auto recorder = std::make_unique<RecorderDriver>();
    if (!recorder->Start(path, seed, scene, error)) return nullptr;
    return recorder;
}

std::unique_ptr<FrameDriver> MakeCameraTrace(const std::string& path, eng::Runtime& rt,
                                             std::string& error) {
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!out) {
        error = "cannot write \"" + path + "\"";
        return nullptr;
    }
    return std::make_unique<CameraTraceDriver>(out, rt);
}
