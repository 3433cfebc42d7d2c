// Views never change the battle: the test-time wrappers hash the battle around every view call.
#include <gtest/gtest.h>

#include "battle/run/ViewHashCheck.h"
#include "battle/sim/units/Monster.h"
#include "tests/battle/run/RunFixture.h"

// Effects, a unit view and a blood bar are all wrapped and then driven through a whole battle. The
// effects must be wrapped before the run is made, since they are part of its systems, while the
// hash source can be given only once the run exists.
TEST(ViewHashCheck, TheRecordersLeaveTheBattleAsItWas) {
    auto check = std::make_shared<ViewHashCheck>();
    auto recorder = std::make_shared<BattleFxRecorder>();
    recorder->UnitViewPositions = true;
    BattleSystems systems;
    systems.Views.Fx = check->Wrap(recorder);
    FixtureOptions small;
    small.Towers = 3;
    small.Monsters = 12;
    auto run = runtest::Fixture(small, systems);
    check->Watch([&run] { return run->StateHash(); });
    std::vector<std::string> lines;
    auto view = check->Wrap(std::make_unique<UnitViewRecorder>(lines, "m0"));
    auto bar = check->Wrap(std::make_unique<BloodBarRecorder>(lines, "m0"));
    auto* monster = static_cast<Monster*>(run->Side().Monsters[0]);
    // The monster gets plain pointers. The test owns both wrappers and has to keep them alive
    // through the loop.
    monster->View = view.get();
    monster->BloodBar = bar.get();
    // The frame limit ends the loop even if the battle does not finish, and the check after it
    // then fails.
    while (!run->IsOver() && run->Frame() < 2000) {
        run->Step();
        run->Side().UpdateView(0.5f);
    }
    EXPECT_TRUE(run->IsOver());
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(check->Violations.empty()) << check->Violations.front();
    // An empty list of violations means little unless enough calls were really compared.
    EXPECT_GT(check->Checked, 100);
    EXPECT_FALSE(lines.empty());
    EXPECT_NE(std::find(recorder->Lines.begin(), recorder->Lines.end(), "sound winner 0"), recorder->Lines.end());
}

TEST(ViewHashCheck, AViewThatChangesTheBattleIsNoted) {
    class Meddling final : public IBattleFx {
    public:
        void PlaySound(std::string_view, bool) override {
            if (battle) battle->Gold(battle->Gold() + Fix64(1));
        }
        // Null until the run exists, so sounds played while the battle is being made change
        // nothing.
        Battle* battle = nullptr;
    };
    auto check = std::make_shared<ViewHashCheck>();
    auto meddling = std::make_shared<Meddling>();
    BattleSystems systems;
    systems.Views.Fx = check->Wrap(meddling);
    auto run = runtest::Fixture(FixtureOptions{}, systems);
    meddling->battle = &run->Side();
    check->Watch([&run] { return run->StateHash(); });
    run->Side().GameResult(1);  // asks for the "winner" sound
    EXPECT_EQ(check->Violations, (std::vector<std::string>{"PlaySound changed the battle"}));

    class Blinking final : public UnitView {
    public:
        explicit Blinking(Battle& b) : b(b) {}
        // Drawing a number moves the battle's generator on, which is enough to change the hash
        // although no unit is touched.
        void Blink() override { b.Random->Next(10); }
        Battle& b;
    };
    // Removes the sound's violation, so the next comparison sees the blink alone.
    check->Violations.clear();
    auto view = check->Wrap(std::make_unique<Blinking>(run->Side()));
    view->Blink();
    EXPECT_EQ(check->Violations, (std::vector<std::string>{"Blink changed the battle"}));
}

// The limit of 2 counts by method name. Three blinks give two checks, and the later Show still
// gets its own, so 3 calls are checked in all.
TEST(ViewHashCheck, ALimitChecksOnlyTheFirstCallsOfEachName) {
    class Blinking final : public UnitView {
    public:
        explicit Blinking(Battle& b) : b(b) {}
        void Blink() override { b.Random->Next(10); }
        void Show() override { b.Random->Next(10); }
        Battle& b;
    };
    auto check = std::make_shared<ViewHashCheck>();
    auto run = runtest::Fixture(FixtureOptions{}, BattleSystems{});
    check->Watch([&run] { return run->StateHash(); });
    check->CheckFirstCallsOnly(2);
    auto view = check->Wrap(std::make_unique<Blinking>(run->Side()));
    for (int i = 0; i < 3; ++i) view->Blink();
    view->Show();
    EXPECT_EQ(check->Violations, (std::vector<std::string>{"Blink changed the battle", "Blink changed the battle",
                                                           "Show changed the battle"}));
    EXPECT_EQ(check->Checked, 3);
}
