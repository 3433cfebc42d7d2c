/*
 * Turns saved text and guide data into plain values and decides from them, keeping no state
 * between calls. Text that should be a number goes through one strict parse, and a failure is
 * reported as a dropped piece or an empty optional, not as zero. What counts as a happening is
 * left to the caller's predicate.
 */
#include "tutorial/GuideRules.h"

#include <algorithm>

#include "base/IntParse.h"
#include "base/TextSplit.h"
#include "tutorial/model/GuideEnums.h"
#include "tutorial/model/GuideModel.h"

namespace tutorial {

namespace {

bool Holds(const std::vector<int64_t>& ids, int64_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

bool FirstGuideFinished(const std::shared_ptr<SprotoType::player::GuideProgress>& progress) {
    if (!progress) {
        return true;
    }
    const auto& ids = progress->excuted_ids();
    return std::find(ids.begin(), ids.end(), kFirstGuideId) != ids.end();
}

// "7,3,x,4" gives running guide 7, executed {3, 4} and refused {"x"}. The position decides the
// role, so in "x,3" the 3 is still an executed guide and the running one stays 0.
GuideProgressState ReadLocalProgress(std::string_view text, std::vector<std::string>* refused) {
    GuideProgressState progress;
    if (text.empty()) return progress;
    const std::vector<std::string_view> pieces = base::Split(text, ',');
    for (size_t i = 0; i < pieces.size(); ++i) {
        int32_t id = 0;
        if (base::ParseInt32(pieces[i], id) != base::IntParse::Ok) {
            if (refused) refused->emplace_back(pieces[i]);
            continue;
        }
        if (i == 0)
            progress.excute_id = id;
        else
            progress.excuted.push_back(id);
    }
    return progress;
}

// An empty state is written as "0", which reads back as the same state.
std::string WriteLocalProgress(const GuideProgressState& progress) {
    std::string text = std::to_string(progress.excute_id);
    for (int64_t id : progress.excuted) text += "," + std::to_string(id);
    return text;
}

std::optional<int32_t> TriggerNumber(std::string_view parameter) {
    int32_t value = 0;
    if (base::ParseInt32(parameter, value) != base::IntParse::Ok) return std::nullopt;
    return value;
}

bool TriggersMatch(const GuideModel& guide, const std::vector<int64_t>& excuted,
                   const std::function<bool(int32_t kind, std::string_view parameter)>& happened) {
    // The two lists are parallel; the shorter one bounds the index, so a trigger without its
    // parameter makes the guide not match.
    const size_t count = std::min(guide.triggers.size(), guide.triggers_p.size());
    auto is = [&](size_t i) { return happened(guide.triggers[i], guide.triggers_p[i]); };
    auto afterExecuted = [&](size_t i) {
        if (guide.triggers[i] != static_cast<int32_t>(GuideTrigger::FinishGuide)) return false;
        const std::optional<int32_t> id = TriggerNumber(guide.triggers_p[i]);
        return id && Holds(excuted, *id);
    };
    if (guide.triggers.size() == 1 && count == 1) return is(0);
    // The order of the two does not matter: with FinishGuide "5" and another trigger, the guide
    // matches when the other one happens and 5 is among the executed.
    if (guide.triggers.size() == 2 && count == 2) return (afterExecuted(0) && is(1)) || (afterExecuted(1) && is(0));
    return false;
}

std::optional<HintWindow> ReadHintWindow(std::string_view tips_p) {
    const std::vector<std::string_view> pieces = base::Split(tips_p, ',');
    // Pieces after the third are ignored; "3,4,A/B" gives after 3, before 4 and path "A/B".
    if (pieces.size() < 3) return std::nullopt;
    HintWindow window;
    if (base::ParseInt32(pieces[0], window.after) != base::IntParse::Ok) return std::nullopt;
    if (base::ParseInt32(pieces[1], window.before) != base::IntParse::Ok) return std::nullopt;
    window.path = std::string(pieces[2]);
    return window;
}

}  // namespace tutorial
