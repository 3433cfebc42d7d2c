// battlerun: whole battles of a data folder played by the automatic player, saved and replayed
// (the play, replay and mutate modes, Modes.h), and the facade's fixture side stepped frame by frame with
// no scene at all (no mode word).
//
//   battlerun play SETUP.json [--data DIR] [--seed S] [--seeds N] ... (see kUsage)
//   battlerun replay RUN-FOLDER [--data DIR] [--from json|sproto] [--fx]
//   battlerun mutate SETUP.json [--data DIR] [--runs N] [--seed S] [--max-frames N]
//   battlerun [--frames N] [--seed S] [--towers T] [--monsters M] [--every K] [--dump]
//             [--verify] [--compare-seed S2] [--far-monster] [--unknown-bullet] [--fx] [--help]
//
// Every K frames (and at the end) it prints "frame <n> hash <16 hex digits>". The side is the
// facade's fixture side (battle/run/FixtureSide.h): towers in rows, monsters by the road, and a
// scripted strike each frame on a monster chosen by the battle's own random source, so the run
// draws random numbers, moves and kills monsters and ends with a win once the field is clear.
// --far-monster adds a monster whose step toward the hero raises an error inside the frames that
// pick it, --unknown-bullet a bullet of no known type fired every seventh frame (the battle ends
// those frames and goes on). --verify runs the same battle twice (or
// against --compare-seed) and, at the first frame whose hashes differ, prints the first differing
// line of the two readable states and exits with 1. --fx prints what the battle asked of its views.
// A side that cannot be made, or options that are not understood, are reported with exit code 2
// and the reason; numbers are digits only, and runs larger than this machine can finish (more
// than 10,000 towers or monsters, more than 1,000,000 frames) are refused. --help prints the
// usage on standard output.
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/IntParse.h"
#include "base/Result.h"
#include "base/TextEscape.h"
#include "battle/run/FixtureSide.h"
#include "battle/sim/battle/StateHash.h"
#include "tools/battlerun/Modes.h"
#include "tools/battlerun/Play.h"

