// The generated record classes: presence, text form, round trips, maps and newer peers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/protocol/TestRecords.h"
#include "tests/protocol/schema/edges.h"
#include "tests/protocol/schema/sprototest.h"

namespace {

using prototest::Bytes;
using Basic = SprotoType::sprototest::Basic;
using BasicNewer = SprotoType::sprototest::BasicNewer;
using CardSet = SprotoType::sprototest::CardSet;
using prototest::Item;
using Named = SprotoType::sprototest::Named;

// The requires expression only asks whether R::Tag compiles. Because R is a template parameter, a
// record without a Tag gives false instead of a compile error, which lets a test assert that the
// tag is missing.
template <class R>
constexpr bool kHasTag = requires {
    R::Tag;
};

// Both setters run, so both fields are present even when a count or id of 0 is passed.
std::shared_ptr<Item> MakeItem(int64_t id, int64_t count) {
    auto item = std::make_shared<Item>();
    item->id(id);
    item->count(count);
    return item;
}

TEST(SprotoRecord, TextFormExamples) {
    Item item;
    item.id(5);
    item.count(10);
    EXPECT_EQ(item.ToString(), "{id:5;count:10;}");

    Item onlyCount;
    onlyCount.count(3);
    EXPECT_EQ(onlyCount.ToString(), "{count:3;}");

    CardSet cards;
    cards.number(1);
    cards.heros({101, 102});
    cards.main_hero(101);
    // A list writes its elements one after another without the field's name, so heros shows up as
    // a bare 101;102; between the named fields.
    EXPECT_EQ(cards.ToString(), "{number:1;101;102;main_hero:101;}");

    auto basic = std::make_shared<Basic>();
    basic->name("abc");
    basic->mutable_items()[5] = MakeItem(5, 10);
    basic->medal(30);
    // A map also goes without its name: each element is its key, a comma and the record in braces.
    EXPECT_EQ(basic->ToString(), "{name:abc;5,{id:5;count:10;};medal:30;}");

    SprotoType::sprototest::Player player;
    player.uid(7);
    // Asking for the mutable nested record is enough to create it and make basic present.
    player.mutable_basic().name("abc");
    EXPECT_EQ(player.ToString(), "{uid:7;basic:{name:abc;};}");

    SprotoType::sprototest::IntroduceGift gift;
    gift.group_id(2);
    gift.is_bought(true);
    EXPECT_EQ(gift.ToString(), "{group_id:2;is_bought:True;}");

    EXPECT_EQ(Basic().ToString(), "{}");
}

// The text follows the record's own field order, not the order of the setter calls: names is
// filled after list here but printed before tags.
TEST(SprotoRecord, TextFormOfOtherShapes) {
    Basic b;
    b.medal(-42);
    b.is_bought(false);
    b.tags({"a b", ""});
    b.flags({true, false});
    b.list({MakeItem(1, 2), nullptr});
    auto named = std::make_shared<Named>();
    named->key("k;");
    named->value(1);
    b.mutable_names()["k;"] = named;
    b.typeid_(3);
    // Nothing is escaped, so the key "k;" yields a doubled semicolon and the empty tag leaves a
    // lone one. A null list element prints as {}, like a record with no fields.
    EXPECT_EQ(b.ToString(),
              "{medal:-42;k;,{key:k;;value:1;};a b;;True;False;{id:1;count:2;};{};is_bought:False;typeid:3;}");
}

// Presence is kept apart from the value, so a reader can tell a field sent as 0, false or empty
// text from one that was not sent.
TEST(SprotoRecord, PresentZeroEmptyTextAndFalseRoundTrip) {
    Basic b;
    b.name("");
    b.medal(0);
    b.is_bought(false);
    Basic back(b.encode());
    EXPECT_TRUE(back.HasName());
    EXPECT_TRUE(back.HasMedal());
    EXPECT_TRUE(back.HasIs_bought());
    EXPECT_FALSE(back.HasItems());
    EXPECT_EQ(back.ToString(), "{name:;medal:0;is_bought:False;}");
}

TEST(SprotoRecord, EmptyListsAndMapsArriveAbsent) {
    Basic b;
    b.heros({});
    b.tags({});
    b.flags({});
    b.list({});
    // The call alone makes the map present, although nothing is put into it.
    b.mutable_items();
    b.mutable_names();
    EXPECT_TRUE(b.HasHeros());
    EXPECT_TRUE(b.HasItems());
    EXPECT_EQ(b.ToString(), "{}");
    Bytes bytes = b.encode();
    // Empty lists and maps take no header entry, so all that is left is the two-byte entry count,
    // which is 0. Presence of an empty container is therefore lost on the way.
    EXPECT_EQ(bytes, (Bytes{0, 0}));
    Basic back(bytes);
    EXPECT_FALSE(back.HasHeros());
    EXPECT_FALSE(back.HasTags());
    EXPECT_FALSE(back.HasFlags());
    EXPECT_FALSE(back.HasList());
    EXPECT_FALSE(back.HasItems());
    EXPECT_FALSE(back.HasNames());
    // Reading an absent map gives an empty one, so callers need no Has check before looking into
    // it.
    EXPECT_TRUE(back.items().empty());
    EXPECT_EQ(back.ToString(), "{}");
}

TEST(SprotoRecord, EveryShapeRoundTrips) {
    Basic b;
    b.name("héllo");
    b.mutable_items()[9] = MakeItem(9, 1);
    b.mutable_items()[3] = MakeItem(3, -1);
    b.medal(int64_t{1} << 40);
    // One list mixes small and negative numbers with INT64_MAX, so the element width has to suit
    // the largest without changing the others.
    b.heros({-1, 0, 0x7FFF, INT64_MAX});
    // Only the key is set; the missing value must stay absent after the round trip and not come
    // back as 0.
    auto named = std::make_shared<Named>();
    named->key("x");
    b.mutable_names()["x"] = named;
    b.tags({"one", "two"});
    b.flags({true, false, true});
    b.list({MakeItem(1, 1)});
    b.best(MakeItem(4, 4));
    b.is_bought(true);
    b.typeid_(INT32_MIN);
    Basic back(b.encode());
    EXPECT_EQ(back.ToString(), b.ToString());
    // The bytes are compared as well, since the text form does not show everything, such as a list
    // that is present but empty.
    EXPECT_EQ(back.encode(), b.encode());
    // Maps keep the order of the elements on the wire.
    ASSERT_EQ(back.items().size(), 2u);
    // 9 was entered before 3, so a map sorted by key would fail here.
    EXPECT_EQ(back.items().begin()->first, 9);
}

TEST(SprotoRecord, UnknownTagsOfANewerPeerAreSkipped) {
    BasicNewer newer;
    newer.name("n");
    newer.mutable_items()[1] = MakeItem(1, 2);
    newer.medal(5);
    newer.extra14("unknown");
    newer.extra15({MakeItem(7, 7)});
    newer.typeid_(-3);
    // 70000 is too large for a 16-bit header entry and goes into the data part, as the text and
    // the list do. Skipping an unknown tag must also step over its data, or the fields after it
    // would read the wrong bytes.
    newer.extra32(70000);
    Basic old(newer.encode());
    EXPECT_EQ(old.ToString(), "{name:n;1,{id:1;count:2;};medal:5;typeid:-3;}");
}

TEST(SprotoRecord, MapKeysComeFromTheElements) {
    // An element without its key field goes in under 0; a repeated key keeps the first place and the
    // last element.
    std::vector<std::shared_ptr<Item>> elements = {MakeItem(2, 1), std::make_shared<Item>(), MakeItem(2, 9)};
    // Only count is set, so this element reaches the decoder without the id that serves as its
    // key.
    elements[1]->count(5);
    // A map is a record list on the wire: write the elements as the list field, then retag it.
    Basic source;
    for (const auto& e : elements) source.mutable_list().push_back(e);
    Bytes bytes = source.encode();
    // The header is one skip entry and the data entry; skip 8 tags instead of 19.
    ASSERT_EQ(bytes[0], 2);
    // A skip of n tags is written as the odd number 2n - 1, so 19 tags are 37 and 8 tags are 15.
    // The list's data then falls under tag 8, where Basic reads its items map. Both numbers fit
    // the low byte, so the high byte can stay.
    bytes[2] = 2 * 8 - 1;  // skip tags 0..7
    Basic back(bytes);
    ASSERT_EQ(back.items().size(), 2u);
    auto it = back.items().begin();
    EXPECT_EQ(it->first, 2);
    EXPECT_EQ(it->second->count(), 9);
    ++it;
    EXPECT_EQ(it->first, 0);
    // The 0 is only the key in the map; the element itself is not given an id.
    EXPECT_FALSE(it->second->HasId());
}

TEST(SprotoRecord, NoFieldsPresentIsAnEmptyRecord) {
    Basic empty;
    Bytes bytes = empty.encode();
    EXPECT_EQ(bytes, (Bytes{0, 0}));
    Basic back(bytes);
    EXPECT_FALSE(back.HasName());
    EXPECT_EQ(back.ToString(), "{}");
    SprotoType::sprototest::Empty none;
    EXPECT_EQ(none.ToString(), "{}");
    EXPECT_EQ(SprotoType::sprototest::Empty(back.encode()).ToString(), "{}");
}

TEST(SprotoRecord, GroupsAndMessagesHaveTheirShape) {
    static_assert(SprotoType::sprototest::max_field_count == 0);
    SprotoType::sprototest group;
    EXPECT_EQ(group.encode(), (Bytes{0, 0}));
    EXPECT_EQ(group.ToString(), "{}");
    // A group skips whatever fields it meets.
    Item item;
    item.id(1);
    // This value does not fit a header entry, so the group has data bytes to pass over as well as
    // header entries.
    item.count(70000);
    EXPECT_EQ(SprotoType::sprototest(item.encode()).ToString(), "{}");

    static_assert(SprotoType::Echo::Tag == 7);
    // A request knows its message's tag (what NetManager::Send sends it under); a response does not.
    static_assert(SprotoType::Echo::request::Tag == 7);
    static_assert(!kHasTag<SprotoType::Echo::response>);
    SprotoType::Echo::request request;
    request.text("hi");
    EXPECT_EQ(SprotoType::Echo::request(request.encode()).text(), "hi");
    EXPECT_EQ(SprotoType::Echo::response().ToString(), "{}");
}

// The constructor from field values makes exactly the named fields present, whatever their value:
// the same record as the setters make, on the wire and in the text form.
TEST(SprotoRecord, TheValuesConstructorSetsOnlyTheNamedFields) {
    const Basic none(Basic::Values{});
    EXPECT_EQ(none.ToString(), "{}");
    auto best = MakeItem(3, 4);
    // Designated initializers must follow the order in which Values declares its members. The
    // empty name, the 0 and the empty list check that naming a field is what makes it present, not
    // its value.
    const Basic named({.name = "", .medal = 0, .heros = std::vector<int64_t>{}, .best = best, .typeid_ = 9});
    Basic set;
    set.name("");
    set.medal(0);
    set.heros({});
    set.best(best);
    set.typeid_(9);
    EXPECT_EQ(named.ToString(), set.ToString());
    EXPECT_EQ(named.encode(), set.encode());
    EXPECT_TRUE(named.HasName());
    EXPECT_TRUE(named.HasMedal());
    EXPECT_FALSE(named.HasIs_bought());
    EXPECT_EQ(named.best(), best) << "a nested record is shared, not copied";
    const SprotoType::Echo::request echo({.text = "hi"});
    EXPECT_EQ(echo.ToString(), "{text:hi;}");
}

TEST(SprotoRecord, MaxFieldCountCountsFieldsAndRunsOfGaps) {
    // Item's tags start at 1, so the unused tag 0 is a run of its own: 2 fields + 1 run = 3.
    // Person starts at 0 and has no gap, which leaves just its 4 fields.
    static_assert(Item::max_field_count == 3);                            // 1, 2
    static_assert(SprotoType::sprototest::Person::max_field_count == 4);  // 0 to 3
    static_assert(Basic::max_field_count == 16);                          // 11 fields, 5 runs
    static_assert(BasicNewer::max_field_count == 13);                     // 7 fields, 6 runs
    static_assert(SprotoType::sprototest::Empty::max_field_count == 0);
    // The checks above are made at compile time; nothing is left to test when this runs.
    SUCCEED();
}

TEST(SprotoRecord, NestedTypesOfRecords) {
    SprotoType::sprototest::Museum museum;
    auto statue = std::make_shared<SprotoType::sprototest::Museum::Statue>();
    statue->id(3);
    statue->type(8);
    // The key has to equal the statue's type, 8, and not its id, 3: decoding rebuilds the key from
    // the element, and the text below shows 8.
    museum.mutable_statues()[8] = statue;
    SprotoType::sprototest::Hall hall;
    hall.best(statue);
    EXPECT_EQ(SprotoType::sprototest::Museum(museum.encode()).ToString(), "{8,{id:3;type:8;};}");
    EXPECT_EQ(SprotoType::sprototest::Hall(hall.encode()).ToString(), "{best:{id:3;type:8;};}");
}

TEST(SprotoRecord, NestedRecordsAreShared) {
    // A manager may keep a nested record as its live object and change it in place.
    SprotoType::sprototest::Player player;
    std::shared_ptr<Basic> live = std::make_shared<Basic>();
    // The record is handed over before medal is set, so the text below shows 12 only if the player
    // holds the same object and not a copy.
    player.basic(live);
    live->medal(12);
    EXPECT_EQ(player.ToString(), "{basic:{medal:12;};}");
}

TEST(SprotoRecord, HeaderEntriesAtTheirEdges) {
    // A gap of more than 32768 tags takes two skip entries; records with fields past the 64th keep
    // their presence in a second word. Both count their entries by walking their fields.
    struct Case {
        const char* name;
        Bytes bytes;
        Bytes expected;
        std::string text;
    };
    // A skip entry is a 16-bit 2n - 1, so 32768 tags give 65535, the largest it can hold, and a
    // longer gap needs a second entry.
    SprotoType::edges::FarTags far;
    far.near(1);
    far.far(2);
    far.farther(3);
    SprotoType::edges::FarTags onlyFar;
    onlyFar.far(2);
    // f63 and f64 are neighbours on either side of the 64-field boundary, so no skip may appear
    // between them. The four values and the gaps after f0 and f64 make six entries.
    SprotoType::edges::Wide wide;
    wide.f0(1);
    wide.f63(2);
    wide.f64(3);
    wide.f69(4);
    const Case cases[] = {
        {"far tags",
         far.encode(),
         {0x07, 0x00, 0x01, 0x00, 0x04, 0x00, 0xFF, 0xFF, 0x7B, 0x38, 0x06, 0x00, 0x7B, 0xC7, 0x08, 0x00},
         "{near:1;far:2;farther:3;}"},
        {"only the far tag", onlyFar.encode(), {0x03, 0x00, 0xFF, 0xFF, 0x7F, 0x38, 0x06, 0x00}, "{far:2;}"},
        {"wide",
         wide.encode(),
         {0x06, 0x00, 0x04, 0x00, 0x7B, 0x00, 0x06, 0x00, 0x08, 0x00, 0x07, 0x00, 0x0A, 0x00},
         "{f0:1;f63:2;f64:3;f69:4;}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.bytes, c.expected);
    }
    // The expected bytes were matched above, so decoding them checks that the reader adds up two
    // skips in a row.
    EXPECT_EQ(SprotoType::edges::FarTags(cases[0].bytes).ToString(), cases[0].text);
    EXPECT_EQ(SprotoType::edges::FarTags(cases[1].bytes).ToString(), cases[1].text);
    SprotoType::edges::Wide back(cases[2].bytes);
    EXPECT_EQ(back.ToString(), cases[2].text);
    // f64 and f65 lie in the same presence word, so this shows that setting one does not mark the
    // other.
    EXPECT_TRUE(back.HasF64());
    EXPECT_FALSE(back.HasF65());
}

}  // namespace
