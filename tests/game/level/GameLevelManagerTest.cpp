// The level state on a level scene with its real collaborators: progress, catalogue, sound,
// input hub, player hub, checkpoints and the level's displays.
#include <fstream>
#include <iterator>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetGroup.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/SaveFile.h"
#include "game/level/LevelTestSupport.h"
#include "game/player/PlayerControlManager.h"
#include "game/player/PlayerManager.h"

namespace leveltest {
namespace {

/// Lines of the log that contain text.
int LogCount(const std::string& text) {
    // Counts matching lines, not occurrences: each comparison adds 0 or 1, so a line holding the
    // text twice still counts once.
    int n = 0;
    for (auto& line : eng::Log::Lines()) n += line.text.find(text) != std::string::npos;
    return n;
}

constexpr const char* kMusic = "audio/music/level_grass.ogg";
constexpr const char* kFinish = "audio/sfx/finish.wav";
constexpr const char* kOver = "audio/sfx/game_over.wav";
// Unlike the three clips above, this one is not written into the level's data by SetUp. It is just
// the name expected on the effect source after a death.
constexpr const char* kDie = "audio/sfx/player_die.wav";

// Every test starts on a freshly built level that has run one step, so play has not begun yet.
// Tests that need play call StartPlay first; the others work on the state during the start wait.
// The helpers look objects up by scene path on each call and don't check for null, so a renamed
// widget in Displays() crashes a test instead of failing an expectation.
class LevelStateTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // Component 0 is the GameLevelManager entry that Level() creates. The clips and volume
        // must be added before BuildLevelFromMenu, which turns this JSON into objects.
        Json level = Level(500, 1000);
        level["components"][0]["acSoundGameLevel"] = kMusic;
        level["components"][0]["volumeSoundGameLevel"] = 0.8;
        level["components"][0]["acSoundGameFinish"] = kFinish;
        level["components"][0]["acSoundGameOver"] = kOver;
        BuildLevelFromMenu(level);
        Step();
    }

    GameLevelManager* Manager() const { return GameLevelManager::instance.Get(); }
    int Lives() const { return Manager()->lifeCurrent; }
    std::string Label(const std::string& path) {
        return Find("Interface/" + path)->GetComponent<eng::Text>()->GetText();
    }
    eng::WidgetGroup* Group(const std::string& path) {
        return Find("Interface/" + path)->GetComponent<eng::WidgetGroup>();
    }
    // Alpha must be exactly 1, so a screen still partway through a fade counts as hidden.
    bool Shown(const std::string& path) { return Group(path)->Alpha() == 1; }
    /// The life markers' tints as 'F' (held) or 'e' (lost).
    std::string Markers() {
        std::string out;
        // Markers are read from Health 1 to Health 3, so two lives left read "FFe". The two
        // colours must match colorHealthFull and colorHealthEffete in Displays(); another tint
        // gives '?', which makes the comparison fail visibly.
        for (int i = 1; i <= 3; ++i) {
            eng::Color c = Find("Interface/StatusBar/Health " + std::to_string(i))
                               ->GetComponent<eng::Image>()
                               ->GetColor();
            out += c == eng::Color{1, 1, 1, 1} ? 'F' : (c == eng::Color{0, 0, 0, 0.5f} ? 'e' : '?');
        }
        return out;
    }
    eng::AudioSource* Source(const std::string& name) {
        return Find("SoundManager/" + name)->GetComponent<eng::AudioSource>();
    }
    std::string ClipOf(const std::string& source) {
        // A source that has no clip yet yields an empty string, so comparing it with a clip name
        // fails cleanly instead of dereferencing null.
        const eng::AudioClip* clip = Source(source)->Clip();
        return clip ? clip->Name() : "";
    }
    bool PlayControl() const { return PlayerControlManager::instance->isPlayControl; }

