// The toolbox: tree searches and walks, child instances, names and paths, geometry, URI and byte
// strings, and the binary record writer and reader.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/XUtility.h"
#include "core/ui/UIController.h"
#include "engine/Animator.h"
#include "engine/LayerMask.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "engine/ui/UIBuilder.h"
#include "support/ui/PanelKit.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::GameObject;

class XUtilityTest : public CoreTest {
protected:
    GameObject* Child(GameObject* parent, const std::string& name) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetParent(parent->transform(), false);
        return g;
    }
};

struct Marker : engine::MonoBehaviour {};

TEST_F(XUtilityTest, SearchesTestEveryDirectChildBeforeAnyGrandchild) {
    GameObject* top = GameObject::Create("X");
    GameObject* a = Child(top, "A");
    GameObject* deep = Child(a, "X");
    GameObject* direct = Child(top, "X");
    EXPECT_EQ(XUtility::FindGameObjectInChildrenRecursively(top, "X"), direct);
    EXPECT_EQ(XUtility::FindGameObjectInChildrenRecursively(a, "X"), deep);
    EXPECT_EQ(XUtility::FindGameObjectInChildrenRecursively(top, deep->GetInstanceID()), deep);
    EXPECT_EQ(XUtility::FindGameObjectInChildren(a, "A"), nullptr);  // the root never matches
    EXPECT_EQ(XUtility::FindGameObjectInChildren(top, direct->GetInstanceID()), direct);
    EXPECT_EQ(XUtility::FindGameObjectInChildrenRecursively(nullptr, "X"), nullptr);
    EXPECT_EQ(XUtility::GetObjPath(deep), "X/A/X");
    EXPECT_EQ(XUtility::FindAllChildren(top->transform()).size(), 4u);
}

TEST_F(XUtilityTest, AWalkStopsBelowANodeItsVisitorTurnsDown) {
    GameObject* top = GameObject::Create("Top");
    GameObject* a = Child(top, "A");
    Child(a, "A1");
    Child(top, "B");
    std::vector<std::string> seen;
    XUtility::TraverseGameObject(top, [&](XUtility::GameObjectTraverseParam& p) {
        seen.push_back(p.CurrentGameObject->name());
        if (p.CurrentGameObject == a) p.Continuative = false;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"Top", "A", "B"}));

    auto* hidden = Child(top, "Hidden");
    hidden->SetActive(false);
    auto* mesh = hidden->AddComponent<engine::MeshRenderer>();
    auto* own = top->AddComponent<engine::MeshRenderer>();
    XUtility::SetVisibleRecursively(top, false);
    EXPECT_FALSE(mesh->enabled());
    EXPECT_FALSE(own->enabled());
    own->SetEnabled(true);
    int renderers = 0;
    XUtility::ForEachObjectInHierarchy<engine::MeshRenderer>([&](engine::MeshRenderer*) { ++renderers; });
    EXPECT_EQ(renderers, 1);  // the inactive one is not found

    ASSERT_TRUE(engine::LayerMask::Define(9, "Hero"));
    XUtility::SetLayerRecursively(top, "Hero");
    EXPECT_EQ(a->transform()->GetChild(0)->gameObject()->layer(), 9);
}

TEST_F(XUtilityTest, ChildInstancesAndComponents) {
    GameObject* parent = GameObject::Create("List");
    parent->SetLayer(5);
    GameObject* model = GameObject::Create("Row");
    model->transform()->SetLocalPosition({3, 4, 5});
    GameObject* copy = XUtility::AddChild(parent, model);
    EXPECT_EQ(copy->name(), "Row(Clone)");
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    EXPECT_EQ(copy->transform()->localPosition(), engine::Vector3::zero());
    EXPECT_EQ(copy->layer(), 5);
    EXPECT_EQ(XUtility::AddChild(nullptr, model)->transform()->localPosition(), (engine::Vector3{3, 4, 5}));

    Marker* m = XUtility::AddMissingComponent<Marker>(copy);
    EXPECT_EQ(ComponentExtensions::rectTransform(m), nullptr);
    auto* rect = copy->AddComponent<engine::RectTransform>();
    EXPECT_EQ(ComponentExtensions::rectTransform(m), rect);
    EXPECT_EQ(XUtility::AddMissingComponent<Marker>(copy), m);
    Child(parent, "Plain");
    EXPECT_EQ(XUtility::GetComponentsInChildren<Marker>(parent), (std::vector<Marker*>{m, nullptr}));
    GameObject* made = XUtility::FindOrCreateGameObject(parent, "Made");
    EXPECT_EQ(XUtility::FindOrCreateGameObject(parent, "Made"), made);
}

