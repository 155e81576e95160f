/*
 * Sells bullets and pickups for coins while the game clock stands still, and offers a rewarded
 * video for more coins. Awake keeps the scene's label texts as patterns and its colours as the
 * normal look; ShowOffers fills the counts and durations into those patterns, and ShowPrices
 * recolours what the coins do not cover. A purchase checks the price, hands over the goods, takes
 * the coins, then saves and redraws. Update repeats the video line and the prices while the panel
 * is shown, so both follow changes made during that time.
 */
#include "game/ui/level/DisplayShopGame.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/base/Object.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/level/GameLevelManager.h"
#include "game/pickups/ItemsHaloUndying.h"
#include "game/pickups/ItemsMagnet.h"
#include "game/player/PlayerManager.h"
#include "game/services/AdmobManager.h"
#include "game/ui/level/DisplayPanel.h"

namespace {
// Called after LossCoin, so that what is saved is the state once the price has been paid.
void SavePurchase() {
    // Coins paid are progress the player would miss after a kill.
    if (GameManager* game = GameManager::instance.Get()) game->SaveProgress();
}

/// pattern with every "{key}" replaced by value.
std::string Fill(std::string pattern, const std::string& key, const std::string& value) {
    // For the key "count" the mark is "{count}"; a pattern without it comes back unchanged.
    const std::string mark = "{" + key + "}";
    // The search goes on behind the inserted value, so a value that itself held the mark is not
    // replaced again and the loop still ends.
    for (size_t at = pattern.find(mark); at != std::string::npos;
         at = pattern.find(mark, at + value.size()))
        pattern.replace(at, mark.size(), value);
    return pattern;
}

/// Whole seconds without a fraction, others to a tenth: "5", "2.5".
std::string SecondsText(float seconds) {
    // Close to a whole number the tenth would read as 0, so the fraction is dropped: 4.97 gives
    // "5", while 2.5 lies 0.5 from its rounded value and goes on to the format below.
    if (std::fabs(seconds - std::round(seconds)) < 0.05f)
        return std::to_string(static_cast<int>(std::round(seconds)));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", seconds);
    return buffer;
}

/// The power-ups the shop sells: the pickup type, its duration field and that field's default.
struct TimedPickup {
    // Compared with the "type" text of a component in the object description.
    const char* type;
    const char* field;
    // Used when the component leaves the field out or holds something other than a number in it.
    float byDefault;
};
constexpr TimedPickup kTimedPickups[] = {{"ItemEnergy", "timeEffect", 5},
                                         {"ItemsMagnet", "timeMagnet", 5},
                                         {"ItemsHaloUndying", "timeUndying", 5}};

/// The duration of the first timed pickup in an object description, or a negative number.
float FindSeconds(const nlohmann::json& object) {
    // A negative result means nothing was found, which lets a caller tell it from a duration of 0.
    if (!object.is_object()) return -1;
    // An object's own components are searched before its children, so the outermost timed pickup
    // on a branch decides.
    if (auto components = object.find("components");
        components != object.end() && components->is_array())
        for (const auto& c : *components) {
            // The order of these tests matters: reading "type" from a const object requires the
            // key to exist, and getting it as a string throws for a value of another kind.
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
            for (const TimedPickup& p : kTimedPickups) {
                if (c["type"].get<std::string>() != p.type) continue;
                auto field = c.find(p.field);
                // The first known type ends the search, with or without its field: an ItemsMagnet
                // component that has no "timeMagnet" gives 5.
                return field != c.end() && field->is_number() ? field->get<float>() : p.byDefault;
            }
        }
    // Children are searched depth first, and a negative answer from one moves on to the next.
    if (auto children = object.find("children"); children != object.end() && children->is_array())
        for (const auto& child : *children)
            if (float seconds = FindSeconds(child); seconds >= 0) return seconds;
    return -1;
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
        .Field("textOwnedBulletRed", &DisplayShopGame::textOwnedBulletRed)
        .Field("textOwnedBulletBlue", &DisplayShopGame::textOwnedBulletBlue)
        .Field("textOwnedBulletGreen", &DisplayShopGame::textOwnedBulletGreen)
        .Field("textOwnedItemsEnergy", &DisplayShopGame::textOwnedItemsEnergy)
        .Field("textOwnedItemsMagnet", &DisplayShopGame::textOwnedItemsMagnet)
        .Field("textOwnedItemsUndying", &DisplayShopGame::textOwnedItemsUndying)
        .Field("textInfoItemsEnergy", &DisplayShopGame::textInfoItemsEnergy)
        .Field("textInfoItemsMagnet", &DisplayShopGame::textInfoItemsMagnet)
        .Field("textInfoItemsUndying", &DisplayShopGame::textInfoItemsUndying)
        .Field("textVideo", &DisplayShopGame::textVideo)
        .Field("textVideoReady", &DisplayShopGame::textVideoReady)
        .Field("textVideoNotReady", &DisplayShopGame::textVideoNotReady)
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
    // The labels' own texts are the patterns that the counts are written into.
    for (const eng::Ref<eng::Text>* t :
         {&textOwnedBulletRed, &textOwnedBulletBlue, &textOwnedBulletGreen, &textOwnedItemsEnergy,
          &textOwnedItemsMagnet, &textOwnedItemsUndying, &textInfoItemsEnergy, &textInfoItemsMagnet,
          &textInfoItemsUndying})
        if (eng::Text* label = t->Get()) patterns_.push_back({*t, label->GetText()});
    // The scene's own colours are kept before ShowPrices first changes them, so an item that
    // becomes affordable again can be given them back.
    for (const eng::Ref<eng::Text>* t :
         {&textBuyBulletRed, &textBuyBulletBlue, &textBuyBulletGreen, &textBuyItemsEnergy,
          &textBuyItemsMagnet, &textBuyItemsUndying}) {
        eng::Text* label = t->Get();
        if (!label) continue;
        Offer offer{*t, label->GetColor(), nullptr, eng::Color::White()};
        // The buy button is looked for from the price label upwards. A label outside any button
        // still gets an offer, but then only its text changes colour.
        if (auto* button = label->GetObject()->GetComponentInParent<eng::Button>())
            if (eng::Image* image = button->TargetImage()) {
                offer.buy = image;
                offer.buyColor = image->GetColor();
            }
        offers_.push_back(offer);
    }
}

void DisplayShopGame::Update() {
    // A hidden panel can stay active in the scene, so a closed shop still gets this call and has
    // nothing to refresh.
    if (!DisplayPanel::IsShown(canvasGroup.Get())) return;
    ShowVideo();
    ShowPrices();  // the coins may change while it is open (a reward)
}

void DisplayShopGame::OnDisplayShopGame() {
    // Only the first of several openings without a close saves the speed; a later one would save
    // the 0 set below.
    if (!holdsClock) {
        timeScaleBefore = eng::Time::timeScale;
        holdsClock = true;
    }
    eng::Time::timeScale = 0;
    if (auto* admob = AdmobManager::instance.Get()) admob->ShowBanner();
    DisplayPanel::Show(canvasGroup.Get());
    ShowCoin();
    ShowOffers();
    // -1 equals neither of the states ShowVideo compares, 0 and 1, so the call below writes the
    // label whatever it showed last.
    videoShown_ = -1;
    ShowVideo();
}

void DisplayShopGame::OffDisplayShopGame() {
    // The clock as it was at opening (normal speed, or a boss's slow motion), never a stopped
    // one: opened over the other screen, it gives back normal speed as that one's closing would.
    eng::Time::timeScale = holdsClock && timeScaleBefore > 0 ? timeScaleBefore : 1;
    // With this cleared, a close that had no opening sets the clock to 1 and ignores the older
    // saved speed.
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
    // With no advert manager there is nothing to ask, so the label alone answers the press.
    if (!admob) {
        if (eng::Text* label = textVideo.Get()) label->SetText(textVideoNotReady);
        return;
    }
    // The answer may come after this shop is gone (a scene change); it is then dropped.
    admob->ShowAdRewared([shop = eng::Ref<DisplayShopGame>(this)](bool b) {
        if (DisplayShopGame* s = shop.Get()) s->AddCoinRewardedVideo(b);
    });
}

void DisplayShopGame::AddCoinRewardedVideo(bool b) {
    if (!b) {
        // No video to show (or none ready yet): say so rather than do nothing.
        videoShown_ = -1;
        ShowVideo();
        return;
    }
    // The reward goes through the level manager, as the payments do; the redraw below then judges
    // every price against the coins again.
    if (auto* level = GameLevelManager::instance.Get()) level->PlussCoin(kCoinRewardedVideo);
    ShowCoin();
    ShowOffers();
}

bool DisplayShopGame::CanPay(int price) {
    GameManager* game = GameManager::instance.Get();
    // A price equal to the coins is covered, so 30 coins pay for 30. Without a game manager
    // nothing can be paid.
    return game && game->gameData.coin >= price;
}

void DisplayShopGame::BuyBullet(int price, CharacterHero hero) {
    GameLevelManager* level = GameLevelManager::instance.Get();
    // Both tests come before anything changes hands, so a refused press leaves bullets and coins
    // as they were.
    if (!level || !CanPay(price)) return;
    level->PlussBullet(1, hero);
    level->LossCoin(price);
    ShowCoin();
    SavePurchase();
    ShowOffers();
}

void DisplayShopGame::BuyItems(int price, const eng::Template& item) {
    GameLevelManager* level = GameLevelManager::instance.Get();
    PlayerManager* player = PlayerManager::instance.Get();
    // A missing player manager is not refused here; it leaves hero null below, and the test on
    // copy then ends the sale.
    if (!level || !CanPay(price)) return;
    // The goods are the pickup itself, where the hero will touch it; with no hero to stand
    // at, or nothing to copy, nothing is sold.
    eng::Object* hero = player ? player->tfHeroPlay.Get() : nullptr;
    // The copy is made before the coins are taken, so a sale that yields no object costs nothing.
    eng::Object* copy = hero ? eng::Instantiate(item, hero->Position(), 0, nullptr) : nullptr;
    if (!copy) return;
    // The template's address serves as the item's identity. BuyItems and ItemsWaiting must
    // therefore be given the same member, such as objMagnet; a copy of that template would match
    // no entry.
    bought_.emplace_back(&item, copy);
    level->LossCoin(price);
    ShowCoin();
    SavePurchase();
    // Redrawn last: the new copy is on the list by now and can be counted, and the prices are
    // judged after the payment.
    ShowOffers();
}

// Counts the copies bought here that still wait to be picked up. An entry whose object is gone or
// inactive is skipped, not removed: of three magnets bought, with one destroyed and one already
// following the hero, 1 is left.
int DisplayShopGame::ItemsWaiting(const eng::Template& item) const {
    int n = 0;
    for (const auto& [which, ref] : bought_) {
        const eng::Object* copy = ref.Get();
        if (which != &item || !copy || !copy->ActiveInHierarchy()) continue;
        // A magnet or a halo that has been picked up works on while it follows the hero.
        if (auto* magnet = copy->GetComponent<ItemsMagnet>(); magnet && magnet->IsMagnet())
            continue;
        if (auto* halo = copy->GetComponent<ItemsHaloUndying>(); halo && halo->IsEffect()) continue;
        ++n;
    }
    return n;
}

float DisplayShopGame::ItemSeconds(const eng::Template& item) {
    // Read from the template's description, so the duration can be shown before any copy has been
    // bought.
    const float seconds = item.data ? FindSeconds(*item.data) : -1;
    // A duration that was not found becomes 0, which SecondsText writes as "0".
    return seconds > 0 ? seconds : 0;
}

void DisplayShopGame::Write(const eng::Ref<eng::Text>& label, const std::string& key,
                            const std::string& value) {
    eng::Text* text = label.Get();
    if (!text) return;
    // Starts from the pattern saved in Awake and not from the label's present text, whose mark is
    // gone after the first writing: "x{count}" becomes "x2" and later "x3". A label without a
    // saved pattern is left alone.
    for (const Pattern& p : patterns_)
        if (p.label.Get() == text) text->SetText(Fill(p.pattern, key, value));
}

void DisplayShopGame::ShowOffers() {
    GameManager* game = GameManager::instance.Get();
    // Without a game manager the stock reads 0, so the mark in the pattern is still replaced.
    auto stock = [game](CharacterHero hero) {
        return std::to_string(game ? game->GetBullet(hero) : 0);
    };
    Write(textOwnedBulletRed, "count", stock(CharacterHero::HeroRed));
    Write(textOwnedBulletBlue, "count", stock(CharacterHero::HeroBlue));
    Write(textOwnedBulletGreen, "count", stock(CharacterHero::HeroGreen));
    // Bullets are counted from the game manager's stock, pickups from the copies bought in this
    // shop that are still waiting.
    Write(textOwnedItemsEnergy, "count", std::to_string(ItemsWaiting(objEnergy)));
    Write(textOwnedItemsMagnet, "count", std::to_string(ItemsWaiting(objMagnet)));
    Write(textOwnedItemsUndying, "count", std::to_string(ItemsWaiting(objUndying)));
    Write(textInfoItemsEnergy, "seconds", SecondsText(ItemSeconds(objEnergy)));
    Write(textInfoItemsMagnet, "seconds", SecondsText(ItemSeconds(objMagnet)));
    Write(textInfoItemsUndying, "seconds", SecondsText(ItemSeconds(objUndying)));

    ShowPrices();
}

void DisplayShopGame::ShowPrices() {
    GameManager* game = GameManager::instance.Get();
    // Without a game manager the purse counts as 0, so any price above 0 is shown as short.
    const int coins = game ? game->gameData.coin : 0;
    const std::pair<eng::Text*, int> prices[] = {{textBuyBulletRed.Get(), coinBuyBulletRed},
                                                 {textBuyBulletBlue.Get(), coinBuyBulletBlue},
                                                 {textBuyBulletGreen.Get(), coinBuyBulletGreen},
                                                 {textBuyItemsEnergy.Get(), coinBuyEnergy},
                                                 {textBuyItemsMagnet.Get(), coinBuyMagnet},
                                                 {textBuyItemsUndying.Get(), coinBuyUndying}};
    for (const auto& [label, price] : prices) {
        if (!label) continue;
        const std::string text = std::to_string(price);
        // This runs in every frame while the shop is shown, so a text that has not changed is not
        // set again.
        if (label->GetText() != text) label->SetText(text);
        // An item the coins do not cover looks unavailable; a press on it is still ignored
        // without a word.
        const bool affordable = coins >= price;
        // Matched by label and not by position, because Awake adds no offer for a missing label
        // and the two lists may then differ in length.
        for (const Offer& offer : offers_) {
            if (offer.price.Get() != label) continue;
            // Both colours come from stored values, not from the present one, so repeated calls do
            // not add up. At 40 coins a price of 50 gets the short colours; at 50 coins it gets
            // the scene's own back.
            label->SetColor(affordable ? offer.priceColor : kColorPriceShort);
            if (eng::Image* buy = offer.buy.Get())
                buy->SetColor(affordable ? offer.buyColor : kColorBuyShort);
        }
    }
}

void DisplayShopGame::ShowVideo() {
    eng::Text* label = textVideo.Get();
    if (!label) return;
    AdmobManager* admob = AdmobManager::instance.Get();
    // No advert manager counts the same as no video ready.
    const int ready = admob && admob->RewardedReady() ? 1 : 0;
    // Update calls this in every frame while the shop is shown; the label is written only when the
    // answer differs from the last one.
    if (ready == videoShown_) return;
    videoShown_ = ready;
    label->SetText(ready ? textVideoReady : textVideoNotReady);
}

void DisplayShopGame::ShowCoin() {
    GameManager* game = GameManager::instance.Get();
    // Without a game manager the label keeps its text, unlike the prices, which are then judged
    // against 0 coins.
    if (textCoin && game) textCoin->SetText(std::to_string(game->gameData.coin));
}
