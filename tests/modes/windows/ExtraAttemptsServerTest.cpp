// The climbing tower's panel and the level window's dungeon block on a whole client booted against
// the local test server with the sample player: the panel opens from the loaded record, a purchase
// pressed goes out (1430, 1429) and the server counts it as the client did, so a start that needs
// the bought attempt is accepted, and a reload gives the client back the counters and crystals it
// already showed.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "commerce/ShopToggle.h"
#include "commerce/panels/ShopController.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/ui/Toggle.h"
#include "modes/PvePanelArgs.h"
#include "modes/PveSystem.h"
#include "modes/windows/PrepareClimbController.h"
#include "modes/windows/PveController.h"
#include "net/NetManager.h"
#include "net/login/AccountSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "protocol/battle/climbing_tower.h"
#include "protocol/battle/dungeon.h"
#include "protocol/player/mode_state.h"
#include "protocol/player/personal.h"
#include "protocol/player/possessions.h"
#include "server/RecordEdits.h"
#include "support/screens/ScreenKit.h"
#include "support/ui/TipsLine.h"
#include "tests/modes/windows/WindowTestNames.h"

namespace {

namespace S = SprotoType;
using testsupport::ScreenKit;

// Both tower tests that buy reach the purchase through this path, and the refusal test also builds
// the play count's path from it.
constexpr const char* kClimb = "UIRoot/UIpanel/PrepareClimb/Window";
using windowtest::kWindow;

// What the purchases change, on either side.
struct Counters {
    // One side's view in one value. Signed 64-bit fields hold the record's counts and the client's
    // own counters alike, so a snapshot of either side compares directly with one of the other.
    int64_t buyClimb = 0, buyDungen = 0, climbLeft = 0, dungenLeft = 0, crystals = 0;
    // Compares all five fields, so an equality check also catches a purchase that changed a
    // counter it had no business with.
    bool operator==(const Counters&) const = default;
};

// Lets a failed comparison print the two snapshots in words; the refusal test also streams a
// snapshot into its failure message.
std::ostream& operator<<(std::ostream& os, const Counters& c) {
    return os << "bought climb " << c.buyClimb << ", dungeon " << c.buyDungen << "; left climb " << c.climbLeft
              << ", dungeon " << c.dungenLeft << "; crystals " << c.crystals;
}

// Reads three live sources: the bought counts from the player record, the attempts left from
// PveSystem, the crystals from ItemSystem. A purchase that updates just one of them shows up as a
// mismatch. The pointers are followed unchecked, so call it only after a successful boot.
Counters Client() {
    const S::player::Personal& personal = *PlayerSystem::Instance->m_player->playerData->personal();
    return {personal.buy_climb_count(), personal.buy_dungen_count(), PveSystem::Instance->ClimbingTower->count(),
            PveSystem::Instance->DungenAttackRemain, ItemSystem::Instance->GetItemCount(ItemId::Crystal)};
}

// Reads the stored record instead of anything the client holds. A missing player, personal or
// basic part gives all zeros, and so does a missing tower record or crystal item for its own
// field. Crystals are item 1 here, the same id the edits below credit.
Counters Server(ScreenKit& kit) {
    const auto stored = kit.game().PlayerOf(AccountSystem::Instance->m_user_id);
    if (!stored || !stored->personal() || !stored->basic()) return {};
    const S::player::Personal& personal = *stored->personal();
    const auto& items = stored->basic()->items();
    const auto crystal = items.find(1);
    return {personal.buy_climb_count(), personal.buy_dungen_count(),
            personal.climbing_tower() ? personal.climbing_tower()->count() : 0, personal.dungen_attend_remain(),
            crystal != items.end() && crystal->second ? crystal->second->count() : 0};
}

// The purchase box of a placed purchase opened and confirmed by presses.
void Buy(ScreenKit& kit, const std::string& at, int tag) {
    // Counted before the press so that a repeated purchase waits for its own answer: the second
    // 1430 of the reload test starts at 1 and waits for 2.
    const size_t before = kit.AnswersOf(tag).size();
    EXPECT_TRUE(kit.Click(at + "/ButtonBuy"));
    EXPECT_TRUE(kit.IsActive(at + "/Box"));
    EXPECT_TRUE(kit.Click(at + "/Box/ButtonConfirm"));
    // Waits for an answer, not for a success, so the refusal test can use this helper too. A
    // failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(kit.StepUntilAnswered(tag, before + 1)) << tag;
    EXPECT_FALSE(kit.IsActive(at + "/Box"));
}

// The level window's fight pressed; a dialog about empty line-up slots is confirmed.
void Fight(ScreenKit& kit, int startTag) {
    EXPECT_TRUE(kit.Click(std::string(kWindow) + "/Hor/ButtonFight"));
    kit.Step();
    // The dialog depends on the line-up, so its absence is no failure.
    if (UIManager::IsOpened(UIPanel::WinTwoButton)) {
        EXPECT_TRUE(kit.Click("UIRoot/UIpanel/WinTwoButton/Buttons/ButtonOK"));
    }
    // Waits for the first answer to this tag, which fits one start per tag on a given kit.
    ASSERT_TRUE(kit.StepUntilAnswered(startTag, 1)) << startTag;
}

PveArgs DungeonArgs() { return {.type = table::BattleType::Dungen}; }

// Follows one purchase through client, screen and server, then goes on to the start request from
// the same panel.
TEST(ExtraAttemptsServer, AClimbingPurchaseIsCountedByTheServerAndTheNextFloorReachesItsStart) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    kit.Open(UIPanel::PrepareClimb);
    kit.Step();
    auto* panel = UIManager::Instance->GetUI<PrepareClimbController>(UIPanel::PrepareClimb);
    ASSERT_NE(panel, nullptr);
    // The sample player passed floor 1 of 5: the next one is selected and can be fought.
    ASSERT_NE(panel->curData, nullptr);
    EXPECT_EQ(panel->curData->id, 2);
    EXPECT_TRUE(panel->curData->canFight);
    EXPECT_EQ(panel->levelList.size(), 9u);
    const Counters before = Client();
    // Both sides must agree before the purchase, or their agreement afterwards would prove nothing
    // about it.
    ASSERT_EQ(before, Server(kit));
    Buy(kit, std::string(kClimb) + "/BuyTicket", 1430);
    const Counters after = Client();
    EXPECT_EQ(after.buyClimb, before.buyClimb + 1);
    EXPECT_EQ(after.climbLeft, before.climbLeft + 1);
    EXPECT_EQ(after.crystals, before.crystals - 20);  // the sample's second price of the day
    // The bought attempt raises the count before the slash, while the 3 after it stays.
    EXPECT_EQ(kit.TextOf(std::string(kClimb) + "/PlayCount"), std::to_string(after.climbLeft) + "/3");
    EXPECT_EQ(Server(kit), after);

