// The shipped menu scene as the runner opens it: its panels, music, sound switch and banner,
// driven with touches on its own buttons.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/platform/AdsPresenter.h"
#include "engine/platform/AdsSystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/WidgetGroup.h"
#include "game/core/GameManager.h"
#include "game/core/LayerManager.h"
#include "game/core/LevelManager.h"
#include "game/core/LoadingScenes.h"
#include "game/services/AdmobManager.h"
#include "game/services/SoundManager.h"
#include "game/ui/level/DisplayPanel.h"
#include "game/ui/menu/BoardShowLevelGame.h"
#include "game/ui/menu/DisplayMenuGame.h"
#include "game/ui/menu/MainMenuManager.h"
#include "game/ui/menu/MenuTestSupport.h"
#include "game/ui/menu/SelectionLevel.h"

namespace menutest {
namespace {

// Start, Sound and Quit lie on the menu panel and Home on the map panel, so a tap on one of them
// does something only while its own panel is shown.
const char* const kStart = "Menu/Menu Panel/Start";
const char* const kSound = "Menu/Menu Panel/Sound";
const char* const kHome = "Menu/Map Panel/Home";
const char* const kQuit = "Menu/Menu Panel/Quit";

// The accessors look everything up again on each call, because Home replaces the menu's objects.
// Do not keep a plain pointer to a panel, board or carousel across a call to Home.
class MainMenuTest : public MenuTest {
protected:
    MainMenuManager* Hub() const { return MainMenuManager::instance.Get(); }
    DisplayMenuGame* MenuPanel() const { return Hub()->displayMenuGame.Get(); }
    DisplaySelectionMap* MapPanel() const { return Hub()->displaySelectionMap.Get(); }
    SelectionLevel* Carousel() const {
        return Find("Menu/Map Panel/Carousel")->GetComponent<SelectionLevel>();
    }
    // The source belongs to the sound manager's object, which outlives the menu scene, so the same
    // music source is seen before and after Home.
    eng::AudioSource* Music() const {
        return SoundManager::instance->GetObject()
            ->Find("Background")
            ->GetComponent<eng::AudioSource>();
    }
    // The tests compare sprites by address, which relies on the asset store giving the same object
    // for the same path.
    const eng::Sprite* Sprite(const std::string& path) {
        std::string error;
        const eng::Sprite* sprite = engine->assets().Load<eng::Sprite>(path, error);
        EXPECT_NE(sprite, nullptr) << error;
        return sprite;
    }
    const eng::Sprite* SoundPicture() const { return MenuPanel()->ImageBTSound()->GetSprite(); }
    bool MenuShown() const { return DisplayPanel::IsShown(MenuPanel()->Group()); }
    bool MapShown() const { return DisplayPanel::IsShown(MapPanel()->Group()); }
    /// Both panels all off or all on, never half way.
    static bool Hidden(const eng::WidgetGroup* g) {
        // Stricter than the negation of IsShown: a panel that is invisible but still blocks
        // touches fails here.
        return g->Alpha() == 0 && !g->Interactable() && !g->BlocksInput();
    }
    eng::AdsSimulator& Ads() const { return eng::AdsSystem::Current()->Simulator(); }
    /// The menu scene opened again, as the level screens' home buttons open it.
    void Home() {
        // Held as a Ref because the old hub is destroyed while waiting. Its Get is then null, so
        // any new hub counts as different, even one created at the same address.
        eng::Ref<MainMenuManager> old = Hub();
        LoadingScenes::instance->ShowLoadingMainMenu();
        ASSERT_TRUE(FramesUntil([&] { return Hub() && Hub() != old.Get(); }));
        Frames();
    }
};

TEST_F(MainMenuTest, TheMenuOpensWithItsMusicAndTheMenuPanel) {
    LoadMenu();
    ASSERT_NE(Hub(), nullptr);
    ASSERT_NE(MenuPanel(), nullptr);
    ASSERT_NE(MapPanel(), nullptr);
    EXPECT_TRUE(MenuShown());
    EXPECT_TRUE(Hidden(MapPanel()->Group()));
    EXPECT_FALSE(DisplaySelectionMap::isActionSelectionMap);

    // Checked first, since two null clips would make the comparison below pass.
    ASSERT_NE(Hub()->AcSoundBGMenuGame(), nullptr);
    EXPECT_EQ(Music()->Clip(), Hub()->AcSoundBGMenuGame());
    EXPECT_FLOAT_EQ(Music()->Volume(), Hub()->VolumeSoundBGMenuGame());
    EXPECT_TRUE(Music()->IsPlaying());
    EXPECT_EQ(SoundPicture(), Sprite("sprites/interface/button_sound_on.png"));

    // The carousel is built behind the hidden panel: level 1 open, the others locked.
    ASSERT_EQ(Carousel()->ListAllBoardLevel().size(), LevelManager::instance->allLevelGame.size());
    // Only the first board may be open on fresh progress. Reading up to index 2 relies on the
    // catalogue holding at least three levels, as the size check above compares with the catalogue
    // only.
    EXPECT_FALSE(Carousel()->ListAllBoardLevel()[0]->IsLock());
    EXPECT_TRUE(Carousel()->ListAllBoardLevel()[1]->IsLock());
    EXPECT_TRUE(Carousel()->ListAllBoardLevel()[2]->IsLock());
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Warning), 0) << "a normal start, not an edit run";
}

