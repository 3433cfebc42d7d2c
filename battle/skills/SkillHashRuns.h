#pragma once
// The state hash's steps over what lies between a skill's actions in its list of action states
// (one action's end and the next one's kind; the last one's end and the list's end), the same for
// every skill, active or passive. Made once, constant after.
#include "battle/sim/core/StateFixedRun.h"

struct SkillActionListRuns {
    StateFixedRun between;
    StateFixedRun close;

    static const SkillActionListRuns& Get() {
        static const SkillActionListRuns runs;
        return runs;
    }

    // The hash after the actions' list from h, which is at the first action's fields: each
    // action's own writer, the runs between.
    template <class List, class Hash>
    [[gnu::always_inline]] uint64_t Walk(uint64_t h, const List& actions, Hash&& hash) const {
        for (size_t i = 0;;) {
            h = hash(*actions[i], h);
            if (++i == actions.size()) break;
            h = between(h);
        }
        return close(h);
    }

private:
    [[gnu::noinline]] SkillActionListRuns() {
        between = StateFixedRun::Of([](auto& f) {
            f.End();
            f.BeginElement("Action"_kind, 1);
        });
        close = StateFixedRun::Of([](auto& f) {
            f.End();
            f.End();
        });
    }
};
