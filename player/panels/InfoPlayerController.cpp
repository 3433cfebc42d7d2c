/*
 * Fills the player profile panel, either from the loaded player's own systems or from a visited
 * player's record, and runs the chooser where the own head and frame are changed. Open picks the
 * source by args.visit; both paths reduce their data to hero and tower lists for Init, rebuild the
 * chooser with UpdateHeadFrame and end in ShowTexts. Chooser entries are clones of hidden models,
 * kept in NeedDestoryOnUpdate until the next rebuild. An entry writes its choice into
 * CurrentSelectHeadId or CurrentSelectFrameId on the panel, and OnClickReplace reads them when the
 * player confirms. Widgets and system instances are checked before use, since each may be missing.
 */
#include "player/panels/InfoPlayerController.h"

#include <algorithm>
#include <string>

#include "base/Log.h"
#include "battle/sim/core/BattleFunc.h"
#include "core/XCopyStr.h"
#include "engine/Transform.h"
#include "engine/ui/UIBuilder.h"
#include "modes/PveSystem.h"
#include "museum/MuseumSystem.h"
#include "player/Accessors.h"
#include "player/CardSetSystem.h"
#include "player/HeroModel.h"
#include "player/HeroSystem.h"
#include "player/ItemSystem.h"
#include "player/TowerModel.h"
#include "player/panels/PlayerPanelParts.h"
#include "screens/heroes/AnnouncePopup.h"

using namespace playerpanels;

