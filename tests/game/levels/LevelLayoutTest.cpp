// The twelve shipped levels as laid out: nothing that stands on the floor stands over a hole,
// three stars take nearly all the points a level has on offer and two stars fewer, and the
// bosses fight at the strength of their own templates.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Judges the levels from their JSON alone, without loading a scene in the engine. Since a scene
// object may take its values from a template, the tests read fields through FieldOf, which prefers
// what the scene itself says and otherwise follows the template. Named picks out the level or its
// manager, and the tests then compare positions, points or boss values. Several checks also demand
// a least count, so that a level where nothing was found cannot pass.
constexpr int kLevels = 12;
constexpr float kStanding = -2.0f;  // below this height a thing stands on the floor (top -3.5)

Json ReadAsset(const std::string& path) {
    // A missing file is recorded as a failure and read as an empty object, so the helpers can
    // carry on; damaged JSON still throws.
    std::ifstream in(fs::path(RUNNER_SOURCE_ASSETS) / path);
    EXPECT_TRUE(in) << path;
    return in ? Json::parse(in) : Json::object();
}

Json ReadLevel(int n) {
    return ReadAsset("scenes/Level " + std::to_string(n) + ".json");
}

// The result points into objects, so the parsed scene must be held in a variable for as long as
// the result is used.
const Json& Named(const Json& objects, const std::string& name) {
    for (const Json& o : objects)
        if (o.value("name", "") == name) return o;
    ADD_FAILURE() << "no object " << name;
    static const Json none = Json::object();
    return none;
}

/// The value of field on the first component of type: the scene's override, else the
/// template's.
Json FieldOf(const Json& object, const std::string& type, const std::string& field) {
    // A component of the right type that lacks the field is passed over, so the search can still
    // reach the template. The value is returned as a copy because the list looped over here is
    // itself a temporary.
    for (const Json& c : object.value("components", Json::array()))
        if (c.value("type", "") == type && c.contains(field)) return c[field];
    // The template may name a template of its own; the search goes on until the field is found or
    // there is no further template, which gives null.
    if (object.contains("template"))
        return FieldOf(ReadAsset(object["template"].get<std::string>()), type, field);
    return nullptr;
}

std::string Kind(const Json& object) {
    const std::string t = object.value("template", "");
    const size_t slash = t.rfind('/');
    // The 6 covers ".json" and the step past the slash. For "templates/hazards/Bomb.json" the
    // slash is at 17 and the length 27, so 4 letters from 18 are kept: "Bomb".
    return slash == std::string::npos ? "" : t.substr(slash + 1, t.size() - slash - 6);
}

/// Points paid by every enemy in objects, those inside templates (a flock) included.
int PointsOnOffer(const Json& objects) {
    int points = 0;
    for (const Json& o : objects) {
        // For a templated object the list of components comes from its template, but the points
        // are looked up from the scene object, so an override counts in place of the template's
        // number.
        Json body = o.contains("template") ? ReadAsset(o["template"].get<std::string>()) : o;
        for (const Json& c : body.value("components", Json::array())) {
            const std::string type = c.value("type", "");
            if (type.rfind("Enemy", 0) != 0) continue;
            const Json point = FieldOf(o, type, "point");
            if (point.is_number()) points += point.get<int>();
        }
        points += PointsOnOffer(body.value("children", Json::array()));
        // Adds the children the scene gives to a templated object. Without a template, body is the
        // object itself and the line above has already counted them.
        if (o.contains("template")) points += PointsOnOffer(o.value("children", Json::array()));
    }
    return points;
}

