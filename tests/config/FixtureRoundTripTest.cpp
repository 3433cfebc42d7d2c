// One row of every battle table, from a readable source through the writer and the reader.
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "TableBytes.h"

#include "config/Config.h"
#include "tools/tablewriter/ConfigFile.h"
#include "tools/tablewriter/gen/TableWrite.h"

namespace {

// With CLIENT_SOURCE_DIR unset the path starts at ".", so the tests must then run from the source
// root.
std::string BattleRowsPath() {
    const char* root = std::getenv("CLIENT_SOURCE_DIR");
    return std::string(root ? root : ".") + "/tests/config/fixtures/battle_rows.json";
}

// Parses the fixture directly, without the table code, so that the expected values never pass
// through the reader being tested. A file that cannot be opened gives the parser no input, and
// parse throws.
nlohmann::json FixtureJson() {
    std::ifstream in(BattleRowsPath());
    return nlohmann::json::parse(in);
}

// Takes the fixture through the whole chain: ReadJsonSource fills the rows, WriteConfigBin packs
// them and LoadConfigFile reads the packed bytes. The EXPECT only records a failed load and null
// is still returned, so callers assert again before they use the result.
std::unique_ptr<table::Config> LoadFixture() {
    table::ConfigTables rows;
    table::ReadJsonSource(BattleRowsPath(), rows);
    auto c = tabletest::Loaded(table::LoadConfigFile(table::WriteConfigBin(rows)));
    EXPECT_NE(c, nullptr);
    return c;
}

}  // namespace

// The fixture sets every column of every row, each to a value of its own; all of them come back.
TEST(FixtureRoundTrip, EveryColumnComesBack) {
    auto c = LoadFixture();
    ASSERT_NE(c, nullptr);
    nlohmann::json expected = FixtureJson();
    nlohmann::json actual = table::TablesToJson(*c);
    // TablesToJson lists only tables that have rows, so this is the number of tables the fixture
    // fills. The loop below follows the fixture's names and would not notice an additional table
    // in the result.
    ASSERT_EQ(actual.size(), 20u);
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        ASSERT_TRUE(actual.contains(it.key())) << it.key();
        const auto& want = it.value()[0];
        const auto& got = actual[it.key()][0];
        // The loop below visits only columns the fixture names; without this count a column
        // missing from the fixture would go unchecked.
        EXPECT_EQ(got.size(), want.size()) << it.key() << ": the fixture leaves a column out";
        for (auto col = want.begin(); col != want.end(); ++col)
            EXPECT_EQ(got[col.key()], col.value()) << it.key() << "." << col.key();
    }
}

