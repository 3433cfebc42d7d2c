// battlerun: one fixture battle side, stepped frame by frame with no scene at all.
//
//   battlerun [--frames N] [--seed S] [--towers T] [--monsters M] [--every K] [--dump]
//             [--verify] [--compare-seed S2]
//
// Every K frames (and at the end) it prints "frame <n> hash <16 hex digits>". The fixture: towers
// in rows, monsters standing on the road, and a scripted hit each frame on a monster chosen by the
// battle's own random source, so the run draws random numbers, kills monsters and ends with a win
// once the field is clear. --verify runs the same battle twice (or against --compare-seed) and, at
// the first frame whose hashes differ, prints the first differing line of the two readable states
// and exits with 1.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Format.h"
#include "battle/sim/battle/StateHash.h"
#include "tests/battle/sim/BattleUnitsFixture.h"

namespace {

struct Options {
    int32_t frames = 900;
    int32_t seed = 4242;
    int32_t towers = 20;
    int32_t monsters = 100;
    int32_t every = 15;
    bool dump = false;
    bool verify = false;
    int32_t compareSeed = 0;
    bool hasCompareSeed = false;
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
        "                 [--verify] [--compare-seed S2]\n",
        stderr);
    return 2;
}

// The fixture side with its scripted hits, scheduled on the battle's own timer wheel so that they
// run inside the logic frame.
class Run {
public:
    Run(const Options& o, int32_t seed) : side(o.towers, o.monsters, seed) { ScheduleHit(); }

    void ScheduleHit() {
        Battle& b = *side.battle;
        b.BattleTimer->NextFrame([this] {
            Battle& battle = *side.battle;
            if (!battle.Monsters.empty()) {
                const int32_t index = battle.Random->Next(static_cast<int32_t>(battle.Monsters.size()));
                auto* monster = static_cast<Monster*>(battle.Monsters[static_cast<size_t>(index)]);
                if (!monster->IsDead && monster->ChangeHP(-Fix64(battle.Random->Next(50, 150))))
                    monster->IsDead = true;
                if (battle.Monsters.size() == 1 && monster->IsDead && !checking) {
                    checking = true;
                    battle.CheckGameWin();
                }
            }
            ScheduleHit();
        });
    }

    battletest::UnitsSide side;
    bool checking = false;
};

std::string Hex(uint64_t v) {
    static const char* digits = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4) s[static_cast<size_t>(i)] = digits[v & 15];
    return s;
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
            if (!number(o.seed)) return Usage();
        } else if (a == "--towers") {
            if (!number(o.towers)) return Usage();
        } else if (a == "--monsters") {
            if (!number(o.monsters)) return Usage();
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
        } else {
            return Usage();
        }
    }

    Run run(o, o.seed);
    std::unique_ptr<Run> other;
    if (o.verify) other = std::make_unique<Run>(o, o.hasCompareSeed ? o.compareSeed : o.seed);
    Battle& b = *run.side.battle;
    for (int32_t f = 0; f <= o.frames; ++f) {
        if (f > 0) {
            if (b.IsOver) break;
            b.InnerUpdate();
            if (other) other->side.battle->InnerUpdate();
        }
        const uint64_t h = b.StateHash();
        if (other && other->side.battle->StateHash() != h) {
            std::printf("frame %d: the runs differ\n%s", b.Frame(),
                        FirstDifference(b.StateDump(), other->side.battle->StateDump()).c_str());
            return 1;
        }
        if (f % o.every == 0) std::printf("frame %d hash %s\n", b.Frame(), Hex(h).c_str());
    }
    std::printf("frame %d hash %s\n", b.Frame(), Hex(b.StateHash()).c_str());
    std::printf("result %s state %d\n", b.BattleInfo->Result.empty() ? "-" : b.BattleInfo->Result.c_str(),
                static_cast<int32_t>(b.BattleInfo->GameState));
    if (o.verify) std::printf("verify: the runs agree at every frame\n");
    if (o.dump) std::fputs(b.StateDump().c_str(), stdout);
    return 0;
}
