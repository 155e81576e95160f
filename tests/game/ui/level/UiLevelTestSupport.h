/*
 * A test calls Build once after SetUp; Build creates the objects in one runtime batch and leaves
 * plain pointers to them in the fixture's members, which stay null for the parts that Options
 * switches off. Taps, keys and frames then drive the runtime, and results are read back through
 * those pointers, from scenesAsked and from the simulated advertising screen. Buttons name their
 * handlers as text, a type and an operation, and SetUp registers the engine's and the game's types
 * before any button exists. The displays start as the code leaves them; ShowControls brings the
 * status bar and the controls up for tests that need them.
 */
#pragma once
// A level's interface built in code, headless: a root canvas over the 1280x720 logical screen
// holding the display hub with the entry effect, the status bar, the seven control buttons
// (bound to their handlers and to their desktop keys) and the two result screens. Optional
// level state, player hub, input hub and saved progress stand beside it. Pointer input and
// keys are injected and the runtime is driven frame by frame.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Input.h"
#include "engine/platform/AdsSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WidgetGroup.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/LoadingScenes.h"
#include "game/level/GameLevelManager.h"
#include "game/player/PlayerControlManager.h"
#include "game/player/PlayerManager.h"
#include "game/services/AdmobManager.h"
#include "game/support/GameFixture.h"
#include "game/ui/level/ButtonKeyShortcut.h"
#include "game/ui/level/DisplayAttributePlayer.h"
#include "game/ui/level/DisplayButtonScreenMain.h"
#include "game/ui/level/DisplayGameFinish.h"
#include "game/ui/level/DisplayGameLevelManager.h"
#include "game/ui/level/DisplayGameOver.h"
#include "game/ui/level/DisplayNotificationManager.h"
#include "game/ui/level/DisplayPanel.h"
#include "game/ui/level/DisplayPlayGame.h"

