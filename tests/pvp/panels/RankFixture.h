/*
 * Gives rank tests ready-made protocol records and a fixture that stands in for the network.
 * RankKit's constructor loads the panels first, then makes the tips bar, the managers, the player
 * record and the clock, and a test opens its panel after that. Replies are built here and passed
 * straight to a PveSystem handler, so no connection is needed. What the panels ask for lands in
 * the kit's sink, and Sent picks it out by tag. Pull works through the engine's touch state, with
 * a kit step after each change so that the list sees it.
 */
#pragma once
// The rank screens on the panel test kit among the managers they reach (players, PvE and PvP
// modes, items, battles, the account): small tables, replies handed to the managers' handlers as
// the network would, the requests read from the kit's sink, and a finger's pull on a paged list.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "battle/session/BattleSystem.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Touch.h"
#include "engine/ui/ListView.h"
#include "engine/ui/UIBuilder.h"
#include "modes/PveSystem.h"
#include "net/login/AccountSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "protocol/battle/pve_rank.h"
#include "protocol/player/personal.h"
#include "protocol/player/player.h"
#include "protocol/player/social.h"
#include "pvp/PvpSystem.h"
#include "support/ClientParts.h"
#include "support/ui/PanelKit.h"
#include "support/ui/TipsLine.h"

namespace ranktest {

namespace S = SprotoType;

// Portrait 14001 and frame 15001 have Item rows in the rank panel test's tables, so change the ids
// in both places.
inline std::shared_ptr<S::player::BasicPlayer> Player(int64_t uid, std::string name, int64_t medal = 0) {
    auto p = std::make_shared<S::player::BasicPlayer>();
    p->uid(uid);
    p->name(std::move(name));
    p->medal(medal);
    p->head_portrait(14001);
    p->head_frame(15001);
    return p;
}

// Rows `from` to `to` (places, 1-based) of a season list.
inline std::vector<std::shared_ptr<S::pvp::PveBranchRank>> BranchRows(int32_t from, int32_t to) {
    // Place 3 becomes uid 1003, name "P3" and wave 197, so waves fall as places grow. A `from`
    // above `to` gives an empty list.
    std::vector<std::shared_ptr<S::pvp::PveBranchRank>> rows;
    for (int32_t place = from; place <= to; ++place) {
        auto row = std::make_shared<S::pvp::PveBranchRank>();
        row->rank(place);
        row->player(Player(1000 + place, "P" + std::to_string(place)));
        row->wave(200 - place);
        rows.push_back(row);
    }
    return rows;
}

// These rows carry no place field. The place shows in the uid, name and wave: place 21 is uid
// 2021, "D21", wave 179.
inline std::vector<std::shared_ptr<S::pvp::DungenRank>> DungenRows(int32_t from, int32_t to) {
    std::vector<std::shared_ptr<S::pvp::DungenRank>> rows;
    for (int32_t place = from; place <= to; ++place) {
        auto row = std::make_shared<S::pvp::DungenRank>();
        row->player(Player(2000 + place, "D" + std::to_string(place)));
        row->wave(200 - place);
        rows.push_back(row);
    }
    return rows;
}

class RankKit : public ::testing::Test {
protected:
    // registerPanels runs while the base is being built, so it must not touch members of a derived
    // fixture. It has to come before LoadPanels.
    explicit RankKit(std::function<void(testsupport::PanelKit&)> registerPanels) {
        base::SetLogEcho(false);
        registerPanels(kit);
        kit.LoadPanels();
        kit.SetTexts({{"UI_Dont_Rank", "Unranked"},
                      {"UI_NotPlay", "Not played"},
                      {"UI_Loading_Tips", "Release to load"},
                      {"UI_EndTime", "{0} min left"},
                      {"UI_EnergyUse1", "Costs {0}"},
                      {"UI_Ranking_1", "No. {0}"},
                      {"UI_Ranking_2", "{0}-{1}"},
                      {"ChapterNumber", "Chapter {0}"},
                      {"Rank_Open_Tips_Trial", "Trial {0} closed"},
                      {"Rank_Open_Tips_PVP", "Arena closed"},
                      {"Rank_Open_Tips_Endless", "Ladder closed"},
                      {"Rank_Open_Tips_Dungeons", "Dungeon closed"},
                      {"UI_LiverNotEnough", "No energy"},
                      {"Pve_Endless_Wave", "Wave {0}"}});
        tipsController = testsupport::MakeTipsBar(kit);

        engine::GameObject* root = kit.root();
        testsupport::MakeManagers<AccountSystem, PveSystem, PvpSystem, ItemSystem, BattleSystem>(*root);
        players = PlayerSystem::Instance;
        pve = PveSystem::Instance;
        items = ItemSystem::Instance;
        pvp = PvpSystem::Instance;
        accounts = AccountSystem::Instance;
        accounts->m_user_id = 7;
        players->m_player = std::make_unique<PlayerModel>();
        // The player model and `record` share one object, so a season that SetSeasonEnd adds later
        // is seen through playerData too. The personal part must exist before that call.
        record = std::make_shared<S::player::Player>();
        record->personal(std::make_shared<S::player::Personal>());
        players->m_player->playerData = record;
        GameTime::SetGameSystemTime(1'000'000);
    }
    // Settings, tables and log echo are global, so they are put back for the next test. The kit is
    // a member and is destroyed after this body, when the tables are already gone.
    ~RankKit() override {
        Setting::ResetDefaults();
        ResManager::Config = nullptr;
        base::SetLogEcho(true);
    }

