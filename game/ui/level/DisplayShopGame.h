#pragma once
// The in-level shop: sells single bullets for each hero and three power-ups for the saved
// coins, and earns 50 coins for each rewarded video watched to its end. It stops the game
// clock and shows the banner advert while open.
//
// A power-up is not applied here: its template is the pickup itself, copied where the active
// hero stands, and the hero collects it as soon as play resumes.
//
// The shop says what it sells: besides each price it writes what the player has of each item
// (the hero's bullet stock; the power-ups bought and not yet picked up) and how long each
// power-up lasts, read from its pickup template. Items that cost more than the coins held
// cannot be pressed and look it, and the video button says when no video is ready.
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Behaviour.h"
#include "engine/base/Ref.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetGroup.h"
#include "game/core/EnumManager.h"

class DisplayShopGame : public eng::Behaviour {
public:
    /// Coins paid for each rewarded video watched to its end.
    static constexpr int kCoinRewardedVideo = 50;

    static void Describe(eng::TypeTable<DisplayShopGame>& t);

    /// Takes the panel's widget group from its own object and the text patterns of its labels.
    void Awake() override;
    /// While open: keeps the video button's words in step with the advertising service.
    void Update() override;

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

    // What the player has, written from the label's own text with "{count}" in it.
    eng::Ref<eng::Text> textOwnedBulletRed;
    eng::Ref<eng::Text> textOwnedBulletBlue;
    eng::Ref<eng::Text> textOwnedBulletGreen;
    eng::Ref<eng::Text> textOwnedItemsEnergy;
    eng::Ref<eng::Text> textOwnedItemsMagnet;
    eng::Ref<eng::Text> textOwnedItemsUndying;
    // What a power-up does, written from the label's own text with "{seconds}" in it.
    eng::Ref<eng::Text> textInfoItemsEnergy;
    eng::Ref<eng::Text> textInfoItemsMagnet;
    eng::Ref<eng::Text> textInfoItemsUndying;
    /// The video button's words: textVideoReady when a video can be shown, textVideoNotReady
    /// otherwise.
    eng::Ref<eng::Text> textVideo;
    std::string textVideoReady = "Watch a video  +50";
    std::string textVideoNotReady = "Video not ready";

    /// A price label's colour, and its buy button's tint, while the coins do not cover it.
    static constexpr eng::Color kColorPriceShort{0.75f, 0.15f, 0.12f, 1};
    static constexpr eng::Color kColorBuyShort{0.55f, 0.55f, 0.55f, 0.6f};

    eng::WidgetGroup* Group() const { return canvasGroup.Get(); }
    /// Copies of that power-up bought and not yet picked up.
    int ItemsWaiting(const eng::Template& item) const;
    /// Seconds the power-up of that template lasts (0 when its template does not say).
    static float ItemSeconds(const eng::Template& item);

private:
    struct Pattern {
        eng::Ref<eng::Text> label;
        std::string pattern;
    };
    struct Offer {
        eng::Ref<eng::Text> price;
        eng::Color priceColor;
        eng::Ref<eng::Image> buy;  // the buy button's picture
        eng::Color buyColor;
    };
    /// Rewrites every count, duration and price from the saved progress.
    void ShowOffers();
    /// Writes the prices, each drawn as available or not from the coins held.
    void ShowPrices();
    /// Writes the label's pattern with "{key}" replaced by value.
    void Write(const eng::Ref<eng::Text>& label, const std::string& key, const std::string& value);
    void ShowVideo();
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
    std::vector<Pattern> patterns_;  // every label written from a pattern, as the data has it
    std::vector<Offer> offers_;      // the price labels and buy buttons, as the data draws them
    std::vector<std::pair<const eng::Template*, eng::Ref<eng::Object>>> bought_;
    int videoShown_ = -1;  // 1 ready, 0 not ready, as last written
};