    void StartPlay() {
        // Just past the one and a half second start wait. A failed ASSERT returns from this helper
        // alone; the calling test carries on.
        Run(1.6f);
        ASSERT_TRUE(GameLevelManager::isPlayGame);
    }
    /// A death with lives left, and the revival one second later.
    void DieAndRevive() {
        Manager()->PlayerDie();
        // Slightly more than the one-second revival delay, so play is on again when the helper
        // returns. Calling it on the last life would fail the assertion below, as no revival
        // follows.
        Run(1.1f);
        ASSERT_TRUE(GameLevelManager::isPlayGame);
    }
    GameData SavedProgress() {
        // Reads the file on disk, not the GameData in memory, so a test can tell what was really
        // written. A parse failure is reported as an expectation and the caller still gets a
        // GameData.
        std::ifstream in(eng::Platform::PersistentDataPath() + "DataGame.txt", std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        GameData data;
        std::string error;
        EXPECT_TRUE(SaveFile::FromXml(text, data, &error)) << error;
        return data;
    }
};

TEST_F(LevelStateTest, TheStartResetsTheLevelAndShowsTheProgress) {
    EXPECT_FALSE(GameLevelManager::isPlayGame);
    EXPECT_EQ(Lives(), 3);
    EXPECT_EQ(Manager()->PointGame(), 0);
    EXPECT_EQ(Label("StatusBar/Coin"), "100");
    EXPECT_EQ(Label("StatusBar/BulletRed"), "5");
    EXPECT_EQ(Label("StatusBar/BulletBlue"), "5");
    EXPECT_EQ(Label("StatusBar/BulletGreen"), "5");
    EXPECT_EQ(Label("StatusBar/Point"), "0");
    EXPECT_EQ(Markers(), "FFF");
    // Every screen is hidden until play begins.
    for (const char* screen : {"StatusBar", "Controls", "Results/Finish", "Results/Over"})
        EXPECT_FALSE(Shown(screen)) << screen;

    // A hero is active and stands on the start point, at depth 0.
    PlayerManager* player = PlayerManager::instance.Get();
    EXPECT_NE(player->characterHero, CharacterHero::Null);
    eng::Vec3 at = player->tfHeroPlay->Position();
    // The hub is built at (-50, 0) and the start marker stands at (0, 1), so these values show
    // that the hero was moved there. The tolerance leaves room for the step already run.
    EXPECT_NEAR(at.x, 0, 0.05);
    EXPECT_NEAR(at.y, 1, 0.05);
    EXPECT_FLOAT_EQ(at.z, 0);

    EXPECT_EQ(ClipOf("Music"), kMusic);
    EXPECT_TRUE(Source("Music")->IsPlaying());
    EXPECT_FLOAT_EQ(Source("Music")->Volume(), 0.8f);
}

TEST_F(LevelStateTest, PlayBeginsOneAndAHalfSecondsLater) {
    // The two runs straddle the delay: 1.4 s is short of 1.5 s, and 1.4 + 0.2 = 1.6 s is past it.
    Run(1.4f);
    EXPECT_FALSE(GameLevelManager::isPlayGame);
    EXPECT_FALSE(Shown("StatusBar"));
    Run(0.2f);
    EXPECT_TRUE(GameLevelManager::isPlayGame);
    EXPECT_TRUE(Shown("StatusBar"));
    EXPECT_TRUE(Shown("Controls"));
    EXPECT_TRUE(Group("Controls")->Interactable());
}

TEST_F(LevelStateTest, StarsAgainstTheThresholds) {
    struct Case {
        int point, star;
    };
    // The thresholds are 500 and 1000, and each belongs to the higher rating: 499 gives one star,
    // 500 gives two. Zero points still earn one star.
    for (Case c :
         {Case{0, 1}, Case{499, 1}, Case{500, 2}, Case{999, 2}, Case{1000, 3}, Case{25000, 3}})
        EXPECT_EQ(Manager()->RatingStar(c.point), c.star) << c.point << " points";
}

TEST_F(LevelStateTest, ThreeDeathsEndInGameOverAndAFourthChangesNothing) {
    StartPlay();
    DieAndRevive();
    EXPECT_EQ(Lives(), 2);
    EXPECT_EQ(Markers(), "FFe");
    DieAndRevive();
    EXPECT_EQ(Lives(), 1);
    EXPECT_EQ(Markers(), "Fee");
    EXPECT_TRUE(PlayControl());  // given back at each revival

    // A score above zero gives the last check on the recorded points a meaning: 42 must not show
    // up there.
    Manager()->PlussPoint(42);
    Manager()->PlayerDie();
    EXPECT_EQ(Lives(), 0);
    EXPECT_EQ(Markers(), "eee");
    EXPECT_FALSE(GameLevelManager::isPlayGame);
    EXPECT_FALSE(PlayControl());
    EXPECT_TRUE(Shown("Results/Over"));
    EXPECT_FALSE(Shown("Results/Finish"));
    // The notification silences the music.
    EXPECT_FALSE(Source("Music")->IsPlaying());
    EXPECT_EQ(ClipOf("Sfx 1"), kOver);

    // Twice the revival delay, so a revival wrongly scheduled by the last death would have
    // happened by now.
    Run(2);  // no revival on the last life
    EXPECT_FALSE(GameLevelManager::isPlayGame);
    Manager()->PlayerDie();
    EXPECT_EQ(Lives(), 0);
    EXPECT_EQ(Markers(), "eee");
    // Nothing is recorded for a lost level.
    EXPECT_EQ(LevelManager::instance->allLevelGame[0].point(), 0);
    // Index 0 is level 1, the one being played, and index 1 is the level that a finish would
    // unlock.
    EXPECT_TRUE(LevelManager::instance->allLevelGame[1].isLock());
}

TEST_F(LevelStateTest, ALostLifeFlashesTheHeroAndPlaysTheDeathSound) {
    StartPlay();
    auto* sprite =
        PlayerManager::instance->tfHeroPlay->GetComponentInChildren<eng::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    // Taken before the hit, so that the flash is measured against the sprite's own colour and its
    // exact return can be checked.
    const eng::Color own = sprite->GetColor();
    Manager()->PlayerDie();
    EXPECT_EQ(ClipOf("Sfx 1"), kDie);
    EXPECT_TRUE(Source("Sfx 1")->IsPlaying());
    Step(1);
    // The flash lowers green to under half and leaves red alone, which tints the hero red.
    EXPECT_LT(sprite->GetColor().g, own.g * 0.5f);
    EXPECT_EQ(sprite->GetColor().r, own.r);
    Run(0.5f);
    EXPECT_EQ(sprite->GetColor(), own);
}

TEST_F(LevelStateTest, DeathsOutsidePlayCostNothing) {
    // During the start wait (a hazard touched before play begins).
    Manager()->PlayerDie();
    Run(0.5f);
    Manager()->PlayerDie();
    EXPECT_EQ(Lives(), 3);
    EXPECT_EQ(Markers(), "FFF");
    EXPECT_TRUE(PlayControl());

    // While a death is played out.
    StartPlay();
    Manager()->PlayerDie();
    // Half the revival delay, so the second death falls while the first is still pending. The two
    // together cost one life: 3 becomes 2.
    Run(0.5f);
    Manager()->PlayerDie();
    EXPECT_EQ(Lives(), 2);
}

TEST_F(LevelStateTest, LivesAreCappedAtThree) {
    Manager()->PlussLife(1);
    EXPECT_EQ(Lives(), 3);
    StartPlay();
    DieAndRevive();
    DieAndRevive();
    ASSERT_EQ(Lives(), 1);
    // 1 + 5 would be 6; the count stops at 3 and all markers fill again.
    Manager()->PlussLife(5);
    EXPECT_EQ(Lives(), 3);
    EXPECT_EQ(Markers(), "FFF");
}

TEST_F(LevelStateTest, PointsNeverGoBelowZero) {
    Manager()->PlussPoint(30);
    EXPECT_EQ(Label("StatusBar/Point"), "30");
    // 30 - 50 stops at 0 and the shortfall is forgotten: the next gain of 120 and loss of 20 give
    // 100, not 80.
    Manager()->LossPoint(50);
    EXPECT_EQ(Manager()->PointGame(), 0);
    EXPECT_EQ(Label("StatusBar/Point"), "0");
    Manager()->PlussPoint(120);
    Manager()->LossPoint(20);
    EXPECT_EQ(Manager()->PointGame(), 100);
    EXPECT_EQ(Label("StatusBar/Point"), "100");
}

TEST_F(LevelStateTest, CoinsChangeTheSavedProgressWithoutWritingIt) {
    Manager()->PlussCoin(7);
    EXPECT_EQ(GameManager::instance->gameData.coin, 107);
    EXPECT_EQ(Label("StatusBar/Coin"), "107");
    Manager()->LossCoin(200);  // the shop checks prices; no bound here
    EXPECT_EQ(GameManager::instance->gameData.coin, -93);
    EXPECT_EQ(Label("StatusBar/Coin"), "-93");
    EXPECT_FALSE(GameManager::instance->CheckGameContainData());
}

TEST_F(LevelStateTest, BulletStocksOfEachHero) {
    // Taking 7 from a stock of 5 leaves 0, whereas coins may go negative.
    Manager()->LostBullet(7, CharacterHero::HeroBlue);
    EXPECT_EQ(Manager()->GetBullet(CharacterHero::HeroBlue), 0);
    EXPECT_EQ(Label("StatusBar/BulletBlue"), "0");
    Manager()->PlussBullet(3, CharacterHero::HeroGreen);
    EXPECT_EQ(Manager()->GetBullet(CharacterHero::HeroGreen), 8);
    EXPECT_EQ(Label("StatusBar/BulletGreen"), "8");
    Manager()->LostBullet(1, CharacterHero::HeroRed);
    EXPECT_EQ(Label("StatusBar/BulletRed"), "4");
    // The streamed text is evaluated on failure alone, when a plain line has been logged and
    // back() has something to return.
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Plain), 0) << eng::Log::Lines().back().text;

    // No hero: one "Not Character Hero" each, and no stock or label changes.
    Manager()->PlussBullet(2, CharacterHero::Null);
    // The cast supplies a value outside the three heroes that is not Null either, so both kinds of
    // invalid hero are covered.
    Manager()->LostBullet(2, static_cast<CharacterHero>(7));
    int notHero = 0;
    for (auto& line : eng::Log::Lines()) notHero += line.text == "Not Character Hero";
    EXPECT_EQ(notHero, 2);
    EXPECT_EQ(Manager()->GetBullet(CharacterHero::Null), 0);
    EXPECT_EQ(Label("StatusBar/BulletRed"), "4");
    EXPECT_EQ(Label("StatusBar/BulletBlue"), "0");
    EXPECT_EQ(Label("StatusBar/BulletGreen"), "8");
    EXPECT_EQ(GameManager::instance->gameData.bulletHeroRed, 4);
}

