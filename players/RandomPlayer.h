#pragma once
// A random player for soak runs (--random-input): it presses whatever the screen offers, in no
// sensible order, through the same finger the built-in player uses - the level's controls
// (switches, jumps, shots), pause and its exits, the shop and its purchases, the menu's
// buttons and the level carousel, adverts - plus now and then a key or a touch beside every
// button. Draws come from its own generator, so a seed repeats a run exactly and the game's
// own random draws stay as they would be.
//
// It never calls a game operation; like a person it can leave a level half played, buy until
// the coins run out or sit in the pause screen for a while. A LevelWatcher writes down the
// levels it plays.
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Input.h"
#include "engine/platform/Platform.h"
#include "players/Finger.h"
#include "players/LevelWatcher.h"

namespace eng {
class Button;
}

class RandomPlayer {
public:
    /// On average one action every this many frames.
    static constexpr int kFramesPerAction = 8;

    /// A soak run lasts its whole length, so the game's quit is turned off for it.
    explicit RandomPlayer(uint64_t seed) : random_(seed) { eng::Platform::SetCanQuit(false); }

    /// Once per frame, before the frame runs: lifts last frame's touches and keys, may act.
    void BeforeFrame();
    /// Once per frame, after it ran.
    void AfterFrame() { watcher_.AfterFrame(); }
    /// The run ends: lifts everything held, writes down the level under way.
    void Stop();

    /// How often a button of that operation would be chosen against the others.
    static double Weight(std::string_view operation);

    int Actions() const { return actions_; }
    int KeyPresses() const { return keyPresses_; }
    const Finger& GetFinger() const { return finger_; }
    const LevelWatcher& Watcher() const { return watcher_; }

private:
    void Act();
    bool TapSomeButton();
    bool DragSomeArea();
    void PressSomeKey();
    void TouchSomewhere();
    double Uniform() { return std::uniform_real_distribution<double>(0, 1)(random_); }

    std::mt19937_64 random_;
    Finger finger_;
    LevelWatcher watcher_;
    bool keyHeld_ = false;
    eng::Key heldKey_ = eng::Key::Space;
    int actions_ = 0;
    int keyPresses_ = 0;
};
