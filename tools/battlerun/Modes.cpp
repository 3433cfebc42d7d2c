/*
 * Runs battles from the command line in three ways: playing a set-up file over one or more seeds,
 * replaying a saved run against its stored hashes, and replaying recorded inputs with hostile ones
 * mixed in. Each mode parses its arguments into ModeOptions, loads a Setup and a DataFolder, and
 * hands both to PlaySetup, whose RunRecord carries the lines, frames, hashes and logs to print,
 * save or compare. A replay differs from a fresh run by the ReplayFrom passed along, which points
 * at either parsed logs or battle log bytes. The returned number is 0 or one of the codes below.
 */
#include "tools/battlerun/Modes.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <sstream>

#include "base/AtomicFile.h"
#include "base/FileRead.h"
#include "base/IntParse.h"
#include "base/Log.h"
#include "base/TextEscape.h"
#include "battle/convert/BattleConvert.h"
#include "battle/sim/battle/StateHash.h"
#include "tools/battlerun/Mutate.h"
#include "tools/battlerun/Play.h"

namespace battlerun {
namespace {

// A replay gave another hash than the run it is compared with.
constexpr int kDiverged = 1;
// Wrong options, unreadable or malformed files, a run that could not be carried out, or a folder
// that could not be saved.
constexpr int kBadInput = 2;
// A battle reached the frame limit without ending. Play goes on with the remaining seeds and
// returns this at the end, unless a failure or a divergence returns first.
constexpr int kOpen = 3;

// One set of options for the three modes. ParseMode refuses an option that the mode does not take,
// so a field that belongs to another mode keeps the default given here.
struct ModeOptions {
    // The set-up file for play and mutate, the run folder for replay.
    std::string file;
    // Filled with the default folder before parsing, so --data replaces it and its absence needs
    // no check.
    std::string data;
    std::string save;
    bool trace = false;
    bool verify = false;
    int32_t seeds = 1;
    bool fromSproto = false;  // replay: from the battle log bytes instead of inputs.json
    int32_t checkEvery = 1;   // --verify: the frames whose digests are compared
    int32_t runs = 20;        // mutate: the hostile replays
    PlayOptions play;
};

// Prints the message and returns the exit code, so a mode can leave with "return Bad(...)". The
// text is escaped because it may quote arguments or file contents.
int Bad(const std::string& what) {
    std::fprintf(stderr, "battlerun: %s\n", base::EscapeText(what).c_str());
    return kBadInput;
}

// Parses the options of a mode; false (with the message printed) when they are wrong.
enum class Mode { Play, Replay, Mutate };

// Goes through the arguments once. An option known to another mode falls through to the last
// branch and is reported as unknown, and so is a second file name, since o.file is taken by then.
// On false, o may be partly filled and must not be used.
bool ParseMode(const std::vector<std::string_view>& args, ModeOptions& o, Mode mode) {
    const bool play = mode == Mode::Play;
    const bool mutate = mode == Mode::Mutate;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        // Moves the loop's own index on, so the value is not looked at again as an option. It is
        // taken whatever it looks like, even with leading dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                Bad("option " + std::string(a) + " needs a value");
                return false;
            }
            out = std::string(args[++i]);
            return true;
        };
        // ParseCount holds the upper limit and the test beside it the lower one: "--runs 0" parses
        // as a number but is refused for being below 1.
        auto number = [&](int32_t& out, int32_t least, int32_t max) {
            std::string text;
            if (!value(text)) return false;
            if (!base::ParseCount(text, max, out) || out < least) {
                Bad("option " + std::string(a) + " needs a whole number from " + std::to_string(least) + " to " +
                    std::to_string(max) + ", not " + base::QuoteText(text));
                return false;
            }
            return true;
        };
        bool ok = true;
        if (a == "--data") {
            ok = value(o.data);
        } else if (mutate && a == "--runs") {
            ok = number(o.runs, 1, 100000);
        } else if ((play || mutate) && a == "--seed") {
            ok = number(o.play.seed, 0, std::numeric_limits<int32_t>::max());
            // Noted apart from the number because 0 is a valid seed and could not be told from an
            // option not given.
            o.play.hasSeed = true;
        } else if (play && a == "--seeds") {
            ok = number(o.seeds, 1, 100000);
        } else if ((play || mutate) && a == "--max-frames") {
            ok = number(o.play.maxFrames, 1, 10000000);
        } else if (play && a == "--ai-random-build") {
            o.play.ai.ISAIRandomCreat = true;
        } else if (play && a == "--appoint-tower") {
            // Starts from 1, which leaves 0 free to mean that no tower was appointed; PlayMode
            // relies on that.
            ok = number(o.play.ai.AppointTowerID, 1, std::numeric_limits<int32_t>::max());
        } else if (play && a == "--save") {
            ok = value(o.save);
        } else if (play && a == "--trace") {
            o.trace = true;
        } else if (play && a == "--verify") {
            o.verify = true;
        } else if (play && a == "--check-every") {
            ok = number(o.checkEvery, 1, 100000);
        } else if (!play && a == "--from") {
            std::string form;
            ok = value(form);
            if (ok && form != "json" && form != "sproto") {
                Bad("option --from needs json or sproto, not " + base::QuoteText(form));
                return false;
            }
            o.fromSproto = form == "sproto";
        } else if (a == "--fx") {
            o.play.fx = true;
        } else if (!a.starts_with("--") && o.file.empty()) {
            o.file = std::string(a);
        } else {
            Bad("unknown option " + base::QuoteText(a));
            return false;
        }
        // The helper has already printed the reason, so nothing is added here.
        if (!ok) return false;
    }
    if (o.file.empty()) {
        Bad(mode == Mode::Replay ? "replay needs a run folder"
                                 : std::string(play ? "play" : "mutate") + " needs a set-up file");
        return false;
    }
    return true;
}

