// battlerun: one battle side made through the battle facade, stepped frame by frame with no scene
// at all.
//
//   battlerun [--frames N] [--seed S] [--towers T] [--monsters M] [--every K] [--dump]
//             [--verify] [--compare-seed S2] [--far-monster] [--fx]
//
// Every K frames (and at the end) it prints "frame <n> hash <16 hex digits>". The side is the
// facade's fixture side (battle/run/FixtureSide.h): towers in rows, monsters by the road, and a
// scripted strike each frame on a monster chosen by the battle's own random source, so the run
// draws random numbers, moves and kills monsters and ends with a win once the field is clear.
// --far-monster adds a monster whose step toward the hero raises an error inside the frames that
// pick it (the battle ends those frames and goes on). --verify runs the same battle twice (or
// against --compare-seed) and, at the first frame whose hashes differ, prints the first differing
// line of the two readable states and exits with 1. --fx prints what the battle asked of its views.
// A side that cannot be made is reported with exit code 2.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/run/FixtureSide.h"
#include "battle/sim/battle/StateHash.h"

namespace {

struct Options {
    int32_t frames = 900;
    int32_t every = 15;
    bool dump = false;
    bool verify = false;
    bool fx = false;
    int32_t compareSeed = 0;
    bool hasCompareSeed = false;
    FixtureOptions fixture;
};

bool ParseInt(const char* text, int32_t& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!text[0] || *end || v < 0 || v > 10000000) return false;
    out = static_cast<int32_t>(v);
    return true;
}

int Usage() {
    std::fputs(
        "usage: battlerun [--frames N] [--seed S] [--towers T] [--monsters M] [--every K] [--dump]\n"
        "                 [--verify] [--compare-seed S2] [--far-monster] [--fx]\n",
        stderr);
    return 2;
}

std::string Hex(uint64_t v) {
    static const char* digits = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4) s[static_cast<size_t>(i)] = digits[v & 15];
    return s;
}

struct Side {
    std::unique_ptr<BattleRun> run;
    std::shared_ptr<BattleFxRecorder> fx;
};

bool MakeSide(const FixtureOptions& options, Side& side) {
    side.fx = std::make_shared<BattleFxRecorder>();
    BattleSystems systems;
    systems.Views.Fx = side.fx;
    auto made = FixtureSide::Make(options, systems);
    if (!made) {
        std::fprintf(stderr, "battlerun: %s\n", made.Error().c_str());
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

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        auto number = [&](int32_t& out) { return i + 1 < argc && ParseInt(argv[++i], out); };
        if (a == "--frames") {
            if (!number(o.frames)) return Usage();
        } else if (a == "--seed") {
            if (!number(o.fixture.Seed)) return Usage();
        } else if (a == "--towers") {
            if (!number(o.fixture.Towers)) return Usage();
        } else if (a == "--monsters") {
            if (!number(o.fixture.Monsters)) return Usage();
        } else if (a == "--every") {
            if (!number(o.every) || o.every == 0) return Usage();
        } else if (a == "--compare-seed") {
            if (!number(o.compareSeed)) return Usage();
            o.hasCompareSeed = true;
            o.verify = true;
        } else if (a == "--dump") {
            o.dump = true;
        } else if (a == "--verify") {
            o.verify = true;
        } else if (a == "--far-monster") {
            o.fixture.FarMonster = true;
        } else if (a == "--fx") {
            o.fx = true;
        } else {
            return Usage();
        }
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
        if (f % o.every == 0) std::printf("frame %d hash %s\n", run.Frame(), Hex(h).c_str());
    }
    std::printf("frame %d hash %s\n", run.Frame(), Hex(run.StateHash()).c_str());
    std::printf("result %s state %d\n", run.Result().empty() ? "-" : run.Result().c_str(),
                static_cast<int32_t>(run.GameState()));
    std::printf("frame errors %d\n", run.Side().FrameErrors());
    if (o.verify) std::printf("verify: the runs agree at every frame\n");
    if (o.dump) std::fputs(run.StateDump().c_str(), stdout);
    return 0;
}
