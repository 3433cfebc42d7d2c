/*
 * Runs the screen where two matched players set their line-ups before the fight. Open fills both
 * cards from the battlefield that PvpSystem holds and asks MiniMapFactory for the map; its
 * callback, OnLoadMapInfo, then draws the miniature, the monster icons and the editor. Update
 * counts TimeLeft down meanwhile. A press (OnclickReady, which checks the line-up) and the timeout
 * (AutoStartFight, which does not ask) both end in StartFight, which sends the line-up, then the
 * ready request, and locks the panel. DoOnce, cleared by Open and set by StartFight, keeps the
 * timeout from firing after a ready.
 */
#include "pvp/panels/PvpPrepareController.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "battle/session/BattleSystem.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/view/render/MiniMapFactory.h"
#include "core/Common.h"
#include "core/UILocalize.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/TouchWidgets.h"
#include "core/ui/UIManager.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UIBuilder.h"
#include "player/CardSetSystem.h"
#include "player/panels/EditTeam.h"
#include "pvp/PvpSystem.h"
#include "pvp/panels/PvpPanelParts.h"
#include "screens/heroes/ScreenParts.h"
#include "screens/pokedex/PokedexInfoButton.h"
#include "tutorial/GuideManager.h"

using screenparts::SetShown;
using screenparts::SetText;

// ---- a player's card ---------------------------------------------------------------------------

void PvpPreparePlayerIcon::Build(engine::UINode& card) {
    card.Image("Frame").Size(100, 100).Pos(-120, 0);
    card.Image("Head").Size(90, 90).Pos(-120, 0);
    card.Text("Name").Size(200, 36).Pos(40, 20);
    card.Text("Medal").Size(200, 36).Pos(40, -20);
    // Ready and Wait share one position, so only one of them may be active; a new card starts out
    // waiting.
    card.Image("Ready", "icon_ready").Size(60, 60).Pos(160, 0).Active(false);
    card.Image("Wait", "icon_wait").Size(60, 60).Pos(160, 0);
    card.Add<PvpPreparePlayerIcon>();
}

void PvpPreparePlayerIcon::Init(const SprotoType::pvp::PvpUserInfo& info) {
    m_user_info = info;
    SetText(m_text_name.get(), info.name());
    pvppanels::ShowItemIcon(ImageHead.get(), info.head_portrait());
    pvppanels::ShowItemIcon(ImageFrame.get(), info.head_frame());
    SetText(m_text_medal.get(), std::to_string(info.medal()));
    // The marks go back to waiting on each Init, so a card reused for the next match drops the
    // mark that SetReady left on it.
    SetShown(m_obj_ready.get(), false);
    SetShown(m_obj_wait.get(), true);
}

void PvpPreparePlayerIcon::SetReady() {
    SetShown(m_obj_ready.get(), true);
    SetShown(m_obj_wait.get(), false);
}

// ---- the panel ---------------------------------------------------------------------------------

PvpPrepareController::PvpPrepareController() = default;
PvpPrepareController::~PvpPrepareController() = default;

