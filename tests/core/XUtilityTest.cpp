// The toolbox: tree searches and walks, child instances, names and paths, geometry, URI and byte
// strings, and the binary record writer and reader.
#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "base/Fix64.h"
#include "base/Log.h"
#include "core/XUtility.h"
#include "core/ui/UIController.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/LayerMask.h"
#include "engine/Physics.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "support/ui/PanelKit.h"

namespace {

using engine::GameObject;

class XUtilityTest : public CoreTest {
protected:
    // Passing false keeps the child's local position, rotation and scale rather than its world
    // placement. New children go last, so the order of calls sets the sibling order that the
    // searches and walks below depend on.
    GameObject* Child(GameObject* parent, const std::string& name) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetParent(parent->transform(), false);
        return g;
    }
};

struct Marker : engine::MonoBehaviour {};

// The tree is X with children A and X, and A has its own child X. A depth-first search would go
// into A first and return the deeper X; the search has to return the direct child although A comes
// before it.
TEST_F(XUtilityTest, SearchesTestEveryDirectChildBeforeAnyGrandchild) {
    GameObject* top = GameObject::Create("X");
    GameObject* a = Child(top, "A");
    GameObject* deep = Child(a, "X");
    GameObject* direct = Child(top, "X");
    EXPECT_EQ(XUtility::FindGameObjectInChildrenRecursively(top, "X"), direct);
    EXPECT_EQ(XUtility::FindGameObjectInChildrenRecursively(a, "X"), deep);
    // Lookup by instance ID tells the two objects named X apart, which a lookup by name cannot do.
    EXPECT_EQ(XUtility::FindGameObjectInChildrenRecursively(top, deep->GetInstanceID()), deep);
    EXPECT_EQ(XUtility::FindGameObjectInChildren(a, "A"), nullptr);  // the root never matches
    EXPECT_EQ(XUtility::FindGameObjectInChildren(top, direct->GetInstanceID()), direct);
    EXPECT_EQ(XUtility::FindGameObjectInChildrenRecursively(nullptr, "X"), nullptr);
    EXPECT_EQ(XUtility::GetObjPath(deep), "X/A/X");
    // The count includes the starting node: top, A and the two lower X objects make 4.
    EXPECT_EQ(XUtility::FindAllChildren(top->transform()).size(), 4u);
}

// Covers both stages of the lookup and the result that reports them. An active match leaves root
// empty; otherwise root holds the first path segment, and way tells whether the search below it
// succeeded, failed or had no root to start from.
TEST_F(XUtilityTest, APathIsFoundAmongTheActiveObjectsElseBelowItsFirstSegment) {
    using Way = XUtility::PathLookup::Way;
    GameObject* root = GameObject::Create("UIRoot");
    GameObject* shown = Child(Child(root, "UIpanel"), "Main");
    GameObject* hiddenPanel = Child(root->transform()->Find("UIpanel")->gameObject(), "Shop");
    GameObject* hidden = Child(hiddenPanel, "ButtonBuy");
    // Switching off the panel hides ButtonBuy as well, since an object is active in the hierarchy
    // only when its ancestors are. The lookup then has to start at UIRoot, which is still active,
    // and go down through inactive children.
    hiddenPanel->SetActive(false);
    // A first segment that recurs below: only the leading one is the root.
    GameObject* recurring = Child(Child(hiddenPanel, "UIRoot"), "Tip");
    GameObject* hiddenTop = GameObject::Create("Hidden");
    Child(hiddenTop, "Inner");
    // With the top object itself inactive there is no active root to descend from, so Hidden/Inner
    // gives NoRoot although Inner exists. The bare name Hidden has nothing below a root to look
    // for and gives SingleMissed.
    hiddenTop->SetActive(false);
    struct Case {
        const char* path;
        GameObject* object;
        Way way;
        const char* root;
    } cases[] = {
        {"UIRoot/UIpanel/Main", shown, Way::Active, ""},
        {"UIRoot/UIpanel/Shop/ButtonBuy", hidden, Way::BelowRoot, "UIRoot"},
        {"UIRoot/UIpanel/Shop/UIRoot/Tip", recurring, Way::BelowRoot, "UIRoot"},
        {"UIRoot/UIpanel/Shop/Missing", nullptr, Way::NotBelowRoot, "UIRoot"},
        {"Hidden/Inner", nullptr, Way::NoRoot, "Hidden"},
        {"Hidden", nullptr, Way::SingleMissed, "Hidden"},
        {"Main", shown, Way::Active, ""},
    };
    // The last case has one segment, Main, and still finds an object two levels down: a single
    // name matches at any depth among the active objects.
    for (const Case& c : cases) {
        const XUtility::PathLookup found = XUtility::FindObjectByPath(c.path);
        EXPECT_EQ(found.object, c.object) << c.path;
        EXPECT_EQ(found.way, c.way) << c.path;
        EXPECT_EQ(found.root, c.root) << c.path;
    }
}

