// The player info panel over the loaded sample player: the own profile and a visited record
// (statues, line-up, the records the tables lack), the head and frame chooser with its apply,
// markers and tabs, and the copy of the id through the platform bridge.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PlayerPanelsFixture.h"
#include "protocol/meta/profile.h"

namespace playerpanelstest {
namespace {

using VisiPlayer = SprotoType::player::VisiPlayer;

// Tests open the panel either for the player or with a visited record, then read its texts,
// sprites and entries. The static helpers fill a record piece by piece before it is opened.
class InfoPlayerTest : public PlayerPanelsFixture {
protected:
    // Opening without arguments shows the player's own profile. A failed assertion in here leaves
    // only this helper, not the calling test.
    void OpenOwn() {
        ASSERT_NE(kit.Open(UIPanel::InfoPlayer, {}), nullptr);
        kit.Step();
    }
    // The record as argument makes the panel show that player. A second call shows the next record
    // on the same panel, so texts that are not rewritten remain from the one before.
    void OpenVisit(const std::shared_ptr<VisiPlayer>& record) {
        ASSERT_NE(kit.Open(UIPanel::InfoPlayer, {record}), nullptr);
        kit.Step();
    }
    // Has no statues, heroes, techs or line-up, so each test adds just those it is about.
    static std::shared_ptr<VisiPlayer> Visited() {
        auto record = std::make_shared<VisiPlayer>();
        record->uid(77);
        record->name("Visitor");
        record->star_cnt(12);
        record->medal(180);
        record->medal_max(300);
        record->cup_cnt(3);
        record->head_portrait(kHeadStorm);
        record->head_frame(kFrameGold);
        return record;
    }
    // Heroes are keyed by their id, and a second call with the same id replaces the first. A
    // line-up names heroes by this id, so a hero missing here is not shown.
    static void Hero(VisiPlayer& record, int64_t id, int64_t level, int64_t star, int64_t skin) {
        auto hero = std::make_shared<SprotoType::player::Hero>();
        hero->hero_id(id);
        hero->level(level);
        hero->star(star);
        hero->skin(skin);
        record.mutable_heroes().insert_or_assign(id, hero);
    }
    // Keyed by tech type. The panel takes a tower's level from the tech whose type equals the
    // tower type.
    static void Tech(VisiPlayer& record, int64_t type, int64_t level) {
        auto tech = std::make_shared<SprotoType::player::Tech>();
        tech->tech_type(type);
        tech->tech_level(level);
        record.mutable_techs().insert_or_assign(type, tech);
    }
    // Gives the record its one line-up. The first hero that the record holds and the tables know
    // becomes the main hero.
    static void Lineup(VisiPlayer& record, std::vector<int64_t> heroes, std::vector<int64_t> towers) {
        auto set = std::make_shared<SprotoType::player::CardSet>();
        set->heros(std::move(heroes));
        set->towers(std::move(towers));
        record.card_sets(set);
    }
    // The line-up entries after the main hero, as "hero <id> <level>" or "tower <icon> <level>".
    std::vector<std::string> Units() {
        std::vector<std::string> out;
        // The entries are siblings of the towerUnit object. The main hero has its own unit and is
        // not part of this list.
        engine::Transform* parent = Info()->towerUnit->transform()->parent();
        for (int32_t i = 0; i < parent->childCount(); ++i) {
            engine::GameObject* go = parent->GetChild(i)->gameObject();
            // Hidden entries are left out, so a line-up with nothing to show after the main hero
            // gives an empty list.
            if (!go->activeSelf()) continue;
            auto* unit = go->GetComponent<RankUnit>();
            // One unit serves both kinds, and the active hero part decides which icon and level
            // are read.
            if (unit->heroGo->activeSelf())
                out.push_back("hero " + unit->heroIconImage->spriteName() + " " + unit->heroLvText->text());
            else
                out.push_back("tower " + unit->towerIconImage->spriteName() + " " + unit->towerLvText->text());
        }
        return out;
    }
    // The order is total, gold, silver, copper.
    std::vector<std::string> Statues() {
        return {kit.TextOf("InfoPlayer/Window/Statues/Total"), kit.TextOf("InfoPlayer/Window/Statues/Gold"),
                kit.TextOf("InfoPlayer/Window/Statues/Silver"), kit.TextOf("InfoPlayer/Window/Statues/Copper")};
    }
    // Portraits and frames share this one list, so the id alone picks the entry. The result is
    // null when no entry was made for the id.
    HeadFrameIcon* Entry(int32_t id) {
        for (HeadFrameIcon* entry : Info()->NeedDestoryOnUpdate)
            if (entry->ItemID == id) return entry;
        return nullptr;
    }
    std::string EntryPath(int32_t id) {
        // Portrait ids lie below 15000 and frame ids from there on: 14002 is found under Heads,
        // 15001 under Frames.
        return std::string("InfoPlayer/Chooser/") + (id < 15000 ? "Heads" : "Frames") + "/Item" + std::to_string(id);
    }
    bool Grey(engine::Button* button) {
        // The material must be set as well as equal to the grey one, so a button image without a
        // material never counts as grey.
        const auto* image = button->gameObject()->GetComponent<engine::Image>();
        return image->material && image->material == kit.ui().m_material_gray;
    }
};

TEST_F(InfoPlayerTest, TheOwnProfileShowsTheOwnControlsAndTheDefaultLineup) {
    OpenOwn();
    EXPECT_TRUE(kit.IsActive("InfoPlayer/Window/ButtonRename"));
    EXPECT_TRUE(kit.IsActive("InfoPlayer/Window/PlayerId"));
    EXPECT_TRUE(kit.IsActive("InfoPlayer/Window/ButtonPlayer"));
    EXPECT_FALSE(kit.IsActive("InfoPlayer/Chooser"));
    EXPECT_EQ(kit.TextOf("InfoPlayer/Window/Name"), "Returning Ranger");
    EXPECT_EQ(kit.TextOf("InfoPlayer/Window/PlayerId"), "4242");
    EXPECT_EQ(kit.TextOf("InfoPlayer/Window/Medal"), "180");
    EXPECT_EQ(kit.TextOf("InfoPlayer/Window/MedalMax"), "240");
    EXPECT_FALSE(kit.TextOf("InfoPlayer/Window/GradeValue").empty());
    EXPECT_EQ(Info()->Image_Head->spriteName(), "Icon_Item_14001");
    EXPECT_EQ(Info()->Image_Frame->spriteName(), "Icon_Item_15001");
    // The Default line-up: the Ranger as main hero, the four towers after it.
    EXPECT_TRUE(Info()->heroUnit->gameObject()->activeSelf());
    EXPECT_EQ(Info()->heroUnit->heroLvText->text(), "10");
    EXPECT_FALSE(Info()->HeroSkinImage->spriteName().empty());
    const std::vector<std::string> units = Units();
    // Stops the test before units[3] is read from a shorter list.
    ASSERT_EQ(units.size(), 4u);
    // The level shown is that of the player's tech with the tower's type as its key.
    EXPECT_EQ(units[0], "tower Icon_Tower_101 " + std::to_string(Player().m_techs.at(101).m_tech_level));
    EXPECT_EQ(units[3], "tower Icon_Tower_401 " + std::to_string(Player().m_techs.at(401).m_tech_level));
    // The sample museum's two copper statues and the copper one unlocked but not placed.
    EXPECT_EQ(Statues(), (std::vector<std::string>{"3", "0", "0", "3"}));
}

TEST_F(InfoPlayerTest, AVisitedRecordShowsItsStatuesAndItsLineupWithoutTheOwnControls) {
    auto record = Visited();
    // The record lists copper, silver and gold in this order, and the panel shows them the other
    // way round after the total of 4 + 2 + 1 = 7.
    record->statues({4, 2, 1});
    Hero(*record, 1001, 7, 2, 10012);
    Hero(*record, 1002, 4, 1, 0);
    // The record's own hero 1002 first; 1003 is not among its heroes and is left out.
    Lineup(*record, {1002, 1003, 1001}, {101, 201});
    // Only tower type 201 is named by a tech (3011 is a weapon of type 301).
    Tech(*record, 3011, 9);
    // Tower 101 gets no tech, so it is missing from the entries expected below even though the
    // line-up names it.
    Tech(*record, 201, 4);
    OpenVisit(record);
    EXPECT_FALSE(kit.IsActive("InfoPlayer/Window/ButtonRename"));
    EXPECT_FALSE(kit.IsActive("InfoPlayer/Window/PlayerId"));
    EXPECT_FALSE(kit.IsActive("InfoPlayer/Window/ButtonPlayer"));
    EXPECT_EQ(kit.TextOf("InfoPlayer/Window/Name"), "Visitor");
    EXPECT_EQ(kit.TextOf("InfoPlayer/Window/PveStar"), "12");
    EXPECT_EQ(kit.TextOf("InfoPlayer/Window/Cup"), "3");
    EXPECT_EQ(kit.TextOf("InfoPlayer/Window/MedalMax"), "300");
    EXPECT_EQ(Info()->Image_Head->spriteName(), "Icon_Item_14002");
    EXPECT_EQ(Info()->Image_Frame->spriteName(), "Icon_Item_15002");
    EXPECT_EQ(Statues(), (std::vector<std::string>{"7", "1", "2", "4"}));
    // Hero 1002 is the main hero at level 4 because the line-up names it first, although 1001 was
    // added to the record before it.
    EXPECT_EQ(Info()->heroUnit->heroLvText->text(), "4");
    // Of three heroes and two towers, two entries remain: the main hero is shown apart, and 1003
    // and 101 are dropped.
    EXPECT_EQ(Units(), (std::vector<std::string>{"hero Icon_Hero_1001 7", "tower Icon_Tower_201 4"}));

    // Two statue entries leave the texts as they were.
    auto second = Visited();
    // The panel fills the statue texts only from a full set of three counts, so the 7, 1, 2 and 4
    // of the first record are still there.
    second->statues({9, 9});
    Hero(*second, 1001, 7, 2, 10012);
    Lineup(*second, {1001}, {});
    OpenVisit(second);
    EXPECT_EQ(Statues(), (std::vector<std::string>{"7", "1", "2", "4"}));
    EXPECT_EQ(Info()->HeroSkinImage->spriteName(), "Skin_100192");
    EXPECT_TRUE(Units().empty());
}

TEST_F(InfoPlayerTest, ARecordNamingWhatTheTablesLackLeavesThosePicturesEmpty) {
    auto record = Visited();
    record->head_portrait(99999);
    // Needs more than 32 bits. Cut down to 32 it would become 0, so it has to be treated as an
    // unknown frame and not as some other id.
    record->head_frame(int64_t{1} << 40);
    // The record holds this hero but the tables do not. It is passed over, and 1001, second in the
    // line-up, becomes the main hero.
    Hero(*record, 424242, 3, 1, 0);
    // An unknown skin empties only the skin picture; the hero's icon and unit are still shown.
    Hero(*record, 1001, 7, 2, 777777);
    Lineup(*record, {424242, 1001}, {101});
    // A tech type without a tower adds no entry and does not disturb the one for 101.
    Tech(*record, 999, 3);
    Tech(*record, 101, 2);
    OpenVisit(record);
    EXPECT_EQ(Info()->Image_Head->spriteName(), "");
    EXPECT_EQ(Info()->Image_Frame->spriteName(), "");
    EXPECT_EQ(Info()->heroUnit->heroIconImage->spriteName(), "Icon_Hero_1001");
    EXPECT_EQ(Info()->HeroSkinImage->spriteName(), "");
    EXPECT_EQ(Units(), (std::vector<std::string>{"tower Icon_Tower_101 2"}));

    // A line-up without heroes shows no main hero.
    auto empty = Visited();
    Lineup(*empty, {}, {});
    OpenVisit(empty);
    EXPECT_FALSE(Info()->heroUnit->gameObject()->activeSelf());
    // The picture is cleared too, so no skin of an earlier main hero stays beside a hidden unit.
    EXPECT_EQ(Info()->HeroSkinImage->spriteName(), "");
    EXPECT_TRUE(Units().empty());
}

TEST_F(InfoPlayerTest, ApplyingAPortraitSetsItAtOnceAndSendsItOnlyForAnotherOwnedOne) {
    OpenOwn();
    EXPECT_TRUE(kit.Click("InfoPlayer/Window/ButtonPlayer"));
    EXPECT_TRUE(kit.IsActive("InfoPlayer/Chooser"));
    // Two portraits and two frames, all created when the chooser opens and before the frames' tab
    // is pressed.
    ASSERT_EQ(Info()->NeedDestoryOnUpdate.size(), 4u);
    EXPECT_TRUE(Entry(kHeadRanger)->Toggle_Select->isOn());
    EXPECT_FALSE(Entry(kHeadRanger)->IsLock);
    EXPECT_TRUE(Entry(kFrameGold)->IsLock);
    // Both selections start at what the player wears, so applying without choosing asks for
    // nothing new.
    EXPECT_EQ(Info()->CurrentSelectHeadId, kHeadRanger);
    EXPECT_EQ(Info()->CurrentSelectFrameId, kFrameWood);

    // The current one: "in use", nothing sent.
    EXPECT_TRUE(kit.Click("InfoPlayer/Chooser/ButtonReplaceHead"));
    EXPECT_EQ(RedTips().back(), "This portrait is already in use.");
    // The refusal happens in the client, before any request goes out.
    EXPECT_TRUE(Sent(SprotoType::UpdateHeadPortrait::Tag).empty());

    // Another owned one: set at once, sent, the chooser hidden.
    EXPECT_TRUE(kit.Click(EntryPath(kHeadStorm)));
    EXPECT_EQ(kit.TextOf("InfoPlayer/Chooser/Detail/Name"), "Portrait: Stormcaller");
    // The button loses its grey look because the selected portrait is owned and not the one in
    // use.
    EXPECT_FALSE(Grey(Info()->Button_ReplaceHead.get()));
    EXPECT_TRUE(kit.Click("InfoPlayer/Chooser/ButtonReplaceHead"));
    // No server reply has been given at this point, so the new portrait comes from the press
    // itself.
    EXPECT_EQ(Player().m_headId, kHeadStorm);
    const std::vector<std::string> sent = Sent(SprotoType::UpdateHeadPortrait::Tag);
    // Exactly one request, although the apply button has been pressed twice by now: the first
    // press was for the portrait in use.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("id:14002;"), std::string::npos) << sent[0];
    EXPECT_FALSE(kit.IsActive("InfoPlayer/Chooser"));
    // Grey again, since the selected portrait has become the one in use.
    EXPECT_TRUE(Grey(Info()->Button_ReplaceHead.get()));

    // An unowned frame: "not owned", nothing sent; the frames' tab resets the selection.
    EXPECT_TRUE(kit.Click("InfoPlayer/Window/ButtonPlayer"));
    EXPECT_TRUE(kit.Click("InfoPlayer/Chooser/ToggleFrame"));
    EXPECT_FALSE(Info()->Toggle_Head->isOn());
    EXPECT_TRUE(kit.IsActive("InfoPlayer/Chooser/ButtonReplaceFrame"));
    EXPECT_TRUE(kit.Click(EntryPath(kFrameGold)));
    // An unowned frame can be selected and looked at; only applying it is refused.
    EXPECT_EQ(Info()->CurrentSelectFrameId, kFrameGold);
    EXPECT_TRUE(kit.Click("InfoPlayer/Chooser/ButtonReplaceFrame"));
    EXPECT_EQ(RedTips().back(), "You do not own this frame yet.");
    EXPECT_TRUE(Sent(SprotoType::UpdateHeadFrame::Tag).empty());
    // Unlike the owned portrait above, the refused frame must not be set locally either.
    EXPECT_EQ(Player().m_frameId, kFrameWood);
    EXPECT_TRUE(kit.Click("InfoPlayer/Chooser/ToggleHead"));
    EXPECT_TRUE(kit.Click("InfoPlayer/Chooser/ToggleFrame"));
    // Going to the other tab and back drops the choice of the gold frame and returns to the one
    // worn, in the stored id as well as in the two toggles.
    EXPECT_EQ(Info()->CurrentSelectFrameId, kFrameWood);
    EXPECT_FALSE(Entry(kFrameGold)->Toggle_Select->isOn());
    EXPECT_TRUE(Entry(kFrameWood)->Toggle_Select->isOn());

    // The server's acceptance redraws the images, here while another player is shown.
    auto record = Visited();
    OpenVisit(record);
    SprotoType::UpdateHeadPortrait::response reply;
    reply.code(0);
    // The reply is handed straight to the player manager, with code 0 for acceptance.
    players->SC_ChangeHead(reply);
    EXPECT_EQ(Info()->Image_Head->spriteName(), "Icon_Item_14002");
}

TEST_F(InfoPlayerTest, SelectingANewPortraitTakesItsMarkerAway) {
    // Set before the panel opens, so that the markers are already drawn from it on the first view.
    Player().m_NewGetHead = {kHeadStorm};
    OpenOwn();
    // The button to the chooser carries a marker as soon as either tab has something new, while
    // each tab marks only its own kind.
    EXPECT_TRUE(kit.IsActive("InfoPlayer/Window/ButtonPlayer/New"));
    EXPECT_TRUE(Info()->Obj_NewHead->activeSelf());
    EXPECT_FALSE(Info()->Obj_NewFrame->activeSelf());
    EXPECT_TRUE(kit.Click("InfoPlayer/Window/ButtonPlayer"));
    EXPECT_TRUE(Entry(kHeadStorm)->Obj_New->activeSelf());
    EXPECT_FALSE(Entry(kHeadRanger)->Obj_New->activeSelf());
    EXPECT_TRUE(kit.Click(EntryPath(kHeadStorm)));
    // Selecting the entry is enough to count it as seen; it need not be applied.
    EXPECT_TRUE(Player().m_NewGetHead.empty());
    EXPECT_FALSE(Entry(kHeadStorm)->Obj_New->activeSelf());
    // This was the only new item, so the markers on the button and on the tab go along with the
    // one on the entry.
    EXPECT_FALSE(kit.IsActive("InfoPlayer/Window/ButtonPlayer/New"));
    EXPECT_FALSE(kit.IsActive("InfoPlayer/Chooser/ToggleHead/New"));
}

TEST_F(InfoPlayerTest, TheCopyWritesTheIdThroughTheBridge) {
    RecordingBridge bridge;
    // The global system info keeps a plain pointer to this local object, so it is set only for the
    // length of the press.
    engine::SystemInfo::Current().android = &bridge;
    OpenOwn();
    EXPECT_TRUE(kit.Click("InfoPlayer/Window/ButtonCopyID"));
    // Cleared before the assertion that may leave the test early, so the pointer cannot outlive
    // the bridge.
    engine::SystemInfo::Current().android = nullptr;
    ASSERT_EQ(bridge.calls.size(), 1u);
    // A recorded call is the method's name followed by its arguments, here the player's id as
    // text.
    EXPECT_EQ(bridge.calls[0].first, "copyTextToClipboard");
    EXPECT_EQ(bridge.calls[0].second, (std::vector<std::string>{"4242"}));
    EXPECT_EQ(RedTips().back(), "Player id copied.");
}

}  // namespace
}  // namespace playerpanelstest
