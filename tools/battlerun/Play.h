#pragma once
// Whole battles of a data folder (the sample data's build output: "Config.bin" and the map
// texts) made from set-up files, played by the automatic player or replayed from a saved log.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Result.h"
#include "battle/convert/RunFiles.h"
#include "battle/run/BattleRun.h"
#include "battle/sim/setup/BattleFx.h"
#include "config/Config.h"

namespace battlerun {

// The configuration and the maps of one data folder. A map is parsed for each run that asks for
// it, and the run takes that parse as its own (a kept parse would be copied for every run, and a
// copy costs about what a parse does).
class DataFolder {
public:
    static base::Result<std::unique_ptr<DataFolder>> Load(const std::string& folder);
    const table::Config& Config() const { return *m_config; }
    // The map parsed anew (nothing else holds it), or the fault naming the file (a name that is
    // not a plain file name of the folder included).
    base::Result<std::shared_ptr<const MapInfo>> Map(const std::string& name, int32_t side);

private:
    std::string m_folder;
    std::unique_ptr<table::Config> m_config;
};

struct PlayOptions {
    bool hasSeed = false;
    int32_t seed = 0;
    DefenseAISwitches ai{};
    int32_t maxFrames = 30 * 3600;  // an hour of battle time at 30 logic frames a second
    bool fx = false;                // print the recorder's lines with their frames
    bool traceHashes = false;       // the state hash of every frame, not only the last
    // The quick digest of every K-th frame and the last (0 between), for a run compared with
    // another; 0: no digest at all (a run nothing is compared with).
    int32_t digestEvery = 0;
    // Each side's battle log bytes in the record (RunRecord::battleLogs), for a run that is saved
    // or replayed from them; a run that is only played leaves them out.
    bool battleLogs = true;
};

// One played or replayed run: the set-up (with the seed it ran), its logs, its hashes and the
// printed lines of each side.
struct RunRecord {
    Setup setup;
    SavedLogs logs;
    // Each side's set-up and log as the plain sproto bytes of a battle log (SerializeBattleInfo);
    // none when PlayOptions::battleLogs is off.
    std::vector<std::vector<uint8_t>> battleLogs;
    // The state hash of every frame (frame 0 first) when traced, else of the last frame only;
    // the quick digests (PlayOptions::digestEvery), for comparing runs in this process.
    std::vector<uint64_t> hashes;
    std::vector<uint64_t> digests;
    uint64_t FinalHash() const { return hashes.back(); }
    std::vector<std::string> lines;
    bool timedOut = false;
    int32_t frames = 0;
};

// What a replay runs from: the readable logs, or each side's battle log bytes (which carry the
// line-up, the seed and the inputs; the set-up file gives what they leave out: the map side, the
// player, the robot and test flags and the battle items).
struct ReplayFrom {
    const SavedLogs* logs = nullptr;
    const std::vector<std::vector<uint8_t>>* battleLogs = nullptr;
};

// Plays `setup` (automatic player on every side) or, with `replay`, runs it from the saved logs
// with IsReplay set. Faults of making the run are errors; a battle's own errors are in its lines.
base::Result<RunRecord> PlaySetup(DataFolder& data, const Setup& setup, const PlayOptions& options,
                                  const ReplayFrom* replay, std::string_view setupFile);

// The set-up's battle made and ready to step: played by the automatic player, or replayed from
// `replay` with it idle. For the benchmarks and tools that step it themselves.
base::Result<std::unique_ptr<BattleRun>> MakeBattle(DataFolder& data, const Setup& setup, const ReplayFrom* replay,
                                                    const DefenseAISwitches& ai = {});

// Runs the set-up (played, or replayed from `replay`) to `frame` and answers its readable state
// (for FirstDifference).
base::Result<std::string> StateAt(DataFolder& data, const Setup& setup, const ReplayFrom* replay, int32_t frame,
                                  const DefenseAISwitches& ai);

}  // namespace battlerun