TEST_F(XUtilityTest, AWalkStopsBelowANodeItsVisitorTurnsDown) {
    GameObject* top = GameObject::Create("Top");
    GameObject* a = Child(top, "A");
    Child(a, "A1");
    Child(top, "B");
    std::vector<std::string> seen;
    XUtility::TraverseGameObject(top, [&](XUtility::GameObjectTraverseParam& p) {
        seen.push_back(p.CurrentGameObject->name());
        // Clearing Continuative prunes what lies below A and does not end the walk, so A1 is
        // missing from the list while its uncle B is still visited.
        if (p.CurrentGameObject == a) p.Continuative = false;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"Top", "A", "B"}));

    auto* hidden = Child(top, "Hidden");
    hidden->SetActive(false);
    auto* mesh = hidden->AddComponent<engine::MeshRenderer>();
    auto* own = top->AddComponent<engine::MeshRenderer>();
    // This switches off the renderers and leaves the objects' active state alone. It also reaches
    // the renderer on the inactive child.
    XUtility::SetVisibleRecursively(top, false);
    EXPECT_FALSE(mesh->enabled());
    EXPECT_FALSE(own->enabled());
    own->SetEnabled(true);
    int renderers = 0;
    XUtility::ForEachObjectInHierarchy<engine::MeshRenderer>([&](engine::MeshRenderer*) { ++renderers; });
    EXPECT_EQ(renderers, 1);  // the inactive one is not found

    // The layer name must be defined before it can be resolved to a number. The check then looks
    // at A1, two levels down, to show that the change goes past the direct children.
    ASSERT_TRUE(engine::LayerMask::Define(9, "Hero"));
    XUtility::SetLayerRecursively(top, "Hero");
    EXPECT_EQ(a->transform()->GetChild(0)->gameObject()->layer(), 9);
}

TEST_F(XUtilityTest, ChildInstancesAndComponents) {
    GameObject* parent = GameObject::Create("List");
    parent->SetLayer(5);
    GameObject* model = GameObject::Create("Row");
    // A position other than zero makes the reset visible: under a parent the copy goes to the
    // local origin and takes the parent's layer, here 5, while a copy without a parent keeps the
    // model's 3, 4, 5.
    model->transform()->SetLocalPosition({3, 4, 5});
    GameObject* copy = XUtility::AddChild(parent, model);
    EXPECT_EQ(copy->name(), "Row(Clone)");
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    EXPECT_EQ(copy->transform()->localPosition(), engine::Vector3::zero());
    EXPECT_EQ(copy->layer(), 5);
    EXPECT_EQ(XUtility::AddChild(nullptr, model)->transform()->localPosition(), (engine::Vector3{3, 4, 5}));

    Marker* m = XUtility::AddMissingComponent<Marker>(copy);
    // The copy starts with a plain transform, so the lookup gives null. The same call finds the
    // RectTransform once it is added, which means the earlier miss is not remembered.
    EXPECT_EQ(ComponentExtensions::rectTransform(m), nullptr);
    auto* rect = copy->AddComponent<engine::RectTransform>();
    EXPECT_EQ(ComponentExtensions::rectTransform(m), rect);
    // A second call returns the existing component instead of adding a duplicate.
    EXPECT_EQ(XUtility::AddMissingComponent<Marker>(copy), m);
    Child(parent, "Plain");
    // The result has one entry per child, in sibling order, with null for a child that lacks the
    // component. Callers must check the entries before using them; the size does not tell how many
    // were found.
    EXPECT_EQ(XUtility::GetComponentsInChildren<Marker>(parent), (std::vector<Marker*>{m, nullptr}));
    GameObject* made = XUtility::FindOrCreateGameObject(parent, "Made");
    // The second call finds the object the first one made, so repeating it adds no sibling of the
    // same name.
    EXPECT_EQ(XUtility::FindOrCreateGameObject(parent, "Made"), made);
}