// A mode's set-up file and data folder, or the fault of either.
struct SetupAndData {
    Setup setup;
    std::unique_ptr<DataFolder> data;
};

// Reads the set-up first and the data folder second, and returns the first fault. The result owns
// both, so pointers a mode takes into it hold only while it lives.
base::Result<SetupAndData> LoadSetupAndData(const ModeOptions& o) {
    base::Result<std::string> text = base::ReadFileText(o.file);
    if (!text) return base::Result<SetupAndData>::Fail(text.Error());
    base::Result<Setup> setup = ReadSetup(*text, o.file);
    if (!setup) return base::Result<SetupAndData>::Fail(setup.Error());
    auto data = DataFolder::Load(o.data);
    if (!data) return base::Result<SetupAndData>::Fail(data.Error());
    return SetupAndData{std::move(*setup), std::move(*data)};
}

// Writes the run's folder; false (said) when it cannot.
bool Save(const std::string& folder, const RunRecord& r, bool trace) {
    RunFolder files{r.setup, r.logs, r.battleLogs, r.lines, r.frames, r.FinalHash(), {}};
    // The hashes stay empty for an untraced run; a replay then has just the final hash to compare.
    if (trace) files.hashes = r.hashes;
    if (base::Status s = SaveRunFolder(folder, files); !s) {
        Bad(s.Error());
        return false;
    }
    return true;
}

// The first frame whose hashes differ, or -1.
int32_t FirstDiverging(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
    // Compares the common length first. If one list is merely longer, the answer is the first
    // position that only it has: {5, 6, 7} against {5, 6} gives 2, so a run that ends early counts
    // as different.
    const size_t n = std::min(a.size(), b.size());
    for (size_t f = 0; f < n; ++f)
        if (a[f] != b[f]) return static_cast<int32_t>(f);
    return a.size() == b.size() ? -1 : static_cast<int32_t>(n);
}

// A hashes line exactly as the save writes it: 1 to 9 decimal digits, one space, 16 lowercase hex
// digits. Anything else is left to the general reading.
bool ReadSavedHashLine(std::string_view line, int32_t& frame, uint64_t& hash) {
    // With no space in the line, find returns npos, which is above 9 and refused by the same test.
    // The length must be exact: "12", a space and 16 digits make 19, which is 2 + 17.
    const size_t space = line.find(' ');
    if (space == 0 || space > 9 || line.size() != space + 17) return false;
    int32_t f = 0;
    // At most nine digits get here, so the value stays within 999999999 and cannot overflow 32
    // bits.
    for (size_t i = 0; i < space; ++i) {
        if (line[i] < '0' || line[i] > '9') return false;
        f = f * 10 + (line[i] - '0');
    }
    uint64_t h = 0;
    for (size_t i = space + 1; i < line.size(); ++i) {
        const char c = line[i];
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return false;
        // Sixteen digits of four bits each fill the 64 bits exactly, so no leading digit is
        // shifted out.
        h = h << 4 | static_cast<uint64_t>(d);
    }
    // The outputs are written once the whole line has passed, so a refused line leaves them
    // untouched for the general reading.
    frame = f;
    hash = h;
    return true;
}

}  // namespace

