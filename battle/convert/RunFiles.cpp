/*
 * Reads set-ups and input logs from JSON, writes them back, and converts between a set-up side and
 * the BattleInfo it stands for. Reading goes down level by level through Members, which carries
 * the path of the object it wraps; the first thing wrong throws a Fault, which ReadSetup and
 * ReadLogs turn into a failed result at the top. MakeInfo looks up the table rows before it builds
 * anything, and SideSpecOf goes the opposite way. SaveRunFolder completes all its texts in memory
 * before it touches the disk.
 */
#include "battle/convert/RunFiles.h"

#include <charconv>
#include <filesystem>
#include <limits>
#include <set>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/AtomicFile.h"
#include "base/TextEscape.h"
#include "battle/convert/BattleConvert.h"
#include "battle/sim/core/BattleFunc.h"
#include "config/Config.h"

namespace battlerun {
namespace {

using nlohmann::json;

// A fault of the file, with where in it.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The members of one object, each read at most once; members the form does not know are faults.
class Members {
public:
    // The whole object is checked against the known names here, before a value is read, so a
    // misspelt optional member is reported instead of silently taking its default.
    Members(const json& j, std::string where, std::set<std::string> known) : m_j(j), m_where(std::move(where)) {
        if (!j.is_object()) throw Fault(m_where + ": not an object");
        for (const auto& item : j.items())
            if (!known.count(item.key())) throw Fault(m_where + ": unknown member " + base::QuoteText(item.key()));
    }
    bool Has(const std::string& key) const { return m_j.contains(key); }
    // Throws for a missing member, so callers also use it with the result dropped, just to make a
    // member required.
    const json& At(const std::string& key) const {
        if (!m_j.contains(key)) throw Fault(m_where + ": missing member " + base::QuoteText(key));
        return m_j.at(key);
    }
    std::string Where(const std::string& key) const { return m_where + "." + key; }

