// The state hash and readable dump of a battle side: the byte encoding of the hash, the dump's
// lines, and two runs of the same fixture battle giving the same hash at every frame.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "battle/sim/battle/StateHash.h"
#include "tests/battle/sim/battle/BattleFixture.h"

using battletest::EmptyConfig;
using battletest::Side;

namespace {

// FNV-1a 64 written out independently of the writer.
uint64_t Fnv(const std::vector<uint8_t>& bytes) {
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

void Le(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The fixture battle: a side whose spawner draws one number per frame and adds it to the gold.
std::vector<uint64_t> RunHashes(int32_t seed, int32_t frames) {
    Side side(EmptyConfig());
    side.info.RandomSeed = seed;
    side.knobs.spawnerDraws = true;
    side.Build();
    side->Init();
    std::vector<uint64_t> hashes{side->StateHash()};
    for (int32_t i = 0; i < frames; ++i) {
        side->InnerUpdate();
        hashes.push_back(side->StateHash());
    }
    return hashes;
}

// After each change in turn, the run `body` remembered through `memo` from its raw bytes hashes
// as its plain walk `walk` does, from the chains of 600 leads (far more than the 256 low bytes, so
// that most are taken from what was learnt), and dumps as it.
template <class AddRaw, class Body, class Walk>
void ExpectRememberedAsWalked(StateHashMemo& memo, const AddRaw& raw, const Body& body, const Walk& walk,
                              const std::vector<std::function<void()>>& changes) {
    for (size_t c = 0; c < changes.size(); ++c) {
        changes[c]();
        for (int64_t lead = 0; lead < 600; ++lead) {
            StateHash remembered, walked;
            remembered.Int("lead", lead);
            walked.Int("lead", lead);
            remembered.Fields(memo, raw, body);
            walked.Fields(walk);
            ASSERT_EQ(remembered.Value(), walked.Value()) << "change " << c << ", lead " << lead;
        }
    }
    StateDump remembered, walked;
    remembered.Fields(memo, raw, body);
    walked.Fields(walk);
    EXPECT_EQ(remembered.Text(), walked.Text());
}

}  // namespace

TEST(StateHash, EncodesKindsAndValuesByteByByte) {
    StateHash empty;
    EXPECT_EQ(empty.Value(), 14695981039346656037ull);

    StateHash h;
    h.Begin("Ab");
    h.Int("n", -2);
    h.Fix("f", Fix64::FromRaw(6144));
    h.Bool("b", true);
    h.End();
    std::vector<uint8_t> bytes{0x01};
    Le(bytes, 2);
    bytes.push_back('A');
    bytes.push_back('b');
    bytes.push_back(0x03);
    Le(bytes, static_cast<uint64_t>(int64_t{-2}));
    bytes.push_back(0x04);
    Le(bytes, 6144);
    bytes.push_back(0x03);
    Le(bytes, 1);
    bytes.push_back(0x02);
    EXPECT_EQ(h.Value(), Fnv(bytes));
}

// The walk hashes a run of 0x00 or 0xFF bytes at a value's top in one step: every length of that
// run, zero bytes amid the value, and each low byte the hash can hold before it give plain FNV-1a.
TEST(StateHash, ShortenedRunsOfHighBytesMatchTheByteByByteHash) {
    const int64_t values[] = {0,
                              1,
                              255,
                              256,
                              0x1234,
                              0x10000,
                              0x123456,
                              0xFFFF,
                              0x1000000,
                              0x100000000,
                              0x123456789ABC,
                              0x00FF00FF00FF00FF,
                              INT64_MAX,
                              -1,
                              -2,
                              -256,
                              -257,
                              -0x10000,
                              -0x123456,
                              -409600,
                              INT64_MIN,
                              INT64_MIN + 1,
                              static_cast<int64_t>(0xFF00000000000000ull)};
    for (int64_t v : values) {
        for (int32_t lead = 0; lead < 256; ++lead) {
            StateHash h;
            std::vector<uint8_t> bytes;
            if (lead > 0) {  // a text first moves the hash's low byte through other values
                const std::string text(static_cast<size_t>(lead % 7), static_cast<char>(lead));
                h.Text("t", text);
                bytes.push_back(0x05);
                Le(bytes, text.size());
                bytes.insert(bytes.end(), text.begin(), text.end());
            }
            h.Int("n", v);
            h.FixAt(3, Fix64::FromRaw(v));
            bytes.push_back(0x03);
            Le(bytes, static_cast<uint64_t>(v));
            bytes.push_back(0x04);
            Le(bytes, static_cast<uint64_t>(v));
            ASSERT_EQ(h.Value(), Fnv(bytes)) << v << " after " << lead;
        }
    }
}

// A literal kind's precomputed step gives what hashing its bytes gives, whatever the hash held.
TEST(StateHash, PrecomputedKindStepsMatchTheKindsBytes) {
    for (int32_t lead = 0; lead < 256; ++lead) {
        StateHash stepped, byBytes;
        for (StateHash* h : {&stepped, &byBytes}) h->Int("lead", lead * 0x9E3779B97F4A7C15ll);
        stepped.Begin("Monster"_kind);
        stepped.BeginElement("PassiveSkillAction"_kind, 2);
        stepped.Vec("Pos"_kind, FixVector2(Fix64(1), Fix64(-2)));
        byBytes.Begin(StateKind(std::string_view("Monster")));
        byBytes.BeginElement(StateKind(std::string_view("PassiveSkillAction")), 2);
        byBytes.Vec(StateKind(std::string_view("Pos")), FixVector2(Fix64(1), Fix64(-2)));
        stepped.Text("kind", "SpeedBuff"_text);
        byBytes.Text("kind", std::string_view("SpeedBuff"));
        ASSERT_EQ(stepped.Value(), byBytes.Value()) << lead;
    }
    StateDigest literal, plain;
    literal.Text("kind", "SpeedBuff"_text);
    plain.Text("kind", std::string_view("SpeedBuff"));
    EXPECT_EQ(literal.Value(), plain.Value());
}

// A run written through Fields (made once for each form) gives every writer what the same calls
// made on the writer itself give: the hash, the digest and the dump's lines.
TEST(StateHash, ARunOfFieldsWritesAsTheWritersOwnCalls) {
    const auto body = [](auto& f) {
        f.Begin("Prop"_kind);
        f.Vec("Pos"_kind, FixVector3(Fix64(3), Fix64(0), Fix64::FromRaw(-5)));
        f.Int("Level", 300);
        f.Bool("IsDead", true);
        f.Fix("HP", Fix64::FromRaw(0x123456));
        f.Text("Model", std::string_view("ogre"));
        f.Text("kind", "SpeedBuff"_text);
        f.BeginList("Targets"_kind, 2);
        f.IntAt(0, 7);
        f.FixAt(1, Fix64(-1));
        f.End();
        f.BeginElement("Skill"_kind, 4);
        f.End();
        f.End();
    };
    const auto both = [&](BattleStateWriter& throughFields, BattleStateWriter& direct) {
        throughFields.Int("lead", 1);
        throughFields.Fields(body);
        direct.Int("lead", 1);
        body(direct);
    };
    StateHash h1, h2;
    both(h1, h2);
    EXPECT_EQ(h1.Value(), h2.Value());
    StateDigest d1, d2;
    both(d1, d2);
    EXPECT_EQ(d1.Value(), d2.Value());
    StateDump t1, t2;
    both(t1, t2);
    EXPECT_EQ(t1.Text(), t2.Text());
    EXPECT_NE(t1.Text().find("Prop.Targets[1] = -1"), std::string::npos) << t1.Text();
}

// A run remembered while its raw values stay the same gives the walk's hash from every chain it
// meets (each low byte and high bits of the chain), and follows each change of a member, of a list
// element or of the list's length.
TEST(StateHash, ARememberedRunHashesAsItsWalkFromEveryChain) {
    struct Object {
        int32_t level = 3;
        Fix64 hp = Fix64::FromRaw(0x123456789);
        std::vector<int32_t> targets{7, -1};
        StateHashMemo memo;
    } o;
    const auto body = [&](auto& f) {
        f.Begin("Prop"_kind);
        f.Int("Level", o.level);
        f.Fix("HP", o.hp);
        f.BeginList("Targets"_kind, o.targets.size());
        for (size_t i = 0; i < o.targets.size(); ++i) f.IntAt(i, o.targets[i]);
        f.End();
        f.End();
    };
    const auto raw = [&](StateHashMemo::Raw& r) {
        r.Members(o.level, o.hp);
        r.Add(o.targets.data(), o.targets.size() * sizeof(int32_t));
    };
    const std::vector<std::function<void()>> changes{
        [] {},
        [&] { o.level = 0; },
        [&] { o.targets[1] = 0x1000000; },
        [&] { o.targets.push_back(0); },
        [&] { o.targets.pop_back(); },
        [&] { o.hp = Fix64(-2); },
    };
    ExpectRememberedAsWalked(o.memo, raw, body, body, changes);
}

// The raw check sees a change of any one byte of a run of any length, short runs compared in line
// by overlapping loads and longer ones otherwise.
TEST(StateHash, RawBytesDifferAtEveryByteOfEveryLength) {
    std::vector<unsigned char> stored(48), now;
    for (size_t i = 0; i < stored.size(); ++i) stored[i] = static_cast<unsigned char>(i * 37 + 1);
    for (size_t n = 0; n <= stored.size(); ++n) {
        now = stored;
        EXPECT_TRUE(StateHashMemo::Raw::Equal(stored.data(), now.data(), n)) << n;
        for (size_t i = 0; i < n; ++i) {
            now[i] ^= 0x10;
            EXPECT_FALSE(StateHashMemo::Raw::Equal(stored.data(), now.data(), n)) << n << " at " << i;
            now[i] ^= 0x10;
        }
        // A byte after the run is not part of it.
        if (n < now.size()) now[n] ^= 0x10;
        EXPECT_TRUE(StateHashMemo::Raw::Equal(stored.data(), now.data(), n)) << n;
    }
}

// Terms shared through a pool serve every object of the same raw bytes under one name, and never
// another run that has the same raw bytes under another name.
TEST(StateHash, SharedTermsServeEqualObjectsOfOneRunOnly) {
    StateHashMemoPool pool;
    StateHashMemo first, second, other;
    const int32_t level = 9;
    const auto raw = [&](StateHashMemo::Raw& r) { r.Add(level); };
    const auto body = [&](auto& f) { f.Int("Level", level); };
    const auto otherBody = [&](auto& f) { f.Fix("Level", Fix64::FromRaw(level)); };
    for (int64_t lead = 0; lead < 600; ++lead) {
        for (StateHashMemo* memo : {&first, &second}) {
            StateHash remembered, walked;
            remembered.Int("lead", lead);
            walked.Int("lead", lead);
            remembered.Fields(pool, "Unit", *memo, raw, body);
            walked.Fields(body);
            ASSERT_EQ(remembered.Value(), walked.Value()) << "lead " << lead;
        }
        StateHash remembered, walked;
        remembered.Int("lead", lead);
        walked.Int("lead", lead);
        remembered.Fields(pool, "Other", other, raw, otherBody);
        walked.Fields(otherBody);
        ASSERT_EQ(remembered.Value(), walked.Value()) << "lead " << lead;
    }
    EXPECT_EQ(first.shared, second.shared);
    EXPECT_NE(first.shared, other.shared);
}

// A run checked as one piece of members follows each change of one of them, and shares its terms
// with every object whose members are equal again.
TEST(StateHash, ARunOfMembersFollowsEachChangeAndSharesWhileEqual) {
    struct Object {
        int32_t level = 3;
        int32_t way = 1;
        StateHashMemo memo;
    } a, b;
    StateHashMemoPool pool;
    const std::vector<std::function<void()>> changes{[] {}, [&] { a.level = 4; }, [&] { b.level = 4; },
                                                     [&] { a.way = -1; }, [&] { a.way = 1; }};
    for (size_t c = 0; c < changes.size(); ++c) {
        changes[c]();
        for (int64_t lead = 0; lead < 300; ++lead) {
            for (Object* o : {&a, &b}) {
                const auto body = [&](auto& f) {
                    f.Int("Level", o->level);
                    f.Int("Way", o->way);
                };
                StateHash remembered, walked;
                remembered.Int("lead", lead);
                walked.Int("lead", lead);
                remembered.Fields(pool, "Unit", o->memo, StateRawRun::Members(o->level, o->way), body);
                walked.Fields(body);
                ASSERT_EQ(remembered.Value(), walked.Value()) << "change " << c << ", lead " << lead;
            }
        }
        EXPECT_EQ(a.memo.shared == b.memo.shared, a.level == b.level && a.way == b.way) << "change " << c;
    }
}

// A run of members remembered inside another remembered run (a unit's shared numbers inside a
// tower's own run) hashes as the walk of both, through each change of an inner or an outer member.
TEST(StateHash, ARunRememberedInsideARememberedRunHashesAsItsWalk) {
    struct Object {
        int32_t level = 3;
        int32_t way = 0x123456;
        int64_t place = -7;
        StateHashMemo inner, outer;
    } o;
    StateHashMemoPool pool;
    const auto inner = [&](auto& f) {
        f.Int("Level", o.level);
        f.Int("Way", o.way);
    };
    const auto body = [&](auto& f) {
        f.Begin("Prop"_kind);
        f.Int("Place", o.place);
        f.Fields(pool, "Inner", o.inner, StateRawRun::Members(o.level, o.way), inner);
        f.End();
    };
    const auto walk = [&](auto& f) {
        f.Begin("Prop"_kind);
        f.Int("Place", o.place);
        inner(f);
        f.End();
    };
    const auto raw = [&](StateHashMemo::Raw& r) {
        r.Add(o.place);
        r.Members(o.level, o.way);
    };
    const std::vector<std::function<void()>> changes{
        [] {}, [&] { o.level = 4; }, [&] { o.place = 0x100; }, [&] { o.way = -1; }, [&] { o.level = 3; },
    };
    ExpectRememberedAsWalked(o.outer, raw, body, walk, changes);
}

// Elements of number lists are hashed as plain fields and named by their index only in the dump.
TEST(StateHash, ListElementsByIndexHashAsFieldsAndDumpAsIndexes) {
    StateHash byIndex, byName;
    byIndex.IntAt(0, 7);
    byIndex.FixAt(1, Fix64(2));
    byName.Int("[0]", 7);
    byName.Fix("[1]", Fix64(2));
    EXPECT_EQ(byIndex.Value(), byName.Value());

    StateDump d;
    d.BeginList("Ways", 2);
    d.IntAt(0, 7);
    d.FixAt(1, Fix64(2));
    d.End();
    EXPECT_EQ(d.Text(),
              "Ways.Count = 2\n"
              "Ways[0] = 7\n"
              "Ways[1] = 2 (8192)\n");
}

TEST(StateHash, NamesDoNotCountButKindsAndOrderDo) {
    auto hashOf = [](auto write) {
        StateHash h;
        write(h);
        return h.Value();
    };
    const uint64_t base = hashOf([](StateHash& h) {
        h.Begin("Tower");
        h.Int("a", 1);
        h.Int("b", 2);
        h.End();
    });
    EXPECT_EQ(base, hashOf([](StateHash& h) {
                  h.Begin("Tower");
                  h.Int("x", 1);
                  h.Int("y", 2);
                  h.End();
              }));
    EXPECT_NE(base, hashOf([](StateHash& h) {
                  h.Begin("Monster");
                  h.Int("a", 1);
                  h.Int("b", 2);
                  h.End();
              }));
    EXPECT_NE(base, hashOf([](StateHash& h) {
                  h.Begin("Tower");
                  h.Int("b", 2);
                  h.Int("a", 1);
                  h.End();
              }));
    // An integer and a Fix64 with the same bits are different fields.
    EXPECT_NE(hashOf([](StateHash& h) { h.Int("a", 4096); }), hashOf([](StateHash& h) { h.Fix("a", Fix64(1)); }));
}

TEST(StateDigest, TellsApartWhatTheHashTellsApart) {
    auto digestOf = [](auto write) {
        StateDigest d;
        write(d);
        return d.Value();
    };
    const auto base = [](StateDigest& d) {
        d.Begin("Tower");
        d.Int("a", 1);
        d.Fix("b", Fix64(2));
        d.Text("t", "ab");
        d.End();
    };
    const uint64_t value = digestOf(base);
    EXPECT_EQ(value, digestOf(base));
    EXPECT_EQ(value, digestOf([](StateDigest& d) {
                  d.Begin("Tower");
                  d.Int("x", 1);
                  d.Fix("y", Fix64(2));
                  d.Text("z", "ab");
                  d.End();
              }));
    EXPECT_NE(value, digestOf([](StateDigest& d) {
                  d.Begin("Monster");
                  d.Int("a", 1);
                  d.Fix("b", Fix64(2));
                  d.Text("t", "ab");
                  d.End();
              }));
    EXPECT_NE(value, digestOf([](StateDigest& d) {
                  d.Begin("Tower");
                  d.Int("a", 2);
                  d.Fix("b", Fix64(2));
                  d.Text("t", "ab");
                  d.End();
              }));
    EXPECT_NE(value, digestOf([](StateDigest& d) {
                  d.Begin("Tower");
                  d.Int("a", 1);
                  d.Fix("b", Fix64::FromRaw(8193));
                  d.Text("t", "ab");
                  d.End();
              }));
    EXPECT_NE(value, digestOf([](StateDigest& d) {
                  d.Begin("Tower");
                  d.Int("a", 1);
                  d.Fix("b", Fix64(2));
                  d.Text("t", "ba");
                  d.End();
              }));
    EXPECT_NE(value, digestOf([](StateDigest& d) {
                  d.Begin("Tower");
                  d.Fix("b", Fix64(2));
                  d.Int("a", 1);
                  d.Text("t", "ab");
                  d.End();
              }));
    EXPECT_NE(digestOf([](StateDigest& d) { d.Int("a", 4096); }),
              digestOf([](StateDigest& d) { d.Fix("a", Fix64(1)); }));
}

TEST(StateDump, WritesOneLinePerFieldWithItsPath) {
    StateDump d;
    d.Begin("Battle");
    d.Int("Frame", 3);
    d.Fix("Gold", Fix64::FromRaw(6144));
    d.Vec("Pos", FixVector2(Fix64(1), Fix64(-2)));
    d.End();
    EXPECT_EQ(d.Text(),
              "Battle.Frame = 3\n"
              "Battle.Gold = 1.5 (6144)\n"
              "Battle.Pos.x = 1 (4096)\n"
              "Battle.Pos.y = -2 (-8192)\n");
}

TEST(StateDump, FirstDifferenceNamesTheFirstDivergingLine) {
    EXPECT_EQ(FirstDifference("a = 1\nb = 2\n", "a = 1\nb = 2\n"), "");
    EXPECT_EQ(FirstDifference("a = 1\nb = 2\nc = 3\n", "a = 1\nb = 5\nc = 4\n"), "line 2:\n- b = 2\n+ b = 5\n");
    EXPECT_EQ(FirstDifference("a = 1\n", "a = 1\nb = 2\n"), "line 2:\n- \n+ b = 2\n");
}

TEST(BattleStateHash, CoversFrameRandomStateGoldAndResult) {
    Side side(EmptyConfig());
    side.Build();
    side->Init();
    const std::string dump = side->StateDump();
    for (const char* field : {"Battle.Frame = 0\n", "Battle.RandSeed = 12345\n", "Battle.Gold = 100 (409600)\n",
                              "Battle.IsOver = 0\n", "Battle.Monsters.Count = 0\n", "Battle.Hero.Present = 0\n"})
        EXPECT_NE(dump.find(field), std::string::npos) << field << "\n" << dump;

    uint64_t last = side->StateHash();
    auto changed = [&] {
        const uint64_t now = side->StateHash();
        const bool differs = now != last;
        last = now;
        return differs;
    };
    side->InnerUpdate();
    EXPECT_TRUE(changed());  // frame
    side->Random->Next(10);
    EXPECT_TRUE(changed());  // random state
    side->Gold(Fix64(101));
    EXPECT_TRUE(changed());
    side->GameResult(1);
    EXPECT_TRUE(changed());
    EXPECT_FALSE(changed());  // reading changes nothing
}

TEST(BattleStateHash, SameFixtureGivesTheSameHashAtEveryFrame) {
    const auto a = RunHashes(777, 300);
    const auto b = RunHashes(777, 300);
    ASSERT_EQ(a.size(), 301u);
    EXPECT_EQ(a, b);
    // Pinned: changed only on purpose, when the battle's synced state or its rules change.
    EXPECT_EQ(a.back(), 0x813ffcd3dc2d3316ull) << std::hex << a.back();
}

TEST(BattleStateHash, AnotherSeedDivergesAtItsFirstDrawAndTheDumpSaysWhere) {
    const auto a = RunHashes(777, 3);
    const auto b = RunHashes(778, 3);
    EXPECT_NE(a[0], b[0]);  // the seed is part of the state from the start
    Side x(EmptyConfig()), y(EmptyConfig());
    x.info.RandomSeed = 777;
    y.info.RandomSeed = 778;
    x.Build();
    y.Build();
    const std::string diff = FirstDifference(x->StateDump(), y->StateDump());
    EXPECT_NE(diff.find("Battle.RandSeed = 777"), std::string::npos) << diff;
}