    // This press only opens the level window; the start goes out from that window's own fight
    // button.
    EXPECT_TRUE(kit.Click(std::string(kClimb) + "/Details/ButtonFight"));
    kit.Step();
    auto* window = UIManager::Instance->GetUI<PveController>(UIPanel::Pve);
    ASSERT_TRUE(window && UIManager::IsOpened(UIPanel::Pve));
    // The window can be open before its map info is there, so the fight is pressed only once it is
    // set.
    ASSERT_TRUE(kit.StepUntil([&] { return window->mapInfo != nullptr; }));
    kit.Step();
    Fight(kit, 182);
    EXPECT_NE(kit.RequestsOf(182).back().text.find("2"), std::string::npos) << kit.RequestsOf(182).back().text;
}

TEST(ExtraAttemptsServer, ADungeonPurchaseLetsTheServerAcceptTheStartOnceTheDaysFightsAreSpent) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    // The day's fights spent on both sides.
    ASSERT_TRUE(kit.game().EditPlayer(AccountSystem::Instance->m_user_id,
                                      [](S::player::Player& p) { p.mutable_personal().dungen_attend_remain(0); }));
    // The client keeps the remaining fights in two places, the player record and PveSystem. Both
    // are cleared before the window opens, so that it starts from zero.
    PlayerSystem::Instance->m_player->playerData->personal()->dungen_attend_remain(0);
    PveSystem::Instance->DungenAttackRemain = 0;
    UIManager::Open(DungeonArgs());
    kit.Step();
    const std::string block = std::string(kWindow) + "/PrepareDungen";
    ASSERT_TRUE(kit.IsActive(block));
    // Two characters cover the count and the slash, leaving the day's total out of the check.
    EXPECT_EQ(kit.TextOf(block + "/PlayTimes").substr(0, 2), "0/");
    const Counters before = Client();
    ASSERT_EQ(before, Server(kit));
    Buy(kit, block + "/BuyTicket", 1429);
    const Counters after = Client();
    EXPECT_EQ(after.buyDungen, before.buyDungen + 1);
    EXPECT_EQ(after.dungenLeft, 1);
    EXPECT_EQ(after.crystals, before.crystals - 20);
    EXPECT_EQ(kit.TextOf(block + "/PlayTimes").substr(0, 2), "1/");
    EXPECT_EQ(Server(kit), after);

    // With the day's fights at 0, the one attempt this start can use is the bought one.
    Fight(kit, 179);
    // Accepted: the server took the bought attempt (a refused start changes nothing).
    EXPECT_EQ(Server(kit).dungenLeft, 0);
}

