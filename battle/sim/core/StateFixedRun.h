#pragma once
// The state hash's step over a run of fields whose values are fixed while its owner lives (the
// kinds and values between a state machine's states, a buff list's empty frame), worked out once
// from every low byte, so that the hash takes the whole run in one step instead of walking it.
//
// Over a fixed run of n bytes the hash h becomes (h >> 8) * q + terms[h & 0xFF] with
// q = 256 * Prime^n (see StateHashTerms): the terms are the walks from the 256 starts below 256,
// q the difference of the walks from 256 and from 0. The run is written with the writer's own field
// calls, so it gives the walk's bytes as long as it names the walk's fields in the walk's order
// (a part that folds its base's fields into a run says so at the base's writer).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "battle/sim/core/BattleStateWriter.h"

// A run of bytes fixed when compiling turns the state hash h into h * power + terms[h & 0xFF]
// (see StateKindHash): `walk` is the run's steps from a start, taken once for each low byte, and
// `length` the run's number of bytes.
template <class Walk>
constexpr StateKindHash FixedRunHash(size_t length, Walk walk) {
    StateKindHash k;
    for (size_t i = 0; i < length; ++i) k.power *= StateHashStep::Prime;
    for (uint64_t lo = 0; lo < 256; ++lo) k.terms[lo] = walk(lo) - lo * k.power;
    return k;
}

[[gnu::always_inline]] inline uint64_t AfterRun(const StateKindHash& k, uint64_t h) {
    return h * k.power + k.terms[h & 0xFF];
}

struct StateFixedRun {
    // Made once per run, never in the walk's path (the writers are flattened).
    template <class Write>
    [[gnu::noinline]] static StateFixedRun Of(Write&& write) {
        StateFixedRun run;
        for (uint64_t lo = 0; lo < 256; ++lo) run.terms[lo] = StateHashWalk(lo, write);
        run.q = StateHashWalk(256, write) - run.terms[0];
        return run;
    }

    [[gnu::always_inline]] uint64_t operator()(uint64_t h) const { return (h >> 8) * q + terms[h & 0xFF]; }

    uint64_t q = 0;
    uint64_t terms[256] = {};
};

// The runs of an owner's fields (a type of its own) for a key that names all they are made from,
// made once per thread by `make` and shared by every owner with the same key (the units of one
// kind): the owner keeps its pointer, which stays valid after the thread's table is gone. Making
// them costs some hundred walks: an owner asks for them from its second hash on, so that a
// process that hashes once, at its end, makes none. Past MaxSharedStateRuns keys of a kind of runs
// a thread makes no more (none: the owner walks), so that a long-lived process holds a bounded table.
inline constexpr size_t MaxSharedStateRuns = 256;
template <class Runs, class Make>
std::shared_ptr<const Runs> SharedStateRuns(std::string_view key, Make&& make) {
    thread_local std::unordered_map<std::string, std::shared_ptr<const Runs>> made;  // determinism: lookup only
    const std::string name(key);
    if (const auto it = made.find(name); it != made.end()) return it->second;
    if (made.size() >= MaxSharedStateRuns) return nullptr;
    std::shared_ptr<const Runs> runs = make();
    made.emplace(name, runs);
    return runs;
}

// A part's runs (a skill's, a buff's, a state's) named by the numbers they are made from: none at
// its first hash, which only marks `hashed`; from the second on the runs shared by the numbers
// keyOf() gives, made by make(numbers) and kept in `runs` (none when the thread keeps no more).
// The part's hash checks the numbers before it uses them.
template <class Runs, class KeyOf, class Make>
const Runs* PartStateRuns(bool& hashed, std::shared_ptr<const Runs>& runs, KeyOf&& keyOf, Make&& make) {
    if (!std::exchange(hashed, true)) return nullptr;
    const auto key = keyOf();
    const std::span<const int64_t> numbers(key);
    const std::string_view bytes(reinterpret_cast<const char*>(numbers.data()), numbers.size_bytes());
    runs = SharedStateRuns<Runs>(bytes, [&] { return make(key); });
    return runs.get();
}

// The hash of a part whose kept runs do not fit its numbers: with the runs make() gives (none at
// its first hash, or where the thread keeps no more, and then its fields walked). Out of line, so
// that the part's hash with runs that fit saves no registers.
template <class Make, class WithRuns, class Walk>
[[gnu::noinline]] uint64_t HashMakingRuns(uint64_t h, Make&& make, WithRuns&& withRuns, Walk&& walk) {
    if (const auto* made = make()) return withRuns(h, *made);
    return StateHashWalk(h, walk);
}
