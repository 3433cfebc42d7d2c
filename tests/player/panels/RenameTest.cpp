// The rename dialog over the loaded sample player: the name rule (spaces and line breaks removed,
// 2 to 12 UTF-16 units, not well-formed UTF-8 refused as illegal), the price check, the replies
// and the head redrawn when the info panel changes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerPanelsFixture.h"
#include "protocol/meta/profile.h"

namespace playerpanelstest {
namespace {

// The tests play both sides of a rename. Press acts as the user and returns the requests recorded
// so far, and Reply hands an answer straight to the player's handler, so a test chooses the result
// code and the moment it arrives. Between the two the waiting overlay is up, and every test starts
// with the dialog already open.
class RenameTest : public PlayerPanelsFixture {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests may use Rename()
        // without a null check.
        ASSERT_NE(kit.Open(UIPanel::Rename), nullptr);
        kit.Step();
    }
    // Types the name and presses OK; the names sent so far.
    std::vector<std::string> Press(const std::string& name) {
        Rename()->m_input->SetText(name);
        EXPECT_TRUE(kit.Click("Rename/Window/ButtonOk"));
        return Sent(SprotoType::UseItemRename::Tag);
    }
    std::string Tips() { return kit.TextOf("Rename/Window/Tips"); }
    // The step after the handler lets the panels catch up before the caller checks them.
    void Reply(int32_t code) {
        SprotoType::UseItemRename::response reply;
        reply.code(code);
        players->OnUseItemReName(reply);
        kit.Step();
    }
    static std::string Repeat(const std::string& piece, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += piece;
        return out;
    }
};

TEST_F(RenameTest, TheNameRuleCountsUtf16UnitsWithoutSpacesAndLineBreaks) {
    const std::string tooLong = "The name may have 2 to 12 characters.";
    const std::string emoji = "\xF0\x9F\x98\x80";  // outside the basic plane: 2 units
    struct Case {
        std::string typed;
        bool sent;
        std::string tips;
    };
    // Counted after stripping: " a  b " becomes ab, the lower limit of 2, and five spaces become
    // 0. The letters a to m are 13, one too many, while the text with the line break has 14
    // characters and drops to 12. Six emoji make 12 units and seven make 14. The last two are
    // refused for their bytes: a lead byte with no continuation, and an encoded surrogate.
    const std::vector<Case> cases = {
        {" a  b ", true, ""},
        {"a", false, "A name has 2 to 12 characters."},
        {"     ", false, "A name has 2 to 12 characters."},
        {"abcdefghijklm", false, "A name has 2 to 12 characters."},
        {"ab\r\ncdefghijkl", true, ""},
        {Repeat(emoji, 6), true, ""},
        {Repeat(emoji, 7), false, "A name has 2 to 12 characters."},
        {"ab\xC3(cd", false, "The name may not contain \"\"."},
        {"ab\xED\xA0\x80", false, "The name may not contain \"\"."},
    };
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The dialog is shared by all cases, so a tip left from the case before could satisfy or
        // spoil this one's check.
        Rename()->m_tips->SetText("");
        const std::vector<std::string> names = Press(c.typed);
        EXPECT_EQ(names.size(), sent + (c.sent ? 1 : 0));
        // Press returns the whole history, so a case is judged by how much the list grew.
        sent = names.size();
        EXPECT_EQ(Tips(), c.tips);
        EXPECT_EQ(WaitingShown(), c.sent);
        // Takes the waiting overlay down for the next case. Code 7 keeps the dialog open and the
        // name unchanged, where 0 would close it and end the loop's use of it.
        if (c.sent) Reply(7);
    }
    const std::vector<std::string> names = Sent(SprotoType::UseItemRename::Tag);
    ASSERT_EQ(names.size(), 3u);
    // The request carries the stripped name, not the text as typed.
    EXPECT_NE(names[0].find("name:ab;"), std::string::npos) << names[0];
    EXPECT_NE(names[1].find("name:abcdefghijkl;"), std::string::npos) << names[1];
}

