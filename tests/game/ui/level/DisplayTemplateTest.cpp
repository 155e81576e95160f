// The shipped level interface, templates/ui/level/Display.json: it checks clean, lays out a
// 1280x720 screen with large buttons and legible text, and every button and key reaches its
// handler.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "UiLevelTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/Template.h"
#include "engine/render/Camera.h"
#include "engine/ui/Font.h"
#include "game/ui/level/ButtonSound.h"

namespace uileveltest {
namespace {

using eng::Log;

constexpr const char* kDisplay = "templates/ui/level/Display.json";

struct DisplayTemplateTest : UiLevelTest {
    std::unique_ptr<eng::SceneLoader> loader;
    eng::Object* display = nullptr;

    void SetUp() override {
        UiLevelTest::SetUp();
        loader = std::make_unique<eng::SceneLoader>(*rt, *assets);
    }
    void TearDown() override {
        rt.reset();
        loader.reset();
        UiLevelTest::TearDown();
    }
    void Instance() {
        rt->BeginBatch();
        game = rt->CreateObject("GameManager")->AddComponent<GameManager>();
        level = rt->CreateObject("GameLevelManager")->AddComponent<GameLevelManager>();
        level->SetEnabled(false);
        player = rt->CreateObject("PlayerManager")->AddComponent<PlayerManager>();
        control = rt->CreateObject("PlayerControlManager")->AddComponent<PlayerControlManager>();
        loading = rt->CreateObject("LoadingScenes")->AddComponent<LoadingScenes>();
        rt->EndBatch();
        display = eng::Instantiate(loader->GetTemplate(kDisplay, nullptr), {0, 0, 0}, 0, nullptr);
        ASSERT_NE(display, nullptr);
        hub = display->GetComponent<DisplayGameLevelManager>();
        ASSERT_NE(hub, nullptr);
        ASSERT_EQ(DisplayGameLevelManager::instance.Get(), hub);
        entry = hub->displayPlayGame;
        bar = hub->displayAttributePlayer;
        controls = hub->displayButtonScreenMain;
        notification = hub->displayNotificationManager;
        ASSERT_TRUE(entry && bar && controls && notification);
        finish = notification->displayGameFinish;
        over = notification->displayGameOver;
        ASSERT_TRUE(finish && over);
        hub->OffAllDisplay();
        Frame();
    }
    eng::Object* Find(const std::string& path) const {
        eng::Object* o = display->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    // A missing widget fails the test and reads as an empty rectangle at the origin.
    eng::Rect RectOf(const std::string& path) const {
        eng::Object* o = Find(path);
        auto* layout = o ? o->GetComponent<eng::RectLayout>() : nullptr;
        return layout ? layout->ScreenRect() : eng::Rect{};
    }
    eng::Vec2 Centre(const std::string& path) const {
        eng::Rect r = RectOf(path);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    static const char* const kControls[7];
};

const char* const DisplayTemplateTest::kControls[7] = {
    "Controls/Jump",     "Controls/Attack",    "Controls/Pause",     "Controls/Shop",
    "Controls/Hero Red", "Controls/Hero Blue", "Controls/Hero Green"};

TEST_F(DisplayTemplateTest, ChecksCleanAgainstTheTypeTable) {
    auto errors = loader->CheckFile(kDisplay);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
}

TEST_F(DisplayTemplateTest, EveryFieldOfTheDisplaysIsFilled) {
    Instance();
    EXPECT_TRUE(entry->imageOn && entry->imageBelow);
    EXPECT_GT(entry->speedEffect, 0);
    for (auto* t : {bar->textCoin.Get(), bar->textPoint.Get(), bar->textBulletRed.Get(),
                    bar->textBulletBlue.Get(), bar->textBulletGreen.Get()})
        EXPECT_NE(t, nullptr);
    EXPECT_TRUE(bar->imageCharacter && bar->imageHealth_1 && bar->imageHealth_2 &&
                bar->imageHealth_3);
    EXPECT_TRUE(bar->spriteCharacterPlayerRed && bar->spriteCharacterPlayerBlue &&
                bar->spriteCharacterPlayerGreen);
    EXPECT_NE(bar->colorHealthFull, bar->colorHealthEffete);
    EXPECT_TRUE(controls->BT_Attack && controls->BT_SelectionHeroRed &&
                controls->BT_SelectionHeroBlue && controls->BT_SelectionHeroGreen);
    EXPECT_GT(controls->timeDelayChangeHero, 0);
    EXPECT_TRUE(finish->imageStar_1 && finish->imageStar_2 && finish->imageStar_3 &&
                finish->textPoint && finish->imageButtonLoadNextLevel);
    EXPECT_TRUE(finish->spriteStarFull && finish->spriteStarFail);
    EXPECT_NE(finish->spriteStarFull, finish->spriteStarFail);
    EXPECT_TRUE(over->textPoint);
    // The marks and the attack button are the buttons' own pictures.
    EXPECT_EQ(controls->BT_Attack->GetObject(), Find("Controls/Attack"));
    EXPECT_EQ(controls->BT_SelectionHeroGreen->GetObject(), Find("Controls/Hero Green"));
    EXPECT_EQ(finish->imageButtonLoadNextLevel->GetObject(), Find("Notifications/Finish/Row/Next"));
}

TEST_F(DisplayTemplateTest, ButtonsAreLargeOnScreenAndApart) {
    Instance();
    const eng::Rect screen{0, 0, 1280, 720};
    std::vector<eng::Rect> placed;
    for (const char* path : kControls) {
        SCOPED_TRACE(path);
        eng::Object* o = Find(path);
        ASSERT_NE(o->GetComponent<eng::Button>(), nullptr);
        eng::Rect r = o->GetComponent<eng::RectLayout>()->ScreenRect();
        EXPECT_GE(r.width, 96);
        EXPECT_GE(r.height, 96);
        EXPECT_TRUE(screen.Contains({r.x, r.y}) &&
                    screen.Contains({r.x + r.width, r.y + r.height}));
        for (const eng::Rect& other : placed) EXPECT_FALSE(r.Overlaps(other));
        placed.push_back(r);
        EXPECT_NE(Image(o)->GetSprite(), nullptr);
    }
    for (const char* path : {"Notifications/Finish/Row/Home", "Notifications/Finish/Row/Retry",
                             "Notifications/Finish/Row/Next", "Notifications/Game Over/Home",
                             "Notifications/Game Over/Retry"}) {
        SCOPED_TRACE(path);
        eng::Rect r = RectOf(path);
        EXPECT_GE(std::min(r.width, r.height), 96);
    }
}

TEST_F(DisplayTemplateTest, ScreenButtonsClickStarsChimeAndTheActiveHeroIsRinged) {
    Instance();
    int clicking = 0;
    for (eng::Button* b : display->GetComponentsInChildren<eng::Button>(true)) {
        const std::string path = b->GetObject()->Path();
        SCOPED_TRACE(path);
        // Jump and attack are play itself: a click on every jump would only be noise.
        const bool play = path.ends_with("Controls/Jump") || path.ends_with("Controls/Attack");
        auto* sound = b->GetObject()->GetComponent<ButtonSound>();
        EXPECT_EQ(sound != nullptr, !play);
        if (!sound) continue;
        ASSERT_NE(sound->acSound, nullptr);
        EXPECT_EQ(sound->acSound->Name(), "audio/sfx/button.wav");
        ++clicking;
    }
    EXPECT_GE(clicking, 20);
    ASSERT_NE(finish->acStar, nullptr);
    EXPECT_EQ(finish->acStar->Name(), "audio/sfx/star.wav");

    const std::pair<const char*, eng::Image*> rings[] = {
        {"Controls/Hero Red", controls->ringSelectionHeroRed.Get()},
        {"Controls/Hero Blue", controls->ringSelectionHeroBlue.Get()},
        {"Controls/Hero Green", controls->ringSelectionHeroGreen.Get()}};
    controls->EffectButtonSelectionHero(CharacterHero::HeroBlue);
    Frame();
    for (const auto& [button, ring] : rings) {
        SCOPED_TRACE(button);
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->GetObject()->Parent(), Find(button)) << "it moves with its button";
        EXPECT_FALSE(ring->RaycastTarget()) << "touches go to the button";
        EXPECT_EQ(ring->Enabled(), std::string(button) == "Controls/Hero Blue");
        EXPECT_EQ(Image(Find(button))->GetColor(), DisplayButtonScreenMain::kColorFull);
        const eng::Rect r = ring->GetObject()->GetComponent<eng::RectLayout>()->ScreenRect();
        const eng::Rect b = Find(button)->GetComponent<eng::RectLayout>()->ScreenRect();
        EXPECT_TRUE(r.Contains({b.x, b.y}) && r.Contains({b.x + b.width, b.y + b.height}));
    }
}

// The smallest touch target, 9 mm on a 6-inch phone of that shape, in logical pixels.
float MinTouch(eng::Vec2 screen) {
    const float aspect = screen.x / screen.y;
    const float heightMm = 6 * 25.4f / std::sqrt(1 + aspect * aspect);
    return 9 * screen.y / heightMm;
}

// The screen a widget belongs to: "Controls", or a screen under "Notifications" or "Other".
std::string ScreenOf(const std::string& path) {
    const size_t first = path.find('/');
    if (path.compare(0, first, "Controls") == 0) return "Controls";
    return path.substr(0, path.find('/', first + 1));
}

TEST_F(DisplayTemplateTest, EveryScreenFitsEachPhoneShapeWithoutOverlapsOrCuts) {
    Instance();
    struct Shape {
        const char* name;
        float aspect;
    } shapes[] = {
        {"4:3", 4 / 3.0f}, {"16:9", 16 / 9.0f}, {"19.5:9", 19.5f / 9}, {"21:9", 21 / 9.0f}};
    const char* const buttons[] = {"Controls/Jump",
                                   "Controls/Attack",
                                   "Controls/Pause",
                                   "Controls/Shop",
                                   "Controls/Hero Red",
                                   "Controls/Hero Blue",
                                   "Controls/Hero Green",
                                   "Notifications/Finish/Row/Home",
                                   "Notifications/Finish/Row/Retry",
                                   "Notifications/Finish/Row/Next",
                                   "Notifications/Game Over/Home",
                                   "Notifications/Game Over/Retry",
                                   "Other/Pause/Resume",
                                   "Other/Pause/Home",
                                   "Other/Pause/Restart",
                                   "Other/Pause/Sound",
                                   "Other/Shop/Close",
                                   "Other/Shop/Bullet Red/Buy",
                                   "Other/Shop/Magnet/Buy",
                                   "Other/Shop/Undying/Buy",
                                   "Other/Shop/Video"};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const eng::Vec2 size = rt->Settings().ScreenFor(shape.aspect);
        rt->MutableSettings().screenSize = size;
        Frame();
        const eng::Rect screen{0, 0, size.x, size.y};
        auto rect = [&](const std::string& path) { return RectOf(path); };
        // The reference height kept and the width widened, or below 16:9 the reference width
        // kept and the height grown: the whole reference screen always fits.
        EXPECT_NEAR(size.x / size.y, shape.aspect, 0.01f);
        EXPECT_GE(size.x, 1280);
        EXPECT_GE(size.y, 720);
        EXPECT_TRUE(size.x == 1280 || size.y == 720);
        // Corners stay in their corners, centred panels in the middle.
        EXPECT_FLOAT_EQ(rect("Controls/Jump").x + rect("Controls/Jump").width, size.x - 24);
        EXPECT_FLOAT_EQ(rect("Controls/Pause").y + rect("Controls/Pause").height, size.y - 16);
        EXPECT_FLOAT_EQ(rect("Controls/Hero Red").x, 24);
        EXPECT_FLOAT_EQ(rect("Status Bar/Backing").y + rect("Status Bar/Backing").height,
                        size.y - 12);
        for (const char* board :
             {"Notifications/Finish/Board", "Other/Pause/Board", "Other/Shop/Board"})
            EXPECT_FLOAT_EQ(rect(board).x + rect(board).width / 2, size.x / 2) << board;
        // Big enough for a finger, whole on screen, and apart from the others of its screen.
        std::vector<std::pair<std::string, eng::Rect>> placed;
        for (const char* path : buttons) {
            SCOPED_TRACE(path);
            const eng::Rect r = rect(path);
            EXPECT_GE(std::min(r.width, r.height), MinTouch(size) - 0.5f);
            EXPECT_TRUE(screen.Contains({r.x, r.y}) &&
                        screen.Contains({r.x + r.width, r.y + r.height}));
            for (auto& [other, o] : placed)
                if (ScreenOf(other) == ScreenOf(path)) {
                    EXPECT_FALSE(r.Overlaps(o)) << other;
                }
            placed.push_back({path, r});
        }
        // The banner that the pause, shop and result screens show (640 x 96 at the top centre)
        // leaves the status bar, the points and the panels clear.
        const eng::Rect banner{size.x / 2 - 320, size.y - 96, 640, 96};
        for (const char* path :
             {"Status Bar/Backing", "Status Bar/Point Backing", "Status Bar/Coin",
              "Other/Shop/Board", "Other/Pause/Board", "Notifications/Finish/Board",
              "Notifications/Game Over/Board", "Controls/Shop", "Controls/Pause"})
            EXPECT_FALSE(rect(path).Overlaps(banner)) << path;
        // The shop's top row stays inside the board's rim, clear of its edge.
        const eng::Rect board = rect("Other/Shop/Board");
        for (const char* path : {"Other/Shop/Close", "Other/Shop/Video", "Other/Shop/Title"})
            EXPECT_LE(rect(path).y + rect(path).height, board.y + board.height - 16) << path;
        // The jump and attack buttons are low and let the ground ahead show through.
        for (const char* path : {"Controls/Jump", "Controls/Attack"}) {
            auto* group = Find(path)->GetComponent<eng::WidgetGroup>();
            EXPECT_TRUE(group && group->Alpha() <= 0.7f) << path;
            EXPECT_LE(rect(path).y + rect(path).height, 150) << path;
        }
    }
}

// The hints of the first levels (a canvas of their own in each level's scene) come up over
// the playing level: at every phone shape they leave the status bar, the points and the top
// buttons readable.
TEST_F(DisplayTemplateTest, TheLevelsHintsLeaveTheStatusBarAndTopButtonsClear) {
    Instance();
    eng::Object* canvas = rt->CreateObject("Hints");
    canvas->AddComponent<eng::RectLayout>();
    canvas->AddComponent<eng::Canvas>();
    std::vector<std::pair<std::string, eng::RectLayout*>> hints;
    for (int n = 1; n <= 3; ++n) {
        const std::string file = "scenes/Level " + std::to_string(n) + ".json";
        std::ifstream in(std::filesystem::path(RUNNER_SOURCE_ASSETS) / file);
        ASSERT_TRUE(in) << file;
        const nlohmann::json scene = nlohmann::json::parse(in);
        for (const nlohmann::json& o : scene["objects"]) {
            if (o.value("name", "") != "Hints") continue;
            for (const nlohmann::json& hint : o["children"])
                for (const nlohmann::json& c : hint["components"]) {
                    if (c.value("type", "") != "RectLayout") continue;
                    auto v = [&](const char* key, eng::Vec2 fallback) {
                        return c.contains(key) ? eng::Vec2{c[key][0], c[key][1]} : fallback;
                    };
                    eng::Object* h = rt->CreateObject(hint.value("name", "Hint"));
                    h->SetParent(canvas, false);
                    auto* layout = h->AddComponent<eng::RectLayout>();
                    layout->SetAnchors(v("anchorMin", {0.5f, 0.5f}), v("anchorMax", {0.5f, 0.5f}));
                    layout->SetPivot(v("pivot", {0.5f, 0.5f}));
                    layout->SetAnchoredPosition(v("anchoredPosition", {0, 0}));
                    layout->SetSizeDelta(v("sizeDelta", {100, 100}));
                    hints.push_back({file + " " + hint.value("name", ""), layout});
                }
        }
    }
    ASSERT_GE(hints.size(), 3u);
    for (float aspect : {4 / 3.0f, 16 / 9.0f, 19.5f / 9, 21 / 9.0f}) {
        SCOPED_TRACE(aspect);
        const eng::Vec2 size = rt->Settings().ScreenFor(aspect);
        rt->MutableSettings().screenSize = size;
        Frame();
        const eng::Rect screen{0, 0, size.x, size.y};
        for (auto& [name, layout] : hints) {
            SCOPED_TRACE(name);
            const eng::Rect r = layout->ScreenRect();
            EXPECT_TRUE(screen.Contains({r.x, r.y}) &&
                        screen.Contains({r.x + r.width, r.y + r.height}));
            for (const char* path : {"Status Bar/Backing", "Status Bar/Point Backing",
                                     "Controls/Pause", "Controls/Shop"})
                EXPECT_FALSE(r.Overlaps(RectOf(path))) << path;
        }
    }
}

TEST_F(DisplayTemplateTest, AfterTheLastLevelHomeAndRetryStandCentredUnderAGameCompleteLine) {
    Instance();
    eng::Text* complete = finish->textGameComplete.Get();
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(complete->GetText(), "All levels complete!");
    const float middle = eng::Camera::ScreenSize().x / 2;
    // With a next level: three buttons, the middle one centred, no completion line.
    finish->ShowDisplayFinish(2, 75);
    Frames(2);
    EXPECT_NEAR(Centre("Notifications/Finish/Row/Retry").x, middle, 0.5f);
    EXPECT_FALSE(complete->Enabled());
    finish->OffDisplayGameFinish();

    // The catalogue's last level: no next button, and the other two close up around the
    // middle instead of leaving a hole where it was.
    rt->BeginBatch();
    levels = rt->CreateObject("LevelManager")->AddComponent<LevelManager>();
    levels->allLevelGame.resize(2);
    rt->EndBatch();
    levels->indexLevelLoadScene = 2;
    finish->ShowDisplayFinish(3, 90);
    Frames(2);
    EXPECT_FALSE(finish->imageButtonLoadNextLevel->Enabled());
    EXPECT_TRUE(complete->Enabled());
    const eng::Vec2 home = Centre("Notifications/Finish/Row/Home");
    const eng::Vec2 retry = Centre("Notifications/Finish/Row/Retry");
    EXPECT_NEAR((home.x + retry.x) / 2, middle, 0.5f);
    EXPECT_GT(retry.x - home.x, 120);  // apart, not on top of each other
    EXPECT_FLOAT_EQ(home.y, retry.y);
    // The line sits between the points and the buttons, overlapping neither.
    auto rect = [&](const char* path) { return RectOf(path); };
    EXPECT_FALSE(
        rect("Notifications/Finish/Complete").Overlaps(rect("Notifications/Finish/Point")));
    EXPECT_FALSE(
        rect("Notifications/Finish/Complete").Overlaps(rect("Notifications/Finish/Row/Home")));
}

TEST_F(DisplayTemplateTest, TextIsInTheShippedBoldFontAtALegibleSize) {
    Instance();
    int labels = 0;
    for (eng::Text* t : display->GetComponentsInChildren<eng::Text>(true)) {
        SCOPED_TRACE(t->GetObject()->Path());
        ASSERT_NE(t->GetFont(), nullptr);
        EXPECT_EQ(t->GetFont()->path, "fonts/DejaVuSans-Bold.ttf");
        EXPECT_GE(t->FontSize(), 28);
        ++labels;
    }
    // Coins, points, three stocks; a title and the points on each result screen and the
    // finish screen's game-complete line; the pause screen's title and four button labels; the
    // shop's title, coins, and for each of its six items the name, what it does, how many the
    // player has and the price; the video button's label.
    EXPECT_EQ(labels, 42);
}

TEST_F(DisplayTemplateTest, EveryControlReachesItsHandlerByTouchAndByKey) {
    Instance();
    ShowControls();
    EventCounter* counter = CountInput();
    Tap(Centre("Controls/Jump"));
    Key(eng::Key::Space);
    game->gameData.bulletHeroRed = 1;
    controls->EffectButtonAttack(true);
    Tap(Centre("Controls/Attack"));
    Key(eng::Key::J);
    EXPECT_EQ(counter->jumps, 2);
    EXPECT_EQ(counter->attacks, 2);
    Tap(Centre("Controls/Shop"));
    EXPECT_TRUE(Log::Contains("Open Shop"));
    Tap(Centre("Other/Shop/Close"));  // the open shop covers the controls

    struct Case {
        const char* path;
        eng::Key key;
        CharacterHero hero;
    } cases[] = {{"Controls/Hero Blue", eng::Key::Num3, CharacterHero::HeroBlue},
                 {"Controls/Hero Green", eng::Key::Num1, CharacterHero::HeroGreen},
                 {"Controls/Hero Red", eng::Key::Num2, CharacterHero::HeroRed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Tap(Centre(c.path));
        EXPECT_EQ(player->characterHero(), c.hero);
        Frames(60);  // past the lock
        // The key of the next hero in the list.
        Key(c.key);
        EXPECT_NE(player->characterHero(), c.hero);
        Frames(60);
    }
}

TEST_F(DisplayTemplateTest, JumpAndAttackActOnTouchDownTheOtherButtonsOnRelease) {
    Instance();
    ShowControls();
    EventCounter* counter = CountInput();
    game->gameData.bulletHeroRed = 1;
    controls->EffectButtonAttack(true);
    // Held for half a second: the control acts as the finger lands, and only then.
    for (const char* path : {"Controls/Jump", "Controls/Attack"}) {
        SCOPED_TRACE(path);
        const int before = counter->jumps + counter->attacks;
        eng::Input::Pointer(eng::PointerPhase::Down, Centre(path), 1);
        Frame();
        EXPECT_EQ(counter->jumps + counter->attacks, before + 1);
        Frames(30);
        eng::Input::Pointer(eng::PointerPhase::Up, Centre(path), 1);
        Frame();
        EXPECT_EQ(counter->jumps + counter->attacks, before + 1);
    }
    EXPECT_EQ(counter->jumps, 1);
    EXPECT_EQ(counter->attacks, 1);

    // A hero button waits for the release, as a menu button does.
    player->ChangeHero(CharacterHero::HeroRed);
    eng::Input::Pointer(eng::PointerPhase::Down, Centre("Controls/Hero Blue"), 1);
    Frame();
    EXPECT_EQ(player->characterHero(), CharacterHero::HeroRed);
    eng::Input::Pointer(eng::PointerPhase::Up, Centre("Controls/Hero Blue"), 1);
    Frame();
    EXPECT_EQ(player->characterHero(), CharacterHero::HeroBlue);
}

TEST_F(DisplayTemplateTest, TheEntryCurtainsOpenFromTheMiddle) {
    Instance();
    entry->EffectDisplayLoadScenesPlay();
    EXPECT_TRUE(DisplayPanel::IsShown(entry->Group()));
    EXPECT_EQ(entry->imageOn->GetFillMethod(), eng::FillMethod::Horizontal);
    EXPECT_NE(entry->imageOn->FillOrigin(), entry->imageBelow->FillOrigin());
    Frames(40);
    EXPECT_FALSE(DisplayPanel::IsShown(entry->Group()));
}

TEST_F(DisplayTemplateTest, TheResultScreensShowTheirResultAndLeadHome) {
    Instance();
    finish->ShowDisplayFinish(2, 75);
    Frames(70);
    EXPECT_EQ(TextOf(finish->textPoint), "75");
    EXPECT_EQ(finish->imageStar_2->GetSprite(), finish->spriteStarFull);
    EXPECT_EQ(finish->imageStar_3->GetSprite(), finish->spriteStarFail);
    Tap(Centre("Notifications/Finish/Row/Home"));
    EXPECT_FALSE(DisplayPanel::IsShown(finish->Group()));
    over->ShowDisplayGameOver(1);
    Frames(80);
    EXPECT_EQ(TextOf(over->textPoint), "1");
    Tap(Centre("Notifications/Game Over/Home"));
    EXPECT_FALSE(DisplayPanel::IsShown(over->Group()));
    Frames(2);
    EXPECT_EQ(std::count(scenesAsked.begin(), scenesAsked.end(), "Menu Game"), 2);
}

// The phone's back key (Escape) leads home from either result screen; Enter goes on, to the next
// level after a finish and to another try after a game over. The pause button under the open
// screen never takes the press.
TEST_F(DisplayTemplateTest, TheResultScreensAnswerTheBackKeyAndEnter) {
    Instance();
    struct Case {
        bool finished;
        eng::Key key;
        bool home;
    } cases[] = {{true, eng::Key::Escape, true},
                 {true, eng::Key::Enter, false},
                 {false, eng::Key::Escape, true},
                 {false, eng::Key::Enter, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.finished ? "finish, " : "game over, ") +
                     (c.key == eng::Key::Escape ? "Escape" : "Enter"));
        eng::WidgetGroup* group = c.finished ? finish->Group() : over->Group();
        if (c.finished)
            finish->ShowDisplayFinish(2, 75);
        else
            over->ShowDisplayGameOver(1);
        Frames(80);
        ASSERT_TRUE(DisplayPanel::IsShown(group));
        const auto homes = std::count(scenesAsked.begin(), scenesAsked.end(), "Menu Game");
        Key(c.key);
        Frames(2);
        EXPECT_FALSE(DisplayPanel::IsShown(group)) << "the key leaves the screen";
        EXPECT_EQ(std::count(scenesAsked.begin(), scenesAsked.end(), "Menu Game"),
                  homes + (c.home ? 1 : 0));
        EXPECT_FLOAT_EQ(eng::Time::timeScale, 1) << "the pause screen stays shut";
        hub->OffAllDisplay();
        Frame();
    }
}

}  // namespace
}  // namespace uileveltest
