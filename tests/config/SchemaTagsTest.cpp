// Columns written under the tags the file format gives them, read through the generated fillers:
// a representative column of every type and of every table, including nested records.
#include <functional>

#include <gtest/gtest.h>

#include "TableBytes.h"
#include "config/Config.h"

using table::TableWriter;
using tabletest::FileWithRow;

namespace {

using Writer = std::function<void(TableWriter&)>;
using Check = std::function<void(const table::Config&)>;

// The writers capture their value by copy and write nothing yet. The bytes appear when the test
// loop calls them, right after it has written the tag they belong to.
Writer I32(int32_t v) {
    return [v](TableWriter& w) { w.WriteInt32(v); };
}
Writer F32(float v) {
    return [v](TableWriter& w) { w.WriteFloat(v); };
}
Writer Str(std::string v) {
    return [v](TableWriter& w) { w.WriteString(v); };
}
Writer Bool(bool v) {
    return [v](TableWriter& w) { w.WriteBool(v); };
}
// Takes a number in hundredths, while the checks read the raw fixed-point value with 4096 to the
// unit. Hund(15) is 0.15 x 4096 = 614.4 and is expected as 614; Hund(150) is exactly 6144.
Writer Hund(int64_t v) {
    return [v](TableWriter& w) { w.WriteHundredths(v); };
}
// A nested record holding one field.
Writer Nested(int32_t code, int32_t index, Writer value) {
    // Copies the inner writer as well, so the result stays usable after the arguments are gone.
    // The tag of the record itself is not written here: the caller writes it first, as for a plain
    // value.
    return [=](TableWriter& w) {
        // The mark ties this BeginStruct to its EndStruct, so the inner tag and value have to be
        // written between the two calls.
        size_t m = w.BeginStruct();
        w.WriteTag(code, index);
        value(w);
        w.EndStruct(m);
    };
}

// One row of the table of cases: where a value is written and what the loaded configuration must
// then hold. The root table number, type code and column index are spelled out as numbers rather
// than taken from the generated code, so a change of numbering in the schemas shows up as a
// failure.
struct Case {
    // Only a label for failure messages; nothing is looked up by it.
    const char* column;
    int32_t table;
    // The type code of one element. In the cases below 1 goes with int32, 5 with float, 6 with
    // text, 7 with bool, 8 with enums, 9 with nested records and 11 with fixed-point numbers. A
    // list has no code of its own.
    int32_t code;
    int32_t index;
    std::vector<Writer> values;  // one occurrence of the tag per value
    // Receives the whole configuration and looks at element 0 of its table, since the file built
    // for a case holds a single row.
    Check check;
};

}  // namespace

