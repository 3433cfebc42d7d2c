#pragma once
// A list whose elements each write through their own writer (a battle's units, its bullets): what
// lies between two elements' writers, the one's end and the next one's begin, is one run of fields,
// the chain held in a register there.
#include <cstddef>

#include "battle/sim/core/BattleStateWriter.h"

// kindOf(i) is the kind of element i, write(i) writes its fields.
template <class KindOf, class WriteElement>
void WriteElementList(BattleStateWriter& w, StateKind name, size_t count, KindOf&& kindOf, WriteElement&& write) {
    w.Fields([&](auto& f) __attribute__((always_inline)) {
        f.BeginList(name, count);
        if (count == 0)
            f.End();
        else
            f.BeginElement(kindOf(0), 0);
    });
    for (size_t i = 0; i < count; ++i) {
        write(i);
        w.Fields([&](auto& f) __attribute__((always_inline)) {
            f.End();
            if (i + 1 < count)
                f.BeginElement(kindOf(i + 1), i + 1);
            else
                f.End();
        });
    }
}