// Compares chosen columns with literals, so that an error shared by writer and reader, which would
// cancel out in the round trip, still shows. Fixed-point columns are stored in hundredths and
// become stored * 4096 / 100 as raw value: 120 gives 491520 / 100 = 4915.
TEST(FixtureRoundTrip, SampleValues) {
    auto c = LoadFixture();
    ASSERT_NE(c, nullptr);
    using namespace table;
    const ActiveSkillDefine* s = c->GetActiveSkillByid(10);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Priority, 20);
    EXPECT_EQ(s->Anim, AnimState::skill2);
    // The division cuts toward zero: -4096 / 100 is -40.96 and becomes -40, not -41.
    EXPECT_EQ(s->AnimAttackTime.RawValue(), -40);  // stored -1
    EXPECT_EQ(s->SkillTime.RawValue(), 4915);      // stored 120
    EXPECT_EQ(s->cd.RawValue(), 614);              // stored 15
    ASSERT_EQ(s->delayCD.size(), 2u);
    EXPECT_EQ(s->delayCD[0].RawValue(), -1351);  // stored -33
    EXPECT_EQ(s->delayCD[1].RawValue(), 40);     // stored 1
    // NeedTarget defaults to true, so false here can only come from the stored column. The same
    // holds for BulletBoomFollow further down.
    EXPECT_FALSE(s->NeedTarget);
    EXPECT_EQ(s->TargetArgs.RangeType, TargetRangeType::MapDecreaseDEFTile);
    EXPECT_EQ(s->TargetArgs.Count, 240);
    EXPECT_EQ(s->TargetArgs.Width, "Width_26_0");
    EXPECT_EQ(s->DescP1.Table, TableType::HeroSkinAction);
    // A fraction of .25 is exact in binary, so this and the other float columns sampled here can
    // be compared with plain equality.
    EXPECT_EQ(s->DescP1.Factor, 39.25f);
    EXPECT_EQ(s->MinTargetNum, 630);

    const ModelDefine* m = c->GetModelByModel("Model_374_0");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Height.RawValue(), 4915);
    EXPECT_EQ(m->Center.RawValue(), 614);
    EXPECT_EQ(m->Head.RawValue(), 1351);
    EXPECT_EQ(m->AttackPoint.RawValue(), -1351);

    const BulletDefine* b = c->GetBulletByid(3110);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->BulletType, BulletType::Spring);
    EXPECT_EQ(b->BulletModel, (std::vector<std::string>{"BulletModel_313_0", "BulletModel_313_1"}));
    EXPECT_EQ(b->BulletParam.Angle.RawValue(), -40);
    EXPECT_EQ(b->BulletParam.R.RawValue(), 1351);
    // 10240 is exactly 2.5 * 4096, from a stored 250, so nothing is cut off here.
    EXPECT_EQ(b->LifeTime.RawValue(), 10240);
    EXPECT_FALSE(b->BulletBoomFollow);

    const TowerDefine* t = c->GetTowerByid(2730);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->SellRatio, 2800);
    EXPECT_EQ(t->Scale, 292.25f);
    EXPECT_EQ(t->DamageType, DamageType::Real);
    EXPECT_EQ(t->SummonMonster, (std::vector<int32_t>{3000, 3001}));
    EXPECT_EQ(t->UpgradeTo, -1);  // not a column: keeps its default

    const MonsterDefine* mo = c->GetMonsterByid(1880);
    ASSERT_NE(mo, nullptr);
    EXPECT_EQ(mo->MonsterType, MonsterType::boss);
    EXPECT_EQ(mo->MoveSpeed.RawValue(), 614);
    EXPECT_EQ(mo->RefreshIntervalMIN, 193.25f);
    EXPECT_EQ(mo->Model, (std::vector<std::string>{"Model_210_0", "Model_210_1"}));

    const MapLimitDefine* ml = c->GetMapLimitByID(3470);
    ASSERT_NE(ml, nullptr);
    EXPECT_EQ(ml->MapLimitType, MapLimitType::UseConfig);
    EXPECT_EQ(ml->TargetArgs.Rule, TargetRule::HeroLast);
    EXPECT_EQ(ml->BattleConfig.Tech, "Tech_370_0");
    EXPECT_EQ(ml->ActionArgs1.RawValue(), -40);

    const EffectDefine* e = c->GetEffectByid(1430);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->AttachPos, (std::vector<AttachPos>{AttachPos::Head, AttachPos::Foot}));

    const BuffDefine* bu = c->GetBuffByid(890);
    ASSERT_NE(bu, nullptr);
    EXPECT_EQ(bu->BuffArgs.PoisonType, DamageType::Real);
    EXPECT_TRUE(bu->BuffArgs.Stun);
    EXPECT_EQ(bu->ImmuneTag, (std::vector<int32_t>{980, 981}));

    const AITowerAttackDefine* ai = c->GetAITowerAttackByTowerID(3850);
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->M1, 3860);
    // The fixture's numbers climb by ten from column to column, so M81 lies 80 steps after M1:
    // 3860 + 800 = 4660. The next number, 4670, is the key of the AITowerSkill row looked up
    // below.
    EXPECT_EQ(ai->M81, 3860 + 80 * 10);
    EXPECT_NE(c->GetAITowerSkillByTowerID(ai->M81 + 10), nullptr);
}

