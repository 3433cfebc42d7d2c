// The generated field walk: what it tells of each field, that the fillers made from it reach every
// field of every record (so a field added to a schema is filled with no hand edit), and that a
// record copied field by field through it, maps as their element lists, encodes to the same bytes.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "protocol/SprotoField.h"
#include "tests/protocol/PlayerFixture.h"
#include "tests/protocol/schema/messages.h"
#include "tests/protocol/schema/sprototest.h"

namespace {

using st = SprotoType::sprototest;

template <class T>
struct RecordOf {
    using type = void;
};
template <class T>
struct RecordOf<std::shared_ptr<T>> {
    using type = T;
};

// Every field present, lists and maps with the fixture's two elements, nested records likewise;
// `cut` counts record fields the fixture left absent for depth.
struct Presence {
    std::vector<std::string> missing;
    int cut = 0;

    template <class R>
    void Scan(const R& record, const std::string& path, int depth = 1) {
        R::VisitFields(record, [&](const sproto::FieldInfo& info, auto field) {
            static_assert(!decltype(field)::kWritable);
            std::string at = path + "." + std::string(info.name);
            if (info.kind == sproto::FieldKind::Record && depth >= player_fixture::kMaxRecordDepth) {
                cut += field.Has() ? 0 : 1;
                return;
            }
            if (!field.Has()) {
                missing.push_back(at);
                return;
            }
            using V = typename decltype(field)::value_type;
            if constexpr (requires { typename V::key_type; }) {
                if (field.Get().size() != 2) missing.push_back(at + " (size)");
                for (const auto& [key, element] : field.Get()) Scan(*element, at + "[]", depth + 1);
            } else if constexpr (requires { typename V::allocator_type; } && !std::is_same_v<V, std::string>) {
                if (field.Get().size() != 2) missing.push_back(at + " (size)");
                if constexpr (!std::is_void_v<typename RecordOf<typename V::value_type>::type>) {
                    for (const auto& element : field.Get()) Scan(*element, at + "[]", depth + 1);
                }
            } else if constexpr (!std::is_void_v<typename RecordOf<V>::type>) {
                Scan(*field.Get(), at, depth + 1);
            }
        });
    }
};

// A copy made only through the walk: values by Set, lists element by element, maps as their
// element records in wire order by Insert, nested records copied the same way. This is the road a
// readable conversion takes.
template <class R>
R CopyByWalk(const R& from);

template <class V>
V CopyValue(const V& value) {
    using Record = typename RecordOf<V>::type;
    if constexpr (std::is_void_v<Record>) {
        return value;
    } else {
        return value ? std::make_shared<Record>(CopyByWalk(*value)) : nullptr;
    }
}

template <class R>
R CopyByWalk(const R& from) {
    R to;
    R::VisitFields(to, [&](const sproto::FieldInfo& info, auto target) {
        using V = typename decltype(target)::value_type;
        R::VisitFields(from, [&](const sproto::FieldInfo& other, auto source) {
            if constexpr (std::is_same_v<typename decltype(source)::value_type, V>) {
                if (other.index != info.index || !source.Has()) return;
                if constexpr (requires { typename V::key_type; }) {
                    for (const auto& [key, element] : source.Get()) target.Insert(CopyValue(element));
                } else if constexpr (requires { typename V::allocator_type; } && !std::is_same_v<V, std::string>) {
                    for (const auto& element : source.Get()) target.Mutable().push_back(CopyValue(element));
                } else {
                    target.Set(CopyValue(source.Get()));
                }
            }
        });
    });
    return to;
}

TEST(FieldWalk, TellsNameTagKindShapeTypeAndKey) {
    struct Expect {
        size_t at;
        const char* name;
        int tag;
        sproto::FieldKind kind;
        sproto::FieldShape shape;
        const char* type;
        const char* key;
    };
    using K = sproto::FieldKind;
    using S = sproto::FieldShape;
    const Expect basic[] = {
        {0, "name", 1, K::String, S::Single, "string", ""},
        {1, "items", 8, K::Record, S::Map, "sprototest.Item", "id"},
        {3, "heros", 13, K::Integer, S::List, "integer", ""},
        {4, "names", 16, K::Record, S::Map, "sprototest.Named", "key"},
        {6, "flags", 18, K::Boolean, S::List, "boolean", ""},
        {7, "list", 19, K::Record, S::List, "sprototest.Item", ""},
        {8, "best", 20, K::Record, S::Single, "sprototest.Item", ""},
        {10, "typeid", 22, K::Integer, S::Single, "integer", ""},  // the schema's name, not the C++ one
    };
    for (const Expect& e : basic) {
        const sproto::FieldInfo& f = st::Basic::kFieldInfo[e.at];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(f.name, e.name);
        EXPECT_EQ(f.tag, e.tag);
        EXPECT_EQ(f.index, static_cast<int>(e.at));
        EXPECT_EQ(f.kind, e.kind);
        EXPECT_EQ(f.shape, e.shape);
        EXPECT_EQ(f.type, e.type);
        EXPECT_EQ(f.key, e.key);
    }
    EXPECT_EQ(st::Basic::kFieldInfo.size(), 11u);
    EXPECT_EQ(st::Player::kFieldInfo[2].kind, K::Binary);
    EXPECT_EQ(st::Hall::kFieldInfo[0].type, "sprototest.Museum.Statue");
    EXPECT_TRUE(st::Empty::kFieldInfo.empty());
    EXPECT_TRUE(SprotoType::sprototest::kFieldInfo.empty());  // a group

    // The walk visits them in that order, with the record's presence.
    st::Basic record;
    record.medal(3);
    std::vector<std::string> seen;
    st::Basic::VisitFields(record, [&](const sproto::FieldInfo& info, auto field) {
        seen.push_back(std::string(info.name) + (field.Has() ? "+" : ""));
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"name", "items", "medal+", "heros", "names", "tags", "flags", "list",
                                              "best", "is_bought", "typeid"}));
}

