// Rich text with links and inline pictures: the link rewrite and its vertex indices, the boxes
// of a link (two when it wraps) and clicks on them, pictures on pooled child images.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ui/LinkImageText.h"
#include "core/ui/UIController.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "support/ui/PanelKit.h"
#include "tests/core/ui/PlainPanel.h"

namespace {

using testsupport::PanelKit;

using coreuitest::Plain;

// Opens a panel with one rich text and two ready-made child images, and collects the target of
// each clicked link in order.
class RichText : public ::testing::Test {
protected:
    RichText() {
        kit.Register(UIPanel::Mail, PanelRootKind::Sorted, [](engine::UINode& root) {
            root.Add<Plain>();
            engine::UINode text = root.Child("Text").Size(600, 200);
            auto* t = text.Add<LinkImageText>();
            // A glyph is 20 pixels wide at this size, so the 600-pixel text holds 30 characters a
            // line and the short link test stays on one line.
            t->fontSize = 20;
            // These children serve as the first two pool images. Their 10 by 10 size differs from
            // the pictures' sizes, so a resize can be seen.
            text.Image("Pic0").Size(10, 10);
            text.Image("Pic1").Size(10, 10);
        });
        kit.LoadPanels();
        kit.Open(UIPanel::Mail);
        kit.Step();
        text = kit.Find("Mail/Text")->GetComponent<LinkImageText>();
        text->onHrefClick().AddListener([this](const std::string& target) { clicked.push_back(target); });
    }
    ~RichText() override { engine::Resources::Clear(); }
    // The screen point of a local point of the text.
    engine::Vector2 Screen(engine::Vector2 local) {
        engine::Canvas* canvas = text->rectTransform()->canvas()->rootCanvas();
        // The placement is brought up to date first, because the conversion goes through the
        // canvas's transform and camera.
        canvas->UpdatePlacement();
        return engine::RectTransformUtility::WorldToScreenPoint(canvas->eventCamera(),
                                                                text->transform()->TransformPoint(local.xy0()));
    }
    // Setting the text is not enough: the frame after it rebuilds the output, link boxes and
    // pictures that the tests read.
    void Show(const std::string& value) {
        text->SetText(value);
        kit.Step();
    }
    PanelKit kit;
    LinkImageText* text = nullptr;
    std::vector<std::string> clicked;
};

TEST_F(RichText, LinkIsRewrittenMeasuredAndClicked) {
    Show("See <a href=page1>the rules</a>.");
    EXPECT_EQ(text->m_OutputText, "See <color=#0041FF>the rules</color>.");
    ASSERT_EQ(text->m_HrefInfos.size(), 1u);
    const LinkImageText::HrefInfo& link = text->m_HrefInfos[0];
    // Four vertices belong to each character of the rewritten text, tags included. See with its
    // space is 4 characters and the color tag 15, so the link starts at 19 * 4 = 76.
    EXPECT_EQ(link.startIndex, 76);
    // The index of the last vertex, inclusive: the 9 characters of the link end at character 27,
    // and 27 * 4 + 3 = 111.
    EXPECT_EQ(link.endIndex, 111);
    EXPECT_EQ(link.name, "page1");
    ASSERT_EQ(link.boxes.size(), 1u);
    EXPECT_EQ(link.boxes[0].width, 9 * 20);  // nine letters of 20 pixels
    kit.ClickAt(Screen(link.boxes[0].center()));
    EXPECT_EQ(clicked, (std::vector<std::string>{"page1"}));
    // Words outside the link raise nothing.
    const engine::UIVertex& see = text->geometry().vertices()[0];
    // Vertex 0 is a corner of the first letter; 5 pixels right and down from it lies inside that
    // 20-pixel glyph.
    kit.ClickAt(Screen({see.position.x + 5, see.position.y - 5}));
    EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(RichText, WrappedLinkHasTwoBoxesAndEitherIsClickable) {
    text->rectTransform()->SetSizeDelta({200, 200});  // ten characters a line
    Show("Read <a href=https://example.com/help>the long help</a> now");
    ASSERT_EQ(text->m_HrefInfos.size(), 1u);
    const auto& boxes = text->m_HrefInfos[0].boxes;
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_LT(boxes[1].y, boxes[0].y);  // the second line is lower
    // Each box is clicked once and both report the same target, so the expected list holds it
    // twice.
    for (const engine::Rect& box : boxes) kit.ClickAt(Screen(box.center()));
    EXPECT_EQ(clicked, (std::vector<std::string>{"https://example.com/help", "https://example.com/help"}));
}

TEST_F(RichText, PicturesUsePooledImagesOverTheirPlaceholders) {
    // The pointer is kept so that later checks can compare the sprite itself, since a second
    // sprite will carry the same name.
    auto gem = std::make_shared<engine::Sprite>("UI/Sprite/gem");
    engine::Resources::Add("UI/Sprite/gem", gem);
    engine::Resources::Add("UI/Sprite/gold", std::make_shared<engine::Sprite>("UI/Sprite/gold"));
    engine::Image* pic0 = kit.Find("Mail/Text/Pic0")->GetComponent<engine::Image>();
    engine::Image* pic1 = kit.Find("Mail/Text/Pic1")->GetComponent<engine::Image>();

    Show("A<quad name=UI/Sprite/gem size=30 width=1 />B<quad name=UI/Sprite/gold size=20 width=1 />");
    EXPECT_EQ(text->m_ImagesPool.size(), 2u);
    EXPECT_EQ(pic0->sprite(), gem);
    EXPECT_EQ(pic1->spriteName(), "UI/Sprite/gold");
    // The size attribute sets both sides, so the image grows from 10 to 30.
    EXPECT_EQ(pic0->rectTransform()->sizeDelta(), (engine::Vector2{30, 30}));
    EXPECT_TRUE(pic0->enabled() && pic1->enabled());
    // The picture sits over its placeholder, whose glyph has collapsed to a point.
    const auto& verts = text->geometry().vertices();
    // The letter A is glyph 0 and the placeholder glyph 1, so its vertices start at 4. Corners 0
    // and 2 are opposite, and equal positions mean a glyph without area.
    EXPECT_EQ(verts[4 * 1 + 0].position, verts[4 * 1 + 2].position);
    // Half of the 30-pixel width is added, because the image is placed by its centre and the
    // vertex marks the left edge.
    EXPECT_EQ(pic0->rectTransform()->anchoredPosition().x, verts[4 * 1].position.x + 15);

    // A shown sprite name keeps its sprite; a third picture makes a third image.
    auto other = std::make_shared<engine::Sprite>("UI/Sprite/gem");
    // The same key now leads to another sprite. Pic0 already shows that name and keeps the old
    // one, while the new third image loads the replacement.
    engine::Resources::Add("UI/Sprite/gem", other);
    Show(
        "<quad name=UI/Sprite/gem size=30 width=1 /><quad name=UI/Sprite/gold size=20 width=1 />"
        "<quad name=UI/Sprite/gem size=10 width=1 />");
    EXPECT_EQ(pic0->sprite(), gem);
    // Both ready-made children are in use, so the text has to create an image under itself.
    ASSERT_EQ(text->m_ImagesPool.size(), 3u);
    engine::Image* third = text->m_ImagesPool[2].Get();
    EXPECT_EQ(third->gameObject()->name(), "image");
    EXPECT_EQ(third->transform()->parent(), text->transform());
    EXPECT_EQ(third->sprite(), other);

    // One picture: the images beyond it are disabled.
    Show("Only <quad name=UI/Sprite/gold size=20 width=1 />");
    // Pool images are handed out in order: Pic0 now shows gold instead of gem. The spare ones stay
    // in the pool, disabled, for a later text.
    EXPECT_TRUE(pic0->enabled());
    EXPECT_EQ(pic0->spriteName(), "UI/Sprite/gold");
    EXPECT_FALSE(pic1->enabled());
    EXPECT_FALSE(third->enabled());
}

TEST_F(RichText, PlainTextIsLaidOutUnchanged) {
    Show("Nothing special here");
    EXPECT_EQ(text->m_OutputText, "Nothing special here");
    EXPECT_TRUE(text->m_HrefInfos.empty());
    EXPECT_TRUE(text->m_ImagesVertexIndex.empty());
    // 20 characters, spaces included, with 4 vertices each make 80.
    EXPECT_EQ(text->geometry().currentVertCount(), 20 * 4);
    EXPECT_TRUE(text->m_ImagesPool.empty());  // the pool is filled by the first picture
}

}  // namespace