// Rows start from their defaults; a stored row that carries no column keeps them.
TEST(FixtureRoundTrip, DefaultsOfRowsAndNestedRecords) {
    // These default-constructed rows are not what the first load reads. They are written only at
    // the end, to compare stored defaults with defaults that were never stored.
    table::ConfigTables rows;
    rows.Tower.emplace_back();
    rows.GodTower.emplace_back();
    rows.Monster.emplace_back();
    rows.ActiveSkill.emplace_back();
    rows.ActiveSkillAction.emplace_back();
    rows.PassiveSkillAction.emplace_back();
    rows.Bullet.emplace_back();
    table::TableWriter w;
    w.WriteHeader();
    // The first argument 10 of WriteTag marks a table row, while the numbers in this list, its own
    // 10 included, are table numbers. They have to cover the seven tables above, because the
    // checks below take row 0 of each without testing for an empty list.
    for (int32_t n : {10, 64, 6, 1, 2, 8, 16}) {  // rows with no fields at all
        w.WriteTag(10, n);
        // BeginStruct returns the mark that EndStruct needs to close the record; closing it at
        // once leaves a record without fields.
        w.EndStruct(w.BeginStruct());
    }
    auto c = tabletest::Loaded(table::LoadConfigData(w.Bytes()));
    ASSERT_NE(c, nullptr);
    const auto& t = c->Tower[0];
    EXPECT_EQ(t.SellRatio, 30);
    EXPECT_EQ(t.MaxPlaceCount, 400);
    EXPECT_EQ(t.CritDamage, 100);
    EXPECT_EQ(t.Scale, 1.0f);
    EXPECT_EQ(t.ShowScale, 0.9f);
    EXPECT_EQ(t.UpgradeTo, -1);
    EXPECT_EQ(t.AttackSpeed.RawValue(), 0);
    EXPECT_EQ(t.Name, "");
    EXPECT_TRUE(t.Tag.empty());
    // Defaults belong to the row type, not to the column name: SellRatio starts at 30 in Tower but
    // at 40 in GodTower, and Scale at 1.0 and 0.9.
    EXPECT_EQ(c->GodTower[0].SellRatio, 40);
    EXPECT_EQ(c->GodTower[0].Scale, 0.9f);
    EXPECT_TRUE(c->GodTower[0].Rotate);
    EXPECT_TRUE(c->Monster[0].Rotate);
    EXPECT_EQ(c->Monster[0].HPLevel, table::HPLevel::HPLv1);
    EXPECT_TRUE(c->ActiveSkill[0].NeedTarget);
    EXPECT_TRUE(c->ActiveSkill[0].FaceToTarget);
    EXPECT_FALSE(c->ActiveSkill[0].Hide);
    EXPECT_EQ(c->ActiveSkill[0].DescP1.Factor, 1.0f);
    EXPECT_EQ(c->ActiveSkill[0].TargetArgs.Count, 0);
    EXPECT_TRUE(c->ActiveSkillAction[0].NeedTarget);
    EXPECT_TRUE(c->PassiveSkillAction[0].NeedTarget);
    EXPECT_TRUE(c->Bullet[0].BulletBoomFollow);
    EXPECT_EQ(c->Bullet[0].BulletParam.Speed.RawValue(), 0);
    // The writer writes defaults as they are and they read back the same.
    auto again = tabletest::Loaded(table::LoadConfigData(table::WriteTableData(rows)));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(table::TablesToJson(*again), table::TablesToJson(*c));
}

