#pragma once
// The PvE mode manager among the managers it reaches, on the panel test kit (panel manager,
// network manager with a recording sink, texts, floating tips): a campaign built in code, a loaded
// player model the tests fill directly, a recording battle-end panel and the screens' views.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "base/Log.h"
#include "battle/session/BattleSystem.h"
#include "config/XTable.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/ui/UIBuilder.h"
#include "modes/PveSystem.h"
#include "modes/PveViews.h"
#include "museum/MuseumSystem.h"
#include "player/CardSetSystem.h"
#include "player/HeroSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/RuneSystem.h"
#include "protocol/SprotoField.h"
#include "support/ClientParts.h"
#include "support/ui/PanelKit.h"
#include "support/ui/RecordingPanel.h"
#include "support/ui/TipsLine.h"
#include "tests/config/ConfigFixture.h"

namespace pvetest {

// The battle-end panel as a recorder of its opens and their arguments.
using EndPanel = testsupport::RecordingPanel;

struct Views : PveMainScreenView, PvePrepareView, PveMapCloudView {
    int refreshes = 0;
    std::vector<int64_t> sweepCodes;
    SprotoType::PveBattleSweep::response lastSweep;
    int32_t unlockedChapter = 2;
    void RefreshCheckPoint() override { ++refreshes; }
    void OnSweepDone(const SprotoType::PveBattleSweep::response& reply) override {
        sweepCodes.push_back(reply.code());
        lastSweep = reply;
    }
    bool IsUnlockedByChapterId(int32_t chapter) const override { return chapter == unlockedChapter; }
    void Load(engine::GameObject&) override {}
    std::optional<int32_t> GetCanUnlockCloud() const override { return std::nullopt; }
    void UnlockBigLevel(int32_t) override {}
    void MoveCloud(int32_t, float) override {}
    bool IsUnlocked(int32_t chapter) const override { return chapter < 2 || IsUnlockedByChapterId(chapter); }
};

// Chapter 0: the tutorial level 1. Chapter 1: 101 with difficulties 1 to 4, 102, the crystal
// check point 103 (grades at 3, 5 and 8 stars), the endless levels 104 (wave rewards at 2, 5, 6
// and 7) and 105 (none). Chapter 2: 201, needing 3 stars and museum level 2. A season level
// 10105 outside the level index. `more` adds rows of a test's own.
inline std::unique_ptr<table::Config> Campaign(const std::function<void(table::ConfigTables&)>& more = {}) {
    return tabletest::Prepared([&](table::ConfigTables& t) {
        for (auto [id, level, difficult] : {std::tuple{11, 1, 1},
                                            {1011, 101, 1},
                                            {1014, 101, 2},
                                            {1015, 101, 3},
                                            {1016, 101, 4},
                                            {1021, 102, 1},
                                            {1031, 103, 5},
                                            {1041, 104, 0},
                                            {1051, 105, 0},
                                            {2011, 201, 1},
                                            {11051, 10105, 0}}) {
            table::CheckPointDefine& row = t.CheckPoint.emplace_back();
            row.id = id;
            row.Level = level;
            row.Difficult = difficult;
            if (id == 1031) row.Crystal_reward = {"5,1,40", "3,1,20", "8,1,60,5,500"};
            if (id == 1041) row.Brach_reward = {"2,5,100", "5,5,50,1,3", "6,1,2", "7,201,1"};
        }
        table::CommonDefine& common = t.Common.emplace_back();
        common.UnlockCapterStar = {0, 3};
        common.UnlockCapterMuseum = {0, 2};
        common.PveOpenChapter = 2;
        for (int32_t type : {101, 201}) {
            table::TowerDefine& tower = t.Tower.emplace_back();
            tower.id = type * 100 + 1;
            tower.TowerType = type;
            tower.Level = 1;
        }
        for (int32_t id : {1001, 1002, 1003}) t.Hero.emplace_back().id = id;
        for (int32_t id : {1, 5, 201}) t.Item.emplace_back().id = id;
        if (more) more(t);
    });
}

// The request's fields that are present, in field order.
template <class R>
std::string Present(const std::vector<uint8_t>& bytes) {
    const R r{std::span<const uint8_t>(bytes)};
    std::string out;
    R::VisitFields(r, [&](const sproto::FieldInfo& info, auto field) {
        if (field.Has()) out += (out.empty() ? "" : " ") + std::string(info.name);
    });
    return out;
}

class PveFixture : public ::testing::Test {
protected:
    PveFixture() : PveFixture([](testsupport::PanelKit&) {}) {}
    // `morePanels` registers the panels a test needs besides the battle-end panel.
    explicit PveFixture(const std::function<void(testsupport::PanelKit&)>& morePanels) {
        base::SetLogEcho(false);
        ResManager::Config = Campaign();
        kit.Register(UIPanel::BattleEnd, PanelRootKind::AutoSorted, [](engine::UINode& root) { root.Add<EndPanel>(); });
        morePanels(kit);
        kit.LoadPanels();
        kit.SetTexts({{"error", "The server refused"}});
        tipsController = testsupport::MakeTipsBar(kit);

        engine::GameObject* root = kit.root();
        testsupport::MakeManagers<PveSystem, CardSetSystem, HeroSystem, RuneSystem, MuseumSystem, BattleSystem>(*root);
        players = PlayerSystem::Instance;
        pve = PveSystem::Instance;
        cards = CardSetSystem::Instance;
        items = ItemSystem::Instance;
        museum = MuseumSystem::Instance;
        battles = BattleSystem::Instance;
        players->m_player = std::make_unique<PlayerModel>();
        pve->m_main_view.Set(&views);
        pve->m_prepare_view.Set(&views);
    }
    ~PveFixture() override {
        Setting::ResetDefaults();
        ResManager::Config = nullptr;
        base::SetLogEcho(true);
    }

    const table::Config& C() const { return *ResManager::Config; }
    const table::CheckPointDefine& Row(int32_t id) const { return *C().GetCheckPointByid(id); }
    CheckPointModel* Progress(int32_t level) {
        auto& points = players->m_player->m_check_points;
        auto it = points.find(level);
        return it == points.end() ? nullptr : &it.value();
    }
    void SetMuseumLevel(int64_t level) {
        museum->museum = std::make_shared<SprotoType::player::Museum>();
        museum->museum->level(level);
    }
    // The player owns the hero with this level and star.
    void Own(int32_t heroId, int32_t level, int32_t star) {
        players->m_player->m_heroes[heroId] = std::make_shared<HeroModel>(C(), heroId, level, 0, star, 0);
    }
    std::vector<testsupport::RecordingSink::Sent> SentOf(int32_t tag) const {
        std::vector<testsupport::RecordingSink::Sent> out;
        for (const auto& s : kit.sink().sent)
            if (s.tag == tag) out.push_back(s);
        return out;
    }
    EndPanel* End() const { return UIManager::Instance->GetUI<EndPanel>(UIPanel::BattleEnd); }
    std::vector<std::string> RedTips() const {
        return testsupport::RedTipsOf(*tipsController, testsupport::TipLines::Made);
    }

    mutable testsupport::PanelKit kit;
    Views views;
    TipsController* tipsController = nullptr;
    PlayerSystem* players = nullptr;
    PveSystem* pve = nullptr;
    CardSetSystem* cards = nullptr;
    ItemSystem* items = nullptr;
    MuseumSystem* museum = nullptr;
    BattleSystem* battles = nullptr;
};

}  // namespace pvetest
