// The season reward brackets and the ladder's wave rewards: a bracket runs from RankMax (its best
// place) to RankMin (its worst), so RankMax above RankMin covers no place; the ladder's wave
// rewards are read as "wave,item,count", and any other text shows no reward.
#include <charconv>
#include <string>

#include "tools/samplecheck/CheckContext.h"

namespace samplecheck {
namespace {

constexpr int32_t kLadderCheckPoint = 10000;

bool ThreeIntegers(const std::string& text) {
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        int32_t value = 0;
        auto [next, ec] = std::from_chars(at, end, value);
        if (ec != std::errc() || next == at) return false;
        at = next;
        if (i < 2) {
            if (at == end || *at != ',') return false;
            ++at;
        }
    }
    return at == end;
}

}  // namespace

void CheckRewardBrackets(Checker& k) {
    for (const auto& row : k.c.EndLessReward)
        if (row.RankMax > row.RankMin)
            k.Refuse("EndLessReward", std::to_string(row.id), kRewardBrackets,
                     "RankMax " + std::to_string(row.RankMax) + " above RankMin " + std::to_string(row.RankMin) +
                         ": the bracket runs from RankMax (the best place) to RankMin and covers no place");
    for (const auto& cp : k.c.CheckPoint) {
        if (cp.id != kLadderCheckPoint) continue;
        for (const std::string& text : cp.Brach_reward)
            if (!ThreeIntegers(text))
                k.Refuse("CheckPoint", std::to_string(cp.id), kRewardBrackets,
                         "the ladder's wave reward \"" + text + "\" is not wave,item,count");
    }
}

}  // namespace samplecheck
