// The daily zones window's sweep note on tables built in code: the lines of the zones that gate
// sweeping, their win counts from the manager's list, and the sweep flag it leaves the manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/UIBuilder.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/windows/UnlockSweepTips.h"
#include "tests/modes/ModesTestNames.h"
#include "tests/modes/PveSystemFixture.h"

namespace {

using modestest::Zones;

// The constructor puts table, texts and zones manager in place first and builds the note last. A
// test then rewrites the day's list with Wins and calls Init, which refills the lines and writes
// the manager's flag.
class SweepTips : public pvetest::PveFixture {
protected:
    SweepTips() {
        ResManager::Config = tabletest::Prepared([](table::ConfigTables& t) {
            t.Common.emplace_back();
            // Zones 1 and 2 gate sweeping at five wins each; zone 3 needs none, so of the three
            // rows two become lines.
            for (auto [id, rush] : {std::pair{1, 5}, {2, 5}, {3, 0}}) {
                table::DailyInstanceZoneDefine& row = t.DailyInstanceZone.emplace_back();
                row.id = id;
                row.UnlockRush = rush;
                row.Title = "zone_" + std::to_string(id);
            }
        });
        kit.SetTexts({{"UI_SweepAway_Unlock", "Win {0} {1} times"}, {"zone_1", "Forest"}, {"zone_2", "Lake"}});
        zones = kit.root()->AddComponent<DailyInstanceZoneSystem>();
        holder = engine::GameObject::Create("Tips");
        // The object stays inactive while Build adds and wires the component, so that nothing tied
        // to activation meets a half-built tree.
        holder->SetActive(false);
        engine::UINode node(holder);
        UnlockSweepTips::Build(node);
        holder->SetActive(true);
        tips = holder->GetComponent<UnlockSweepTips>();
    }
    // The object is created on its own, not under the kit's root, so the fixture destroys it here,
    // before the base fixture is torn down.
    ~SweepTips() override { engine::Object::DestroyImmediate(holder); }

    // Replaces the whole list, so zones left out are absent rather than at zero. The shown lines
    // do not change until Init runs.
    void Wins(const std::vector<std::pair<int32_t, int32_t>>& wins) {
        zones->DailyEventDataList.clear();
        for (auto [id, count] : wins) {
            Zones::DailyEventData data;
            data.id = id;
            data.winCount = count;
            zones->DailyEventDataList.push_back(data);
        }
    }

    Zones* zones = nullptr;
    engine::GameObject* holder = nullptr;
    UnlockSweepTips* tips = nullptr;
};

TEST_F(SweepTips, OneLinePerGatingZoneWithItsWinsAndTheFlagOnlyWhenEveryOneIsMet) {
    ASSERT_NE(tips, nullptr);
    // An assertion that stops the test, since the next lines index both entries.
    ASSERT_EQ(tips->unlockSweepTipsList.size(), 2u) << "the zone needing no wins has no line";
    EXPECT_EQ(tips->unlockSweepTipsList[0]->NameText->text(), "Win Forest 5 times");
    EXPECT_EQ(tips->unlockSweepTipsList[1]->NameText->text(), "Win Lake 5 times");
    struct Case {
        std::vector<std::pair<int32_t, int32_t>> wins;
        std::string first, second;
        bool unlocked;
    };
    // In the second case zone 3 is listed with no wins and the sweep still unlocks: 5/5 and 9/5
    // are the two that count.
    for (const Case& c :
         {Case{{{1, 6}, {2, 4}}, "6/5", "4/5", false}, Case{{{1, 5}, {2, 9}, {3, 0}}, "5/5", "9/5", true},
          // A zone missing from the day's list counts no wins.
          Case{{{1, 7}}, "7/5", "0/5", false}, Case{{}, "0/5", "0/5", false}}) {
        Wins(c.wins);
        // Starts the flag at the opposite of the expected value, so an Init that left it alone
        // would fail in either direction.
        zones->IsUnlockSweep = !c.unlocked;
        tips->Init();
        EXPECT_EQ(tips->unlockSweepTipsList[0]->CountText->text(), c.first);
        EXPECT_EQ(tips->unlockSweepTipsList[1]->CountText->text(), c.second);
        EXPECT_EQ(zones->IsUnlockSweep, c.unlocked) << c.first << " " << c.second;
        EXPECT_EQ(tips->LockedSweepGo->activeSelf(), !c.unlocked);
    }
    // The lines are made once: a second fill adds none.
    tips->Init();
    EXPECT_EQ(tips->unlockSweepTipsList.size(), 2u);
}

}  // namespace