TEST(XUtility, NamesGeometryAndTexts) {
    // Cutting the clone mark also trims the spaces around what is left, so a name without the mark
    // can change too, and a name that is nothing but the mark becomes empty.
    EXPECT_EQ(XUtility::CutNameCloneMark("Tower(Clone)"), "Tower");
    EXPECT_EQ(XUtility::CutNameCloneMark("Tower (Clone)"), "Tower");
    EXPECT_EQ(XUtility::CutNameCloneMark("  Tower  "), "Tower");
    EXPECT_EQ(XUtility::CutNameCloneMark("(Clone)"), "");

    const engine::Vector3 p0{0, 0, 0}, p1{1, 2, 0}, p2{3, 1, 1}, p3{4, 0, 2};
    // At 0 and 1 a curve must hit its end points exactly; the comparison has no tolerance. The
    // middle points pull on the curve between them.
    EXPECT_EQ(XUtility::Draw4PointBezier(p0, p1, p2, p3, 0), p0);
    EXPECT_EQ(XUtility::Draw4PointBezier(p0, p1, p2, p3, 1), p3);
    EXPECT_EQ(XUtility::Draw3PointBezier(p0, p1, p2, 0), p0);
    EXPECT_EQ(XUtility::Draw3PointBezier(p0, p1, p2, 1), p2);
    // Clamping works per component: -1 rises to 0, 5 drops to 3, and 2 is already within range.
    EXPECT_EQ(XUtility::Clamp({-1, 5, 2}, {0, 0, 0}, {3, 3, 3}), (engine::Vector3{0, 3, 2}));
    EXPECT_EQ(XUtility::ComputeTextureCoordByArea(256, 256, {0, 0, 256, 256}), (XUtility::Rect{0, 0, 1, 1}));
    // Pixel areas count y from the top and texture coordinates from the bottom. A 128 by 128 area
    // at the top left of a 256 texture therefore starts at v = 1 - 128/256 = 0.5.
    EXPECT_EQ(XUtility::ComputeTextureCoordByArea(256, 256, {0, 0, 128, 128}), (XUtility::Rect{0, 0.5f, 0.5f, 0.5f}));
    // 5 lies halfway between 0 and 10, so it maps halfway between 100 and 200.
    EXPECT_FLOAT_EQ(ComponentExtensions::Remap(5, 0, 10, 100, 200), 150);

    // Each input byte is taken as a character of its own and encoded again: C3 becomes C3 83 and
    // A9 becomes C2 A9. Decoding reverses that, turning four bytes back into two.
    EXPECT_EQ(XUtility::encodeUTF8("\xC3\xA9"), "\xC3\x83\xC2\xA9");
    EXPECT_EQ(XUtility::decodeUTF8("\xC3\x83\xC2\xA9"), "\xC3\xA9");
    // An address that already has its scheme is left as it is, so the prefix is not doubled.
    EXPECT_EQ(XUtility::FileURI("file:///a/b"), "file:///a/b");
    EXPECT_EQ(XUtility::HttpURI("host/x"), "http://host/x");
}

// VisitFields hands over text before s, yet the record holds s first: the serializer sorts by the
// names given here. Renaming one of these strings can therefore change the byte layout.
struct Inner {
    int16_t s = 0;
    std::string text;
    template <class V>
    static void VisitFields(V& v, Inner& r) {
        v("text", r.text);
        v("s", r.s);
    }
};

// This enumeration deliberately has no name table. It can still be a record field, written as the
// four bytes of its underlying type.
enum class Kind : int32_t { A = 1, B = 2 };

// The smallest record that shows the sorting: b is declared and visited first, but a leads in the
// bytes.
struct Pair {
    int32_t b = 0;
    bool a = false;
    template <class V>
    static void VisitFields(V& v, Pair& r) {
        v("b", r.b);
        v("a", r.a);
    }
};

// Covers the field kinds with distinct encodings, including a nested record, which is written
// inline at the place its field name sorts to.
struct Wide {
    uint8_t u8 = 0;
    char16_t ch = 0;
    int64_t i64 = 0;
    float f = 0;
    double d = 0;
    Kind kind = Kind::A;
    Inner inner;
    template <class V>
    static void VisitFields(V& v, Wide& r) {
        v("u8", r.u8);
        v("ch", r.ch);
        v("i64", r.i64);
        v("f", r.f);
        v("d", r.d);
        v("kind", r.kind);
        v("inner", r.inner);
    }
};

