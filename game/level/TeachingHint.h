#pragma once
// A short hint for a new player, shown once at the place it matters: the first time the hero
// reaches positionX while the level is in play, the hint's panel (this object's WidgetGroup and
// what it holds) fades in over the play, stays timeShow seconds and fades out. It never pauses
// the game or takes a touch: its group neither blocks nor catches the pointer. A shown hint is
// remembered across runs in the preference "hintsShown", one bit per hint (hintBit), so each
// appears once for a player, not once per level played. Game time drives the fade, so a pause
// holds the hint where it is.
#include "engine/base/Behaviour.h"
#include "engine/base/Ref.h"
#include "engine/data/TypeRegistry.h"

namespace eng {
class WidgetGroup;
}

class TeachingHint : public eng::Behaviour {
public:
    /// The preference that holds the shown hints, a bit each.
    static constexpr const char* kPreference = "hintsShown";

    static void Describe(eng::TypeTable<TeachingHint>& t);

    /// True when the hint with this bit has been shown to the player (in this run or before).
    static bool WasShown(int hintBit);

    /// Finds the panel's group and hides it; a hint shown before stays hidden for good.
    void Awake() override;
    /// Waits for the hero, then fades in, holds and fades out.
    void Update() override;

    enum class Phase { Waiting, Showing, Done };
    Phase State() const { return phase; }

private:
    void SetAlpha(float alpha);
    /// Records the hint as shown, on storage at once.
    void MarkShown() const;

    float positionX = 0;    ///< world x at which the hero brings the hint up
    int hintBit = 0;        ///< this hint's bit in the preference, 0 to 30
    float timeShow = 4;     ///< seconds fully shown
    float timeFade = 0.5f;  ///< seconds of fading in, and again of fading out
    eng::Ref<eng::WidgetGroup> group;
    Phase phase = Phase::Waiting;
    float timeCurrent = 0;
};
