// The check of the sample data set: each rule refuses a broken copy of the set, naming the file,
// the row and the rule, and refuses nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "config/Config.h"
#include "config/gen/TableFields.h"
#include "support/TempFolder.h"
#include "tests/app/SampleFiles.h"
#include "tools/samplecheck/SampleCheck.h"
#include "tools/tablewriter/ConfigFile.h"

namespace {

using namespace sampletest;

// The sample's sources and map texts as the files hold them, read once: each case of the refusal
// tests changes a copy (parsing the JSON sources was most of these tests' time, and every case
// read the same files).
std::map<std::string, std::string> MapTexts() {
    // The lambda runs on the first call alone and its result is kept for the process. The function
    // returns by value, so a caller that edits its map can't alter what the next one receives.
    static const std::map<std::string, std::string> maps = [] {
        std::map<std::string, std::string> read;
        for (const std::string& name : MapFiles()) read[name] = Unpacked(name);
        return read;
    }();
    return maps;
}

samplecheck::Sources SampleSources() {
    static const samplecheck::Sources read = samplecheck::ReadSources(SourcePaths());
    // The tables do not copy (their indexes point into the rows); read from JSON they hold only
    // rows, so a copy of every row list is the same tables.
    samplecheck::Sources copy;
    copy.tableFiles = read.tableFiles;
    // `rows` is a pointer to a member of the tables, so this one generic lambda copies every list
    // the walk visits, whatever its row type.
    table::WalkTables([&](const table::TableInfo&, auto rows) { copy.tables.*rows = read.tables.*rows; });
    return copy;
}

// Replaces the first occurrence of `from` in the section `section` ('^'-separated) of a map text.
std::string EditSection(const std::string& text, int section, const std::string& from, const std::string& to) {
    // Skips one '^' per section: in "a^b^c" section 2 starts at index 4. Equal text in earlier
    // sections is left alone, because the search begins at the section's start.
    size_t start = 0;
    for (int i = 0; i < section; ++i) start = text.find('^', start) + 1;
    const size_t at = text.find(from, start);
    EXPECT_NE(at, std::string::npos) << from;
    // Text that is not found has already failed the test above; the map then comes back unchanged,
    // so that substr is not given an invalid position.
    return at == std::string::npos ? text : text.substr(0, at) + to + text.substr(at + from.size());
}

// Puts `with` in place of one whole section and keeps the '^' on both sides: section 1 of "a^b^c"
// replaced with "x" gives "a^x^c". The last section has no '^' after it, so nothing is appended
// then.
std::string ReplaceSection(const std::string& text, int section, const std::string& with) {
    size_t start = 0;
    for (int i = 0; i < section; ++i) start = text.find('^', start) + 1;
    const size_t end = text.find('^', start);
    return text.substr(0, start) + with + (end == std::string::npos ? "" : text.substr(end));
}

// Either `failure` says why no config could be loaded, and the refusals are empty, or it is empty
// and the refusals are the check's answer. Tests therefore look at `failure` first: without that,
// a set that did not load would look like one that passed.
struct CheckRun {
    std::vector<samplecheck::Refusal> refusals;
    std::string failure;
};

// The sources with one change, written, loaded and checked as the build does it.
CheckRun Check(const std::function<void(table::ConfigTables&)>& tables,
               const std::function<void(std::map<std::string, std::string>&)>& maps) {
    samplecheck::Sources sources = SampleSources();
    // A null function leaves its half of the set as it is. The tables are changed before they are
    // written, so an edit passes through the binary form and the loader and is checked as loaded,
    // not as typed.
    if (tables) tables(sources.tables);
    std::map<std::string, std::string> texts = MapTexts();
    if (maps) maps(texts);
    samplecheck::LoadedConfig loaded = samplecheck::LoadConfigForCheck(table::WriteConfigBin(sources.tables));
    if (!loaded.config) return {{}, loaded.failure};
    samplecheck::SampleInput input;
    // The input only borrows the config, so `loaded` has to live until the check has returned.
    input.config = loaded.config.get();
    input.tableFiles = sources.tableFiles;
    // Complaints of a loader that still produced a config are handed on to the check, which turns
    // them into refusals of the rule "load-error".
    input.loadErrors = loaded.errors;
    for (const auto& [name, text] : texts) input.maps.push_back({name, "maps/" + name, text});
    return {samplecheck::CheckSample(input), ""};
}

// Finds a row by its column `id`. Tables whose key column is spelled differently, such as `Id` or
// `ID`, are searched by hand in the cases. A missing row fails the test and yields the first row,
// just to have something to refer to, so the list must not be empty.
template <class Rows, class Key>
auto& Row(Rows& rows, Key key) {
    for (auto& r : rows)
        if (r.id == key) return r;
    ADD_FAILURE() << "no row " << key;
    return rows.front();
}

}  // namespace

// The ground for the tests below: since the unchanged set is refused nowhere, what is refused in a
// broken copy comes from its one change.
TEST(SampleCheck, TheSampleSetPassesUnchanged) {
    const CheckRun run = Check(nullptr, nullptr);
    ASSERT_TRUE(run.failure.empty()) << run.failure;
    for (const auto& r : run.refusals) ADD_FAILURE() << r.Text();
}

