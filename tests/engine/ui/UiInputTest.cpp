// Pointer input: clicks, bound calls with arguments, disabled and blocked buttons, hidden
// widgets, pointer areas with enter and exit, drags and several fingers.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/base/Behaviour.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/WidgetGroup.h"

namespace eng::uitest {
namespace {

// Has one operation for each kind of argument a bound call can carry: none, whole number, float,
// string and bool. Each writes to a field of its own, so a value that went to the wrong operation
// is noticed.
struct Receiver : Behaviour {
    int jumps = 0, total = 0;
    float scale = 0;
    std::string said;
    bool flag = false;
    void Jump() { ++jumps; }
    void Add(int n) { total += n; }
    void Scale(float f) { scale = f; }
    void Say(const std::string& s) { said = s; }
    void Flag(bool b) { flag = b; }
    static void Describe(TypeTable<Receiver>& t) {
        t.Op("Jump", &Receiver::Jump)
            .Op("Add", &Receiver::Add)
            .Op("Scale", &Receiver::Scale)
            .Op("Say", &Receiver::Say)
            .Op("Flag", &Receiver::Flag);
    }
};
// Publishes nothing itself, so an operation that reaches it must have been found through its base
// type. Its own Describe is needed because the inherited one takes the table of Receiver, not of
// LoudReceiver.
struct LoudReceiver : Receiver {
    static void Describe(TypeTable<LoudReceiver>&) {}
};

// Adds a target for bound calls to the shared interface fixture. The base SetUp runs first, and
// the types are registered before a component of them is created.
struct InputFixture : UiFixture {
    Receiver* receiver = nullptr;
    void SetUp() override {
        UiFixture::SetUp();
        TypeRegistry::Get().Register<Receiver>("UiReceiver");
        // The second template argument names the base type. It is what lets a call bound to
        // "UiReceiver" run on a LoudReceiver.
        TypeRegistry::Get().Register<LoudReceiver, Receiver>("UiLoudReceiver");
        receiver = rt.CreateObject("Receiver")->AddComponent<Receiver>();
    }
    /// A button with its image over r, counting its clicks.
    Button* MakeButton(const std::string& name, Rect r, int* clicks, Object* parent = nullptr) {
        // The button sits on the same object as its image, and the image is what the pointer hits.
        Image* image = Panel(name, r, parent);
        auto* b = image->GetObject()->AddComponent<Button>();
        // A null counter means no callback. The lambda keeps the pointer itself, so the counter
        // has to live as long as the button can be clicked.
        if (clicks) b->onClick.Add([clicks] { ++*clicks; });
        return b;
    }
};

TEST_F(InputFixture, AClickNeedsPressAndReleaseOverTheSameButton) {
    int clicks = 0, other = 0;
    MakeButton("Jump", {100, 100, 200, 80}, &clicks);
    MakeButton("Attack", {400, 100, 200, 80}, &other);
    // Jump spans 100 to 300 by 100 to 180. The last case presses on one corner and releases on the
    // opposite one, so all its borders count as inside.
    struct Case {
        const char* name;
        Vec2 down, up;
        int clicks;
    } cases[] = {
        {"press and release on it", {150, 120}, {160, 130}, 1},
        {"released elsewhere", {150, 120}, {700, 500}, 0},
        {"pressed elsewhere", {700, 500}, {150, 120}, 0},
        {"released on another button", {150, 120}, {450, 120}, 0},
        {"on the edge", {100, 100}, {300, 180}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share the same two buttons, so the counts start again from zero each time.
        clicks = other = 0;
        Down(c.down);
        EXPECT_EQ(clicks, 0) << "nothing happens on the press";
        Up(c.up);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(other, 0);
    }
    // Sliding off and back on before the release still clicks.
    clicks = 0;
    // What counts is where the pointer is when released; having left the button in between does
    // not cancel the press.
    Down({150, 120});
    Move({700, 500});
    Move({150, 120});
    Up({150, 120});
    EXPECT_EQ(clicks, 1);
    // Press and release within one frame.
    Input::Pointer(PointerPhase::Down, {150, 120});
    // Posted before any frame has run, so a single frame has to handle both events in order.
    // Keeping just the latest pointer state would lose the click.
    Input::Pointer(PointerPhase::Up, {150, 120});
    Frame();
    EXPECT_EQ(clicks, 2);
}

TEST_F(InputFixture, BoundCallsRunTheNamedOperationWithItsArgument) {
    Button* b = MakeButton("B", {0, 0, 100, 100}, nullptr);
    Object* target = receiver->GetObject();
    // A reference to the button's own list: what is added or assigned below changes the button
    // directly.
    auto& calls = b->Calls();
    calls.push_back({target, "UiReceiver", "Jump", {}});
    calls.push_back({target, "UiReceiver", "Add", MessageArg::Int(5)});
    calls.push_back({target, "UiReceiver", "Scale", MessageArg::Float(0.25f)});
    calls.push_back({target, "", "Say", MessageArg::String("Open Shop")});  // as a message
    calls.push_back({target, "", "Flag", MessageArg::Bool(true)});
    int after = 0;
    // Copies the jump count at the moment the callback runs: 1 if the bound calls came first, 0 if
    // they came later.
    b->onClick.Add([&] { after = receiver->jumps; });
    Tap({50, 50});
    EXPECT_EQ(receiver->jumps, 1);
    EXPECT_EQ(receiver->total, 5);
    EXPECT_FLOAT_EQ(receiver->scale, 0.25f);
    EXPECT_EQ(receiver->said, "Open Shop");
    EXPECT_TRUE(receiver->flag);
    EXPECT_EQ(after, 1) << "bound calls run before the C++ callbacks";

    // A call bound to a base type reaches a derived component.
    auto* loud = rt.CreateObject("Loud")->AddComponent<LoudReceiver>();
    // Replaces the whole list, so this tap leaves the first receiver alone and its jump count
    // stays at 1.
    calls = {{loud->GetObject(), "UiReceiver", "Add", MessageArg::Int(2)}};
    Tap({50, 50});
    EXPECT_EQ(loud->total, 2);

    // A call naming what the target does not have warns and the rest goes on.
    Log::Clear();
    // The failing call stands first on purpose: Jump still taking the count from 1 to 2 shows that
    // the list is not abandoned at the error.
    calls = {{target, "UiReceiver", "Fly", {}}, {target, "UiReceiver", "Jump", {}}};
    Tap({50, 50});
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    EXPECT_EQ(receiver->jumps, 2);
}

TEST_F(InputFixture, DisabledButtonsDoNothing) {
    int clicks = 0;
    Button* b = MakeButton("B", {0, 0, 100, 100}, &clicks);
    b->SetInteractable(false);
    Tap({50, 50});
    EXPECT_EQ(clicks, 0);
    // A click made from code passes the same check as a touch and reports the refusal with false.
    EXPECT_FALSE(b->Click());
    EXPECT_EQ(b->CurrentState(), Button::State::Disabled);

    b->SetInteractable(true);
    // The button's own flag is true again here, so whatever disables it now comes from the group
    // alone.
    auto* group = b->GetObject()->AddComponent<WidgetGroup>();
    group->SetInteractable(false);
    EXPECT_FALSE(b->IsInteractable()) << "a group that is not interactable disables the button";
    Tap({50, 50});
    EXPECT_EQ(clicks, 0);

    group->SetInteractable(true);
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
    // Runs the callbacks without any pointer, taking the count from 1 to 2.
    EXPECT_TRUE(b->Click());
    EXPECT_EQ(clicks, 2);
}

TEST_F(InputFixture, APanelThatBlocksInputCatchesThePointerAndAHiddenOneLetsItThrough) {
    int clicks = 0;
    MakeButton("Pause", {100, 100, 100, 100}, &clicks);
    Image* panel = Panel("Shop", {0, 0, 1280, 720});  // a later sibling: on top
    auto* group = panel->GetObject()->AddComponent<WidgetGroup>();
    Tap({150, 150});
    EXPECT_EQ(clicks, 0) << "the shown panel catches the touch";

    // Hidden as the game hides panels: opacity 0, not interactable, not blocking.
    group->SetAlpha(0);
    group->SetInteractable(false);
    group->SetBlocksInput(false);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);

    // A panel whose group blocks input but that has no image catches nothing.
    group->SetBlocksInput(true);
    // Blocking is back on but the image is off. It takes a drawn image to catch the pointer; the
    // group's flag does not do it alone.
    panel->SetEnabled(false);
    Tap({150, 150});
    EXPECT_EQ(clicks, 2);

    // A canvas with a higher sort order lies on top even though it was made first... or last.
    Object* loading = rt.CreateObject("Loading");
    // The full-screen image on this canvas covers Pause at order 10 and lies beneath it at -10.
    // The Shop image is still off, so the sort order alone decides between the two.
    loading->AddComponent<Canvas>()->SetSortOrder(10);
    Panel("Screen", {0, 0, 1280, 720}, loading);
    Tap({150, 150});
    EXPECT_EQ(clicks, 2);
    loading->GetComponent<Canvas>()->SetSortOrder(-10);
    Tap({150, 150});
    EXPECT_EQ(clicks, 3);
}

TEST_F(InputFixture, LaterSiblingsAndChildrenLieAboveEarlierOnes) {
    int first = 0, second = 0, child = 0;
    // First spans 100 to 300 and Second 200 to 400 across, so they share the strip from 200 to
    // 300, where the tap at 250 lands.
    Button* a = MakeButton("First", {100, 100, 200, 200}, &first);
    MakeButton("Second", {200, 100, 200, 200}, &second);
    Tap({150, 150});
    Tap({250, 150});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1) << "the overlap belongs to the later sibling";
    // A child button of the first, sticking out over the second: the child is above its
    // parent but still below the parent's later sibling.
    MakeButton("Child", {50, 0, 100, 50}, &child, a->GetObject());
    // Child covers 150 to 250 across on the screen. At 175 only its parent lies below it; at 225
    // Second is there as well and wins, which takes its count to 2.
    Tap({175, 120});
    EXPECT_EQ(child, 1);
    Tap({225, 120});
    EXPECT_EQ(child, 1);
    EXPECT_EQ(second, 2);
    // A label on a button catches the pointer and hands the click to the button.
    first = 0;
    // Label has an image but no button, so the click is passed up to the parent that has one.
    Panel("Label", {0, 150, 50, 50}, a->GetObject());
    Tap({120, 270});
    EXPECT_EQ(first, 1);
}

TEST_F(InputFixture, HiddenWidgetsTakeNoInput) {
    int clicks = 0;
    Button* b = MakeButton("Next", {0, 0, 100, 100}, &clicks);
    Image* image = b->GetObject()->GetComponent<Image>();
    // Each entry flips one switch: true hides the widget, false brings it back.
    struct Case {
        const char* name;
        std::function<void(bool)> hide;
    } cases[] = {
        {"inactive object", [&](bool h) { b->GetObject()->SetActive(!h); }},
        {"inactive parent", [&](bool h) { canvasObject->SetActive(!h); }},
        {"image not drawn", [&](bool h) { image->SetEnabled(!h); }},
        {"not a raycast target", [&](bool h) { image->SetRaycastTarget(!h); }},
        {"button disabled", [&](bool h) { b->SetEnabled(!h); }},
        {"canvas disabled", [&](bool h) { canvas->SetEnabled(!h); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        c.hide(true);
        Tap({50, 50});
        EXPECT_EQ(clicks, 0);
        // The second tap has to click again. That shows the switch alone stopped the first one,
        // and it leaves a working button for the next case.
        c.hide(false);
        Tap({50, 50});
        EXPECT_EQ(clicks, 1);
    }
}

// Writes down what the area reports as short strings, so a test compares the whole sequence: a
// missing, extra or misplaced event fails it. The area spans 100 to 700 by 100 to 400.
struct AreaFixture : InputFixture {
    PointerArea* area = nullptr;
    std::vector<std::string> events;
    void SetUp() override {
        InputFixture::SetUp();
        Image* image = Panel("Carousel", {100, 100, 600, 300});
        image->SetColor(Color::Clear());  // an invisible touch area
        area = image->GetObject()->AddComponent<PointerArea>();
        // Makes one recording callback per event. The inner lambda outlives this call, so it
        // copies the label pointer; the labels are string literals and stay valid.
        auto note = [this](const char* what) {
            return [this, what](const PointerData& d) {
                events.push_back(std::string(what) + " " + std::to_string(int(d.position.x)));
            };
        };
        area->onPointerEnter.Add(note("enter"));
        area->onPointerExit.Add(note("exit"));
        area->onPointerDown.Add(note("down"));
        area->onPointerUp.Add(note("up"));
        // Drags record the movement since the last report, not the position, so a step from 330 to
        // 310 reads "drag -20".
        area->onDrag.Add([this](const PointerData& d) {
            events.push_back("drag " + std::to_string(int(d.delta.x)));
        });
    }
};

TEST_F(AreaFixture, MouseEntersAndExitsAsItMoves) {
    // Bound calls hang on the area's events as they do on a button; the empty type name sends Jump
    // as a message.
    area->Calls(PointerArea::Event::Enter).push_back({receiver->GetObject(), "", "Jump", {}});
    Move({50, 50});
    Move({200, 200});
    Move({300, 200});
    EXPECT_EQ(ui->PointerPosition(), (Vec2{300, 200})) << "the pointer's screen position";
    EXPECT_EQ(area->PointersInside(), 1);
    Move({800, 200});
    Move({900, 200});
    // Moving on inside gives no second enter, and the exit carries the first position outside,
    // 800. The move to 900 adds nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"enter 200", "exit 800"}));
    EXPECT_EQ(receiver->jumps, 1);
    EXPECT_EQ(area->PointersInside(), 0);
}

TEST_F(AreaFixture, ATouchEntersWhenItLandsAndExitsWhenLifted) {
    // A finger does not hover before it lands, so the enter comes just ahead of the down, and
    // lifting it ends with the exit.
    Down({200, 200}, 3);
    Up({200, 200}, 3);
    EXPECT_EQ(events, (std::vector<std::string>{"enter 200", "down 200", "up 200", "exit 200"}));
    events.clear();
    Move({200, 200}, 4);  // a finger that is not down hovers nothing
    EXPECT_TRUE(events.empty());
}

TEST_F(AreaFixture, AWidgetAppearingUnderAStillMouseMakesItLeave) {
    Move({200, 200});
    auto* cover = Panel("Panel", {0, 0, 1280, 720});
    // No pointer event is sent here. The frame itself has to look again at what lies under the
    // resting mouse, and the exit reports its unchanged position.
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"enter 200", "exit 200"}));
    cover->GetObject()->SetActive(false);
    Frame();
    EXPECT_EQ(events.back(), "enter 200");
}