// The node names are a contract with the slots in the header, which look up paths such as
// "Window/MiniMapBorn/Rotate": rename a node here and its slot path has to follow.
void PvpPrepareController::Build(engine::UINode& root) {
    root.Image("Bg", "common_bg").Stretch();
    engine::UINode window = root.Child("Window").Stretch();
    engine::UINode one = window.Child("Player1").Size(400, 120).Pos(-400, 300);
    PvpPreparePlayerIcon::Build(one);
    engine::UINode two = window.Child("Player2").Size(400, 120).Pos(400, 300);
    PvpPreparePlayerIcon::Build(two);
    window.Text("Time").Size(200, 50).Pos(0, 300);
    engine::UINode monsters = window.Child("Monsters").Size(600, 100).Pos(-300, 180);
    LayCellsInRow(monsters);
    // This single icon is the template that OnLoadMapInfo hides and clones. CommonIcon's image and
    // text are plain pointers set by hand here.
    engine::UINode icon = monsters.Child("Icon").Size(80, 80);
    auto* common = icon.Add<CommonIcon>();
    common->m_image_icon = icon.Image("Image").Size(80, 80).Get<engine::Image>();
    common->m_text_name = icon.Text("Name").Size(80, 24).Pos(0, -50).Get<engine::Text>();
    icon.Add<engine::Button>();
    icon.Add<PokedexInfoButton>();
    window.Child("MapFactory").Add<MiniMapFactory>();
    window.Child("MiniMapBorn").Size(400, 300).Pos(-300, -100).Child("Rotate").Add<ModelTouch>();
    window.Image("Loading", "icon_loading").Size(100, 100).Pos(-300, -100);
    EditTeam::Build(window);
    // Has to follow EditTeam::Build, which puts the Team node under the window. Group() supplies
    // the canvas group that Group_Lock uses to freeze the editor after ready.
    window.Find("Team").Pos(250, -50).Group();
    window.Button("ButtonFight", "btn_yellow", "UI_Ready").Size(220, 90).Pos(450, -300);
    // Lies exactly over ButtonFight: StartFight hides the one and shows the other, so the two must
    // not be visible together.
    window.Button("ButtonWait", "btn_gray", "UI_Waiting").Size(220, 90).Pos(450, -300).Group().Active(false);
}

void PvpPrepareController::Awake() {
    UIController::Awake();
    // Bound in Awake rather than Open, so opening the panel again does not add a second listener
    // that would handle one press twice.
    if (m_button_ready) m_button_ready->onClick.AddListener([this] { OnclickReady(); }, Life());
    SetShown(Button_Wait.get(), false);
    if (Cvg_Wait) {
        Cvg_Wait->interactable = true;
        Cvg_Wait->alpha = 1;
    }
}

bool PvpPrepareController::IsGuide() { return GuideManager::Instance && GuideManager::Instance->pvp_guide_id > 0; }

void PvpPrepareController::Open() {
    UIController::Open();
    if (ModelTouch_Rotate) ModelTouch_Rotate->SetEnabled(false);
    SetShown(m_obj_loading.get(), true);
    DoOnce = false;
    PvpSystem* pvp = PvpSystem::Instance;
    // The local shared_ptr keeps the battlefield alive for the whole of Open, even if PvpSystem
    // takes on another one meanwhile.
    const std::shared_ptr<SprotoType::pvp::BattleField> field = pvp ? pvp->m_battle_field : nullptr;
    const int64_t own = pvppanels::LoadedPlayerId();
    bool ownFound = false;
    bool ownReady = false;
    // The player is recognised by the uid inside the entry, not by the map's key. An entry that is
    // already ready keeps the ready button hidden when the panel opens.
    if (field)
        for (const auto& [uid, user] : field->user_info())
            if (user && user->uid() == own) {
                ownFound = true;
                ownReady = user->ready() != 0;
            }
    SetShown(m_button_ready.get(), ownFound && !ownReady);
    SetShown(Button_Wait.get(), false);
    if (Cvg_Wait) {
        Cvg_Wait->interactable = true;
        Cvg_Wait->alpha = 1;
    }
    // Undoes the lock that StartFight left on the editor in an earlier match.
    if (Group_Lock) {
        Group_Lock->interactable = true;
        Group_Lock->blocksRaycasts = true;
    }
    SetShown(m_text_time.get(), !IsGuide());
    if (field)
        for (const auto& [uid, user] : field->user_info()) {
            if (!user) continue;
            // The player's own entry goes to the first card whatever its place in the map; any
            // other uid goes to the second.
            PvpPreparePlayerIcon* card = user->uid() == own ? m_player_1.get() : m_player_2.get();
            if (card) card->Init(*user);
        }
    UIManager::Close(UIPanel::Main);
    ClearMonsterIcons();
    m_map_info.reset();
    // Without the match, or without the player in it, there is no side to edit: the cards that
    // can be shown are, and no map is read.
    if (!field)
        base::LogWarning("PvP prepare: opened without a battlefield: no cards and no map");
    else if (!ownFound)
        base::LogWarning("PvP prepare: the battlefield " + field->bf_id() + " has no entry for the player: no map");
    else if (MapFactory) {
        // The map comes through a callback that may run after the panel is gone, so it holds an
        // engine::Ref and does nothing once Get() gives null.
        engine::Ref<PvpPrepareController> self(this);
        MapFactory->InitPvpData(
            field->map_id(),
            [self](std::shared_ptr<MapInfo> side0, std::shared_ptr<MapInfo> side1) {
                if (PvpPrepareController* panel = self.Get()) panel->OnLoadMapInfo(side0, side1);
            },
            MiniMapBornPoint ? MiniMapBornPoint->transform() : nullptr);
    }
    const table::CommonDefine* common = pvppanels::Common();
    // Without a Common row the countdown starts at 0, so outside the tutorial the first Update
    // with a positive delta already readies the player.
    TimeLeft = common ? static_cast<float>(common->PvpReadyTime) : 0.0f;
    if (pvp) {
        engine::Ref<PvpPrepareController> self(this);
        // Kept after the close: later notices only mark the hidden cards.
        pvp->on_ready_match = [self](const SprotoType::PvpReadyNotify::request& req) {
            if (PvpPrepareController* panel = self.Get()) panel->OnReadyMatch(req);
        };
    }
}

