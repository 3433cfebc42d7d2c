#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/UIFixture.h"

using namespace engine;

namespace {

TextSettings Box(float width, float height, int32_t size = 10) {
    TextSettings s;
    s.fontSize = size;
    s.rect = Rect(0, -height, width, height);  // top-left at the origin
    return s;
}

Vector3 Vertex(const VertexHelper& vh, int32_t i) {
    UIVertex v;
    vh.PopulateUIVertex(v, i);
    return v.position;
}

}  // namespace

TEST(TextGeometryTest, FourVerticesPerCharacterWithAFixedAdvance) {
    VertexHelper vh;
    const TextLayout l = GenerateText("ab c", Box(100, 100), &vh);
    EXPECT_EQ(l.characterCount, 4);
    EXPECT_EQ(vh.currentVertCount(), 16);
    EXPECT_EQ(vh.currentIndexCount(), 24);
    // Character 3 ("c") spans x 30..40 on the first line (y 0..-10): TL, TR, BR, BL.
    EXPECT_EQ(Vertex(vh, 12), (Vector3{30, 0, 0}));
    EXPECT_EQ(Vertex(vh, 13), (Vector3{40, 0, 0}));
    EXPECT_EQ(Vertex(vh, 14), (Vector3{40, -10, 0}));
    EXPECT_EQ(Vertex(vh, 15), (Vector3{30, -10, 0}));
    // Code points, not bytes.
    EXPECT_EQ(CharacterCount("宝箱x"), 3);
}

TEST(TextGeometryTest, TagsGetDegenerateQuadsAndAQuadIsAPlaceholder) {
    VertexHelper vh;
    const std::string text = "a<color=#0041FF>bc</color><quad name=gold size=20 width=1.5 />d";
    const TextLayout l = GenerateText(text, Box(500, 100), &vh);
    ASSERT_EQ(vh.currentVertCount(), 4 * l.characterCount);
    // "b" is character 16 and follows "a" at once: the 15 tag characters take no room.
    EXPECT_EQ(Vertex(vh, 4 * 16).x, 10);
    const Vector3 tagTL = Vertex(vh, 4 * 1), tagBR = Vertex(vh, 4 * 1 + 2);
    EXPECT_EQ(tagTL.x, tagBR.x);
    EXPECT_EQ(tagTL.y, tagBR.y);
    // The placeholder (first character of the quad tag) is 30 wide, 20 high, after "abc".
    const int32_t quad = static_cast<int32_t>(text.find("<quad"));
    EXPECT_EQ(Vertex(vh, 4 * quad).x, 30);
    EXPECT_EQ(Vertex(vh, 4 * quad + 1).x, 60);
    EXPECT_EQ(Vertex(vh, 4 * quad).y - Vertex(vh, 4 * quad + 3).y, 20);
    // "d" comes after the placeholder; the line is as high as the placeholder.
    EXPECT_EQ(Vertex(vh, 4 * (l.characterCount - 1)).x, 60);
    EXPECT_EQ(l.height, 20);
    // The colour tag colours its characters.
    UIVertex b;
    vh.PopulateUIVertex(b, 4 * 16);
    EXPECT_NEAR(b.color.b, 1.0f, 1e-6);
    EXPECT_NEAR(b.color.r, 0.0f, 1e-6);
}

TEST(TextGeometryTest, WrapsAtTheRectangleWidthBetweenWords) {
    struct Case {
        const char* text;
        float width;
        int32_t lines;
    } cases[] = {
        {"aaa bbb", 70, 1},   // 7 characters fit exactly
        {"aaa bbb", 60, 2},   // "bbb" moves down
        {"aaaaaaaa", 30, 3},  // a long word is broken
        {"a\nb", 500, 2},    {"", 100, 1},
    };
    for (const Case& c : cases) {
        TextSettings s = Box(c.width, 1000);
        EXPECT_EQ(GenerateText(c.text, s, nullptr).lineCount, c.lines) << c.text << " at " << c.width;
    }
    // The word that wraps starts the second line at the left edge.
    VertexHelper vh;
    GenerateText("aaa bbb", Box(60, 1000), &vh);
    EXPECT_EQ(Vertex(vh, 4 * 4), (Vector3{0, -10, 0}));
    // Overflow keeps one line.
    TextSettings s = Box(60, 1000);
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(GenerateText("aaa bbb", s, nullptr).lineCount, 1);
}

TEST(TextGeometryTest, LinesThatDoNotFitAreDroppedUnlessOverflowing) {
    VertexHelper vh;
    GenerateText("aaa bbb ccc", Box(30, 25), &vh);  // room for two lines of 10
    EXPECT_EQ(vh.currentVertCount(), 4 * 8);
    TextSettings s = Box(30, 25);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    vh.Clear();
    GenerateText("aaa bbb ccc", s, &vh);
    EXPECT_EQ(vh.currentVertCount(), 4 * 11);
}