TEST(SchemaTags, ColumnsReadFromTheirTags) {
    using namespace table;
    // A column added to the schemas needs no new case here unless it brings a new type or table.
    // Every case has to use the column's real code and index, because a tag that does not match is
    // passed over without an error and the check then sees the default.
    const Case cases[] = {
        {"ActiveSkill.cd",
         1,
         11,
         7,
         {Hund(15)},
         [](const Config& c) { EXPECT_EQ(c.ActiveSkill[0].cd.RawValue(), 614); }},
        {"ActiveSkill.Anim",
         1,
         8,
         4,
         {I32(5)},
         [](const Config& c) { EXPECT_EQ(c.ActiveSkill[0].Anim, AnimState::skill2); }},
        {"ActiveSkill.ActionList",
         1,
         1,
         3,
         {I32(7), I32(8)},
         [](const Config& c) {
             // A list is written as the same tag repeated: (1, 3) with 7, then (1, 3) with 8. Each
             // occurrence appends, so the order in the file is the order in the vector.
             EXPECT_EQ(c.ActiveSkill[0].ActionList, (std::vector<int32_t>{7, 8}));
         }},
        {"ActiveSkill.NeedTarget",
         1,
         7,
         12,
         {Bool(false)},
         [](const Config& c) { EXPECT_FALSE(c.ActiveSkill[0].NeedTarget); }},
        {"ActiveSkill.TargetArgs.Count",
         1,
         9,
         13,
         {Nested(1, 9, I32(3))},
         [](const Config& c) { EXPECT_EQ(c.ActiveSkill[0].TargetArgs.Count, 3); }},
        {"ActiveSkill.TargetArgs twice: the second stands",
         1,
         9,
         13,
         {Nested(1, 9, I32(3)), Nested(6, 4, Str("5,6"))},
         [](const Config& c) {
             // The first record set Count to 3 and the second carries only R1. Count is back at 0,
             // so a repeated record replaces the earlier one as a whole and is not merged field by
             // field.
             EXPECT_EQ(c.ActiveSkill[0].TargetArgs.Count, 0);
             EXPECT_EQ(c.ActiveSkill[0].TargetArgs.R1, "5,6");
         }},
        {"ActiveSkill.DescP4.Factor",
         1,
         9,
         23,
         {Nested(5, 4, F32(0.5f))},
         [](const Config& c) {
             // DescP1 has the same Factor field but was never written. Its 1.0 shows both that the
             // value went to DescP4 alone and that an unwritten nested record still has its schema
             // defaults.
             EXPECT_EQ(c.ActiveSkill[0].DescP4.Factor, 0.5f);
             EXPECT_EQ(c.ActiveSkill[0].DescP1.Factor, 1.0f);
         }},
        {"ActiveSkill.IsAutoCast",
         1,
         7,
         30,
         {Bool(true)},
         [](const Config& c) { EXPECT_TRUE(c.ActiveSkill[0].IsAutoCast); }},
        {"ActiveSkillAction.SkillAction",
         2,
         8,
         5,
         {I32(65)},
         [](const Config& c) { EXPECT_EQ(c.ActiveSkillAction[0].SkillAction, SkillAction::DragonHead); }},
        {"ActiveSkillAction.ActionArgs4",
         2,
         11,
         10,
         {Hund(-33), Hund(1)},
         [](const Config& c) {
             // Stops this check before the indexing below, which would read past the end of a
             // shorter vector.
             ASSERT_EQ(c.ActiveSkillAction[0].ActionArgs4.size(), 2u);
             // -0.33 x 4096 is -1351.68 and becomes -1351, so the conversion cuts towards zero;
             // rounding down or to the nearest would both give -1352. The second value, 0.01 x
             // 4096 = 40.96, becomes 40 in the same way.
             EXPECT_EQ(c.ActiveSkillAction[0].ActionArgs4[0].RawValue(), -1351);
             EXPECT_EQ(c.ActiveSkillAction[0].ActionArgs4[1].RawValue(), 40);
         }},
        {"Buff.BuffArgs.NormalAttackCDRate",
         3,
         9,
         11,
         {Nested(6, 19, Str("50,60"))},
         [](const Config& c) { EXPECT_EQ(c.Buff[0].BuffArgs.NormalAttackCDRate, "50,60"); }},
        {"Buff.BuffArgs.SkillActionId",
         3,
         9,
         11,
         {Nested(11, 40, Hund(1))},
         [](const Config& c) { EXPECT_EQ(c.Buff[0].BuffArgs.SkillActionId.RawValue(), 40); }},
        {"Buff.BuffArgs.PoisonType",
         3,
         9,
         11,
         {Nested(8, 2, I32(2))},
         [](const Config& c) { EXPECT_EQ(c.Buff[0].BuffArgs.PoisonType, DamageType::Magic); }},
        {"Buff.Inherit", 3, 7, 12, {Bool(true)}, [](const Config& c) { EXPECT_TRUE(c.Buff[0].Inherit); }},
        {"Effect.AttachPos",
         4,
         8,
         1,
         {I32(3), I32(0), I32(2)},
         [](const Config& c) {
             // Enums travel as their int32 numbers, so 3, 0, 2 come back as Rotate, Head, Center.
             // The zero in the middle must be kept as an element and not be taken for an absent
             // value.
             EXPECT_EQ(c.Effect[0].AttachPos,
                       (std::vector<AttachPos>{AttachPos::Rotate, AttachPos::Head, AttachPos::Center}));
         }},
        {"Effect.EffectName",
         4,
         6,
         2,
         {Str("a"), Str("b"), Str("c")},
         [](const Config& c) {
             // Texts vary in length, so reading three in a row also shows that each one ends where
             // the next tag begins.
             EXPECT_EQ(c.Effect[0].EffectName, (std::vector<std::string>{"a", "b", "c"}));
         }},
        {"Hero.Life",
         5,
         1,
         5,
         {I32(1), I32(2), I32(3), I32(4), I32(5)},
         [](const Config& c) {
             EXPECT_EQ(c.Hero[0].Life, (std::vector<int32_t>{1, 2, 3, 4, 5}));
         }},
        {"Hero.MoveSpeed",
         5,
         11,
         23,
         {Hund(33)},
         [](const Config& c) { EXPECT_EQ(c.Hero[0].MoveSpeed.RawValue(), 1351); }},
        {"Hero.BaseQuility", 5, 1, 30, {I32(4)}, [](const Config& c) { EXPECT_EQ(c.Hero[0].BaseQuility, 4); }},
        {"Monster.Scale",
         6,
         11,
         19,
         {Hund(120)},
         [](const Config& c) { EXPECT_EQ(c.Monster[0].Scale.RawValue(), 4915); }},
        {"Monster.HPLevel",
         6,
         8,
         32,
         {I32(4)},
         [](const Config& c) { EXPECT_EQ(c.Monster[0].HPLevel, HPLevel::HPLv5); }},
        {"Monster.Rotate", 6, 7, 33, {Bool(false)}, [](const Config& c) { EXPECT_FALSE(c.Monster[0].Rotate); }},
        {"Monster.RefreshIntervalMAX",
         6,
         5,
         6,
         {F32(2.5f)},
         [](const Config& c) { EXPECT_EQ(c.Monster[0].RefreshIntervalMAX, 2.5f); }},
        {"PassiveSkill.Hide", 7, 7, 10, {Bool(true)}, [](const Config& c) { EXPECT_TRUE(c.PassiveSkill[0].Hide); }},
        {"PassiveSkillAction.PassiveTriggerTime",
         8,
         8,
         2,
         {I32(17)},
         [](const Config& c) {
             // The enumerator is checked by name against the number 17 in the file, so inserting
             // or reordering enumerators in the schema breaks this case.
             EXPECT_EQ(c.PassiveSkillAction[0].PassiveTriggerTime, PassiveTriggerTime::OnHeroMove);
         }},
        {"PassiveSkillAction.ShowRange",
         8,
         7,
         11,
         {Bool(true)},
         [](const Config& c) { EXPECT_TRUE(c.PassiveSkillAction[0].ShowRange); }},
        {"Tower.ShowScale", 10, 5, 31, {F32(1.5f)}, [](const Config& c) { EXPECT_EQ(c.Tower[0].ShowScale, 1.5f); }},
        {"Tower.HP", 10, 1, 35, {I32(900)}, [](const Config& c) { EXPECT_EQ(c.Tower[0].HP, 900); }},
        {"Tower.TowerStyle",
         10,
         8,
         3,
         {I32(1)},
         [](const Config& c) { EXPECT_EQ(c.Tower[0].TowerStyle, TowerStyle::close); }},
        {"Grids.Grid",
         11,
         1,
         1,
         {I32(-1), I32(1)},
         [](const Config& c) {
             // A negative element has to keep its sign on the way through the file.
             EXPECT_EQ(c.Grids[0].Grid, (std::vector<int32_t>{-1, 1}));
         }},
        {"Bullet.BulletParam.FlyDist",
         16,
         9,
         6,
         {Nested(11, 5, Hund(150))},
         [](const Config& c) { EXPECT_EQ(c.Bullet[0].BulletParam.FlyDist.RawValue(), 6144); }},
        {"Bullet.BulletBoomFollow",
         16,
         7,
         10,
         {Bool(false)},
         [](const Config& c) { EXPECT_FALSE(c.Bullet[0].BulletBoomFollow); }},
        {"Brush.PlatformHeight",
         22,
         11,
         9,
         {Hund(-1)},
         [](const Config& c) { EXPECT_EQ(c.Brush[0].PlatformHeight.RawValue(), -40); }},
        {"Brush.SkillID", 22, 1, 18, {I32(61)}, [](const Config& c) { EXPECT_EQ(c.Brush[0].SkillID, 61); }},
        {"MapLimit.BattleConfig.Prop",
         30,
         9,
         7,
         {Nested(6, 4, Str("1,2"))},
         [](const Config& c) { EXPECT_EQ(c.MapLimit[0].BattleConfig.Prop, "1,2"); }},
        {"MapLimit.MapLimitType",
         30,
         8,
         5,
         {I32(19)},
         [](const Config& c) { EXPECT_EQ(c.MapLimit[0].MapLimitType, MapLimitType::HealRate); }},
        {"Model.Height",
         32,
         11,
         1,
         {Hund(250)},
         [](const Config& c) { EXPECT_EQ(c.Model[0].Height.RawValue(), 10240); }},
        {"Model.Model", 32, 6, 0, {Str("Orc")}, [](const Config& c) { EXPECT_NE(c.GetModelByModel("Orc"), nullptr); }},
        {"AIMain.Monsterid",
         44,
         1,
         1,
         {I32(6)},
         [](const Config& c) { EXPECT_NE(c.GetAIMainByMonsterid(6), nullptr); }},
        {"AITower.RankPower",
         45,
         1,
         3,
         {I32(9)},
         [](const Config& c) { EXPECT_EQ(c.AITower[0].RankPower, (std::vector<int32_t>{9})); }},
        {"AITowerAttack.M5",
         46,
         1,
         5,
         {I32(55)},
         [](const Config& c) {
             // This table has a long run of like-named columns. Looking at a neighbour and at the
             // last one shows that index 5 fills M5 alone and that the others keep their default.
             EXPECT_EQ(c.AITowerAttack[0].M5, 55);
             EXPECT_EQ(c.AITowerAttack[0].M4, 0);
             EXPECT_EQ(c.AITowerAttack[0].M81, 0);
         }},
        {"AITowerAttack.M81", 46, 1, 81, {I32(81)}, [](const Config& c) { EXPECT_EQ(c.AITowerAttack[0].M81, 81); }},
        {"AITowerSkill.M76", 47, 1, 76, {I32(76)}, [](const Config& c) { EXPECT_EQ(c.AITowerSkill[0].M76, 76); }},
        {"Robber.RescuedEffect",
         62,
         6,
         3,
         {Str("fx")},
         [](const Config& c) { EXPECT_EQ(c.Robber[0].RescuedEffect, "fx"); }},
        {"GodTower.BaseQuility", 64, 1, 23, {I32(2)}, [](const Config& c) { EXPECT_EQ(c.GodTower[0].BaseQuility, 2); }},
        {"GodTower.Scale", 64, 5, 12, {F32(2.0f)}, [](const Config& c) { EXPECT_EQ(c.GodTower[0].Scale, 2.0f); }},
    };
    for (const Case& k : cases) {
        // The checks are lambdas shared by one loop, so without the trace a failure would not say
        // which column was being read.
        SCOPED_TRACE(k.column);
        // Capturing k by reference is fine because FileWithRow runs the callback before it
        // returns. The bytes are the header, the root tag (10, table), and the record with its
        // tagged values inside.
        auto data = FileWithRow(k.table, [&](TableWriter& w) {
            for (const Writer& v : k.values) {
                // The tag is repeated before each value, so Effect.AttachPos with three values
                // gives three (8, 1) tags.
                w.WriteTag(k.code, k.index);
                v(w);
            }
        });
        auto c = tabletest::Loaded(table::LoadConfigData(data));
        // Loaded has already reported the reader's error. This returns from the whole test, so the
        // cases after a failed load are not run.
        ASSERT_NE(c, nullptr);
        k.check(*c);
    }
}