TEST(FixtureRoundTrip, SampleSourcesRefuseRepeatedAndEmptyKeys) {
    table::ConfigTables rows;
    rows.Hero.emplace_back().id = 1;
    rows.Hero.emplace_back().id = 2;
    rows.Model.emplace_back().Model = "Orc";
    EXPECT_TRUE(table::CheckSampleKeys(rows).empty());
    // Hero now holds the ids 1, 2, 1 and Model the keys "Orc", "", "Orc". Problems are listed
    // table by table and then in row order, and a repeated key points back to the row that used it
    // first.
    rows.Hero.emplace_back().id = 1;
    rows.Model.emplace_back().Model = "";
    rows.Model.emplace_back().Model = "Orc";
    EXPECT_EQ(table::CheckSampleKeys(rows), (std::vector<std::string>{
                                                "Hero[2]: key id 1 used by an earlier row (Hero[0])",
                                                "Model[1]: empty key Model",
                                                "Model[2]: key Model \"Orc\" used by an earlier row (Model[0])",
                                            }));

    // In nlohmann's brace syntax a list made up only of pairs that start with a string becomes an
    // object, and other lists become arrays. This is therefore {"Hero": [{"id": 1, "Lfe": [1]}]}.
    nlohmann::json bad = {{"Hero", {{{"id", 1}, {"Lfe", {1}}}}}};
    try {
        table::TablesFromJson(bad, rows, "src.json");
        FAIL();
    } catch (const table::TableJsonError& e) {
        // The message says Hero[0] although rows already holds three heroes: the index counts rows
        // within the source, not within the tables being filled.
        EXPECT_STREQ(e.what(), "src.json.Hero[0]: no column \"Lfe\" in HeroDefine");
    }
    nlohmann::json badEnum = {{"Monster", {{{"HPLevel", "HPLv9"}}}}};
    EXPECT_THROW(table::TablesFromJson(badEnum, rows, "src.json"), table::TableJsonError);
}

TEST(FixtureRoundTrip, EnumerationsKeepTheirNumbers) {
    using namespace table;
    EXPECT_EQ(static_cast<int32_t>(TowerStyle::close), 1);
    EXPECT_EQ(static_cast<int32_t>(TowerStyle::range), 2);
    EXPECT_EQ(static_cast<int32_t>(table::Tag::Range), 1);
    EXPECT_EQ(static_cast<int32_t>(table::Tag::WindJavelin), 78);
    EXPECT_EQ(static_cast<int32_t>(table::Tag::Hero10), 80);
    // Number 79 lies in a gap between WindJavelin (78) and Hero10 (80). EnumName answers null for
    // a number without a name.
    EXPECT_EQ(EnumName(static_cast<table::Tag>(79)), nullptr);
    EXPECT_EQ(EnumName(static_cast<TargetRangeType>(4)), nullptr);
    EXPECT_STREQ(EnumName(TargetRangeType::MapSlowTile), "MapSlowTile");
    EXPECT_EQ(static_cast<int32_t>(SkillAction::DragonHead), 65);
    EXPECT_EQ(static_cast<int32_t>(HeroFeatureType::UpgradeHeroQuility), 42);
    EXPECT_EQ(EnumText(BattleType::Pvp), "Pvp");
    // Where EnumName has no name to give, EnumText falls back to the digits.
    EXPECT_EQ(EnumText(static_cast<BattleType>(40)), "40");
    EXPECT_EQ(AllEnumMeta().size(), 29u);
    // Undeclared numbers read from a file stay those numbers, and dump as numbers.
    table::ConfigTables rows;
    rows.Effect.emplace_back().AttachPos = {static_cast<AttachPos>(9)};
    rows.Effect.back().id = 1;
    // Puts an undeclared number into a nested record as well, since TargetArgs is read as a record
    // inside the row.
    rows.ActiveSkill.emplace_back().TargetArgs.RangeType = static_cast<TargetRangeType>(4);
    auto c = tabletest::Loaded(table::LoadConfigData(table::WriteTableData(rows)));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(static_cast<int32_t>(c->Effect[0].AttachPos[0]), 9);
    EXPECT_EQ(static_cast<int32_t>(c->ActiveSkill[0].TargetArgs.RangeType), 4);
    EXPECT_EQ(table::ToJson(c->Effect[0])["AttachPos"], nlohmann::json::array({9}));
}
