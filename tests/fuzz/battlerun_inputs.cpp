// The battle's application of inputs: a sample set-up (the first byte picks a campaign battle, the
// card dungeon or the player-versus-player pair) replayed with an input log made of the rest, so
// that every input kind meets arbitrary arguments on a real battle. Records of the log: a frame
// step, a type byte (its top bit picks the pair's side), an argument count and the arguments as
// 4-byte little-endian values. Whatever the log, the battle runs to its end or the frame cap.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/FileRead.h"
#include "base/Log.h"
#include "battle/convert/RunFiles.h"
#include "tools/battlerun/Play.h"

namespace {

constexpr std::array<const char*, 3> kSetups = {"campaign-1011", "dungeon-2011", "pvp-robot-pair"};
// Enough for the first wave, towers and the hero's routes; short enough for several runs a second
// under the sanitizers.
constexpr int32_t kMaxFrames = 360;

struct World {
    std::unique_ptr<battlerun::DataFolder> data;
    std::vector<battlerun::Setup> setups;
};

World& Loaded() {
    static World world = [] {
        base::SetLogEcho(false);
        World w;
        auto data = battlerun::DataFolder::Load(SAMPLE_DATA_DIR);
        if (!data) throw std::runtime_error(data.Error());
        w.data = std::move(*data);
        for (const char* name : kSetups) {
            const std::string file = std::string(SAMPLE_SETUPS_DIR) + "/" + name + ".json";
            auto text = base::ReadFileText(file);
            if (!text) throw std::runtime_error(text.Error());
            auto setup = battlerun::ReadSetup(*text, file);
            if (!setup) throw std::runtime_error(setup.Error());
            w.setups.push_back(std::move(*setup));
        }
        return w;
    }();
    return world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    World& world = Loaded();
    const battlerun::Setup& setup = world.setups[data[0] % kSetups.size()];
    battlerun::SavedLogs logs;
    logs.sides.resize(setup.sides.size());
    int32_t frame = 0;
    size_t at = 1;
    while (at + 3 <= size) {
        // Key frames (multiples of 3) are read by every kind of battle.
        frame += 3 * (data[at] % 16);
        const uint8_t type = data[at + 1];
        const size_t count = data[at + 2] % 8;
        at += 3;
        BattleRecord::Input input;
        input.type = static_cast<InputType>((type & 0x7f) % 19);
        for (size_t a = 0; a < count && at + 4 <= size; ++a, at += 4) {
            uint32_t raw = 0;
            for (int b = 3; b >= 0; --b) raw = raw << 8 | data[at + static_cast<size_t>(b)];
            input.args.push_back(static_cast<int32_t>(raw));
        }
        logs.sides[(type >> 7) % logs.sides.size()][frame].push_back(std::move(input));
    }
    battlerun::PlayOptions options;
    options.maxFrames = kMaxFrames;
    const battlerun::ReplayFrom from{&logs, nullptr};
    auto run = battlerun::PlaySetup(*world.data, setup, options, &from, "fuzz.json");
    // The set-ups are the sample's own: making them never fails.
    if (!run) __builtin_trap();
    return 0;
}