TEST(FieldWalk, SettersRaisePresenceAndMapsKeyTheirElements) {
    st::Basic record;
    st::Basic::VisitFields(record, [&](const sproto::FieldInfo& info, auto field) {
        using V = typename decltype(field)::value_type;
        if constexpr (std::is_same_v<V, int64_t>) {
            field.Set(info.tag);
        } else if constexpr (requires { typename V::key_type; }) {
            using E = typename V::mapped_type::element_type;
            auto element = std::make_shared<E>();
            if constexpr (std::is_same_v<E, st::Item>) {
                element->id(41);
                field.Insert(element);
                field.Insert(std::shared_ptr<E>());  // a null element goes under the empty key
            } else {
                element->key("k");
                field.Insert(element);
            }
        }
    });
    EXPECT_EQ(record.medal(), 10);
    EXPECT_EQ(record.typeid_(), 22);
    ASSERT_EQ(record.items().size(), 2u);
    EXPECT_EQ(record.items().begin()->first, 41);
    EXPECT_TRUE(record.items().contains(0));
    EXPECT_EQ(record.names().begin()->first, "k");
    EXPECT_EQ(record.ToString(), "{41,{id:41;};0,{};medal:10;k,{key:k;};typeid:22;}");
}

TEST(FieldWalk, FillersReachEveryFieldOfEveryRecord) {
    // The fixture knows no field by name: a field added to a schema is filled here unchanged
    // (st::Player's blob was added that way).
    Presence p;
    p.Scan(player_fixture::MakeFull<st::Basic>(), "Basic");
    p.Scan(player_fixture::MakeFull<st::BasicNewer>(), "BasicNewer");
    p.Scan(player_fixture::MakeFull<st::Data>(), "Data");
    p.Scan(player_fixture::MakeFull<st::Player>(), "Player");
    p.Scan(player_fixture::MakeFull<st::Museum>(), "Museum");
    p.Scan(player_fixture::MakeFull<st::Hall>(), "Hall");
    p.Scan(player_fixture::MakeFull<SprotoType::Notice::request>(), "Notice.request");
    EXPECT_EQ(p.missing, std::vector<std::string>{});
    EXPECT_EQ(p.cut, 0);

    // The whole player of the player load: every nested record type, none cut for depth.
    Presence player;
    player.Scan(player_fixture::MakeFullPlayer(), "Player");
    EXPECT_EQ(player.missing, std::vector<std::string>{});
    EXPECT_EQ(player.cut, 0);

    // A record that holds itself stops at the depth limit.
    Presence person;
    person.Scan(player_fixture::MakeFull<st::Person>(), "Person");
    EXPECT_EQ(person.missing, std::vector<std::string>{});
    EXPECT_GT(person.cut, 0);

    // Binary values are not text: they carry a zero byte.
    EXPECT_EQ(player_fixture::MakeFull<st::Player>().blob().find('\0'), 0u);
}

TEST(FieldWalk, CopyThroughTheWalkEncodesTheSameBytes) {
    auto expectSame = [](const auto& original, const char* name) {
        SCOPED_TRACE(name);
        auto copy = CopyByWalk(original);
        EXPECT_EQ(copy.encode(), original.encode());
        EXPECT_EQ(copy.ToString(), original.ToString());
    };
    expectSame(player_fixture::MakeFullPlayer(), "player");
    expectSame(player_fixture::MakeFull<st::Basic>(7), "basic");
    expectSame(player_fixture::MakeFull<st::Person>(3), "person");
    expectSame(st::Basic{}, "empty");
    // The copy is deep: changing it leaves the original alone.
    st::Player original = player_fixture::MakeFull<st::Player>();
    st::Player copy = CopyByWalk(original);
    copy.mutable_basic().name("changed");
    EXPECT_NE(original.basic()->name(), "changed");
}

}  // namespace
