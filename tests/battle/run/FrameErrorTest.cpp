// An error raised inside a logic frame ends that frame in Battle::Update, the one step every driver
// reaches: the facade, the engine's stepper with frames of any length and the battle runner tool
// all reach the same state at every frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/Log.h"
#include "battle/sim/battle/BattleUpdate.h"
#include "tests/battle/run/RunFixture.h"

namespace {

// The two ways the fixture's frames end by an error: a step toward the hero past the number range,
// a bullet of no known type; with the error's text and battlerun's switch.
struct Throwing {
    const char* name;
    FixtureOptions options;
    const char* error;
    const char* flag;
};

std::vector<Throwing> ThrowingSides() {
    FixtureOptions far;
    far.Towers = 6;
    far.Monsters = 60;
    far.FarMonster = true;
    FixtureOptions bullet = far;
    bullet.FarMonster = false;
    bullet.UnknownBullet = true;
    return {{"far monster", far, "ended by an error: sqrt error", "--far-monster"},
            {"unknown bullet", bullet, "ended by an error: None", "--unknown-bullet"}};
}

constexpr int32_t kFrames = 300;

std::string Hex(uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

}  // namespace

TEST(FrameErrors, AFrameEndedByAnErrorCountsAndTheBattleGoesOn) {
    for (const Throwing& c : ThrowingSides()) {
        base::LogCapture log;
        auto run = runtest::Fixture(c.options);
        const auto a = runtest::Hashes(*run, kFrames);
        EXPECT_GT(run->Side().FrameErrors(), 0) << c.name;
        EXPECT_TRUE(log.Contains(c.error)) << c.name;
        ASSERT_FALSE(run->IsOver()) << c.name;
        EXPECT_EQ(run->Frame(), kFrames);  // every step is a frame, errors or not
        // The same battle again gives the same hashes; and it still ends, with a win.
        auto again = runtest::Fixture(c.options);
        EXPECT_EQ(runtest::Hashes(*again, kFrames), a) << c.name;
        again->RunToEnd(20000);
        EXPECT_EQ(again->GameState(), GameState::Win) << c.name;
    }
}

TEST(FrameErrors, TheStepperWithEngineFramesOfAnyLengthReachesTheSameStates) {
    for (const Throwing& c : ThrowingSides()) {
        // A longest engine frame runs five logic frames: the reference reaches past the last check.
        auto reference = runtest::Fixture(c.options);
        const auto hashes = runtest::Hashes(*reference, kFrames + 5);
        for (uint32_t seed : {1u, 2u, 3u}) {
            auto run = runtest::Fixture(c.options);
            BattleUpdate stepper;
            stepper.Init(&run->Side());
            uint32_t r = seed;
            int32_t checked = 0;
            while (run->Frame() < kFrames && !run->IsOver()) {
                // Engine frames from 0 to about 0.3 s: some run no logic frame, some several.
                r = r * 1103515245u + 12345u;
                const float dt = static_cast<float>((r >> 16) % 300) / 1000.0f;
                stepper.Update(dt, dt);
                ASSERT_EQ(run->StateHash(), hashes[static_cast<size_t>(run->Frame())])
                    << c.name << ", frame " << run->Frame();
                ++checked;
            }
            EXPECT_GT(checked, kFrames / 8) << c.name;
        }
    }
}

TEST(FrameErrors, TheBattleRunnerToolPrintsTheSameHashes) {
    for (const Throwing& c : ThrowingSides()) {
        auto reference = runtest::Fixture(c.options);
        const auto hashes = runtest::Hashes(*reference, kFrames);
        const std::string command = std::string(BATTLERUN_PATH) + " --frames " + std::to_string(kFrames) +
                                    " --every 1 --towers 6 --monsters 60 " + c.flag + " 2>/dev/null";
        FILE* out = popen(command.c_str(), "r");
        ASSERT_NE(out, nullptr);
        std::map<int32_t, std::string> printed;
        std::string errors;
        char line[256];
        while (std::fgets(line, sizeof line, out)) {
            int32_t frame = 0;
            char hash[17] = {};
            if (std::sscanf(line, "frame %d hash %16s", &frame, hash) == 2) printed[frame] = hash;
            if (std::string(line).rfind("frame errors ", 0) == 0) errors = line;
        }
        ASSERT_EQ(pclose(out), 0) << c.name;
        ASSERT_EQ(printed.size(), static_cast<size_t>(kFrames + 1)) << c.name;
        for (int32_t f = 0; f <= kFrames; ++f)
            EXPECT_EQ(printed[f], Hex(hashes[static_cast<size_t>(f)])) << c.name << ", frame " << f;
        EXPECT_EQ(errors, "frame errors " + std::to_string(reference->Side().FrameErrors()) + "\n") << c.name;
    }
}
