// Reload equals play: a booted client performs the meta-game actions a player can take, one of each
// family of requests, against the local test server; then the game is closed and opened again and
// the player logs in anew. The player the new load builds must be the player play left, field by
// field: whatever the client changed ahead of a reply that the server did not keep (or kept
// otherwise) shows here as a difference, naming its field. It is to the meta game what the battle
// gate's replay is to the battle.
//
// The clocks of both ends stand still, so that regeneration and countdowns do not move between
// the two pictures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CampaignBattleRoad.h"
#include "battle/session/panels/BattleEndController.h"
#include "commerce/ShopToggle.h"
#include "commerce/SignSystem.h"
#include "commerce/TaskSystem.h"
#include "commerce/panels/MarketShopIcon.h"
#include "core/GameTime.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/PveSystem.h"
#include "museum/MuseumSystem.h"
#include "net/NetManager.h"
#include "net/login/AccountSystem.h"
#include "player/CardSetSystem.h"
#include "player/HeroSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/RuneSystem.h"
#include "player/TechSystem.h"
#include "protocol/battle/daily_zone.h"
#include "protocol/meta/items.h"
#include "protocol/meta/mail.h"
#include "protocol/meta/museum.h"
#include "protocol/meta/profile.h"
#include "protocol/meta/shop.h"
#include "protocol/meta/tasks.h"
#include "protocol/meta/techs.h"
#include "protocol/player/player.h"
#include "protocol/player/possessions.h"
#include "pvp/MailSystem.h"
#include "pvp/PvpSystem.h"
#include "support/screens/PlayerModelFields.h"
#include "support/screens/ScreenKit.h"

using testsupport::ScreenKit;