// Indexes past the last column and known indexes under another type code are passed over
// whole: the value is not taken for the column and the next field still reads.
TEST(SchemaTags, UnknownAndMistypedTagsAreSkipped) {
    // Table 46 has columns 0 to 81, so index 82 is the first unknown one. The key column follows
    // it on purpose: it can only be read if the reader moved past exactly the unknown tag and its
    // value.
    auto data = FileWithRow(46, [](TableWriter& w) {
        w.WriteTag(1, 82);
        w.WriteInt32(5);
        w.WriteTag(1, 0);
        w.WriteInt32(3);
    });
    auto c = tabletest::Loaded(table::LoadConfigData(data));
    ASSERT_NE(c, nullptr);
    // Finding the row by its key 3 proves that the field after the unknown one was read.
    EXPECT_NE(c->GetAITowerAttackByTowerID(3), nullptr);

    // The same question one level down: a nested TargetArgs with a mistyped field first, a good
    // field after it, and a row column after the record has ended.
    auto mistyped = FileWithRow(1, [](TableWriter& w) {
        w.WriteTag(9, 13);
        size_t m = w.BeginStruct();
        w.WriteTag(1, 4);  // R1 is text; this is not R1
        // Chosen to equal the tag of Count, (1 << 16) | 9. A reader that passed over the tag but
        // not its value could take this number for the start of the Count field and go wrong, so
        // the bait makes an incomplete skip visible.
        w.WriteInt32(0x00010009);
        w.WriteTag(1, 9);
        w.WriteInt32(12);
        w.EndStruct(m);
        w.WriteTag(1, 0);  // a row column after the nested record
        w.WriteInt32(77);
    });
    // Assigning to c frees the first configuration, so pointers obtained from it must not be used
    // from here on.
    c = tabletest::Loaded(table::LoadConfigData(mistyped));
    ASSERT_NE(c, nullptr);
    // Finding key 77 shows that the reader left the nested record at the right place and went on
    // with the row.
    const table::ActiveSkillDefine* s = c->GetActiveSkillByid(77);
    ASSERT_NE(s, nullptr);
    // R1 keeps its default because the value came under the int32 code 1, not the text code 6.
    // Count, right after it, was still read as 12.
    EXPECT_EQ(s->TargetArgs.R1, "");
    EXPECT_EQ(s->TargetArgs.Count, 12);
}

