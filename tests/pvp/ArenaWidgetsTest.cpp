// The arena widgets on a whole client booted against the local test server (the sample's tables,
// texts and museum of level 3): the groove cell's marks and its tips under a finger, the grade
// card's range, lock, chests and weekly reward, the grade badge.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Touch.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIBuilder.h"
#include "protocol/player/mode_state.h"
#include "pvp/PvpSystem.h"
#include "pvp/panels/ArenaInfoIcon.h"
#include "pvp/panels/ArenaItemIcon.h"
#include "pvp/panels/MedalGradeIcon.h"
#include "pvp/panels/TreasureBoxStatus.h"
#include "support/screens/ScreenKit.h"

namespace {

namespace S = SprotoType;

class ArenaWidgets : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit.Boot()) << kit.BootError();
        UIManager::CloseAll();
        kit.Step();
    }
    void TearDown() override {
        for (engine::GameObject* go : made) engine::Object::DestroyImmediate(go);
    }
    // A widget's object under the panel root, last (on top).
    engine::UINode Place(const std::string& name, float width, float height) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(kit.Find("UIRoot/SortedPanel")->transform(), false);
        made.push_back(go);
        engine::UINode node(go);
        node.Size(width, height);
        return node;
    }
    void SetGrooves(const std::map<int64_t, int64_t>& states) {
        auto grooves = std::make_shared<PvpSystem::Grooves>();
        for (auto [idx, status] : states)
            (*grooves)[idx] =
                std::make_shared<S::player::PvpChestGroove>(S::player::PvpChestGroove({.idx = idx, .status = status}));
        PvpSystem::Instance->TreasureBoxDic = grooves;
    }
    static bool Shown(const engine::GameObject* go) { return go && go->activeSelf(); }
    // The texts of the shown copies of a template's cells (its siblings, itself left out).
    static std::vector<std::string> Cells(const ArenaItemIcon* model) {
        std::vector<std::string> out;
        engine::Transform* parent = model->transform()->parent();
        for (int32_t i = 0; i < parent->childCount(); ++i) {
            engine::GameObject* child = parent->GetChild(i)->gameObject();
            if (child == model->gameObject() || !child->activeSelf()) continue;
            const auto* cell = child->GetComponent<ArenaItemIcon>();
            out.push_back(cell->Image_Icon->spriteName() + cell->Text_Number->text());
        }
        return out;
    }

    testsupport::ScreenKit kit;
    std::vector<engine::GameObject*> made;
};

TEST_F(ArenaWidgets, AGrooveCellShowsItsStatusMarkAndLeavesThemForAnyOtherStatusOrAMissingGroove) {
    struct Case {
        const char* name;
        int32_t index;
        bool lock, empty, get;  // the marks after Init, from all three shown
        int32_t status;
    };
    const Case cases[] = {
        {"open", 1, false, true, false, 0},
        {"won", 2, false, false, true, 1},
        {"locked", 3, true, false, false, 2},
        {"another status", 4, true, true, true, 7},
        {"no such groove", 9, true, true, true, TreasureBoxStatus::kNoGroove},
    };
    SetGrooves({{1, 0}, {2, 1}, {3, 2}, {4, 7}});
    engine::UINode node = Place("Box", 110, 110);
    TreasureBoxStatus::Build(node, false);
    auto* box = node.Get<TreasureBoxStatus>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (engine::GameObject* mark : {box->Obj_Lock.get(), box->Obj_Empty.get(), box->Obj_AlreadyGet.get()})
            mark->SetActive(true);
        box->Init(c.index);
        EXPECT_EQ(box->Index, c.index);
        EXPECT_EQ(box->Status, c.status);
        EXPECT_EQ(Shown(box->Obj_Lock), c.lock);
        EXPECT_EQ(Shown(box->Obj_Empty), c.empty);
        EXPECT_EQ(Shown(box->Obj_AlreadyGet), c.get);
    }
}