// Plays one battle per seed, and for each prints its lines, then saves it, then verifies it, as
// asked. The first failure or divergence ends the mode, leaving later seeds unplayed; folders
// saved up to then remain.
int PlayMode(const std::vector<std::string_view>& args, const std::string& defaultData) {
    // The battle's debug lines would drown the per-battle lines; warnings and errors still show.
    base::SetLogEchoLevel(base::LogLevel::Warning);
    ModeOptions o;
    o.data = defaultData;
    if (!ParseMode(args, o, Mode::Play)) return kBadInput;
    base::Result<SetupAndData> loaded = LoadSetupAndData(o);
    if (!loaded) return Bad(loaded.Error());
    // Points into loaded, which therefore has to stay alive and unmoved until the mode returns.
    const Setup* setup = &loaded->setup;
    const std::unique_ptr<DataFolder>* data = &loaded->data;
    const int32_t appointed = o.play.ai.AppointTowerID;
    const auto& towers = (*data)->Config().Tower;
    // Checked against the tower table before the first battle, so a wrong id gives a clear message
    // instead of a run without that tower.
    if (appointed != 0 &&
        std::none_of(towers.begin(), towers.end(), [&](const table::TowerDefine& t) { return t.id == appointed; }))
        return Bad("option --appoint-tower " + std::to_string(appointed) + ": the data folder has no tower row " +
                   std::to_string(appointed));

    int code = 0;
    // Counts the frames of the verify replays too, for the speed in the summary.
    int64_t totalFrames = 0;  // played and replayed
    int32_t replays = 0;
    const auto start = std::chrono::steady_clock::now();
    // Without --seed, counting starts from the seed of the first side, so the set-up must have at
    // least one.
    const int32_t firstSeed = o.play.hasSeed ? o.play.seed : setup->sides[0].seed;
    for (int32_t n = 0; n < o.seeds; ++n) {
        PlayOptions play = o.play;
        play.traceHashes = o.trace;
        // Digests only where a replay is compared with this run.
        play.digestEvery = o.verify ? o.checkEvery : 0;
        // The battle log bytes are needed for the run folder and for the second verify replay;
        // otherwise they are not asked for.
        play.battleLogs = o.verify || !o.save.empty();
        // A single run without --seed leaves hasSeed off and so uses the seeds the set-up brings.
        if (o.seeds > 1 || o.play.hasSeed) {
            play.hasSeed = true;
            // Added in 64 bits and then wrapped, so the sum cannot overflow or go negative: from
            // 2147483646, the next seed is 2147483647 % 2147483647 = 0.
            play.seed =
                static_cast<int32_t>((static_cast<int64_t>(firstSeed) + n) % std::numeric_limits<int32_t>::max());
        }
        base::Result<RunRecord> played = PlaySetup(**data, *setup, play, nullptr, o.file);
        if (!played) return Bad(played.Error());
        totalFrames += played->frames;
        for (const std::string& line : played->lines) std::printf("%s\n", line.c_str());
        // Running into the frame limit is no failure: the open battle is still saved and verified
        // like a finished one.
        if (played->timedOut) {
            std::printf("battle still open at %d frames\n", played->frames);
            code = kOpen;
        }
        if (!o.save.empty()) {
            // With several seeds each run gets a subfolder, such as run/seed-7, so that one does
            // not overwrite another.
            const std::string folder = o.seeds > 1 ? o.save + "/seed-" + std::to_string(play.seed) : o.save;
            if (!Save(folder, *played, o.trace)) return kBadInput;
            std::printf("saved %s\n", base::EscapeText(folder).c_str());
        }
        if (o.verify) {
            // The saved forms, read back by the readers a replay uses: the JSON texts, then the
            // battle log bytes. Each must give every frame's hash again.
            PlayOptions quiet = play;
            // The replays leave out effects and traced hashes; digestEvery stays as it was,
            // because both runs must take digests at the same frames to be comparable.
            quiet.fx = false;
            quiet.traceHashes = false;
            // The texts are written and read back in memory, so --verify works without --save. The
            // replays start from setupBack, which puts the set-up's own round trip under the same
            // check.
            base::Result<Setup> setupBack = ReadSetup(WriteSetup(played->setup), "setup.json");
            if (!setupBack) return Bad(setupBack.Error());
            base::Result<SavedLogs> logsBack = ReadLogs(WriteLogs(played->logs), "inputs.json");
            if (!logsBack) return Bad(logsBack.Error());
            const ReplayFrom fromJson{&*logsBack, nullptr};
            const ReplayFrom fromBytes{nullptr, &played->battleLogs};
            // Each form is a pair of the name to print and the source to replay from, with exactly
            // one of the source's two pointers set.
            for (const auto& [form, from] : {std::pair{"JSON", &fromJson}, std::pair{"sproto", &fromBytes}}) {
                base::Result<RunRecord> again = PlaySetup(**data, *setupBack, quiet, from, o.file);
                if (!again) return Bad(again.Error());
                totalFrames += again->frames;
                ++replays;
                int32_t at = FirstDiverging(played->digests, again->digests);
                // The digests may stop short of the end when they are taken at intervals. The
                // final hash catches a difference after the last one, and the replay's last frame
                // then stands in as the place.
                if (at < 0 && again->FinalHash() != played->FinalHash()) at = again->frames;
                if (at < 0) continue;
                // With an interval of 10, a difference seen at frame 40 may have begun after frame
                // 30. Both runs are repeated up to frame 40 with a digest at each frame to find
                // where it started.
                if (quiet.digestEvery > 1) {
                    // Compared every K-th frame: both run again to there, compared at every frame.
                    PlayOptions each = quiet;
                    each.digestEvery = 1;
                    each.maxFrames = at;
                    auto first = PlaySetup(**data, played->setup, each, nullptr, o.file);
                    auto second = PlaySetup(**data, *setupBack, each, from, o.file);
                    // This search only refines the answer: if a run fails or no earlier difference
                    // turns up, the frame found before is kept.
                    if (first && second) {
                        const int32_t earlier = FirstDiverging(first->digests, second->digests);
                        if (earlier >= 0) at = earlier;
                    }
                }
                std::printf("verify: seed %d: the %s replay diverges at frame %d\n", play.seed, form, at);
                // Both battles are brought to the diverging frame once more, one played and one
                // from the replay's source, so the message can show which part of the state
                // differs and not just that a hash does.
                auto a = StateAt(**data, played->setup, nullptr, at, play.ai);
                auto b = StateAt(**data, *setupBack, from, at, play.ai);
                if (a && b) std::fputs(FirstDifference(*a, *b).c_str(), stdout);
                return kDiverged;
            }
            // The interval decides the wording, so the line does not claim more frames than were
            // compared.
            if (play.digestEvery == 1)
                std::printf("verify: replay matches at every one of %zu frames\n", played->digests.size());
            else
                std::printf("verify: replay matches at every %d-th of %zu frames and the last\n", play.digestEvery,
                            played->digests.size());
        }
    }
    // Taken from the steady clock, which does not jump with the system time. The span covers
    // saving and verifying as well as playing.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Printed for several seeds only; the test on seconds also keeps the divisions below from
    // dividing by zero.
    if (o.seeds > 1 && seconds > 0)
        std::printf("%d battles played and %d replayed, %lld logic frames in %.2f s: %.1f battles/s, %.0f frames/s\n",
                    o.seeds, replays, static_cast<long long>(totalFrames), seconds, (o.seeds + replays) / seconds,
                    static_cast<double>(totalFrames) / seconds);
    return code;
}