void PvpPrepareController::Close() {
    UIController::Close();
    if (ModelTouch_Rotate) ModelTouch_Rotate->SetEnabled(false);
}

// OnLoadMapInfo skips pictures it finds in m_monster_icons, so it counts on the map being empty
// after this call.
void PvpPrepareController::ClearMonsterIcons() { UIManager::ClearChildren(m_monster_icons); }

void PvpPrepareController::OnLoadMapInfo(const std::shared_ptr<MapInfo>& side0, const std::shared_ptr<MapInfo>& side1) {
    // Both halves are needed. If one is missing, the loading picture stays, m_map_info stays as
    // Open reset it and the editor is not initialised for this match.
    if (!side0 || !side1) return;
    if (MapFactory) MapFactory->InitPvpMiniMap(*side0, *side1, ModelTouch_Rotate.get());
    SetShown(m_obj_loading.get(), false);
    m_map_info = side0;
    ClearMonsterIcons();
    // Gathers each monster id once, in order of first appearance: sheets with 3, 5 and then 5, 3,
    // 8 give 3, 5, 8.
    std::vector<int32_t> ids;
    if (m_map_info->MapEnemyInfos)
        for (const SheetInfo& sheet : m_map_info->MapEnemyInfos->EnemyInfoList)
            for (int32_t id : sheet.MonsterID)
                if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    SetShown(m_icon_monster.get(), false);
    const table::Config* config = pvppanels::Tables();
    for (int32_t id : ids) {
        const table::MonsterDefine* row = config ? config->GetMonsterByid(id) : nullptr;
        if (!row) {
            base::LogWarning("PvP prepare: monster " + std::to_string(id) + " has no row: no icon");
            continue;
        }
        // Different monsters can share a picture. The first one wins, and its name and pokedex
        // entry are what the icon shows.
        if (m_monster_icons.count(row->Icon)) continue;
        CommonIcon* icon = UIManager::CloneChildren(m_icon_monster.get());
        if (!icon) continue;
        icon->gameObject()->SetActive(true);
        icon->Init(row->Icon, Corvane::UILocalize::Get(row->Name), "", nullptr, "");
        if (auto* button = icon->gameObject()->GetComponent<PokedexInfoButton>())
            button->Init(row->PokexdexId, true, UIPanel::Pvp);
        m_monster_icons[row->Icon] = icon;
    }
    // The editor receives a bare pointer to the map, so m_map_info has to be set first and must go
    // on owning it while the editor reads its limits.
    if (EditTeam* team = m_edit_team.get()) {
        CardSetSystem* sets = CardSetSystem::Instance;
        team->Init(static_cast<int32_t>(table::BattleType::Pvp), m_map_info.get(),
                   sets ? sets->GetDefaultCardSet() : nullptr);
    }
}