TEST_F(AreaFixture, DragsBeginPastTheThresholdAndCancelAPressUnderneath) {
    int clicks = 0;
    // A child of the area, so on the screen it spans 300 to 400 by 300 to 350 and the pointer at
    // 320, 320 is over both.
    MakeButton("Play", {200, 200, 100, 50}, &clicks, area->GetObject());
    // A small wobble keeps the click.
    Down({320, 320});
    // A move of 4 stays below the threshold; the 10 further down is past it.
    Move({324, 320});
    Up({324, 320});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"enter 320"})) << "no drag below the threshold";
    // A drag goes to the area and cancels the button's press.
    events.clear();
    Down({320, 320});
    // The first drag reports the full 10 from where the press began. The release at 320 is over
    // the button again, yet it neither clicks nor counts as another drag step.
    Move({330, 320});
    Move({310, 320});
    Up({320, 320});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"drag 10", "drag -20"}))
        << "the area gets the drag but not the press, which went to the button";
}

TEST_F(InputFixture, FingersPressButtonsIndependently) {
    int jump = 0, attack = 0;
    MakeButton("Jump", {0, 0, 100, 100}, &jump);
    MakeButton("Attack", {1000, 0, 100, 100}, &attack);
    // The second finger comes and goes while the first still holds Jump. Each press is kept by its
    // finger's number, so lifting one neither ends nor clicks the other's.
    Down({50, 50}, 1);
    Down({1050, 50}, 2);
    Up({1050, 50}, 2);
    EXPECT_EQ(attack, 1);
    EXPECT_EQ(jump, 0);
    Up({50, 50}, 1);
    EXPECT_EQ(jump, 1);
}

