#include "players/RandomPlayer.h"

#include <utility>

#include "engine/base/Object.h"
#include "engine/base/Runtime.h"
#include "engine/base/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerArea.h"

namespace {

// Keys a person might hit on a desktop; F11 is left out (it only resizes the window).
constexpr eng::Key kKeys[] = {eng::Key::Space, eng::Key::J,     eng::Key::K,      eng::Key::Num1,
                              eng::Key::Num2,  eng::Key::Num3,  eng::Key::Escape, eng::Key::Enter,
                              eng::Key::Left,  eng::Key::Right, eng::Key::Up,     eng::Key::Down};

template <class T, class Fn>
void ForEachActive(eng::Object* o, Fn&& fn) {
    if (o->Removed() || !o->ActiveInHierarchy()) return;
    for (T* c : o->GetComponents<T>())
        if (c->ActiveAndEnabled()) fn(c);
    for (size_t i = 0; i < o->ChildCount(); ++i) ForEachActive<T>(o->Child(i), fn);
}

// Scene order (active scene, then the persistent one), so a seed picks the same each time.
template <class T, class Fn>
void ForEachInScenes(Fn&& fn) {
    eng::Runtime* rt = eng::Runtime::Current();
    if (!rt) return;
    for (eng::Scene* scene : {rt->ActiveScene(), rt->PersistentScene()}) {
        if (!scene) continue;
        for (auto& root : scene->Roots()) ForEachActive<T>(root.get(), fn);
    }
}

std::string_view OperationOf(eng::Button* button) {
    // A control that acts on touch down has its call there.
    auto& calls = button->PressCalls().empty() ? button->Calls() : button->PressCalls();
    return calls.empty() ? std::string_view() : std::string_view(calls.front().operation);
}

}  // namespace

double RandomPlayer::Weight(std::string_view op) {
    // The level's controls most, the ways out of a screen often enough that no screen holds
    // the player for long, pausing rarely, so levels get played; and back to the menu about as
    // often as starting over, so the carousel gets to pick other levels.
    if (op == "EventButtonJump" || op == "EventButtonAttack") return 6;
    if (op.starts_with("EventButtonSelectionHero")) return 3;
    if (op == "EventButtonExitPause" || op == "EventButtonNextLevel") return 3;
    if (op == "EventButtonResetLevel" || op == "EventButtonRessetLevel") return 2;
    if (op == "EventButtonHome") return 1.5;
    if (op == "EventBTPlayGame" || op == "EventBTStart") return 4;
    if (op.starts_with("EventButtonBuy") || op == "EventButtonShop") return 1;
    if (op == "EventButtonPauseGame") return 0.4;
    if (op == "EventButtonShowAds" || op == "EventButtonSound") return 0.3;
    return 2;  // anything else on screen, an advert's close button among them
}

void RandomPlayer::BeforeFrame() {
    finger_.BeforeFrame();
    if (keyHeld_) {
        eng::Input::ReleaseKey(heldKey_);
        keyHeld_ = false;
    }
    watcher_.BeforeFrame();
    if (Uniform() * kFramesPerAction < 1) Act();
}

void RandomPlayer::Stop() {
    finger_.LiftAll();
    if (keyHeld_) eng::Input::ReleaseKey(heldKey_);
    keyHeld_ = false;
    watcher_.Stop();
}

void RandomPlayer::Act() {
    ++actions_;
    const double pick = Uniform();
    if (pick < 0.06) {
        PressSomeKey();
    } else if (pick < 0.12) {
        TouchSomewhere();
    } else if (pick < 0.2) {
        if (!DragSomeArea()) TapSomeButton();
    } else if (!TapSomeButton()) {
        TouchSomewhere();
    }
}

bool RandomPlayer::TapSomeButton() {
    std::vector<std::pair<eng::Button*, double>> choices;
    double total = 0;
    ForEachInScenes<eng::Button>([&](eng::Button* b) {
        if (!Finger::Reachable(b)) return;
        const double w = Weight(OperationOf(b));
        choices.emplace_back(b, w);
        total += w;
    });
    if (choices.empty()) return false;
    double at = Uniform() * total;
    for (auto& [button, weight] : choices) {
        if (at < weight) return finger_.Tap(button);
        at -= weight;
    }
    return finger_.Tap(choices.back().first);
}

bool RandomPlayer::DragSomeArea() {
    std::vector<eng::PointerArea*> areas;
    ForEachInScenes<eng::PointerArea>([&](eng::PointerArea* a) { areas.push_back(a); });
    if (areas.empty() || finger_.Dragging()) return false;
    eng::PointerArea* area = areas[static_cast<size_t>(Uniform() * areas.size()) % areas.size()];
    eng::Vec2 from;
    if (!Finger::FreePointOn(area->GetObject(), from)) return false;
    const float dx = static_cast<float>((Uniform() - 0.5) * 900);
    const float dy = static_cast<float>((Uniform() - 0.5) * 100);
    const int frames = 2 + static_cast<int>(Uniform() * 20);
    return finger_.Drag(from, from + eng::Vec2{dx, dy}, frames);
}

void RandomPlayer::PressSomeKey() {
    heldKey_ = kKeys[static_cast<size_t>(Uniform() * std::size(kKeys)) % std::size(kKeys)];
    eng::Input::PressKey(heldKey_);
    keyHeld_ = true;
    ++keyPresses_;
}

void RandomPlayer::TouchSomewhere() {
    // A touch that lands wherever it lands: on a button, beside one, on nothing at all.
    if (finger_.Dragging()) return;
    const eng::Runtime* rt = eng::Runtime::Current();
    const eng::Vec2 screen = rt ? rt->Settings().referenceResolution : eng::Vec2{1280, 720};
    const eng::Vec2 at{static_cast<float>(Uniform()) * screen.x,
                       static_cast<float>(Uniform()) * screen.y};
    finger_.Drag(at, at, 1);
}