TEST(XUtility, RecordsAreWrittenInFieldNameOrder) {
    Pair pair;
    pair.b = 1;
    pair.a = true;
    auto stream = XUtility::Serialize(pair);
    // Field a comes first as the single byte 01, then b = 1 as four little-endian bytes. Writing
    // leaves the position at the end, 5.
    EXPECT_EQ(stream.bytes, (std::vector<uint8_t>{0x01, 0x01, 0x00, 0x00, 0x00}));
    EXPECT_EQ(stream.position, 5u);

    Wide w;
    w.u8 = 200;
    // A character is written as UTF-8, so its size varies: this one takes the two bytes C3 A9,
    // where an ASCII letter would take one and shift the offsets checked below.
    w.ch = u'\u00e9';
    w.i64 = -2;
    w.f = 1.5f;
    w.d = -0.25;
    w.kind = Kind::B;
    w.inner.s = -3;
    // 130 is past 127, the largest length a single 7-bit group can hold, so the length takes two
    // bytes.
    w.inner.text = std::string(130, 'x');
    auto bytes = XUtility::Serialize(w);
    // ch (2 bytes), d (8), f (4), i64 (8), inner: s (2), text (2-byte length + 130), kind (4), u8 (1)
    ASSERT_EQ(bytes.bytes.size(), 2u + 8 + 4 + 8 + 2 + 2 + 130 + 4 + 1);
    EXPECT_EQ(bytes.bytes[0], 0xC3);
    // Offset 22 is the sum of the fields before it: 2 + 8 + 4 + 8. As 16 bits, -3 is FFFD, and its
    // low byte comes first.
    EXPECT_EQ(bytes.bytes[22], 0xFD);  // inner.s, little-endian -3
    // The low seven bits of 130 are 2, stored with the continuation bit as 82; the remaining 1
    // counts for 128.
    EXPECT_EQ(bytes.bytes[24], 0x82);  // 130 as a 7-bit length: 82 01
    EXPECT_EQ(bytes.bytes[25], 0x01);

    // Read back after a prefix of other bytes.
    xrecord::MemoryStream s;
    s.bytes = bytes.bytes;
    s.bytes.insert(s.bytes.begin(), {uint8_t{0xAA}, uint8_t{0xBB}});
    // The second argument is the offset to start from, here past the two prefix bytes. The
    // position must then end at 163, the prefix plus the 161 bytes of the record.
    Wide back = XUtility::Deserialize<Wide>(s, 2);
    EXPECT_EQ(s.position, s.bytes.size());
    EXPECT_EQ(back.u8, 200);
    EXPECT_EQ(back.ch, u'\u00e9');
    EXPECT_EQ(back.i64, -2);
    EXPECT_EQ(back.f, 1.5f);
    EXPECT_EQ(back.d, -0.25);
    EXPECT_EQ(back.kind, Kind::B);
    EXPECT_EQ(back.inner.s, -3);
    EXPECT_EQ(back.inner.text, w.inner.text);
}

TEST(XUtility, AShortStreamIsRefused) {
    xrecord::MemoryStream s;
    s.bytes = {0x01, 0x01, 0x00};
    // Field a is read from the first byte, then b needs four bytes and finds two.
    EXPECT_THROW(XUtility::Deserialize<Pair>(s, 0), xrecord::RecordError);
    // A start offset beyond the end of the stream raises the same error type.
    EXPECT_THROW(XUtility::Deserialize<Pair>(s, 9), xrecord::RecordError);
    xrecord::MemoryStream text;
    // FF 7F decodes to 127 + 127 * 128 = 16383. No text bytes follow, so the length must be
    // checked against what is left in the stream.
    text.bytes = {0x00, 0x00, 0xFF, 0x7F};  // inner.s, then a text claiming 16383 bytes
    EXPECT_THROW(XUtility::Deserialize<Inner>(text, 0), xrecord::RecordError);
}

struct Money {
    xrecord::Decimal price;
    Fix64 speed;
    std::string label;
    template <class V>
    static void VisitFields(V& v, Money& r) {
        v("price", r.price);
        v("speed", r.speed);
        v("label", r.label);
    }
};

// Checks the exact bytes of the two numeric types as well as the round trip, since reading back
// alone would not notice a layout changed on both sides.
TEST(XUtility, DecimalsAndFix64sHaveTheirRecordForms) {
    Money m;
    // A mantissa of -12375 with scale 3 stands for -12.375. The magnitude 12375 is hex 3057, hence
    // the bytes 57 30; the sign sits in the top bit of the flags and the scale in their third
    // byte.
    m.price = *xrecord::Decimal::FromMantissa(-12375, 3);
    // Fix64 has 4096 steps to the unit, so raw 6144 is 1.5. The record keeps the raw value, hex
    // 1800, in eight bytes.
    m.speed = Fix64::FromRaw(6144);
    m.label = "\xC3\xA9";
    const auto stream = XUtility::Serialize(m);
    // label, price (lo, mid, hi, flags = scale 3 and the sign), speed (its raw value)
    EXPECT_EQ(stream.bytes, (std::vector<uint8_t>{0x02, 0xC3, 0xA9,                                               //
                                                  0x57, 0x30, 0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x03, 0x80,  //
                                                  0x00, 0x18, 0,    0, 0, 0, 0, 0}));
    xrecord::MemoryStream in = stream;
    const Money back = XUtility::Deserialize<Money>(in, 0);
    EXPECT_EQ(back.price, m.price);
    EXPECT_EQ(back.speed, m.speed);
    EXPECT_EQ(back.label, m.label);
    ASSERT_TRUE(back.price.ToFix64().has_value());
    EXPECT_EQ(back.price.ToFix64()->RawValue(), -50688);  // -12.375 * 4096

    // A decimal's scale goes up to 28; FromMantissa answers a larger one with an empty optional,
    // so the result needs checking before it is dereferenced.
    EXPECT_FALSE(xrecord::Decimal::FromMantissa(1, 29).has_value());
    const auto big = xrecord::Decimal{0, 0, 1, 0};  // 2^64: a decimal, but no 64-bit mantissa
    EXPECT_FALSE(big.ToFix64().has_value());
    // The magnitude of the lowest int64_t is 2^63, one more than the type can hold as a positive
    // number. Split into 32-bit words, it is bit 31 of mid with lo at zero.
    const auto lowest = *xrecord::Decimal::FromMantissa(std::numeric_limits<int64_t>::min(), 0);
    EXPECT_EQ(lowest.lo, 0u);
    EXPECT_EQ(lowest.mid, 0x80000000u);
    EXPECT_TRUE(lowest.ToFix64().has_value());
}

