#pragma once
// Boss scenes on the enemies' level fixture: the level state, a floor whose top is at height 0
// and either a plain camera the test moves or the real player running right. Bosses and their
// bullets come from the shipped templates, with overrides, as level data places them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/base/Time.h"
#include "game/bosses/BossDuzidOrazo.h"
#include "game/bosses/BossRuviz.h"
#include "game/bosses/BossZediDore.h"
#include "game/bosses/BulletOfBossManager.h"
#include "game/enemies/EnemyTestSupport.h"

namespace bosstest {

using leveltest::Json;

class BossTest : public enemytest::EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        BossDuzidOrazo::instance = nullptr;
        eng::Time::timeScale = 1;
    }
    void TearDown() override {
        eng::Time::timeScale = 1;
        EnemyTest::TearDown();
    }

    /// An instance of a shipped boss template: the kind's component gets the fields given.
    static Json Boss(const std::string& file, const std::string& kind, const std::string& name,
                     eng::Vec2 at, Json fields = Json::object()) {
        return gametest::TemplateInstance("templates/bosses/" + file + ".json", kind, name, at,
                                          std::move(fields));
    }
    static Json Boss(const std::string& kind, const std::string& name, eng::Vec2 at,
                     Json fields = Json::object()) {
        return Boss(kind, kind, name, at, std::move(fields));
    }

    eng::Object* Camera() const { return Find("Main Camera"); }
    static bool Param(eng::Object* o, const char* name) {
        return o->GetComponent<eng::Animator>()->GetBool(name);
    }
    /// Steps until pred holds, at most `seconds` of game time; the game time it took.
    template <class Pred>
    float RunUntil(Pred pred, float seconds) {
        float t = 0;
        while (!pred() && t < seconds) {
            Step();
            t += eng::Time::fixedDeltaTime * eng::Time::timeScale;
        }
        return t;
    }
};

}  // namespace bosstest
