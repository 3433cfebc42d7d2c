#pragma once
// The state hash's (or the digest's) steps taken one writer's call at a time, where every part
// writes through its WriteSyncState: what a part's own writer in the hash's form must agree with, from chains of
// every low byte (the steps a part takes from tables depend on the chain's low byte).
#include <cstdint>
#include <string_view>

#include <gtest/gtest.h>

#include "battle/sim/core/BattleStateWriter.h"

template <class Steps>
class StateThroughCalls final : public BattleStateWriter {
public:
    explicit StateThroughCalls(uint64_t start) : m_chain(start) {}
    uint64_t Value() const { return m_chain; }

private:
    void OnBegin(StateKind kind) override { m_chain = Steps::Group(m_chain, kind); }
    void OnEnd() override { m_chain = Steps::End(m_chain); }
    void OnInt(std::string_view, int64_t v) override {
        m_chain = Steps::Value(m_chain, 0x03, static_cast<uint64_t>(v));
    }
    void OnFix(std::string_view, Fix64 v) override {
        m_chain = Steps::Value(m_chain, 0x04, static_cast<uint64_t>(v.RawValue()));
    }
    void OnText(std::string_view, std::string_view text) override { m_chain = Steps::Text(m_chain, text); }

    uint64_t m_chain;
};
using StateCallsHash = StateThroughCalls<StateHashForm>;

// The part's HashSyncState against its writer's calls, from a chain of each low byte.
template <class Part>
void ExpectHashAsThroughCalls(const Part& part, std::string_view what) {
    for (uint64_t lo = 0; lo < 256; ++lo) {
        const uint64_t start = 0x0123456789ABCD00ull + lo;
        StateCallsHash calls(start);
        part.WriteSyncState(calls);
        ASSERT_EQ(part.HashSyncState(start), calls.Value()) << what << " from low byte " << lo;
    }
}
