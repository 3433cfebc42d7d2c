// The codec on the full player record (the largest record the client gets, at log-in) and on a
// 64 KiB buffer of several encodings. Every benchmark times a memcpy of the same bytes in the same
// run, right before its own loop, and reports its time as a multiple of that copy ("x_memcpy"):
// the copy is the floor of any codec and takes out most of the machine's speed and load. The bytes
// are the unpacked encoding in every case (what pack reads, unpack gives back, encode writes and
// decode reads; a frame's header and body). Run with --benchmark_repetitions and read the medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "protocol/SprotoFrame.h"
#include "protocol/SprotoPack.h"
#include "protocol/package.h"
#include "protocol/player/player.h"
#include "tests/protocol/PlayerFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

// A source and a target of `size` bytes half a page apart: a copy between heap blocks that happen
// to lie a few bytes apart modulo a page runs many times slower on some processors, which would
// make the unit swing from run to run.
struct CopyBuffers {
    static constexpr size_t kPage = 4096;
    explicit CopyBuffers(size_t size) : size(size) {
        size_t span = (size + kPage - 1) / kPage * kPage;
        storage.resize(2 * span + 3 * kPage);
        from = storage.data() + (kPage - reinterpret_cast<uintptr_t>(storage.data()) % kPage);
        to = from + span + kPage / 2;
        for (size_t i = 0; i < size; ++i) from[i] = static_cast<uint8_t>(i * 131 + 7);
    }
    void Copy() {
        benchmark::DoNotOptimize(from);
        std::memcpy(to, from, size);
        benchmark::DoNotOptimize(to);
        benchmark::ClobberMemory();
    }
    size_t size;
    Bytes storage;
    uint8_t* from;
    uint8_t* to;
};

// Median time of one memcpy of `size` bytes, in nanoseconds, from batches of about 20 us.
double MemcpyNanos(size_t size) {
    CopyBuffers buffers(size);
    int repeats = static_cast<int>(std::max<size_t>(16, 20 * 1024 * 16 / std::max<size_t>(size, 1)));
    std::vector<double> batches;
    for (int batch = 0; batch < 15; ++batch) {
        auto start = Clock::now();
        for (int i = 0; i < repeats; ++i) buffers.Copy();
        batches.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count() / repeats);
    }
    std::nth_element(batches.begin(), batches.begin() + 7, batches.end());
    return batches[7];
}

// Runs op in the benchmark's loop; reports bytes per second and the time as a multiple of a memcpy
// of `bytes` bytes.
template <class Op>
void Measure(benchmark::State& state, size_t bytes, Op&& op) {
    double copy = MemcpyNanos(bytes);
    auto start = Clock::now();
    for (auto _ : state) op();
    double each = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                  static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["memcpy_ns"] = copy;
    state.counters["x_memcpy"] = each / copy;
}

const SprotoType::player::Player& FullPlayer() {
    static const SprotoType::player::Player player = player_fixture::MakeFullPlayer();
    return player;
}

const Bytes& PlayerBytes() {
    static const Bytes bytes = FullPlayer().encode();
    return bytes;
}

// Several encodings one after the other: full records of a few types, large and small, with
// different values, until they fill 64 KiB.
struct Mix {
    std::vector<std::shared_ptr<sproto::SprotoTypeBase>> records;
    // Decodes one record of the mix's i-th type from its bytes.
    std::vector<std::function<void(std::span<const uint8_t>)>> decoders;
    Bytes bytes;   // all encodings, whole
    Bytes buffer;  // the first 64 KiB of them
};

template <class R>
void AddTo(Mix& mix, int64_t seed) {
    auto record = std::make_shared<R>(player_fixture::MakeFull<R>(seed));
    record->encode(mix.bytes);
    mix.records.push_back(record);
    mix.decoders.push_back([](std::span<const uint8_t> bytes) {
        R back(bytes);
        benchmark::DoNotOptimize(&back);
    });
}

const Mix& Mixed() {
    static const Mix mix = [] {
        constexpr size_t kSize = 64 * 1024;
        Mix m;
        for (int64_t seed = 0; m.bytes.size() < kSize; seed += 1000) {
            AddTo<SprotoType::player::Player>(m, seed);
            AddTo<SprotoType::battle::BattleLog>(m, seed + 1);
            AddTo<SprotoType::player::Mail>(m, seed + 2);
            AddTo<SprotoType::player::Item>(m, seed + 3);
            AddTo<SprotoType::player::Hero>(m, seed + 4);
            AddTo<SprotoType::player::Museum>(m, seed + 5);
            AddTo<SprotoType::package>(m, seed + 6);
        }
        m.buffer.assign(m.bytes.begin(), m.bytes.begin() + kSize);
        return m;
    }();
    return mix;
}

void BM_MemcpyPlayer(benchmark::State& state) {
    CopyBuffers buffers(PlayerBytes().size());
    Measure(state, buffers.size, [&] { buffers.Copy(); });
}
BENCHMARK(BM_MemcpyPlayer);

