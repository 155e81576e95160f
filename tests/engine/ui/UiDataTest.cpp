// Interface widgets built from scene data: every type and field through the type table, bound
// calls checked as they are read, and the built screen answering the pointer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "UiTestSupport.h"
#include "engine/base/Behaviour.h"
#include "engine/data/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetGroup.h"

namespace eng::uitest {
namespace {

// Stands at the far end of the bound calls. Each operation leaves its trace in its own field, so a
// test can tell which call arrived and with what: Pay takes a whole number, Note a string and
// Enter nothing, which also gives the argument checks something to mismatch.
struct Shopkeeper : Behaviour {
    int coins = 0;
    std::string note;
    bool inside = false;
    void Pay(int n) { coins += n; }
    void Note(const std::string& s) { note = s; }
    void Enter() { inside = true; }
    // Scene data can bind only the names listed here. "Steal" and "Fly" are missing from the
    // table, and the broken-call cases rely on that.
    static void Describe(TypeTable<Shopkeeper>& t) {
        t.Op("Pay", &Shopkeeper::Pay).Op("Note", &Shopkeeper::Note).Op("Enter", &Shopkeeper::Enter);
    }
};

// Builds a scene from JSON held in memory and drives it with pointer events. SetUp has to finish
// before Build: the font file must be on disk and the types registered, since the scene names
// both.
struct DataFixture : ::testing::Test {
    // The fixture's own address is part of the name, so two fixtures alive at once in a process
    // never share a directory.
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("ui_data_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    // Declared before the store and the loader because members are destroyed in reverse order: the
    // runtime outlives the loader that was built on it.
    Runtime rt;
    std::unique_ptr<AssetStore> assets;
    std::unique_ptr<SceneLoader> loader;
    // A plain pointer to the system; the unique_ptr itself is handed over to rt in SetUp.
    UiSystem* ui = nullptr;

    void SetUp() override {
        std::filesystem::create_directories(root / "fonts");
        // The explicit length 4 is needed because the literal begins with a null byte and would
        // otherwise give an empty string. With the 60 letters the file is 64 bytes long. The
        // temporary stream closes it at the end of the statement, before anything can load it.
        std::ofstream(root / "fonts/Game.ttf", std::ios::binary)
            << std::string("\0\1\0\0", 4) << std::string(60, 'x');
        assets = std::make_unique<AssetStore>(root.string());
        loader = std::make_unique<SceneLoader>(rt, *assets);
        // Registration is given this fixture's asset store, so it is repeated for every test
        // instead of once for the program.
        RegisterUi(TypeRegistry::Get(), *assets);
        TypeRegistry::Get().Register<Shopkeeper>("UiShopkeeper");
        ui = rt.AddSystem(std::make_unique<UiSystem>());
    }
    // The loader goes before the directory under it. The store and the runtime last until the
    // fixture itself is destroyed, which comes after this method.
    void TearDown() override {
        loader.reset();
        std::filesystem::remove_all(root);
    }

    /// A scene with a shop panel holding a buy button and a price label, a progress bar and a
    /// touch area; `call` is the buy button's one bound call.
    static nlohmann::json ShopScene(const nlohmann::json& call) {
        using nlohmann::json;
        // With both anchors and the pivot at 0, sizeDelta is the full size and anchoredPosition
        // the offset from the parent's corner, so the expected rectangles can be added up by hand.
        // The JSON library reads a list of pairs that start with strings as an object, while {0,
        // 0} stays an array.
        json corner = {{"type", "RectLayout"},
                       {"anchorMin", {0, 0}},
                       {"anchorMax", {0, 0}},
                       {"pivot", {0, 0}}};
        // Works on a copy of the corner layout, so one widget's position and size never carry over
        // to the next.
        auto at = [&](json pos, json size) {
            json l = corner;
            l["anchoredPosition"] = pos;
            l["sizeDelta"] = size;
            return l;
        };
        // The bare tree of names comes first, then a JSON patch adds a components array to each
        // object. The patch finds objects by index: /objects/1 is Canvas, and its children 0, 1
        // and 2 are Shop, Bar and Area. Reordering the tree or adding a sibling in front means
        // changing those paths too.
        return json::parse(R"({"objects": [
            {"name": "Keeper", "components": [{"type": "UiShopkeeper"}]},
            {"name": "Canvas", "components": [{"type": "Canvas", "sortOrder": 3}], "children": [
                {"name": "Shop", "children": [
                    {"name": "Buy", "children": [{"name": "Price"}]}]},
                {"name": "Bar", "children": [
                    {"name": "Fill Area", "children": [{"name": "Fill"}]}]},
                {"name": "Area"}]}]})")
            .patch(json::array({
                {{"op", "add"},
                 {"path", "/objects/1/children/0/components"},
                 {"value",
                  {at({100, 100}, {600, 400}),
                   {{"type", "Image"}, {"color", {0, 0, 0, 0.5}}},
                   {{"type", "WidgetGroup"},
                    {"alpha", 0.5},
                    {"interactable", true},
                    {"blocksInput", true},
                    {"ignoreParentGroups", false}}}}},
                {{"op", "add"},
                 {"path", "/objects/1/children/0/children/0/components"},
                 {"value",
                  {at({50, 50}, {200, 80}),
                   {{"type", "Image"},
                    {"fillMethod", "Vertical"},
                    {"fillOrigin", 1},
                    {"fillAmount", 0.5},
                    {"preserveAspect", false},
                    {"raycastTarget", true}},
                   {{"type", "Button"},
                    {"interactable", true},
                    {"targetImage", "Canvas/Shop/Buy"},
                    {"normalColor", {1, 1, 1}},
                    {"pressedColor", "#808080"},
                    {"disabledColor", {1, 1, 1, 0.25}},
                    {"onClick", {call}}}}}},
                {{"op", "add"},
                 {"path", "/objects/1/children/0/children/0/children/0/components"},
                 {"value",
                  {{{"type", "RectLayout"},
                    {"anchorMin", {0, 0}},
                    {"anchorMax", {1, 1}},
                    {"sizeDelta", {0, 0}}},
                   {{"type", "Text"},
                    {"text", "10"},
                    {"font", "fonts/Game.ttf"},
                    {"fontSize", 30},
                    {"alignment", "MiddleCenter"},
                    {"wrap", false},
                    {"lineSpacing", 1.2},
                    {"raycastTarget", false}}}}},
                {{"op", "add"},
                 {"path", "/objects/1/children/1/components"},
                 {"value",
                  {at({0, 0}, {400, 20}),
                   {{"type", "Slider"},
                    {"minValue", 0},
                    {"maxValue", 2},
                    {"value", 5},
                    {"wholeNumbers", false},
                    {"direction", "LeftToRight"},
                    {"interactable", false},
                    {"fillRect", "Canvas/Bar/Fill Area/Fill"},
                    {"handleRect", nullptr}}}}},
                {{"op", "add"},
                 {"path", "/objects/1/children/1/children/0/components"},
                 {"value",
                  {{{"type", "RectLayout"},
                    {"anchorMin", {0, 0}},
                    {"anchorMax", {1, 1}},
                    {"sizeDelta", {0, 0}}}}}},
                {{"op", "add"},
                 {"path", "/objects/1/children/1/children/0/children/0/components"},
                 {"value", {{{"type", "RectLayout"}, {"sizeDelta", {0, 0}}}, {{"type", "Image"}}}}},
                {{"op", "add"},
                 {"path", "/objects/1/children/2/components"},
                 {"value",
                  {at({800, 0}, {400, 400}),
                   {{"type", "Image"}, {"color", {1, 1, 1, 0}}},
                   {{"type", "PointerArea"},
                    {"onPointerEnter", {{{"target", "Keeper"}, {"operation", "Enter"}}}},
                    {"onPointerExit", json::array()},
                    {"onPointerDown", json::array()},
                    {"onPointerUp", json::array()},
                    {"onDrag", json::array()}}}}},
            }));
    }
    // Returns the loader's error text, which is empty on success. No scene file is written: the
    // path is only the name that error messages start with.
    std::string Build(const nlohmann::json& call) {
        std::string error;
        loader->BuildScene(ShopScene(call), "scenes/Shop.json", error);
        return error;
    }
    // Press and release each get a frame of their own, so a click is complete when this returns.
    void Tap(Vec2 p) {
        Input::Pointer(PointerPhase::Down, p);
        rt.Frame(1 / 60.f);
        Input::Pointer(PointerPhase::Up, p);
        rt.Frame(1 / 60.f);
    }
};

TEST_F(DataFixture, EveryWidgetTypeAndFieldIsReadFromSceneData) {
    std::string error = Build({{"target", "Keeper"},
                               {"component", "UiShopkeeper"},
                               {"operation", "Pay"},
                               {"argument", 10}});
    ASSERT_EQ(error, "");
    eng::Scene* scene = rt.ActiveScene();
    Object* buy = scene->Find("Canvas/Shop/Buy");
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(scene->Find("Canvas")->GetComponent<Canvas>()->SortOrder(), 3);
    // Shop starts at 100, 100 and Buy lies 50, 50 inside it, so its corner is at 150, 150.
    EXPECT_EQ(buy->GetComponent<RectLayout>()->ScreenRect(), (Rect{150, 150, 200, 80}));
    auto* image = buy->GetComponent<Image>();
    EXPECT_EQ(image->GetFillMethod(), FillMethod::Vertical);
    // Half filled from origin 1: the visible part begins at 0.5 of the height and covers the upper
    // half of the 0 to 1 range.
    EXPECT_EQ(image->VisiblePart(), (Rect{0, 0.5f, 1, 0.5f}));
    auto* button = buy->GetComponent<Button>();
    // The data gives an object path, and the field ends up holding the Image on that object.
    EXPECT_EQ(button->TargetImage(), image);
    // Colours may be hex strings as well as number lists: hex 80 is 128, so the channel is 128 /
    // 255, about 0.502.
    EXPECT_FLOAT_EQ(button->PressedColor().r, 128 / 255.0f);
    EXPECT_FLOAT_EQ(button->DisabledColor().a, 0.25f);
    auto* price = scene->Find("Canvas/Shop/Buy/Price")->GetComponent<Text>();
    EXPECT_EQ(price->GetText(), "10");
    // Asserted, not just expected, because the next line dereferences the font.
    ASSERT_NE(price->GetFont(), nullptr);
    EXPECT_EQ(price->GetFont()->path, "fonts/Game.ttf");
    EXPECT_EQ(price->FontSize(), 30);
    EXPECT_EQ(price->Alignment(), TextAlignment::MiddleCenter);
    EXPECT_FALSE(price->Wrap());
    EXPECT_FALSE(price->RaycastTarget());
    // Anchors from 0 to 1 with a zero sizeDelta make the label exactly as large as the button it
    // lies in.
    EXPECT_EQ(price->Layout()->ScreenRect(), (Rect{150, 150, 200, 80}));
    // Price has no group of its own; the 0.5 comes down from the group on Shop, two levels above.
    EXPECT_FLOAT_EQ(WidgetGroup::Effective(price->GetObject()).alpha, 0.5f);
    auto* slider = scene->Find("Canvas/Bar")->GetComponent<Slider>();
    // The data asks for 5 in a range from 0 to 2.
    EXPECT_FLOAT_EQ(slider->Value(), 2) << "clamped once the data is in";
    EXPECT_FALSE(slider->Interactable());
    // Fill has a zero sizeDelta of its own, so its width is the slider's doing: value 2 of 2 is
    // the whole of the 400 wide area.
    EXPECT_FLOAT_EQ(
        scene->Find("Canvas/Bar/Fill Area/Fill")->GetComponent<RectLayout>()->ScreenRect().width,
        400);

    auto* keeper = scene->Find("Keeper")->GetComponent<Shopkeeper>();
    // Inside Buy, which spans 150 to 350 by 150 to 230. Price covers the same rectangle but is no
    // raycast target, so the touch reaches the button.
    Tap({200, 200});
    EXPECT_EQ(keeper->coins, 10);
    // Area spans 800 to 1200 by 0 to 400. Its image has alpha 0 and still catches the pointer.
    Input::Pointer(PointerPhase::Move, {900, 100});
    rt.Frame(1 / 60.f);
    EXPECT_TRUE(keeper->inside);
}

// With no component named, the operation is looked up by name among what the target's components
// publish.
TEST_F(DataFixture, AMessageCallNeedsNoComponentType) {
    ASSERT_EQ(Build({{"target", "Keeper"}, {"operation", "Note"}, {"argument", "sold"}}), "");
    Tap({200, 200});
    EXPECT_EQ(rt.ActiveScene()->Find("Keeper")->GetComponent<Shopkeeper>()->note, "sold");
}

TEST_F(DataFixture, BrokenCallsAreReportedWithTheField) {
    using nlohmann::json;
    // The call to bind and a fragment that the error must contain; the rest of the wording is left
    // free.
    struct Case {
        json call;
        const char* says;
    } cases[] = {
        {{{"target", "Keeper"}, {"component", "UiShopkeeper"}, {"operation", "Steal"}},
         "UiShopkeeper has no operation \"Steal\""},
        {{{"target", "Keeper"}, {"component", "UiShopkeeper"}, {"operation", "Pay"}},
         "UiShopkeeper.Pay takes a whole number, the call gives no argument"},
        {{{"target", "Keeper"},
          {"component", "UiShopkeeper"},
          {"operation", "Pay"},
          {"argument", "ten"}},
         "takes a whole number, the call gives a string"},
        {{{"target", "Keeper"}, {"component", "Ghost"}, {"operation", "Pay"}},
         "unknown component type \"Ghost\""},
        {{{"target", "Nobody"}, {"operation", "Pay"}, {"argument", 1}}, "Nobody"},
        {{{"target", "Canvas"},
          {"component", "UiShopkeeper"},
          {"operation", "Pay"},
          {"argument", 1}},
         "\"Canvas\" has no UiShopkeeper component"},
        {{{"target", "Keeper"}, {"operation", "Fly"}},
         "no component of \"Keeper\" publishes \"Fly\""},
        {{{"target", "Keeper"}, {"operation", "Enter"}, {"argument", true}},
         "Enter takes no argument, the call gives true or false"},
        {{{"target", "Keeper"}, {"operation", "Enter"}, {"when", 1}}, "unknown key \"when\""},
        {{{"operation", "Enter"}}, "needs a \"target\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call.dump());
        // Every case has to fail: an empty error contains neither fragment, so a call accepted by
        // mistake shows up in both checks.
        std::string error = Build(c.call);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // The message must lead to the spot in the data: file, object path, field and index. The
        // index is 0 because the call is the button's only one.
        EXPECT_NE(error.find("scenes/Shop.json: Canvas/Shop/Buy: Button.onClick[0]"),
                  std::string::npos)
            << error;
    }
}

}  // namespace
}  // namespace eng::uitest