namespace uileveltest {

namespace fs = std::filesystem;

/// Where each control button lies on the 1280x720 screen (pixels, lower left corner and size).
struct Place {
    float x, y, w, h;
    // The point a tap on the place presses: for kJump that is 1120 + 120 / 2 = 1180 and 40 + 120 /
    // 2 = 100.
    eng::Vec2 Centre() const { return {x + w / 2, y + h / 2}; }
    eng::Rect AsRect() const { return {x, y, w, h}; }
};
// Neighbours in a row stay 20 pixels apart (attack ends at 980 + 120 = 1100, jump starts at 1120),
// so a tap on one centre cannot land on another button. Keep that gap when moving one.
inline constexpr Place kJump{1120, 40, 120, 120};
inline constexpr Place kAttack{980, 40, 120, 120};
inline constexpr Place kPause{1160, 600, 100, 100};
inline constexpr Place kShop{1040, 600, 100, 100};
inline constexpr Place kHeroRed{40, 40, 100, 100};
inline constexpr Place kHeroBlue{160, 40, 100, 100};
inline constexpr Place kHeroGreen{280, 40, 100, 100};
// Both result screens use kHome and kRetry, so the same tap serves either, and the panel that
// takes touches at that moment answers. The row runs from 440 to 720 + 120 = 840, centred on 640,
// half the screen's width.
inline constexpr Place kHome{440, 120, 120, 120};
inline constexpr Place kRetry{580, 120, 120, 120};
inline constexpr Place kNext{720, 120, 120, 120};

/// What the level around the interface holds besides the hub.
struct Options {
    // Handed to the status bar, which has three life pictures here whatever this value is.
    int numberHealthMax = 3;
    float timeDelayChangeHero = 0.05f;
    float speedEffect = 1;
    bool playerHub = true;     ///< PlayerManager and PlayerControlManager
    // When off, GameManager is left out as well, so game is null and SetStocks must not be called.
    bool levelState = true;    ///< GameLevelManager (with GameManager's progress)
    bool levelStarts = false;  ///< the level state runs its level start
    /// A catalogue of that many levels ("Level 1"...) with the loading screen; 0: neither.
    int levels = 0;
    // Counts from 1, so 1 is the catalogue's first entry, at index 0. It is used only when levels
    // is above 0.
    int currentLevel = 1;  ///< the catalogue's level being played
    bool adverts = true;   ///< the advertising manager, with its banner loaded
};

// The runtime must be started by SetUp before any helper here is used. The members only refer to
// objects created through the runtime; the fixture does not delete them itself.
class UiLevelTest : public gametest::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // The project's layers: the shop's power-up pickups name theirs.
        eng::ProjectSettings settings;
        ReadShippedSettings(settings);
        // A fatal assertion inside a helper ends that helper only, so the failure is checked here;
        // otherwise the runtime would start with settings that were not read.
        if (HasFatalFailure()) return;
        // No scene loader: the interface is built in code.
        StartRuntime(settings, RUNNER_SOURCE_ASSETS, /*withLoader=*/false);
        eng::TypeRegistry& types = eng::TypeRegistry::Get();
        eng::RegisterEngineTypes(types, *assets);
        RegisterGame(types);
        ui = rt->AddSystem(std::make_unique<eng::UiSystem>());
        // With no delay for starting and loading, the few frames that Build runs are enough to get
        // a banner.
        eng::AdsSimulatorSettings quick;
        quick.initDelay = 0;
        quick.loadDelay = 0;
        ads = rt->AddSystem(std::make_unique<eng::AdsSystem>(quick));
        // Scene loads are recorded, and fail, so the test's scene stays.
        rt->SetSceneSource({[this](const std::string& name, std::string& error) {
                                scenesAsked.push_back(name);
                                error = "not in this test";
                                return std::shared_ptr<void>();
                            },
                            [](const std::shared_ptr<void>&, std::string&) { return false; }});
        // What starting the systems logged is not the test's.
        eng::Log::Clear();
        // The flag is static and outlives a fixture, so a test that left it true would otherwise
        // change how the next one in the same process begins.
        GameLevelManager::isPlayGame = false;
    }

    /// Builds the scene in one batch, so every creation step sees its fields and children.
    void Build() { Build(Options{}); }
    // Call it once per test, after SetUp. The assertions near its end return from Build only, so a
    // caller that cannot go on without the banner has to check HasFatalFailure.
    void Build(const Options& o) {
        rt->BeginBatch();
        if (o.levelState) {
            game = rt->CreateObject("GameManager")->AddComponent<GameManager>();
            level = rt->CreateObject("GameLevelManager")->AddComponent<GameLevelManager>();
            // Set inside the batch, before the creation steps run: with levelStarts false the
            // component exists and can be reached through level, but its level start does not run.
            level->SetEnabled(o.levelStarts);
        }
        if (o.levels > 0) {
            levels = rt->CreateObject("LevelManager")->AddComponent<LevelManager>();
            // With levels at 3 this adds \"Level 1\" to \"Level 3\" at indexes 0 to 2, so a
            // level's number is its index plus one.
            for (int i = 1; i <= o.levels; ++i) {
                LevelProperty entry;
                entry.nameScenesLoad = "Level " + std::to_string(i);
                entry.messegasLoadScens = "Level " + std::to_string(i);
                levels->allLevelGame.push_back(entry);
            }
            levels->indexLevelLoadScene = o.currentLevel;
            loading = rt->CreateObject("LoadingScenes")->AddComponent<LoadingScenes>();
        }
        if (o.adverts) admob = rt->CreateObject("AdmobManager")->AddComponent<AdmobManager>();
        if (o.playerHub) {
            player = rt->CreateObject("PlayerManager")->AddComponent<PlayerManager>();
            control =
                rt->CreateObject("PlayerControlManager")->AddComponent<PlayerControlManager>();
        }
        canvasObject = rt->CreateObject("Canvas");
        canvasObject->AddComponent<eng::Canvas>();
        hub = canvasObject->AddComponent<DisplayGameLevelManager>();

        // The bar's panel covers the whole screen, so its image must not take touches; it would
        // otherwise catch those that miss the buttons.
        eng::Object* barObject = Panel("Status Bar", canvasObject, /*catchesTouches=*/false);
        bar = barObject->AddComponent<DisplayAttributePlayer>();
        bar->textCoin = Label("Coin", barObject);
        bar->textPoint = Label("Point", barObject);
        bar->textBulletRed = Label("Bullet Red", barObject);
        bar->textBulletBlue = Label("Bullet Blue", barObject);
        bar->textBulletGreen = Label("Bullet Green", barObject);
        bar->imageCharacter = Picture("Portrait", barObject, {20, 600, 96, 96});
        // These sprites are the fixture's own members, so a test can compare a shown picture with
        // them by address.
        bar->spriteCharacterPlayerRed = &portraitRed;
        bar->spriteCharacterPlayerBlue = &portraitBlue;
        bar->spriteCharacterPlayerGreen = &portraitGreen;
        bar->numberHealthMax = o.numberHealthMax;
        bar->imageHealth_1 = Picture("Life 1", barObject, {140, 640, 48, 48});
        bar->imageHealth_2 = Picture("Life 2", barObject, {200, 640, 48, 48});
        bar->imageHealth_3 = Picture("Life 3", barObject, {260, 640, 48, 48});
        bar->colorHealthFull = kFull;
        bar->colorHealthEffete = kEffete;

        // Without an image on this full-screen panel only the buttons' own images can be hit, and
        // a touch between them falls through. The catchesTouches argument has no effect here, as
        // Panel reads it only when it adds an image.
        eng::Object* controlsObject = Panel("Controls", canvasObject, true, /*image=*/false);
        // Must be set before the first Control call, which uses controls->GetObject() both as the
        // button's parent and as the object holding the handler.
        controls = controlsObject->AddComponent<DisplayButtonScreenMain>();
        controls->timeDelayChangeHero = o.timeDelayChangeHero;
        buttons.jump = Control("Jump", kJump, "EventButtonJump", eng::Key::Space);
        buttons.attack = Control("Attack", kAttack, "EventButtonAttack", eng::Key::J);
        buttons.pause = Control("Pause", kPause, "EventButtonPauseGame", eng::Key::Escape);
        // No key is given, so no shortcut component is added and tests reach the shop by a tap or
        // by calling the handler.
        buttons.shop = Control("Shop", kShop, "EventButtonShop", std::nullopt);
        buttons.heroRed =
            Control("Hero Red", kHeroRed, "EventButtonSelectionHeroRed", eng::Key::Num1);
        buttons.heroBlue =
            Control("Hero Blue", kHeroBlue, "EventButtonSelectionHeroBlue", eng::Key::Num2);
        buttons.heroGreen =
            Control("Hero Green", kHeroGreen, "EventButtonSelectionHeroGreen", eng::Key::Num3);
        // The display's fields refer to the very images ScreenButton put on the buttons, so
        // whatever it changes there is seen on the button itself.
        controls->BT_Attack = Image(buttons.attack);
        controls->BT_SelectionHeroRed = Image(buttons.heroRed);
        controls->BT_SelectionHeroBlue = Image(buttons.heroBlue);
        controls->BT_SelectionHeroGreen = Image(buttons.heroGreen);
        // The rings sit in the corner at a token size and take no touches; only their state
        // matters to a test, not their place.
        controls->ringSelectionHeroRed = Picture("Ring Red", controlsObject, {0, 0, 8, 8});
        controls->ringSelectionHeroBlue = Picture("Ring Blue", controlsObject, {0, 0, 8, 8});
        controls->ringSelectionHeroGreen = Picture("Ring Green", controlsObject, {0, 0, 8, 8});

        // This holder has no image or widget group of its own, so it takes no touches; the two
        // result panels below it carry theirs.
        eng::Object* notices = rt->CreateObject("Notifications", canvasObject);
        Stretch(notices);
        notification = notices->AddComponent<DisplayNotificationManager>();
        // Its parent was created after the controls, so a shown result screen lies over them and
        // its full-screen image keeps taps from reaching the buttons underneath.
        eng::Object* finishObject = Panel("Finish", notices);
        finish = finishObject->AddComponent<DisplayGameFinish>();
        finish->imageStar_1 = Picture("Star 1", finishObject, {460, 400, 96, 96});
        finish->imageStar_2 = Picture("Star 2", finishObject, {592, 420, 96, 96});
        finish->imageStar_3 = Picture("Star 3", finishObject, {724, 400, 96, 96});
        finish->spriteStarFull = &starFull;
        finish->spriteStarFail = &starFail;
        finish->textPoint = Label("Point", finishObject);
        finishHome =
            ScreenButton("Home", finishObject, kHome, "DisplayGameFinish", "EventButtonHome");
        finishRetry = ScreenButton("Retry", finishObject, kRetry, "DisplayGameFinish",
                                   "EventButtonResetLevel");
        finishNext =
            ScreenButton("Next", finishObject, kNext, "DisplayGameFinish", "EventButtonNextLevel");
        // Points at the Next button's own image, so a test can see on the button what the finish
        // screen does with it.
        finish->imageButtonLoadNextLevel = Image(finishNext);
        eng::Object* overObject = Panel("Game Over", notices);
        over = overObject->AddComponent<DisplayGameOver>();
        over->textPoint = Label("Point", overObject);
        overHome = ScreenButton("Home", overObject, kHome, "DisplayGameOver", "EventButtonHome");
        overRetry =
            ScreenButton("Retry", overObject, kRetry, "DisplayGameOver", "EventButtonResetLevel");

        // Last, so that it lies over everything while it uncovers the screen.
        eng::Object* entryObject = Panel("Entry", canvasObject);
        entry = entryObject->AddComponent<DisplayPlayGame>();
        // The two covers get different fill origins, 0 and 1, so they are filled from opposite
        // ends of the screen.
        entry->imageOn = Cover("Cover On", entryObject, 0);
        entry->imageBelow = Cover("Cover Below", entryObject, 1);
        entry->speedEffect = o.speedEffect;
        // Every field, child and button call has to be in place by now, because ending the batch
        // lets the creation steps run.
        rt->EndBatch();
        if (admob) {
            // Initialisation, then the loads, each answered on the service's thread and taken
            // up on the next frame; the loaded banner is then hidden until a screen shows it.
            for (int i = 0; i < 4; ++i) {
                Frame();
                ASSERT_TRUE(ads->Simulator().WaitIdle());
            }
            Frame();
            ASSERT_TRUE(admob->HasBanner());
            ASSERT_FALSE(ads->Simulator().Screen().banner);
        }
    }
    // Asks the simulated screen and not AdmobManager, so it tells what is displayed. It works
    // without the manager too, as SetUp always adds the advertising system.
    bool BannerShown() const { return ads->Simulator().Screen().banner; }

    /// Shows the panel of every display the way play shows them (after the start wait).
    void ShowControls() {
        // The entry panel goes first: it lies on top and its image catches touches, so taps would
        // not get through to the controls while it is shown.
        entry->OffDisplayPlayGame();
        bar->OnDisplayAttributePlayer();
        controls->OnDisplayButtonScreenMain();
    }

    // --- driving ---------------------------------------------------------------------------
    void Frame(float dt = 1 / 60.f) { rt->Frame(dt); }
    void Frames(int n, float dt = 1 / 60.f) { RunFrames(n, dt); }
    void Tap(eng::Vec2 p) { TapAt(p, 1 / 60.f); }
    // Taps the middle of a place, so a test can name a button's constant and need no coordinates.
    void Tap(const Place& place) { Tap(place.Centre()); }
    void Key(eng::Key key) { TypeKey(key, 1 / 60.f); }
    /// Counts the input hub's jump and attack events.
    struct EventCounter : eng::Behaviour {
        // Nothing is listed because tests read the two counts directly from the returned pointer.
        static void Describe(eng::TypeTable<EventCounter>&) {}
        int jumps = 0, attacks = 0;
    };
    // Counts from this call on; earlier events are missed. A second call adds another counter that
    // starts at 0 and leaves the first one counting.
    EventCounter* CountInput() {
        auto* counter = rt->CreateObject("Counter")->AddComponent<EventCounter>();
        PlayerControlManager::eventButtonJump.Add(counter, [counter] { ++counter->jumps; });
        PlayerControlManager::eventButtonAttack.Add(counter, [counter] { ++counter->attacks; });
        return counter;
    }
    // Needs Options::levelState, since game is dereferenced unchecked. It writes the progress
    // fields directly and notifies nobody, so a display shows the new numbers only once it reads
    // them again.
    void SetStocks(int red, int blue, int green) {
        game->gameData.bulletHeroRed = red;
        game->gameData.bulletHeroBlue = blue;
        game->gameData.bulletHeroGreen = green;
    }

    static eng::Button* Button(eng::Object* o) { return o->GetComponent<eng::Button>(); }
    static eng::Image* Image(eng::Object* o) { return o->GetComponent<eng::Image>(); }
    // The reference must be set; it is not checked for null.
    static std::string TextOf(const eng::Ref<eng::Text>& t) { return t->GetText(); }

    static constexpr eng::Color kFull{1, 1, 1, 1};
    // Differs from kFull in all four channels, so a life picture left in the wrong colour cannot
    // pass for the other.
    static constexpr eng::Color kEffete{0.3f, 0.3f, 0.3f, 0.5f};

    eng::UiSystem* ui = nullptr;
    eng::AdsSystem* ads = nullptr;
    // Kept in the order of asking, repeats included, so a test can check both which scene was
    // asked for and how often.
    std::vector<std::string> scenesAsked;

    // Filled by Build according to Options: game and level need levelState, levels and loading
    // need levels above 0, admob needs adverts, player and control need playerHub. The interface
    // pointers from canvasObject on are set by every Build.
    GameManager* game = nullptr;
    GameLevelManager* level = nullptr;
    LevelManager* levels = nullptr;
    LoadingScenes* loading = nullptr;
    AdmobManager* admob = nullptr;
    PlayerManager* player = nullptr;
    PlayerControlManager* control = nullptr;
    eng::Object* canvasObject = nullptr;
    DisplayGameLevelManager* hub = nullptr;
    DisplayPlayGame* entry = nullptr;
    DisplayAttributePlayer* bar = nullptr;
    DisplayButtonScreenMain* controls = nullptr;
    DisplayNotificationManager* notification = nullptr;
    DisplayGameFinish* finish = nullptr;
    DisplayGameOver* over = nullptr;
    struct {
        eng::Object *jump, *attack, *pause, *shop, *heroRed, *heroBlue, *heroGreen;
    } buttons{};
    eng::Object *finishHome = nullptr, *finishRetry = nullptr, *finishNext = nullptr;
    eng::Object *overHome = nullptr, *overRetry = nullptr;

    // Sets the texture name only; no picture is loaded, which is enough to tell sprites apart.
    static eng::Sprite Named(const char* texture) {
        eng::Sprite s;
        s.texture = texture;
        return s;
    }
    // Build hands the addresses of these to the displays, so they must not be moved or replaced
    // while the scene is in use.
    eng::Sprite portraitRed = Named("portrait red"), portraitBlue = Named("portrait blue"),
                portraitGreen = Named("portrait green"), starFull = Named("star full"),
                starFail = Named("star fail");