TEST_F(InputFixture, APressActsOnTouchDownOncePerTouchHoweverLongItIsHeld) {
    int clicks = 0, presses = 0;
    Button* b = MakeButton("Jump", {0, 0, 100, 100}, &clicks);
    b->PressCalls().push_back({receiver->GetObject(), "UiReceiver", "Jump", {}});
    // Reads the jump count when it runs, so 1 means that the bound call had already acted.
    b->onPress.Add([&] { presses = receiver->jumps; });
    Down({50, 50});
    EXPECT_EQ(receiver->jumps, 1) << "the bound call runs as the finger lands";
    EXPECT_EQ(presses, 1) << "bound calls run before the C++ callbacks";
    for (int i = 0; i < 30; ++i) Frame();
    Move({60, 60});
    EXPECT_EQ(receiver->jumps, 1) << "holding does not repeat";
    Up({60, 60});
    EXPECT_EQ(receiver->jumps, 1) << "nor does the release";
    EXPECT_EQ(clicks, 1) << "the click still comes on release";

    // A press that slides off and is released elsewhere has acted all the same.
    Down({50, 50});
    // The press had counted on landing, from 1 to 2; only the click is lost by letting go
    // elsewhere.
    Up({700, 500});
    EXPECT_EQ(receiver->jumps, 2);
    EXPECT_EQ(clicks, 1);

    // Two fingers, two presses; a disabled button takes none.
    Down({20, 20}, 1);
    // Lands while the first finger still holds the button and counts all the same: 2 becomes 4.
    Down({80, 80}, 2);
    EXPECT_EQ(receiver->jumps, 4);
    Up({20, 20}, 1);
    Up({80, 80}, 2);
    b->SetInteractable(false);
    Down({50, 50});
    Up({50, 50});
    EXPECT_EQ(receiver->jumps, 4);
    // Pressing from code is refused too while the button is disabled.
    EXPECT_FALSE(b->Press());
}

TEST_F(InputFixture, AClickMayRemoveItsOwnButton) {
    int clicks = 0;
    Button* b = MakeButton("Home", {0, 0, 100, 100}, &clicks);
    Object* o = b->GetObject();
    b->Calls().push_back({receiver->GetObject(), "UiReceiver", "Jump", {}});
    // Removes the object at once, in the middle of the button's own click. Nothing may use the
    // button after this callback, and the test itself reads only the counters from here on.
    b->onClick.Add([&] { rt.RemoveImmediate(o); });
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(receiver->jumps, 1);
    // Nothing is left at that place, so neither the callback nor the bound call runs a second
    // time.
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace eng::uitest
