// Outside bytes decoded as a stored battle log or a PvP battlefield and converted into set-ups:
// either the set-ups are made, or the conversion logs why it made none. Decoding may only fail
// with DecodeError. A battlefield's own frames are then relayed into its set-ups again, which
// keeps the lists already filed. The first byte chooses the record (even: log, odd:
// battlefield) and, for a battlefield, whether the viewing side is the first key or a replay's.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "base/Log.h"
#include "battle/convert/BattleConvert.h"
#include "protocol/SprotoError.h"
#include "tests/battle/convert/ConvertFixture.h"

namespace {

const table::Config& Rows() {
    static const std::unique_ptr<table::Config> config = [] {
        base::SetLogEcho(false);
        return convertfixture::MakeConfig();
    }();
    return *config;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const table::Config& config = Rows();
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    base::LogCapture capture;
    if ((data[0] & 1) == 0) {
        std::unique_ptr<SprotoType::battle::BattleLog> log;
        try {
            log = std::make_unique<SprotoType::battle::BattleLog>(bytes);
        } catch (const sproto::DecodeError&) {
            return 0;
        }
        auto info = BattleConvert::ConvertToBattleInfo(*log, config);
        if (!info && !capture.Contains("no battle opens")) __builtin_trap();
        if (info && (info->BattleRecord->Inputs.size() > log->inputs().size())) __builtin_trap();
        return 0;
    }
    std::unique_ptr<SprotoType::pvp::BattleField> field;
    try {
        field = std::make_unique<SprotoType::pvp::BattleField>(bytes);
    } catch (const sproto::DecodeError&) {
        return 0;
    }
    const int64_t self = (data[0] & 2) && !field->user_info().empty() ? field->user_info().begin()->first : 0;
    auto setups = BattleConvert::ConverToBattleInfo(*field, self, config);
    if (!setups) {
        if (!capture.Contains("no battle opens")) __builtin_trap();
        return 0;
    }
    const auto before = setups.self->BattleRecord->Inputs;
    for (const auto& [key, frame] : field->inputs()) {
        if (frame) BattleConvert::FileRelayedPvpFrame(*frame, *setups.self, *setups.opponent);
    }
    // Relaying a frame already filed from the battlefield never replaces its lists.
    for (const auto& [frame, list] : before)
        if (setups.self->BattleRecord->Inputs.at(frame) != list) __builtin_trap();
    return 0;
}
