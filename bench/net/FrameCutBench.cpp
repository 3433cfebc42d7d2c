// Cutting and decoding a burst of small frames as the main thread does once per frame: the
// received bytes appended to the cutter, every complete frame cut out, its header and body read.
#include <benchmark/benchmark.h>

#include <vector>

#include "net/connection/Frames.h"
#include "protocol/SprotoFrame.h"
#include "protocol/player/possessions.h"

namespace {

std::vector<uint8_t> Burst(int frames) {
    std::vector<uint8_t> stream;
    for (int i = 0; i < frames; ++i) {
        SprotoType::package h;
        h.type(1000 + i % 7);
        if (i % 3 == 0) h.session(i + 1);
        h.timestamp(1700000000 + i);
        SprotoType::player::Item item;
        item.id(100 + i);
        item.count(i % 50);
        netconn::AppendFrame(stream, sproto::EncodeFrame(h, &item));
    }
    return stream;
}

// The whole burst arrives in reads of `read` bytes (the network thread's appends).
void BM_CutAndDecodeBurst(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    const size_t read = static_cast<size_t>(state.range(1));
    const std::vector<uint8_t> stream = Burst(frames);
    int64_t checksum = 0;
    for (auto _ : state) {
        netconn::FrameCutter cutter;
        int got = 0;
        for (size_t at = 0; at < stream.size(); at += read) {
            cutter.Append(std::span<const uint8_t>(stream.data() + at, std::min(read, stream.size() - at)));
            std::span<const uint8_t> p;
            while (cutter.Next(p)) {
                const sproto::Frame f = sproto::DecodeFrame(p);
                const auto item = f.DecodeBody<SprotoType::player::Item>();
                checksum += item.count() + f.header.session();
                ++got;
            }
        }
        if (got != frames) state.SkipWithError("frames lost");
    }
    benchmark::DoNotOptimize(checksum);
    state.SetItemsProcessed(state.iterations() * frames);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stream.size()));
    state.counters["frame_bytes"] = static_cast<double>(stream.size()) / frames;
}
BENCHMARK(BM_CutAndDecodeBurst)->Args({1000, 16384})->Args({1000, 1460})->Args({1000, 7});

// The cutter alone, without the codec.
void BM_CutOnly(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    const std::vector<uint8_t> stream = Burst(frames);
    for (auto _ : state) {
        netconn::FrameCutter cutter;
        cutter.Append(stream);
        std::span<const uint8_t> p;
        int got = 0;
        while (cutter.Next(p)) ++got;
        benchmark::DoNotOptimize(got);
    }
    state.SetItemsProcessed(state.iterations() * frames);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_CutOnly)->Arg(1000);

}  // namespace
