/*
 * Checks how description texts get their numbers: a row names a text and up to four references,
 * each reference is resolved to a value at a level, formatted, and put into the text's
 * placeholders. The first tests cover the member lookup and the formatting alone. The fixture then
 * builds a small set of linked rows and a localizer, and the remaining tests run the full path for
 * skills, features, runes and props, including upgrade chains, level differences and unknown ids.
 */
#include "config/DescText.h"

#include <gtest/gtest.h>

#include <map>

#include "ConfigFixture.h"
#include "Hundredths.h"
#include "base/Log.h"
#include "tools/tablewriter/gen/TableWrite.h"

namespace {

using table::ConfigDescText;
using table::RefValue;
using tabletest::Hundredths;

// With TableType::None the reference reads the row that owns it, and the id plays no part; the
// token names the member and the field a member inside it.
table::Ref MakeRef(table::TableType t, int32_t id, std::string token, std::string field = "", float factor = 1.0f) {
    table::Ref r;
    r.Table = t;
    r.ID = id;
    r.Token = std::move(token);
    r.Field = std::move(field);
    r.Factor = factor;
    return r;
}

std::string Shown(const table::DescArg& a) { return a ? base::Format("{0}", *a) : "<absent>"; }

// References name members by their exact names: every column of every record that a reference
// can reach must be offered by name.
TEST(DescMembers, EveryColumnOfAReachableRecordIsOffered) {
    // Counts the records that were really checked. Records without a member table are passed over,
    // so without the count a lookup that found nothing would let the test pass.
    int records = 0;
    for (const table::RecordMeta& record : table::AllRecordMeta()) {
        const table::RecordMembers* members = table::MembersByName(record.name);
        if (!members) continue;
        ++records;
        for (const table::ColumnMeta& column : record.columns)
            EXPECT_TRUE(members->fields.count(column.name)) << record.name << "." << column.name;
    }
    EXPECT_EQ(records, 19);
    const table::RecordMembers* buff = table::MembersByName("BuffArgs");
    ASSERT_NE(buff, nullptr);
    EXPECT_TRUE(buff->fields.count("NoramlAttackCDRateList")) << "derived lists are offered too";
    EXPECT_TRUE(buff->byLevel.count("GetNormalAttackCDRateByLevel"));
}

TEST(DescFormatArg, RoundingAndSignRules) {
    struct Case {
        RefValue value;
        float factor;
        std::string shown;
    };
    // Fixed-point values are scaled, stripped of their sign and rounded to two places: 1351 / 4096
    // * 100 = 32.98. Integers are scaled and cut, so 7 * 0.5 shows 3. INT32_MIN has no positive
    // counterpart in 32 bits and shows the largest int32 instead.
    const std::vector<Case> cases = {
        {Hundredths(25), 100.0f, "25"},
        {Fix64::FromRaw(1351), 100.0f, "32.98"},
        {Fix64::FromRaw(1351), 1.0f, "0.33"},
        {Fix64::FromRaw(512), 1.0f, "0.12"},   // 0.125: the half goes to the even neighbour
        {Fix64::FromRaw(1536), 1.0f, "0.38"},  // 0.375
        {Fix64::FromRaw(-1351), 1.0f, "0.33"},
        {int32_t{7}, 0.5f, "3"},
        {int32_t{-7}, 1.0f, "7"},
        {int32_t{25}, 1.0f, "25"},
        {int32_t{INT32_MIN}, 1.0f, "2147483647"},
        {1.25f, 100.0f, "1.25"},  // a float column is neither scaled nor rounded
        {std::string("text"), 2.0f, "text"},
        {true, 1.0f, "True"},
    };
    for (const Case& c : cases) EXPECT_EQ(Shown(ConfigDescText::FormatArg(c.value, c.factor)), c.shown) << c.shown;
    EXPECT_FALSE(ConfigDescText::FormatArg(RefValue{}, 1.0f).has_value());
}

class DescTexts : public ::testing::Test {
protected:
    void SetUp() override {
        // Rows are filled completely before another is added to the same table, because growing a
        // vector would leave the earlier reference dangling.
        config = tabletest::Prepared([](table::ConfigTables& t) {
            table::BuffDefine& buff = t.Buff.emplace_back();
            buff.id = 50;
            // One value per level, in hundredths and held as text. Level 2 is 0.2, which a factor
            // of 100 shows as 20.
            buff.BuffArgs.Speed = "10,20,30";

            table::ActiveSkillActionDefine& action = t.ActiveSkillAction.emplace_back();
            action.id = 60;
            action.ActionArgs1 = {Hundredths(150), Hundredths(250), Hundredths(350)};

            table::ActiveSkillDefine& a = t.ActiveSkill.emplace_back();
            a.id = 1;
            a.UpgradeTo = 2;
            a.cd = Hundredths(150);
            a.Priority = 10;
            a.NormalAttackCount = 5;
            a.Desc = "skill_a";
            a.DescP1 = MakeRef(table::TableType::None, 0, "Priority");
            a.DescP2 = MakeRef(table::TableType::None, 0, "NormalAttackCount");
            table::ActiveSkillDefine& b = t.ActiveSkill.emplace_back();
            b.id = 2;
            b.Priority = 15;
            b.NormalAttackCount = 6;
            b.Desc = "skill_b";
            b.DescP1 = MakeRef(table::TableType::None, 0, "Priority");
            b.DescP2 = MakeRef(table::TableType::None, 0, "NormalAttackCount");

            table::ActiveSkillDefine& refs = t.ActiveSkill.emplace_back();
            refs.id = 3;
            refs.cd = Hundredths(150);
            refs.Desc = "refs";
            refs.DescP1 = MakeRef(table::TableType::None, 0, "cd");
            refs.DescP2 = MakeRef(table::TableType::Buff, 50, "BuffArgs", "Speed", 100.0f);
            refs.DescP3 = MakeRef(table::TableType::ActiveSkillAction, 60, "ActionArgs1");
            // 12 stands for a table the lookup does not know: it logs a message and falls back to
            // this row, so the value is this skill's cd, 1.5.
            refs.DescP4 = MakeRef(static_cast<table::TableType>(12), 0, "cd");

            table::ActiveSkillDefine& upgrade = t.ActiveSkill.emplace_back();
            upgrade.id = 4;
            upgrade.Desc = "upgrade";
            // Levels 1 and 2 differ and levels 2 and 3 are equal, which gives the upgrade text one
            // case with a difference and one without.
            upgrade.TargetArgs.R1 = "10,12,12";
            upgrade.DescP1 = MakeRef(table::TableType::None, 0, "TargetArgs", "R1");
            upgrade.DescP2 = MakeRef(table::TableType::ActiveSkillAction, 60, "ActionArgs1");

            table::ActiveSkillDefine& loopA = t.ActiveSkill.emplace_back();
            loopA.id = 5;
            // Skills 5 and 6 upgrade to each other, so following the chain must stop by itself.
            // Their Priority is left unset and shows as 0.
            loopA.UpgradeTo = 6;
            loopA.DescP1 = MakeRef(table::TableType::None, 0, "Priority");
            table::ActiveSkillDefine& loopB = t.ActiveSkill.emplace_back();
            loopB.id = 6;
            loopB.UpgradeTo = 5;
            loopB.DescP1 = MakeRef(table::TableType::None, 0, "Priority");

            table::PassiveSkillDefine& p = t.PassiveSkill.emplace_back();
            p.id = 7;
            p.cd = Hundredths(200);
            p.Desc = "passive";
            p.DescP1 = MakeRef(table::TableType::None, 0, "cd");
            p.DescP2 = MakeRef(table::TableType::None, 0, "cd");
            p.DescP3 = MakeRef(table::TableType::None, 0, "cd");

            table::PassiveSkillDefine& gap = t.PassiveSkill.emplace_back();
            gap.id = 8;
            gap.Desc = "gap";
            gap.DescP1 = MakeRef(table::TableType::None, 0, "cd");
            // DescP2 is left empty on purpose: the values end there, so this third reference must
            // not show.
            gap.DescP3 = MakeRef(table::TableType::None, 0, "cd");

            table::PassiveSkillDefine& none = t.PassiveSkill.emplace_back();
            none.id = 9;
            none.Desc = "none";

            table::HeroFeatureDefine& f = t.HeroFeature.emplace_back();
            f.id = 20;
            f.Stage = 3;
            f.PointMax = 4;
            f.Desc = "feature";
            f.DescP1 = MakeRef(table::TableType::None, 0, "Stage");
            f.DescP2 = MakeRef(table::TableType::None, 0, "Stage");
            f.DescP3 = MakeRef(table::TableType::None, 0, "PointMax");

            table::RuneActionDefine& ra = t.RuneAction.emplace_back();
            ra.Id = 70;
            // Level 1 is raw 5120 and level 2 raw 6144, so the difference is exactly 0.25, a tie
            // when rounded to one place.
            ra.ActionArgs1 = {Hundredths(125), Hundredths(150)};
            table::RuneDefine& rune = t.Rune.emplace_back();
            rune.Id = 30;
            rune.RuneEnum = 30;
            rune.ItemId = 30;
            rune.Des = "rune";
            rune.DesP1 = MakeRef(table::TableType::RuneAction, 70, "ActionArgs1");
            table::PropDefine& prop = t.Prop.emplace_back();
            prop.Id = 31;
            prop.Des = "rune";
            // Sharing the rune's reference and text means the two upgrade texts can differ only in
            // how the difference is rounded.
            prop.DesP1 = rune.DesP1;
        });
        // A fatal failure here leaves SetUp before config is used and keeps the test body from
        // running.
        ASSERT_NE(config, nullptr);
        // An unknown key comes back as itself. The lambda reads texts through this; as texts is
        // declared before config, it is destroyed after it and outlives the localizer.
        config->SetLocalizer([this](std::string_view key) {
            auto it = texts.find(std::string(key));
            return it == texts.end() ? std::string(key) : it->second;
        });
    }

