// Loading a scene of 1,000 behaviours and 500 bodies from its JSON: reading and checking the
// data, then building every object, filling fields, resolving references and waking the
// objects. The goal is under 20 ms for the whole load.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/Engine.h"
#include "engine/base/Behaviour.h"
#include "engine/base/Log.h"
#include "engine/base/Runtime.h"
#include "engine/data/Fields.h"
#include "engine/data/SceneLoader.h"

namespace {

using namespace eng;
using Json = nlohmann::json;

// A behaviour with a few fields of the usual kinds, as a level's enemies have.
struct Walker : Behaviour {
    int hp = 10;
    float speed = 1;
    Vec2 direction{-1, 0};
    Ref<Object> target;
    float walked = 0;
    void FixedUpdate() override { walked += speed; }
    static void Describe(TypeTable<Walker>& t) {
        t.Field("hp", &Walker::hp)
            .Field("speed", &Walker::speed)
            .Field("direction", &Walker::direction)
            .Field("target", &Walker::target);
    }
};

Json MakeScene() {
    Json objects = Json::array();
    objects.push_back({{"name", "Floor"},
                       {"position", {0, -1}},
                       {"components", {{{"type", "BoxCollider"}, {"size", {1000, 1}}}}}});
    // 500 objects with a body, a collider and two behaviours; 500 more with one behaviour each.
    for (int i = 0; i < 500; ++i) {
        objects.push_back(
            {{"name", "Body " + std::to_string(i)},
             {"position", {i * 2.0, 1 + i % 5}},
             {"components",
              {{{"type", "Rigidbody"}, {"bodyType", i % 5 == 0 ? "Kinematic" : "Dynamic"}},
               {{"type", "BoxCollider"}, {"size", {0.8, 0.8}}, {"isTrigger", i % 7 == 0}},
               {{"type", "Walker"}, {"hp", i}, {"speed", 0.5}, {"target", "Floor"}},
               {{"type", "Walker"}, {"direction", {1, 0}}}}}});
    }
    Json group = {{"name", "Group"}, {"children", Json::array()}};
    for (int i = 0; i < 500; ++i)
        group["children"].push_back({{"name", "Walker " + std::to_string(i)},
                                     {"components", {{{"type", "Walker"}, {"target", "Group"}}}}});
    objects.push_back(group);
    return {{"objects", objects}};
}

void BM_SceneLoad(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    std::string error;
    if (!engine.Start({RUNNER_SOURCE_ASSETS, true}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    TypeRegistry::Get().Register<Walker>("Walker");
    const std::string text = MakeScene().dump();
    for (auto _ : state) {
        // The whole path of a scene change: parse, check every key, build, wake.
        Json scene = Json::parse(text);
        auto problems = engine.loader().CheckData(scene, "scenes/Bench.json");
        if (!problems.empty()) {
            state.SkipWithError(problems.front().c_str());
            return;
        }
        engine.runtime().NewScene("Bench");
        if (!engine.loader().BuildScene(scene, "bench.json", error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(engine.runtime().ActiveScene()->Roots().size());
        state.PauseTiming();
        engine.runtime().NewScene("Empty");
        state.ResumeTiming();
    }
    state.counters["objects"] = 1002;
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
