// The frame cutter over untrusted stream bytes, fed in pieces whose sizes come from the input:
// it never reads past what it holds, gives the same frames however the bytes are split, and
// every frame it gives reads (or fails to read) through the codec without a crash.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "net/connection/Frames.h"
#include "protocol/SprotoFrame.h"

namespace {

std::vector<std::vector<uint8_t>> Cut(std::span<const uint8_t> stream, size_t step) {
    netconn::FrameCutter cutter;
    std::vector<std::vector<uint8_t>> out;
    for (size_t at = 0; at < stream.size(); at += step) {
        cutter.Append(stream.subspan(at, std::min(step, stream.size() - at)));
        std::span<const uint8_t> p;
        while (cutter.Next(p)) out.emplace_back(p.begin(), p.end());
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t step = size_t{data[0]} + 1;
    const std::span<const uint8_t> stream(data + 1, size - 1);
    const auto whole = Cut(stream, stream.size() + 1);
    if (Cut(stream, step) != whole) __builtin_trap();
    size_t used = 0;
    for (const auto& p : whole) {
        used += netconn::kLengthBytes + p.size();
        try {
            (void)sproto::DecodeFrame(p);
        } catch (const std::exception&) {}
    }
    if (used > stream.size()) __builtin_trap();
    return 0;
}