namespace {

struct Options {
    int32_t frames = 900;
    int32_t every = 15;
    bool dump = false;
    bool verify = false;
    bool fx = false;
    int32_t compareSeed = 0;
    bool hasCompareSeed = false;
    bool help = false;
    FixtureOptions fixture;
};

// The largest runs this tool takes: each unit costs kilobytes and microseconds a frame, so far
// beyond these a run cannot finish on a developer's machine (10,000,000 monsters took 24 GB
// within a minute).
constexpr int32_t kMaxUnits = 10000;
constexpr int32_t kMaxFrames = 1000000;

const char* const kUsage =
    "usage: battlerun play SETUP.json [--data DIR] [--seed S] [--seeds N] [--max-frames N]\n"
    "                 [--ai-random-build] [--appoint-tower ID] [--save DIR] [--trace] [--verify]\n"
    "                 [--check-every K] [--fx]\n"
    "       battlerun replay RUN-FOLDER [--data DIR] [--from json|sproto] [--fx]\n"
    "       battlerun mutate SETUP.json [--data DIR] [--runs N] [--seed S] [--max-frames N]\n"
    "       battlerun [--frames N] [--seed S] [--towers T] [--monsters M] [--every K] [--dump]\n"
    "                 [--verify] [--compare-seed S2] [--far-monster] [--unknown-bullet] [--fx]\n"
    "       battlerun --help\n"
    "\n"
    "play: the set-up's battle (one side, or both sides of a PvP pair, stepped in ascending uid\n"
    "  order) played by the automatic player on the data folder (default: the build's sample/).\n"
    "  One line per side: set-up, map, seed, frames, state, end line, gold, hero life, kills,\n"
    "  kill score, final hash.\n"
    "  --seed S     play seed S instead of the set-up's; --seeds N plays N seeds from there and\n"
    "               prints battles and logic frames per second (one thread).\n"
    "  --max-frames N  stop a battle still open after N frames (default 108000, an hour).\n"
    "  --ai-random-build  the automatic player's developer switch: every tower it picks is a plain\n"
    "               random pick of the set-up's towers.\n"
    "  --appoint-tower ID  the other developer switch: where its scoring or style bands choose, it\n"
    "               builds tower row ID (a row the data folder lacks is refused).\n"
    "  --save DIR   write the run to DIR (DIR/seed-S with --seeds): setup.json, inputs.json (input\n"
    "               type names and arguments per frame), battlelog-<side>.bin (the sproto battle\n"
    "               log), result.txt (the lines and the final hash); each file written to a\n"
    "               temporary name and renamed.\n"
    "  --trace      also write hashes.txt, every frame's hash.\n"
    "  --verify     replay each run in this process from its saved forms (the JSON files and the\n"
    "               battle logs) and compare every frame's hash; at a divergence print the first\n"
    "               differing line of the two states at that frame.\n"
    "  --check-every K  with --verify: compare every K-th frame and the last (slow builds); a\n"
    "               divergence is then narrowed to its first frame.\n"
    "replay: run a saved run from its files with the automatic player idle, from inputs.json or\n"
    "  (--from sproto) from the battle logs, compare every saved hash and name the first diverging\n"
    "  frame.\n"
    "mutate: play the set-up once, then replay it N times (default 20) with hostile inputs of every\n"
    "  kind mixed into its logs (arguments at the ends of the 32-bit range, small numbers, the log's\n"
    "  own values; mutation seeds S, S+1, ...), each replay stopped at --max-frames (default 3000).\n"
    "  Prints one line: the replays, their frames and the inputs added by kind; a fault of the\n"
    "  battle's input checks shows as a crash or a sanitizer's report.\n"
    "--fx: print the battle's view requests with their frames (the hashes are the same without).\n"
    "Without a mode word: the facade's fixture side, a hash line every K frames (--every); --dump\n"
    "prints the final state; --verify runs it twice (or against --compare-seed) and prints the\n"
    "first differing state line; --far-monster and --unknown-bullet add frames that end by an\n"
    "error (a step toward the hero past the number range, a bullet of no known type).\n"
    "Exit codes: 0 done; 1 a replay or verification diverged; 2 bad options or input (one line\n"
    "naming the file and the fault, nothing written); 3 a battle still open at --max-frames.\n";

// The options, or what is wrong with them.
base::Result<Options> ParseOptions(const std::vector<std::string_view>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        // A number from 0 to `max` after the option; `least` for the options that need more than 0.
        auto number = [&](int32_t& out, int32_t max, int32_t least = 0) -> base::Status {
            if (i + 1 >= args.size()) return base::Status::Fail("option " + std::string(a) + " needs a value");
            const std::string_view text = args[++i];
            if (!base::ParseCount(text, std::numeric_limits<int32_t>::max(), out) || out < least)
                return base::Status::Fail("option " + std::string(a) + " needs a whole number from " +
                                          std::to_string(least) + " to " + std::to_string(max) + ", not " +
                                          base::QuoteText(text));
            if (out > max)
                return base::Status::Fail("option " + std::string(a) + " " + std::string(text) +
                                          " is more than this tool runs (at most " + std::to_string(max) + ")");
            return {};
        };
        base::Status ok;
        if (a == "--frames") {
            ok = number(o.frames, kMaxFrames);
        } else if (a == "--seed") {
            ok = number(o.fixture.Seed, std::numeric_limits<int32_t>::max());
        } else if (a == "--towers") {
            ok = number(o.fixture.Towers, kMaxUnits);
        } else if (a == "--monsters") {
            ok = number(o.fixture.Monsters, kMaxUnits);
        } else if (a == "--every") {
            ok = number(o.every, std::numeric_limits<int32_t>::max(), 1);
        } else if (a == "--compare-seed") {
            ok = number(o.compareSeed, std::numeric_limits<int32_t>::max());
            o.hasCompareSeed = true;
            o.verify = true;
        } else if (a == "--dump") {
            o.dump = true;
        } else if (a == "--verify") {
            o.verify = true;
        } else if (a == "--far-monster") {
            o.fixture.FarMonster = true;
        } else if (a == "--unknown-bullet") {
            o.fixture.UnknownBullet = true;
        } else if (a == "--fx") {
            o.fx = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else {
            ok = base::Status::Fail("unknown option " + base::QuoteText(a));
        }
        if (!ok) return ok;
    }
    return o;
}

using battlerun::Hex;

struct Side {
    std::unique_ptr<BattleRun> run;
    std::shared_ptr<BattleFxRecorder> fx;
};

bool MakeSide(const FixtureOptions& options, Side& side) {
    side.fx = std::make_shared<BattleFxRecorder>();
    BattleSystems systems;
    systems.Views.Fx = side.fx;
    systems.Views.Presentation = side.fx;
    auto made = FixtureSide::Make(options, systems);
    if (!made) {
        std::fprintf(stderr, "battlerun: %s\n", base::EscapeText(made.Error()).c_str());
        return false;
    }
    side.run = std::move(*made);
    return true;
}

// Prints the view requests the side made since the last call, with the frame they fell in.
void PrintFx(Side& side, size_t& printed) {
    const std::vector<std::string>& lines = side.fx->Lines;
    for (; printed < lines.size(); ++printed) std::printf("fx %d %s\n", side.run->Frame(), lines[printed].c_str());
}

}  // namespace

