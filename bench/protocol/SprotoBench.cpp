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

// Records and their encodings one after the other.
struct Encodings {
    std::vector<std::shared_ptr<sproto::SprotoTypeBase>> records;
    // Decodes the i-th record's type from its bytes.
    std::vector<std::function<void(std::span<const uint8_t>)>> decoders;
    std::vector<std::span<const uint8_t>> pieces;  // each record's bytes in `bytes`
    Bytes bytes;                                   // all encodings, whole
    Bytes buffer;                                  // what is packed: the bytes, or their first 64 KiB

    template <class R>
    void Add(std::shared_ptr<R> record) {
        record->encode(bytes);
        records.push_back(record);
        decoders.push_back([](std::span<const uint8_t> encoded) {
            R back(encoded);
            benchmark::DoNotOptimize(&back);
        });
    }
    void Done(size_t bufferSize) {
        size_t at = 0;
        for (const auto& record : records) {
            size_t size = record->EncodedSize();
            pieces.push_back(std::span<const uint8_t>(bytes).subspan(at, size));
            at += size;
        }
        buffer.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bufferSize));
    }
};

// The full player alone.
const Encodings* Player() {
    static const Encodings player = [] {
        Encodings e;
        e.Add(std::make_shared<SprotoType::player::Player>(FullPlayer()));
        e.Done(e.bytes.size());
        return e;
    }();
    return &player;
}

// Several encodings: full records of a few types, large and small, with different values, until
// they fill 64 KiB.
const Encodings* Mix64K() {
    static const Encodings mix = [] {
        constexpr size_t kSize = 64 * 1024;
        Encodings e;
        for (int64_t seed = 0; e.bytes.size() < kSize; seed += 1000) {
            using namespace SprotoType;
            e.Add(std::make_shared<player::Player>(player_fixture::MakeFull<player::Player>(seed)));
            e.Add(std::make_shared<battle::BattleLog>(player_fixture::MakeFull<battle::BattleLog>(seed + 1)));
            e.Add(std::make_shared<player::Mail>(player_fixture::MakeFull<player::Mail>(seed + 2)));
            e.Add(std::make_shared<player::Item>(player_fixture::MakeFull<player::Item>(seed + 3)));
            e.Add(std::make_shared<player::Hero>(player_fixture::MakeFull<player::Hero>(seed + 4)));
            e.Add(std::make_shared<player::Museum>(player_fixture::MakeFull<player::Museum>(seed + 5)));
            e.Add(std::make_shared<package>(player_fixture::MakeFull<package>(seed + 6)));
        }
        e.Done(kSize);
        return e;
    }();
    return &mix;
}

using Source = const Encodings* (*)();

void BM_Memcpy(benchmark::State& state, Source source) {
    CopyBuffers buffers(source()->buffer.size());
    Measure(state, buffers.size, [&] { buffers.Copy(); });
}
BENCHMARK_CAPTURE(BM_Memcpy, Player, &Player);
BENCHMARK_CAPTURE(BM_Memcpy, Mix64K, &Mix64K);

void BM_Pack(benchmark::State& state, Source source) {
    const Bytes& buffer = source()->buffer;
    Measure(state, buffer.size(), [&] {
        Bytes packed = sproto::Pack(buffer);
        benchmark::DoNotOptimize(packed.data());
    });
}
BENCHMARK_CAPTURE(BM_Pack, Player, &Player);
BENCHMARK_CAPTURE(BM_Pack, Mix64K, &Mix64K);

void BM_Unpack(benchmark::State& state, Source source) {
    const Bytes& buffer = source()->buffer;
    Bytes packed = sproto::Pack(buffer);
    Measure(state, buffer.size(), [&] {
        Bytes plain = sproto::Unpack(packed);
        benchmark::DoNotOptimize(plain.data());
    });
}
BENCHMARK_CAPTURE(BM_Unpack, Player, &Player);
BENCHMARK_CAPTURE(BM_Unpack, Mix64K, &Mix64K);

// The records encoded one after the other into one stream.
void BM_Encode(benchmark::State& state, Source source) {
    const Encodings& e = *source();
    Measure(state, e.bytes.size(), [&] {
        Bytes stream;
        for (const auto& record : e.records) record->encode(stream);
        benchmark::DoNotOptimize(stream.data());
    });
}
BENCHMARK_CAPTURE(BM_Encode, Player, &Player);
BENCHMARK_CAPTURE(BM_Encode, Mix64K, &Mix64K);

// And decoded back, each as its own type.
void BM_Decode(benchmark::State& state, Source source) {
    const Encodings& e = *source();
    Measure(state, e.bytes.size(), [&] {
        for (size_t i = 0; i < e.pieces.size(); ++i) e.decoders[i](e.pieces[i]);
    });
}
BENCHMARK_CAPTURE(BM_Decode, Player, &Player);
BENCHMARK_CAPTURE(BM_Decode, Mix64K, &Mix64K);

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
    size_t plain = header.EncodedSize() + FullPlayer().EncodedSize();
    Measure(state, plain, [&] {
        Bytes payload = sproto::EncodeFrame(header, &FullPlayer());
        benchmark::DoNotOptimize(payload.data());
    });
}
BENCHMARK(BM_SendPlayerFrame);

// And to receive it: unpack, header, body.
void BM_ReceivePlayerFrame(benchmark::State& state) {
    SprotoType::package header = PlayerLoadHeader();
    size_t plain = header.EncodedSize() + FullPlayer().EncodedSize();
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
    Measure(state, player.EncodedSize(), [&] {
        std::string text = player.ToString();
        benchmark::DoNotOptimize(text.data());
    });
}
BENCHMARK(BM_PlayerText);

}  // namespace