namespace reloadequalsplay {

// A second of the sample's era: both clocks stay on it for the whole test.
constexpr int64_t kStill = 1700050000;

// What the game keeps only on the client, or builds anew at every load, so that a reload may show
// it otherwise than play left it.
const std::vector<std::string> kRebuiltAtLoad = {
    // Jobs and workers exist only in the client's memory: the player model makes both lists empty
    // at every load (the worker hired and the tech's job of play are gone after the reload).
    "player.m_wokers",
    "player.m_worker_list",
    // The gem-stone exchanges known to the client count from 0 after each log-in; the server's
    // count answers the next exchange.
    "player.BuyCoinCount",
    // The first-sight markers of heads and frames live on the client for its run.
    "player.m_NewGetHead",
    "player.m_NewGetFrame",
    // The device seconds since start-up when the energy part was read.
    "player.timeSpace",
    // A rune's use number is the record's status as the load gave it; in play the rune's use is
    // followed by its in-use mark.
    "player.m_rune_info[*].UseNumber",
};

// One action of a family: it runs through the managers as the screens call them, then the
// frames run until the server has received `tag` once more (and, for a request with a reply,
// answered it and the client has read it).
struct Action {
    const char* family;
    int tag;
    bool replied;
    std::function<void()> act;
};

// Plays a check point's battle with the automatic player until its result screen has run its
// sequence (the screen gives the battle's gains to the player) and closes it.
void PlayToTheResultScreen(ScreenKit& kit, int32_t checkPoint, int endTag) {
    SCOPED_TRACE("modes' ends: check point " + std::to_string(checkPoint) + " played to its end");
    UIManager::CloseAll();
    kit.Step(3);
    const size_t answered = kit.AnswersOf(endTag).size();
    clientapp::CampaignBattleRoad road(checkPoint);
    std::string why;
    ASSERT_TRUE(road.Start(why)) << why;
    ASSERT_TRUE(kit.StepUntil(
        [&] {
            road.AfterFrame();
            return road.Ended();
        },
        std::chrono::seconds(120)));
    ASSERT_TRUE(kit.StepUntilAnswered(endTag, answered + 1, std::chrono::seconds(30)));
    // The sequence ends by releasing the buttons, after the player has opened the chests the end
    // handed out on the chest panel.
    const auto released = [] {
        auto* end = UIManager::Instance ? UIManager::Instance->GetUI<BattleEndController>(UIPanel::BattleEnd) : nullptr;
        return end && UIManager::IsOpened(UIPanel::BattleEnd) && end->LeftButtonGo && end->LeftButtonGo->activeSelf();
    };
    for (int chests = 0; chests < 4 && !released(); ++chests) {
        ASSERT_TRUE(
            kit.StepUntil([&] { return released() || UIManager::IsOpened(UIPanel::Chest); }, std::chrono::seconds(60)))
            << "the result screen's sequence ends";
        if (!UIManager::IsOpened(UIPanel::Chest)) break;
        ASSERT_TRUE(kit.Click("Chest/Model/Tap"));
        ASSERT_TRUE(kit.StepUntil([&] { return kit.IsActive("Chest/Window/ButtonOK"); }));
        kit.StepSeconds(1);
        ASSERT_TRUE(kit.Click("Chest/Window/ButtonOK"));
        kit.Step(3);
    }
    ASSERT_TRUE(kit.StepUntil(released, std::chrono::seconds(10))) << "the buttons are released";
    clientapp::SetAutomaticPlayer(*road.Side(), false);
    UIManager::CloseAll();
    kit.Step(3);
}

TEST(ReloadEqualsPlay, AfterEachFamilyOfActionsTheNextLoadShowsThePlayerPlayLeft) {
    ScreenKit kit;
    kit.game().SetStillClock(kStill);
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    // The sample player with the pieces a tech upgrade and a rune upgrade take, two experience
    // books, and today's sign-in not yet claimed, loaded anew.
    ASSERT_TRUE(kit.game().EditPlayer(std::stoll(AccountSystem::s_uid()), [](SprotoType::player::Player& player) {
        for (auto [id, count] : {std::pair{3101, 50}, {16301, 5}, {1101, 2}}) {
            auto stack = std::make_shared<SprotoType::player::Item>();
            stack->id(id);
            stack->count(count);
            player.mutable_basic().mutable_items().insert_or_assign(id, stack);
        }
        player.mutable_basic().sign_symbol(0);
        // No interrupted battle: the resume offer, which the level window makes before a start,
        // is not among these actions.
        player.mutable_personal().unfinish_pve_id(0);
        player.mutable_personal().unfinish_log(nullptr);
    }));
    kit.Restart();
    ASSERT_TRUE(kit.Boot()) << kit.BootError();

    const Action actions[] = {
        {"items and goods: energy goods bought", SprotoType::BuyGoods::Tag, true,
         [] { ItemSystem::Instance->CSBuyGoods(111); }},
        {"workers: a worker hired with the worker goods", SprotoType::BuyGoods::Tag, true,
         [] { ItemSystem::Instance->CSBuyGoods(121); }},
        {"shop and markets: a black market offer bought", SprotoType::BuyBlackMarketGoods::Tag, true,
         [&kit] {
             // The market's cell buys as its confirmation does: counted at once, charged and
             // credited on the reply.
             UIController* shop = kit.Open(UIPanel::Shop, {ShopToggle::BlackShop});
             ASSERT_NE(shop, nullptr);
             kit.Step();
             MarketShopIcon* offer = nullptr;
             for (MarketShopIcon* cell : shop->gameObject()->GetComponentsInChildren<MarketShopIcon>(true))
                 if (cell->m_market_type == 0 && cell->m_row_id == 1) offer = cell;
             ASSERT_NE(offer, nullptr);
             offer->Buy();
         }},
        {"shop and markets: gem stones bought with crystals", SprotoType::CrystalBuyCoin::Tag, true,
         [] { PlayerSystem::Instance->CS_CrystalBuyCoin(); }},
        {"heroes: another skin put on", SprotoType::ChangeHeroSkin::Tag, true,
         [] { HeroSystem::Instance->CS_ChangeHeroSkin(10011, 1001); }},
        {"heroes: experience books fed to a hero", SprotoType::UseItemExpBook::Tag, false,
         [] {
             const std::shared_ptr<HeroModel> hero = HeroSystem::Instance->GetHero(1002);
             ASSERT_NE(hero, nullptr);
             EXPECT_TRUE(HeroSystem::Instance->UseExpBook(*hero, 1101, 2));
         }},
        {"techs and towers: a tech upgraded", SprotoType::UpgradeTech::Tag, false,
         [] { EXPECT_TRUE(TechSystem::Instance->UpgradeTech(101, 0)); }},
        {"runes: a rune upgraded for its price", SprotoType::RuneUpgrade::Tag, true,
         [] { EXPECT_TRUE(RuneSystem::Instance->PayRuneUpgrade(1603010)); }},
        {"runes: a rune set in a weapon", SprotoType::EmbedRune::Tag, true,
         [] { RuneSystem::Instance->CSEmbedRune(1, 1, 1603010); }},
        {"teams: another hero in the line-up", SprotoType::RefreshCardSet::Tag, false,
         [] { CardSetSystem::Instance->ReplaceHero(1002, false); }},
        {"tasks and sign-in: the day's first task stage claimed", SprotoType::DrawDailyTaskReward::Tag, true,
         [] { TaskSystem::Instance->CSGetDailyTaskReward(1); }},
        {"tasks and sign-in: today's sign-in claimed", SprotoType::SignGetReward::Tag, true,
         [] {
             EXPECT_FALSE(SignSystem::Instance->SignSymbol);
             SignSystem::Instance->CS_SignGet();
         }},
        {"mail: a mail's attachments claimed", SprotoType::MailReceive::Tag, true,
         [] {
             const pvp::MailModel& mail = MailSystem::Instance->m_mails.at("m-2");
             for (const auto& [id, count] : mail.m_attachment) ItemSystem::Instance->AddItem(id, count, false);
             MailSystem::Instance->ReceiveMail("m-2");
         }},
        {"museum: a facility upgraded", SprotoType::MuseumUpgradeFacility::Tag, false,
         [] {
             // The facility panel's success: it reports the upgrade.
             EXPECT_EQ(MuseumSystem::Instance->UpgradeFacility(
                           2,
                           [](int32_t) {
                               SprotoType::MuseumUpgradeFacility::request request;
                               request.type(2);
                               NetManager::Instance->SendToServer(&request, SprotoType::MuseumUpgradeFacility::Tag);
                           },
                           false),
                       0);
         }},
        {"museum: the waiting statue placed", SprotoType::MuseumActiveStatue::Tag, false,
         [] { EXPECT_TRUE(MuseumSystem::Instance->ActiveStatue(5)); }},
        {"museum: the silver collected", SprotoType::MuseumCollectSilver::Tag, false,
         [] {
             // The museum screen's collect: it reports what the collect gave.
             const int32_t count = MuseumSystem::Instance->CollectSilver(GameTime::GameSystemTime(), false);
             ASSERT_GE(count, 1);
             SprotoType::MuseumCollectSilver::request request;
             request.time(MuseumSystem::Instance->museum->collect_time());
             request.count(count);
             NetManager::Instance->SendToServer(&request, SprotoType::MuseumCollectSilver::Tag);
         }},
        {"PvP rewards: a groove bought", SprotoType::PvpBuySlot::Tag, true,
         [] { PvpSystem::Instance->CSGetPvpBuySlot(2); }},
        {"modes' ends: a daily zone swept", SprotoType::InstanceZoneSweep::Tag, true,
         [&kit] {
             // From the daily zones' window, which spends the play's energy on the reply.
             UIManager::CloseAll();
             ASSERT_NE(kit.Open(UIPanel::DailyEvent), nullptr);
             kit.Step();
             DailyInstanceZoneSystem::Instance->CSInstanceZoneSweep(1, 1);
         }},
    };
    for (const Action& action : actions) {
        SCOPED_TRACE(action.family);
        const size_t sent = kit.RequestsOf(action.tag).size();
        const size_t answered = kit.AnswersOf(action.tag).size();
        action.act();
        if (!kit.StepUntil([&] { return kit.RequestsOf(action.tag).size() > sent; })) {
            ADD_FAILURE() << "nothing sent";
            continue;
        }
        if (action.replied && !kit.StepUntilAnswered(action.tag, answered + 1)) ADD_FAILURE() << "no reply read";
        kit.Step(3);
    }

    // The tech's upgrade job ends on the client's clock (its museum experience comes with the
    // end); a reload would start without the job.
    kit.StepSeconds(65);
    // Modes' ends: a campaign battle played by the automatic player to its end, whose result
    // screen spends the energy, adds the museum experience and crystals and counts the attempt.
    const auto attempts = [] {
        const auto& counts = PveSystem::Instance->PveChallengeDict;
        return counts.contains(clientapp::CampaignBattleRoad::kFirstCheckPoint)
                   ? counts.at(clientapp::CampaignBattleRoad::kFirstCheckPoint)
                   : 0;
    };
    const int64_t attemptsBefore = attempts();
    PlayToTheResultScreen(kit, clientapp::CampaignBattleRoad::kFirstCheckPoint, SprotoType::PveBattleEnd::Tag);
    EXPECT_EQ(attempts(), attemptsBefore + 1) << "the result screen counted the attempt";
    // A side mode's end: an endless battle of check point 1071, which the automatic player plays
    // until the side falls; its result screen keeps the best wave and score and spends the energy.
    PlayToTheResultScreen(kit, 1071, SprotoType::PveSeasonBattleEnd::Tag);
    const testsupport::PlayerFields played = testsupport::CurrentPlayerFields();
    ASSERT_FALSE(played.empty());
    kit.Restart();
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    const testsupport::PlayerFields reloaded = testsupport::CurrentPlayerFields();
    std::string report;
    for (const std::string& line : testsupport::FieldDifferences(played, reloaded, kRebuiltAtLoad))
        report += "\n  " + line;
    EXPECT_EQ(report, "") << "the reload shows another player than play left (played -> reloaded):";
}

}  // namespace reloadequalsplay
