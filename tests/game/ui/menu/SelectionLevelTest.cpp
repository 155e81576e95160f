// The level carousel on a small scene built in code: the shipped board template on a strip,
// the progress and the catalogue set per test, touches injected.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/data/Template.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/LoadingScenes.h"
#include "game/ui/menu/BoardShowLevelGame.h"
#include "game/ui/menu/MenuTestSupport.h"
#include "game/ui/menu/SelectionLevel.h"

namespace menutest {
namespace {

constexpr float kCentre = 640;  // the carousel object's world x: the screen's middle
constexpr float kRow = 360;     // its world y

struct Carousel {
    int levels = 3;
    std::vector<LevelGame> saved{{0, 0}};  // one entry per opened level
    float distanceLevel = 300;
    float distanceEffect = 200;
    eng::Vec2 sizeLevelMin{150, 200};
    float rateScaleMax = 0.5f;
};

class SelectionLevelTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        rt().NewScene("Menu Game");
    }

    /// Progress, catalogue, loading screen and a carousel across the screen's middle, with a
    /// placeholder board left on the strip as an editor would.
    void Make(const Carousel& c) {
        Build({{{"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}}});
        GameManager::instance->gameData.data = c.saved;
        Json list = Json::array();
        for (int i = 1; i <= c.levels; ++i)
            list.push_back({{"nameScenesLoad", "Level " + std::to_string(i)},
                            {"messegasLoadScens", "Message " + std::to_string(i)}});
        Build({{{"name", "LevelManager"},
                {"components", {{{"type", "LevelManager"}, {"allLevelGame", list}}}}},
               {{"template", "templates/managers/LoadingScenes.json"}}});
        const auto call = [](const char* op) {
            return Json{
                {"target", "UI/Carousel"}, {"component", "SelectionLevel"}, {"operation", op}};
        };
        Build({{{"name", "UI"},
                {"components", {{{"type", "Canvas"}}}},
                {"children",
                 {{{"name", "Carousel"},
                   {"components",
                    {{{"type", "RectLayout"}, {"sizeDelta", {1280, 440}}},
                     {{"type", "Image"}, {"color", {1, 1, 1, 0}}},
                     {{"type", "PointerArea"},
                      {"onPointerEnter", Json::array({call("EventTriggerPointEnter")})},
                      {"onPointerExit", Json::array({call("EventTriggerPointExit")})}},
                     {{"type", "SelectionLevel"},
                      {"objBoardShowLevel", "templates/ui/menu/BoardShowLevel.json"},
                      {"objAllLevel", "UI/Carousel/All Level"},
                      {"distanceLevel", c.distanceLevel},
                      {"distanceEffect", c.distanceEffect},
                      {"sizeLevelMin", {c.sizeLevelMin.x, c.sizeLevelMin.y}},
                      {"rateScaleMax", c.rateScaleMax}}}},
                   {"children",
                    {{{"name", "All Level"},
                      {"components",
                       {{{"type", "RectLayout"},
                         {"anchorMin", {0, 0.5}},
                         {"anchorMax", {0, 0.5}},
                         {"sizeDelta", {49360, 10}}}}},
                      {"children",
                       {{{"name", "Placeholder"},
                         {"components", {{{"type", "RectLayout"}}, {{"type", "Image"}}}},
                         {"children",
                          {{{"name", "Inner"},
                            {"components", {{{"type", "RectLayout"}}}}}}}}}}}}}}}}}});
        carousel = Find("UI/Carousel")->GetComponent<SelectionLevel>();
        strip = Find("UI/Carousel/All Level");
        Frames();  // the carousel places its strip and builds its boards
    }
    /// The map screen shown: the carousel drags and its boards grow.
    void Show() { DisplaySelectionMap::isActionSelectionMap = true; }

    BoardShowLevelGame* Board(size_t i) const { return carousel->ListAllBoardLevel()[i].Get(); }
    float X(size_t i) const { return Board(i)->GetObject()->Position().x; }
    eng::Vec2 Size(size_t i) const { return Board(i)->Rect()->Size(); }
    float StripX() const { return strip->Position().x; }
    /// Moves the strip so that board i stands at world x, then runs one frame.
    void PutBoardAt(size_t i, float x) {
        strip->SetPosition(eng::Vec3{StripX() + x - X(i), kRow, 0});
        Frames();
    }
    /// A finger laid on the carousel's middle and slid by dx, then lifted.
    void DragCarousel(float dx) { Drag({kCentre, kRow + 150}, dx); }
    /// The same finger slid by dx and held there: where a drag alone leaves the strip.
    void Slide(float dx) {
        const eng::Vec2 from{kCentre, kRow + 150};
        Down(from);
        const int steps = std::max(1, static_cast<int>(std::abs(dx) / 20 + 0.999f));
        for (int i = 1; i <= steps; ++i) MoveTo({from.x + dx * i / steps, from.y});
        held = {from.x + dx, from.y};
    }
    void Lift() { Up(held); }
    /// Time for the strip to settle after a release or a key.
    void Settle() { Frames(static_cast<int>(SelectionLevel::kSnapTime * 60) + 2); }
    eng::Vec2 held;

    SelectionLevel* carousel = nullptr;
    eng::Object* strip = nullptr;
};

TEST_F(SelectionLevelTest, TheStripStartsWithTheLastOpenedLevelWhereTheFirstBoardSits) {
    struct Case {
        int opened;
        float offset;
    };
    for (Case c : {Case{1, 0}, Case{3, -600}}) {
        SCOPED_TRACE(c.opened);
        Carousel setup;
        setup.levels = 5;
        setup.saved.assign(c.opened, LevelGame{});
        Make(setup);
        EXPECT_FLOAT_EQ(strip->GetComponent<eng::RectLayout>()->AnchoredPosition().x, c.offset);
        EXPECT_FLOAT_EQ(X(c.opened - 1), kCentre);
        EXPECT_FALSE(carousel->IsMoveSelection());
        rt().NewScene("Menu Game");
    }
}

TEST_F(SelectionLevelTest, OneBoardPerLevelReplacesWhatTheStripHeld) {
    Carousel setup;
    setup.levels = 4;
    Make(setup);
    EXPECT_EQ(Find("UI/Carousel/All Level/Placeholder"), nullptr);
    ASSERT_EQ(carousel->ListAllBoardLevel().size(), 4u);
    EXPECT_EQ(strip->ChildCount(), 4u);
    LevelManager* levels = LevelManager::instance.Get();
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        BoardShowLevelGame* board = Board(i);
        EXPECT_EQ(board->GetObject()->Parent(), strip);
        EXPECT_EQ(board->PropertyLevel(), &levels->allLevelGame[i]) << "the entry itself";
        EXPECT_FLOAT_EQ(board->Rect()->AnchoredPosition().x, 300.f * i - 24040);
        EXPECT_FLOAT_EQ(X(i), kCentre + 300.f * i);
        EXPECT_FLOAT_EQ(board->CenterEffect(), kCentre);
        EXPECT_FLOAT_EQ(board->LocalLeftEffectMax(), kCentre - 200);
        EXPECT_FLOAT_EQ(board->LocalLeftEffectMin(), kCentre - 100);
        EXPECT_FLOAT_EQ(board->LocalRightEffectMin(), kCentre + 100);
        EXPECT_FLOAT_EQ(board->LocalRightEffectMax(), kCentre + 200);
        EXPECT_FLOAT_EQ(board->DistanceEffectScale(), 100);
        EXPECT_TRUE(board->IsOnceEffectMax());
        EXPECT_EQ(board->Rect()->Size(), (eng::Vec2{150, 200}));
        EXPECT_EQ(board->GetObject()->Find("Level")->GetComponent<eng::Text>()->GetText(),
                  "Level " + std::to_string(i + 1));
    }
    EXPECT_FLOAT_EQ(carousel->LocalObjAllMapMoveMax(), 900);
    // The descendants recorded in scene order, with their sizes in the template.
    BoardShowLevelGame* board = Board(0);
    ASSERT_EQ(board->NumberChildren(), 6);
    EXPECT_EQ(board->ChildrenRect()[0]->GetObject()->Name(), "Level");
    EXPECT_EQ(board->ChildrenRect()[5]->GetObject()->Name(), "Badge");
    EXPECT_EQ(board->ChildrenSize()[5], (eng::Vec2{72, 72}));
}

TEST_F(SelectionLevelTest, BoardsShowLockBestPointsAndStars) {
    Carousel setup;
    setup.levels = 5;
    setup.saved = {{0, 0}, {120, 1}, {800, 2}, {950, 3}};
    Make(setup);
    const std::vector<std::string> points{"0", "120", "800", "950", "0"};
    const std::vector<int> stars{0, 1, 2, 3, 0};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        BoardShowLevelGame* board = Board(i);
        const bool locked = i == 4;
        EXPECT_EQ(board->IsLock(), locked);
        EXPECT_EQ(board->TextPoint()->GetText(), points[i]);
        EXPECT_EQ(board->ImageBTPlay()->Enabled(), locked) << "a play badge waits for the centre";
        EXPECT_EQ(board->ImageBTPlay()->GetSprite(),
                  locked ? board->SpriteBTLock() : board->SpriteBTPlay());
        for (int s = 1; s <= 3; ++s)
            EXPECT_EQ(board->ImageStar(s)->GetColor(),
                      s <= stars[i] ? board->ColorStarUnlock() : board->ColorStarLock())
                << "star " << s;
    }
    EXPECT_NE(Board(0)->SpriteBTPlay(), nullptr);
    EXPECT_NE(Board(0)->SpriteBTLock(), nullptr);
    EXPECT_NE(Board(0)->ColorStarUnlock(), Board(0)->ColorStarLock());
}

TEST_F(SelectionLevelTest, AnOpenLevelWithAnOddStarCountKeepsTheScenesTints) {
    Make(Carousel{});
    eng::Template board =
        engine->loader().GetTemplate("templates/ui/menu/BoardShowLevel.json", nullptr);
    auto* copy = eng::Instantiate(board, {0, 0, 0}, Find("UI"))->GetComponent<BoardShowLevelGame>();
    const eng::Color marker{0.1f, 0.2f, 0.3f, 0.4f};
    for (int s = 1; s <= 3; ++s) copy->ImageStar(s)->SetColor(marker);
    LevelProperty odd;
    odd.isLock(false);
    odd.point(70);
    odd.star(5);
    copy->AddPropertyLevel(false, odd);
    EXPECT_TRUE(eng::Log::Contains("coi lai so luong star"));
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(copy->ImageStar(s)->GetColor(), marker);
    EXPECT_EQ(copy->TextPoint()->GetText(), "70");
    EXPECT_FALSE(copy->ImageBTPlay()->Enabled());
    EXPECT_EQ(copy->ImageBTPlay()->GetSprite(), copy->SpriteBTPlay());
}

TEST_F(SelectionLevelTest, BoardsGrowTowardsTheCentre) {
    Make(Carousel{});  // zone 200 either side, plateau 100, smallest 150 x 200, growth 0.5
    Show();
    struct Case {
        float offset;  // from the centre
        eng::Vec2 size;
        float childFactor;
        bool badge;
    };
    const eng::Vec2 big{225, 300};
    const eng::Vec2 band{187.5f, 237.5f};  // half way: the width's 37.5 added to both
    for (Case c :
         {Case{0, big, 1.5f, true}, Case{100, big, 1.5f, true}, Case{-100, big, 1.5f, true},
          Case{150, band, 1.25f, false}, Case{-150, band, 1.25f, false}}) {
        SCOPED_TRACE(c.offset);
        PutBoardAt(0, kCentre + 300);  // outside, then into the band: the centre size is due
        PutBoardAt(0, kCentre + 190);
        PutBoardAt(0, kCentre + c.offset);
        EXPECT_EQ(Size(0), c.size);
        BoardShowLevelGame* board = Board(0);
        for (size_t k = 0; k < board->ChildrenRect().size(); ++k)
            EXPECT_EQ(board->ChildrenRect()[k]->Size(), board->ChildrenSize()[k] * c.childFactor);
        EXPECT_EQ(board->ImageBTPlay()->Enabled(), c.badge);
        EXPECT_EQ(board->IsOnceEffectMax(), !c.badge);
    }
    // The zone's outer edges are outside: back to the smallest size.
    for (float edge : {kCentre + 200, kCentre - 200}) {
        PutBoardAt(0, kCentre + 150);
        PutBoardAt(0, edge);
        EXPECT_EQ(Size(0), (eng::Vec2{150, 200})) << edge;
    }
}

TEST_F(SelectionLevelTest, ABoardThatSkipsTheBandKeepsItsCentreLookButNotItsSize) {
    Make(Carousel{});
    Show();
    PutBoardAt(0, kCentre);
    ASSERT_EQ(Size(0), (eng::Vec2{225, 300}));
    PutBoardAt(0, kCentre + 400);  // the whole band in one frame
    BoardShowLevelGame* board = Board(0);
    EXPECT_EQ(Size(0), (eng::Vec2{150, 200}));
    EXPECT_EQ(board->ChildrenRect()[5]->Size(), (eng::Vec2{108, 108})) << "badge still large";
    EXPECT_TRUE(board->ImageBTPlay()->Enabled());
    EXPECT_FALSE(board->IsOnceEffectMax());
    PutBoardAt(0, kCentre);  // straight back: nothing to apply
    EXPECT_EQ(Size(0), (eng::Vec2{150, 200}));
    PutBoardAt(0, kCentre + 150);  // through the band, the centre grows it again
    PutBoardAt(0, kCentre);
    EXPECT_EQ(Size(0), (eng::Vec2{225, 300}));
}

TEST_F(SelectionLevelTest, ALockedBoardKeepsItsLockEverywhere) {
    Make(Carousel{});
    Show();
    for (float offset : {0.f, 150.f, -150.f, 400.f}) {
        PutBoardAt(1, kCentre + offset);
        EXPECT_TRUE(Board(1)->ImageBTPlay()->Enabled()) << offset;
        EXPECT_EQ(Board(1)->ImageBTPlay()->GetSprite(), Board(1)->SpriteBTLock());
    }
}

TEST_F(SelectionLevelTest, TheStripFollowsTheFingerBetweenItsLimits) {
    Make(Carousel{});  // 3 levels, 1 opened: the strip goes from -600 to 0
    Show();
    ASSERT_FLOAT_EQ(carousel->LocalObjAllMapMoveMax(), 600);
    Slide(120);
    EXPECT_FLOAT_EQ(StripX(), 0) << "already at the right limit";
    Lift();
    Slide(-250);
    EXPECT_FLOAT_EQ(StripX(), -250);
    EXPECT_TRUE(carousel->IsMoveSelection());
    Lift();
    EXPECT_FALSE(carousel->IsMoveSelection()) << "the lifted finger ends the drag";
    Settle();
    Slide(-500);
    EXPECT_EQ(strip->Position(), (eng::Vec3{-600, kRow, 0}));
    Lift();
    Settle();
    Slide(-40);
    EXPECT_FLOAT_EQ(StripX(), -600);
    Lift();
    Slide(770);  // steps that pass the limit
    EXPECT_EQ(strip->Position(), (eng::Vec3{0, kRow, 0}));
    Lift();
    Settle();
    EXPECT_FLOAT_EQ(X(0), kCentre);
}

TEST_F(SelectionLevelTest, EveryOpenedLevelStaysReachable) {
    // The strip starts shifted to the last opened level; the left limit is where the last
    // board of the catalogue stands at the centre, whatever that shift.
    for (int opened : {1, 6, 7, 12}) {
        SCOPED_TRACE(opened);
        Carousel setup;
        setup.levels = 12;
        setup.saved.assign(opened, LevelGame{});
        Make(setup);
        Show();
        EXPECT_FLOAT_EQ(carousel->LocalObjAllMapMoveMax(), 300 * 11);
        ASSERT_FLOAT_EQ(X(opened - 1), kCentre);
        // A look at the level before, then back to the last opened one.
        if (opened > 1) {
            DragCarousel(300);
            Settle();
            EXPECT_FLOAT_EQ(X(opened - 2), kCentre);
            DragCarousel(-300);
            Settle();
            EXPECT_FLOAT_EQ(X(opened - 1), kCentre);
        }
        EXPECT_FALSE(Board(opened - 1)->IsLock());
        // All the way left, stroke by stroke across the carousel: the catalogue's last board.
        for (int stroke = 0; stroke < 3; ++stroke) Drag({1250, kRow + 150}, -1200);
        Settle();
        EXPECT_FLOAT_EQ(X(11), kCentre);
        rt().NewScene("Menu Game");
    }
}

TEST_F(SelectionLevelTest, AStripLeftOfItsLeftLimitOnlyMovesRightUntilItIsBack) {
    Carousel setup;
    setup.levels = 4;
    setup.saved.assign(3, LevelGame{});  // starts at -600; the left limit is -900
    Make(setup);
    Show();
    ASSERT_FLOAT_EQ(StripX(), -600);
    strip->SetPosition(eng::Vec3{-1000, kRow, 0});  // put beyond the limit from outside
    Slide(-100);
    EXPECT_FLOAT_EQ(StripX(), -1000);
    MoveTo({held.x + 200, held.y});
    EXPECT_FLOAT_EQ(StripX(), -800);
    MoveTo({held.x + 150, held.y});
    EXPECT_FLOAT_EQ(StripX(), -850) << "back inside, it follows both ways";
    MoveTo({held.x - 100, held.y});
    EXPECT_FLOAT_EQ(StripX(), -900) << "and stops at the limit";
    held.x -= 100;
    Lift();
}

TEST_F(SelectionLevelTest, TheDragFollowsEnterAndExitOfTheTouchArea) {
    Make(Carousel{});
    Show();
    Down({900, kRow});
    EXPECT_TRUE(carousel->IsMoveSelection());
    EXPECT_FLOAT_EQ(carousel->LocalMouseFisrt(), 900);
    MoveTo({860, kRow});
    EXPECT_FLOAT_EQ(carousel->DeltaMouseEvent(), -40);
    EXPECT_FLOAT_EQ(StripX(), -40);
    MoveTo({860, 700});  // slid off the area: the drag ends there
    EXPECT_FALSE(carousel->IsMoveSelection());
    MoveTo({700, 700});
    Settle();
    EXPECT_FLOAT_EQ(StripX(), 0)
        << "the strip went back to the nearest board, not after the finger";
    Up({700, 700});
}

TEST_F(SelectionLevelTest, AMouseDragsOnlyWhilePressed) {
    Make(Carousel{});
    Show();
    constexpr int kMouse = 0;
    auto mouse = [&](eng::PointerPhase phase, float x) {
        eng::Input::Pointer(phase, {x, kRow}, kMouse);
        Frames();
    };
    mouse(eng::PointerPhase::Move, 900);  // the cursor comes over the carousel
    mouse(eng::PointerPhase::Move, 700);
    mouse(eng::PointerPhase::Move, 600);
    EXPECT_FLOAT_EQ(StripX(), 0) << "hovering moves nothing";
    EXPECT_FALSE(carousel->IsMoveSelection());

    mouse(eng::PointerPhase::Down, 600);
    EXPECT_TRUE(carousel->IsMoveSelection());
    mouse(eng::PointerPhase::Move, 500);
    mouse(eng::PointerPhase::Move, 380);
    EXPECT_FLOAT_EQ(StripX(), -220);
    mouse(eng::PointerPhase::Up, 380);  // released over the carousel: no exit comes
    EXPECT_FALSE(carousel->IsMoveSelection());
    mouse(eng::PointerPhase::Move, 900);
    Settle();
    EXPECT_FLOAT_EQ(StripX(), -300) << "settled on the second board, not after the cursor";
    mouse(eng::PointerPhase::Move, 200);
    Frames(5);
    EXPECT_FLOAT_EQ(StripX(), -300);
}

TEST_F(SelectionLevelTest, ReleasedTheStripEasesToTheNearestBoard) {
    Carousel setup;
    setup.levels = 5;
    Make(setup);
    Show();
    struct Case {
        float dx;
        float rest;
    };
    for (Case c : {Case{-170, -300}, Case{160, 0}, Case{-460, -600}, Case{-560, -1200}}) {
        SCOPED_TRACE(c.dx);
        const float from = StripX();
        Slide(c.dx);
        Lift();
        // Under way: part of the way there, and closer frame by frame.
        const float first = StripX();
        Frames(3);
        const float later = StripX();
        EXPECT_LT(std::abs(later - c.rest), std::abs(first - c.rest));
        EXPECT_GT(std::abs(later - c.rest), 0.5f) << "an ease, not a jump";
        EXPECT_TRUE(carousel->IsSnapping());
        Frames(static_cast<int>(SelectionLevel::kSnapTime * 60) - 3 + 1);
        EXPECT_FLOAT_EQ(StripX(), c.rest) << "from " << from;
        EXPECT_FALSE(carousel->IsSnapping());
        EXPECT_EQ(carousel->CentredIndex(), static_cast<int>(-c.rest / 300));
    }
    // A new press takes the strip from the ease where it is.
    Slide(170);
    Lift();
    Frames(2);
    const float caught = StripX();
    Slide(-10);
    EXPECT_FALSE(carousel->IsSnapping());
    EXPECT_FLOAT_EQ(StripX(), caught - 10);
    Lift();
}

TEST_F(SelectionLevelTest, ArrowKeysStepBoardsAndEnterPlaysTheCentredOpenBoard) {
    Carousel setup;
    setup.saved = {{0, 0}, {0, 0}};  // levels 1 and 2 open; the strip starts on level 2
    Make(setup);
    Key(eng::Key::Right);
    EXPECT_FLOAT_EQ(StripX(), -300) << "keys wait for the map screen";
    Show();
    Frames();
    Key(eng::Key::Right);
    EXPECT_TRUE(carousel->IsSnapping());
    Settle();
    EXPECT_FLOAT_EQ(X(2), kCentre);
    Key(eng::Key::Right);
    Settle();
    EXPECT_FLOAT_EQ(X(2), kCentre) << "the last board stays";
    Key(eng::Key::Enter);
    EXPECT_FALSE(LoadingScenes::instance->IsLoading()) << "level 3 is locked";
    Key(eng::Key::Left);
    Key(eng::Key::Left);  // a second press while the first still eases
    Settle();
    EXPECT_FLOAT_EQ(X(0), kCentre);
    Key(eng::Key::Left);
    Settle();
    EXPECT_FLOAT_EQ(X(0), kCentre) << "the first board stays";
    Key(eng::Key::Enter);
    EXPECT_TRUE(LoadingScenes::instance->IsLoading());
    EXPECT_EQ(LevelManager::instance->indexLevelLoadScene, 1);
}

TEST_F(SelectionLevelTest, NothingMovesOrGrowsWhileTheMapScreenIsHidden) {
    Make(Carousel{});
    DragCarousel(-250);
    EXPECT_FLOAT_EQ(StripX(), 0);
    EXPECT_EQ(Size(0), (eng::Vec2{150, 200})) << "the centre board waits to grow";
    EXPECT_FALSE(Board(0)->ImageBTPlay()->Enabled());
    Show();
    Frames();
    EXPECT_EQ(Size(0), (eng::Vec2{225, 300}));
}

TEST_F(SelectionLevelTest, ThePlayButtonLoadsAnOpenLevelAndALockedOneNothing) {
    Carousel setup;
    setup.saved = {{0, 0}, {0, 0}};  // levels 1 and 2 open, level 2 at the centre
    Make(setup);
    Show();
    Frames();
    LevelManager* levels = LevelManager::instance.Get();
    // Level 3 is locked: its lock is pressed and nothing happens.
    const size_t lines = eng::Log::Lines().size();
    Tap(Centre(Board(2)->ImageBTPlay()->GetObject()));
    EXPECT_FALSE(LoadingScenes::instance->IsLoading());
    EXPECT_EQ(levels->indexLevelLoadScene, 0);
    EXPECT_EQ(eng::Log::Lines().size(), lines);
    // Level 1 is open but off the centre: its play badge is hidden, so it cannot be pressed.
    ASSERT_FALSE(Board(0)->ImageBTPlay()->Enabled());
    Tap(Centre(Board(1)->ImageBTPlay()->GetObject()));
    EXPECT_TRUE(LoadingScenes::instance->IsLoading());
    EXPECT_EQ(levels->indexLevelLoadScene, 2);
    EXPECT_EQ(
        LoadingScenes::instance->GetObject()->Find("Message")->GetComponent<eng::Text>()->GetText(),
        "Message 2");
}

}  // namespace
}  // namespace menutest
