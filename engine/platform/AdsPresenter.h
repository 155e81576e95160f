#pragma once
// The simulated adverts on screen, made of the interface's own widgets: a canvas above every
// other one (sort order kSortOrder), built in code the first time it is needed and kept in the
// persistent scene, so adverts show over any scene and survive scene changes. Being code, it
// cannot be broken by a data edit and needs no registered types.
//
// A banner is a strip at the top (or bottom) of the screen reading "Advertisement". A
// full-screen advert is a dark "Advertisement" page that takes every touch (nothing below it
// can be pressed), with its kind, a running-time bar and a close button; a rewarded video's
// button reads "Skip (no reward)" until the video has run to its end. Like a real advert it
// shows nothing of the service's workings (no unit identifiers).
//
// Headless runs build the same widgets; nothing draws them, but they still take the pointer.
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/AdsSimulator.h"

namespace eng {

class Button;
class Object;
class RectLayout;
class Slider;
class Text;

class AdsPresenter {
public:
    static constexpr int kSortOrder = 32000;

    /// Close presses go to service.
    explicit AdsPresenter(AdsSimulator& service) : service_(service) {}

    /// Game thread, once per frame: makes the widgets show what the service shows.
    void Sync(const AdsScreen& screen);

    /// The widgets (nullptr before the first Sync).
    Object* Root() const { return root_.Get(); }
    Object* BannerObject() const { return banner_.Get(); }
    Object* FullScreenObject() const { return fullScreen_.Get(); }
    Button* CloseButton() const { return close_.Get(); }
    Slider* ProgressBar() const { return progress_.Get(); }
    /// The full-screen page's texts: "Advertisement", the kind, the notice.
    std::string Title() const;
    std::string KindText() const;
    std::string Notice() const;
    std::string CloseLabel() const;
    std::string BannerText() const;
    /// Every text the banner and the page show.
    std::vector<std::string> Texts() const;

private:
    void Build();
    void PlaceBanner(AdPosition position);

    AdsSimulator& service_;
    Ref<Object> root_;
    Ref<Object> banner_;
    Ref<Object> fullScreen_;
    Ref<RectLayout> bannerLayout_;
    Ref<Text> bannerText_;
    Ref<Text> title_;
    Ref<Text> kind_;
    Ref<Text> notice_;
    Ref<Text> closeLabel_;
    Ref<Slider> progress_;
    Ref<Button> close_;
};

}  // namespace eng