void BM_PackPlayer(benchmark::State& state) {
    const Bytes& bytes = PlayerBytes();
    Measure(state, bytes.size(), [&] {
        Bytes packed = sproto::Pack(bytes);
        benchmark::DoNotOptimize(packed.data());
    });
}
BENCHMARK(BM_PackPlayer);

void BM_UnpackPlayer(benchmark::State& state) {
    const Bytes& bytes = PlayerBytes();
    Bytes packed = sproto::Pack(bytes);
    Measure(state, bytes.size(), [&] {
        Bytes plain = sproto::Unpack(packed);
        benchmark::DoNotOptimize(plain.data());
    });
}
BENCHMARK(BM_UnpackPlayer);

void BM_EncodePlayer(benchmark::State& state) {
    const SprotoType::player::Player& player = FullPlayer();
    Measure(state, PlayerBytes().size(), [&] {
        Bytes bytes = player.encode();
        benchmark::DoNotOptimize(bytes.data());
    });
}
BENCHMARK(BM_EncodePlayer);

void BM_DecodePlayer(benchmark::State& state) {
    const Bytes& bytes = PlayerBytes();
    Measure(state, bytes.size(), [&] {
        SprotoType::player::Player player(bytes);
        benchmark::DoNotOptimize(&player);
    });
}
BENCHMARK(BM_DecodePlayer);

SprotoType::package PlayerLoadHeader() {
    SprotoType::package header;
    header.type(100);
    header.session(1);
    header.timestamp(1700000000);
    return header;
}

// What the network layer does to send the player load: header and body encoded, packed.
void BM_SendPlayerFrame(benchmark::State& state) {
    SprotoType::package header = PlayerLoadHeader();
    size_t plain = header.encode().size() + PlayerBytes().size();
    Measure(state, plain, [&] {
        Bytes payload = sproto::EncodeFrame(header, &FullPlayer());
        benchmark::DoNotOptimize(payload.data());
    });
}
BENCHMARK(BM_SendPlayerFrame);

// And to receive it: unpack, header, body.
void BM_ReceivePlayerFrame(benchmark::State& state) {
    SprotoType::package header = PlayerLoadHeader();
    size_t plain = header.encode().size() + PlayerBytes().size();
    Bytes payload = sproto::EncodeFrame(header, &FullPlayer());
    Measure(state, plain, [&] {
        sproto::Frame frame = sproto::DecodeFrame(payload);
        SprotoType::player::Player body = frame.DecodeBody<SprotoType::player::Player>();
        benchmark::DoNotOptimize(&body);
    });
}
BENCHMARK(BM_ReceivePlayerFrame);

void BM_PlayerText(benchmark::State& state) {
    const SprotoType::player::Player& player = FullPlayer();
    Measure(state, PlayerBytes().size(), [&] {
        std::string text = player.ToString();
        benchmark::DoNotOptimize(text.data());
    });
}
BENCHMARK(BM_PlayerText);

void BM_Memcpy64K(benchmark::State& state) {
    CopyBuffers buffers(Mixed().buffer.size());
    Measure(state, buffers.size, [&] { buffers.Copy(); });
}
BENCHMARK(BM_Memcpy64K);

void BM_Pack64K(benchmark::State& state) {
    const Bytes& buffer = Mixed().buffer;
    Measure(state, buffer.size(), [&] {
        Bytes packed = sproto::Pack(buffer);
        benchmark::DoNotOptimize(packed.data());
    });
}
BENCHMARK(BM_Pack64K);

void BM_Unpack64K(benchmark::State& state) {
    const Bytes& buffer = Mixed().buffer;
    Bytes packed = sproto::Pack(buffer);
    Measure(state, buffer.size(), [&] {
        Bytes plain = sproto::Unpack(packed);
        benchmark::DoNotOptimize(plain.data());
    });
}
BENCHMARK(BM_Unpack64K);

// The mix's records encoded one after the other into one stream.
void BM_Encode64K(benchmark::State& state) {
    const Mix& mix = Mixed();
    Measure(state, mix.bytes.size(), [&] {
        Bytes stream;
        for (const auto& record : mix.records) record->encode(stream);
        benchmark::DoNotOptimize(stream.data());
    });
}
BENCHMARK(BM_Encode64K);

// And decoded back, each as its own type.
void BM_Decode64K(benchmark::State& state) {
    const Mix& mix = Mixed();
    std::vector<std::span<const uint8_t>> pieces;
    size_t at = 0;
    for (const auto& record : mix.records) {
        size_t size = record->encode().size();
        pieces.push_back(std::span<const uint8_t>(mix.bytes).subspan(at, size));
        at += size;
    }
    Measure(state, mix.bytes.size(), [&] {
        for (size_t i = 0; i < pieces.size(); ++i) mix.decoders[i](pieces[i]);
    });
}
BENCHMARK(BM_Decode64K);

}  // namespace