#include "tools/tablewriter/gen/TableWrite.h"

// The record types, their column counts and the tables' root numbers and keys.
TEST(SchemaTags, RecordTypesAndTables) {
    // The counts are written out by hand, so adding or removing a column in the schemas has to be
    // repeated here. AITowerAttackDefine has 82 because its indexes run from 0 to 81.
    const std::pair<const char*, size_t> columns[] = {
        {"TargetArgs", 13},
        {"BuffArgs", 41},
        {"Ref", 5},
        {"CameraShake", 4},
        {"BattleConfig", 5},
        {"BulletParam", 6},
        {"ActiveSkillDefine", 31},
        {"ActiveSkillActionDefine", 11},
        {"PassiveSkillDefine", 11},
        {"PassiveSkillActionDefine", 12},
        {"BuffDefine", 13},
        {"EffectDefine", 14},
        {"BulletDefine", 11},
        {"ModelDefine", 5},
        {"HeroDefine", 31},
        {"TowerDefine", 36},
        {"GodTowerDefine", 24},
        {"MonsterDefine", 34},
        {"GridsDefine", 2},
        {"BrushDefine", 19},
        {"MapLimitDefine", 9},
        {"RobberDefine", 4},
        {"AIMainDefine", 2},
        {"AITowerDefine", 4},
        {"AITowerAttackDefine", 82},
        {"AITowerSkillDefine", 82},
    };
    for (auto [name, count] : columns) {
        const table::RecordMeta* r = table::FindRecordMeta(name);
        // A record that is not found ends the test here, before the pointer is used.
        ASSERT_NE(r, nullptr) << name;
        EXPECT_EQ(r->columns.size(), count) << name;
    }
    // Needs no null check of its own: the loop above has already found this name, or the test
    // would have returned.
    const table::RecordMeta* ai = table::FindRecordMeta("AITowerSkillDefine");
    // The position in columns and the index in the file must agree. The last of the 82 entries is
    // where a shift anywhere before it would show.
    EXPECT_STREQ(ai->columns[81].name, "M81");
    EXPECT_EQ(ai->columns[81].index, 81);

    // Each table is flattened to its number and one string of name and keys, so that a plain
    // vector comparison covers everything and a mismatch prints readably.
    std::vector<std::pair<int32_t, std::string>> tables;
    for (const auto& t : table::AllTableMeta()) {
        std::string keys;
        // The space goes in front of each key, so a table without keys is its bare name, as in
        // {24, "Common"}, while Rune gives "Rune Id RuneEnum ItemId".
        for (const char* k : t.keys) keys += std::string(" ") + k;
        tables.emplace_back(t.number, std::string(t.name) + keys);
    }
    // In ascending order of number, with the keys in their declared order. The numbers 26, 29, 48
    // and 67 have no table, so a number cannot be derived from a position in this list.
    const std::vector<std::pair<int32_t, std::string>> expected = {
        {0, "Achievement id Sort"},
        {1, "ActiveSkill id"},
        {2, "ActiveSkillAction id"},
        {3, "Buff id"},
        {4, "Effect id"},
        {5, "Hero id"},
        {6, "Monster id"},
        {7, "PassiveSkill id"},
        {8, "PassiveSkillAction id"},
        {9, "PlayerLevel level"},
        {10, "Tower id"},
        {11, "Grids ID"},
        {12, "SlotMachineData id"},
        {13, "CheckPoint id"},
        {14, "Tech TechType"},
        {15, "Item id"},
        {16, "Bullet id"},
        {17, "ClimbingTower id"},
        {18, "BattlePassChallenge Id"},
        {19, "BattlePassDailyTask id"},
        {20, "FaceBookShare id"},
        {21, "BattlePassReward Id"},
        {22, "Brush id"},
        {23, "Arena id Level"},
        {24, "Common"},
        {25, "Worker id"},
        {27, "HeroFeature id"},
        {28, "HeroWake id"},
        {30, "MapLimit ID"},
        {31, "ChestRandom id"},
        {32, "Model Model"},
        {33, "Music ID"},
        {34, "Prop Id PropEnum"},
        {35, "Pokedex Id"},
        {36, "Task id"},
        {37, "TaskGroup id"},
        {38, "Shop id ProductId IosId"},
        {39, "HeroFeatureAction id"},
        {40, "HeroWakeAction id"},
        {41, "Guide id"},
        {42, "PropAction Id"},
        {43, "DailySign Id"},
        {44, "AIMain Monsterid"},
        {45, "AITower TowerID"},
        {46, "AITowerAttack TowerID"},
        {47, "AITowerSkill TowerID"},
        {49, "BindFriendReward Id AllNum"},
        {50, "Servers id"},
        {51, "ServerPartition id"},
        {52, "DailyInstanceZone id"},
        {53, "DailyModeA id"},
        {54, "Invade ID"},
        {55, "Rune Id RuneEnum ItemId"},
        {56, "RuneAction Id"},
        {57, "RuneFormula Id Goldenid"},
        {58, "RuneGodWeapon Id"},
        {59, "SlotMachine"},
        {60, "SlotMachineAfrica id"},
        {61, "MonthlyCard ID"},
        {62, "Robber id"},
        {63, "EndLessReward id"},
        {64, "GodTower id"},
        {65, "DailyTask id"},
        {66, "Internet id"},
        {68, "MuseumLevel Level"},
        {69, "MuseumStatue Id"},
        {70, "MuseumFacility Id"},
        {71, "DailyTaskReward id"},
        {72, "Dungeons"},
        {73, "ShopBlack id"},
        {74, "DungeonsCard id"},
        {75, "PurpleCoinShopBlack id"},
        {76, "Tips"},
        {77, "DungeonsTech id"},
        {78, "GamePlayEnter BattleType"},
        {79, "HeroSkin id ItemId ItemPieceId"},
        {80, "HeroSkinAction id"},
        {81, "UniversalPiece itemid"},
        {82, "ServerList"},
    };
    // Compares the whole vectors: a missing or additional table, a changed number, a renamed key
    // or a different order all fail.
    EXPECT_EQ(tables, expected);
}