    // A second call for the same type replaces the first season.
    void SetSeasonEnd(int64_t type, int64_t end) {
        auto season = std::make_shared<S::player::Season>();
        season->type(type);
        season->end_time(end);
        record->personal()->mutable_seasons()[type] = season;
    }
    // `rows` is one page and `total` the size of the whole board. Level -1 is the ladder, and an
    // `own` of 0 reads as unranked.
    void BranchReply(int32_t level, std::vector<std::shared_ptr<S::pvp::PveBranchRank>> rows, int64_t total,
                     int64_t page = 1, int64_t own = 0) {
        S::GetPveBranchRank::response r;
        r.pve_level(level);
        r.page(page);
        r.rank(own);
        r.rank_num(total);
        r.rank_player(std::move(rows));
        pve->SCGetPveBranchRank(r);
    }
    // The fields differ from the branch reply: here `rank` takes the rows and `my_rank` the
    // player's place.
    void DungenReply(std::vector<std::shared_ptr<S::pvp::DungenRank>> rows, int64_t total, int64_t page = 1,
                     int64_t own = 0) {
        S::GetDungenRank::response r;
        r.page(page);
        r.my_rank(own);
        r.rank_num(total);
        r.rank(std::move(rows));
        pve->SCGetDungenRank(r);
    }
    // The requests of a tag sent so far, as the sink holds them.
    std::vector<std::string> Sent(int32_t tag) const {
        // The result is a copy, so call again after a step to see newer requests.
        std::vector<std::string> texts;
        for (const auto& s : kit.sink().sent)
            if (s.tag == tag) texts.push_back(s.text);
        return texts;
    }
    std::vector<std::string> RedTips() const {
        return testsupport::RedTipsOf(*tipsController, testsupport::TipLines::Made);
    }
    // A finger on the list: pressed, moved past the drag threshold, then `up` canvas units further
    // up (the content follows one to one once it moves freely), held a frame and released.
    void Pull(engine::RecycleListView& list, float up) {
        // Unrestricted movement lets the content pass its end without being held back. The list
        // keeps this setting after the pull.
        list.scrollRect()->movementType = engine::MovementType::Unrestricted;
        const engine::Vector2 at = kit.ScreenCenter(*list.gameObject());
        const float scale = ScreenPerUnit(list);
        engine::Touches::Down(at);
        kit.Step();
        // These 40 pixels go on starting the drag, so they are left out of `up`.
        engine::Touches::Move({at.x, at.y + 40});
        kit.Step();
        for (int i = 1; i <= 4; ++i) {
            // With `up` 100 and a scale of 0.5, the finger stands 52.5, 65, 77.5 and 90 pixels
            // above its start.
            engine::Touches::Move({at.x, at.y + 40 + up * scale * static_cast<float>(i) / 4});
            kit.Step();
        }
        engine::Touches::Up({at.x, at.y + 40 + up * scale});
        kit.Step();
    }
    // Screen units per canvas unit along the list, from its first two rows.
    float ScreenPerUnit(engine::RecycleListView& list) {
        engine::ListItem* first = list.GetShownItemByIndex(0);
        engine::ListItem* second = list.GetShownItemByIndex(1);
        if (!first || !second) return 1.f;
        const float height = first->CachedRectTransform()->rect().height;
        const float apart = kit.ScreenCenter(*first->gameObject()).y - kit.ScreenCenter(*second->gameObject()).y;
        return height > 0 && apart > 0 ? apart / height : 1.f;
    }

    mutable testsupport::PanelKit kit;
    TipsController* tipsController = nullptr;
    PlayerSystem* players = nullptr;
    PveSystem* pve = nullptr;
    ItemSystem* items = nullptr;
    PvpSystem* pvp = nullptr;
    AccountSystem* accounts = nullptr;
    std::shared_ptr<S::player::Player> record;
};

}  // namespace ranktest
