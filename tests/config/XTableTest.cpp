/*
 * Checks XTable, a bag of named values that keeps insertion order, from its text form to plain
 * structs and back. Parsed bags hold only texts, while bags filled by Set or from a struct keep
 * the values' own types; the typed readers accept both and convert on reading. Nested bags are
 * shared through shared_ptr, so a write along a path changes the bag that other holders see. The
 * printed form differs from the input syntax and cannot be parsed again. Structs take part through
 * a field list given as a specialization of XRecordFields.
 */
#include "config/XTable.h"

#include <gtest/gtest.h>

#include <functional>

#include "config/gen/TableEnums.h"

namespace {

// Turns the values into texts in stored order, so the cases below can be written as plain pairs
// and also check the order of the keys.
std::vector<std::pair<std::string, std::string>> Entries(const XTable& t) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [k, v] : t.Nodes()) out.emplace_back(k, v.ToText());
    return out;
}

using Entry = std::pair<std::string, std::string>;

TEST(XTableParse, AcceptedInputs) {
    struct Case {
        std::string input;
        std::vector<Entry> entries;
    };
    // Blanks around keys and values are trimmed, and empty pieces between repeated separators are
    // dropped, so "a::1" reads as "a:1". Blank input yields an empty bag, not a null pointer.
    const std::vector<Case> cases = {
        {"  {a:1; b : x }  ", {{"a", "1"}, {"b", "x"}}},
        {"", {}},
        {"   ", {}},
        {"{ }", {}},
        {"{a:1;;b:2}", {{"a", "1"}, {"b", "2"}}},
        {"{a::1}", {{"a", "1"}}},
        {"{a:1;}", {{"a", "1"}}},
    };
    for (const Case& c : cases) {
        std::shared_ptr<XTable> t = XTable::ParseString(c.input);
        EXPECT_EQ(Entries(*t), c.entries) << c.input;
        for (const XValue& v : t->Values()) EXPECT_NE(v.As<std::string>(), nullptr) << "values stay texts";
    }
}

TEST(XTableParse, RefusedInputs) {
    const std::string syntax = "Error syntax in XTable.";
    // Some refusals sit close to accepted forms: "{ }" is an empty bag but "{}" is an error, and
    // ";;" is fine while "; ;" is not, because a piece made of blanks still counts as a piece.
    // Keys are compared after trimming, so " k " and "k" collide.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{}", syntax},
        {"{a:1; ;b:2}", syntax},
        {"{a:1:2}", syntax},
        {"{a}", syntax},
        {"a:1", syntax},
        {"{a:1", syntax},
        {"x{a:1}", syntax},
        {"{:}", syntax},
        {"{a:1;a:2}", "The key[a] has already defined in XTable."},
        {"{ k : 1 ; k:2}", "The key[k] has already defined in XTable."},
    };
    for (const auto& [input, message] : cases) {
        // Caught by hand because the message is compared too. ADD_FAILURE is reached only when the
        // input was wrongly accepted.
        try {
            XTable::ParseString(input);
            ADD_FAILURE() << "accepted " << input;
        } catch (const XTableFormatError& e) {
            EXPECT_EQ(e.what(), message) << input;
        }
    }
}

// Builds new bags on each call, so a test may change its sample without affecting another.
std::shared_ptr<XTable> Sample() {
    auto inner = std::make_shared<XTable>();
    inner->Set("d", 2);
    auto t = std::make_shared<XTable>();
    t->Set("a", 1);
    t->Set("b", "x");
    t->Set("c", inner);
    return t;
}

TEST(XTablePrint, PrintedFormQuotesTextsAndNestsBags) {
    std::shared_ptr<XTable> t = Sample();
    EXPECT_EQ(t->ToString(), "{a=1,b='x',c={d=2}}");
    EXPECT_EQ(XTable().ToString(), "{}");

    // One value of each remaining kind: bools print as True, the float with seven digits, an inner
    // quote is not escaped, and a type without a text form of its own prints as System.Object.
    XTable mixed;
    mixed.Set("yes", true);
    mixed.Set("third", 1.0f / 3.0f);
    mixed.Set("none", nullptr);
    mixed.Set("quote", "it's");
    mixed.Set("list", XValue::Of(std::vector<int>{1, 2}));
    EXPECT_EQ(mixed.ToString(), "{yes=True,third=0.3333333,none=null,quote='it's',list=System.Object}");

    // Storing again keeps the key's place.
    t->Set("a", "again");
    EXPECT_EQ(t->ToString(), "{a='again',b='x',c={d=2}}");

    // What it prints is not its input syntax.
    EXPECT_THROW(XTable::ParseString(t->ToString()), XTableFormatError);
}

TEST(XTablePrint, BagHoldingItselfPrintsOnce) {
    // The bag holds a shared_ptr to itself, so printing has to notice that it is already inside
    // this bag or it would never end.
    auto t = std::make_shared<XTable>();
    t->Set("me", t);
    EXPECT_EQ(t->ToString(), "{me={...}}");
    t->Clear();  // breaks the ownership loop
}

