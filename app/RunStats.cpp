/*
 * Collects the run's timings and formats them as one line. WatchSceneLoads wraps the scene
 * source's prepare and build in timed versions and hands them to the runtime, so it must come
 * before the first load to be measured. The closures and the object share State through a
 * shared_ptr, so the figures stay valid whichever goes first.
 */
#include "RunStats.h"

#include <sys/resource.h>

#include <cstdio>

#include "engine/base/Runtime.h"

namespace {
double MsSince(RunStats::Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(RunStats::Clock::now() - start).count();
}
}  // namespace

void RunStats::WatchSceneLoads(eng::Runtime& rt, eng::SceneSource source) {
    // A load is prepared (read, checked), then built, possibly frames apart: the two costs
    // are added up under the prepared data they share.
    std::shared_ptr<State> state = state_;
    eng::SceneSource timed;
    timed.prepare = [state, prepare = source.prepare](const std::string& name, std::string& error) {
        const Clock::time_point start = Clock::now();
        std::shared_ptr<void> prepared = prepare(name, error);
        if (prepared) state->prepared[prepared.get()] = {name, MsSince(start)};
        return prepared;
    };
    timed.build = [state, build = source.build](const std::shared_ptr<void>& prepared,
                                                std::string& error) {
        const Clock::time_point start = Clock::now();
        const bool built = build(prepared, error);
        const double ms = MsSince(start);
        auto it = state->prepared.find(prepared.get());
        if (it != state->prepared.end()) {
            // Only a scene that was built is listed: 5.0 ms to prepare and 9.7 ms to build give
            // 14.7. The entry goes either way, since its address may be used again for other data.
            if (built) state->loads.emplace_back(it->second.first, it->second.second + ms);
            state->prepared.erase(it);
        }
        return built;
    };
    rt.SetSceneSource(std::move(timed));
}

void RunStats::FirstFrame() {
    // The loop calls this after every frame; the -1 that startupMs_ starts with lets only the
    // first call count.
    if (startupMs_ < 0) startupMs_ = MsSince(programStart_);
}

long long RunStats::PeakMemory() {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<long long>(usage.ru_maxrss) * 1024;  // Linux counts kilobytes
}

std::string RunStats::Line(double gameSeconds, double wallSeconds, long long frames) const {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer,
                  "stats: game %.2f s, wall %.3f s, %lld frames, peak memory %.1f MB, "
                  "start-up %.1f ms",
                  gameSeconds, wallSeconds, frames, PeakMemory() / (1024.0 * 1024.0),
                  startupMs_ < 0 ? 0.0 : startupMs_);
    std::string line = buffer;
    for (const auto& [scene, ms] : state_->loads) {
        // Names are added to the string directly, so buffer holds only the number and a long name
        // isn't cut.
        std::snprintf(buffer, sizeof buffer, "%.1f", ms);
        line += ", load \"" + scene + "\" " + buffer + " ms";
    }
    return line;
}