TEST(ExtraAttemptsServer, AfterBothPurchasesAReloadGivesTheClientTheCountersItShowed) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    kit.Open(UIPanel::PrepareClimb);
    kit.Step();
    Buy(kit, std::string(kClimb) + "/BuyTicket", 1430);
    Buy(kit, std::string(kClimb) + "/BuyTicket", 1430);
    // The tower's panel is closed before the level window opens with the dungeon block.
    UIManager::Close(UIPanel::PrepareClimb);
    UIManager::Open(DungeonArgs());
    kit.Step();
    Buy(kit, std::string(kWindow) + "/PrepareDungen/BuyTicket", 1429);
    const Counters shown = Client();
    // The sample bought one of each before: 20 + 40 for the tower, 20 for the dungeon.
    EXPECT_EQ(shown.buyClimb, 3);
    EXPECT_EQ(shown.buyDungen, 2);

    // Kept only to compare addresses: the reload is done once m_player points to another object.
    // The old one must not be read through this pointer afterwards.
    const PlayerModel* before = PlayerSystem::Instance->m_player.get();
    PlayerSystem::Instance->LoadPlayer();
    ASSERT_TRUE(kit.StepUntil([&] { return PlayerSystem::Instance->m_player.get() != before; }));
    kit.Step();
    // Equal to the snapshot taken before the reload, so neither a lost nor a doubly counted
    // purchase would pass.
    EXPECT_EQ(Client(), shown);
    EXPECT_EQ(Server(kit), shown);
}

// Presses the box directly instead of calling Buy, which would wait for an answer to a request
// that is never sent.
TEST(ExtraAttemptsServer, TooFewCrystalsAskForTheShopsCrystalTabAndSendAndSpendNothing) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    // Only the client's count is lowered, below the price of 20. The server keeps its own, so this
    // test compares the client with itself.
    ItemSystem::Instance->SetItemCount(static_cast<int32_t>(ItemId::Crystal), 5);
    kit.Open(UIPanel::PrepareClimb);
    kit.Step();
    const Counters before = Client();
    const std::string buy = std::string(kClimb) + "/BuyTicket";
    EXPECT_TRUE(kit.Click(buy + "/ButtonBuy"));
    EXPECT_TRUE(kit.Click(buy + "/Box/ButtonConfirm"));
    ASSERT_TRUE(UIManager::IsOpened(UIPanel::WinTwoButton));
    EXPECT_TRUE(kit.Click("UIRoot/UIpanel/WinTwoButton/Buttons/ButtonOK"));
    ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::Shop); }));
    auto* shop = UIManager::Instance->GetUI<ShopController>(UIPanel::Shop);
    ASSERT_NE(shop, nullptr);
    // Guards the index below; an ASSERT is needed because reading past the list would be
    // undefined.
    ASSERT_GT(shop->Toggles.size(), static_cast<size_t>(ShopToggle::Crystal));
    EXPECT_TRUE(shop->Toggles[static_cast<size_t>(ShopToggle::Crystal)]->isOn());
    // Gives a late request time to appear before the log is checked for none.
    kit.Step(5);
    EXPECT_TRUE(kit.RequestsOf(1430).empty());
    EXPECT_EQ(Client(), before);
}