TEST_F(LevelStateTest, TheFinishRatesRecordsUnlocksAndKeepsPlayOnForTwoSeconds) {
    StartPlay();
    Manager()->PlussPoint(750);
    Manager()->GameFinish();
    // The finish logs stars, four underscores and points: 750 lies between 500 and 1000, hence 2.
    EXPECT_TRUE(eng::Log::Contains("2____750"));
    EXPECT_TRUE(Shown("Results/Finish"));
    EXPECT_EQ(Label("Results/Finish/Point"), "750");
    EXPECT_FALSE(PlayControl());
    EXPECT_EQ(ClipOf("Sfx 1"), kFinish);
    EXPECT_TRUE(Source("Sfx 1")->IsPlaying());

    LevelManager* levels = LevelManager::instance.Get();
    EXPECT_EQ(levels->allLevelGame[0].point(), 750);
    EXPECT_EQ(levels->allLevelGame[0].star(), 2);
    EXPECT_FALSE(levels->allLevelGame[1].isLock());
    // The unlock wrote the save, with the result recorded just before it.
    GameData saved = SavedProgress();
    // The catalogue has three levels, but the save holds two entries: the finished level and the
    // newly unlocked one, which starts with 0 points and 0 stars.
    ASSERT_EQ(saved.data.size(), 2u);
    EXPECT_EQ(saved.data[0], LevelGame(750, 2));
    EXPECT_EQ(saved.data[1], LevelGame(0, 0));

    // 1.9 s is still within the two seconds of play after a finish; 0.2 s more is past them.
    Run(1.9f);
    EXPECT_TRUE(GameLevelManager::isPlayGame);
    Run(0.2f);
    EXPECT_FALSE(GameLevelManager::isPlayGame);
}

