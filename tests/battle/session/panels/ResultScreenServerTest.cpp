// The result screen on a whole client booted against the local test server: a campaign battle
// played by the automatic player ends on it, opened once by the end reply (152); the reply's two
// items and chest are credited once (the items by the sequence, the chest when the player takes
// it), after which the buttons come; the replay list asks for the stage's runs (155) and lists the
// three answered newest first; quit reaches the main screen through the scene switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/CampaignBattleRoad.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "modes/windows/RankRows.h"
#include "player/ItemSystem.h"
#include "protocol/battle/battle_log.h"
#include "protocol/battle/campaign.h"
#include "protocol/battle/pve_rank.h"
#include "protocol/player/markets.h"
#include "protocol/player/possessions.h"
#include "protocol/player/social.h"
#include "screens/common/MailTo.h"
#include "server/TestGameServer.h"
#include "support/screens/ScreenKit.h"

namespace {

using namespace std::chrono_literals;
using testsupport::ScreenKit;
namespace S = SprotoType;

std::shared_ptr<S::player::Item> ItemRecord(int32_t id, int32_t count) {
    auto item = std::make_shared<S::player::Item>();
    item->id(id);
    item->count(count);
    return item;
}

std::shared_ptr<S::pvp::PveRank> RankRecord(int64_t ts) {
    auto log = std::make_shared<S::battle::BattleLog>();
    log->version(Setting::RepVersion());
    log->log_id("log" + std::to_string(ts));
    auto player = std::make_shared<S::player::BasicPlayer>();
    player->name("p" + std::to_string(ts));
    player->uid(ts);
    auto rank = std::make_shared<S::pvp::PveRank>();
    rank->ts(ts);
    rank->player(player);
    rank->battle_log(log);
    return rank;
}

// Item rows of the sample that the battle's end does not touch otherwise: two plain ones, a third
// for the inside of a fixed chest, and the chest.
struct Rewards {
    int32_t first = 0, second = 0, chest = 0, inside = 0;
};

Rewards PickRewards() {
    const table::Config& config = *ResManager::Config;
    const table::CommonDefine* common = config.GetCommon();
    // Energy and the crystals move at every end; the others are credited to a system, not stacked.
    std::vector<int32_t> busy;
    for (ItemId id : {ItemId::Energy, ItemId::MuseumExpCard, ItemId::HeroExp, ItemId::SpeedItem, ItemId::WorkerBook,
                      ItemId::GemStone})
        busy.push_back(static_cast<int32_t>(id));
    if (common) busy.push_back(common->PveRepeatItemType);
    Rewards r;
    std::vector<int32_t> plain;
    for (const table::ItemDefine& row : config.Item) {
        const auto type = static_cast<ItemType>(row.item_type);
        if (type == ItemType::Chest && r.chest == 0) r.chest = row.id;
        if (type == ItemType::Other && std::find(busy.begin(), busy.end(), row.id) == busy.end())
            plain.push_back(row.id);
    }
    if (plain.size() >= 3) {
        r.first = plain[0];
        r.second = plain[1];
        r.inside = plain[2];
    }
    return r;
}

TEST(ResultScreenServer, AnAutoPlayedCampaignBattleEndsHereCreditsTheRewardsOnceListsTheRunsAndQuitsToMain) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    const Rewards r = PickRewards();
    ASSERT_TRUE(r.first && r.second && r.chest && r.inside) << "the sample's item rows";
    // The end reply as the server answers it, with two items and one chest.
    const auto endAnswer = kit.game().AnswerOf<S::PveBattleEnd>();
    ASSERT_TRUE(endAnswer);
    kit.game().Answer<S::PveBattleEnd>(
        [endAnswer, r](const server::Request& request, const S::PveBattleEnd::request& in) {
            S::PveBattleEnd::response end = endAnswer(request, in);
            end.items({ItemRecord(r.first, 3), ItemRecord(r.second, 4)});
            auto chest = std::make_shared<S::player::Chest>();
            chest->id(r.chest);
            chest->items({ItemRecord(r.inside, 5)});
            end.chests({chest});
            return end;
        });
    // The stage's runs, three of this version.
    kit.game().Answer<S::GetPveRank>([](const server::Request&, const S::GetPveRank::request& in) {
        S::GetPveRank::response reply;
        reply.pve_id(in.pve_id());
        reply.rank_player({RankRecord(100), RankRecord(300), RankRecord(200)});
        return reply;
    });
    ItemSystem* items = ItemSystem::Instance;
    const auto counts = [&] {
        return std::vector<int32_t>{items->GetItemCount(r.first), items->GetItemCount(r.second),
                                    items->GetItemCount(r.inside)};
    };
    const std::vector<int32_t> before = counts();

