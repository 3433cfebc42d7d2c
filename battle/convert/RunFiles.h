#pragma once
// The files of a battle runner's run folder: a set-up (one battle side, or the two sides of a
// player-versus-player pair) and a saved input log, as JSON, and the folder they are saved in with
// each side's battle log and the result. The battle runner writes and replays them, and the client
// program saves its own battles in them.
//
//   base::Result<battlerun::Setup> setup = battlerun::ReadSetup(text, "meadow.json");
//   base::Result<std::shared_ptr<BattleInfo>> info = battlerun::MakeInfo(setup->sides[0], config);
//
// Readers take outside files: every fault is one line naming the file, where in it, and what is
// wrong (an unknown member included), and nothing is made from a file that has one.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleRecord.h"

namespace table {
class Config;
}

namespace battlerun {

struct HeroSpec {
    int32_t id = 0;
    int32_t level = 1;
    int32_t star = 0;
    int32_t skin = 0;
    friend bool operator==(const HeroSpec&, const HeroSpec&) = default;
};

struct LevelSpec {
    int32_t id = 0;
    int32_t level = 1;
    friend bool operator==(const LevelSpec&, const LevelSpec&) = default;
};

struct TechSpec {
    int32_t id = 0;
    int32_t level = 1;
    int32_t value = 0;
    std::vector<int32_t> values;
    friend bool operator==(const TechSpec&, const TechSpec&) = default;
};

// One side as written in a set-up file.
struct SideSpec {
    std::string map;      // a plain file name of the data folder
    int32_t mapSide = 0;  // which half of the map the side parses (two-sided maps)
    int32_t seed = 0;
    int32_t mode = 0;  // battle type x 100000 + the mode's row (a check point, a floor ...)
    int64_t uid = 0;
    std::string name;
    bool robot = false;
    // A test battle (BattleInfo::IsTest): on a door map the automatic player places the door.
    bool test = false;
    HeroSpec hero;
    std::vector<HeroSpec> godTowers;
    std::vector<int32_t> towers;  // tower rows
    std::vector<TechSpec> techs;
    std::vector<LevelSpec> items;
    std::vector<LevelSpec> runes;
    // Inputs the side plays by frame, in inputs.json's frame form: a played run applies them as
    // its log (a side without an automatic player, a card dungeon's, plays only these); a replay
    // takes its saved log instead.
    BattleRecord::InputLog inputs;
    friend bool operator==(const SideSpec&, const SideSpec&) = default;
};

struct Setup {
    std::string name;
    std::vector<SideSpec> sides;  // one, or the two sides of a pair (own side first)
    friend bool operator==(const Setup&, const Setup&) = default;
};

// A set-up has at most this many towers, god towers, techs, items or runes per side, and a log
// at most this many inputs of this many arguments: far beyond any real battle, small enough that
// a hostile file cannot make the tool exhaust memory.
constexpr size_t kMaxListEntries = 1000;
constexpr size_t kMaxInputArgs = 64;
constexpr size_t kMaxLogInputs = 1000000;

base::Result<Setup> ReadSetup(std::string_view text, std::string_view file);
std::string WriteSetup(const Setup& setup);

// The set-up record of one side: talents and wakes come through BattleInfo::Hero's constructor,
// as the starter makes them. Fails (naming the row) when the tables lack a row it names: the
// hero, its skin, a god tower, a tower, a tech type, a battle item or a rune.
base::Result<std::shared_ptr<BattleInfo>> MakeInfo(const SideSpec& side, const table::Config& config);
// Every row the side names that the tables lack, in MakeInfo's order, one line each ("no tower row 7").
std::vector<std::string> MissingRows(const SideSpec& side, const table::Config& config);

// Input type names ("BuildingTower" ...) and back; false/nullptr for what is not a type.
const char* InputTypeName(InputType type);
bool InputTypeFromName(std::string_view name, InputType& out);

// A saved run's input logs (one per side) and, when traced, the hash of every frame.
struct SavedLogs {
    std::vector<BattleRecord::InputLog> sides;
    friend bool operator==(const SavedLogs&, const SavedLogs&) = default;
};
base::Result<SavedLogs> ReadLogs(std::string_view text, std::string_view file);
std::string WriteLogs(const SavedLogs& logs);

// The side a battle was made from, as a set-up file writes it: the line-up from before the set-up's
// tower replacements (as the battle log writes it), the player's set-up uid.
SideSpec SideSpecOf(const BattleInfo& info);

// A run folder's files: the battle log of a side, and a hash as the result and hash files write it.
std::string BattleLogName(size_t side);
std::string Hex(uint64_t v);

// What a run folder holds; `hashes` is every frame's hash (hashes.txt), empty for none.
struct RunFolder {
    Setup setup;
    SavedLogs logs;
    std::vector<std::vector<uint8_t>> battleLogs;
    std::vector<std::string> lines;  // result.txt's lines before its frames line
    int32_t frames = 0;
    uint64_t finalHash = 0;
    std::vector<uint64_t> hashes;
};
// Writes the folder (made when missing), each file to a temporary name and renamed. The result
// file goes last and an older one is removed first, so a folder whose saving broke off has none
// and is refused by a replay instead of mixing two runs; an older hash file is removed when this
// run has none.
base::Status SaveRunFolder(const std::string& folder, const RunFolder& run);

}  // namespace battlerun