TEST(XUtility, NamesGeometryAndTexts) {
    EXPECT_EQ(XUtility::CutNameCloneMark("Tower(Clone)"), "Tower");
    EXPECT_EQ(XUtility::CutNameCloneMark("Tower (Clone)"), "Tower");
    EXPECT_EQ(XUtility::CutNameCloneMark("  Tower  "), "Tower");
    EXPECT_EQ(XUtility::CutNameCloneMark("(Clone)"), "");

    const engine::Vector3 p0{0, 0, 0}, p1{1, 2, 0}, p2{3, 1, 1}, p3{4, 0, 2};
    EXPECT_EQ(XUtility::Draw4PointBezier(p0, p1, p2, p3, 0), p0);
    EXPECT_EQ(XUtility::Draw4PointBezier(p0, p1, p2, p3, 1), p3);
    EXPECT_EQ(XUtility::Draw3PointBezier(p0, p1, p2, 0), p0);
    EXPECT_EQ(XUtility::Draw3PointBezier(p0, p1, p2, 1), p2);
    EXPECT_EQ(XUtility::Clamp({-1, 5, 2}, {0, 0, 0}, {3, 3, 3}), (engine::Vector3{0, 3, 2}));
    EXPECT_EQ(XUtility::ComputeTextureCoordByArea(256, 256, {0, 0, 256, 256}), (XUtility::Rect{0, 0, 1, 1}));
    EXPECT_EQ(XUtility::ComputeTextureCoordByArea(256, 256, {0, 0, 128, 128}), (XUtility::Rect{0, 0.5f, 0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(ComponentExtensions::Remap(5, 0, 10, 100, 200), 150);

    EXPECT_EQ(XUtility::encodeUTF8("\xC3\xA9"), "\xC3\x83\xC2\xA9");
    EXPECT_EQ(XUtility::decodeUTF8("\xC3\x83\xC2\xA9"), "\xC3\xA9");
    EXPECT_EQ(XUtility::FileURI("file:///a/b"), "file:///a/b");
    EXPECT_EQ(XUtility::HttpURI("host/x"), "http://host/x");
}

struct Inner {
    int16_t s = 0;
    std::string text;
    template <class V>
    static void VisitFields(V& v, Inner& r) {
        v("text", r.text);
        v("s", r.s);
    }
};

enum class Kind : int32_t { A = 1, B = 2 };

struct Pair {
    int32_t b = 0;
    bool a = false;
    template <class V>
    static void VisitFields(V& v, Pair& r) {
        v("b", r.b);
        v("a", r.a);
    }
};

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
    EXPECT_EQ(stream.bytes, (std::vector<uint8_t>{0x01, 0x01, 0x00, 0x00, 0x00}));
    EXPECT_EQ(stream.position, 5u);

    Wide w;
    w.u8 = 200;
    w.ch = u'\u00e9';
    w.i64 = -2;
    w.f = 1.5f;
    w.d = -0.25;
    w.kind = Kind::B;
    w.inner.s = -3;
    w.inner.text = std::string(130, 'x');
    auto bytes = XUtility::Serialize(w);
    // ch (2 bytes), d (8), f (4), i64 (8), inner: s (2), text (2-byte length + 130), kind (4), u8 (1)
    ASSERT_EQ(bytes.bytes.size(), 2u + 8 + 4 + 8 + 2 + 2 + 130 + 4 + 1);
    EXPECT_EQ(bytes.bytes[0], 0xC3);
    EXPECT_EQ(bytes.bytes[22], 0xFD);  // inner.s, little-endian -3
    EXPECT_EQ(bytes.bytes[24], 0x82);  // 130 as a 7-bit length: 82 01
    EXPECT_EQ(bytes.bytes[25], 0x01);

    // Read back after a prefix of other bytes.
    xrecord::MemoryStream s;
    s.bytes = {0xAA, 0xBB};
    s.bytes.insert(s.bytes.end(), bytes.bytes.begin(), bytes.bytes.end());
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
    EXPECT_THROW(XUtility::Deserialize<Pair>(s, 0), xrecord::RecordError);
    EXPECT_THROW(XUtility::Deserialize<Pair>(s, 9), xrecord::RecordError);
    xrecord::MemoryStream text;
    text.bytes = {0x00, 0x00, 0xFF, 0x7F};  // inner.s, then a text claiming 16383 bytes
    EXPECT_THROW(XUtility::Deserialize<Inner>(text, 0), xrecord::RecordError);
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
    engine::Time::SetTimeScale(0);
    int done = 0;
    XUtility::Play(animation, "open", false, [&] { ++done; });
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
    for (int i = 0; i < 20; ++i) Tick(0.05);
    EXPECT_EQ(done, 1);
}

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

}  // namespace