TEST(ExtraAttemptsServer, APurchaseTheServerRefusesIsUndoneAndTheScreenShowsTheCountsAgain) {
    struct Case {
        const char* name;
        bool dungeon;
    };
    for (const Case& c : {Case{"climbing tower", false}, Case{"dungeon", true}}) {
        SCOPED_TRACE(c.name);
        // A new kit for each case, so the second starts with its own boot and an empty list of
        // answers.
        ScreenKit kit;
        ASSERT_TRUE(kit.Boot()) << kit.BootError();
        // The server holds too few crystals for the price: it refuses what the client, holding
        // its own count, has already shown.
        ASSERT_TRUE(kit.game().EditPlayer(AccountSystem::Instance->m_user_id,
                                          [](S::player::Player& p) { server::Credit(p, 1, 9 - server::Held(p, 1)); }));
        std::string at;
        std::string shown;
        if (c.dungeon) {
            UIManager::Open(DungeonArgs());
            at = std::string(kWindow) + "/PrepareDungen";
            shown = at + "/PlayTimes";
        } else {
            kit.Open(UIPanel::PrepareClimb);
            at = kClimb;
            shown = at + "/PlayCount";
        }
        kit.Step();
        // Taken from the client alone, since the edit above has made the two sides differ in
        // crystals.
        const Counters before = Client();
        const std::string text = kit.TextOf(shown);
        const int tag = c.dungeon ? 1429 : 1430;
        Buy(kit, at + "/BuyTicket", tag);
        // The semicolon closes the number, so a code such as 10 would not match.
        EXPECT_NE(kit.AnswersOf(tag).back().text.find("code:1;"), std::string::npos) << kit.AnswersOf(tag).back().text;
        // The undo is waited for, as it need not be complete when the answer is logged.
        EXPECT_TRUE(kit.StepUntil([&] { return Client() == before; })) << Client();
        EXPECT_EQ(kit.TextOf(shown), text);
        const auto tips = testsupport::RootRedTips(testsupport::TipLines::Made);
        EXPECT_NE(std::find(tips.begin(), tips.end(), Corvane::UILocalize::Get("UI_TodayCannotBuy")), tips.end());
    }
}

// Each case leaves one reason to refuse: three bought with 1000 crystals runs past the prices,
// none bought with 9 crystals is short of the price, and -1 is no valid count.
TEST(ExtraAttemptsServer, TheServerRefusesAPurchasePastTheDaysPricesOrShortOfCrystals) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    struct Case {
        const char* name;
        int64_t bought, crystals;
        int tag;
    };
    for (const Case& c : {Case{"climb past the prices", 3, 1000, 1430}, Case{"dungeon past the prices", 3, 1000, 1429},
                          Case{"climb short of crystals", 0, 9, 1430}, Case{"dungeon short of crystals", 0, 9, 1429},
                          Case{"a negative count", -1, 1000, 1430}}) {
        ASSERT_TRUE(kit.game().EditPlayer(AccountSystem::Instance->m_user_id, [&c](S::player::Player& p) {
            p.mutable_personal().buy_climb_count(c.bought);
            p.mutable_personal().buy_dungen_count(c.bought);
            // Credits the difference, so the total ends at the case's number whatever was held:
            // with 100 held and 9 wanted, the credit is -91.
            server::Credit(p, 1, c.crystals - server::Held(p, 1));
        }));
        const Counters before = Server(kit);
        // One kit serves all the cases and its answers add up, so the third 1430 case waits for
        // the third answer.
        const size_t answers = kit.AnswersOf(c.tag).size();
        // Sent straight through NetManager, with no window whose own checks could stop the request
        // first.
        if (c.tag == 1429)
            NetManager::Instance->Send<S::BuyDungenCount>();
        else
            NetManager::Instance->Send<S::BuyClimbCount>();
        // Without this wait an unchanged record could just mean that the request had not been
        // handled yet.
        ASSERT_TRUE(kit.StepUntilAnswered(c.tag, answers + 1)) << c.name;
        EXPECT_EQ(Server(kit), before) << c.name;
    }
}

}  // namespace