TEST_F(LevelStateTest, AfterTheFinishAHitCostsNothingAndNothingEndsTheLevelAgain) {
    StartPlay();
    // Two deaths leave one life, so a hit that still counted after the finish would be the fatal
    // one.
    DieAndRevive();
    DieAndRevive();
    Manager()->PlussPoint(1200);
    Manager()->GameFinish();
    ASSERT_TRUE(GameLevelManager::isPlayGame);
    // Silences the finish sound, so that a source found playing at the end must have been started
    // by a second notification.
    Source("Sfx 1")->Stop();
    Run(1);
    Manager()->PlayerDie();  // the last life, within the two seconds of play left
    EXPECT_EQ(Lives(), 1);
    EXPECT_EQ(Markers(), "Fee");
    Manager()->GameOver();  // a boss arriving at the finish, say
    Manager()->GameFinish();
    EXPECT_FALSE(Shown("Results/Over"));
    EXPECT_TRUE(Shown("Results/Finish"));
    // The rating line appears once, which shows that the second GameFinish did not rate or record
    // again.
    EXPECT_EQ(LogCount("3____1200"), 1);
    // No second notification either.
    EXPECT_FALSE(Source("Sfx 1")->IsPlaying());
    EXPECT_FALSE(Source("Sfx 2")->IsPlaying());
    EXPECT_EQ(LevelManager::instance->allLevelGame[0].point(), 1200);
    EXPECT_EQ(LevelManager::instance->allLevelGame[0].star(), 3);
    EXPECT_EQ(SavedProgress().data[0], LevelGame(1200, 3));
}

