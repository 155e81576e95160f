// The runtime's cost of one physics step against Box2D's own step of the same bodies.
//
// Scene: 1,000 behaviours (a trivial FixedUpdate each) on 500 bodies: 400 dynamic boxes in
// 40 stacks on a static floor, 50 kinematic movers sweeping along a row of trigger zones
// (wrapping around by being put back through their transform), 24 trigger zones on the
// floor holding the stacks' feet and 25 along the movers' path. The runtime runs whole
// frames of exactly one step (Runtime::Frame: behaviours, sync, Box2D, write-back, contact
// and trigger calls, the frame step); the baseline is b2World::Step of the same bodies in a
// plain b2World (sensors for the triggers), plus the same mover wrap-around.
//
// Two states: "awake" keeps every body awake (sleeping off in both worlds: the stacks keep
// being solved, the load case), "resting" lets settled stacks sleep as games usually do.
// At the end the overhead ratio (runtime - Box2D) / Box2D is printed for each state, from the
// separate runs (medians with --benchmark_repetitions) and from BM_PairedSteps, which steps
// both worlds in turn and takes the median step of each.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Behaviour.h"
#include "engine/base/Log.h"
#include "engine/base/Runtime.h"
#include "engine/base/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace eng;

constexpr float kStep = 0.02f;
constexpr int kStacks = 40, kStackHeight = 10;
constexpr int kMovers = 50, kPathZones = 25, kFloorZones = 24;
constexpr float kBox = 0.5f;
constexpr float kLeft = -50, kRight = 50;
constexpr float kMoverY = 8, kMoverSpeed = 6;
constexpr int kWarmSteps = 150;  // settle (and, when allowed, fall asleep) before measuring

float StackX(int i) {
    return kLeft + 2.5f * (i + 0.5f);
}
float MoverX(int i) {
    return kLeft + (kRight - kLeft) * i / kMovers;
}
float PathZoneX(int i) {
    return kLeft + (kRight - kLeft) * (i + 0.5f) / kPathZones;
}
float FloorZoneX(int i) {
    return StackX(i * kStacks / kFloorZones);
}

// --- the plain Box2D world --------------------------------------------------------------------

struct PlainWorld {
    b2World world{b2Vec2(0, -9.81f)};
    std::vector<b2Body*> movers;

    explicit PlainWorld(bool sleep) {
        world.SetAllowSleeping(sleep);
        auto box = [&](b2BodyType type, b2Vec2 at, float w, float h, bool sensor) {
            b2BodyDef bd;
            bd.type = type;
            bd.position = at;
            b2Body* b = world.CreateBody(&bd);
            b2PolygonShape shape;
            shape.SetAsBox(w / 2, h / 2);
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.density = sensor ? 0.0f : 1.0f;
            fd.friction = 0.4f;
            fd.isSensor = sensor;
            b->CreateFixture(&fd);
            return b;
        };
        box(b2_staticBody, {0, -0.5f}, kRight - kLeft + 10, 1, false);
        for (int i = 0; i < kStacks; ++i)
            for (int k = 0; k < kStackHeight; ++k)
                box(b2_dynamicBody, {StackX(i), kBox * (k + 0.5f)}, kBox, kBox, false);
        for (int i = 0; i < kMovers; ++i) {
            b2Body* m = box(b2_kinematicBody, {MoverX(i), kMoverY}, 0.4f, 0.4f, false);
            m->SetLinearVelocity({kMoverSpeed, 0});
            movers.push_back(m);
        }
        for (int i = 0; i < kPathZones; ++i)
            box(b2_staticBody, {PathZoneX(i), kMoverY}, 1, 1, true);
        for (int i = 0; i < kFloorZones; ++i)
            box(b2_staticBody, {FloorZoneX(i), 0.5f}, 1.5f, 1, true);
        for (int i = 0; i < kWarmSteps; ++i) Step();
    }
    void Step() {
        for (b2Body* m : movers)
            if (m->GetPosition().x > kRight)
                m->SetTransform({m->GetPosition().x - (kRight - kLeft), kMoverY}, 0);
        world.Step(kStep, 8, 3);
    }
};

// --- the same scene in the runtime ------------------------------------------------------------

struct Ticker : Behaviour {
    int ticks = 0;
    void FixedUpdate() override { ++ticks; }
};

// Sweeps right and comes back in on the left, through its transform.
struct Sweeper : Ticker {
    void FixedUpdate() override {
        Ticker::FixedUpdate();
        Object* o = GetObject();
        if (o->Position().x > kRight) o->Translate({-(kRight - kLeft), 0}, Space::World);
    }
};

struct RuntimeScene {
    std::unique_ptr<Runtime> rt;
    int behaviours = 0, bodies = 0;

