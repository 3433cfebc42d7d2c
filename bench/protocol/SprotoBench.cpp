// Encoding and decoding the player record of the player load, the largest record the client gets.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "protocol/SprotoFrame.h"
#include "protocol/SprotoPack.h"
#include "protocol/package.h"
#include "protocol/player/player.h"
#include "tests/protocol/PlayerFixture.h"

namespace {

void Report(benchmark::State& state, size_t bytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_EncodePlayer(benchmark::State& state) {
    SprotoType::player::Player player = player_fixture::MakeFullPlayer();
    size_t size = player.encode().size();
    for (auto _ : state) {
        std::vector<uint8_t> bytes = player.encode();
        benchmark::DoNotOptimize(bytes.data());
    }
    Report(state, size);
}
BENCHMARK(BM_EncodePlayer);

void BM_DecodePlayer(benchmark::State& state) {
    std::vector<uint8_t> bytes = player_fixture::MakeFullPlayer().encode();
    for (auto _ : state) {
        SprotoType::player::Player player(bytes);
        benchmark::DoNotOptimize(&player);
    }
    Report(state, bytes.size());
}
BENCHMARK(BM_DecodePlayer);

void BM_PackPlayer(benchmark::State& state) {
    std::vector<uint8_t> bytes = player_fixture::MakeFullPlayer().encode();
    for (auto _ : state) {
        std::vector<uint8_t> packed = sproto::Pack(bytes);
        benchmark::DoNotOptimize(packed.data());
    }
    Report(state, bytes.size());
}
BENCHMARK(BM_PackPlayer);

void BM_UnpackPlayer(benchmark::State& state) {
    std::vector<uint8_t> bytes = player_fixture::MakeFullPlayer().encode();
    std::vector<uint8_t> packed = sproto::Pack(bytes);
    for (auto _ : state) {
        std::vector<uint8_t> plain = sproto::Unpack(packed);
        benchmark::DoNotOptimize(plain.data());
    }
    Report(state, bytes.size());
}
BENCHMARK(BM_UnpackPlayer);

// What the network layer does with a received player load: unpack, header, body.
void BM_ReceivePlayerFrame(benchmark::State& state) {
    SprotoType::player::Player player = player_fixture::MakeFullPlayer();
    SprotoType::package header;
    header.type(100);
    header.session(1);
    std::vector<uint8_t> payload = sproto::EncodeFrame(header, &player);
    for (auto _ : state) {
        sproto::Frame frame = sproto::DecodeFrame(payload);
        SprotoType::player::Player body = frame.DecodeBody<SprotoType::player::Player>();
        benchmark::DoNotOptimize(&body);
    }
    Report(state, payload.size());
}
BENCHMARK(BM_ReceivePlayerFrame);

void BM_PlayerText(benchmark::State& state) {
    SprotoType::player::Player player = player_fixture::MakeFullPlayer();
    size_t size = player.ToString().size();
    for (auto _ : state) {
        std::string text = player.ToString();
        benchmark::DoNotOptimize(text.data());
    }
    Report(state, size);
}
BENCHMARK(BM_PlayerText);

}  // namespace