TEST_F(MainMenuTest, TheFirstPictureComesBeforeTheMenuMusic) {
    // Loads the scene directly and not through LoadMenu, so the state right after the first Frames
    // call can be seen before the music is set.
    std::string error;
    ASSERT_TRUE(rt().LoadScene("Menu Game", &error)) << error;
    Frames();
    EXPECT_TRUE(MenuShown());
    EXPECT_NE(Music()->Clip(), Hub()->AcSoundBGMenuGame()) << "readying the music waits";
    EXPECT_FALSE(Music()->IsPlaying());
    // The second call is what lets the waiting music begin; the menu panel was already shown
    // without it.
    Frames();
    EXPECT_EQ(Music()->Clip(), Hub()->AcSoundBGMenuGame());
    EXPECT_TRUE(Music()->IsPlaying());
}

TEST_F(MainMenuTest, KeysWorkTheMenuOnTheDesktop) {
    LoadMenu();
    // The rest depends on this: where the app may not quit, Escape on the menu makes no request.
    ASSERT_TRUE(eng::Platform::CanQuit());
    EXPECT_TRUE(Find(kQuit)->ActiveInHierarchy());
    Key(eng::Key::Enter);
    EXPECT_TRUE(MapShown()) << "Enter is the start button";
    // Enter both opens the map and plays a level, so one press handled by both panels would start
    // a level at once.
    EXPECT_FALSE(LoadingScenes::instance->IsLoading()) << "the same press plays no level";
    Key(eng::Key::Escape);
    EXPECT_TRUE(MenuShown()) << "Escape goes back";
    EXPECT_FALSE(MapShown());
    // Escape has two meanings as well, back on the map and quit on the menu, and the press that
    // changes the panel must not be used again by the panel it reveals.
    EXPECT_FALSE(eng::Platform::TakeQuitRequest()) << "the same press does not also quit";
    Key(eng::Key::Escape);
    EXPECT_TRUE(eng::Platform::TakeQuitRequest()) << "Escape on the main menu quits";

    // The quit request was only taken by the test, so the menu still runs. Frames between the two
    // presses separates opening the map from playing the level.
    Key(eng::Key::Enter);
    Frames();
    Key(eng::Key::Enter);
    EXPECT_TRUE(LoadingScenes::instance->IsLoading()) << "Enter plays the centred open level";
    // The index counts from 1, so this is the first catalogue entry.
    EXPECT_EQ(LevelManager::instance->indexLevelLoadScene, 1);
}

TEST_F(MainMenuTest, TheQuitButtonShowsOnlyWhereTheAppMayQuit) {
    LoadMenu();
    Tap(kQuit);
    // Taking the request also clears it; otherwise the last check of this test would find this
    // one.
    EXPECT_TRUE(eng::Platform::TakeQuitRequest());

    eng::Platform::SetCanQuit(false);  // as on a phone or in the browser
    // The menu is opened again because the button's visibility is checked on a menu that starts
    // with quitting already switched off.
    Home();
    EXPECT_FALSE(Find(kQuit)->ActiveInHierarchy());
    Key(eng::Key::Escape);
    // The hidden button cannot be tapped, so its handler is called directly, to show that it makes
    // no request either.
    MenuPanel()->EventButtonQuit();
    EXPECT_FALSE(eng::Platform::TakeQuitRequest());
    EXPECT_TRUE(MenuShown());
}

