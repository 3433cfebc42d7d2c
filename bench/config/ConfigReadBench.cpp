// Loading a table file of 10,000 rows: skills with nested target and description records, towers
// with lists, and automatic-player rows of 82 columns.
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/Log.h"
#include "config/Config.h"
#include "config/Lzf.h"

namespace {

// A minimal writer of the file format (the bench links only the client library).
struct Bytes {
    std::vector<uint8_t> b;
    // Numbers are copied as they lie in memory, in the byte order of the machine.
    void I32(int32_t v) { Put(&v, 4); }
    void I64(int64_t v) { Put(&v, 8); }
    // The code sits above the low 16 bits and the field index in them: code 11, index 7 gives
    // 720903. An index of 65536 or more would spill into the code.
    void Tag(int32_t code, int32_t idx) { I32(code << 16 | idx); }
    // A length in bytes, then the characters without a terminator.
    void Str(const std::string& s) {
        I32(static_cast<int32_t>(s.size()));
        Put(s.data(), s.size());
    }
    // Reserves four bytes for a record's length and returns the offset just behind them. It is an
    // offset and not a pointer because the vector may move as it grows.
    size_t Begin() {
        I32(0);
        return b.size();
    }
    // Fills in the reserved length, which does not count its own four bytes: a record begun at
    // byte 100 has start 104, and ended at size 150 it stores 46. Nested records each keep their
    // own start, and an inner one must end before the outer one.
    void End(size_t start) {
        int32_t n = static_cast<int32_t>(b.size() - start);
        std::memcpy(b.data() + start - 4, &n, 4);
    }
    void Put(const void* p, size_t n) {
        auto c = static_cast<const uint8_t*>(p);
        b.insert(b.end(), c, c + n);
    }
};

// Rows cycle through four kinds: two skills, a tower and an automatic-player row. 10,000 rows make
// 5,000, 2,500 and 2,500.
std::vector<uint8_t> MakeFile(int rows) {
    Bytes w;
    w.Str("TABTOY");
    w.I32(2);
    for (int i = 0; i < rows; ++i) {
        int kind = i % 4;
        w.Tag(10, kind == 0 || kind == 1 ? 1 : kind == 2 ? 10 : 46);
        size_t row = w.Begin();
        if (kind <= 1) {  // ActiveSkill
            // The tag's code goes with what follows it: 1 and 8 with four bytes, 11 with eight, 6
            // with a string, 9 with a nested record. A mismatch would put the reader out of step
            // with the rest of the row.
            w.Tag(1, 0);
            w.I32(i);
            w.Tag(1, 2);
            w.I32(i + 1);
            // A list has no count of its own; its tag is repeated before each element.
            for (int k = 0; k < 3; ++k) {
                w.Tag(1, 3);
                w.I32(i * 10 + k);
            }
            w.Tag(11, 7);
            w.I64(150);
            for (int k = 0; k < 5; ++k) {
                w.Tag(11, 9);
                w.I64(15 * k);
            }
            w.Tag(9, 13);
            size_t ta = w.Begin();
            w.Tag(8, 2);
            w.I32(1);
            w.Tag(6, 4);
            w.Str("300,350,400");
            w.Tag(6, 6);
            w.Str("11,12");
            w.Tag(1, 9);
            w.I32(3);
            w.End(ta);
            w.Tag(6, 17);
            w.Str("icon_skill_" + std::to_string(i));
            w.Tag(6, 18);
            w.Str("skill_name_" + std::to_string(i));
            w.Tag(6, 19);
            w.Str("skill_desc_" + std::to_string(i));
            w.Tag(9, 20);
            size_t ref = w.Begin();
            w.Tag(8, 0);
            w.I32(2);
            w.Tag(1, 1);
            w.I32(i);
            w.Tag(6, 2);
            w.Str("{0}");
            w.Tag(6, 3);
            w.Str("ActionArgs1");
            w.End(ref);
        } else if (kind == 2) {  // Tower
            w.Tag(1, 0);
            w.I32(i);
            w.Tag(6, 1);
            w.Str("tower_" + std::to_string(i));
            w.Tag(1, 2);
            // Towers are every fourth row, so two in a row share this value: rows 2 and 6 write 0,
            // rows 10 and 14 write 1.
            w.I32(i / 8);
            // The elements of two lists alternate here, so neither list lies in one piece.
            for (int k = 0; k < 10; ++k) {
                w.Tag(1, 16);
                w.I32(100 + k);
                w.Tag(1, 17);
                w.I32(200 + k);
            }
            w.Tag(6, 22);
            w.Str("Model_Tower");
        } else {  // AITowerAttack
            w.Tag(1, 0);
            w.I32(i);
            // With field 0 above, these make the 82 columns.
            for (int k = 1; k <= 81; ++k) {
                w.Tag(1, k);
                w.I32(k);
            }
        }
        w.End(row);
    }
    return w.b;
}

void BM_LoadConfigData10000Rows(benchmark::State& state) {
    std::vector<uint8_t> data = MakeFile(10000);
    for (auto _ : state) {
        auto c = table::LoadConfigData(data);
        // A failed load is reported as an error, so a quick failure cannot pass for a fast load.
        if (!c) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(c);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_LoadConfigData10000Rows)->Unit(benchmark::kMillisecond);

void BM_LoadConfigFile10000Rows(benchmark::State& state) {
    // Compressed before the loop, so only the loading side is timed.
    std::vector<uint8_t> bin = table::LzfCompress(MakeFile(10000));
    for (auto _ : state) {
        auto c = table::LoadConfigFile(bin);
        if (!c) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_LoadConfigFile10000Rows)->Unit(benchmark::kMillisecond);

// The client's whole load of the same file: read, indexes and every preset. The file's towers
// repeat their levels, which the tower preset reports line by line: the echo is off.
void BM_ConfigFromBin10000Rows(benchmark::State& state) {
    std::vector<uint8_t> bin = table::LzfCompress(MakeFile(10000));
    base::SetLogEcho(false);
    for (auto _ : state) {
        auto c = table::ConfigFromBin(bin);
        if (!c) state.SkipWithError(c.Error().c_str());
        benchmark::DoNotOptimize(c);
    }
    // Turned on again for the benchmarks that run after this one.
    base::SetLogEcho(true);
}
BENCHMARK(BM_ConfigFromBin10000Rows)->Unit(benchmark::kMillisecond);

}  // namespace