void PvpPrepareController::Update() {
    const float dt = engine::Time::deltaTime();
    SecondTime -= dt;
    TimeLeft -= dt;
    // Rewrites the text about once a second, not each frame. With SecondTime starting at 1 and a
    // ready time of 30, the first text comes when TimeLeft is about 28.98 and shows 28, because
    // the cast drops the fraction.
    if (SecondTime < 0) {
        SetText(m_text_time.get(), Common::TimeShow(static_cast<int32_t>(TimeLeft), false));
        SecondTime = 1;
    }
    // A manual ready sets DoOnce too, so the countdown running out afterwards does nothing. In the
    // tutorial the time still falls but has no effect.
    if (TimeLeft < 0 && !DoOnce && !IsGuide()) AutoStartFight();
}

// The tutorial leaves before any line-up check. Otherwise a missing main hero or a locked tower
// stops the ready with a tip, while other empty slots only ask for confirmation.
void PvpPrepareController::OnclickReady() {
    if (IsGuide()) {
        if (BattleSystem::Instance) BattleSystem::Instance->StartGuideRobotPvp();
        return;
    }
    EditTeam* team = m_edit_team.get();
    if (!team || !team->Inited()) {
        base::LogWarning("PvP prepare: ready pressed before the line-up is shown: nothing happens");
        return;
    }
    if (team->IsEmptyHeroSlot()) {
        screenparts::TipsRedText(Corvane::UILocalize::Get("Battle_NeedMainHero"));
        return;
    }
    if (team->TowerLocked()) {
        screenparts::TipsRedText(Corvane::UILocalize::Get("ML_Tip_Disable_Tower"));
        return;
    }
    // One dialog covers both gaps: if tower and god tower slots are both empty, only the tower
    // text appears, and confirming goes straight to StartFight without another check.
    const bool towers = team->HasEmptyTowerSlot();
    if (towers || team->HasEmptyGodTowerSlot()) {
        engine::Ref<PvpPrepareController> self(this);
        UIManager::Open<WinTwoButtonController>({.type = 1,
                                                 .info = towers ? "Battle_NeedTower" : "Battle_NeedOtherHero",
                                                 .ok =
                                                     [self] {
                                                         if (PvpPrepareController* panel = self.Get())
                                                             panel->StartFight();
                                                     },
                                                 .ok_text = "Battle_Prepare2",
                                                 .cancel_text = "Battle_Prepare1"});
        return;
    }
    StartFight();
}

// At the timeout nobody is asked. The line-up is filled automatically only when the main hero is
// missing; other empty slots go out as they are.
void PvpPrepareController::AutoStartFight() {
    EditTeam* team = m_edit_team.get();
    if (team && team->Inited() && team->IsEmptyHeroSlot()) team->AutoFillCardSet();
    StartFight();
}

void PvpPrepareController::StartFight() {
    // Kept without a DoOnce test: a warning dialog confirmed after the automatic ready readies a
    // second time (both requests go out again).
    EditTeam* team = m_edit_team.get();
    if (team && team->Inited()) {
        std::shared_ptr<CardSetModel> set = team->GetNowCardSet();
        // The line-up is sent before CSReadyForBattle below, so the request for the edited set
        // goes out ahead of the ready one.
        if (CardSetSystem* sets = CardSetSystem::Instance) {
            sets->SetDefaultCardSet(set);
            sets->CSRefreshCardSet(*set);
        }
    } else {
        base::LogWarning("PvP prepare: ready without a line-up shown: the stored Default line-up goes");
    }
    if (PvpSystem::Instance) PvpSystem::Instance->CSReadyForBattle();
    SetShown(Button_Wait.get(), true);
    if (Cvg_Wait) {
        Cvg_Wait->interactable = false;
        Cvg_Wait->alpha = 0.4f;
    }
    SetShown(m_button_ready.get(), false);
    // After ready the editor takes no more input, so what is on screen stays the line-up that was
    // sent. The next Open lifts this.
    if (Group_Lock) {
        Group_Lock->interactable = false;
        Group_Lock->blocksRaycasts = false;
    }
    DoOnce = true;
}

// The player's own ready mark comes from this notice as well: StartFight changes the buttons but
// leaves the card waiting until the server answers.
void PvpPrepareController::OnReadyMatch(const SprotoType::PvpReadyNotify::request& req) {
    PvpPreparePlayerIcon* card = req.uid() == pvppanels::LoadedPlayerId() ? m_player_1.get() : m_player_2.get();
    if (card) card->SetReady();
}