TEST_F(ArenaWidgets, PressingAGrooveCellsTipsButtonShowsItsTipUntilReleased) {
    struct Case {
        const char* name;
        int32_t index;
        bool open, lock;  // shown while pressed
    };
    const Case cases[] = {{"won: the open tip", 2, true, false},
                          {"open: the lock tip", 1, false, true},
                          {"locked: neither", 3, false, false}};
    SetGrooves({{1, 0}, {2, 1}, {3, 2}});
    engine::UINode node = Place("Box", 110, 110);
    TreasureBoxStatus::Build(node, true);
    auto* box = node.Get<TreasureBoxStatus>();
    kit.Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->Init(c.index);
        const engine::Vector2 at = kit.ScreenCenter("Box/ButtonTips");
        ASSERT_EQ(kit.TopAt(at), box->Button_Tips.get());
        engine::Touches::Down(at);
        kit.Step();
        EXPECT_EQ(Shown(box->Obj_TipsOpen), c.open);
        EXPECT_EQ(Shown(box->Obj_TipsLock), c.lock);
        engine::Touches::Up(at);
        kit.Step();
        EXPECT_FALSE(Shown(box->Obj_TipsOpen));
        EXPECT_FALSE(Shown(box->Obj_TipsLock));
    }
}

TEST_F(ArenaWidgets, AGradeCardShowsItsRangeLockChestsAndWeeklyReward) {
    const table::Config& config = *ResManager::Config;
    ASSERT_EQ(config.Arena.size(), 3u);
    struct Case {
        const char* name;
        int32_t arenaId;
        int32_t needMuseumLv;
        std::string level, range;
        bool locked;
        std::vector<std::string> rewards;
    };
    const Case cases[] = {
        {"the first grade", 1, 1, "", "0~399", false, {"Icon_Item_1 x 50"}},
        {"the second grade, locked above the museum's level 3",
         2,
         5,
         "The silver league of the arena.",
         "400~999",
         true,
         {"Icon_Item_1 x 100"}},
        {"the last grade", 3, 3, "The gold league of the arena.", "1000+", false, {"Icon_Item_1 x 150"}},
    };
    engine::UINode node = Place("Card", 400, 400);
    ArenaInfoIcon::Build(node);
    auto* card = node.Get<ArenaInfoIcon>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const table::ArenaDefine& row = *config.GetArenaByid(c.arenaId);
        card->Init(row.id, row.ArenaIcon, row.Level, row.Name, row.LimitMedalNumber, c.needMuseumLv, row.MonsterID,
                   row.PropID, row.HeroID, row.ChestConfig);
        EXPECT_EQ(card->ArenaId, c.arenaId);
        EXPECT_EQ(card->BackGround->spriteName(), row.ArenaIcon);
        if (!c.level.empty()) {
            EXPECT_EQ(card->GradeLevel->text(), c.level);
        }
        EXPECT_EQ(card->LimitMedal->text(), c.range);
        EXPECT_EQ(Shown(card->Obj_Lock), c.locked);
        if (c.locked) {
            EXPECT_EQ(card->Text_LockDes->text(), "Opens at museum level 5.");
        }
        // A copy per chest with count 1, rebuilt (not added to) at every Init.
        EXPECT_EQ(Cells(card->Model), (std::vector<std::string>{"Icon_Item_1 x 1", "Icon_Item_2 x 1"}));
        EXPECT_EQ(Cells(card->IconRewardModel), c.rewards);
        EXPECT_FALSE(Shown(card->Model->gameObject()));
        EXPECT_FALSE(Shown(card->IconRewardModel->gameObject()));
    }
    card->UpdateInfo(4);
    EXPECT_TRUE(Shown(card->Obj_Lock));
    card->UpdateInfo(3);
    EXPECT_FALSE(Shown(card->Obj_Lock));

    // An id without its row: no level text, the miss logged.
    base::LogCapture log;
    card->Init(99, "bg", 1, "arena_2_name", 0, 1, {}, {}, {}, {});
    EXPECT_EQ(card->GradeLevel->text(), "");
    EXPECT_TRUE(log.Contains("GetArenaByid failed, id: 99"));
    EXPECT_TRUE(Cells(card->Model).empty());
}

TEST_F(ArenaWidgets, AGradeBadgeShowsTheRowsNameKeyItselfAndItsTipOnDemand) {
    engine::UINode node = Place("Badge", 100, 100);
    MedalGradeIcon::Build(node);
    auto* badge = node.Get<MedalGradeIcon>();
    badge->Init(*ResManager::Config->GetArenaByid(2));
    EXPECT_EQ(badge->m_image_grade->spriteName(), "Icon_Arena_2");
    EXPECT_EQ(badge->m_text_name_grade->text(), "arena_2_name");
    EXPECT_EQ(badge->m_text_medal_grade->text(), "400");
    EXPECT_FALSE(Shown(badge->m_obj_tips));
    badge->Tips(true);
    EXPECT_TRUE(Shown(badge->m_obj_tips));
    badge->Tips(false);
    EXPECT_FALSE(Shown(badge->m_obj_tips));
}

}  // namespace