// Each case makes one change, in the tables or in the map texts, and names the refusal it must
// cause. The path is compared by its end, so the cases don't depend on the folder the sources lie
// in.
TEST(SampleCheck, EachRuleRefusesABrokenCopyNamingFileRowAndRule) {
    using Tables = std::function<void(table::ConfigTables&)>;
    using Maps = std::function<void(std::map<std::string, std::string>&)>;
    struct Case {
        const char* what;
        Tables tables;
        Maps maps;
        const char* file;  // end of the refused file's path
        const char* row;
        const char* rule;
    };
    // Writes a fixed-point value in hundredths, with 4096 raw units to one: 600 becomes 24576 raw,
    // which is 6. The 64-bit argument matters for the id below, where 310152100 times 4096 is far
    // beyond 32 bits before the division brings it back to 3101521.
    auto hundredths = [](int64_t v) { return Fix64::FromRaw(v * 4096 / 100); };
    const std::vector<Case> cases = {
        {"a buff that does not exist",
         [&](auto& t) { Row(t.ActiveSkillAction, 3401101).ActionArgs1 = {Fix64(999999)}; }, nullptr, "skills.json",
         "ActiveSkillAction 3401101", "unknown-row"},
        {"a fixed id of the battle code: the riding buff",
         [](auto& t) { std::erase_if(t.Buff, [](const auto& b) { return b.id == 1010305; }); }, nullptr, "skills.json",
         "ActiveSkillAction 5009102", "unknown-row"},
        {"a missing AI row of a monster type",
         [](auto& t) { std::erase_if(t.AIMain, [](const auto& r) { return r.Monsterid == 50; }); }, nullptr,
         "units.json", "Monster 50", "unknown-row"},
        {"a wave naming a monster without a row", nullptr,
         [](auto& m) { m["map1021.Text"] = EditSection(m["map1021.Text"], 5, "5001_5006", "5999_5006"); },
         "maps/map1021.Text", "map1021.Text wave 1", "unknown-row"},
        {"a single wave with an assessment", nullptr,
         [](auto& m) {
             // Two sections have to change together: section 5 is cut down to a single wave, and
             // section 6 then gives that wave an assessment. The rule is about the pair.
             std::string t = m["map1011.Text"];
             t = ReplaceSection(t, 5, "1011,1,800,2,5001,200,6,150,100,100,300,1");
             m["map1011.Text"] = ReplaceSection(t, 6, "100#10000#15000");
         },
         "maps/map1011.Text", "map1011.Text difficulty", "single-wave-assessment"},
        {"a check point whose monsters would have no life", [](auto& t) { Row(t.CheckPoint, 1012).MonsterAssess = 0; },
         nullptr, "modes.json", "CheckPoint 1012", "monster-assessment"},
        {"a side-mode entrance the campaign map has no place for",
         [](auto& t) { t.GamePlayEnter.at(2).MapLocation = "Nowhere"; }, nullptr, "modes.json", "GamePlayEnter Nowhere",
         "map-anchor"},
        {"a first cooldown drawn from an empty range",
         [&](auto& t) {
             // The range runs from 6 down to 4, so no value lies in it.
             Row(t.ActiveSkill, 500810).delayCD = {hundredths(600), hundredths(400)};
         },
         nullptr, "skills.json", "ActiveSkill 500810", "delay-cd-order"},
        {"a minimum attack equal to the maximum",
         [](auto& t) { Row(t.Tower, 20102).AttackMin = Row(t.Tower, 20102).AttackMax; }, nullptr, "units.json",
         "Tower 20102", "attack-range"},
        {"an arrow of speed 0", [](auto& t) { Row(t.Bullet, 9003).BulletParam.Speed = Fix64::Zero; }, nullptr,
         "skills.json", "Bullet 9003", "bullet-speed"},
        {"an item's heal list shorter than its levels",
         [&](auto& t) {
             // The key here is `Id`, which `Row` does not look at. Two values, 50 and 80, are left
             // for an item with more levels than that.
             for (auto& a : t.PropAction)
                 if (a.Id == 20002001) a.ActionPara1 = {hundredths(5000), hundredths(8000)};
         },
         nullptr, "techs.json", "PropAction 20002001", "per-level-list"},
        {"a hero's item change shorter than the hero's levels",
         [&](auto& t) {
             // As with the heal list, but measured against the hero's levels: 10 and 12 cover the
             // first two.
             for (auto& a : t.PropAction)
                 if (a.Id == 20001002) a.ActionPara3 = {hundredths(1000), hundredths(1200)};
         },
         nullptr, "techs.json", "PropAction 20001002", "per-level-list"},
        {"rank power shorter than the tower levels",
         [](auto& t) {
             for (auto& r : t.AITower)
                 if (r.TowerID == 201) r.RankPower = {10, 14};
         },
         nullptr, "ai.json", "AITower 201", "per-level-list"},
        {"a DoAction chain that reaches itself",
         [&](auto& t) {
             // The action is made to run action 3101521, its argument being that id in hundredths.
             // The refusal is expected on passive skill 310152, not on the changed action's own
             // row.
             auto& a = Row(t.PassiveSkillAction, 3101522);
             a.SkillAction = table::SkillAction::DoAction;
             a.ActionArgs1 = {hundredths(310152100)};
         },
         nullptr, "skills.json", "PassiveSkill 310152", "do-action-cycle"},
        {"a circle skill of the automatic player beyond what its search covers",
         [](auto& t) { Row(t.ActiveSkill, 100130).TargetArgs.R1 = "10001"; }, nullptr, "skills.json",
         "ActiveSkill 100130", "circle-search-size"},
        {"a summoned skill the circle search reads, at the integer limit",
         [](auto& t) { Row(t.ActiveSkill, 60100).TargetArgs.R1 = "2147483647"; }, nullptr, "skills.json",
         "ActiveSkill 60100", "circle-search-size"},
        {"a circle skill of the automatic player with a size per level",
         [](auto& t) { Row(t.ActiveSkill, 100130).TargetArgs.R1 = "300,400,500"; }, nullptr, "skills.json",
         "ActiveSkill 100130", "aim-size-number"},
        {"a rectangle skill of the automatic player with a size per level",
         [](auto& t) { Row(t.ActiveSkill, 100730).TargetArgs.R1 = "600,700"; }, nullptr, "skills.json",
         "ActiveSkill 100730", "aim-size-number"},
        {"a music row named after no map file (only \"boss\" is named otherwise)",
         [](auto& t) {
             // "boss" is accepted as the one name without a map file, so a slight change of it
             // falls back under the ordinary rule and finds no map.
             for (auto& r : t.Music)
                 if (r.ID == "boss") r.ID = "bosses";
         },
         nullptr, "game.json", "Music bosses", "unknown-row"},
        {"a sign-in set without its last day",
         [](auto& t) { std::erase_if(t.DailySign, [](const auto& r) { return r.Id == 56; }); }, nullptr, "tasks.json",
         "DailySign 56", "sign-rows"},
        {"a fixed line-up naming tower rows where tower types belong",
         [](auto& t) {
             // The five-digit numbers are ids of tower rows; a line-up takes types, which have
             // three digits, such as 101 or 201. Both are plain numbers, so only the lookup can
             // tell them apart.
             for (auto& r : t.MapLimit)
                 if (r.ID == 1005) r.BattleConfig.Tower = "10101,20101,40101";
         },
         nullptr, "units.json", "MapLimit 1005", "unknown-row"},
        {"a tutorial robot's line-up naming tower rows where tower types belong",
         [](auto& t) { t.Guide[0].BattleConfig.Tower = "10101,20101"; }, nullptr, "modes.json", "Guide 1",
         "unknown-row"},
        {"an encyclopedia entry naming a tower id where a tower type belongs",
         [](auto& t) {
             // Again a tower row's id in a column of types, but reported under the encyclopedia's
             // own rule and not as an unknown row.
             for (auto& r : t.Pokedex)
                 if (r.Id == 3) r.Nemesis = {30101};
         },
         nullptr, "museum.json", "Pokedex 3", "pokedex-nemesis"},
        {"an event text with a part that is not a number", nullptr,
         [](auto& m) {
             std::string& t = m["map2011.Text"];
             // The 11 characters of the old text are replaced by as many new ones, with a letter
             // in place of a zero, so the structure of the map stays intact and only the number is
             // bad. `replace` throws if the text is not in the map.
             t.replace(t.find("20101#40101"), 11, "20101#4o101");
         },
         "maps/map2011.Text", "map2011.Text event 6", "map-parse"},
        {"a two-sided map without its neutral cells", nullptr,
         [](auto& m) {
             std::string& t = m["map3001.Text"];
             // Bounds section 1 of the text. The last '@' at or before its end opens the section's
             // final part, and cutting from there to the next '^' drops that part: "a^b@c@d^e"
             // becomes "a^b@c^e".
             const size_t start = t.find('^') + 1, end = t.find('^', start);
             const size_t last = t.rfind('@', end);
             t = t.substr(0, last) + t.substr(end);
         },
         "maps/map3001.Text", "map3001.Text side 0", "map-parse"},
        {"a dungeon offering techs at no wave end as meant", [](auto& t) { t.Dungeons[0].TechWave = 0; }, nullptr,
         "modes.json", "Dungeons row 0", "dungeon-deck"},
        {"dungeon cards that no draw can pick",
         [](auto& t) {
             // With every weight at 0 the sum is 0 and a draw has nothing to land on. No single
             // row is to blame, so the refusal names all rows.
             for (auto& c : t.DungeonsCard) c.Weight = 0;
         },
         nullptr, "modes.json", "DungeonsCard all rows", "dungeon-deck"},
        {"dungeon techs whose weights sum below 1",
         [](auto& t) {
             // The other weights are zeroed first, so the -5 is the whole sum. A check that looked
             // merely for a sum of exactly 0 would let this through.
             for (auto& c : t.DungeonsTech) c.Weight = 0;
             t.DungeonsTech[0].Weight = -5;
         },
         nullptr, "modes.json", "DungeonsTech all rows", "dungeon-deck"},
        {"a reel strip without the extra roll's symbol",
         [](auto& t) {
             // The strip keeps five symbols and is not empty, which separates this case from the
             // next, where nothing is left of the strip.
             t.SlotMachine[0].Slot2 = {1, 2, 3, 4, 5};
         },
         nullptr, "techs.json", "SlotMachine row 0 Slot2", "forge-lists"},
        {"an empty reel strip", [](auto& t) { t.SlotMachine[0].Slot3.clear(); }, nullptr, "techs.json",
         "SlotMachine row 0 Slot3", "forge-lists"},
        {"a strip symbol without a value", [](auto& t) { t.SlotMachine[0].Slot1.push_back(7); }, nullptr, "techs.json",
         "SlotMachine row 0 Slot1", "forge-lists"},
        {"a forge cost list shorter than the slots", [](auto& t) { t.SlotMachine[0].CostItems2.resize(3); }, nullptr,
         "techs.json", "SlotMachine row 0 CostItems2", "forge-lists"},
        {"slots by tower level shorter than the tower techs",
         [](auto& t) {
             // Two entries remain, fewer than the tower techs have levels, so a lookup by level
             // would run past the end.
             t.SlotMachine[0].MaxUpgradeByTowerLv = {2, 4};
         },
         nullptr, "techs.json", "SlotMachine row 0 MaxUpgradeByTowerLv", "forge-lists"},
        {"a tower level with no slot", [](auto& t) { t.SlotMachine[0].MaxUpgradeByTowerLv[1] = 0; }, nullptr,
         "techs.json", "SlotMachine row 0 MaxUpgradeByTowerLv", "forge-lists"},
        {"fewer ceilings than museum tiers", [](auto& t) { t.SlotMachine[0].AutoSpin = {150}; }, nullptr, "techs.json",
         "SlotMachine row 0 AutoSpin", "forge-lists"},
        {"fewer counter rows than counter tiers",
         [](auto& t) {
             // The tiers are changed in `SlotMachine`, but what falls short is the number of rows
             // in `SlotMachineAfrica`, so the refusal is expected on that table.
             t.SlotMachine[0].OpenAfrica = {1, 3, 5};
         },
         nullptr, "techs.json", "SlotMachineAfrica all rows", "forge-lists"},
        {"a tier list above the first museum level",
         [](auto& t) {
             // The first tier opens at 2, which leaves the first museum level without one.
             t.SlotMachine[0].OpenSlotMax = {2, 3, 4};
         },
         nullptr, "techs.json", "SlotMachine row 0 OpenSlotMax", "forge-lists"},
        {"a reward bracket whose best place comes after its worst",
         [](auto& t) {
             // Exchanging the two ends keeps both values legal in themselves; only their order is
             // wrong.
             for (auto& r : t.EndLessReward)
                 if (r.id == 2) std::swap(r.RankMax, r.RankMin);
         },
         nullptr, "modes.json", "EndLessReward 2", "reward-brackets"},
        {"a ladder wave reward with a missing count",
         [](auto& t) {
             // The first entry has its three parts. The second has two, so the count is missing,
             // and one bad entry in the list is enough.
             Row(t.CheckPoint, 10000).Brach_reward = {"5,5,300", "10,1"};
         },
         nullptr, "modes.json", "CheckPoint 10000", "reward-brackets"},
        {"a tower type with two rows of one level",
         [](auto& t) {
             // `auto` makes a copy of the row, not a reference, so it stays valid when `push_back`
             // reallocates the list. The new id keeps the key unique: what is doubled is the tower
             // type and level, which the loader complains about while building its config, hence
             // the file "Config.bin" and the row "load".
             auto copy = Row(t.Tower, 20102);
             copy.id = 20199;
             t.Tower.push_back(copy);
         },
         nullptr, "Config.bin", "load", "load-error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CheckRun run = Check(c.tables, c.maps);
        ASSERT_TRUE(run.failure.empty()) << run.failure;
        // Fatal, because the lines after the loop read the first refusal.
        ASSERT_FALSE(run.refusals.empty()) << "nothing refused";
        bool found = false;
        for (const auto& r : run.refusals) {
            // Rule, row and file must match in one and the same refusal, not spread over several.
            // The length is compared first, because the subtraction would otherwise wrap round for
            // a path shorter than the expected ending.
            found =
                found || (r.rule == c.rule && r.row == c.row && r.file.size() >= std::string(c.file).size() &&
                          r.file.compare(r.file.size() - std::string(c.file).size(), std::string::npos, c.file) == 0);
            // Several refusals may follow from one change, as when a removed buff is named by more
            // than one row, but all must be of the case's rule. The load error is exempt: tables
            // that did not load completely may break other rules too.
            if (std::string(c.rule) != "load-error") {
                EXPECT_EQ(r.rule, c.rule) << r.Text();
            }
        }
        EXPECT_TRUE(found) << run.refusals.front().Text();
        EXPECT_FALSE(run.refusals.front().detail.empty());
    }
}

// The columns marked "ref" in the schemas: each value names a row of its target, except where the
// schema lets 0 or the empty text name nothing; of id and count pairs only the ids name rows.
TEST(SampleCheck, ReferenceColumnsRefuseEachValueThatNamesNoRow) {
    using Tables = std::function<void(table::ConfigTables&)>;
    struct Case {
        const char* what;
        Tables tables;
        // The list is complete and in order; an empty one means that the value is accepted.
        std::vector<std::string> refusals;  // "row: detail" of every unknown-row refusal
    };
    // The tech table is keyed by `TechType`, so `Row` can't find its rows. The return type is a
    // reference, so the edit reaches the tables and not a copy.
    auto tech = [](table::ConfigTables & t) -> auto& {
        for (auto& r : t.Tech)
            if (r.TechType == 101) return r;
        return t.Tech.front();
    };
    const std::vector<Case> cases = {
        {"0 where the schema allows it", [](auto& t) { Row(t.ActiveSkill, 100100).BulletID = 0; }, {}},
        {"an id of no row",
         [](auto& t) { Row(t.ActiveSkill, 100100).BulletID = 999999; },
         {"ActiveSkill 100100: BulletID names bullet 999999, which has no row"}},
        {"0 where the schema does not allow it",
         [](auto& t) { Row(t.Hero, 1001).ActiveSkill = {0}; },
         {"Hero 1001: ActiveSkill names active skill 0, which has no row"}},
        {"pairs: the count is no id",
         [](auto& t) {
             // One pair of id and count, both naming no item. A single refusal, for 999999, shows
             // that the count 999998 was never looked up.
             Row(t.Shop, 101).Items = {999999, 999998};
         },
         {"Shop 101: Items names item 999999, which has no row"}},
        {"a table keyed by another column",
         [&](auto& t) { tech(t).CostItemId = 999999; },
         {"Tech 101: CostItemId names item 999999, which has no row"}},
        {"a tower type, a column of its table other than the key",
         [](auto& t) {
             // 101 is a tower type that exists and 999 is none, so the refusal must pick out one
             // element of the list.
             Row(t.DailyModeA, 1).Towers = {101, 999};
         },
         {"DailyModeA 1: Towers names tower type 999, which has no row"}},
        {"a map file of the set, or none",
         [](auto& t) {
             // The empty text means no map and is passed over; the second name must still be
             // checked after it.
             Row(t.CheckPoint, 1011).BranchMap = {"", "map9.Text"};
         },
         {"CheckPoint 1011: BranchMap names map file \"map9.Text\", which has no row"}},
        {"a model, never the empty text",
         [](auto& t) { Row(t.Hero, 1001).Model = ""; },
         {"Hero 1001: Model names model \"\", which has no row"}},
        {"a dungeon tech's card, hero and played card",
         [](auto& t) {
             // Three edits in one case, in two rows. The refusals are expected row by row, and the
             // one for `Args1` also says what kind of id the column holds.
             Row(t.DungeonsTech, 2).Args1 = 999;
             Row(t.DungeonsTech, 3).NeedHeroType = 999;
             Row(t.DungeonsTech, 3).NeedUsedCard = 998;
         },
         {"DungeonsTech 2: Args1 (card) names dungeon card 999, which has no row",
          "DungeonsTech 3: NeedHeroType names hero 999, which has no row",
          "DungeonsTech 3: NeedUsedCard names dungeon card 998, which has no row"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CheckRun run = Check(c.tables, nullptr);
        ASSERT_TRUE(run.failure.empty()) << run.failure;
        std::vector<std::string> got;
        // Only this rule is compared here. An edit may break another rule as well without failing
        // the case.
        for (const auto& r : run.refusals)
            if (r.rule == "unknown-row") got.push_back(r.row + ": " + r.detail);
        EXPECT_EQ(got, c.refusals);
    }
}

namespace {

// The sample set's bundle sources, as target sample_data passes them.
std::vector<samplecheck::BundleSource> SampleBundles() {
    // Each name is derived from the path below the bundle folder, so a source in a subfolder keeps
    // the folder in its name, as "startmovie/startmovie" does.
    std::vector<samplecheck::BundleSource> bundles;
    for (const std::string& path : BundlePaths())
        bundles.push_back({samplecheck::BundleNameOf(SourceDir() + "/bundles", path), path});
    return bundles;
}

}  // namespace

TEST(SampleCheck, TheSampleBundlesPassWithTheManifestAndTheCommonBundle) {
    const std::vector<samplecheck::BundleSource> bundles = SampleBundles();
    std::vector<std::string> names;
    for (const auto& b : bundles) names.push_back(b.name);
    // A sample of names that must be present, so that a list of sources that lost some of its
    // files does not pass merely because what remains is consistent.
    for (const char* name : {"Res", "common", "leader1", "startmovie/startmovie", "audio", "grass", "road1"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    for (const auto& r : samplecheck::CheckBundles(bundles)) ADD_FAILURE() << r.Text();
}

// Two passes over the same config and maps: the real bundles must yield no refusal, then a damaged
// set must yield one for each thing taken away. The first pass shows that the refusals of the
// second come from the damage.
TEST(SampleCheck, EveryTemplateABattleLoadAsksForIsInTheBundlesOrThePackage) {
    samplecheck::Sources sources = SampleSources();
    samplecheck::LoadedConfig loaded = samplecheck::LoadConfigForCheck(table::WriteConfigBin(sources.tables));
    ASSERT_NE(loaded.config, nullptr) << loaded.failure;
    samplecheck::SampleInput input;
    input.config = loaded.config.get();
    input.tableFiles = sources.tableFiles;
    for (const auto& [name, text] : MapTexts()) input.maps.push_back({name, "maps/" + name, text});
    const std::vector<samplecheck::BundleSource> bundles = SampleBundles();
    const std::string index = SourceDir() + "/Resources.json";
    for (const auto& r : samplecheck::CheckAssetNames(input, bundles, index)) ADD_FAILURE() << r.Text();

    // A unit model's bundle, the sounds, the shared pieces and the hit object taken away: each is
    // refused by the name the load asks for (a table's model in capitals is its lower-cased bundle).
    testsupport::TempFolder dir;
    // Two kinds of damage: "barracks" and "audio" are left out, so the bundle itself is missing,
    // while "common" stays with an empty asset list, so the bundle is found and the template in it
    // is not. The two are reported in different words.
    std::vector<samplecheck::BundleSource> broken;
    for (const auto& b : bundles) {
        if (b.name == "barracks" || b.name == "audio") continue;
        if (b.name != "common") {
            broken.push_back(b);
            continue;
        }
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the check opens it.
        std::ofstream(dir.File("common.json"), std::ios::binary) << R"({"assets": []})";
        broken.push_back({"common", dir.File("common.json")});
    }
    // "Battle/battle" is right, "Battle/HitObj" is listed as a sound and not as an object, and
    // "Battle/BloodBar" is not listed. The last two must be refused alike, since a name of the
    // wrong type gives no template either.
    std::ofstream(dir.File("Resources.json"), std::ios::binary)
        << R"({"Battle/battle": {"type": "GameObject", "builder": "BattleRoot"},
        "Battle/HitObj": {"type": "AudioClip", "length": 1}})";
    const std::vector<samplecheck::Refusal> refusals =
        samplecheck::CheckAssetNames(input, broken, dir.File("Resources.json"));
    // Searches for parts of the row and of the detail, so a check need not spell out the whole
    // message. An empty detail matches whatever is there, which turns the negative check on
    // "Battle/battle" into "not refused for any reason".
    auto refused = [&](const std::string& row, const std::string& detail) {
        return std::any_of(refusals.begin(), refusals.end(), [&](const samplecheck::Refusal& r) {
            return r.rule == "asset-name" && r.row.find(row) != std::string::npos &&
                   r.detail.find(detail) != std::string::npos;
        });
    };
    EXPECT_TRUE(refused("map1011.Text side 0 unit Barracks", "no bundle \"barracks\""));
    EXPECT_TRUE(refused("map1011.Text side 0 piece grasscommon^doorway1",
                        "no template \"grasscommon^doorway1\" in \"common\""));
    EXPECT_TRUE(refused("resource Battle/HitObj", "no template"));
    EXPECT_TRUE(refused("resource Battle/BloodBar", "no template"));
    EXPECT_FALSE(refused("resource Battle/battle", ""));
    EXPECT_TRUE(refused("bundle audio", "no bundle \"audio\""));
    // Each name once per map side.
    EXPECT_EQ(std::count_if(refusals.begin(), refusals.end(),
                            [](const samplecheck::Refusal& r) { return r.row == "map1011.Text side 0 unit Barracks"; }),
              1);
}

// The name is the path below the folder without its extension, worked out after "." and ".." are
// resolved: "b/./ui/../ui.json" is "ui", while "b/../common.json" leaves the folder and is no
// bundle source.
TEST(SampleCheck, BundleNamesFollowTheirPathsBelowTheBundleFolder) {
    struct Case {
        const char* path;
        const char* name;  // "" for a file that is not a bundle source
        const char* listed;
    };
    for (const Case c :
         {Case{"b/common.json", "common", "Res~common"}, Case{"b/Res.json", "Res", "Res~Res"},
          Case{"b/hero/ranger.json", "hero/ranger", "Res~hero~ranger"}, Case{"b/./ui/../ui.json", "ui", "Res~ui"},
          Case{"b/common.txt", "", ""}, Case{"c/common.json", "", ""}, Case{"b/../common.json", "", ""}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(samplecheck::BundleNameOf("b", c.path), c.name);
        // A rejected path has no name to go on with. For the others the list form joins the parts
        // with '~' and the published path keeps the '/': "hero/ranger" gives "Res~hero~ranger" and
        // "Res/hero/ranger".
        if (*c.name) {
            EXPECT_EQ(samplecheck::BundleListName(c.name), c.listed);
            EXPECT_EQ(samplecheck::BundlePublishedPath(c.name), "Res/" + std::string(c.name));
        }
    }
}

// The sets are made up and tiny, two or three files each, so that a case holds one fault and
// exactly one refusal can be demanded.
TEST(SampleCheck, EachBundleRuleRefusesABrokenSetNamingFileRowAndRule) {
    // The smallest set that satisfies the rules is this manifest with an empty "common"; most
    // cases depart from it in one place.
    const std::string manifest = R"({"manifest": [{"name": "common", "dependencies": []}]})";
    const std::string empty = R"({"assets": []})";
    struct Case {
        const char* what;
        std::map<std::string, std::string> bundles;  // name -> file text
        // Where the fault lies with a bundle that does not exist, another file is named: with no
        // "Res" at all the refusal falls on "common".
        const char* file;                            // the refused file's bundle name
        const char* row;
        const char* rule;
        const char* detail;  // a part of the refusal's text
    };
    const std::vector<Case> cases = {
        {"no manifest in Res",
         {{"Res", empty}, {"common", empty}},
         "Res",
         "bundle Res",
         "bundle-manifest",
         "no manifest"},
        {"no Res at all", {{"common", empty}}, "common", "bundle Res", "bundle-manifest", "no \"Res\" bundle"},
        {"a listed bundle that is not there",
         {{"Res", R"({"manifest": [{"name": "common"}, {"name": "hero/ranger", "dependencies": ["common"]}]})"},
          {"common", empty}},
         "Res",
         "bundle Res manifest hero/ranger",
         "bundle-manifest",
         "not among the bundles"},
        {"a bundle the manifest does not list",
         {{"Res", manifest}, {"common", empty}, {"ui", empty}},
         "ui",
         "bundle ui",
         "bundle-manifest",
         "does not list it"},
        {"a dependency that is not listed",
         {{"Res", R"({"manifest": [{"name": "common", "dependencies": ["shared"]}]})"}, {"common", empty}},
         "Res",
         "bundle Res manifest common",
         "bundle-manifest",
         "\"shared\""},
        {"a bundle depending on itself",
         {{"Res", R"({"manifest": [{"name": "common", "dependencies": ["common"]}]})"}, {"common", empty}},
         "Res",
         "bundle Res manifest common",
         "bundle-manifest",
         "itself"},
        {"a second manifest",
         {{"Res", manifest}, {"common", manifest}},
         "common",
         "bundle common",
         "bundle-manifest",
         "only the \"Res\" bundle"},
        {"no common bundle",
         {{"Res", R"({"manifest": [{"name": "ui"}]})"}, {"ui", empty}},
         "Res",
         "bundle Res",
         "bundle-manifest",
         "\"common\""},
        {"not JSON",
         {{"Res", manifest}, {"common", "{\"assets\": ["}},
         "common",
         "bundle common",
         "bundle-read",
         "not a JSON object"},
        {"an asset of no known type",
         {{"Res", manifest}, {"common", R"({"assets": [{"path": "Assets/Res/common/a.x", "type": "Mesh"}]})"}},
         "common",
         "bundle common",
         "bundle-read",
         "\"Mesh\""},
        {"a template without its builder",
         {{"Res", manifest},
          {"common", R"({"assets": [{"path": "Assets/Res/common/tree.prefab", "type": "GameObject"}]})"}},
         "common",
         "bundle common",
         "bundle-read",
         "\"builder\""},
        {"a name in capitals",
         {{"Res", manifest}, {"common", empty}, {"Common", empty}},
         "Common",
         "bundle Common",
         "bundle-name",
         "not a bundle name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so no file of the previous set can be picked up.
        testsupport::TempFolder dir;
        std::vector<samplecheck::BundleSource> bundles;
        for (const auto& [name, text] : c.bundles) {
            const std::string path = dir.File(name + ".json");
            std::ofstream(path, std::ios::binary) << text;
            bundles.push_back({name, path});
        }
        const std::vector<samplecheck::Refusal> refusals = samplecheck::CheckBundles(bundles);
        // The message reads the second refusal safely: it is built only when the count is not 1,
        // and when the list is not empty that means at least two.
        ASSERT_EQ(refusals.size(), 1u) << (refusals.empty() ? "nothing refused" : refusals[1].Text());
        const samplecheck::Refusal& r = refusals.front();
        EXPECT_EQ(r.file, dir.File(std::string(c.file) + ".json"));
        EXPECT_EQ(r.row, c.row);
        EXPECT_EQ(r.rule, c.rule);
        EXPECT_NE(r.detail.find(c.detail), std::string::npos) << r.detail;
    }
}

// Runs the museum check alone, with up to four changes: tables, map texts, a bundle left out and
// the package without the museum rig. Each case uses one of them and must cause one refusal.
TEST(SampleCheck, TheMuseumMapsRefuseEachBrokenPlaceRoadAndModelNamingFileRowAndRule) {
    using Tables = std::function<void(table::ConfigTables&)>;
    using Maps = std::function<void(std::map<std::string, std::string>&)>;
    struct Run {
        std::vector<samplecheck::Refusal> refusals;
        std::string failure;
    };
    testsupport::TempFolder dir;
    auto check = [&](const Tables& tables, const Maps& maps, const std::string& dropBundle, bool dropRig) -> Run {
        samplecheck::Sources sources = SampleSources();
        if (tables) tables(sources.tables);
        std::map<std::string, std::string> texts = MapTexts();
        if (maps) maps(texts);
        samplecheck::LoadedConfig loaded = samplecheck::LoadConfigForCheck(table::WriteConfigBin(sources.tables));
        if (!loaded.config) return {{}, loaded.failure};
        samplecheck::SampleInput input;
        input.config = loaded.config.get();
        input.tableFiles = sources.tableFiles;
        for (const auto& [name, text] : texts) input.maps.push_back({name, "maps/" + name, text});
        std::vector<samplecheck::BundleSource> bundles;
        // Bundle names are never empty here, so an empty `dropBundle` leaves the whole list in
        // place.
        for (const auto& b : SampleBundles())
            if (b.name != dropBundle) bundles.push_back(b);
        std::string index = SourceDir() + "/Resources.json";
        // The replacement index holds a valid battle entry and no "Museum/museum", so the file
        // reads well and just the rig is missing.
        if (dropRig) {
            std::ofstream(dir.File("Resources.json"), std::ios::binary)
                << R"({"Battle/battle": {"type": "GameObject", "builder": "BattleRoot"}})";
            index = dir.File("Resources.json");
        }
        return {samplecheck::CheckMuseumMaps(input, bundles, index), ""};
    };
    // The untouched set goes first: a refusal it already had would be added to the one each case
    // expects.
    const Run clean = check(nullptr, nullptr, "", false);
    ASSERT_TRUE(clean.failure.empty()) << clean.failure;
    for (const auto& r : clean.refusals) ADD_FAILURE() << r.Text();

    auto editPlace = [](const std::string& map, const std::string& from, const std::string& to) {
        // The strings are captured by value because the returned function runs long after
        // `editPlace` has ended. The places stand in section 3 of a museum map; in
        // "40,8,6,3#2#1#0" the second and third numbers are the cell, which is how the refusal
        // names the place, and the last field has four parts divided by '#'.
        return [=](std::map<std::string, std::string>& m) { m[map] = EditSection(m[map], 3, from, to); };
    };
    struct Case {
        const char* what;
        Tables tables;
        Maps maps;
        std::string dropBundle;
        bool dropRig;
        const char* file;  // end of the refused file's path
        const char* row;
    };
    const std::vector<Case> cases = {
        {"a chapter map the set lacks",
         [](auto& t) { t.Common.front().UnlockCapterMuseumMap.push_back("Museum9.Text"); }, nullptr, "", false,
         "game.json", "Common museum map Museum9.Text"},
        {"a map that does not parse", nullptr,
         [](auto& m) { m["Museum2.Text"] = ReplaceSection(m["Museum2.Text"], 1, "1*1*x,y,z%*"); }, "", false,
         "maps/Museum2.Text", "Museum2.Text side 0"},
        {"a place of two parts", nullptr, editPlace("Museum1.Text", "40,8,6,3#2#1#0", "40,8,6,3#2"), "", false,
         "maps/Museum1.Text", "Museum1.Text place 8,6"},
        {"a place that is not decimal", nullptr, editPlace("Museum0.Text", "40,2,4,1#0#0#1", "40,2,4,1#0#x#1"), "",
         false, "maps/Museum0.Text", "Museum0.Text place 2,4"},
        {"a place off the cells", nullptr, editPlace("Museum1.Text", "40,2,6,", "40,40,40,"), "", false,
         "maps/Museum1.Text", "Museum1.Text place 40,40"},
        {"a statue without a row", nullptr, editPlace("Museum2.Text", "40,2,7,1#0#0#0", "40,2,7,8#0#0#0"), "", false,
         "maps/Museum2.Text", "Museum2.Text place 2,7"},
        {"a new-player quality without a row", nullptr, editPlace("Museum0.Text", "40,6,4,2#1#0#2", "40,6,4,2#1#0#3"),
         "", false, "maps/Museum0.Text", "Museum0.Text place 6,4"},
        {"a place without a plinth", nullptr, editPlace("Museum1.Text", "40,5,6,", "40,1,1,"), "", false,
         "maps/Museum1.Text", "Museum1.Text place 1,1"},
        {"fewer road cells than tourists",
         [](auto& t) {
             // 99 tourists are more than "Museum2.Text" has road cells for. The number is in the
             // common table, but the refusal names the map whose roads don't suffice.
             t.Common.front().UnlockCapterMuseumWork = {2, 99};
         },
         nullptr, "", false, "maps/Museum2.Text", "Museum2.Text roads"},
        {"a tourist model without its bundle", nullptr, nullptr, "touristwoman", false, "bundles/touristwoman.json",
         "model touristwoman"},
        {"a statue model no bundle of its name holds",
         [](auto& t) {
             // The statue table is searched by its type. The model "Statue_3" has no bundle of
             // that name, and the refusal gives the file where one was looked for.
             for (auto& row : t.MuseumStatue)
                 if (row.Type == 3) row.Model = "Statue_3";
         },
         nullptr, "", false, "bundles/Statue_3.json", "model Statue_3"},
        {"the placeholder without its bundle", nullptr, nullptr, "newsculpture", false, "bundles/newsculpture.json",
         "model newsculpture"},
        {"no museum rig in the package", nullptr, nullptr, "", true, "Resources.json", "resource Museum/museum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Run run = check(c.tables, c.maps, c.dropBundle, c.dropRig);
        ASSERT_TRUE(run.failure.empty()) << run.failure;
        // Exactly one, and fatal, since the next line reads it. One fault must not be reported
        // twice, for instance once for the place and again for the statue on it.
        ASSERT_EQ(run.refusals.size(), 1u);
        const samplecheck::Refusal& r = run.refusals.front();
        EXPECT_EQ(r.rule, "museum-map");
        // The end of the path is enough, as the index comes from the sample's folder in one run
        // and from the temporary folder in another.
        EXPECT_TRUE(r.file.ends_with(c.file)) << r.Text();
        EXPECT_EQ(r.row, c.row) << r.Text();
    }
}
