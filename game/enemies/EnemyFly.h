#pragma once
// A flyer: flies straight left or right for timeAction seconds, then hangs where it stopped.
// Alone it starts with the level; a member of a fly group (EnemyFlyManager) is held idle until
// the player enters the group's area, and flies again each time the player does.
#include "game/enemies/EnemyManager.h"

class EnemyFly : public EnemyManager {
public:
    static void Describe(eng::TypeTable<EnemyFly>& t);

    /// Holds the fly idle. Called by its group before the first frame, and that hold wins
    /// over the fly's own start, whichever of the two runs first.
    void EnemyElement();
    /// Starts a new flight from where the fly is: its timer starts over.
    void ActionEnemyFly();

    /// A fly outside any group starts flying.
    void Start() override;
    /// While flying: moves by speedMove along its own axes and stops once the flight has
    /// lasted more than timeAction.
    void FixedUpdate() override;

    bool IsAction() const { return isAction; }
    float TimeCurrent() const { return timeCurrent; }

private:
    float speedMove = 0;
    bool isDirectionMoveRight = false;
    bool isAction = false;
    float timeAction = 10;
    float timeCurrent = 0;

    bool isHeld = false;  // a group has held it, so its own start must not send it off
};