    std::map<std::string, std::string> texts = {
        {"skill_a", "A {0} and {1}"},     {"refs", "{0}|{1}|{2}|{3}"}, {"upgrade", "{0} {1}"},
        {"passive", "{0} {1} {2} [{3}]"}, {"gap", "{0}|{1}|{2}"},      {"none", "no refs {0}"},
        {"feature", "{0} {1} {2} {3}"},   {"rune", "rune {0}"},
    };
    std::unique_ptr<table::Config> config;
};

TEST_F(DescTexts, ReferencesResolveByTableMemberAndField) {
    base::LogCapture capture;
    // cd 1.5; buff speed at level 2 (20 hundredths x 100); action list at level 5: the first value;
    // an unknown table reads the owning row.
    EXPECT_EQ(config->GetActiveSkillDesc(3, 2), "1.5|20|2.5|1.5");
    // Level 5 is past the three entries, so the lists fall back to their first value. For the buff
    // that is raw 409, and 409 * 100 / 4096 = 9.985 shows as 9.99.
    EXPECT_EQ(config->GetActiveSkillDesc(3, 5), "1.5|9.99|1.5|1.5") << "stored 10 is raw 409, a hair under 0.1";
    EXPECT_TRUE(capture.Contains("r.table is unknow"));
}

TEST_F(DescTexts, AssemblyRules) {
    EXPECT_EQ(config->GetPassiveSkillDesc(7, 1), "2 2 2 []") << "no fourth reference: {3} is empty";
    EXPECT_EQ(config->GetPassiveSkillDesc(8, 1), "0||") << "an empty reference ends the values";
    EXPECT_EQ(config->GetPassiveSkillDesc(9, 1), "no refs {0}") << "no references: the text as it is";
    // Both calls read the same row with three references; only GetFeatureDesc fills the fourth
    // placeholder from the third.
    EXPECT_EQ(config->GetFeatureDesc(20), "3 3 4 4") << "the third reference shows again as the fourth";
    EXPECT_EQ(config->GetHeroFeatureDesc(20, 1), "3 3 4 ");
    base::LogCapture capture;
    EXPECT_EQ(config->GetActiveSkillDesc(404, 1), "");
    EXPECT_TRUE(capture.Contains("GetActiveSkillByid failed, id: 404"));
}

TEST_F(DescTexts, WeaponChainsAndUpgradeTexts) {
    // Each reference is resolved on every skill of the chain 1 to 2 and joined with a slash:
    // Priority 10 and 15, attack count 5 and 6.
    EXPECT_EQ(config->InnerGetWeaponDesc(1, 1), (std::vector<std::string>{"10/15", "5/6"}));
    EXPECT_EQ(config->GetWeaponDesc(1, 1), "A 10/15 and 5/6");
    EXPECT_EQ(config->GetWeaponDesc(999, 1), "");

    base::LogCapture capture;
    EXPECT_EQ(config->InnerGetWeaponDesc(5, 1), (std::vector<std::string>{"0/0"})) << "a loop ends at the repeat";
    EXPECT_TRUE(capture.Contains("upgrade chain of skill 6 returns to skill 5"));

    // Shows the value at the given level, then the gain to the next one in colour: 10 to 12 is +2,
    // and 1.5 to 2.5 is +1.
    EXPECT_EQ(config->InnerGetWeaponUpgradeDesc(4, 1),
              (std::vector<std::string>{"10<color=#00ff00>+2</color>", "1.5<color=#00ff00>+1</color>"}));
    EXPECT_EQ(config->InnerGetWeaponUpgradeDesc(4, 2)[0], "12") << "equal values show alone";
    EXPECT_EQ(config->GetWeaponUpgradeDesc(4, 1), "10<color=#00ff00>+2</color> 1.5<color=#00ff00>+1</color>");
    // An unknown id gives one empty entry, not an empty vector.
    EXPECT_EQ(config->InnerGetWeaponUpgradeDesc(999, 1), (std::vector<std::string>{""}));
}

TEST_F(DescTexts, RuneUpgradeRoundsTheDifference) {
    EXPECT_EQ(config->GetRuneDesc(30, 1), "rune 1.25");
    // The gain of 0.25 is rounded to one place and shows as 0.2, not 0.3, while the base value
    // keeps both places.
    EXPECT_EQ(config->InnerGetRuneUpgradeDesc(30, 1), (std::vector<std::string>{"1.25<color=#00ff00>+0.2</color>"}));
    EXPECT_EQ(config->GetRuneUpgradeDesc(30, 1), "rune 1.25<color=#00ff00>+0.2</color>");
    EXPECT_EQ(config->InnerGetPropUpgradeDesc(1, 1), (std::vector<std::string>{""}));
    EXPECT_EQ(config->GetPropUpgradeDesc(31, 1), "rune 1.25<color=#00ff00>+0.25</color>")
        << "a battle item's is not rounded";
}

}  // namespace