TEST_F(MainMenuTest, StartOpensTheLevelSelectionAndHomeComesBack) {
    LoadMenu();
    Tap(kStart);
    EXPECT_TRUE(Hidden(MenuPanel()->Group()));
    EXPECT_TRUE(MapShown());
    EXPECT_TRUE(DisplaySelectionMap::isActionSelectionMap);

    // Stopped by hand, so that music heard after the tap on Home can only have been started by
    // that tap.
    Music()->Stop();
    Tap(kHome);
    EXPECT_TRUE(Hidden(MapPanel()->Group()));
    EXPECT_TRUE(MenuShown());
    EXPECT_FALSE(DisplaySelectionMap::isActionSelectionMap);
    EXPECT_TRUE(Music()->IsPlaying()) << "home applies the sound switch again";
    // The start button answers again.
    Tap(kStart);
    EXPECT_TRUE(MapShown());
}

TEST_F(MainMenuTest, EachPressOfTheSoundButtonFlipsTheSwitch) {
    LoadMenu();
    Tap(kSound);
    EXPECT_FALSE(SoundManager::instance->isSound);
    EXPECT_EQ(SoundPicture(), Sprite("sprites/interface/button_sound_off.png"));
    EXPECT_FALSE(Music()->IsPlaying());
    Tap(kSound);
    EXPECT_TRUE(SoundManager::instance->isSound);
    EXPECT_EQ(SoundPicture(), Sprite("sprites/interface/button_sound_on.png"));
    EXPECT_TRUE(Music()->IsPlaying());
    // Switching off and on again has to leave the menu's track in place, not just make something
    // play.
    EXPECT_EQ(Music()->Clip(), Hub()->AcSoundBGMenuGame());
}

TEST_F(MainMenuTest, WithSoundOffTheMusicIsSetButSilent) {
    // Has to be written before LoadMenu, because the saved switch is applied while the menu
    // starts.
    eng::Platform::Prefs().SetInt("isSound", 0);
    LoadMenu();
    EXPECT_FALSE(SoundManager::instance->isSound);
    // The clip is set even in silence, so that switching the sound on later has a track to play.
    EXPECT_EQ(Music()->Clip(), Hub()->AcSoundBGMenuGame());
    EXPECT_FALSE(Music()->IsPlaying());
    EXPECT_EQ(SoundPicture(), Sprite("sprites/interface/button_sound_off.png"));
    // Leaving the map screen keeps it silent.
    Tap(kStart);
    Tap(kHome);
    EXPECT_FALSE(Music()->IsPlaying());
}

TEST_F(MainMenuTest, TheBannerShowsWhenTheMenuOpensAndStartHidesItForGood) {
    LoadMenu();
    // The first menu asks before the banner exists; it shows when it has loaded.
    ASSERT_TRUE(FramesUntil([] { return AdmobManager::instance->HasBanner(); }));
    // The advertising service answers on its own thread: the wait lets it finish, and the frames
    // after it let the game take up the answer.
    ASSERT_TRUE(Ads().WaitIdle());
    Frames(2);
    EXPECT_TRUE(Ads().Screen().banner) << "a first launch shows the menu's banner too";
    // Drawn over the menu, it leaves the title plate below it whole (both hang from the top).
    eng::Object* strip = rt().GetSystem<eng::AdsSystem>()->Presenter().BannerObject();
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(Find("Menu/Menu Panel/Title Plate")
                     ->GetComponent<eng::RectLayout>()
                     ->ScreenRect()
                     .Overlaps(strip->GetComponent<eng::RectLayout>()->ScreenRect()));
    Tap(kStart);
    // Fatal, because a banner still on screen here would make the check after Home pass without
    // the new menu having shown it.
    ASSERT_FALSE(Ads().Screen().banner);

    Home();
    EXPECT_TRUE(Ads().Screen().banner) << "the menu shows the banner when it opens";
    Tap(kStart);
    EXPECT_FALSE(Ads().Screen().banner);
    // Contrast with Home above: the button only swaps panels within the same scene, while Home
    // opens the scene anew.
    Tap(kHome);
    EXPECT_FALSE(Ads().Screen().banner) << "coming back does not show it again";
}