private:
    // Anchors on opposite corners with no extra size make the rectangle equal to its parent's, so
    // panels under the canvas fill the screen.
    static void Stretch(eng::Object* o) {
        auto* l = o->AddComponent<eng::RectLayout>();
        l->SetAnchors({0, 0}, {1, 1});
        l->SetSizeDelta({0, 0});
    }
    // With anchors and pivot at the lower left, the anchored position is the rectangle's own lower
    // left corner. As the parents used here fill the screen, Place values can be used unchanged as
    // screen pixels.
    static void At(eng::Object* o, eng::Rect r) {
        auto* l = o->AddComponent<eng::RectLayout>();
        l->SetAnchors({0, 0}, {0, 0});
        l->SetPivot({0, 0});
        l->SetSizeDelta({r.width, r.height});
        l->SetAnchoredPosition({r.x, r.y});
    }
    /// A full-screen panel with its widget group; with an image it catches touches when shown.
    eng::Object* Panel(const std::string& name, eng::Object* parent, bool catchesTouches = true,
                       bool image = true) {
        eng::Object* o = rt->CreateObject(name, parent);
        Stretch(o);
        o->AddComponent<eng::WidgetGroup>();
        if (image) o->AddComponent<eng::Image>()->SetRaycastTarget(catchesTouches);
        return o;
    }
    // Horizontal filling lets the cover take up part of the width. It takes no touches itself; the
    // entry panel's own image does that.
    eng::Image* Cover(const std::string& name, eng::Object* parent, int origin) {
        eng::Object* o = rt->CreateObject(name, parent);
        Stretch(o);
        auto* image = o->AddComponent<eng::Image>();
        image->SetFillMethod(eng::FillMethod::Horizontal);
        image->SetFillOrigin(origin);
        image->SetRaycastTarget(false);
        return image;
    }
    // All labels share one spot, since only their text is read. They take no touches, so the
    // overlap does no harm.
    eng::Text* Label(const std::string& name, eng::Object* parent) {
        eng::Object* o = rt->CreateObject(name, parent);
        At(o, {0, 0, 100, 40});
        auto* text = o->AddComponent<eng::Text>();
        text->SetRaycastTarget(false);
        return text;
    }
    // Does not take touches, so a picture lying over a panel or button never steals a tap.
    eng::Image* Picture(const std::string& name, eng::Object* parent, eng::Rect r) {
        eng::Object* o = rt->CreateObject(name, parent);
        At(o, r);
        auto* image = o->AddComponent<eng::Image>();
        image->SetRaycastTarget(false);
        return image;
    }
    // The handler is looked up on the controls' object, so op must be an operation of
    // DisplayButtonScreenMain. An empty key means no keyboard shortcut.
    eng::Object* Control(const std::string& name, const Place& place, const std::string& op,
                         std::optional<eng::Key> key) {
        eng::Object* o =
            ScreenButton(name, controls->GetObject(), place, "DisplayButtonScreenMain", op);
        // As in the shipped interface: jump and attack act on touch down.
        if (op == "EventButtonJump" || op == "EventButtonAttack") {
            auto* button = o->GetComponent<eng::Button>();
            button->PressCalls() = std::move(button->Calls());
            // A moved-from container may still hold something; clearing it makes sure the handler
            // runs on touch down only and not a second time on release.
            button->Calls().clear();
        }
        if (key) o->AddComponent<ButtonKeyShortcut>()->key = *key;
        return o;
    }
    // The parent serves both as the place in the tree and as the object the call goes to, so the
    // component named by type has to sit on the parent. The image gives the button the area that
    // touches can hit.
    eng::Object* ScreenButton(const std::string& name, eng::Object* parent, const Place& place,
                              const std::string& type, const std::string& op) {
        eng::Object* o = rt->CreateObject(name, parent);
        At(o, place.AsRect());
        o->AddComponent<eng::Image>();
        auto* button = o->AddComponent<eng::Button>();
        button->Calls().push_back({parent, type, op, {}});
        return o;
    }
};

}  // namespace uileveltest