    clientapp::CampaignBattleRoad road;
    std::string why;
    ASSERT_TRUE(road.Start(why)) << why;
    int32_t endOpens = 0;
    const auto watch = [&] {
        road.AfterFrame();
        for (UIPanel opened : road.TakeOpened()) endOpens += opened == UIPanel::BattleEnd ? 1 : 0;
    };
    // The pop-ups the sequence waits for (a hero's or the museum's level-up), taken as a player would.
    const auto dismiss = [&] {
        if (UIManager::IsOpened(UIPanel::ShowHeroUp) && kit.IsActive("ShowHeroUp/ButtonOk"))
            kit.Click("ShowHeroUp/ButtonOk");
        if (UIManager::IsOpened(UIPanel::MuseumUp) && kit.IsActive("MuseumUp/Confirm")) kit.Click("MuseumUp/Confirm");
    };
    ASSERT_TRUE(kit.StepUntil(
        [&] {
            watch();
            return road.Ended();
        },
        120s));
    ASSERT_TRUE(kit.StepUntil(
        [&] {
            watch();
            return UIManager::IsOpened(UIPanel::BattleEnd);
        },
        20s));
    EXPECT_EQ(kit.RequestsOf(S::PveBattleEnd::Tag).size(), 1u);

    // The sequence hands over the loose items, then opens the chest; the buttons wait for it.
    ASSERT_TRUE(kit.StepUntil(
        [&] {
            watch();
            dismiss();
            return UIManager::IsOpened(UIPanel::Chest);
        },
        20s));
    EXPECT_FALSE(kit.IsActive("BattleEnd/LeftButtonGo"));
    EXPECT_EQ(counts(), (std::vector<int32_t>{before[0] + 3, before[1] + 4, before[2]}));
    ASSERT_TRUE(kit.Click("Chest/Model/Tap"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.IsActive("Chest/Window/ButtonOK"); }));
    ASSERT_TRUE(kit.Click("Chest/Window/ButtonOK"));
    ASSERT_TRUE(kit.StepUntil([&] {
        watch();
        return kit.IsActive("BattleEnd/LeftButtonGo");
    }));
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Chest));
    kit.Step(20);
    watch();
    EXPECT_EQ(counts(), (std::vector<int32_t>{before[0] + 3, before[1] + 4, before[2] + 5})) << "each once";
    EXPECT_EQ(endOpens, 1) << "opened once, by the end reply";

    // The replay list: one request, the three runs newest first, the newest selected.
    ASSERT_TRUE(kit.Click("BattleEnd/LeftButtonGo/ReplayList/Button_Replay"));
    ASSERT_TRUE(kit.StepUntilAnswered(S::GetPveRank::Tag, 1));
    std::vector<int64_t> times;
    ASSERT_TRUE(kit.StepUntil([&] {
        times.clear();
        engine::GameObject* rows = kit.Find("BattleEnd/Obj_Replay/VideoParent");
        for (int32_t i = 0; rows && i < rows->transform()->childCount(); ++i)
            if (auto* row = rows->transform()->GetChild(i)->gameObject()->GetComponent<PveRank>();
                row && row->gameObject()->activeSelf() && row->m_rank)
                times.push_back(row->m_rank->ts());
        return times.size() == 3;
    }));
    EXPECT_EQ(times, (std::vector<int64_t>{300, 200, 100}));
    kit.Step();
    auto* mail = kit.Find("BattleEnd/Obj_Replay/ReportVideoButton")->GetComponent<MailTo>();
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->m_args, (std::vector<MailValue>{"p300", int64_t{300}, "log300"}));
    EXPECT_EQ(kit.RequestsOf(S::GetPveRank::Tag).size(), 1u);

    // Quit: the scene switch, then the main screen.
    ASSERT_TRUE(kit.Click("BattleEnd/Bottom/Content/ButtonQuit"));
    ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::Main); }, 20s));
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::BattleEnd));
    EXPECT_EQ(counts(), (std::vector<int32_t>{before[0] + 3, before[1] + 4, before[2] + 5}));
}

}  // namespace