    // The range applies to a value from the file only; the fallback is returned as it is.
    int64_t Int(const std::string& key, int64_t fallback, int64_t lo, int64_t hi) const {
        if (!Has(key)) return fallback;
        return IntOf(m_j.at(key), Where(key), lo, hi);
    }
    int32_t Int32(const std::string& key, int32_t fallback) const {
        return static_cast<int32_t>(
            Int(key, fallback, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    }
    std::string Text(const std::string& key, bool required) const {
        if (!Has(key)) {
            // At throws here, because Has was false; the empty text below is for optional members.
            if (required) At(key);
            return {};
        }
        const json& v = m_j.at(key);
        if (!v.is_string()) throw Fault(Where(key) + ": not a text");
        return v.get<std::string>();
    }
    bool Bool(const std::string& key) const {
        if (!Has(key)) return false;
        const json& v = m_j.at(key);
        if (!v.is_boolean()) throw Fault(Where(key) + ": not true or false");
        return v.get<bool>();
    }
    const json& List(const std::string& key, size_t max) const {
        // List returns a reference, so the empty list for a missing member has to outlive the
        // call.
        static const json empty = json::array();
        if (!Has(key)) return empty;
        const json& v = m_j.at(key);
        if (!v.is_array()) throw Fault(Where(key) + ": not a list");
        // The size is checked before the caller walks the list, so an oversized one is refused
        // before anything is built from it.
        if (v.size() > max) throw Fault(Where(key) + ": more than " + std::to_string(max) + " entries");
        return v;
    }

    static int64_t IntOf(const json& v, const std::string& where, int64_t lo, int64_t hi) {
        // True for signed and unsigned integers but not for floating-point numbers, so 3 passes
        // and 3.0 is a fault.
        if (!v.is_number_integer()) throw Fault(where + ": not a whole number");
        // The library keeps non-negative numbers as unsigned. Without this test
        // 18446744073709551615 would turn into -1 in the conversion below and could pass the range
        // check.
        if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            throw Fault(where + ": out of range");
        const int64_t n = v.get<int64_t>();
        if (n < lo || n > hi) throw Fault(where + ": " + std::to_string(n) + " is out of range");
        return n;
    }
    static int32_t Int32Of(const json& v, const std::string& where) {
        return static_cast<int32_t>(
            IntOf(v, where, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    }

private:
    // A reference, not a copy: the parsed document must outlive this object and the references
    // that At and List return from it.
    const json& m_j;
    std::string m_where;
};

// Names one list element in a fault's path: "setup.sides" with 1 gives "setup.sides[1]".
std::string At(const std::string& where, size_t i) { return where + "[" + std::to_string(i) + "]"; }

HeroSpec ReadHero(const json& j, const std::string& where) {
    Members m(j, where, {"id", "level", "star", "skin"});
    HeroSpec h;
    // Makes the id required; Int32 alone would read a missing one as 0.
    m.At("id");
    h.id = m.Int32("id", 0);
    h.level = m.Int32("level", 1);
    h.star = m.Int32("star", 0);
    h.skin = m.Int32("skin", 0);
    return h;
}

LevelSpec ReadLevel(const json& j, const std::string& where) {
    Members m(j, where, {"id", "level"});
    m.At("id");
    return {m.Int32("id", 0), m.Int32("level", 1)};
}

// A side's log in its frame form: frames, each with its inputs. `total` counts the inputs of the
// whole file, which holds at most kMaxLogInputs.
BattleRecord::InputLog ReadFrames(const json& frames, const std::string& where, const std::string& side,
                                  size_t& total) {
    BattleRecord::InputLog log;
    for (size_t f = 0; f < frames.size(); ++f) {
        const std::string wf = At(where, f);
        Members fm(frames[f], wf, {"frame", "inputs"});
        // Frames run from 0 up to the int32 maximum, so the cast loses nothing. A missing frame
        // number reads as 0 here and is refused by the next line.
        const int32_t frame = static_cast<int32_t>(fm.Int("frame", 0, 0, std::numeric_limits<int32_t>::max()));
        fm.At("frame");
        // This must come before log[frame] below, which creates the entry and would make the test
        // true for each frame. Without it, two entries for one frame would merge unnoticed.
        if (log.count(frame)) throw Fault(fm.Where("frame") + ": frame " + std::to_string(frame) + " comes twice");
        // The entry is made even when the frame lists no inputs, so such a frame stays in the log
        // with an empty list.
        std::vector<BattleRecord::Input>& list = log[frame];
        const json& inputs = fm.List("inputs", kMaxLogInputs);
        total += inputs.size();
        // The List limit above holds for one frame; this one holds for the running total, and is
        // tested before the frame's inputs are read.
        if (total > kMaxLogInputs) throw Fault(side + ": more than " + std::to_string(kMaxLogInputs) + " inputs");
        for (size_t k = 0; k < inputs.size(); ++k) {
            const std::string wi = At(fm.Where("inputs"), k);
            Members im(inputs[k], wi, {"type", "args"});
            BattleRecord::Input input;
            const std::string type = im.Text("type", true);
            // The name must match the table exactly, capitals included. The "?" that the writers
            // put for a type without a name is not in the table, so it is refused here.
            if (!InputTypeFromName(type, input.type))
                throw Fault(im.Where("type") + ": unknown input type " + base::QuoteText(type));
            const json& args = im.List("args", kMaxInputArgs);
            for (size_t a = 0; a < args.size(); ++a)
                input.args.push_back(Members::Int32Of(args[a], At(im.Where("args"), a)));
            list.push_back(std::move(input));
        }
    }
    return log;
}

// The tree form of what ReadFrames reads. WriteSetup uses it for a side's inputs and WriteLogs as
// its fallback, and AppendLogsText writes the same members by hand, so a change to the form has to
// be made in ReadFrames, here and there.
json FramesJson(const BattleRecord::InputLog& log) {
    json frames = json::array();
    for (const auto& [frame, list] : log) {
        json inputs = json::array();
        for (const BattleRecord::Input& input : list) {
            const char* name = InputTypeName(input.type);
            inputs.push_back({{"type", name ? name : "?"}, {"args", input.args}});
        }
        frames.push_back({{"frame", frame}, {"inputs", inputs}});
    }
    return frames;
}

SideSpec ReadSide(const json& j, const std::string& where) {
    // A new member of the form must be added to this list as well as read below, or files that use
    // it are refused as having an unknown member.
    Members m(j, where,
              {"map", "mapSide", "seed", "mode", "uid", "name", "robot", "test", "hero", "godTowers", "towers", "techs",
               "items", "runes", "inputs"});
    // Only map, mode and hero, with the hero's id, are required. A hero given as {"id": 5} gets
    // level 1, star 0 and skin 0, and lists that are left out stay empty.
    SideSpec s;
    s.map = m.Text("map", true);
    // Values outside 0 to 2 are faults; a side that leaves it out gets 0.
    s.mapSide = static_cast<int32_t>(m.Int("mapSide", 0, 0, 2));
    s.seed = m.Int32("seed", 0);
    m.At("mode");
    s.mode = m.Int32("mode", 0);
    // The uid is the one number here kept at 64 bits, so its range is the full int64 range.
    s.uid = m.Int("uid", 0, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
    s.name = m.Text("name", false);
    s.robot = m.Bool("robot");
    s.test = m.Bool("test");
    s.hero = ReadHero(m.At("hero"), m.Where("hero"));
    const json& gods = m.List("godTowers", kMaxListEntries);
    for (size_t i = 0; i < gods.size(); ++i) s.godTowers.push_back(ReadHero(gods[i], At(m.Where("godTowers"), i)));
    const json& towers = m.List("towers", kMaxListEntries);
    for (size_t i = 0; i < towers.size(); ++i)
        s.towers.push_back(Members::Int32Of(towers[i], At(m.Where("towers"), i)));
    const json& techs = m.List("techs", kMaxListEntries);
    for (size_t i = 0; i < techs.size(); ++i) {
        const std::string w = At(m.Where("techs"), i);
        Members t(techs[i], w, {"id", "level", "value", "values"});
        TechSpec tech;
        t.At("id");
        tech.id = t.Int32("id", 0);
        tech.level = t.Int32("level", 1);
        tech.value = t.Int32("value", 0);
        const json& values = t.List("values", kMaxListEntries);
        for (size_t k = 0; k < values.size(); ++k)
            tech.values.push_back(Members::Int32Of(values[k], At(t.Where("values"), k)));
        s.techs.push_back(std::move(tech));
    }
    const json& items = m.List("items", kMaxListEntries);
    for (size_t i = 0; i < items.size(); ++i) s.items.push_back(ReadLevel(items[i], At(m.Where("items"), i)));
    const json& runes = m.List("runes", kMaxListEntries);
    for (size_t i = 0; i < runes.size(); ++i) s.runes.push_back(ReadLevel(runes[i], At(m.Where("runes"), i)));
    // The count starts at zero for each side of a set-up, whereas ReadLogs carries one count
    // through both sides of a log.
    size_t total = 0;
    s.inputs = ReadFrames(m.List("inputs", kMaxLogInputs), m.Where("inputs"), where, total);
    return s;
}

json Parse(std::string_view text) {
    // With exceptions switched off, a bad text comes back as a discarded value instead of a throw.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        // The parser's own message says where; parse again for it.
        try {
            const json again = json::parse(text);
            (void)again;
        } catch (const json::exception& e) {
            // A parse error, or a number too large for any number type (out_of_range).
            throw Fault(std::string("not JSON: ") + e.what());
        }
        // Reached only if the second parse does not throw, so that a discarded value still cannot
        // get out of this function.
        throw Fault("not JSON");
    }
    return j;
}

std::string FaultLine(std::string_view file, const std::string& fault) {
    // Both halves are escaped because both can hold outside text: the file name, and in the fault
    // the parser's message, which can quote what it read.
    return base::EscapeText(std::string(file)) + ": " + base::EscapeText(fault);
}

json HeroJson(const HeroSpec& h) { return {{"id", h.id}, {"level", h.level}, {"star", h.star}, {"skin", h.skin}}; }

// The position in this table is the numeric value of the InputType: "BuildingTower" is 0, "Quit"
// is 7 and "ChooseDungenTech" is 17. Both lookups cast between the two, so the order must follow
// the enum; a name put in the middle renames the types after it.
const char* const kInputNames[] = {
    "BuildingTower", "SellTower",  "UpgradeTower",     "UseSkill",        "MoveHero", "SpawnWave", "DoEvent",
    "Quit",          "UseItem",    "BuySlot",          "BuyTimeCount",    "Reborn",   "PlaceDoor", "BuildingGodTower",
    "SellGodTower",  "DungenCard", "DeleteDungenCard", "ChooseDungenTech"};

}  // namespace

base::Result<Setup> ReadSetup(std::string_view text, std::string_view file) {
    try {
        // The document stays alive until the return, as the Members objects and list references
        // made below point into it.
        const json j = Parse(text);
        Members m(j, "setup", {"name", "sides"});
        Setup s;
        s.name = m.Text("name", false);
        const json& sides = m.At("sides");
        // Checked by hand instead of through List, because here a missing or empty list is a fault
        // too.
        if (!sides.is_array() || sides.empty() || sides.size() > 2)
            throw Fault("setup.sides: needs one side, or the two sides of a pair");
        for (size_t i = 0; i < sides.size(); ++i) s.sides.push_back(ReadSide(sides[i], At("setup.sides", i)));
        return s;
    } catch (const Fault& f) {
        // Only Fault is caught. The readers therefore test a value's kind before they take it, as
        // the library's own type errors would pass through. The half-read set-up is dropped.
        return base::Result<Setup>::Fail(FaultLine(file, f.what()));
    }
}

std::string WriteSetup(const Setup& setup) {
    json sides = json::array();
    for (const SideSpec& s : setup.sides) {
        json side = {{"map", s.map}, {"mapSide", s.mapSide}, {"seed", s.seed}, {"mode", s.mode}, {"uid", s.uid}};
        // A name, flag or input log that has its default value is left out of the file; the reader
        // fills in the same default for a missing member. The lists below are written even when
        // empty.
        if (!s.name.empty()) side["name"] = s.name;
        if (s.robot) side["robot"] = true;
        if (s.test) side["test"] = true;
        side["hero"] = HeroJson(s.hero);
        json gods = json::array();
        for (const HeroSpec& h : s.godTowers) gods.push_back(HeroJson(h));
        side["godTowers"] = gods;
        side["towers"] = s.towers;
        json techs = json::array();
        for (const TechSpec& t : s.techs)
            techs.push_back({{"id", t.id}, {"level", t.level}, {"value", t.value}, {"values", t.values}});
        side["techs"] = techs;
        json items = json::array(), runes = json::array();
        for (const LevelSpec& p : s.items) items.push_back({{"id", p.id}, {"level", p.level}});
        for (const LevelSpec& r : s.runes) runes.push_back({{"id", r.id}, {"level", r.level}});
        side["items"] = items;
        side["runes"] = runes;
        if (!s.inputs.empty()) side["inputs"] = FramesJson(s.inputs);
        sides.push_back(std::move(side));
    }
    json j = json::object();
    if (!setup.name.empty()) j["name"] = setup.name;
    j["sides"] = sides;
    // The library's objects keep their keys sorted, so members come out in alphabetical order
    // whatever the order of the assignments above.
    return j.dump(2) + "\n";
}

std::vector<std::string> MissingRows(const SideSpec& s, const table::Config& config) {
    std::vector<std::string> missing;
    // Adds a line only when the row is absent. An id that is listed twice and has no row therefore
    // gives two lines.
    const auto lack = [&](bool has, const char* what, int32_t id) {
        if (!has) missing.push_back(std::string("no ") + what + " " + std::to_string(id));
    };
    lack(config.GetHeroByid(s.hero.id) != nullptr, "hero row", s.hero.id);
    // Skin 0 stands for no skin and is not looked up, so a hero without one does not fail.
    if (s.hero.skin != 0) lack(config.GetHeroSkinByItemId(s.hero.skin) != nullptr, "hero skin row", s.hero.skin);
    for (const HeroSpec& g : s.godTowers) lack(config.GetGodTowerByid(g.id) != nullptr, "god tower row", g.id);
    for (int32_t id : s.towers) lack(config.GetTowerByid(id) != nullptr, "tower row", id);
    // A tech's id is a tech type, so the lookup goes by type and not by row id.
    for (const TechSpec& t : s.techs) lack(config.GetTechByTechType(t.id) != nullptr, "tech row of type", t.id);
    for (const LevelSpec& p : s.items) lack(config.GetPropById(p.id) != nullptr, "battle item row", p.id);
    for (const LevelSpec& r : s.runes) lack(config.GetRuneById(r.id) != nullptr, "rune row", r.id);
    return missing;
}

base::Result<std::shared_ptr<BattleInfo>> MakeInfo(const SideSpec& s, const table::Config& config) {
    using R = base::Result<std::shared_ptr<BattleInfo>>;
    // Runs before anything is built: the caller learns of the first missing row only, and the row
    // lookups further down can rely on their rows being there.
    if (const std::vector<std::string> missing = MissingRows(s, config); !missing.empty())
        return R::Fail(missing.front());
    auto info = std::make_shared<BattleInfo>();
    info->MapID = s.map;
    info->RandomSeed = s.seed;
    info->Mode = s.mode;
    info->BattleType = BattleFunc::GetModeBattleType(s.mode);
    // Two cases are refused: a value with no enumerator, for which EnumName gives null, and None,
    // which has a name but is no battle.
    if (!table::EnumName(info->BattleType) || info->BattleType == table::BattleType::None)
        return R::Fail("mode " + std::to_string(s.mode) + " names no battle type");
    info->Side = s.mapSide;
    info->Playerinfo.uid = s.uid;
    info->Playerinfo.name = s.name;
    info->IsRobot = s.robot;
    info->IsTest = s.test;
    // A card dungeon plays through its cards: the set-up's inputs, not the automatic player.
    info->UseDefenseAI = info->BattleType != table::BattleType::Dungen;
    info->hero = BattleInfo::Hero(s.hero.id, s.hero.level, s.hero.star, s.hero.skin, true, &config);
    for (const HeroSpec& g : s.godTowers)
        info->godTowers.push_back(BattleInfo::Hero(g.id, g.level, g.star, g.skin, false, &config));
    for (int32_t id : s.towers) {
        // Not null, since MissingRows has already looked up the same id in the same tables.
        const table::TowerDefine* row = config.GetTowerByid(id);
        info->towerList.push_back({id, row->TowerType, row->Level});
    }
    for (const TechSpec& t : s.techs) info->techs.push_back({t.id, t.level, t.value, t.values});
    for (const LevelSpec& p : s.items) info->PropList.push_back({p.id, p.level});
    for (const LevelSpec& r : s.runes) info->RuneList.push_back({r.id, r.level});
    // The side's inputs are not in the record at this point. BattleRun takes inputs separately,
    // through SideSetup, and its AddInputs puts them in.
    return info;
}

const char* InputTypeName(InputType type) {
    // A negative value becomes a huge one in the cast, so the one comparison below turns away
    // values on both sides of the table's 18 names.
    const auto i = static_cast<size_t>(type);
    return i < std::size(kInputNames) ? kInputNames[i] : nullptr;
}

bool InputTypeFromName(std::string_view name, InputType& out) {
    // Goes through the names in order; when none matches, out keeps the value it had.
    for (size_t i = 0; i < std::size(kInputNames); ++i)
        if (name == kInputNames[i]) {
            out = static_cast<InputType>(i);
            return true;
        }
    return false;
}

base::Result<SavedLogs> ReadLogs(std::string_view text, std::string_view file) {
    try {
        const json j = Parse(text);
        Members m(j, "log", {"sides"});
        const json& sides = m.At("sides");
        if (!sides.is_array() || sides.empty() || sides.size() > 2)
            throw Fault("log.sides: needs one side, or the two sides of a pair");
        SavedLogs logs;
        // Declared outside the loop so that kMaxLogInputs limits both sides together: 600000
        // inputs in each of two sides is a fault at the second.
        size_t total = 0;
        for (size_t i = 0; i < sides.size(); ++i) {
            const std::string ws = At("log.sides", i);
            Members side(sides[i], ws, {"frames"});
            // A side without frames is accepted and gives an empty log.
            logs.sides.push_back(ReadFrames(side.List("frames", kMaxLogInputs), side.Where("frames"), ws, total));
        }
        return logs;
    } catch (const Fault& f) {
        return base::Result<SavedLogs>::Fail(FaultLine(file, f.what()));
    }
}

namespace {

// inputs.json as the JSON library writes it with an indent of one (keys in order, one value a
// line), put together directly: a long battle's inputs made a tree of the library's values and
// walked it again. False where a type's name would need escaping: the library writes that file.
bool AppendLogsText(std::string& out, const SavedLogs& logs) {
    // Starts a new line with one space for each level, which is the library's layout for an indent
    // of one. The levels grow by one with each bracket: a side stands at 2, a frame at 4, an input
    // at 6 and an argument at 8.
    const auto indent = [&out](size_t level) {
        out += '\n';
        out.append(level, ' ');
    };
    const auto number = [&out](int64_t v) {
        // The longest int64 value, -9223372036854775808, takes 20 characters, so to_chars has room
        // for any number. It writes no terminating zero; the text ends at the returned pointer.
        char digits[24];
        out.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
    };
    // A list whose brackets stand at `level`: "[]" when empty, else each element on lines of its
    // own one level deeper, written in order by element(level of the element).
    const auto list = [&](size_t level, size_t count, const auto& element) {
        if (count == 0) {
            out += "[]";
            return true;
        }
        out += '[';
        for (size_t i = 0; i < count; ++i) {
            // The comma goes before each element but the first, so none follows the last, which
            // JSON does not allow.
            if (i != 0) out += ',';
            indent(level + 1);
            // A refusal goes straight up through the nested lists and leaves a half-written text
            // in out, which the caller has to discard.
            if (!element(level + 1)) return false;
        }
        indent(level);
        out += ']';
        return true;
    };
    const auto input = [&](const BattleRecord::Input& in, size_t level) {
        const char* name = InputTypeName(in.type);
        const std::string_view type = name ? name : "?";
        // Control characters, non-ASCII bytes, quotes and backslashes are refused. Testing both
        // ends of the range catches a byte above 0x7f whether char is signed (it is then negative)
        // or unsigned.
        for (char c : type)
            if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') return false;
        out += '{';
        indent(level + 1);
        // "args" comes before "type", and further down "frame" before "inputs", because the
        // library sorts an object's keys. A new member has to go in at its alphabetical place.
        out += "\"args\": ";
        // The list passes its element function only a level, so the function keeps its own
        // position. This works because it is called once for each element, in order. The loops
        // over frames, inputs and sides do the same.
        size_t a = 0;
        list(level + 1, in.args.size(), [&](size_t) {
            number(in.args[a++]);
            return true;
        });
        out += ',';
        indent(level + 1);
        out += "\"type\": \"";
        out += type;
        out += '"';
        indent(level);
        out += '}';
        return true;
    };
    const auto frames = [&](const BattleRecord::InputLog& log, size_t level) {
        // One iterator walks the log beside the list's count, so frames come out in the order
        // FramesJson gives them.
        auto at = log.begin();
        return list(level, log.size(), [&](size_t l) {
            // Not a structured binding: the lambda below captures the list.
            const auto& entry = *at++;
            const std::vector<BattleRecord::Input>& inputs = entry.second;
            out += '{';
            indent(l + 1);
            out += "\"frame\": ";
            number(entry.first);
            out += ',';
            indent(l + 1);
            out += "\"inputs\": ";
            size_t i = 0;
            if (!list(l + 1, inputs.size(), [&](size_t il) { return input(inputs[i++], il); })) return false;
            indent(l);
            out += '}';
            return true;
        });
    };
    out += '{';
    indent(1);
    out += "\"sides\": ";
    size_t s = 0;
    if (!list(1, logs.sides.size(), [&](size_t l) {
            out += '{';
            indent(l + 1);
            out += "\"frames\": ";
            if (!frames(logs.sides[s++], l + 1)) return false;
            indent(l);
            out += '}';
            return true;
        }))
        return false;
    // The closing brace stands at level 0, and the final newline matches the one WriteLogs adds
    // after the library's text.
    out += "\n}\n";
    return true;
}

}  // namespace

std::string WriteLogs(const SavedLogs& logs) {
    std::string text;
    // On false the partial text is left unused, and the whole file is built again below from the
    // library's values.
    if (AppendLogsText(text, logs)) return text;
    json sides = json::array();
    for (const BattleRecord::InputLog& log : logs.sides) sides.push_back({{"frames", FramesJson(log)}});
    return json{{"sides", sides}}.dump(1) + "\n";
}

// The reverse of MakeInfo, field by field. It leaves inputs empty: the log a battle has played is
// saved apart from the set-up, in SavedLogs.
SideSpec SideSpecOf(const BattleInfo& info) {
    SideSpec s;
    s.map = info.MapID;
    s.mapSide = info.Side;
    s.seed = info.RandomSeed;
    s.mode = info.Mode;
    s.uid = info.Playerinfo.uid;
    s.name = info.Playerinfo.name;
    s.robot = info.IsRobot;
    s.test = info.IsTest;
    const auto hero = [](const BattleInfo::Hero& h) { return HeroSpec{h.ID, h.Level, h.Star, h.Skin}; };
    s.hero = hero(info.hero);
    for (const BattleInfo::Hero& g : info.godTowers) s.godTowers.push_back(hero(g));
    // The line-up ids come as 64-bit values, and a set-up keeps tower rows as 32-bit ones.
    for (int64_t id : BattleConvert::LineUpIds(info)) s.towers.push_back(static_cast<int32_t>(id));
    for (const BattleInfo::Tech& t : info.techs) s.techs.push_back({t.ID, t.Level, t.Value, t.Values});
    for (const BattleInfo::Prop& p : info.PropList) s.items.push_back({p.ID, p.Level});
    for (const BattleInfo::Rune& r : info.RuneList) s.runes.push_back({r.Id, r.Level});
    return s;
}

std::string BattleLogName(size_t side) { return "battlelog-" + std::to_string(side) + ".bin"; }

std::string Hex(uint64_t v) {
    static const char* digits = "0123456789abcdef";
    std::string s(16, '0');
    // Fills the text from its last digit backwards, four bits at a time. 0x1af gives
    // "00000000000001af"; the leading zeros keep each hash at the same width.
    for (int i = 15; i >= 0; --i, v >>= 4) s[static_cast<size_t>(i)] = digits[v & 15];
    return s;
}

base::Status SaveRunFolder(const std::string& folder, const RunFolder& run) {
    struct File {
        std::string name;
        std::string bytes;
    };
    // The order of this list is the order of writing, so a new file has to be added before
    // result.txt, which must stay last.
    std::vector<File> files = {{"setup.json", WriteSetup(run.setup)}, {"inputs.json", WriteLogs(run.logs)}};
    for (size_t i = 0; i < run.battleLogs.size(); ++i)
        files.push_back({BattleLogName(i), std::string(run.battleLogs[i].begin(), run.battleLogs[i].end())});
    if (!run.hashes.empty()) {
        // A line a frame, "<frame> <hash in 16 hex digits>", written in place into room made once:
        // a traced run of thousands of frames would otherwise make and copy several texts for
        // each line.
        static constexpr char kHex[] = "0123456789abcdef";
        // Room for the longest possible line: 20 digits, which is the length of the largest 64-bit
        // number, a space, 16 hex digits and a newline. Three frames get 114 bytes and use 57.
        std::string text(run.hashes.size() * (20 + 1 + 16 + 1), '\0');
        char* at = text.data();
        for (size_t f = 0; f < run.hashes.size(); ++f) {
            at = std::to_chars(at, at + 20, f).ptr;
            *at++ = ' ';
            const uint64_t v = run.hashes[f];
            // The highest four bits come first: the shift is 60 for the first digit and 0 for the
            // sixteenth.
            for (int i = 0; i < 16; ++i) at[i] = kHex[(v >> (60 - 4 * i)) & 15];
            at += 16;
            *at++ = '\n';
        }
        // Cuts off the room that shorter frame numbers left unused; otherwise the file would end
        // in zero bytes.
        text.resize(static_cast<size_t>(at - text.data()));
        files.push_back({"hashes.txt", std::move(text)});
    }
    std::string result;
    for (const std::string& line : run.lines) result += line + "\n";
    // For 120 frames and a hash of 0x1af the line is "frames 120 hash 00000000000001af".
    result += "frames " + std::to_string(run.frames) + " hash " + Hex(run.finalHash) + "\n";
    files.push_back({"result.txt", std::move(result)});
    std::error_code ec;
    // result.txt goes first, so the folder already counts as unfinished when the hash file is
    // removed. If either removal fails, nothing of the new run has been written.
    for (const char* stale : {"result.txt", "hashes.txt"}) {
        const std::filesystem::path old = std::filesystem::path(folder) / stale;
        if (std::filesystem::exists(old, ec) && !std::filesystem::remove(old, ec))
            return base::Status::Fail(old.string() + ": cannot remove the older file: " + ec.message());
    }
    // Stops at the first file that fails; the files written before it stay in the folder.
    for (const File& f : files)
        if (base::Status s = base::WriteFileAtomically(folder + "/" + f.name, std::string_view(f.bytes),
                                                       base::MissingFolders::Create);
            !s)
            return s;
    return {};
}

}  // namespace battlerun