TEST(TextGeometryTest, AlignmentPlacesLinesInTheRectangle) {
    TextSettings s = Box(100, 100);
    s.alignment = TextAnchor::MiddleCenter;
    VertexHelper vh;
    GenerateText("ab", s, &vh);
    EXPECT_EQ(Vertex(vh, 0), (Vector3{40, -45, 0}));
    s.alignment = TextAnchor::LowerRight;
    vh.Clear();
    GenerateText("ab", s, &vh);
    EXPECT_EQ(Vertex(vh, 7), (Vector3{90, -100, 0}));
}

TEST_F(UITest, TextElementRebuildsItsGeometryWhenChanged) {
    UINode n = root.Text("T", "hi", 20);
    auto* t = n.Get<Text>();
    n.Size(100, 40);
    EXPECT_EQ(t->geometry().currentVertCount(), 8);
    t->SetText("hello");
    EXPECT_TRUE(t->verticesDirty());
    Tick();  // rebuilt after LateUpdate
    EXPECT_FALSE(t->verticesDirty());
    EXPECT_EQ(t->geometry().currentVertCount(), 20);
    EXPECT_FLOAT_EQ(t->preferredWidth(), 100);
    EXPECT_FLOAT_EQ(t->preferredHeight(), 20);
    // Changed while hidden, by itself or by its object: rebuilt after the LateUpdate that follows
    // its showing, with no read in between.
    const std::vector<std::function<void(bool)>> hides = {[&](bool on) { t->SetEnabled(on); },
                                                          [&](bool on) { n.Active(on); }};
    for (const auto& show : hides) {
        show(false);
        Tick();
        t->SetText("bye");
        Tick();
        show(true);
        Tick();
        EXPECT_FALSE(t->verticesDirty());
        t->SetText("hello");
        Tick();
    }
}

namespace {

// A text that lays out a rewritten text and collapses the last character, as rich-text widgets do.
class RewritingText : public Text, public IPointerClickHandler {
public:
    int rebuildRequests = 0;
    Vector2 clickedLocal;
    void SetVerticesDirty() override {
        ++rebuildRequests;
        Text::SetVerticesDirty();
    }
    void OnPointerClick(PointerEventData& e) override {
        RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), e.position, e.pressEventCamera(),
                                                                 clickedLocal);
    }

protected:
    void OnPopulateMesh(VertexHelper& vh) override {
        const std::string original = m_Text;
        m_Text = "[" + original + "]";
        Text::OnPopulateMesh(vh);
        m_Text = original;
        UIVertex last;
        vh.PopulateUIVertex(last, vh.currentVertCount() - 1);
        for (int32_t i = vh.currentVertCount() - 4; i < vh.currentVertCount(); ++i) vh.SetUIVertex(last, i);
    }
};

}  // namespace

TEST_F(UITest, DerivedTextsBuildTheirOwnGeometryAndTakeClicks) {
    UINode n = root.Child("Link").Size(200, 40);
    auto* t = n.Add<RewritingText>();
    t->fontSize = 20;
    t->SetText("ab");
    EXPECT_GE(t->rebuildRequests, 1);
    const VertexHelper& vh = t->geometry();
    EXPECT_EQ(vh.currentVertCount(), 16);  // "[ab]"
    UIVertex a, b;
    vh.PopulateUIVertex(a, 12);
    vh.PopulateUIVertex(b, 14);
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(t->text(), "ab");
    Click(Screen(-90, 10));
    EXPECT_NEAR(t->clickedLocal.x, -90, 1e-3);
    EXPECT_NEAR(t->clickedLocal.y, 10, 1e-3);
}

TEST_F(UITest, ATextChangedToOneOfTheSameCellsKeepsItsGeometryAndAnyOtherIsRebuilt) {
    UINode n = root.Text("Countdown", "3.2", 20).Size(60, 40);
    auto* t = n.Get<Text>();
    Tick();
    struct Case {
        const char* to;
        bool rebuilt;
    };
    const std::vector<Case> cases = {
        {"3.1", false},          {"9:9", false},  {"10.0", true},   {"1 0", true},
        {"1\n0", true},          {"<b>", true},   {"é1", true},     {"<color=#f00>1", true},
        {"<color=#0f0>1", true}, {"ab cd", true}, {"ab ce", false}, {"abcde", true},  // wraps otherwise
    };
    for (const Case& c : cases) {
        t->SetText(c.to);
        EXPECT_EQ(t->verticesDirty(), c.rebuilt) << c.to;
        Tick();
        // The geometry kept or rebuilt is the one a fresh layout of the text gives.
        VertexHelper fresh;
        GenerateText(t->text(), t->GetGenerationSettings(), &fresh);
        const auto& kept = t->geometry().vertices();
        ASSERT_EQ(kept.size(), fresh.vertices().size()) << c.to;
        for (size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i].position, fresh.vertices()[i].position) << c.to << " vertex " << i;
            EXPECT_EQ(kept[i].color, fresh.vertices()[i].color) << c.to << " vertex " << i;
        }
    }
}