TEST_F(MainMenuTest, ReopeningTheMenuKeepsTheRunWideManagersAndDropsTheCopies) {
    LoadMenu();
    // Refs and not plain pointers, so that the checks after Home can tell a manager that survived
    // from one that was destroyed.
    eng::Ref<GameManager> game = GameManager::instance.Get();
    eng::Ref<LevelManager> levels = LevelManager::instance.Get();
    eng::Ref<LoadingScenes> loading = LoadingScenes::instance.Get();
    eng::Ref<SoundManager> sound = SoundManager::instance.Get();
    eng::Ref<AdmobManager> admob = AdmobManager::instance.Get();
    // Both states are moved away from their starting values. The sound switch must survive the
    // reopening and the carousel flag must be reset, and neither could be told from a fresh start
    // otherwise.
    Tap(kSound);  // leave with the sound off
    Tap(kStart);  // and the carousel active
    ASSERT_TRUE(DisplaySelectionMap::isActionSelectionMap);

    Home();
    // The first half proves the manager is still alive; without it a destroyed manager and an
    // empty instance would compare equal as two nulls.
    EXPECT_TRUE(game && GameManager::instance == game.Get());
    EXPECT_TRUE(levels && LevelManager::instance == levels.Get());
    EXPECT_TRUE(loading && LoadingScenes::instance == loading.Get());
    EXPECT_TRUE(sound && SoundManager::instance == sound.Get());
    EXPECT_TRUE(admob && AdmobManager::instance == admob.Get());
    int managers = 0;
    // Goes through the behaviours of the whole runtime, not just the active scene. As the five
    // originals were just found alive, a total of five leaves no room for a copy.
    rt().ForEachBehaviour([&](eng::Behaviour* b) {
        if (dynamic_cast<GameManager*>(b) || dynamic_cast<LevelManager*>(b) ||
            dynamic_cast<LoadingScenes*>(b) || dynamic_cast<SoundManager*>(b) ||
            dynamic_cast<AdmobManager*>(b))
            ++managers;
    });
    EXPECT_EQ(managers, 5);
    // The kept managers are not part of the new active scene, so an object found there by name
    // would be a copy that came with the menu.
    for (const char* name : {"GameManager", "LevelManager", "SoundManager", "AdmobManager"})
        EXPECT_EQ(rt().ActiveScene()->Find(name), nullptr) << name << " copy left in the menu";
    EXPECT_EQ(LayerManager::iLayerFloor, 9);

    // The new menu starts over: menu panel shown, carousel idle, the kept switch applied.
    EXPECT_TRUE(MenuShown());
    EXPECT_FALSE(DisplaySelectionMap::isActionSelectionMap);
    EXPECT_EQ(SoundPicture(), Sprite("sprites/interface/button_sound_off.png"));
    EXPECT_FALSE(Music()->IsPlaying());
    EXPECT_EQ(Carousel()->ListAllBoardLevel().size(), LevelManager::instance->allLevelGame.size());
    // Compared by address: the new boards must refer to entries of the surviving LevelManager and
    // not to a catalogue that went away with a dropped copy.
    EXPECT_EQ(Carousel()->ListAllBoardLevel()[0]->PropertyLevel(), &levels->allLevelGame[0]);
}

TEST_F(MainMenuTest, WhileTheMapIsHiddenDraggingTheCarouselMovesNothing) {
    LoadMenu();
    eng::Object* strip = Carousel()->ObjAllLevel()->GetObject();
    // A plain pointer is fine here because the menu is not reopened during this test.
    BoardShowLevelGame* second = Carousel()->ListAllBoardLevel()[1].Get();
    const eng::Vec2 size = second->Rect()->Size();
    const float x = strip->Position().x;
    const eng::Vec2 middle = Centre(Find("Menu/Map Panel/Carousel"));
    // Starts 200 to the right of the middle and ends at 200 - 300 = -100, 100 to the left of it,
    // so the touch crosses the carousel's centre.
    Drag({middle.x + 200, middle.y}, -300);
    EXPECT_FLOAT_EQ(strip->Position().x, x);
    EXPECT_EQ(second->Rect()->Size(), size);
    EXPECT_FALSE(Carousel()->IsMoveSelection()) << "the hidden panel lets the touch through";

    Tap(kStart);
    // The same drag as before with the map shown. That it now moves the strip by the full 300
    // proves the first one failed because the panel was hidden and not because it missed the
    // carousel.
    Drag({middle.x + 200, middle.y}, -300);
    EXPECT_FLOAT_EQ(strip->Position().x, x - 300);
    // The board nearest the centre is drawn larger, so growth against the size taken at the start
    // shows that the selection moved on.
    EXPECT_GT(second->Rect()->Size().x, size.x) << "the second board has come to the centre";
}

}  // namespace
}  // namespace menutest
