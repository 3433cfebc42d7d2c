// The statue targets by kind: stored counters and the player's live heroes and techs, as the
// museum checks them and its screen shows them; and the statue places of a museum map, built in the
// test or read from the published sample maps by a booted client.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "battle/sim/map/MapInfo.h"
#include "museum/MuseumAchievementHandle.h"
#include "museum/StatuePlaces.h"
#include "support/screens/ScreenKit.h"
#include "tests/museum/MuseumFixture.h"

namespace {

using namespace museumtest;

class MuseumAchievementTest : public MuseumFixture {};

// Lets the tests call a handler without a null check. A kind without one records a failure and
// gets the fallback below, so the remaining checks still run instead of dereferencing null.
const MuseumAchievementHandle& Handle(int32_t kind) {
    const MuseumAchievementHandle* h = MuseumAchievementHandle::GetHandle(kind);
    EXPECT_NE(h, nullptr) << kind;
    // Static, because the function returns a reference that must outlive the call. Its progress of
    // -99 equals no progress a test here expects, so a missing handler cannot pass by accident.
    static const struct None : MuseumAchievementHandle {
        None() : MuseumAchievementHandle(false) {}
        int32_t Progress(int32_t, int32_t) const override { return -99; }
        bool Verify(int32_t, int32_t) const override { return false; }
        std::string Description(const std::string&, int32_t, int32_t) const override { return {}; }
    } none;
    return h ? *h : none;
}

TEST_F(MuseumAchievementTest, EveryKindHasOneHandlerAndCountedKindsKeepACounter) {
    int handlers = 0;
    // The range starts below zero and runs past 99, so unknown kinds are asked for as well as
    // known ones.
    for (int32_t kind = -1; kind <= 120; ++kind) {
        const MuseumAchievementHandle* h = MuseumAchievementHandle::GetHandle(kind);
        EXPECT_EQ(h, MuseumAchievementHandle::GetHandle(kind)) << "one object per kind";
        if (!h) continue;
        ++handlers;
        // The handler's flag and the museum rule must agree: OpenMuseumTarget leaves out a kind
        // judged live, so a handler that expected a counter for it would find none.
        EXPECT_EQ(h->NeedUpdate, museum::IsCountedAchievementKind(kind)) << kind;
    }
    EXPECT_EQ(handlers, 17);
    EXPECT_EQ(MuseumAchievementHandle::GetHandle(99), nullptr) << "reserved";
}

TEST_F(MuseumAchievementTest, CountersAreCappedAndPassKindsCountOnceTheCheckPointIsReached) {
    // Kind 33 holds an amount, 8 so far, while kinds 36 and 7 hold the check point reached, 1012
    // and 1011.
    Load(4, [](sp::Museum& m) {
        Counter(m, 33, kHero, 8);
        Counter(m, 36, kHero, 1012);
        Counter(m, 7, 10100, 1011);
    });
    // For kind 33 the total is n and the progress the smaller of counter and n: 8 against 5 gives
    // 5 of 5, against 9 gives 8 of 9. For kinds 36 and 7 the total is 1, and the progress turns 1
    // once the stored check point is at least n: 1012 meets 1005 but not 1013. Kind 34 has no
    // entry and reads as 0.
    struct Case {
        int32_t kind, m, n, progress, total;
        bool met;
    } cases[] = {
        {33, kHero, 5, 5, 5, true},    {33, kHero, 8, 8, 8, true},    {33, kHero, 9, 8, 9, false},
        {36, kHero, 1012, 1, 1, true}, {36, kHero, 1005, 1, 1, true}, {36, kHero, 1013, 0, 1, false},
        {7, 10100, 1012, 0, 1, false}, {7, 10100, 1011, 1, 1, true},  {34, kHero, 1, 0, 1, false},
        {4, 10100, 0, 0, 0, false},  // no counter is never met
    };
    for (const Case& c : cases) {
        const MuseumAchievementHandle& h = Handle(c.kind);
        EXPECT_EQ(h.Progress(c.m, c.n), c.progress) << c.kind << " " << c.n;
        EXPECT_EQ(h.Total(c.n), c.total) << c.kind << " " << c.n;
        // Verify is more than progress reaching the total: the last case has 0 of 0 and is still
        // not met, because no counter exists.
        EXPECT_EQ(h.Verify(c.m, c.n), c.met) << c.kind << " " << c.n;
        EXPECT_EQ(museum->VerifyAchievement(c.kind, c.m, c.n), c.met ? 0 : -2);
    }
    // The manager's answers are 0 for met, -2 for a known kind not yet met, and -1 for a kind that
    // has no handler.
    EXPECT_EQ(museum->VerifyAchievement(99, kHero, 1), -1);
}

TEST_F(MuseumAchievementTest, LiveKindsReadTheHeroesAndTechsOfTheKindTheyExpect) {
    Load(4);
    // The weapon (level 3) has two forged slots summing 42; the tower is level 2; the hero level 2, star 1.
    struct Case {
        // Progress is capped at n here too: the weapon's slots sum to 42, shown as 40 when 40 is
        // asked and as 42 when 50 is. A subject that is missing or of the wrong kind gives 0 and
        // is not met.
        int32_t kind, m, n, progress;
        bool met;
    } cases[] = {
        {1, kTower, 3, 2, false},
        {1, kTower, 2, 2, true},
        {1, kWeapon, 1, 0, false},  // a weapon is no tower
        {1, 999, 1, 0, false},
        {2, kWeapon, 3, 2, true},  // met by the weapon's level while showing two forged slots
                                   // of three
        {2, kTower, 1, 0, false},
        {3, kWeapon, 40, 40, true},
        {3, kWeapon, 50, 42, false},
        {31, kHero, 2, 2, true},
        {31, kHero, 5, 2, false},
        {32, kHero, 1, 1, true},
        {32, 1002, 1, 0, false},  // not owned
    };
    for (const Case& c : cases) {
        const MuseumAchievementHandle& h = Handle(c.kind);
        EXPECT_FALSE(h.NeedUpdate);
        EXPECT_EQ(h.Progress(c.m, c.n), c.progress) << c.kind << " " << c.m << " " << c.n;
        EXPECT_EQ(h.Verify(c.m, c.n), c.met) << c.kind << " " << c.m << " " << c.n;
    }
    // Four forged slots at level 3: full progress, not met.
    TechModel* weapon = techs->GetTechByType(kWeapon);
    // Load filled slots 0 and 4, so these two make four. Progress of kind 2 counts the filled
    // slots, while Verify compares the weapon's level, 3, with the 4 asked.
    weapon->m_tech_value[1] = 1;
    weapon->m_tech_value[2] = 1;
    EXPECT_EQ(Handle(2).Progress(kWeapon, 4), 4);
    EXPECT_FALSE(Handle(2).Verify(kWeapon, 4));
}

TEST_F(MuseumAchievementTest, DescriptionsNameTheHeroOrTheTech) {
    // The hero and tech rows carry text keys as names, so the description goes through two
    // lookups: the tip's format and the subject's name.
    kit.SetTexts({{"tip", "{0} x {1}"}, {"hero_1001", "Ranger"}, {"tech_101", "Cannon"}});
    Load(4);
    EXPECT_EQ(Handle(33).Description("tip", kHero, 5), "Ranger x 5");
    EXPECT_EQ(Handle(1).Description("tip", kTower, 3), "Cannon x 3");
    EXPECT_EQ(Handle(4).Description("tip", kTower, 7), "Cannon x 7");
    EXPECT_EQ(Handle(35).Description("tip", 4242, 1), "4242 x 1") << "a subject without a row reads as its number";
}

TEST(StatuePlaces, TheMapsStatueEventsAreReadAndOnlyTheRegularOnesCountForTheMeta) {
    MapInfo map;
    // Adds one event to the map. The text holds type, direction, rotation and quality, parted by
    // '#', and the position comes from the event itself.
    auto event = [&](EnumBrushType brush, int32_t x, int32_t y, std::string text) {
        auto e = std::make_shared<ObjEventInfo>();
        e->BrushType = brush;
        e->X = x;
        e->Y = y;
        e->EventStr = std::move(text);
        map.EventInfos.ObjEventInfoList.push_back(e);
    };
    event(EnumBrushType::MuseumStatue, 3, 4, "1#2#0#0");
    event(EnumBrushType::MuseumStatue, 5, 6, "2#1#1#3#extra");  // a new-player place
    event(EnumBrushType::MuseumStatue, 7, 8, "4#1#0");          // too few parts
    event(EnumBrushType::MuseumStatue, 7, 8, "5#x#0#0");        // not a number
    event(EnumBrushType::WindowOut, 1, 1, "9#0#0#0");
    event(EnumBrushType::MuseumStatue, 9, 9, "1010#0#0#0");
    const std::vector<museum::StatueInfo> places = museum::ReadStatuePlaces(map);
    // Of the six events, three are dropped: one has three parts, one has a letter for a number,
    // one has another brush. A fifth part, as in the second event, does no harm.
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[1].type, 2);
    EXPECT_EQ(places[1].dir, 1);
    EXPECT_EQ(places[1].rotate, 1);
    EXPECT_EQ(places[1].quality, 3);
    EXPECT_EQ(places[1].x, 5);
    EXPECT_EQ(places[1].y, 6);
    // A place is regular when its quality is 0. Type 2 has quality 3, so it is read as a place but
    // left out of the meta.
    EXPECT_EQ(museum::RegularStatueTypes(places), (museum::StatueMeta{{1, true}, {1010, true}}));
}