namespace {

using accessors::LoadedPlayer;

const table::ItemDefine* ItemRow(int64_t id, std::string_view what) {
    const table::Config* config = Tables();
    // The range is tested before narrowing, because a wide id would otherwise wrap onto an
    // unrelated row: 4294967297 cast to 32 bits becomes 1.
    const table::ItemDefine* row =
        config && id >= INT32_MIN && id <= INT32_MAX ? config->GetItemByid(static_cast<int32_t>(id)) : nullptr;
    if (!row)
        base::LogWarning("InfoPlayer: " + std::string(what) + " " + std::to_string(id) +
                         " has no item row: no picture");
    return row;
}

// Saturates instead of wrapping, so a record value of 3000000000 becomes 2147483647 and not a
// negative level or medal count.
int32_t Held32(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// Whether a list of the player's heads or frames holds the item: the load enters item ids and the
// item road enters the row's param_int, so either stands for the item.
bool Holds(const std::vector<int32_t>& list, const table::ItemDefine& row) {
    return std::find(list.begin(), list.end(), row.id) != list.end() ||
           std::find(list.begin(), list.end(), row.param_int) != list.end();
}
// Looks up the row first so that both of the item's numbers are tried; without tables or a row
// only the given id itself can match.
bool Holds(const std::vector<int32_t>& list, int32_t itemId) {
    const table::Config* config = Tables();
    const table::ItemDefine* row = config ? config->GetItemByid(itemId) : nullptr;
    return row ? Holds(list, *row) : std::find(list.begin(), list.end(), itemId) != list.end();
}
// Removes the item (under either of its numbers); true when it was there.
bool Remove(std::vector<int32_t>& list, const table::ItemDefine& row) {
    const size_t before = list.size();
    // Erases every match, so a list holding both the item id and its param_int loses both in one
    // call. Otherwise the item would still count as held afterwards.
    std::erase_if(list, [&](int32_t id) { return id == row.id || id == row.param_int; });
    return list.size() != before;
}

engine::Image* ImageOf(engine::Button* button) {
    return button ? button->gameObject()->GetComponent<engine::Image>() : nullptr;
}

// Does nothing without an image or a UIManager, so callers can pass the result of ImageOf
// unchecked.
void Gray(engine::Image* image, bool gray) {
    if (!image || !UIManager::Instance) return;
    if (gray)
        UIManager::Instance->GrayTo(image);
    else
        UIManager::Instance->GrayBack(image);
}

}  // namespace

// ---- a chooser entry -----------------------------------------------------------------------

void HeadFrameIcon::Awake() {
    // Only later changes of the toggle reach OnSelectThis; Init switches the current entry on
    // without notifying and does the needed part itself.
    if (Toggle_Select) Toggle_Select->onValueChanged.AddListener([this](bool on) { OnSelectThis(on); }, Life());
}

// The kind is read from the item row on each call and not stored. An id without a row answers
// false, so callers then treat it as a frame.
bool HeadFrameIcon::IsHead() const {
    const table::Config* config = Tables();
    const table::ItemDefine* row = config ? config->GetItemByid(ItemID) : nullptr;
    return row && row->item_type == static_cast<int32_t>(ItemType::Head);
}

// The picture and the two texts belong to the panel and are shared by all entries InitList makes,
// so the latest call decides what the detail area shows. An id without a row empties the texts.
void HeadFrameIcon::ShowDetail() const {
    const table::Config* config = Tables();
    const table::ItemDefine* row = config ? config->GetItemByid(ItemID) : nullptr;
    SetIcon(Image_BigIcon.get(), row);
    SetText(Text_Name.get(), row ? Corvane::UILocalize::Get(row->Name) : std::string());
    SetText(Text_Des.get(), row ? Corvane::UILocalize::Get(row->Desc) : std::string());
}

// Runs once when InitList makes the entry and again from ResetEntries, so it must be repeatable.
// The panel, the detail widgets and Button_Replace have to be assigned before the first call,
// because they are used here.
void HeadFrameIcon::Init(int32_t itemId) {
    ItemID = itemId;
    const table::Config* config = Tables();
    SetIcon(Image_Icon.get(), config ? config->GetItemByid(itemId) : nullptr);
    const PlayerModel* player = LoadedPlayer();
    if (player && m_panel) {
        const bool current = itemId == player->m_headId || itemId == player->m_frameId;
        if (current) {
            // Switching on with notification would run OnSelectThis, which also takes the item off
            // the new list; merely building the chooser must not do that. ShowDetail is therefore
            // called by hand.
            if (Toggle_Select) Toggle_Select->SetIsOnWithoutNotify(true);
            ShowDetail();
        }
        // The panel's choice starts at the item in use, so confirming without picking anything
        // ends in the already-used tip of OnClickReplace and sends no request.
        if (itemId == player->m_headId) m_panel->CurrentSelectHeadId = itemId;
        if (itemId == player->m_frameId) m_panel->CurrentSelectFrameId = itemId;
    }
    bool isNew = false;
    if (player) isNew = Holds(IsHead() ? player->m_NewGetHead : player->m_NewGetFrame, itemId);
    SetShown(Obj_New.get(), isNew);
    // Every entry grays its list's replace button, as nothing different has been picked yet.
    // OnSelectThis lifts the gray when an owned item other than the current one is chosen.
    Gray(Button_Replace.get(), true);
}

void HeadFrameIcon::OnSelectThis(bool on) {
    // Switching off carries no choice. ResetEntries relies on this when it turns all entries off.
    if (!on) return;
    ShowDetail();
    PlayerModel* player = LoadedPlayer();
    const bool head = IsHead();
    // A locked item can be looked at but not applied. Its id is still recorded, so that a press on
    // the replace button fails the ownership test in OnClickReplace and shows the unlock tip. The
    // new lists are left alone.
    if (IsLock) {
        Gray(Button_Replace.get(), true);
        if (m_panel) (head ? m_panel->CurrentSelectHeadId : m_panel->CurrentSelectFrameId) = ItemID;
        return;
    }
    if (!player) return;
    const int32_t current = head ? player->m_headId : player->m_frameId;
    if (ItemID == current) {
        Gray(Button_Replace.get(), true);
    } else {
        if (m_panel) (head ? m_panel->CurrentSelectHeadId : m_panel->CurrentSelectFrameId) = ItemID;
        Gray(Button_Replace.get(), false);
    }
    const table::Config* config = Tables();
    const table::ItemDefine* row = config ? config->GetItemByid(ItemID) : nullptr;
    // Looking at an owned item is what ends its new state. Remove answers true only when the list
    // changed, so the red tips are recomputed once and not on every later selection of the same
    // entry.
    if (row && Remove(head ? player->m_NewGetHead : player->m_NewGetFrame, *row)) {
        if (PlayerSystem::Instance) PlayerSystem::Instance->UpdateRedTips();
        SetShown(Obj_New.get(), false);
    }
}

// ---- the panel -----------------------------------------------------------------------------

void InfoPlayerController::Build(engine::UINode& root) {
    root.Image("Bg").Stretch().Tint({0, 0, 0, 0.7f});
    engine::UINode window = root.Child("Window");
    window.Size(1200, 700);
    window.Button("ButtonClose", "btn_close").Size(80, 80).Pos(560, 310);
    engine::UINode player = window.Button("ButtonPlayer");
    player.Size(140, 140).Pos(-460, 220);
    // The pictures laid on the button take no raycasts, so that a press on them reaches the button
    // below.
    player.Image("Head").Size(120, 120).Raycast(false);
    player.Image("Frame").Size(140, 140).Raycast(false);
    player.Image("New", "red_point").Size(24, 24).Pos(60, 60).Raycast(false).Active(false);
    window.Text("Name", "", 32).Size(360, 44).Pos(-200, 260);
    window.Text("PlayerId", "", 24).Size(300, 36).Pos(-200, 210);
    window.Button("ButtonRename", "btn_rename").Size(60, 60).Pos(20, 260);
    window.Button("ButtonCopyID", "btn_copy").Size(60, 60).Pos(20, 210);
    window.Image("Grade").Size(100, 100).Pos(300, 220);
    window.Text("GradeName", "", 24).Size(240, 36).Pos(460, 250);
    window.Text("GradeValue", "", 24).Size(240, 36).Pos(460, 200);
    window.Text("Medal", "", 24).Size(160, 36).Pos(-400, 80);
    window.Text("MedalMax", "", 24).Size(160, 36).Pos(-200, 80);
    window.Text("PveStar", "", 24).Size(160, 36).Pos(0, 80);
    window.Text("Cup", "", 24).Size(160, 36).Pos(200, 80);
    engine::UINode statues = window.Child("Statues");
    statues.Size(1000, 50).Pos(0, 10);
    statues.Text("Total", "", 24).Size(160, 40).Pos(-360, 0);
    statues.Text("Gold", "", 24).Size(160, 40).Pos(-120, 0);
    statues.Text("Silver", "", 24).Size(160, 40).Pos(120, 0);
    statues.Text("Copper", "", 24).Size(160, 40).Pos(360, 0);
    engine::UINode lineup = window.Child("Lineup");
    lineup.Size(1100, 240).Pos(0, -200);
    lineup.Image("Quality").Size(200, 220).Pos(-440, 0);
    lineup.Image("HeroSkin").Size(180, 200).Pos(-440, 0);
    engine::UINode hero = lineup.Child("HeroUnit");
    hero.Size(110, 110).Pos(-250, 0);
    RankUnit::Build(hero);
    engine::UINode units = lineup.Child("Units");
    units.Size(700, 120).Pos(200, 0);
    announce::LayCells(units, 110, 110);
    // Only one further cell is built. Init clones it to as many as the line-up needs, while the
    // leading hero has the separate HeroUnit cell.
    engine::UINode unit = units.Child("Unit");
    unit.Size(110, 110);
    RankUnit::Build(unit);

    engine::UINode chooser = root.Child("Chooser");
    // The chooser starts hidden and is opened by ButtonPlayer.
    chooser.Stretch().Active(false);
    chooser.Image("Bg").Size(1000, 640).Tint({0.1f, 0.1f, 0.1f, 0.95f});
    chooser.Button("ButtonClose", "btn_close").Size(70, 70).Pos(470, 290);
    engine::UINode toggleHead = chooser.Toggle("ToggleHead", true);
    toggleHead.Size(200, 70).Pos(-380, 260);
    toggleHead.Image("New", "red_point").Size(24, 24).Pos(90, 30).Raycast(false).Active(false);
    engine::UINode toggleFrame = chooser.Toggle("ToggleFrame", false);
    toggleFrame.Size(200, 70).Pos(-160, 260);
    toggleFrame.Image("New", "red_point").Size(24, 24).Pos(90, 30).Raycast(false).Active(false);
    // Each list gets two model entries, one for owned and one for locked items, differing in the
    // lock picture. Awake hides both models and InitList clones the one that fits, so a change to
    // the look of an entry belongs here.
    auto list = [&](const std::string& name, float y) {
        engine::UINode node = chooser.Child(name);
        node.Size(560, 420).Pos(-200, y);
        announce::LayCells(node, 110, 110);
        for (const char* model : {"Unlocked", "Locked"}) {
            engine::UINode entry = node.Toggle(model, false);
            entry.Size(110, 110);
            entry.Image("Icon").Size(100, 100).Raycast(false);
            entry.Image("New", "red_point").Size(24, 24).Pos(45, 45).Raycast(false).Active(false);
            if (std::string(model) == "Locked") entry.Image("Lock", "icon_lock").Size(40, 40).Raycast(false);
            entry.Add<HeadFrameIcon>();
        }
    };
    list("Heads", -40);
    list("Frames", -40);
    // Both lists take the same place, so only one may show. Heads go first, matching the initial
    // toggle states above; ShowList keeps the lists and the two replace buttons in step from then
    // on.
    chooser.Find("Frames").Active(false);
    engine::UINode detail = chooser.Child("Detail");
    detail.Size(360, 420).Pos(300, 0);
    detail.Image("Icon").Size(160, 160).Pos(0, 100);
    detail.Text("Name", "", 28).Size(340, 40).Pos(0, -10);
    detail.Text("Des", "", 22).Size(340, 120).Pos(0, -90);
    chooser.Button("ButtonReplaceHead", "btn_yellow", "UI_Head_Replace").Size(220, 80).Pos(300, -250);
    chooser.Button("ButtonReplaceFrame", "btn_yellow", "UI_Head_Replace").Size(220, 80).Pos(300, -250).Active(false);
}

void InfoPlayerController::Awake() {
    if (m_button_close) m_button_close->onClick.AddListener([this] { UIManager::Close(this); }, Life());
    if (m_button_rename) m_button_rename->onClick.AddListener([] { UIManager::Open(UIPanel::Rename); }, Life());
    // This close button hides only the chooser; the profile panel stays open.
    if (Button_PlayerClose)
        Button_PlayerClose->onClick.AddListener([this] { SetShown(Obj_Head.get(), false); }, Life());
    if (Button_Player) Button_Player->onClick.AddListener([this] { SetShown(Obj_Head.get(), true); }, Life());
    if (Button_ReplaceHead) Button_ReplaceHead->onClick.AddListener([this] { OnClickReplace(); }, Life());
    if (Button_ReplaceFrame) Button_ReplaceFrame->onClick.AddListener([this] { OnClickReplace(); }, Life());
    if (Toggle_Head) Toggle_Head->onValueChanged.AddListener([this](bool on) { ToggleHeadChange(on); }, Life());
    if (Toggle_Frame) Toggle_Frame->onValueChanged.AddListener([this](bool on) { ToggleFrameChange(on); }, Life());
    if (Button_CopyID) Button_CopyID->onClick.AddListener([this] { OnClickCopyID(); }, Life());
    // The two tabs are one group: switching to one switches the other off.
    if (Obj_Head && Toggle_Head && Toggle_Frame) {
        // An existing group is reused, so the chooser object gets a group added only when it has
        // none.
        auto* group = Obj_Head->GetComponent<engine::ToggleGroup>();
        if (!group) group = Obj_Head->AddComponent<engine::ToggleGroup>();
        Toggle_Head->SetGroup(group);
        Toggle_Frame->SetGroup(group);
    }
    // The models serve only as sources for clones. They stay inactive, which is why InitList has
    // to activate every clone itself.
    for (HeadFrameIcon* model :
         {HeadUnLockModel.get(), HeadLockModel.get(), FrameUnLockModel.get(), FrameLockModel.get()})
        SetShown(model, false);
}

void InfoPlayerController::ShowOwnHeadFrame() {
    const PlayerSystem* players = PlayerSystem::Instance;
    SetIcon(Image_Head.get(), players ? players->GetHeadItemInfo() : nullptr);
    SetIcon(Image_Frame.get(), players ? players->GetFrameItemInfo() : nullptr);
}

// The own head and frame are drawn first and ShowVisited then replaces them with the record's. The
// chooser is hidden before either path runs, and since UpdateHeadFrame restores the state it
// finds, it is still closed at the end.
void InfoPlayerController::Open() {
    UIController::Open();
    ShowOwnHeadFrame();
    SetShown(Obj_Head.get(), false);
    if (args.visit)
        ShowVisited(*args.visit);
    else
        ShowOwn();
}

void InfoPlayerController::ShowOwn() {
    // These are switched on explicitly because ShowVisited hides them, and the same panel can be
    // opened for one's own profile afterwards.
    SetShown(Button_Player.get(), true);
    SetShown(m_button_rename.get(), true);
    SetShown(m_text_player_id.get(), true);
    SetShown(Button_CopyID.get(), true);
    const PlayerModel* player = LoadedPlayer();
    std::vector<std::shared_ptr<HeroModel>> heroes;
    std::vector<TowerModel> towers;
    if (CardSetSystem::Instance)
        if (std::shared_ptr<CardSetModel> set = CardSetSystem::Instance->GetDefaultCardSet()) {
            for (int32_t id : set->m_heros) {
                std::shared_ptr<HeroModel> hero = HeroSystem::Instance ? HeroSystem::Instance->GetHero(id) : nullptr;
                // A hero without a model is left out and leaves no gap. Init takes the first hero
                // of the list as the main one, so if the first id fails, the second hero moves
                // into the large picture.
                if (hero)
                    heroes.push_back(std::move(hero));
                else
                    base::LogWarning("InfoPlayer: line-up hero " + std::to_string(id) + " has no model: not shown");
            }
            towers = set->TowerModels();
        }
    Init(heroes, towers);
    if (const MuseumSystem* museum = MuseumSystem::Instance) {
        SetText(TotalStatueCount.get(), std::to_string(museum->GetStatueTotalCount()));
        SetText(GoldStatueCount.get(), std::to_string(museum->GetStatueCountByQuality(3)));
        SetText(SilverStatueCount.get(), std::to_string(museum->GetStatueCountByQuality(2)));
        SetText(CopperStatueCount.get(), std::to_string(museum->GetStatueCountByQuality(1)));
    }
    const PveSystem* pve = PveSystem::Instance;
    UpdateHeadFrame();
    ShowTexts(player ? player->m_player_id : 0, player ? player->m_name : std::string(), player ? player->m_medal : 0,
              player ? player->m_medal_max : 0, pve ? pve->Star() : 0, pve ? pve->Cup() : 0);
}

// Works from the record and the config tables alone for the line-up, because the visited player's
// heroes and towers are not in the local systems. The controls for renaming, copying the id and
// changing the head are hidden, as they act on the loaded player.
void InfoPlayerController::ShowVisited(const SprotoType::player::VisiPlayer& record) {
    SetShown(Button_Player.get(), false);
    SetShown(m_button_rename.get(), false);
    SetShown(m_text_player_id.get(), false);
    SetShown(Button_CopyID.get(), false);
    SetIcon(Image_Head.get(), ItemRow(record.head_portrait(), "head portrait"));
    SetIcon(Image_Frame.get(), ItemRow(record.head_frame(), "head frame"));
    const table::Config* config = Tables();
    std::vector<std::shared_ptr<HeroModel>> heroes;
    std::vector<TowerModel> towers;
    if (const auto& set = record.card_sets(); set && config) {
        for (int64_t id : set->heros()) {
            auto it = record.heroes().find(id);
            const SprotoType::player::Hero* hero = it != record.heroes().end() ? it->second.get() : nullptr;
            // The id is checked against the 32-bit range before the cast, so an oversized id
            // counts as unknown and does not hit another hero's row.
            const bool known = id >= INT32_MIN && id <= INT32_MAX && config->GetHeroByid(static_cast<int32_t>(id));
            if (!hero || !known) {
                // If the record has the hero, reaching this point means its config row is missing;
                // the message names whichever of the two lookups failed.
                base::LogWarning("InfoPlayer: the visited line-up's hero " + std::to_string(id) +
                                 (hero ? " has no row" : " is not among its heroes") + ": not shown");
                continue;
            }
            heroes.push_back(std::make_shared<HeroModel>(*config, static_cast<int32_t>(id), Held32(hero->level()), 0,
                                                         Held32(hero->star()), Held32(hero->skin())));
        }
        // The line-up names tower types while levels are stored per tech, so the tech table joins
        // the two. If the line-up lists tower type 5 and the row of tech type 12 has TowerType 5,
        // the tower is shown at the tech_level of tech 12. The first matching tech wins.
        for (int64_t type : set->towers()) {
            bool found = false;
            for (const auto& [key, tech] : record.techs()) {
                if (!tech || tech->tech_type() < INT32_MIN || tech->tech_type() > INT32_MAX) continue;
                const table::TechDefine* row = config->GetTechByTechType(static_cast<int32_t>(tech->tech_type()));
                if (!row || row->TowerType != type) continue;
                towers.emplace_back(Held32(type), Held32(tech->tech_level()));
                found = true;
                break;
            }
            if (!found)
                base::LogWarning("InfoPlayer: no tech of the visited player names tower type " + std::to_string(type));
        }
    }
    Init(heroes, towers);
    // At least three entries are needed because indexes 0 to 2 are read as copper, silver and
    // gold. The total adds up the whole list: 4, 2 and 1 give a total of 7 with gold 1, silver 2
    // and copper 4.
    if (record.HasStatues() && record.statues().size() >= 3) {
        int64_t total = 0;
        for (int64_t n : record.statues()) total += n;
        SetText(TotalStatueCount.get(), std::to_string(total));
        SetText(GoldStatueCount.get(), std::to_string(record.statues()[2]));
        SetText(SilverStatueCount.get(), std::to_string(record.statues()[1]));
        SetText(CopperStatueCount.get(), std::to_string(record.statues()[0]));
    }
    UpdateHeadFrame();
    // Medals are clamped because ShowTexts and the grade lookup take 32-bit values; the id, stars
    // and cups pass through at full width.
    ShowTexts(record.uid(), record.name(), Held32(record.medal()), Held32(record.medal_max()), record.star_cnt(),
              record.cup_cnt());
}

void InfoPlayerController::ShowTexts(int64_t id, const std::string& name, int32_t medal, int32_t medalMax,
                                     int64_t stars, int64_t cups) {
    SetText(m_text_player_id.get(), std::to_string(id));
    SetText(m_text_name.get(), name);
    const table::Config* config = Tables();
    // The grade follows the current medals, not the highest count reached, which is only printed.
    // Without a grade the picture name and both grade texts are cleared, so nothing remains from a
    // previously shown player.
    const table::ArenaDefine* grade = config ? BattleFunc::GetGrade(*config, medal) : nullptr;
    if (!grade)
        base::LogWarning("InfoPlayer: no arena grade for " + std::to_string(medal) +
                         " medals: the grade is left empty");
    if (m_image_grade) m_image_grade->SetSpriteName(grade ? grade->ArenaIcon : std::string());
    SetText(m_text_grade_name.get(), grade ? Corvane::UILocalize::Get(grade->Des, grade->Level) : std::string());
    SetText(m_text_grade_value.get(), grade ? Corvane::UILocalize::Get(grade->Name) : std::string());
    SetText(m_text_medal.get(), std::to_string(medal));
    SetText(m_text_medal_max.get(), std::to_string(medalMax));
    SetText(m_text_pve_star.get(), std::to_string(stars));
    SetText(m_text_cup_1.get(), std::to_string(cups));
}

// The first hero supplies the large picture, the quality and its own cell; the other heroes and
// then all towers share the cloned row. Empty lists are valid and clear the main hero's part.
void InfoPlayerController::Init(const std::vector<std::shared_ptr<HeroModel>>& heroes,
                                const std::vector<TowerModel>& towers) {
    const table::Config* config = Tables();
    const HeroModel* main = heroes.empty() ? nullptr : heroes.front().get();
    const table::HeroSkinDefine* skin = main && config ? config->GetHeroSkinByItemId(main->m_skinId) : nullptr;
    // A record may name the skin by its own id rather than by its item.
    if (main && config && !skin) skin = config->GetHeroSkinByid(main->m_skinId);
    if (main && !skin)
        base::LogWarning("InfoPlayer: skin " + std::to_string(main->m_skinId) + " has no row: no picture");
    if (HeroSkinImage) HeroSkinImage->SetSpriteName(skin ? skin->Picture : std::string());
    if (Image_Quality2) Image_Quality2->SetSpriteName(main ? main->GetHeroQuilityName(0) : std::string());
    SetShown(heroUnit.get(), main != nullptr);
    if (main && heroUnit) heroUnit->Init(*main);
    if (!towerUnit) return;
    // The empty case is split off because size() - 1 on an unsigned zero would wrap to a huge
    // count.
    const size_t further = heroes.empty() ? 0 : heroes.size() - 1;
    const int32_t count = static_cast<int32_t>(further + towers.size());
    UIManager::ClonePrefab(towerUnit->gameObject(), count);
    engine::Transform* parent = towerUnit->transform()->parent();
    // Cells are filled by position, heroes before towers. With 3 heroes and 4 towers, further is 2
    // and count is 6: cells 0 and 1 take heroes 1 and 2, cells 2 to 5 take towers 0 to 3. The
    // childCount test guards against fewer cells than asked for.
    for (int32_t i = 0; parent && i < count && i < parent->childCount(); ++i) {
        auto* unit = parent->GetChild(i)->gameObject()->GetComponent<RankUnit>();
        if (!unit) continue;
        const size_t at = static_cast<size_t>(i);
        if (at < further)
            unit->Init(*heroes[at + 1]);
        else
            unit->Init(towers[at - further]);
    }
}

// ---- the chooser ---------------------------------------------------------------------------

void InfoPlayerController::UpdateHeadFrame() {
    // Clones of the previous build are destroyed and the list is emptied at once, as ResetEntries
    // would otherwise walk over pointers to destroyed entries.
    for (HeadFrameIcon* entry : NeedDestoryOnUpdate)
        if (entry) engine::Object::Destroy(entry->gameObject());
    NeedDestoryOnUpdate.clear();
    // The entries are made while the chooser and both lists are shown, so that each wakes (and
    // finds its widgets) as it is made; the chooser's state is put back after.
    const bool shown = Obj_Head && Obj_Head->activeSelf();
    SetShown(Obj_Head.get(), true);
    if (HeadUnLockModel) SetShown(HeadUnLockModel->transform()->parent()->gameObject(), true);
    if (FrameUnLockModel) SetShown(FrameUnLockModel->transform()->parent()->gameObject(), true);
    InitHead();
    InitFrame();
    // Both lists were forced visible for the build, so the one that is not on the chosen tab is
    // hidden again here. Without a frame toggle the heads are shown.
    ShowList(!Toggle_Frame || !Toggle_Frame->isOn());
    SetShown(Obj_Head.get(), shown);
}

// Makes one entry per id, from the owned or the locked model, and adds it to NeedDestoryOnUpdate.
// Heads and frames both go into that one list, so it is cleared by UpdateHeadFrame before the two
// calls and not here.
void InfoPlayerController::InitList(const std::vector<int32_t>& ids, const std::vector<int32_t>& owned,
                                    HeadFrameIcon* unlocked, HeadFrameIcon* locked, engine::Button* apply) {
    const table::Config* config = Tables();
    for (int32_t id : ids) {
        const table::ItemDefine* row = config ? config->GetItemByid(id) : nullptr;
        const bool own = row && Holds(owned, *row);
        HeadFrameIcon* entry = UIManager::CloneChildren(own ? unlocked : locked);
        if (!entry) continue;
        entry->gameObject()->SetName("Item" + std::to_string(id));
        // The clone comes from an inactive model. It has to be active before Init so that it has
        // woken and its own icon, mark and toggle can be set.
        entry->gameObject()->SetActive(true);
        entry->IsLock = !own;
        // Everything Init and ShowDetail touch outside the entry is handed over first; without the
        // panel, Init would neither mark the current item nor set the starting choice.
        entry->m_panel = this;
        entry->Image_BigIcon = Image_BigIcon.get();
        entry->Text_Name = Text_Name.get();
        entry->Text_Des = Text_Des.get();
        entry->Button_Replace = ImageOf(apply);
        entry->Init(id);
        NeedDestoryOnUpdate.push_back(entry);
    }
    if (PlayerSystem::Instance) PlayerSystem::Instance->UpdateRedTips();
}

namespace {
// The item ids of a head or frame index, in index order (the index is keyed by param_int).
std::vector<int32_t> ItemIdsOf(const base::OrderedMap<int32_t, table::ItemDefine*>& index) {
    std::vector<int32_t> ids;
    for (const auto& [param, row] : index)
        if (row) ids.push_back(row->id);
    return ids;
}
}  // namespace

void InfoPlayerController::InitHead() {
    const table::Config* config = Tables();
    const PlayerModel* player = LoadedPlayer();
    // Without tables or a loaded player the list simply stays empty; InitFrame does the same.
    if (!config || !player) return;
    InitList(ItemIdsOf(config->_items_Head_id), player->m_OwnHeadList, HeadUnLockModel.get(), HeadLockModel.get(),
             Button_ReplaceHead.get());
}

void InfoPlayerController::InitFrame() {
    const table::Config* config = Tables();
    const PlayerModel* player = LoadedPlayer();
    if (!config || !player) return;
    InitList(ItemIdsOf(config->_items_Frame_id), player->m_OwnFrameList, FrameUnLockModel.get(), FrameLockModel.get(),
             Button_ReplaceFrame.get());
}

// The parent of a model is the whole list node, so showing or hiding it covers all the clones in
// it.
void InfoPlayerController::ShowList(bool heads) {
    if (HeadUnLockModel) SetShown(HeadUnLockModel->transform()->parent()->gameObject(), heads);
    if (FrameUnLockModel) SetShown(FrameUnLockModel->transform()->parent()->gameObject(), !heads);
    SetShown(Button_ReplaceHead.get(), heads);
    SetShown(Button_ReplaceFrame.get(), !heads);
}

// Drops a choice that was not confirmed when the tab changes: after the first pass no entry is on,
// and Init then switches on the items in use and sets the panel's choices back to them. The
// entries are reused, not rebuilt.
void InfoPlayerController::ResetEntries() {
    if (NeedDestoryOnUpdate.empty()) return;
    for (HeadFrameIcon* entry : NeedDestoryOnUpdate)
        if (entry && entry->Toggle_Select) entry->Toggle_Select->SetIsOn(false);
    for (HeadFrameIcon* entry : NeedDestoryOnUpdate)
        if (entry) entry->Init(entry->ItemID);
}

void InfoPlayerController::ToggleHeadChange(bool on) {
    // Changing tabs also reports the toggle that goes off. Only the one going on acts, so the
    // lists are switched once per change.
    if (!on) return;
    ShowList(true);
    ResetEntries();
}

void InfoPlayerController::ToggleFrameChange(bool on) {
    if (!on) return;
    ShowList(false);
    ResetEntries();
}

// Serves both replace buttons; the tab that is on decides whether the head or the frame is
// applied. Ownership is tested first, then whether the item is already in use, and either case
// shows a tip and leaves the chooser open.
void InfoPlayerController::OnClickReplace() {
    PlayerModel* player = LoadedPlayer();
    if (!player || !PlayerSystem::Instance) return;
    // The chosen id is written before the request; a refusal puts back the one it replaced.
    if (Toggle_Head && Toggle_Head->isOn()) {
        if (!Holds(player->m_OwnHeadList, CurrentSelectHeadId)) {
            TipsRedText(Corvane::UILocalize::Get("UI_Head_UnlockHead"));
        } else if (CurrentSelectHeadId == player->m_headId) {
            TipsRedText(Corvane::UILocalize::Get("UI_Head_UsedHead"));
        } else {
            // The old id has to be saved before it is overwritten, as ChangeHead needs both. Going
            // from head 3 to head 8 sets m_headId to 8 and calls ChangeHead(8, 3).
            const int32_t before = player->m_headId;
            player->m_headId = CurrentSelectHeadId;
            PlayerSystem::Instance->ChangeHead(CurrentSelectHeadId, before);
            // The chosen head is now the current one, so the button goes back to gray and the
            // chooser closes without waiting for an answer here.
            Gray(ImageOf(Button_ReplaceHead.get()), true);
            SetShown(Obj_Head.get(), false);
        }
    }
    if (Toggle_Frame && Toggle_Frame->isOn()) {
        if (!Holds(player->m_OwnFrameList, CurrentSelectFrameId)) {
            TipsRedText(Corvane::UILocalize::Get("UI_Head_UnlockFrame"));
        } else if (CurrentSelectFrameId == player->m_frameId) {
            TipsRedText(Corvane::UILocalize::Get("UI_Head_UsedFrame"));
        } else {
            const int32_t before = player->m_frameId;
            player->m_frameId = CurrentSelectFrameId;
            PlayerSystem::Instance->ChangeFrame(CurrentSelectFrameId, before);
            Gray(ImageOf(Button_ReplaceFrame.get()), true);
            SetShown(Obj_Head.get(), false);
        }
    }
}

void InfoPlayerController::OnHeadFrameChange() { ShowOwnHeadFrame(); }

// Copies the loaded player's id from the model and not from the label, so it does not depend on
// how the text is drawn.
void InfoPlayerController::OnClickCopyID() {
    const PlayerModel* player = LoadedPlayer();
    if (!player) return;
    XCopyStr::CopyText(std::to_string(player->m_player_id));
    TipsRedText(Corvane::UILocalize::Get("UI_Copy_OK"));
}

// New marks the profile's head button, NewHead and NewFrame the two chooser tabs. Head has no
// widget on this panel and is accepted without effect. The marks on single entries are set by
// HeadFrameIcon::Init instead.
void InfoPlayerController::ShowRedTip(RedTipMarker marker, bool shown) {
    switch (marker) {
        case RedTipMarker::New: SetShown(Obj_New.get(), shown); break;
        case RedTipMarker::NewHead: SetShown(Obj_NewHead.get(), shown); break;
        case RedTipMarker::NewFrame: SetShown(Obj_NewFrame.get(), shown); break;
        case RedTipMarker::Head: break;
    }
}
