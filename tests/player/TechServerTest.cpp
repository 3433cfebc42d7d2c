// The tech manager against the local test server's answers, on a whole client booted to Finished
// with the sample player: an upgrade reaches the stored record, the forge spins the served values
// or is refused for a weapon the record lacks, and a refused exchange is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "net/login/AccountSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/TechSystem.h"
#include "protocol/meta/items.h"
#include "protocol/meta/techs.h"
#include "support/screens/ScreenKit.h"
#include "support/ui/TipsLine.h"

namespace {

using testsupport::ScreenKit;

constexpr int32_t kBarracks = 101;  // level 1 in the sample player
constexpr int32_t kBarracksPiece = 3101;
constexpr int32_t kCannonWeapon = 3011;  // not in the sample player
constexpr int32_t kCannonWeaponPiece = 6011;

std::vector<std::string> RootRedTipLines() { return testsupport::RootRedTips(testsupport::TipLines::Made); }

TEST(TechServerTest, AnUpgradeReachesTheRecordAndTheForgeSpinsOnlyAWeaponTheRecordHolds) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    TechSystem& techs = *TechSystem::Instance;
    ItemSystem& items = *ItemSystem::Instance;
    ASSERT_EQ(techs.GetTechByType(kBarracks)->m_tech_level, 1);
    EXPECT_EQ(UIManager::Instance->techEvents(), &techs) << "the dialogs' road to the upgrades' end";

    // The pieces the upgrade takes, held on both ends: the server takes its price from its own record.
    items.AddItem(kBarracksPiece, 10, false);
    ASSERT_TRUE(kit.game().EditPlayer(std::stoll(AccountSystem::s_uid()), [](SprotoType::player::Player& player) {
        auto pieces = std::make_shared<SprotoType::player::Item>();
        pieces->id(kBarracksPiece);
        pieces->count(10);
        player.mutable_basic().mutable_items().insert_or_assign(kBarracksPiece, pieces);
    }));
    ASSERT_TRUE(techs.UpgradeTech(kBarracks, 0));
    const int32_t start = PlayerSystem::Instance->m_player->m_wokers.at(0).m_start_time;
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.RequestsOf(SprotoType::UpgradeTech::Tag).empty(); }));
    const std::string sent = kit.RequestsOf(SprotoType::UpgradeTech::Tag)[0].text;
    EXPECT_NE(sent.find("tech_type:101;"), std::string::npos) << sent;
    EXPECT_NE(sent.find("start_ts:" + std::to_string(start) + ";"), std::string::npos) << sent;

    // A reload shows the raised level; the job lived in memory only.
    const PlayerModel* before = PlayerSystem::Instance->m_player.get();
    PlayerSystem::Instance->LoadPlayer();
    ASSERT_TRUE(kit.StepUntil([&] { return PlayerSystem::Instance->m_player.get() != before; }));
    EXPECT_EQ(techs.GetTechByType(kBarracks)->m_tech_level, 2);
    EXPECT_TRUE(PlayerSystem::Instance->m_player->m_wokers.empty());

    std::vector<std::vector<int32_t>> spins;
    std::vector<int64_t> refusals;
    auto spun = techs.OnSpined.Subscribe(
        [&](std::vector<int32_t> slots, std::vector<Chest>, int32_t) { spins.push_back(slots); });
    auto refused = techs.OnForgeRefused.Subscribe([&](int64_t code) { refusals.push_back(code); });
    techs.CSForgeWeapon(kCannonWeapon, 1, true);
    ASSERT_TRUE(kit.StepUntil([&] { return !refusals.empty(); }));
    EXPECT_NE(refusals[0], 0);
    EXPECT_TRUE(spins.empty());

    // Unlocked by pieces and upgraded, the weapon reaches the record; then it spins.
    items.AddItem(kCannonWeaponPiece, 20, false);
    ASSERT_TRUE(techs.HasTechByType(kCannonWeapon)) << "unlocked as its pieces arrived";
    ASSERT_TRUE(techs.UpgradeTech(kCannonWeapon, 0));
    techs.CSForgeWeapon(kCannonWeapon, 1, true);
    ASSERT_TRUE(kit.StepUntil([&] { return !spins.empty(); }));
    EXPECT_EQ(spins[0], (std::vector<int32_t>{3, 6, 9}));
    EXPECT_EQ(refusals.size(), 1u);

    // The exchange is accepted; a refusal the test makes is told.
    items.AddItem(kBarracksPiece, 10, false);
    techs.ExchangeTower2CommonPiece(kBarracksPiece, 1, 5);
    ASSERT_TRUE(kit.StepUntilAnswered(SprotoType::ExchangeTowerPiece::Tag, 1));
    kit.Step(3);
    EXPECT_TRUE(RootRedTipLines().empty());
    kit.game().Answer<SprotoType::ExchangeTowerPiece>([](const auto&, const auto&) {
        SprotoType::ExchangeTowerPiece::response refusal;
        refusal.code(2);
        return refusal;
    });
    techs.ExchangeTower2CommonPiece(kBarracksPiece, 1, 5);
    ASSERT_TRUE(kit.StepUntil([&] { return !RootRedTipLines().empty(); }));
    EXPECT_EQ(RootRedTipLines(), (std::vector<std::string>{"exchange error"}));
}

}  // namespace
