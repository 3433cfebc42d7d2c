// The daily zones window on tables built in code: the tabs' locks, sliders and closed marks, the
// click on a dead or exhausted tab, the mode panel's section, order, energy and scaled rewards,
// the sweep button by the sweep flag, the countdown, and the energies a sweep result shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Common.h"
#include "core/GameTime.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/PanelTemplates.h"
#include "engine/Transform.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/windows/DailyEventController.h"
#include "modes/windows/DailyModeA.h"
#include "modes/windows/SweepWindow.h"
#include "tests/modes/ModesTestNames.h"
#include "tests/modes/PveSystemFixture.h"

namespace {

namespace S = SprotoType;
using modestest::Zones;

struct ZoneCase {
    int32_t id, needPve, needMuseum, playMode;
    std::vector<int32_t> usePower;
    int32_t limit;
};

// Zones: 1 behind check point 1021 (not passed) and museum level 10; 2 behind museum level 10;
// 3 needing nothing, two plays; 4 behind the passed check point 1011, no plays a day; 5 of play
// mode 3 costing nothing; 6 of play mode 3 costing 5 then 10. Grades of play mode 3 listed 3, 1,
// 2 in the table, each giving three of item 5 on the first play; the museum's bonus for mode 3 is
// 15000.
std::unique_ptr<table::Config> DailyEventTables() {
    return tabletest::Prepared([](table::ConfigTables& t) {
        for (auto [id, level] : {std::pair{1011, 101}, {1021, 102}}) {
            table::CheckPointDefine& row = t.CheckPoint.emplace_back();
            row.id = id;
            row.Level = level;
            row.Difficult = 1;
        }
        t.Common.emplace_back();
        for (const ZoneCase& z :
             {ZoneCase{1, 1021, 10, 3, {5}, 3}, ZoneCase{2, 0, 10, 3, {5}, 3}, ZoneCase{3, 0, 0, 3, {5}, 2},
              ZoneCase{4, 1011, 0, 3, {5}, 0}, ZoneCase{5, 0, 1, 3, {0}, 3}, ZoneCase{6, 0, 1, 3, {5, 10}, 9}}) {
            table::DailyInstanceZoneDefine& row = t.DailyInstanceZone.emplace_back();
            row.id = z.id;
            row.Config = table::DailyMode::DailyModeA;
            row.NeedPVE = z.needPve;
            row.NeedMuseumLv = z.needMuseum;
            row.DailyPlayMode = z.playMode;
            row.UsePower = z.usePower;
            row.PlayTimesLimitLevel = {0};
            row.PlayTimesLimit = {z.limit};
            row.Title = "zone_" + std::to_string(z.id);
            row.Icon1 = "daily_icon_" + std::to_string(z.id);
        }
        for (auto [id, grade] : {std::pair{31, 3}, {32, 1}, {33, 2}}) {
            table::DailyModeADefine& row = t.DailyModeA.emplace_back();
            row.id = id;
            row.Grade = grade;
            row.DailyPlayMode = 3;
            row.Rewards = {"5,3", "5,10"};
            row.Title = "grade_" + std::to_string(grade);
        }
        t.Item.emplace_back().id = 5;
        table::MuseumFacilityDefine& bonus = t.MuseumFacility.emplace_back();
        bonus.Id = 903000;
        bonus.Type = 903;
        bonus.NumberN = 15000;
    });
}

class DailyWindow : public pvetest::PveFixture {
protected:
    DailyWindow() : PveFixture([](testsupport::PanelKit&) { PanelTemplates::Register<DailyEventController>(); }) {
        ResManager::Config = DailyEventTables();
        kit.SetTexts({{"UI_EverydayUnlock", "Museum {0}"},
                      {"UI_PveUnlock", "Pass {0}"},
                      {"UI_EverydayRenovateLimit", "No plays left"},
                      {"UI_EnergyUse", "Energy {0}"},
                      {"TimeOver", "Over"}});
        zones = kit.root()->AddComponent<DailyInstanceZoneSystem>();
        SetMuseumLevel(3);
        pve->PveStars = {{1011, 1}};
        for (int32_t id = 1; id <= 6; ++id) {
            Zones::DailyEventData data;
            data.id = id;
            data.opening = true;
            data.playTimes = id == 3 ? 2 : 0;
            zones->DailyEventDataList.push_back(data);
        }
        // Grade 1 of zone 5 was won once.
        (*zones->DailyEventDataList[4].AllDifficultInfoDic)[1] = std::make_shared<S::player::DifficultInfo>(
            S::player::DifficultInfo::Values{.diffculty_level = 1, .win_count = 1});
    }

    DailyEventController* Open() {
        UIManager::Open(UIPanel::DailyEvent);
        return UIManager::Instance->GetUI<DailyEventController>(UIPanel::DailyEvent);
    }
    static bool Shown(engine::Component* c) { return c && c->gameObject()->activeSelf(); }
    static bool Shown(engine::GameObject* go) { return go && go->activeSelf(); }
    // The grade rows a click on tab i built, in list order.
    static std::vector<DailyModeAGrade*> GradeRows(DailyEventToggle& tab, int32_t section) {
        std::vector<DailyModeAGrade*> rows;
        auto* mode = dynamic_cast<DailyModeA*>(tab.ModePanel());
        if (!mode || !mode->Template(section)) return rows;
        engine::Transform* list = mode->Template(section)->transform()->parent();
        for (int32_t i = 0; i < list->childCount(); ++i)
            if (list->GetChild(i)->gameObject()->activeSelf())
                rows.push_back(list->GetChild(i)->gameObject()->GetComponent<DailyModeAGrade>());
        return rows;
    }