TEST(LevelLayoutTest, NothingThatStandsOnTheFloorStandsOverAHole) {
    for (int n = 1; n <= kLevels; ++n) {
        SCOPED_TRACE("Level " + std::to_string(n));
        const Json scene = ReadLevel(n);
        const Json& level = Named(scene["objects"], "Level")["children"];
        // The spans are gathered in a pass of their own, so a floor may be listed after the things
        // standing on it. A floor at x 10 with size 8 spans 6 to 14.
        std::vector<std::pair<float, float>> floors;
        for (const Json& o : level) {
            if (o.value("name", "").rfind("Floor ", 0) != 0) continue;
            const float x = o["position"][0].get<float>();
            const float half = FieldOf(o, "BoxCollider", "size")[0].get<float>() / 2;
            floors.emplace_back(x - half, x + half);
        }
        ASSERT_GT(floors.size(), 3u);
        int standing = 0;
        for (const Json& o : level) {
            const std::string kind = Kind(o);
            // Pits, bridges and lifts belong in the holes.
            if (kind == "FallZone" || kind == "BridgeFall" || kind == "MovingPlatform") continue;
            if (!o.contains("position") || o["position"][1].get<float>() >= kStanding) continue;
            if (o.value("name", "").rfind("Floor ", 0) == 0) continue;
            const float x = o["position"][0].get<float>();
            bool onFloor = false;
            // The thing needs 0.4 of floor on both sides, within a single span. On a floor from 6
            // to 14, x 13.5 passes and x 13.8 fails; two floors that touch do not count as one.
            for (auto [left, right] : floors) onFloor |= left <= x - 0.4f && x + 0.4f <= right;
            EXPECT_TRUE(onFloor) << o.value("name", "?") << " at x " << x;
            ++standing;
        }
        EXPECT_GT(standing, 10) << "walkers, creatures and pickups on the ground";
    }
}

TEST(LevelLayoutTest, ThreeStarsTakeNearlyAllThePointsOnOfferAndTwoStarsFewer) {
    for (int n = 1; n <= kLevels; ++n) {
        SCOPED_TRACE("Level " + std::to_string(n));
        const Json scene = ReadLevel(n);
        const int onOffer = PointsOnOffer(Named(scene["objects"], "Level")["children"]);
        const Json& stars = Named(scene["objects"], "GameLevelManager")["components"][0];
        // The fields are named one star lower than they are read here: numberPointOneStar is the
        // mark for two stars and numberPointTwoStar the mark for three.
        const int two = stars.value("numberPointOneStar", 0);
        const int three = stars.value("numberPointTwoStar", 0);
        EXPECT_GE(onOffer, 100);
        EXPECT_LE(three, onOffer) << "three stars out of reach";
        // With 200 points on offer, three stars must ask for 180 to 200, and two stars for at
        // least 66 but less than three stars.
        EXPECT_GE(three, onOffer - 20) << "three stars without a clean run";
        EXPECT_LT(two, three);
        EXPECT_GE(two, onOffer / 3) << "two stars for a poor run";
    }
}

TEST(LevelLayoutTest, BossesFightAtTheStrengthOfTheirTemplates) {
    const std::vector<std::pair<int, std::string>> bosses = {{4, "BossRuviz"}, {8, "BossZediDore"}};
    for (const auto& [n, boss] : bosses) {
        SCOPED_TRACE(boss);
        const Json scene = ReadLevel(n);
        const Json& object = Named(Named(scene["objects"], "Level")["children"], boss);
        const Json own = ReadAsset("templates/bosses/" + boss + ".json");
        // An override in the scene is found first, so one that differs from the template's
        // strength fails here.
        EXPECT_EQ(FieldOf(object, boss, "hpBoss"), FieldOf(own, boss, "hpBoss"));
        EXPECT_EQ(FieldOf(object, boss, "distanceCamera"), FieldOf(own, boss, "distanceCamera"));
        // Two missing values would also be equal; reading a number here rules that out for hpBoss.
        EXPECT_GE(FieldOf(own, boss, "hpBoss").get<int>(), 60);
    }
    // Duzid Orazo shows itself as often in level 12 as in its own scene.
    auto appearances = [](const Json& objects) {
        // Each comparison adds 0 or 1, so this counts components among the direct children, and an
        // object with two of them counts twice.
        int lines = 0;
        for (const Json& o : objects)
            for (const Json& c : o.value("components", Json::array()))
                lines += c.value("type", "") == "PointCheckPlayerBossNinja";
        return lines;
    };
    const Json alone = ReadAsset("scenes/Boss Duzid Orazo.json");
    const Json level12 = ReadLevel(12);
    const int own = appearances(Named(alone["objects"], "Level")["children"]);
    // Keeps the comparison below from passing as 0 against 0.
    EXPECT_GT(own, 2);
    EXPECT_EQ(appearances(Named(level12["objects"], "Level")["children"]), own);
}

}  // namespace