// The records with one field put the bytes of a case directly at the start of the stream, so a
// refusal can be traced to that field's own decoding.
struct OneChar {
    char16_t c = 0;
    template <class V>
    static void VisitFields(V& v, OneChar& r) {
        v("c", r.c);
    }
};
struct OneText {
    std::string t;
    template <class V>
    static void VisitFields(V& v, OneText& r) {
        v("t", r.t);
    }
};
struct OneDecimal {
    xrecord::Decimal d;
    template <class V>
    static void VisitFields(V& v, OneDecimal& r) {
        v("d", r.d);
    }
};

// Drops the decoded record, because the callers care about whether reading throws.
template <class R>
void ReadAll(const std::vector<uint8_t>& bytes) {
    xrecord::MemoryStream s;
    s.bytes = bytes;
    XUtility::Deserialize<R>(s, 0);
}

// The same error type is expected from reading malformed bytes and from writing values that have
// no valid encoding, so a caller can handle both with one catch.
TEST(XUtility, BrokenFieldsAreRefusedBothWays) {
    struct Case {
        const char* what;
        std::function<void()> read;
    };
    const std::vector<Case> broken = {
        {"decimal flags outside scale and sign",
         [] {
             // The flags are the last four bytes, little-endian. This sets their lowest bit, which
             // belongs neither to the scale nor to the sign.
             ReadAll<OneDecimal>({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
         }},
        {"decimal scale 29",
         [] {
             ReadAll<OneDecimal>({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 29, 0});
         }},
        {"text length of six bytes",
         [] {
             // Five groups of seven bits already cover 32 bits, so a fifth byte that still has its
             // continuation bit set is refused.
             ReadAll<OneText>({0x80, 0x80, 0x80, 0x80, 0x80, 0x00});
         }},
        {"text length past 2^31 - 1",
         [] {
             // These bytes decode to 2^32 - 1, which would turn into -1 if it were kept as a
             // signed 32-bit length.
             ReadAll<OneText>({0xFF, 0xFF, 0xFF, 0xFF, 0x0F});
         }},
        {"overlong character",
         [] {
             // C0 80 spells U+0000 in two bytes where one is enough, a form UTF-8 forbids.
             ReadAll<OneChar>({0xC0, 0x80});
         }},
        {"half a surrogate pair",
         [] {
             // ED A0 80 would decode to U+D800, which is half of a pair and no character by
             // itself.
             ReadAll<OneChar>({0xED, 0xA0, 0x80});
         }},
        {"character past 16 bits",
         [] {
             // Four valid UTF-8 bytes for U+1F600, which needs two UTF-16 units while the field
             // holds one.
             ReadAll<OneChar>({0xF0, 0x9F, 0x98, 0x80});
         }},
        {"character cut short",
         [] {
             // E2 announces three bytes and the stream ends after two. With AC added, the same
             // start is read successfully below.
             ReadAll<OneChar>({0xE2, 0x82});
         }},
        {"writing a text that is not UTF-8", [] { XUtility::Serialize(OneText{"a\xFF"}); }},
        {"writing half a surrogate pair", [] { XUtility::Serialize(OneChar{u'\xD800'}); }},
        {"writing a broken decimal",
         [] {
             // The last member is the flags word, and its value 1 lies outside the scale and sign
             // bits, so writing applies the same check as reading.
             XUtility::Serialize(OneDecimal{xrecord::Decimal{1, 0, 0, 1}});
         }},
    };
    for (const auto& c : broken) EXPECT_THROW(c.read(), xrecord::RecordError) << c.what;

    // Bytes of a text that are not UTF-8 are read as U+FFFD, as the runtime's reader does.
    xrecord::MemoryStream s;
    // Length 2, then a letter and a stray FF. Reading texts is lenient and replaces the bad byte
    // with EF BF BD, whereas the same text is refused when written, so a damaged text does not
    // survive a round trip unchanged.
    s.bytes = {0x02, 'a', 0xFF};
    EXPECT_EQ(XUtility::Deserialize<OneText>(s, 0).t, "a\xEF\xBF\xBD");
    s.bytes = {0xE2, 0x82, 0xAC};
    EXPECT_EQ(XUtility::Deserialize<OneChar>(s, 0).c, u'\x20AC');
}

// Declared out of order, with a number below zero (read as unsigned, it comes last) and a number
// with two names.
enum class Shade : int32_t { Dark = 2, Void = -1, Light = 1, Bright = 1, Zero = 0 };

}  // namespace

// A specialization has to stand in a namespace that encloses base, which is why the unnamed
// namespace is closed above and reopened below. It must also come before the first use of the
// table.
template <>
struct base::EnumTable<Shade> {
    static constexpr std::array<base::EnumEntry<Shade>, 5> kEntries = {{{Shade::Dark, "Dark"},
                                                                        {Shade::Void, "Void"},
                                                                        {Shade::Light, "Light"},
                                                                        {Shade::Bright, "Bright"},
                                                                        {Shade::Zero, "Zero"}}};
};

namespace {

TEST(XUtility, EnumerationsThroughTheirNameTables) {
    static_assert(base::NamedEnum<Shade> && base::NamedEnum<UIPanel> && !base::NamedEnum<Kind>);
    static_assert(base::EnumEntriesByValue<Shade>()[0].value == Shade::Zero);  // sorted at compile time

    // Read as unsigned, -1 becomes 4294967295, so Void sorts last. Light and Bright share the
    // value 1 and keep their order from the table.
    EXPECT_EQ(XUtility::EnumNames<Shade>(), (std::vector<std::string>{"Zero", "Light", "Bright", "Dark", "Void"}));
    // Light appears twice because there is one entry per name, and Bright is the same value as
    // Light. The number of entries is thus not the number of distinct values.
    EXPECT_EQ(XUtility::EnumValues<Shade>(),
              (std::vector<Shade>{Shade::Zero, Shade::Light, Shade::Light, Shade::Dark, Shade::Void}));
    struct Parse {
        const char* name;
        std::optional<Shade> want;
    };
    // Names must match exactly: another letter case, a leading space, a number as text and the
    // empty text are all turned down. An alias parses to the shared value, so Bright gives Light.
    for (const Parse& p : std::vector<Parse>{{"Dark", Shade::Dark},
                                             {"Bright", Shade::Light},
                                             {"Void", Shade::Void},
                                             {"dark", std::nullopt},
                                             {" Dark", std::nullopt},
                                             {"2", std::nullopt},
                                             {"", std::nullopt}})
        EXPECT_EQ(XUtility::ParseEnum<Shade>(p.name), p.want) << p.name;
    std::vector<Shade> seen;
    XUtility::TraverseEnum<Shade>([&](Shade s) { seen.push_back(s); });
    EXPECT_EQ(seen, XUtility::EnumValues<Shade>());
    XUtility::TraverseEnum<Shade>({});  // no visitor: nothing

    // The panel table is the panel list and its names.
    EXPECT_EQ(XUtility::EnumValues<UIPanel>(), std::vector<UIPanel>(kAllPanels.begin(), kAllPanels.end()));
    // The first and last names pin the order, and the count shows when a panel is added to or
    // removed from the table; this number has to follow such a change.
    const auto names = XUtility::EnumNames<UIPanel>();
    ASSERT_EQ(names.size(), 73u);
    EXPECT_EQ(names.front(), "Battle");
    EXPECT_EQ(names.back(), "ShopInfo2");
    EXPECT_EQ(XUtility::ParseEnum<UIPanel>("ShopInfo2"), UIPanel::ShopInfo2);
    EXPECT_EQ(XUtility::ParseEnum<UIPanel>("shopinfo2"), std::nullopt);
}

TEST(XUtility, ListItemsGoThroughTheGeneralConversion) {
    using Item = std::variant<int64_t, double, std::string, bool>;
    const std::vector<Item> mixed = {int64_t{5}, 2.5, std::string(" -7 "), true};
    // Each item is converted by its own type: 2.5 loses its fraction, the spaces around -7 are
    // ignored, and true counts as 1.
    auto ints = XUtility::ConvertListItems<int32_t>(mixed);
    ASSERT_TRUE(ints) << ints.Error();
    EXPECT_EQ(*ints, (std::vector<int32_t>{5, 2, -7, 1}));
    // Converted to text, the spaces stay and a bool is spelled with a capital letter.
    auto texts = XUtility::ConvertListItems<std::string>(mixed);
    EXPECT_EQ(*texts, (std::vector<std::string>{"5", "2.5", " -7 ", "True"}));
    const std::vector<double> wide = {1.5, 300};
    EXPECT_EQ(*XUtility::ConvertListItems<float>(wide), (std::vector<float>{1.5f, 300.0f}));
    // One item that does not fit fails the whole conversion. The message gives its index from
    // zero: 1.5 passes as item 0, and 300 exceeds the uint8 limit of 255.
    EXPECT_EQ(XUtility::ConvertListItems<uint8_t>(wide).Error(), "item 1: 300 is outside the range of uint8");
    // A null list counts as an empty one and succeeds, so callers cannot tell the two apart from
    // the result.
    const std::vector<std::string>* missing = nullptr;
    auto none = XUtility::ConvertListItems<int32_t>(missing);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST_F(XUtilityTest, MeshesPicksAndScreenPointsOnAPlane) {
    // A mesh takes the four arrays in order; arrays that do not fit its vertices are refused.
    base::LogCapture log;
    const std::vector<engine::Vector3> quad = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // Two triangles share the corners 0 and 2 to cover the square. The empty normals are accepted,
    // since an array may be left out altogether.
    auto mesh = XUtility::CreateMesh(quad, {0, 1, 2, 0, 2, 3}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {});
    EXPECT_EQ(mesh->vertices.size(), 4u);
    EXPECT_EQ(mesh->triangles.size(), 6u);
    EXPECT_EQ(mesh->uv.size(), 4u);
    EXPECT_TRUE(log.Lines().empty());
    struct Bad {
        std::vector<int32_t> triangles;
        std::vector<engine::Vector2> uv;
        std::vector<engine::Vector3> normals;
        const char* line;
    };
    // With four vertices the valid indices are 0 to 3, so 4 is the first one past the end. Texture
    // coordinates and normals must match the vertex count unless they are empty.
    for (const Bad& b : std::vector<Bad>{{{0, 1, 4}, {}, {}, "triangle index 4 is outside its 4 vertices"},
                                         {{0, 1}, {}, {}, "2 triangle indices are not whole triangles"},
                                         {{0, 1, -1}, {}, {}, "triangle index -1"},
                                         {{}, {{0, 0}}, {}, "1 texture coordinates for 4 vertices"},
                                         {{}, {}, {{0, 0, 1}}, "1 normals for 4 vertices"}}) {
        // The log is cleared for each case so that a line from the case before cannot satisfy the
        // check.
        log.Clear();
        auto m = XUtility::CreateMesh(quad, b.triangles, b.uv, b.normals);
        EXPECT_TRUE(m->triangles.empty() && m->uv.empty() && m->normals.empty()) << b.line;
        EXPECT_TRUE(log.Contains(b.line)) << b.line;
    }

    // The first collider along the ray, at any distance, on the default layers.
    GameObject* near = GameObject::Create("Near");
    near->AddComponent<engine::BoxCollider>();
    // The distances are large on purpose: a pick with a short default range would miss both
    // objects.
    near->transform()->SetPosition({0, 0, 5000});
    GameObject* far = GameObject::Create("Far");
    far->AddComponent<engine::SphereCollider>();
    far->transform()->SetPosition({0, 0, 9000});
    const engine::Ray forward({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(XUtility::PickOne(forward), near);
    // The default raycast mask leaves this layer out, so the ray passes through the nearer box and
    // hits the sphere behind it.
    near->SetLayer(2);  // "Ignore Raycast"
    EXPECT_EQ(XUtility::PickOne(forward), far);
    EXPECT_EQ(XUtility::PickOne(engine::Ray({0, 0, 0}, {0, 0, -1})), nullptr);

    // The camera looks straight down on the ground from 10 up: the screen's centre is below it.
    auto* cam = GameObject::Create("Cam")->AddComponent<engine::Camera>();
    cam->transform()->SetPosition({3, 10, 4});
    cam->transform()->SetEulerAngles({90, 0, 0});
    const engine::Plane ground({0, 1, 0}, {0, 0, 0});
    // Half the screen's width and height gives the ray along the camera's forward axis. From (3,
    // 10, 4) straight down, it meets the plane y = 0 at (3, 0, 4).
    const engine::Vector3 centre{engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f, 0};
    const engine::Vector3 below = XUtility::ScreenToPlanePoint(*cam, ground, centre);
    EXPECT_NEAR(below.x, 3, 1e-4);
    EXPECT_NEAR(below.y, 0, 1e-4);
    EXPECT_NEAR(below.z, 4, 1e-4);
    // Looking along the ground, or away from it: the ray's own origin.
    for (float pitch : {0.0f, -90.0f}) {
        // At pitch 0 the ray runs parallel to the ground, and at -90 it points up with the ground
        // behind it. The expected origin is taken from a new ray after each turn, as it depends on
        // where the camera looks.
        cam->transform()->SetEulerAngles({pitch, 0, 0});
        const engine::Ray ray = cam->ScreenPointToRay(centre);
        EXPECT_EQ(XUtility::ScreenToPlanePoint(*cam, ground, centre), ray.origin) << pitch;
    }
}

}  // namespace

namespace {

TEST_F(XUtilityTest, AClipPlayedByRealTimeRunsWhileTheGameIsPaused) {
    GameObject* go = GameObject::Create("Chest");
    auto* animation = go->AddComponent<engine::Animation>();
    engine::AnimationClip clip;
    clip.name = "open";
    clip.length = 0.5f;
    animation->AddClip(clip);
    // Scaled time stands still from here on, so the clip can only advance on real time.
    engine::Time::SetTimeScale(0);
    int done = 0;
    XUtility::Play(animation, "open", false, [&] { ++done; });
    // Eight ticks make 0.4 s, short of the clip's 0.5 s; the next four bring it to 0.6 s and the
    // callback fires. The ten after that check that it is not called again.
    for (int i = 0; i < 8; ++i) Tick(0.05);
    EXPECT_EQ(done, 0);
    for (int i = 0; i < 4; ++i) Tick(0.05);
    EXPECT_EQ(done, 1);
    for (int i = 0; i < 10; ++i) Tick(0.05);
    EXPECT_EQ(done, 1);
    // With the time scale the clip plays the usual way and calls nothing.
    XUtility::Play(animation, "open", true, [&] { ++done; });
    EXPECT_TRUE(animation->IsPlaying("open"));
    engine::Time::SetTimeScale(1);
    // One full second of scaled time, twice the clip's length, leaves the count at 1.
    for (int i = 0; i < 20; ++i) Tick(0.05);
    EXPECT_EQ(done, 1);
}

// Runs on a real panel because the result depends on the canvas: the screen point has to be
// converted into the element's own space. The panel is registered, loaded and opened before its
// icon is looked up.
TEST(XUtilityOnCanvas, SetPosPutsAnElementUnderAScreenPoint) {
    testsupport::PanelKit kit;
    kit.Register(UIPanel::Main, PanelRootKind::AutoSorted, [](engine::UINode& root) {
        root.Add<UIController>();
        root.Image("Icon").Size(50, 50);
    });
    kit.LoadPanels();
    kit.Open(UIPanel::Main);
    XUtility::SetPos(kit.Find("Main/Icon")->GetComponent<engine::RectTransform>(), {300, 200});
    const engine::Vector2 at = kit.ScreenCenter("Main/Icon");
    EXPECT_NEAR(at.x, 300, 0.01);
    EXPECT_NEAR(at.y, 200, 0.01);
}

TEST(XUtilityPictures, TheSizeComesFromAPngOrJpegHeaderElseNone) {
    using Bytes = std::vector<uint8_t>;
    // The signature, the chunk length and the chunk name take 16 bytes, then width and height
    // follow as big-endian 32-bit numbers: 0190 is 400 and 012C is 300.
    const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0,    13, 'I',
                       'H',  'D', 'R', 0,   0,    1,    0x90, 0,    0, 1, 0x2c, 8,  6};
    // A marker-less start, an APP0 segment of 4 bytes, then a baseline frame header.
    const Bytes jpeg = {0xff, 0xd8, 0xff, 0xe0, 0, 4, 'J', 'F', 0xff, 0xc0, 0, 17, 8, 0x01, 0xe0, 0x02, 0x80};
    // A huffman table (0xc4) is no frame header: its bytes are skipped.
    const Bytes jpegDht = {0xff, 0xd8, 0xff, 0xc4, 0, 4, 1, 2, 0xff, 0xc2, 0, 17, 8, 0, 16, 0, 32};
    // A JPEG frame header stores the height before the width, the reverse of the returned pair:
    // 01E0 then 0280 gives 640 by 480. The cut PNG still has its whole width and the cut JPEG ends
    // inside the height; both must give 0 by 0 rather than half a size.
    struct Case {
        const char* name;
        Bytes bytes;
        std::pair<int32_t, int32_t> size;
    } cases[] = {
        {"png", png, {400, 300}},
        {"jpeg", jpeg, {640, 480}},
        {"progressive jpeg after a table", jpegDht, {32, 16}},
        {"png cut in its header", Bytes(png.begin(), png.begin() + 20), {0, 0}},
        {"jpeg cut in its frame", Bytes(jpeg.begin(), jpeg.end() - 3), {0, 0}},
        {"text", {'h', 't', 'm', 'l'}, {0, 0}},
        {"nothing", {}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(XUtility::ReadPictureSize(c.bytes), c.size);
    }
}

}  // namespace