// The build's sample data: the tool is built to <build>/tools/battlerun/battlerun.
std::string DefaultData(const char* argv0) {
    std::string self = argv0 ? argv0 : "";
    const size_t slash = self.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : self.substr(0, slash);
    return dir + "/../../sample";
}

int main(int argc, char** argv) {
    if (argc >= 2) {
        const std::string_view mode = argv[1];
        const std::vector<std::string_view> rest(argv + 2, argv + argc);
        for (std::string_view a : rest)
            if (a == "--help" || a == "-h") {
                std::fputs(kUsage, stdout);
                return 0;
            }
        if (mode == "play") return battlerun::PlayMode(rest, DefaultData(argv[0]));
        if (mode == "replay") return battlerun::ReplayMode(rest, DefaultData(argv[0]));
        if (mode == "mutate") return battlerun::MutateMode(rest, DefaultData(argv[0]));
    }
    const base::Result<Options> parsed = ParseOptions(std::vector<std::string_view>(argv + 1, argv + argc));
    if (!parsed) {
        std::fprintf(stderr, "battlerun: %s\n%s", base::EscapeText(parsed.Error()).c_str(), kUsage);
        return 2;
    }
    const Options& o = *parsed;
    if (o.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }

    Side side;
    if (!MakeSide(o.fixture, side)) return 2;
    Side other;
    if (o.verify) {
        FixtureOptions second = o.fixture;
        if (o.hasCompareSeed) second.Seed = o.compareSeed;
        if (!MakeSide(second, other)) return 2;
    }
    BattleRun& run = *side.run;
    size_t fxPrinted = 0;
    int32_t printedFrame = -1;
    for (int32_t f = 0; f <= o.frames; ++f) {
        if (f > 0) {
            if (run.IsOver()) break;
            run.Step();
            if (other.run) other.run->Step();
        }
        if (o.fx) PrintFx(side, fxPrinted);
        const uint64_t h = run.StateHash();
        if (other.run && other.run->StateHash() != h) {
            std::printf("frame %d: the runs differ\n%s", run.Frame(),
                        FirstDifference(run.StateDump(), other.run->StateDump()).c_str());
            return 1;
        }
        if (f % o.every == 0) {
            std::printf("frame %d hash %s\n", run.Frame(), Hex(h).c_str());
            printedFrame = run.Frame();
        }
    }
    // The last frame's line once, whether or not the every-K lines reached it.
    if (printedFrame != run.Frame()) std::printf("frame %d hash %s\n", run.Frame(), Hex(run.StateHash()).c_str());
    std::printf("result %s state %d\n", run.Result().empty() ? "-" : run.Result().c_str(),
                static_cast<int32_t>(run.GameState()));
    std::printf("frame errors %d\n", run.Side().FrameErrors());
    if (o.verify) std::printf("verify: the runs agree at every frame\n");
    if (o.dump) std::fputs(run.StateDump().c_str(), stdout);
    return 0;
}
