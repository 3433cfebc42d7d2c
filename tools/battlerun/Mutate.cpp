#include "tools/battlerun/Mutate.h"

#include <climits>
#include <vector>

namespace battlerun {
namespace {

// splitmix64: a small generator whose output is the same everywhere (the battle's own random
// stays untouched).
class Draw {
public:
    explicit Draw(uint64_t seed) : m_state(seed) {}
    uint64_t Next() {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1; n > 0.
    uint64_t Below(uint64_t n) { return Next() % n; }

private:
    uint64_t m_state;
};

// One argument: an end of the range, a small number (a cell near the map, a slot, an index), a
// wholly random one, or a value the log itself uses (a real row, unit or cell).
int32_t Argument(Draw& draw, const std::vector<int32_t>& known) {
    static constexpr int32_t kEnds[] = {INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX, 1 << 20};
    switch (draw.Below(4)) {
        case 0: return kEnds[draw.Below(sizeof kEnds / sizeof kEnds[0])];
        case 1: return static_cast<int32_t>(draw.Below(80)) - 20;
        case 2: return static_cast<int32_t>(static_cast<uint32_t>(draw.Next()));
        default:
            if (known.empty()) return static_cast<int32_t>(draw.Below(40));
            return known[draw.Below(known.size())];
    }
}

}  // namespace

Mutation MutateLogs(const SavedLogs& played, uint64_t seed) {
    Mutation out;
    out.logs = played;
    Draw draw(seed * 0x2545F4914F6CDD1Dull + 1);
    for (size_t side = 0; side < out.logs.sides.size(); ++side) {
        BattleRecord::InputLog& log = out.logs.sides[side];
        std::vector<int32_t> known;
        std::vector<int32_t> frames;
        for (const auto& [frame, inputs] : log) {
            frames.push_back(frame);
            for (const BattleRecord::Input& input : inputs)
                known.insert(known.end(), input.args.begin(), input.args.end());
        }
        const int32_t last = frames.empty() ? 300 : frames.back();
        for (int32_t k = 0; k < kHostilePerSide; ++k) {
            // A frame the log already has (between genuine inputs) or any frame up to its last.
            int32_t frame = !frames.empty() && draw.Below(2) == 0 ? frames[draw.Below(frames.size())]
                                                                  : 1 + static_cast<int32_t>(draw.Below(last));
            frame = (frame + 2) / 3 * 3;
            const auto kind = static_cast<int32_t>((seed * kHostilePerSide + static_cast<uint64_t>(k)) % 19);
            BattleRecord::Input input;
            input.type = static_cast<InputType>(kind);
            const size_t count = draw.Below(7);
            for (size_t a = 0; a < count; ++a) input.args.push_back(Argument(draw, known));
            // A route of many cells, some of them repeated or off the map.
            if (input.type == InputType::MoveHero && draw.Below(3) == 0)
                for (int32_t n = 0; n < 40; ++n) input.args.push_back(Argument(draw, known));
            std::vector<BattleRecord::Input>& at = log[frame];
            at.insert(at.begin() + static_cast<std::ptrdiff_t>(draw.Below(at.size() + 1)), std::move(input));
            ++out.added[static_cast<size_t>(kind)];
        }
    }
    return out;
}

}  // namespace battlerun