    Zones* zones = nullptr;
};

TEST_F(DailyWindow, TabsShowTheirLocksSlidersAndClosedMarks) {
    DailyEventController* window = Open();
    ASSERT_NE(window, nullptr);
    struct Case {
        int32_t index;
        bool museumLock, pveLock, closed;
        bool playSlider;
        float starSlider;
    };
    // 1: the check point's lock wins over the museum's; 2: 3 of 10; 3: no level needed, full;
    // 4: no plays a day hides the play slider.
    for (const Case& c : {Case{0, false, true, true, false, 0}, Case{1, true, false, true, false, 0.3f},
                          Case{2, false, false, false, true, 1}, Case{3, false, false, false, false, 0}}) {
        DailyEventToggle* tab = window->Tab(c.index);
        ASSERT_NE(tab, nullptr) << c.index;
        EXPECT_EQ(Shown(tab->UnlockGo.get()), c.museumLock) << c.index;
        EXPECT_EQ(Shown(tab->LockByPveGo.get()), c.pveLock) << c.index;
        EXPECT_EQ(tab->close, c.closed) << c.index;
        EXPECT_EQ(Shown(tab->ClosedGo.get()), c.closed) << c.index;
        EXPECT_EQ(Shown(tab->CloseGo1.get()), c.closed) << c.index;
        EXPECT_EQ(Shown(tab->PlayTimesSlider.get()), c.playSlider) << c.index;
        if (c.index == 1 || c.index == 2) {
            EXPECT_FLOAT_EQ(tab->StarSlider->value(), c.starSlider) << c.index;
        }
        EXPECT_FALSE(Shown(tab->DetailGo.get())) << c.index;
    }
    EXPECT_EQ(window->Tab(0)->NeedPveText->text(), "Pass 1-2");
    EXPECT_EQ(window->Tab(1)->NeedStarText->text(), "Museum 3/10");
    EXPECT_EQ(window->Tab(2)->PlayTimesText1->text(), "2/2");
    EXPECT_FLOAT_EQ(window->Tab(2)->PlayTimesSlider->value(), 1);
    EXPECT_EQ(window->Tab(3)->PlayTimesText1->text(), "0/0");
    EXPECT_EQ(window->Tab(4)->Icon->spriteName(), "daily_icon_5");

    // A dead tab does nothing; a tab at its limit says so and keeps its detail hidden.
    window->Tab(0)->OnclickButton();
    EXPECT_FALSE(Shown(window->Tab(0)->DetailGo.get()));
    EXPECT_TRUE(RedTips().empty());
    window->Tab(2)->OnclickButton();
    EXPECT_FALSE(Shown(window->Tab(2)->DetailGo.get()));
    EXPECT_EQ(RedTips(), std::vector<std::string>{"No plays left"});
}

TEST_F(DailyWindow, TheModePanelListsGradesInOrderWithScaledRewardsAndTheSweepButtonOnlyWhenUnlocked) {
    DailyEventController* window = Open();
    ASSERT_NE(window, nullptr);
    DailyEventToggle* tab = window->Tab(4);
    for (bool unlocked : {false, true}) {
        zones->IsUnlockSweep = unlocked;
        tab->OnclickButton();
        ASSERT_TRUE(Shown(tab->DetailGo.get()));
        auto* mode = dynamic_cast<DailyModeA*>(tab->ModePanel());
        ASSERT_NE(mode, nullptr) << "the panel carrying the class the zone row names";
        for (int32_t k = 1; k <= DailyModeA::kSections; ++k)
            EXPECT_EQ(Shown(mode->Template(k)->transform()->parent()->parent()->gameObject()), k == 1) << k;
        EXPECT_FALSE(Shown(mode->EnergyGo.get())) << "a zone costing nothing";
        const std::vector<DailyModeAGrade*> rows = GradeRows(*tab, 1);
        ASSERT_EQ(rows.size(), 3u);
        std::vector<int32_t> grades;
        for (DailyModeAGrade* row : rows) grades.push_back(row->dailyDef->Grade);
        EXPECT_EQ(grades, (std::vector<int32_t>{1, 2, 3}));
        EXPECT_EQ(rows[0]->PlayEnergyText->text(), "0");
        EXPECT_EQ(rows[0]->SweepEnergyText->text(), "0");
        ItemIcon* icon = rows[0]->RewardTemplate.get();
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->m_item_count, 4) << "three with a bonus of 15000, rounded down";
        EXPECT_EQ(Shown(rows[0]->SweepButton.get()), unlocked) << "grade 1 won once";
        EXPECT_FALSE(Shown(rows[1]->SweepButton.get())) << "grade 2 never won";
    }
}

TEST_F(DailyWindow, TheCountdownEndsInTimeOverAndASweepPastTheCostListTakesItsLastEntryTwice) {
    DailyEventController* window = Open();
    ASSERT_NE(window, nullptr);
    const int32_t now = GameTime::GameSystemTime();
    zones->DailyResetTs = now + 3725;
    kit.Step();
    EXPECT_EQ(window->EndTimeText->text(), Common::TimeShow(3725));
    zones->DailyResetTs = now - 1;
    kit.Step();
    EXPECT_EQ(window->EndTimeText->text(), "Over");

    // Zone 6 swept for the fourth time today: costs 5 then 10, the list is shorter.
    zones->DailyEventDataList[5].playTimes = 4;
    items->SetItemCount(static_cast<int32_t>(ItemId::Energy), 50);
    S::InstanceZoneSweep::response reply;
    reply.code(0);
    window->FinishSweep(6, 1, reply);
    ASSERT_TRUE(Shown(window->SweepWindow.get()));
    EXPECT_EQ(window->SweepWindow->EneryCostText->text(), "Energy 10");
    EXPECT_EQ(items->GetItemCount(ItemId::Energy), 40);
}

}  // namespace