TEST(StatuePlaces, ThePublishedMapFilesGiveTheirRegularStatueTypes) {
    testsupport::ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    // The packaged files are LZF-compressed; the new-player museum's places have qualities 1 and 2,
    // all but its type 5 and the centre 1010.
    const std::map<std::string, museum::StatueMeta> expected = {
        {"Museum0.Text", {{5, true}, {1010, true}}},
        {"Museum1.Text", {{1, true}, {2, true}, {3, true}, {4, true}, {5, true}, {1010, true}, {3003, true}}},
        {"Museum2.Text", {{1, true}, {2, true}, {3, true}, {4, true}, {5, true}, {1010, true}, {3003, true}}},
    };
    std::map<std::string, museum::StatueMeta> read;
    bool missingAnswered = false;
    // Asked for before the good files, so by the time those have answered this request has had at
    // least as long to do so.
    museum::LoadStatueMeta("Museum9.Text", [&](museum::StatueMeta) { missingAnswered = true; });
    for (const auto& entry : expected) {
        // A copy of the name that the callback captures by value, since the answer may come in a
        // later step, when the loop has moved on.
        const std::string file = entry.first;
        museum::LoadStatueMeta(file, [&read, file](museum::StatueMeta got) { read[file] = std::move(got); });
    }
    // The client is stepped until all three files have answered. Comparing sizes is enough to wait
    // on, because each file writes its own key.
    ASSERT_TRUE(kit.StepUntil([&] { return read.size() == expected.size(); }));
    EXPECT_EQ(read, expected);
    // Ten further steps leave room for a late answer to the missing file before its silence is
    // checked.
    kit.Step(10);
    EXPECT_FALSE(missingAnswered) << "a file that cannot be read calls nothing";
}

}  // namespace