TEST_F(LevelStateTest, AfterAGameOverNothingRevivesTheHeroOrEndsTheLevelAgain) {
    StartPlay();
    Manager()->PlussPoint(700);
    Manager()->PlayerDie();  // a life left: a revival is due in a second
    ASSERT_EQ(Lives(), 2);
    Manager()->GameOver();  // meanwhile a boss reaches the finish
    Source("Sfx 1")->Stop();
    // Long enough for the revival scheduled by the earlier death to come due; it must not restart
    // play.
    Run(2);
    EXPECT_FALSE(GameLevelManager::isPlayGame);
    EXPECT_FALSE(PlayControl());
    // Calls the revival directly as well, so the refusal does not depend on the pending timer
    // having been cancelled.
    Manager()->PlayerRevival();
    EXPECT_FALSE(GameLevelManager::isPlayGame);
    Manager()->PlayerDie();
    EXPECT_EQ(Lives(), 2);
    Manager()->GameOver();
    Manager()->GameFinish();
    EXPECT_FALSE(Shown("Results/Finish"));
    // No rating line was logged, so the 700 points, worth two stars at a finish, were never rated.
    EXPECT_FALSE(eng::Log::Contains("____"));
    EXPECT_FALSE(Source("Sfx 1")->IsPlaying());
    EXPECT_FALSE(Source("Sfx 2")->IsPlaying());
    EXPECT_EQ(LevelManager::instance->allLevelGame[0].point(), 0);
    EXPECT_TRUE(LevelManager::instance->allLevelGame[1].isLock());
}

}  // namespace
}  // namespace leveltest