TEST_F(RenameTest, APlayerWhoCannotPaySeesTheCrystalTipAndNothingIsSent) {
    // The second rename costs 100 crystals; the sample player has made one.
    ASSERT_EQ(Player().m_rename_count, 1);
    EXPECT_EQ(kit.TextOf("Rename/Window/ButtonOk/Cost"), "100");
    EXPECT_EQ(Rename()->m_image_cost->spriteName(), "Icon_Item_1");
    // Leaves 99 crystals, one short of the price.
    ASSERT_TRUE(items->UseItem(kCrystal, Held(kCrystal) - 99, false));
    EXPECT_TRUE(Press("Ranger").empty());
    EXPECT_EQ(Tips(), "Not enough crystals.");
    EXPECT_FALSE(WaitingShown());
}

TEST_F(RenameTest, EachReplyCodeHasItsEffect) {
    // The info panel is opened as well so that the accepted rename can be seen on it after the
    // dialog has closed.
    ASSERT_NE(kit.Open(UIPanel::InfoPlayer), nullptr);
    ASSERT_NE(kit.Open(UIPanel::Rename), nullptr);
    kit.Step();
    struct Case {
        int32_t code;
        std::string tips;
    };
    // None of these codes closes the dialog or changes the name, so all three run in the same
    // dialog.
    for (const Case& c : std::vector<Case>{{1, "That name is taken."}, {2, "That name is not allowed."}, {7, ""}}) {
        SCOPED_TRACE(c.code);
        Rename()->m_tips->SetText("");
        Press("Taken");
        Reply(c.code);
        EXPECT_FALSE(WaitingShown());
        EXPECT_EQ(Tips(), c.tips);
        EXPECT_TRUE(UIManager::IsOpened(UIPanel::Rename));
        EXPECT_EQ(Player().m_name, "Returning Ranger");
    }
    // Taken after the refused replies, so the difference of 100 below belongs to the accepted
    // rename alone.
    const int32_t crystals = Held(kCrystal);
    Press("Fresh");
    Reply(0);
    EXPECT_FALSE(WaitingShown());
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Rename));
    EXPECT_EQ(kit.TextOf("InfoPlayer/Window/Name"), "Fresh");
    EXPECT_EQ(Player().m_name, "Fresh");
    EXPECT_EQ(Held(kCrystal), crystals - 100);
    ASSERT_FALSE(tipsController->m_list_tips.empty());
    EXPECT_EQ(tipsController->m_list_tips.back()->m_text_normal->text(), "Your name is changed.");
}

TEST_F(RenameTest, AHeadChangedInTheInfoPanelRedrawsTheOpenDialog) {
    EXPECT_EQ(Rename()->Image_Head->spriteName(), "Icon_Item_14001");
    ASSERT_NE(kit.Open(UIPanel::InfoPlayer), nullptr);
    kit.Step();
    EXPECT_TRUE(kit.Click("InfoPlayer/Window/ButtonPlayer"));
    InfoPlayerController* info = Info();
    HeadFrameIcon* storm = nullptr;
    // The chooser's entries are searched by item id, so the test does not depend on their order.
    for (HeadFrameIcon* entry : info->NeedDestoryOnUpdate)
        if (entry->ItemID == kHeadStorm) storm = entry;
    ASSERT_NE(storm, nullptr);
    storm->Toggle_Select->SetIsOn(true);
    EXPECT_TRUE(kit.Click("InfoPlayer/Chooser/ButtonReplaceHead"));
    SprotoType::UpdateHeadPortrait::response reply;
    reply.code(0);
    // The reply carries only a code, so the new head comes from the choice made in the chooser. No
    // step follows before the check: the dialog must redraw within this call.
    players->SC_ChangeHead(reply);
    EXPECT_EQ(Rename()->Image_Head->spriteName(), "Icon_Item_14002");
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::Rename));
}

TEST(RenameUnitsTest, Utf16UnitsCountsSurrogatePairsTwiceAndRefusesIllFormedText) {
    EXPECT_EQ(playerpanels::Utf16Units("ab"), 2u);
    // Five bytes but two characters, which shows that bytes are not what is counted.
    EXPECT_EQ(playerpanels::Utf16Units("\xC3\xA9\xE4\xB8\xAD"), 2u);
    EXPECT_EQ(playerpanels::Utf16Units("\xF0\x9F\x98\x80"), 2u);
    // In order: two overlong forms, an encoded surrogate, a value above U+10FFFF, a sequence cut
    // short and a lone continuation byte.
    for (const char* bad : {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF0\x9F\x98", "\x80"})
        EXPECT_FALSE(playerpanels::Utf16Units(bad).has_value()) << bad;
}

}  // namespace
}  // namespace playerpanelstest
