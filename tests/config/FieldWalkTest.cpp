// The generated field walk and what is made from it, on a schema set of the tests' own
// (tests/config/fixtures/walk/walk.schema, namespace table::walkfixture): the description members
// and the layout check know every member of the schema with no list kept by hand, so a member
// added to the schema is covered by these tests as it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "config/DataReader.h"
#include "config/DescMembersOf.h"
#include "config/PerLevel.h"
#include "tests/config/walkgen/TableFields.h"
#include "tests/config/walkgen/writer/TableWrite.h"

namespace wf = table::walkfixture;

int32_t wf::BannerDefine::GetSizeByLevel(int32_t level) const { return table::GetArg(Sizes, level); }

namespace {

using table::FieldInfo;

template <class T>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {
    using Element = E;
};

// A value of its own for the n-th member of a kind, the same for a given n on every run.
template <class M>
M ValueFor(int32_t n) {
    if constexpr (std::is_same_v<M, bool>) {
        return n % 2 == 0;
    } else if constexpr (std::is_same_v<M, std::string>) {
        return "text " + std::to_string(n);
    } else if constexpr (std::is_same_v<M, Fix64>) {
        return Fix64::FromRaw(table::HundredthsToRaw(125 * n + 3));  // stored as hundredths
    } else if constexpr (std::is_enum_v<M>) {
        return static_cast<M>(1 + n % 2);
    } else if constexpr (std::is_arithmetic_v<M>) {
        return static_cast<M>(n * 7 + 1);
    } else {
        static_assert(table::WalkedRecord<M>, "a column of another kind");
        M record{};
        table::Fields<M>::Walk([&](const FieldInfo& f, auto member) {
            using Member = std::remove_reference_t<decltype(record.*member)>;
            if constexpr (!IsVector<Member>::value) {
                if (f.IsColumn()) record.*member = ValueFor<Member>(n * 10 + f.index);
            }
        });
        return record;
    }
}

// Every column of a record set to a value of its own (lists get two elements), made from the walk.
template <class R>
R Filled() {
    R row{};
    table::Fields<R>::Walk([&](const FieldInfo& f, auto member) {
        if (!f.IsColumn()) return;
        using M = std::remove_reference_t<decltype(row.*member)>;
        if constexpr (IsVector<M>::value) {
            using E = typename IsVector<M>::Element;
            row.*member = {ValueFor<E>(f.index), ValueFor<E>(f.index + 50)};
        } else {
            row.*member = ValueFor<M>(f.index);
        }
    });
    return row;
}

template <class R>
void WriteByWalk(table::TableWriter& w, const R& record);

// One value under the code the walk gives its column.
template <class E>
void WriteValue(table::TableWriter& w, int32_t code, const E& v) {
    switch (code) {
        case 1:
        case 8:
            if constexpr (std::is_enum_v<E> || std::is_same_v<E, int32_t>) w.WriteInt32(static_cast<int32_t>(v));
            return;
        case 2:
            if constexpr (std::is_same_v<E, int64_t>) w.WriteInt64(v);
            return;
        case 5:
            if constexpr (std::is_same_v<E, float>) w.WriteFloat(v);
            return;
        case 6:
            if constexpr (std::is_same_v<E, std::string>) w.WriteString(v);
            return;
        case 7:
            if constexpr (std::is_same_v<E, bool>) w.WriteBool(v);
            return;
        case 9:
            if constexpr (table::WalkedRecord<E>) {
                const size_t mark = w.BeginStruct();
                WriteByWalk(w, v);
                w.EndStruct(mark);
            }
            return;
        case 11:
            if constexpr (std::is_same_v<E, Fix64>) w.WriteFix64(v);
            return;
        default: ADD_FAILURE() << "type code " << code;
    }
}

// The fields of a record as the file format lays them out, taken from the walk alone: each column
// under (code << 16 | index), a list column once per element.
template <class R>
void WriteByWalk(table::TableWriter& w, const R& record) {
    table::Fields<R>::Walk([&](const FieldInfo& f, auto member) {
        if (!f.IsColumn()) return;
        const auto& value = record.*member;
        using M = std::remove_cvref_t<decltype(value)>;
        if constexpr (IsVector<M>::value) {
            for (const auto& e : value) {
                w.WriteTag(f.code, f.index);
                WriteValue(w, f.code, e);
            }
        } else {
            w.WriteTag(f.code, f.index);
            WriteValue(w, f.code, value);
        }
    });
}

template <class R>
std::vector<std::string> MemberNames(bool columnsOnly) {
    std::vector<std::string> names;
    table::Fields<R>::Walk([&](const FieldInfo& f, auto) {
        if (f.IsColumn() || !columnsOnly) names.push_back(f.name);
    });
    return names;
}

// Stripe's walk is pinned; Banner is the record that members are added to, so its walk is held
// to the rules only: columns from index 0 without gaps, then the derived members.
TEST(FieldWalk, ListsEveryColumnInIndexOrderThenTheDerivedMembers) {
    std::vector<std::string> stripe;
    table::Fields<wf::Stripe>::Walk([&](const FieldInfo& f, auto) {
        stripe.push_back(f.name + (":" + std::to_string(f.index)) + ":" + std::to_string(f.code) + f.enumName);
    });
    EXPECT_EQ(stripe, (std::vector<std::string>{"Width:0:1", "Colour:1:6", "Shade:2:8Shade", "Rate:3:11"}));

    int32_t next = 0;
    bool derived = false;
    std::vector<std::string> shapes;
    table::Fields<wf::BannerDefine>::Walk([&](const FieldInfo& f, auto) {
        if (f.IsColumn()) {
            EXPECT_FALSE(derived) << f.name << ": a column after a derived member";
            EXPECT_EQ(f.index, next++) << f.name;
        } else {
            derived = true;
            EXPECT_EQ(f.code, 0) << f.name;
        }
        shapes.push_back(f.name + (":" + std::to_string(f.code)) + (f.list ? "[]" : "") + f.recordName);
    });
    EXPECT_TRUE(derived);
    const auto has = [&](const char* shape) { return std::find(shapes.begin(), shapes.end(), shape) != shapes.end(); };
    EXPECT_TRUE(has("Sizes:1[]") && has("Stripe:9Stripe") && has("Weights:11[]") && has("Big:2")) << shapes.size();
    std::vector<std::string> tables;
    wf::WalkTables([&](const table::TableInfo& t, auto) { tables.push_back(std::to_string(t.number) + t.name); });
    EXPECT_EQ(tables, (std::vector<std::string>{"3Banner"}));
}

// Description references find every member by its name, nested records through their member.
TEST(FieldWalk, DescriptionMembersOfferEveryMember) {
    const wf::BannerDefine row = Filled<wf::BannerDefine>();
    const table::RecordMembers& members = table::MembersOf<wf::BannerDefine>();
    for (const std::string& name : MemberNames<wf::BannerDefine>(false))
        EXPECT_TRUE(members.fields.count(name)) << name;
    EXPECT_EQ(members.fields.size(), MemberNames<wf::BannerDefine>(false).size());
    EXPECT_EQ(std::get<std::string>(members.fields.at("Title")(&row)), row.Title);
    EXPECT_EQ(std::get<std::vector<int32_t>>(members.fields.at("Sizes")(&row)), row.Sizes);
    const auto stripe = std::get<table::RecordRef>(members.fields.at("Stripe")(&row));
    ASSERT_EQ(stripe.members, &table::MembersOf<wf::Stripe>());
    EXPECT_EQ(std::get<Fix64>(stripe.members->fields.at("Rate")(stripe.record)), row.Stripe.Rate);
    EXPECT_EQ(std::get<table::OtherValue>(stripe.members->fields.at("Shade")(stripe.record)).text,
              wf::EnumName(row.Stripe.Shade));
    ASSERT_TRUE(members.byLevel.count("GetSizeByLevel"));
    EXPECT_EQ(std::get<int32_t>(members.byLevel.at("GetSizeByLevel")(&row, 2)), row.Sizes[1]);
}

// A row written column by column under the walk's tags is the generated writer's file, and the
// generated reader gives back every column.
TEST(FieldWalk, LayoutOfTheWalkIsTheFileLayout) {
    wf::ConfigTables tables;
    tables.Banner.push_back(Filled<wf::BannerDefine>());
    tables.Banner.push_back(Filled<wf::BannerDefine>());
    tables.Banner.back().id = 99;

    table::TableWriter byWalk;
    byWalk.WriteHeader();
    wf::WalkTables([&](const table::TableInfo& t, auto list) {
        for (const auto& row : tables.*list) {
            byWalk.WriteTag(10, t.number);
            const size_t mark = byWalk.BeginStruct();
            WriteByWalk(byWalk, row);
            byWalk.EndStruct(mark);
        }
    });
    table::TableWriter generated;
    generated.WriteHeader();
    wf::WriteRows(generated, tables);
    EXPECT_EQ(byWalk.Bytes(), generated.Bytes());

    const std::vector<uint8_t>& bytes = byWalk.Bytes();
    table::DataReader reader(bytes, static_cast<int64_t>(bytes.size()));
    ASSERT_TRUE(reader.ReadHeader());
    wf::ConfigTables read;
    wf::ConfigTables::ReadRows(read, reader);
    read.BuildIndexes();
    EXPECT_EQ(wf::TablesToJson(read), wf::TablesToJson(tables));
    EXPECT_EQ(read.GetBannerByid(99), &read.Banner[1]);
    for (const wf::ColumnMeta& c : wf::FindRecordMeta("BannerDefine")->columns)
        EXPECT_TRUE(wf::TablesToJson(read)["Banner"][0].contains(c.name)) << c.name;
}

}  // namespace