// Replays a folder written by play --save. The files are read and checked before the battle
// starts, so a damaged folder is reported as bad input and not as a divergence.
int ReplayMode(const std::vector<std::string_view>& args, const std::string& defaultData) {
    // The battle's debug lines would drown the per-battle lines; warnings and errors still show.
    base::SetLogEchoLevel(base::LogLevel::Warning);
    ModeOptions o;
    o.data = defaultData;
    if (!ParseMode(args, o, Mode::Replay)) return kBadInput;
    const std::string setupPath = o.file + "/setup.json", logPath = o.file + "/inputs.json",
                      resultPath = o.file + "/result.txt", hashPath = o.file + "/hashes.txt";
    base::Result<std::string> setupText = base::ReadFileText(setupPath);
    if (!setupText) return Bad(setupText.Error());
    base::Result<Setup> setup = ReadSetup(*setupText, setupPath);
    if (!setup) return Bad(setup.Error());
    SavedLogs logs;
    std::vector<std::vector<uint8_t>> battleLogs;
    if (o.fromSproto) {
        // One battle log file per side, in the order of the sides, since the position in
        // battleLogs is what ties a log to its side.
        for (size_t i = 0; i < setup->sides.size(); ++i) {
            const std::string path = o.file + "/" + BattleLogName(i);
            base::Result<std::vector<uint8_t>> bytes = base::ReadFileBytes(path);
            if (!bytes) return Bad(bytes.Error());
            battleLogs.push_back(std::move(*bytes));
        }
    } else {
        base::Result<std::string> logText = base::ReadFileText(logPath);
        if (!logText) return Bad(logText.Error());
        base::Result<SavedLogs> read = ReadLogs(*logText, logPath);
        if (!read) return Bad(read.Error());
        logs = std::move(*read);
    }
    base::Result<std::string> resultText = base::ReadFileText(resultPath);
    if (!resultText) return Bad(resultText.Error());
    // The saved hashes: every frame's when traced, else the final one.
    std::map<int32_t, uint64_t> saved;
    // Reads both line forms: "frames 120 hash <16 digits>" from the result file and "120 <16
    // digits>" from the hashes file. In the first, word takes "frames" and is then overwritten by
    // what must be "hash".
    auto readHash = [&](const std::string& line, int32_t& frame, uint64_t& hash) {
        std::istringstream in(line);
        std::string word, hex;
        if (line.starts_with("frames ")) {
            in >> word >> frame >> word >> hex;
            if (word != "hash") return false;
        } else {
            in >> frame >> hex;
        }
        // The stream fails if a part is missing or the frame is no number that fits; the length
        // test keeps a shortened hash from passing as a smaller value.
        if (!in || hex.size() != 16) return false;
        hash = 0;
        for (char c : hex) {
            const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (d < 0) return false;
            hash = hash << 4 | static_cast<uint64_t>(d);
        }
        // A negative frame is refused because the frame is later used as an index into the
        // replay's hashes.
        return frame >= 0;
    };
    {
        std::istringstream in(*resultText);
        std::string line;
        while (std::getline(in, line))
            if (line.starts_with("frames ")) {
                int32_t frame = 0;
                uint64_t hash = 0;
                if (!readHash(line, frame, hash)) return Bad(resultPath + ": a malformed frames line");
                // Other lines of the result file are passed over. Should a frame be named twice,
                // the later line counts.
                saved[frame] = hash;
            }
        // At least one entry is needed further down, where the last key becomes the replay's frame
        // limit.
        if (saved.empty()) return Bad(resultPath + ": no frames line");
    }
    // The file is optional: an untraced run is checked by the final hash from the result file
    // alone.
    if (std::filesystem::exists(hashPath)) {
        base::Result<std::string> hashText = base::ReadFileText(hashPath);
        if (!hashText) return Bad(hashText.Error());
        // A traced run's file holds a line for each of its thousands of frames, each as the save
        // wrote it ("<frame> <16 hex digits>", frames rising): those are read in place, any other
        // line as the result file's are.
        const std::string_view text = *hashText;
        int32_t n = 0;
        for (size_t at = 0; at < text.size();) {
            // find gives npos for a last line without a newline, and the minimum turns that into
            // the end of the text. The step past the newline then ends the loop.
            const size_t end = std::min(text.find('\n', at), text.size());
            const std::string_view line = text.substr(at, end - at);
            at = end + 1;
            ++n;
            int32_t frame = 0;
            uint64_t hash = 0;
            // The strict reader goes first and the general one takes what it refuses, for example
            // a line with two spaces after the frame. The line is malformed when both refuse it.
            if (!ReadSavedHashLine(line, frame, hash) && !readHash(std::string(line), frame, hash))
                return Bad(hashPath + ": line " + std::to_string(n) + " is malformed");
            // A frame above the last key is new and goes at the end. One at or below it may
            // already be present, as the final frame from the result file is, and takes the value
            // of this file.
            if (saved.empty() || std::prev(saved.end())->first < frame)
                saved.emplace_hint(saved.end(), frame, hash);
            else
                saved[frame] = hash;
        }
    }
    auto data = DataFolder::Load(o.data);
    if (!data) return Bad(data.Error());
    // Each battle log is read once here, so a fault names its file.
    for (size_t i = 0; i < battleLogs.size(); ++i) {
        std::string why;
        if (!BattleConvert::DeserializeBattleInfo(battleLogs[i], (*data)->Config(), &why))
            return Bad(o.file + "/" + BattleLogName(i) + ": " + why);
    }
    PlayOptions play = o.play;
    // The map is ordered by frame, so its last key is the highest saved frame, and the replay need
    // not run beyond it.
    play.maxFrames = saved.rbegin()->first;
    // More than one saved hash means a traced run, for which the replay must keep a hash per frame
    // too.
    play.traceHashes = saved.size() > 1;
    play.battleLogs = false;
    // Holds pointers to the locals above, so logs and battleLogs must outlive the replay.
    const ReplayFrom from{o.fromSproto ? nullptr : &logs, o.fromSproto ? &battleLogs : nullptr};
    base::Result<RunRecord> replayed = PlaySetup(**data, *setup, play, &from, setupPath);
    if (!replayed) return Bad(replayed.Error());
    for (const std::string& line : replayed->lines) std::printf("%s\n", line.c_str());
    // Goes through the frames in rising order, so the one reported is the earliest that differs
    // among those saved.
    for (const auto& [frame, hash] : saved) {
        // Traced: every frame's hash; else the last frame's only.
        const bool have =
            play.traceHashes ? static_cast<size_t>(frame) < replayed->hashes.size() : frame == replayed->frames;
        // The 0 is a filler for a frame the replay has no hash for. have is tested first, so a
        // saved hash of 0 cannot match it: if the run was saved at frame 500 and the replay ends
        // at 480, that is a divergence.
        const uint64_t got = !have              ? 0
                             : play.traceHashes ? replayed->hashes[static_cast<size_t>(frame)]
                                                : replayed->FinalHash();
        if (!have || got != hash) {
            std::printf("replay diverges at frame %d\n", frame);
            return kDiverged;
        }
    }
    // A battle of 3 frames has 4 states, 0 to 3, so a fully traced run has one saved hash more
    // than it has frames.
    const size_t states = static_cast<size_t>(replayed->frames) + 1;  // frame 0 included
    if (saved.size() == states)
        std::printf("replay matches at every one of %zu frames\n", saved.size());
    else
        std::printf("replay matches at the %zu saved hashes of %zu frames\n", saved.size(), states);
    return 0;
}