    explicit RuntimeScene(bool sleep) {
        ProjectSettings settings;
        settings.fixedStep = kStep;
        rt = std::make_unique<Runtime>(settings);
        auto* world = rt->AddSystem(std::make_unique<PhysicsWorld>(*rt));
        world->SetAllowSleeping(sleep);
        auto make = [&](const char* name, Vec2 at, Vec2 size, bool body, BodyType type,
                        bool trigger, bool sweeper) {
            Object* o = rt->CreateObject(name);
            o->SetPosition(at);
            if (body) o->AddComponent<Rigidbody>()->SetType(type);
            auto* box = o->AddComponent<BoxCollider>();
            box->SetSize(size);
            box->SetTrigger(trigger);
            if (sweeper)
                o->AddComponent<Sweeper>();
            else
                o->AddComponent<Ticker>();
            o->AddComponent<Ticker>();
            behaviours += 2;
            ++bodies;
            return o;
        };
        make("floor", {0, -0.5f}, {kRight - kLeft + 10, 1}, false, BodyType::Static, false, false);
        for (int i = 0; i < kStacks; ++i)
            for (int k = 0; k < kStackHeight; ++k)
                make("box", {StackX(i), kBox * (k + 0.5f)}, {kBox, kBox}, true, BodyType::Dynamic,
                     false, false);
        for (int i = 0; i < kMovers; ++i) {
            Object* m = make("mover", {MoverX(i), kMoverY}, {0.4f, 0.4f}, true, BodyType::Kinematic,
                             false, true);
            m->GetComponent<Rigidbody>()->SetVelocity({kMoverSpeed, 0});
        }
        for (int i = 0; i < kPathZones; ++i)
            make("zone", {PathZoneX(i), kMoverY}, {1, 1}, false, BodyType::Static, true, false);
        for (int i = 0; i < kFloorZones; ++i)
            make("zone", {FloorZoneX(i), 0.5f}, {1.5f, 1}, false, BodyType::Static, true, false);
        for (int i = 0; i < kWarmSteps; ++i) rt->Frame(kStep);
        if (rt->StepsLastFrame() != 1) Log::Error("bench: a frame did not run exactly one step");
    }
};

std::map<int64_t, std::pair<double, double>> paired;  // sleep -> (Box2D, runtime) in us

void BM_Box2dStep(benchmark::State& state) {
    PlainWorld plain(state.range(0) != 0);
    for (auto _ : state) plain.Step();
    state.counters["bodies"] = plain.world.GetBodyCount();
    state.counters["contacts"] = plain.world.GetContactCount();
}

void BM_RuntimeStep(benchmark::State& state) {
    RuntimeScene scene(state.range(0) != 0);
    for (auto _ : state) scene.rt->Frame(kStep);
    auto* world = scene.rt->GetSystem<PhysicsWorld>();
    state.counters["behaviours"] = scene.behaviours;
    state.counters["bodies"] = world->BodyCount();
    state.counters["contacts"] = world->ContactCount();
    state.counters["triggerPairs"] = world->TriggerPairCount();
}

// Both worlds stepped in turn, each step timed: a busy machine slows both alike, so the ratio
// holds up better than two separate runs.
void BM_PairedSteps(benchmark::State& state) {
    PlainWorld plain(state.range(0) != 0);
    RuntimeScene scene(state.range(0) != 0);
    using Clock = std::chrono::steady_clock;
    std::vector<double> box2d, runtime;
    for (auto _ : state) {
        auto t0 = Clock::now();
        plain.Step();
        auto t1 = Clock::now();
        scene.rt->Frame(kStep);
        auto t2 = Clock::now();
        box2d.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        runtime.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    // Medians: a step that an interruption stretched does not count.
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    double b = median(box2d), r = median(runtime);
    state.counters["box2d_us"] = b;
    state.counters["runtime_us"] = r;
    state.counters["overhead_pct"] = 100 * (r - b) / b;
    paired[state.range(0)] = {b, r};
}

// A floor drawn as one long edge, put into the world and taken out again: both must stay
// linear in the number of points (Box2D finds a fixture to remove by walking its body's list).
void BM_LongEdge(benchmark::State& state) {
    ProjectSettings settings;
    settings.fixedStep = kStep;
    Runtime rt(settings);
    rt.AddSystem(std::make_unique<PhysicsWorld>(rt));
    std::vector<Vec2> points(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < points.size(); ++i) points[i] = {0.5f * i, (i % 7) * 0.1f};
    for (auto _ : state) {
        Object* floor = rt.CreateObject("floor");
        floor->AddComponent<EdgeCollider>()->SetPoints(points);
        rt.Frame(kStep);
        rt.RemoveImmediate(floor);
    }
    state.counters["points"] = static_cast<double>(points.size());
}

BENCHMARK(BM_LongEdge)->ArgName("points")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Box2dStep)->ArgName("sleep")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RuntimeStep)->ArgName("sleep")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PairedSteps)->ArgName("sleep")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Keeps each run's time per step so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With --benchmark_repetitions the median stands for the run, else the one run does.
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            double seconds =
                r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians_[r.run_name.str()] = seconds;
            else if (r.run_type == Run::RT_Iteration)
                seconds_[r.run_name.str()] = seconds;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (auto& [name, time] : medians_) seconds_[name] = time;
        auto line = [](const char* how, const char* state, double b, double r) {
            std::printf(
                "%s, %s: Box2D step %.1f us, runtime step %.1f us, overhead %.1f us = "
                "%.0f%% of Box2D's step (goal: at most 50%%)\n",
                how, state, b, r, r - b, 100 * (r - b) / b);
        };
        for (const char* arg : {"0", "1"}) {
            const char* state = arg[0] == '0' ? "awake" : "resting";
            auto box2d = seconds_.find(std::string("BM_Box2dStep/sleep:") + arg);
            auto ours = seconds_.find(std::string("BM_RuntimeStep/sleep:") + arg);
            if (box2d != seconds_.end() && ours != seconds_.end())
                line("separate runs", state, box2d->second * 1e6, ours->second * 1e6);
            auto both = paired.find(arg[0] - '0');
            if (both != paired.end())
                line("paired steps ", state, both->second.first, both->second.second);
        }
    }

private:
    std::map<std::string, double> seconds_, medians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