TEST(XTablePath, ReadsAndWritesAlongPaths) {
    std::shared_ptr<XTable> t = Sample();
    // The first argument is the key in this bag and the list holds the keys to follow from there,
    // so this reads c, then d.
    EXPECT_EQ(t->Int("c", {"d"}), 2);
    ASSERT_NE(t->NodeAs<int32_t>("c", {"d"}), nullptr);
    EXPECT_TRUE(t->Node("b", {"d"}).IsNull()) << "b is not a bag";
    EXPECT_TRUE(t->Node("zz", {"d"}).IsNull());

    // b holds a text, so the path cannot be followed; the write is dropped without an exception
    // and b keeps its value.
    t->Set("b", {"d"}, 5);
    EXPECT_EQ(t->ToString(), "{a=1,b='x',c={d=2}}");
    t->Set("zz", {"d"}, 5);
    EXPECT_FALSE(t->Contains("zz")) << "no bags are made along a path";

    // Taken before the write below, so it can show that the change reaches a holder of the same
    // nested bag.
    std::shared_ptr<XTable> inner = t->Node("c").Table();
    t->Set("c", {"e"}, 5);
    EXPECT_EQ(inner->Int("e"), 5) << "the stored bag itself is written, not a copy";
    EXPECT_EQ(t->ToString(), "{a=1,b='x',c={d=2,e=5}}");
    EXPECT_TRUE(t->Contains("c"));
    EXPECT_FALSE(t->Contains("d")) << "Contains looks at the top level only";
    EXPECT_EQ(t->Count(), 3);
    EXPECT_EQ(t->Keys(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(XTableReaders, TypedReadersConvertTheTextForm) {
    std::shared_ptr<XTable> t =
        XTable::ParseString("{n:12;neg: -7 ;f:2.5;b: TRUE ;no:false;e:Pvp;en:3;big:3000000000;abc:abc;d:1e3}");
    // A missing key is no error: the readers give an empty text, zero or the enumerator None.
    EXPECT_EQ(t->String("absent"), "");
    EXPECT_EQ(t->Int("absent"), 0);
    EXPECT_EQ(t->Int("n"), 12);
    EXPECT_EQ(t->Int("neg"), -7);
    EXPECT_EQ(t->ULong("n"), 12);
    EXPECT_FLOAT_EQ(t->Float("f"), 2.5f);
    EXPECT_DOUBLE_EQ(t->Double("d"), 1000.0);
    EXPECT_TRUE(t->Bool("b"));
    EXPECT_FALSE(t->Bool("no"));
    // An enum is accepted by name (Pvp) or by number (3 is Invade).
    EXPECT_EQ(t->Enum<table::BattleType>("e"), table::BattleType::Pvp);
    EXPECT_EQ(t->Enum<table::BattleType>("en"), table::BattleType::Invade);
    EXPECT_EQ(t->Enum<table::BattleType>("absent"), table::BattleType::None);

    // A key that is present but does not convert throws instead of giving a default: 2.5 is not
    // cut to an int, 3000000000 is above the int32 limit of 2147483647, and 12 is not a bool.
    EXPECT_THROW(t->Int("abc"), XTableValueError);
    EXPECT_THROW(t->Int("f"), XTableValueError);
    EXPECT_THROW(t->Int("big"), XTableValueError);
    EXPECT_THROW(t->Double("abc"), XTableValueError);
    EXPECT_THROW(t->Bool("n"), XTableValueError);
    EXPECT_THROW(t->Enum<table::BattleType>("abc"), XTableValueError);

    XTable numbers;
    numbers.Set("i", 41);
    numbers.Set("flag", true);
    EXPECT_EQ(numbers.Int("i"), 41);
    EXPECT_TRUE(numbers.Bool("flag"));
}

// One field of each kind, including a callback, which could not survive a detour through text.
struct DialogArgs {
    int32_t kind = 0;
    std::string title;
    bool modal = false;
    float scale = 1.0f;
    std::function<void()> onOk;
};

}  // namespace

// Stands between two parts of the unnamed namespace because a specialization has to be declared in
// a namespace that encloses its template, here the global one.
template <>
struct XRecordFields<DialogArgs> {
    static auto Fields() {
        // The order of this tuple becomes the order of the keys in the bag, which the test below
        // compares.
        return std::make_tuple(XField("kind", &DialogArgs::kind), XField("title", &DialogArgs::title),
                               XField("modal", &DialogArgs::modal), XField("scale", &DialogArgs::scale),
                               XField("onOk", &DialogArgs::onOk));
    }
};

namespace {

TEST(XTableRecords, ObjectToBagAndBack) {
    int pressed = 0;
    // The callback refers to pressed, which therefore has to outlive a, the bag and the struct
    // read back from it.
    DialogArgs a{3, "Title", true, 0.5f, [&] { ++pressed; }};
    std::shared_ptr<XTable> t = XTable::ParseObject(a);
    EXPECT_EQ(t->Keys(), (std::vector<std::string>{"kind", "title", "modal", "scale", "onOk"}));
    ASSERT_NE(t->NodeAs<int32_t>("kind"), nullptr) << "values are kept, not turned into text";

    DialogArgs back = t->ToObject<DialogArgs>();
    EXPECT_EQ(back.kind, 3);
    EXPECT_EQ(back.title, "Title");
    EXPECT_TRUE(back.modal);
    EXPECT_FLOAT_EQ(back.scale, 0.5f);
    ASSERT_TRUE(back.onOk);
    // Calls the closure that went into the bag, so the count rises from 0 to 1.
    back.onOk();
    EXPECT_EQ(pressed, 1);

    // Texts convert to the field's kind; unknown keys are passed over.
    DialogArgs parsed = XTable::ParseString("{kind:7;modal:True;scale:2.25;other:1}")->ToObject<DialogArgs>();
    EXPECT_EQ(parsed.kind, 7);
    EXPECT_TRUE(parsed.modal);
    EXPECT_FLOAT_EQ(parsed.scale, 2.25f);
    // The text has no title, so the field keeps the struct's default.
    EXPECT_EQ(parsed.title, "");
    EXPECT_THROW(XTable::ParseString("{kind:x}")->ToObject<DialogArgs>(), XTableValueError);
}

}  // namespace
