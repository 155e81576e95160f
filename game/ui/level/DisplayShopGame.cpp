#include "game/ui/level/DisplayShopGame.h"

#include <string>
#include <utility>

#include "engine/base/Object.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "game/core/GameManager.h"
#include "game/level/GameLevelManager.h"
#include "game/player/PlayerManager.h"
#include "game/services/AdmobManager.h"
#include "game/ui/level/DisplayPanel.h"

namespace {
void SavePurchase() {
    // Coins paid are progress the player would miss after a kill.
    if (GameManager* game = GameManager::instance.Get()) game->SaveProgress();
}
}  // namespace

void DisplayShopGame::Describe(eng::TypeTable<DisplayShopGame>& t) {
    t.Field("coinBuyBulletRed", &DisplayShopGame::coinBuyBulletRed)
        .Field("coinBuyBulletBlue", &DisplayShopGame::coinBuyBulletBlue)
        .Field("coinBuyBulletGreen", &DisplayShopGame::coinBuyBulletGreen)
        .Field("coinBuyEnergy", &DisplayShopGame::coinBuyEnergy)
        .Field("coinBuyMagnet", &DisplayShopGame::coinBuyMagnet)
        .Field("coinBuyUndying", &DisplayShopGame::coinBuyUndying)
        .Field("textCoin", &DisplayShopGame::textCoin)
        .Field("textBuyBulletRed", &DisplayShopGame::textBuyBulletRed)
        .Field("textBuyBulletBlue", &DisplayShopGame::textBuyBulletBlue)
        .Field("textBuyBulletGreen", &DisplayShopGame::textBuyBulletGreen)
        .Field("textBuyItemsEnergy", &DisplayShopGame::textBuyItemsEnergy)
        .Field("textBuyItemsMagnet", &DisplayShopGame::textBuyItemsMagnet)
        .Field("textBuyItemsUndying", &DisplayShopGame::textBuyItemsUndying)
        .Field("objEnergy", &DisplayShopGame::objEnergy)
        .Field("objMagnet", &DisplayShopGame::objMagnet)
        .Field("objUndying", &DisplayShopGame::objUndying)
        .Op("OnDisplayShopGame", &DisplayShopGame::OnDisplayShopGame)
        .Op("OffDisplayShopGame", &DisplayShopGame::OffDisplayShopGame)
        .Op("EventButtonExitPause", &DisplayShopGame::EventButtonExitPause)
        .Op("EventButtonBuyBulletRed", &DisplayShopGame::EventButtonBuyBulletRed)
        .Op("EventButtonBuyBulletBlue", &DisplayShopGame::EventButtonBuyBulletBlue)
        .Op("EventButtonBuyBulletGreen", &DisplayShopGame::EventButtonBuyBulletGreen)
        .Op("EventButtonBuyItemsEnergy", &DisplayShopGame::EventButtonBuyItemsEnergy)
        .Op("EventButtonBuyItemsMagnet", &DisplayShopGame::EventButtonBuyItemsMagnet)
        .Op("EventButtonBuyItemsUndying", &DisplayShopGame::EventButtonBuyItemsUndying)
        .Op("EventButtonShowAds", &DisplayShopGame::EventButtonShowAds);
}

void DisplayShopGame::Awake() {
    canvasGroup = GetObject()->GetComponent<eng::WidgetGroup>();
}

void DisplayShopGame::OnDisplayShopGame() {
    if (!holdsClock) {
        timeScaleBefore = eng::Time::timeScale;
        holdsClock = true;
    }
    eng::Time::timeScale = 0;
    if (auto* admob = AdmobManager::instance.Get()) admob->ShowBanner();
    DisplayPanel::Show(canvasGroup.Get());
    ShowCoin();
    const std::pair<eng::Text*, int> prices[] = {{textBuyBulletRed.Get(), coinBuyBulletRed},
                                                 {textBuyBulletBlue.Get(), coinBuyBulletBlue},
                                                 {textBuyBulletGreen.Get(), coinBuyBulletGreen},
                                                 {textBuyItemsEnergy.Get(), coinBuyEnergy},
                                                 {textBuyItemsMagnet.Get(), coinBuyMagnet},
                                                 {textBuyItemsUndying.Get(), coinBuyUndying}};
    for (const auto& [label, price] : prices)
        if (label) label->SetText(std::to_string(price));
}

