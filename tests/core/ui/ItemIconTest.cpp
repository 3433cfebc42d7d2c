// Item cells: the picture by item type (hero portrait with quality frame and stars, heads and
// frames, the normal picture), amounts, name and description, the press box; an item without a
// row; the plain CommonIcon.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "config/ConfigFixture.h"
#include "core/ResManager.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/ItemPicture.h"
#include "core/ui/Tips.h"
#include "core/ui/UIController.h"
#include "core/ui/UIManager.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Touch.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "support/ui/PanelKit.h"
#include "tests/core/ui/PlainPanel.h"

namespace {

using testsupport::PanelKit;

using coreuitest::Plain;

// The hero manager: hero 7 is not owned, so its frame is the locked hero's.
class Looks : public UIHeroLookSource {
public:
    // Mutable so that the const lookup below can record every hero id it is asked for.
    mutable std::vector<int32_t> asked;
    // Builds the frame name from the id, so hero 7 gives quality_lock_7, a name the fixture
    // registers as a sprite. A lookup with the item id 50 would give quality_lock_50 and fail the
    // name check.
    std::string HeroQualityFrame(int32_t heroId) const override {
        asked.push_back(heroId);
        return "quality_lock_" + std::to_string(heroId);
    }
};

// Opens a Shop panel with three cells, Full, Plain and Hinted, over a small item table. Full and
// Hinted share one description box. Table, sprites and look source are process-wide or held by
// pointer, so the constructor sets them up before the panel opens and the destructor takes them
// back.
class ItemCells : public ::testing::Test {
protected:
    ItemCells() {
        ResManager::Config = tabletest::Prepared([](table::ConfigTables& t) {
            // Hands back a reference to the row just appended. Finish changing that row before the
            // next add, because growing the table may move the rows.
            auto add = [&](int32_t id, int32_t type, std::string icon) -> table::ItemDefine& {
                table::ItemDefine& row = t.Item.emplace_back();
                row.id = id;
                row.item_type = type;
                row.Icon = std::move(icon);
                // Name and Desc hold text keys, not texts. Item 1 has the key Item_Name_1, which
                // is given the text Gold further down.
                row.Name = "Item_Name_" + std::to_string(id);
                row.Desc = "Item_Desc_" + std::to_string(id);
                return row;
            };
            add(1, 1, "icon_gold");
            // Item 50 is not the hero itself: param_int names hero 7, and the tests expect three
            // stars, the first entry of param_int_list. The second entry, 9, is more than the five
            // star images, so reading it by mistake could not pass for 3.
            table::ItemDefine& hero = add(50, 13, "hero_7");
            hero.param_int = 7;
            hero.param_int_list = {3, 9};
            add(901, 15, "frame_901");
        });
        // The resource key carries the UI/Sprite/ path while the sprite itself has the short name,
        // and spriteName() is compared with the short one.
        for (const char* s : {"icon_gold", "hero_7", "frame_901", "quality_lock_7", "quality_a", "quality_b", "tower"})
            engine::Resources::Add(std::string("UI/Sprite/") + s, std::make_shared<engine::Sprite>(s));
        kit.Register(UIPanel::Shop, PanelRootKind::Sorted, [](engine::UINode& root) {
            root.Add<Plain>();
            // A full cell: hero parts, head picture, texts under "Tips", a press box.
            engine::UINode full = root.Image("Full").Size(100, 100).Pos(-300, 0);
            // Count, Tips/Name and Tips/Info are not assigned to the cell below; it has to find
            // them by these names. Renaming a node here breaks the defaults test.
            full.Text("Count");
            full.Child("Tips").Text("Name");
            full.Find("Tips").Text("Info");
            engine::UINode hero = full.Image("Hero");
            engine::UINode quality = full.Image("Quality");
            engine::UINode stars = full.Child("Stars");
            for (int i = 0; i < 5; ++i) stars.Image("Star" + std::to_string(i));
            engine::UINode head = full.Image("Head");
            // The box starts hidden and stands above the cells, so a press has to switch it on.
            engine::UINode box = root.Child("Box").Pos(0, 300).Active(false);
            auto* tips = box.Add<ItemIconTips>();
            tips->ItemName = box.Text("Name").Get<engine::Text>();
            // Content starts inactive on purpose: the press test then proves that the box switches
            // it on itself.
            tips->ItemContent = box.Text("Content").Active(false).Get<engine::Text>();
            // Total and Include start active, the opposite of Content, so the press test can see
            // the box hide them.
            tips->TotalGo = box.Child("Total").gameObject();
            tips->IncludeGo = box.Child("Include").gameObject();
            auto* cell = full.Add<ItemIcon>();
            cell->Image_Hero = hero.Get<engine::Image>();
            cell->Image_HeroQuility = quality.Get<engine::Image>();
            // The star field takes the first star, not its parent. The other four are its siblings
            // under Stars.
            cell->HeroStarGo = stars.Find("Star0").gameObject();
            cell->HeadImage = head.Get<engine::Image>();
            // Without this link a press on the cell would have no box to open.
            cell->ItemIconTips = tips;
            // A plain cell: its own picture and one text.
            engine::UINode plain = root.Image("Plain").Size(100, 100);
            // This cell has no Tips child and no hero or head image, so its name text stays null
            // and every picture falls back to its own image.
            plain.Text("Count");
            plain.Add<ItemIcon>();
            // A cell with a press hint: no description box on press.
            engine::UINode hinted = root.Image("Hinted").Size(100, 100).Pos(300, 0);
            hinted.Text("Count");
            // The press component is what makes this cell different: it has the same box as Full,
            // yet must not open it.
            hinted.Add<UIButtonPress>();
            hinted.Add<ItemIcon>()->ItemIconTips = tips;
        });
        // Panels are registered first, then loaded, then opened. Texts and the look source are in
        // place before the panel opens.
        kit.LoadPanels();
        // Only item 1 gets texts, so tests that compare a name or description use that item.
        kit.SetTexts({{"Item_Name_1", "Gold"}, {"Item_Desc_1", "Shiny coins"}});
        kit.ui().SetHeroLookSource(&looks);
        kit.Open(UIPanel::Shop);
        // One frame lets the opened panel's components start before the tests use the cells.
        kit.Step();
        full = kit.Find("Shop/Full")->GetComponent<ItemIcon>();
        plain = kit.Find("Shop/Plain")->GetComponent<ItemIcon>();
    }
    // The look source is detached here because looks is declared after kit and so is destroyed
    // before it; the UI manager would otherwise keep a pointer to a dead object.
    ~ItemCells() override {
        kit.ui().SetHeroLookSource(nullptr);
        ResManager::Config = nullptr;
        engine::Resources::Clear();
    }
    // A picture can be hidden by disabling the image or by deactivating its object or a parent.
    // Checking both keeps the tests independent of the way a part was hidden.
    static bool Shown(const engine::Image* image) {
        return image->enabled() && image->gameObject()->activeInHierarchy();
    }
    // Counts the stars by their own active flag, ignoring their parents. Item 50 gives 3 of 5, and
    // a following item 1 must give 0, which hiding only the Stars parent would not achieve.
    int ActiveStars() {
        int n = 0;
        engine::Transform* stars = kit.Find("Shop/Full/Stars")->transform();
        for (int i = 0; i < stars->childCount(); ++i) n += stars->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }
    PanelKit kit;
    Looks looks;
    ItemIcon* full = nullptr;
    ItemIcon* plain = nullptr;
};

TEST_F(ItemCells, DefaultsComeFromTheCellsOwnParts) {
    EXPECT_EQ(plain->m_image_icon, kit.Find("Shop/Plain")->GetComponent<engine::Image>());
    EXPECT_EQ(plain->m_text_count, kit.Find("Shop/Plain/Count")->GetComponent<engine::Text>());
    // Plain has no Tips/Name child, and a missing part is left null instead of failing.
    EXPECT_EQ(plain->m_text_name, nullptr);
    EXPECT_EQ(full->m_text_name, kit.Find("Shop/Full/Tips/Name")->GetComponent<engine::Text>());
    EXPECT_EQ(full->m_text_info, kit.Find("Shop/Full/Tips/Info")->GetComponent<engine::Text>());
}

TEST_F(ItemCells, HeroItemShowsPortraitFrameAndStars) {
    full->UpdateIcon(50, 1);
    EXPECT_TRUE(Shown(full->Image_Hero));
    EXPECT_EQ(full->Image_Hero->spriteName(), "hero_7");
    EXPECT_TRUE(Shown(full->Image_HeroQuility));
    EXPECT_EQ(full->Image_HeroQuility->spriteName(), "quality_lock_7");
    // Exactly one question, for hero 7: the cell passes param_int and not the item id, and does
    // not ask twice in one update.
    EXPECT_EQ(looks.asked, (std::vector<int32_t>{7}));
    EXPECT_EQ(ActiveStars(), 3);
    // The portrait replaces the normal picture, so the two are never up together for a hero item.
    EXPECT_FALSE(Shown(full->m_image_icon));
    EXPECT_FALSE(Shown(full->HeadImage));

    // Without a portrait the hero's icon is the normal picture.
    plain->UpdateIcon(50, 2);
    // Plain has neither a portrait nor a frame image, so the same item 50 must still be visible
    // through its own image.
    EXPECT_TRUE(Shown(plain->m_image_icon));
    EXPECT_EQ(plain->m_image_icon->spriteName(), "hero_7");
}

TEST_F(ItemCells, FrameItemUsesTheHeadPictureAndAmountsAreTexts) {
    // Item 901 has type 15, which goes to the head picture when the cell has one.
    full->UpdateIcon(901, 1);
    EXPECT_TRUE(Shown(full->HeadImage));
    EXPECT_EQ(full->HeadImage->spriteName(), "frame_901");
    EXPECT_FALSE(Shown(full->m_image_icon));
    EXPECT_FALSE(Shown(full->Image_Hero));

    // An amount of 0 is written as 0 and not left blank. The switch from item 901 also shows that
    // the head picture is taken down again.
    full->UpdateIcon(1, 0);
    EXPECT_TRUE(Shown(full->m_image_icon));
    EXPECT_FALSE(Shown(full->HeadImage));
    EXPECT_EQ(full->m_text_count->text(), "0");
    EXPECT_EQ(full->m_text_name->text(), "Gold");
    EXPECT_EQ(full->m_text_info->text(), "Shiny coins");
    // UpdateCount puts an x before the number, unlike UpdateIcon, which writes the bare amount: 3
    // becomes x3 here, while 0 stayed 0 above.
    full->UpdateCount(3);
    EXPECT_EQ(full->m_text_count->text(), "x3");
    // The overload taking a model goes the same way as the one with two numbers, and a negative
    // amount is written as it is.
    full->UpdateIcon(ItemModel{1, -1});
    EXPECT_EQ(full->m_text_count->text(), "-1");
    EXPECT_TRUE(kit.Find("Shop/Plain")->activeSelf());
}

TEST_F(ItemCells, TheRuleWithoutTheHeadPictureAndAReusedCell) {
    full->UpdateIcon(50, 1);
    // An assertion, because the check for zero stars below would mean nothing if none had been
    // shown.
    ASSERT_EQ(ActiveStars(), 3);
    // A cell that showed a hero keeps none of its stars for the next item.
    full->UpdateIcon(1, 1);
    EXPECT_EQ(ActiveStars(), 0);
    EXPECT_FALSE(Shown(full->Image_HeroQuility));
    // The sign-in days show a frame by its plain icon.
    const ItemPictureParts parts{full->m_image_icon, full->Image_Hero, full->Image_HeroQuility, full->HeroStarGo,
                                 full->HeadImage};
    // The last argument turns the head picture off for this call, so item 901 lands in the normal
    // picture although a head image is passed.
    ShowItemPicture(*full, parts, ItemRowOf(901), false);
    EXPECT_TRUE(Shown(full->m_image_icon));
    EXPECT_EQ(full->m_image_icon->spriteName(), "frame_901");
    EXPECT_FALSE(Shown(full->HeadImage));
    // Without that argument the head picture is used again. The same parts swap over, which shows
    // that the earlier call left nothing behind.
    ShowItemPicture(*full, parts, ItemRowOf(901));
    EXPECT_TRUE(Shown(full->HeadImage));
    EXPECT_FALSE(Shown(full->m_image_icon));
}

// Counts the times its object went out of sight.
class Disables : public engine::MonoBehaviour {
public:
    int count = 0;

protected:
    // Runs when the object is deactivated, even if it is activated again within the same call. A
    // check of the final state would miss such a flicker; this count does not.
    void OnDisable() override { ++count; }
};

TEST_F(ItemCells, AShownPartStaysShownThroughTheNextItemAndSharedPartsEndShown) {
    // A reused cell showing another hero keeps its portrait and frame up all along.
    full->UpdateIcon(50, 1);
    // The counters are attached after the first update, so only what later updates do is counted.
    auto* heroOff = full->Image_Hero->gameObject()->AddComponent<Disables>();
    auto* frameOff = full->Image_HeroQuility->gameObject()->AddComponent<Disables>();
    // The same hero item with another amount. Hiding all parts first and then showing the right
    // ones would raise both counters to 1.
    full->UpdateIcon(50, 2);
    EXPECT_EQ(heroOff->count, 0);
    EXPECT_EQ(frameOff->count, 0);
    EXPECT_TRUE(Shown(full->Image_Hero));
    full->UpdateIcon(1, 1);
    // The first real change away from a hero hides the portrait, and does so once.
    EXPECT_EQ(heroOff->count, 1);
    EXPECT_FALSE(Shown(full->Image_Hero));

    // One image passed for two parts shows whenever either is the one shown.
    engine::Image* hero = full->Image_Hero;
    engine::Image* head = full->HeadImage;
    struct Case {
        ItemPictureParts parts;
        int32_t item;
        engine::Image* shown;
    };
    // The parts are listed as normal picture, portrait, frame, stars, head. In the first row one
    // image is both normal picture and head: item 901 hides the first role and shows the second,
    // so hiding must not win over showing.
    const Case cases[] = {
        {{head, nullptr, nullptr, nullptr, head}, 901, head},  // the head is also the plain picture
        {{head, nullptr, nullptr, nullptr, head}, 1, head},
        {{nullptr, hero, hero, nullptr, nullptr}, 50, hero},  // the portrait is also the frame
        {{hero, hero, nullptr, nullptr, nullptr}, 1, hero},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // A null row hides every part passed in. Each case thus starts from a hidden image and
        // cannot pass on what the case before it left visible.
        ShowItemPicture(*full, c.parts, nullptr);
        ASSERT_FALSE(Shown(c.shown));
        ShowItemPicture(*full, c.parts, ItemRowOf(c.item));
        EXPECT_TRUE(Shown(c.shown));
    }
}

TEST_F(ItemCells, ItemWithoutARowShowsNoPictureAndLogs) {
    // Fills the cell with a real item first, so that there is a picture and the name Gold to be
    // cleared.
    full->UpdateIcon(1, 5);
    base::LogCapture log;
    full->UpdateIcon(4242, 2);
    EXPECT_FALSE(Shown(full->m_image_icon));
    EXPECT_FALSE(Shown(full->Image_Hero));
    EXPECT_FALSE(Shown(full->HeadImage));
    // The amount is written even without a row, the name is emptied, and the cell still remembers
    // the id it was given.
    EXPECT_EQ(full->m_text_count->text(), "2");
    EXPECT_EQ(full->m_text_name->text(), "");
    EXPECT_EQ(full->m_item_id, 4242);
    EXPECT_TRUE(log.Contains("item 4242 has no row"));
    // The box ignores it too.
    auto* box = full->ItemIconTips.get();
    // Item 1 fills the box with Gold. The unknown id 4242 and the id 0 must then leave that text
    // alone, neither clearing it nor failing.
    box->UpdateTips(1);
    box->UpdateTips(4242);
    box->UpdateTips(0);
    EXPECT_EQ(box->ItemName->text(), "Gold");
}

TEST_F(ItemCells, PressShowsTheBoxUnlessTheCellHasAHint) {
    full->UpdateIcon(1, 5);
    auto* box = kit.Find("Shop/Box");
    box->SetActive(false);
    kit.Step();
    const engine::Vector2 at = kit.ScreenCenter("Shop/Full");
    // The finger stays down while the box is checked, because the box is open only for as long as
    // the press lasts.
    engine::Touches::Down(at);
    kit.Step();
    EXPECT_TRUE(box->activeSelf());
    EXPECT_EQ(full->ItemIconTips->ItemName->text(), "Gold");
    // Was built inactive, so the box must have activated it; the two nodes after it were built
    // active and must have been hidden.
    EXPECT_TRUE(full->ItemIconTips->ItemContent->gameObject()->activeSelf());
    EXPECT_FALSE(kit.Find("Shop/Box/Total")->activeSelf());
    EXPECT_FALSE(kit.Find("Shop/Box/Include")->activeSelf());
    engine::Touches::Up(at);
    kit.Step();
    // One frame after the release the box is gone again.
    EXPECT_FALSE(box->activeSelf());

    kit.Hold("Shop/Hinted", 0.2f);
    EXPECT_FALSE(box->activeSelf());
    const engine::Vector2 hinted = kit.ScreenCenter("Shop/Hinted");
    engine::Touches::Down(hinted);
    kit.Step();
    // Checked with the finger still down. After a release the box is closed for an ordinary cell
    // as well, so only this moment tells the two apart.
    EXPECT_FALSE(box->activeSelf());
    engine::Touches::Up(hinted);
    kit.Step();
}

TEST(CommonCell, InitFillsAndTheClickRunsTheLatestAction) {
    PanelKit kit;
    engine::Resources::Add("UI/Sprite/tower", std::make_shared<engine::Sprite>("tower"));
    engine::Resources::Add("UI/Sprite/quality_a", std::make_shared<engine::Sprite>("quality_a"));
    kit.Register(UIPanel::Rename, PanelRootKind::Sorted, [](engine::UINode& root) {
        root.Add<Plain>();
        engine::UINode cell = root.Button("Cell").Size(100, 100);
        auto* icon = cell.Add<CommonIcon>();
        // The child parts do not take raycasts, so a tap in the middle of the cell reaches the
        // button beneath them.
        icon->m_image_icon = cell.Image("Icon").Raycast(false).Get<engine::Image>();
        icon->Image_Lock = cell.Image("Lock").Raycast(false).Get<engine::Image>();
        icon->Image_Quality = cell.Image("Quality").Raycast(false).Get<engine::Image>();
        icon->m_text_name = cell.Text("Name").Raycast(false).Get<engine::Text>();
        icon->m_text_info = cell.Text("Info").Raycast(false).Get<engine::Text>();
    });
    kit.LoadPanels();
    kit.Open(UIPanel::Rename);
    kit.Step();
    auto* icon = kit.Find("Rename/Cell")->GetComponent<CommonIcon>();
    // Both actions capture these counters by reference, and the cell keeps the second action until
    // the click, so the counters must live that long.
    int first = 0, second = 0;
    icon->Init(
        "tower", "Arrow tower", "Lv 3", [&] { ++first; }, "quality_a");
    EXPECT_EQ(icon->m_image_icon->spriteName(), "tower");
    // The lock image receives the same sprite as the icon, so it needs no name of its own.
    EXPECT_EQ(icon->Image_Lock->spriteName(), "tower");
    EXPECT_EQ(icon->Image_Quality->spriteName(), "quality_a");
    EXPECT_EQ(icon->m_text_name->text(), "Arrow tower");
    EXPECT_EQ(icon->m_text_info->text(), "Lv 3");
    // A second Init on the same cell has to replace the click action. If it added one, the click
    // below would leave both counters at 1 instead of 0 and 1.
    icon->Init(
        "tower", "Arrow tower", "Lv 4", [&] { ++second; }, "");
    EXPECT_EQ(icon->Image_Quality->spriteName(), "quality_a");  // an empty name keeps the frame
    EXPECT_TRUE(kit.Click("Rename/Cell"));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // The registered sprites are shared by the whole process, so they are dropped before the next
    // test.
    engine::Resources::Clear();
}

}  // namespace
