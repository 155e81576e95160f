#pragma once
// The in-level shop: sells single bullets for each hero and three power-ups for the saved
// coins, and earns 50 coins for each rewarded video watched to its end. It stops the game
// clock and shows the banner advert while open.
//
// A power-up is not applied here: its template is the pickup itself, copied where the active
// hero stands, and the hero collects it as soon as play resumes.
#include "engine/base/Behaviour.h"
#include "engine/base/Ref.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetGroup.h"
#include "game/core/EnumManager.h"

class DisplayShopGame : public eng::Behaviour {
public:
    /// Coins paid for each rewarded video watched to its end.
    static constexpr int kCoinRewardedVideo = 50;

    static void Describe(eng::TypeTable<DisplayShopGame>& t);

    /// Takes the panel's widget group from its own object.
    void Awake() override;

    /// Stops the game clock, shows the banner and the panel, then writes the saved coins and
    /// the six prices.
    void OnDisplayShopGame();
    /// Restores the game clock, hides the banner and the panel.
    void OffDisplayShopGame();
    /// The close button.
    void EventButtonExitPause();

    // The buy buttons: ignored without a word when the saved coins are below the price.
    void EventButtonBuyBulletRed();
    void EventButtonBuyBulletBlue();
    void EventButtonBuyBulletGreen();
    void EventButtonBuyItemsEnergy();
    void EventButtonBuyItemsMagnet();
    void EventButtonBuyItemsUndying();
    /// Asks for a rewarded video; its result arrives later, on the game thread.
    void EventButtonShowAds();

    int coinBuyBulletRed = 10;
    int coinBuyBulletBlue = 10;
    int coinBuyBulletGreen = 10;
    int coinBuyEnergy = 10;
    int coinBuyMagnet = 10;
    int coinBuyUndying = 10;
    eng::Ref<eng::Text> textCoin;
    eng::Ref<eng::Text> textBuyBulletRed;
    eng::Ref<eng::Text> textBuyBulletBlue;
    eng::Ref<eng::Text> textBuyBulletGreen;
    eng::Ref<eng::Text> textBuyItemsEnergy;
    eng::Ref<eng::Text> textBuyItemsMagnet;
    eng::Ref<eng::Text> textBuyItemsUndying;
    eng::Template objEnergy;
    eng::Template objMagnet;
    eng::Template objUndying;

    eng::WidgetGroup* Group() const { return canvasGroup.Get(); }

private:
    /// 50 coins when b is true (the video was watched to its end); nothing otherwise.
    void AddCoinRewardedVideo(bool b);
    /// The saved coins cover price (the total never goes below 0).
    static bool CanPay(int price);
    void BuyBullet(int price, CharacterHero hero);
    void BuyItems(int price, const eng::Template& item);
    void ShowCoin();

    eng::Ref<eng::WidgetGroup> canvasGroup;
    /// The time scale in force when the screen opened (slow motion included), given back at
    /// closing.
    float timeScaleBefore = 1;
    bool holdsClock = false;
};