void DisplayShopGame::OffDisplayShopGame() {
    // The clock as it was at opening (normal speed, or a boss's slow motion), never a stopped
    // one: opened over the other screen, it gives back normal speed as that one's closing would.
    eng::Time::timeScale = holdsClock && timeScaleBefore > 0 ? timeScaleBefore : 1;
    holdsClock = false;
    if (auto* admob = AdmobManager::instance.Get()) admob->HideBanner();
    DisplayPanel::Hide(canvasGroup.Get());
}

void DisplayShopGame::EventButtonExitPause() {
    OffDisplayShopGame();
}

void DisplayShopGame::EventButtonBuyBulletRed() {
    BuyBullet(coinBuyBulletRed, CharacterHero::HeroRed);
}

void DisplayShopGame::EventButtonBuyBulletBlue() {
    BuyBullet(coinBuyBulletBlue, CharacterHero::HeroBlue);
}

void DisplayShopGame::EventButtonBuyBulletGreen() {
    BuyBullet(coinBuyBulletGreen, CharacterHero::HeroGreen);
}

void DisplayShopGame::EventButtonBuyItemsEnergy() {
    BuyItems(coinBuyEnergy, objEnergy);
}

void DisplayShopGame::EventButtonBuyItemsMagnet() {
    BuyItems(coinBuyMagnet, objMagnet);
}

void DisplayShopGame::EventButtonBuyItemsUndying() {
    BuyItems(coinBuyUndying, objUndying);
}

void DisplayShopGame::EventButtonShowAds() {
    AdmobManager* admob = AdmobManager::instance.Get();
    if (!admob) return;
    // The answer may come after this shop is gone (a scene change); it is then dropped.
    admob->ShowAdRewared([shop = eng::Ref<DisplayShopGame>(this)](bool b) {
        if (DisplayShopGame* s = shop.Get()) s->AddCoinRewardedVideo(b);
    });
}

void DisplayShopGame::AddCoinRewardedVideo(bool b) {
    if (!b) return;
    if (auto* level = GameLevelManager::instance.Get()) level->PlussCoin(kCoinRewardedVideo);
    ShowCoin();
}

bool DisplayShopGame::CanPay(int price) {
    GameManager* game = GameManager::instance.Get();
    return game && game->gameData.coin >= price;
}

void DisplayShopGame::BuyBullet(int price, CharacterHero hero) {
    GameLevelManager* level = GameLevelManager::instance.Get();
    if (!level || !CanPay(price)) return;
    level->PlussBullet(1, hero);
    level->LossCoin(price);
    ShowCoin();
    SavePurchase();
}

void DisplayShopGame::BuyItems(int price, const eng::Template& item) {
    GameLevelManager* level = GameLevelManager::instance.Get();
    PlayerManager* player = PlayerManager::instance.Get();
    if (!level || !CanPay(price)) return;
    // The goods are the pickup itself, where the hero will touch it; with no hero to stand
    // at, or nothing to copy, nothing is sold.
    eng::Object* hero = player ? player->tfHeroPlay.Get() : nullptr;
    if (!hero || !eng::Instantiate(item, hero->Position(), 0, nullptr)) return;
    level->LossCoin(price);
    ShowCoin();
    SavePurchase();
}

void DisplayShopGame::ShowCoin() {
    GameManager* game = GameManager::instance.Get();
    if (textCoin && game) textCoin->SetText(std::to_string(game->gameData.coin));
}
