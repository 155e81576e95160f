/*
 * Clicks a button built from scene data and records which addresses reach the platform's URL
 * opener, so nothing is really opened. SetUp swaps in an opener that appends to a list and reports
 * success, and each test compares that list after one click. The opener belongs to the whole
 * process, so TearDown has to take it out again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "engine/ui/Button.h"
#include "game/services/ShowLinkGame.h"

namespace {

using servicetest::Json;

class ShowLinkGameTest : public servicetest::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        eng::Platform::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // The opener holds this fixture's address, so it must go before the fixture does.
        eng::Platform::SetUrlOpener(nullptr);
        ServicesTest::TearDown();
    }
    /// A button whose click is bound to OpenLink, as the menu's scene data binds it.
    eng::Button* LinkButton(const std::string& link) {
        Json link_component = {{"type", "ShowLinkGame"}};
        // An empty link leaves the field out of the data altogether, so the component keeps its
        // own default.
        if (!link.empty()) link_component["linkGame"] = link;
        Build({{{"name", "More Games"},
                {"components",
                 {{{"type", "Image"}},
                  link_component,
                  {{"type", "Button"},
                   {"onClick",
                    {{{"target", "More Games"},
                      {"component", "ShowLinkGame"},
                      {"operation", "OpenLink"}}}}}}}}});
        return rt->FindObject("More Games")->GetComponent<eng::Button>();
    }

    std::vector<std::string> opened;
};

TEST_F(ShowLinkGameTest, TheButtonOpensItsLink) {
    eng::Button* button = LinkButton("https://play.google.com/store/apps/details?id=game.runner");
    ASSERT_TRUE(button->Click());
    EXPECT_EQ(opened, std::vector<std::string>{
                          "https://play.google.com/store/apps/details?id=game.runner"});
}

TEST_F(ShowLinkGameTest, AnEmptyLinkDoesNothing) {
    eng::Button* button = LinkButton("");
    // Drops lines logged while building, so the check below sees only the click's.
    eng::Log::Clear();
    ASSERT_TRUE(button->Click());
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(eng::Log::Lines().empty());
}

TEST_F(ShowLinkGameTest, LinksOtherThanWebAndStoreAreRefused) {
    eng::Button* button = LinkButton("file:///etc/passwd");
    ASSERT_TRUE(button->Click());
    EXPECT_TRUE(opened.empty());
}

}  // namespace