// Plays the battle once to get its inputs, then replays it with altered copies of them. No hashes
// are compared, as the added inputs may change the battle; the mode succeeds when each replay runs
// through without an error from PlaySetup.
int MutateMode(const std::vector<std::string_view>& args, const std::string& defaultData) {
    // Every hostile input is skipped with an error line; thousands of them would drown the summary.
    base::SetLogEcho(false);
    ModeOptions o;
    o.data = defaultData;
    // Set before parsing, so it is the default and --max-frames still replaces it.
    o.play.maxFrames = 3000;
    if (!ParseMode(args, o, Mode::Mutate)) return kBadInput;
    base::Result<SetupAndData> loaded = LoadSetupAndData(o);
    if (!loaded) return Bad(loaded.Error());
    const Setup* setup = &loaded->setup;
    const std::unique_ptr<DataFolder>* data = &loaded->data;
    // Starts from fresh options and takes over the frame limit alone. In this mode --seed picks
    // the mutations, not the battle's own seed.
    PlayOptions play;
    play.maxFrames = o.play.maxFrames;
    base::Result<RunRecord> played = PlaySetup(**data, *setup, play, nullptr, o.file);
    if (!played) return Bad(played.Error());
    // One counter per input kind. The loop below reads m.added at the same indexes, so the two
    // must agree in size.
    std::array<int64_t, 19> added{};
    int64_t frames = 0;
    // "--seed 100 --runs 3" uses the mutation seeds 100, 101 and 102, so a single replay can be
    // repeated by giving its seed with --runs 1.
    const uint64_t first = o.play.hasSeed ? static_cast<uint64_t>(o.play.seed) : 0;
    for (int32_t n = 0; n < o.runs; ++n) {
        // Each mutation starts from the recorded logs and not from the one before, so a replay
        // depends on its own seed alone.
        const Mutation m = MutateLogs(played->logs, first + static_cast<uint64_t>(n));
        const ReplayFrom from{&m.logs, nullptr};
        base::Result<RunRecord> run = PlaySetup(**data, played->setup, play, &from, o.file);
        if (!run) return Bad(run.Error());
        frames += run->frames;
        for (size_t k = 0; k < added.size(); ++k) added[k] += m.added[k];
    }
    std::string kinds;
    // Builds pairs of kind and count parted by spaces, such as "0:12 1:7"; kinds with a count of 0
    // are listed too.
    for (size_t k = 0; k < added.size(); ++k)
        kinds += (k ? " " : "") + std::to_string(k) + ":" + std::to_string(added[k]);
    std::printf("mutate: %d hostile replays of %s, %lld frames; inputs added by kind %s\n", o.runs,
                base::EscapeText(setup->name).c_str(), static_cast<long long>(frames), kinds.c_str());
    return 0;
}

}  // namespace battlerun
