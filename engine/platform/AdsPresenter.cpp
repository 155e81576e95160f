/*
 * Shows adverts as ordinary UI widgets: a banner strip and a full-screen page under one canvas of
 * their own. Sync is the entry point; it builds the widget tree when there is none yet, then makes
 * visibility, texts and the progress bar match the AdsScreen it is given. The widgets are held by
 * references that are checked before use, so a missing one is skipped. The close button reports to
 * the service rather than hiding the page, and the text getters read back what the widgets hold.
 */
#include "engine/platform/AdsPresenter.h"

#include <cmath>

#include "engine/base/Object.h"
#include "engine/base/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace eng {
namespace {

constexpr Color kPage{0.04f, 0.05f, 0.09f, 1};
constexpr Color kMark{1, 0.82f, 0.2f, 1};
constexpr Color kBanner{0.13f, 0.18f, 0.32f, 1};
constexpr Color kClose{0.78f, 0.2f, 0.2f, 1};
constexpr Color kBarBack{0.25f, 0.25f, 0.3f, 1};
constexpr Color kBarFill{0.3f, 0.8f, 0.4f, 1};
constexpr Color kMuted{0.7f, 0.7f, 0.75f, 1};

/// A widget hanging from one point of its parent (anchor and pivot at `anchor`).
RectLayout* Hang(Object* o, Vec2 anchor, Vec2 offset, Vec2 size) {
    // With pivot equal to anchor the widget grows inward from that point: anchored at (0.5, 1),
    // the 640 by 96 banner hangs down from the top edge, centred. A negative y offset moves it
    // further down.
    auto* layout = o->AddComponent<RectLayout>();
    layout->SetAnchors(anchor, anchor);
    layout->SetPivot(anchor);
    layout->SetSizeDelta(size);
    layout->SetAnchoredPosition(offset);
    return layout;
}

/// A widget covering its parent.
RectLayout* Stretch(Object* o) {
    auto* layout = o->AddComponent<RectLayout>();
    layout->SetAnchors({0, 0}, {1, 1});
    // With the anchors at opposite corners, a zero size delta means exactly the parent's size.
    layout->SetSizeDelta({0, 0});
    layout->SetAnchoredPosition({0, 0});
    return layout;
}

Text* Label(Object* o, int size, Color color) {
    auto* text = o->AddComponent<Text>();
    text->SetFontSize(size);
    text->SetColor(color);
    text->SetAlignment(TextAlignment::MiddleCenter);
    // A label lies over its button or panel and must not take the pointer from it.
    text->SetRaycastTarget(false);
    return text;
}

Image* Panel(Object* o, Color color, bool catchesPointer) {
    auto* image = o->AddComponent<Image>();
    image->SetColor(color);
    image->SetRaycastTarget(catchesPointer);
    return image;
}

void Put(const Ref<Text>& text, const std::string& value) {
    // Sync may repeat the same value many times, so the widget is touched only when the text
    // differs.
    if (Text* t = text.Get(); t && t->GetText() != value) t->SetText(value);
}

std::string Get(const Ref<Text>& text) {
    const Text* t = text.Get();
    return t ? t->GetText() : std::string();
}

std::string Seconds(float seconds) {
    // Rounds up, so 4.2 gives "5 s" and "0 s" appears only once no time is left; negative time
    // counts as zero.
    const int whole = static_cast<int>(std::ceil(seconds > 0 ? seconds : 0));
    return std::to_string(whole) + " s";
}

}  // namespace

void AdsPresenter::Build() {
    Runtime* rt = Runtime::Current();
    // Leaves root_ unset, so a later Sync tries again.
    if (!rt) return;
    Object* root = rt->CreateObject("Test Adverts");
    // The tree must outlast a scene change, since an advert may be showing across it.
    rt->KeepAcrossScenes(root);
    root->AddComponent<Canvas>()->SetSortOrder(kSortOrder);
    root_ = root;

    Object* banner = rt->CreateObject("Banner", root);
    bannerLayout_ = Hang(banner, {0.5f, 1}, {0, 0}, {640, 96});
    Panel(banner, kBanner, true);
    Object* bannerLabel = rt->CreateObject("Label", banner);
    Stretch(bannerLabel);
    bannerText_ = Label(bannerLabel, 20, Color::White());
    // Starts hidden, like the page below; Sync switches each on when asked.
    banner->SetActive(false);
    banner_ = banner;

    Object* page = rt->CreateObject("Full Screen", root);
    Stretch(page);
    Panel(page, kPage, true);  // takes every touch: nothing below the advert can be pressed
    page->SetActive(false);
    fullScreen_ = page;

    // Offsets count down from the page's top edge: the title spans 70 to 166 and the kind starts
    // at 190, so a taller line needs the ones under it moved.
    auto line = [&](const char* name, float y, float height, int size, Color color) {
        Object* o = rt->CreateObject(name, page);
        Hang(o, {0.5f, 1}, {0, y}, {1100, height});
        return Label(o, size, color);
    };
    title_ = line("Title", -70, 96, 64, kMark);
    kind_ = line("Kind", -190, 56, 38, Color::White());
    notice_ = line("Notice", -380, 56, 30, kMuted);

    Object* bar = rt->CreateObject("Progress", page);
    Hang(bar, {0.5f, 1}, {0, -470}, {800, 28});
    Panel(bar, kBarBack, false);
    auto* slider = bar->AddComponent<Slider>();
    // The slider serves only as a gauge; the player must not be able to drag it.
    slider->SetInteractable(false);
    Object* area = rt->CreateObject("Fill Area", bar);
    Stretch(area);
    Object* fill = rt->CreateObject("Fill", area);
    auto* fillLayout = fill->AddComponent<RectLayout>();
    fillLayout->SetSizeDelta({0, 0});
    Panel(fill, kBarFill, false);
    slider->SetFillRect(fillLayout);
    progress_ = slider;

    Object* close = rt->CreateObject("Close", page);
    Hang(close, {1, 1}, {-24, -24}, {260, 72});
    Panel(close, kClose, true);
    auto* button = close->AddComponent<Button>();
    // The handler holds a bare this, so the presenter must be alive whenever the button can be
    // pressed.
    button->onClick.Add([this] { service_.CloseShown(); });
    close_ = button;
    Object* closeText = rt->CreateObject("Label", close);
    Stretch(closeText);
    closeLabel_ = Label(closeText, 30, Color::White());
}

void AdsPresenter::PlaceBanner(AdPosition position) {
    RectLayout* layout = bannerLayout_.Get();
    if (!layout) return;
    const Vec2 anchor = position == AdPosition::Top ? Vec2{0.5f, 1} : Vec2{0.5f, 0};
    if (layout->AnchorMin() == anchor) return;
    layout->SetAnchors(anchor, anchor);
    // The pivot moves with the anchor to keep the banner on screen: at the bottom both have y 0
    // and it grows upward.
    layout->SetPivot(anchor);
}

void AdsPresenter::Sync(const AdsScreen& screen) {
    if (!root_) Build();
    // Build gives no root when there is no current runtime.
    if (!root_) return;

    if (Object* banner = banner_.Get()) {
        if (screen.banner) {
            // Place and text are set before the banner is switched on, so it does not first appear
            // at its old edge.
            PlaceBanner(screen.bannerPosition);
            Put(bannerText_, "Advertisement");
        }
        if (banner->ActiveSelf() != screen.banner) banner->SetActive(screen.banner);
    }

    Object* page = fullScreen_.Get();
    if (!page) return;
    if (page->ActiveSelf() != screen.fullScreen) page->SetActive(screen.fullScreen);
    // A hidden page keeps its last texts, which the getters go on returning.
    if (!screen.fullScreen) return;

    const bool rewarded = screen.fullScreenKind == AdKind::Rewarded;
    const float left = screen.length - screen.elapsed;
    // What a player sees of an advert: no unit identifiers or other workings of the service.
    Put(title_, "Advertisement");
    Put(kind_, rewarded ? "Rewarded video" : "Sponsored");
    std::string notice;
    // An earned reward is tested first, so the countdown stops as soon as it is earned, even with
    // time left. Before that, a rewarded advert of length 30 at 12.4 elapsed has 17.6 left and
    // shows "18 s".
    if (rewarded && screen.rewardEarned)
        notice = screen.closeByItself ? "Reward earned" : "Reward earned - close the advert";
    else if (rewarded)
        notice = "Watch to the end for the reward: " + Seconds(left);
    else
        notice = screen.closeByItself ? "Closes by itself in " + Seconds(left)
                                      : "Close the advert to go back to the game";
    Put(notice_, notice);
    // Closing a rewarded advert early forfeits the reward, and the button says so until it is
    // earned.
    Put(closeLabel_, rewarded && !screen.rewardEarned ? "Skip (no reward)" : "Close");
    if (Slider* bar = progress_.Get()) {
        // A running-time bar only where the time means something: a video, or an advert that
        // ends by itself.
        const bool timed = rewarded || screen.closeByItself;
        if (bar->GetObject()->ActiveSelf() != timed) bar->GetObject()->SetActive(timed);
        // At 7.5 of 30 the bar stands at 0.25; a length of zero shows a full bar instead of
        // dividing by zero.
        bar->SetNormalizedValue(screen.length > 0 ? screen.elapsed / screen.length : 1);
    }
}

std::string AdsPresenter::Title() const {
    return Get(title_);
}
std::string AdsPresenter::KindText() const {
    return Get(kind_);
}
std::vector<std::string> AdsPresenter::Texts() const {
    std::vector<std::string> texts;
    // The order is fixed, and a missing widget gives an empty string, so each text keeps its
    // index.
    for (const Ref<Text>* t : {&bannerText_, &title_, &kind_, &notice_, &closeLabel_})
        texts.push_back(Get(*t));
    return texts;
}
std::string AdsPresenter::Notice() const {
    return Get(notice_);
}
std::string AdsPresenter::CloseLabel() const {
    return Get(closeLabel_);
}
std::string AdsPresenter::BannerText() const {
    return Get(bannerText_);
}

}  // namespace eng
