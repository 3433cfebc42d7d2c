/*
 * Draws one level's icon from the player's progress and opens the matching window on a tap.
 * LoadIcon finds the parts of the icon body and then calls Refresh, which recomputes the state
 * before the icon, stars, road and unlock mark are redrawn from it. GetStar plays newly won stars
 * against the count that UpdateStar last stored and ends in another Refresh. Parts are held as
 * weak references and tested before use, so an icon with a missing part still draws the rest.
 */
#include "modes/map/CheckPointIcon.h"

#include <any>
#include <memory>

#include "base/Format.h"
#include "base/Log.h"
#include "config/Config.h"
#include "core/AudioManager.h"
#include "core/ResManager.h"
#include "core/XUtility.h"
#include "core/ui/TouchWidgets.h"
#include "core/ui/UIManager.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"
#include "engine/Waits.h"
#include "engine/ui/Image.h"
#include "modes/CheckPointModel.h"
#include "modes/PvePanelArgs.h"
#include "modes/PveSystem.h"
#include "modes/map/MapTips.h"
#include "modes/map/PveMapTouch.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"
#include "tutorial/GuideManager.h"

namespace {

void SetShown(const engine::Ref<engine::GameObject>& ref, bool shown) {
    if (engine::GameObject* go = ref.Get()) go->SetActive(shown);
}

PveMainMapView* MainView() { return PveSystem::Instance ? PveSystem::Instance->MainMapView() : nullptr; }

// The player's progress record of a level (or of a chapter's branch key); nullptr without one.
const CheckPointModel* ModelOf(int32_t level) {
    // The result points into the player's own record map, so read it at once rather than keep it
    // across a wait.
    PlayerSystem* players = PlayerSystem::Instance;
    if (!players || !players->m_player) return nullptr;
    auto it = players->m_player->m_check_points.find(level);
    return it == players->m_player->m_check_points.end() ? nullptr : &it->second;
}

bool IsGodSprite(const std::string& sprite) { return sprite.find("god") != std::string::npos; }

// The "New" mark of an unlock template: under its god image, or its own.
engine::GameObject* NewMarkOf(engine::GameObject& mark) {
    // The god image's own mark is tried first; the deep search is the fallback for templates
    // without that path.
    engine::Transform* t = mark.transform()->Find("Image_God/New");
    if (!t) t = mark.transform()->FindDeep("New");
    return t ? t->gameObject() : nullptr;
}

}  // namespace

engine::GameObject* CheckPointIcon::ModelChild(const char* name, bool logMissing) {
    engine::GameObject* icon = m_obj_icon.Get();
    engine::Transform* child = icon ? icon->transform()->Find(name) : nullptr;
    if (!child && logMissing)
        base::LogWarning(base::Format("the icon of level {0} has no \"{1}\": that part is left out", m_level, name));
    return child ? child->gameObject() : nullptr;
}

// The anchor must already hold its body under "checkpoint". m_level is set before the lookups
// because their warnings print it.
void CheckPointIcon::LoadIcon(int32_t level, engine::GameObject* road) {
    m_level = level;
    m_road = road;
    engine::Transform* body = transform()->Find("checkpoint");
    if (!body) base::LogWarning(base::Format("the anchor of level {0} has no \"checkpoint\"", level));
    m_obj_icon = body ? body->gameObject() : nullptr;
    m_obj_lock = ModelChild("lock", true);
    m_obj_base = ModelChild("Base", true);
    const table::Config* config = ResManager::Config.get();
    checkPointDefine = config ? config->GetBaseCheckPointDefine(level) : nullptr;
    if (!checkPointDefine) base::LogWarning(base::Format("level {0} has no base row: its icon shows nothing", level));
    CalcState();
    if (const table::CheckPointDefine* row = checkPointDefine) {
        const bool crystal = row->is_crystal_level();
        m_obj_target = ModelChild(crystal ? "fx1" : "fx", true);
        // Entrances and crystal levels have a reward mark in place of boss logo and stars, so
        // those two references are not filled here.
        if (row->IsEnter() || crystal) {
            m_obj_canget = ModelChild("fx2", true);
        } else {
            if (config && row->is_boss_level(*config)) m_obj_logo = ModelChild("logo", true);
            engine::GameObject* stars = ModelChild("stars", true);
            m_star_anima = stars ? stars->GetComponent<engine::Animation>() : nullptr;
        }
    }
    // A negative index means that the layer is not defined; the objects then keep the layers they
    // have.
    if (engine::LayerMask::NameToLayer(PveMapTouch::kIconLayer) >= 0)
        XUtility::SetLayerRecursively(gameObject(), PveMapTouch::kIconLayer);
    Refresh();
}

// With level 103 as the last passed and 104 reached, 104 is Passing (103 < 104), 103 is Passed
// (103 < 103 is false) and an unreached 105 is Unpass. Without a PveSystem the level counts as
// Unpass.
void CheckPointIcon::CalcState() {
    const PveSystem* pve = PveSystem::Instance;
    if (!pve || !pve->IsReachPveLevel(m_level))
        state = CpState::Unpass;
    else if (pve->LastPassLevel() < m_level)
        state = CpState::Passing;
    else
        state = CpState::Passed;
}

bool CheckPointIcon::IsOpened() const {
    // The chapter is the level number without its last two digits: 203 / 100 = 2.
    return PveSystem::Instance && PveSystem::Instance->IsOpenedBigLevel(m_level / 100);
}

void CheckPointIcon::Refresh() {
    ++m_refreshes;
    // The state comes first, since the update steps below read it.
    CalcState();
    if (!IsOpened()) {
        // A closed chapter hides the whole anchor and skips the remaining steps; UpdateIcon
        // switches the anchor on again once the chapter is open.
        gameObject()->SetActive(false);
        return;
    }
    UpdateIcon();
    UpdateStar();
    UpdateRoad();
    UpdateUnlockIcon();
}

void CheckPointIcon::UpdateIcon() {
    gameObject()->SetActive(true);
    SetShown(m_obj_lock, state == CpState::Unpass);
    SetShown(m_obj_base, state != CpState::Unpass);
    const table::CheckPointDefine* row = checkPointDefine;
    PveSystem* pve = PveSystem::Instance;
    if (!row || !pve) return;
    if (row->is_crystal_level()) {
        SetShown(m_obj_target, state != CpState::Unpass);
        // The reward mark needs both a reached level and a crystal that can be received now.
        SetShown(m_obj_canget, state != CpState::Unpass && pve->CanReceiveCrystal(m_level));
    } else {
        SetShown(m_obj_target, state == CpState::Passing);
        // On a level without a boss the logo reference is empty and SetShown does nothing.
        SetShown(m_obj_logo, !pve->IsPassPve(m_level, 4));
    }
    // The icon of the level to play next hands itself over for the tips, again on each refresh.
    if (state == CpState::Passing) pve->SetTips(*this);
}

int32_t CheckPointIcon::PlayerStar() const {
    const CheckPointModel* model = ModelOf(m_level);
    return model ? model->m_star : 0;
}

// Stars belong to passed campaign levels, Difficult 1 to 4. For other rows and states the star
// object is hidden and m_star_now keeps its old value.
void CheckPointIcon::UpdateStar() {
    const table::CheckPointDefine* row = checkPointDefine;
    engine::Animation* anima = m_star_anima.Get();
    const bool campaign = row && row->Difficult >= 1 && row->Difficult <= 4;
    if (!campaign || state != CpState::Passed) {
        if (anima) anima->gameObject()->SetActive(false);
        return;
    }
    if (!anima) return;
    anima->gameObject()->SetActive(true);
    const PveSystem* pve = PveSystem::Instance;
    if (!pve || !ModelOf(m_level)) return;
    // This is the baseline GetStar compares with. A Refresh that runs after new stars are recorded
    // but before GetStar makes both counts equal, and the win animation is then skipped.
    m_star_now = PlayerStar();
    // The cup is won on the level's hardest row, whatever the star count says.
    const table::Config* config = ResManager::Config.get();
    bool cup = false;
    if (config) {
        auto it = config->_check_point_levels.find(m_level);
        if (it != config->_check_point_levels.end() && !it->second.empty())
            cup = pve->PveCups.contains(it->second.back()->id);
    }
    // Two stars play "star2"; with the cup it is "star4" whatever the count.
    anima->Play("star" + std::to_string(cup ? 4 : m_star_now));
}

void CheckPointIcon::UpdateRoad() {
    engine::GameObject* road = m_road.Get();
    // A level of a closed chapter leaves its road as it was.
    if (!road || !IsOpened()) return;
    // Switched on first, so that a road hidden in the small view returns when the view changes
    // back.
    road->SetActive(true);
    const PveMapTouchView* touch = PveSystem::Instance ? PveSystem::Instance->MapTouchView() : nullptr;
    const bool small = touch && touch->ShowsSmall();
    if (small && state == CpState::Unpass) road->SetActive(false);
    if (!m_roadRender.Get()) m_roadRender = road->GetComponent<engine::Renderer>();
    engine::Renderer* render = m_roadRender.Get();
    if (!render || !UIManager::Instance) return;
    // The number of the state names the material: Passed gives "roadtx1", Passing "roadtx2",
    // Unpass "roadtx3". In the small view a Passing level takes "roadtx4".
    const int32_t look = small && state == CpState::Passing ? 4 : static_cast<int32_t>(state);
    render->SetSharedMaterial(UIManager::Instance->GetMeaterial("roadtx" + std::to_string(look)));
}

void CheckPointIcon::UpdateUnlockIcon() {
    const table::CheckPointDefine* row = checkPointDefine;
    PveSystem* pve = PveSystem::Instance;
    // Rows without a sprite name get no mark. This test also guarantees the non-null row that
    // ShowMarkImage and both SetUnlock methods use unchecked.
    if (!row || !pve || row->UnlockIcon.empty()) return;
    if (row->Difficult == 1)
        SetUnlockVisible(!pve->IsPassedPve(row->id));
    else if (row->Difficult == 5)
        SetUnlockCrystalVisible(!pve->HasReceivedAllCrystal(row->id));
}

// Call it with no mark present: mainUnlockIcon is overwritten, and a mark still held there would
// no longer be reached by DropMark. Returns nullptr without a template, so a later refresh tries
// again.
engine::GameObject* CheckPointIcon::MakeMark(engine::GameObject* prefab, const std::string& name) {
    if (!prefab) {
        // The map is built before the main screen wakes: its opening redraws the icons, and the
        // marks are made then.
        if (MainView()) base::LogWarning(base::Format("the main screen has no mark template for level {0}", m_level));
        return nullptr;
    }
    engine::GameObject* mark = UIManager::CloneChildren(prefab);
    if (auto* follow = mark->GetComponent<UIFollowTarget>()) {
        const PveMapTouchView* touch = PveSystem::Instance ? PveSystem::Instance->MapTouchView() : nullptr;
        follow->Camera = touch ? touch->MapCamera() : nullptr;
        follow->Target = transform();
        // Camera and target have to be set before this first Follow, which runs before the mark is
        // switched on.
        follow->Follow();
    }
    mark->SetActive(true);
    mark->SetName(name + std::to_string(m_level));
    mainUnlockIcon = mark;
    return mark;
}

// Exactly one of the two images is meant to show, and the sprite goes to that one. A template
// lacking either child is accepted.
void CheckPointIcon::ShowMarkImage(engine::GameObject& mark, bool god) {
    engine::Transform* model = mark.transform()->Find("m_icon_model");
    engine::Transform* godImage = mark.transform()->Find("Image_God");
    if (model) model->gameObject()->SetActive(!god);
    if (godImage) godImage->gameObject()->SetActive(god);
    engine::Transform* shown = god ? godImage : model;
    auto* image = shown ? shown->gameObject()->GetComponent<engine::Image>() : nullptr;
    if (image && UIManager::Instance) image->SetSprite(UIManager::Instance->GetSprite(checkPointDefine->UnlockIcon));
}

void CheckPointIcon::OnDestroy() { DropMark(); }

// The reference is cleared at once, so a replacement can be made in the same call, as
// SetUnlockCrystalVisible does.
void CheckPointIcon::DropMark() {
    if (engine::GameObject* mark = mainUnlockIcon.Get()) engine::Object::Destroy(mark);
    mainUnlockIcon = nullptr;
}

// Acts only on a change: a mark that is present and still wanted is left as it is, so repeated
// refreshes do not clone it again.
void CheckPointIcon::SetUnlockVisible(bool visible) {
    engine::GameObject* mark = mainUnlockIcon.Get();
    if (!mark && visible) {
        PveMainMapView* main = MainView();
        mark = MakeMark(main ? main->UnlockIconTemplate() : nullptr, "UnlockIcon");
        if (mark) ShowMarkImage(*mark, IsGodSprite(checkPointDefine->UnlockIcon));
    } else if (mark && !visible) {
        DropMark();
    }
}

// Works in two stages. First the crystal mark is made, dropped or updated; visible means that
// crystals are still to be received. Then the chapter's branch record decides what stays: a
// started branch replaces the mark with the main screen's branch icon, while an unstarted one
// keeps the crystal mark, or gets the "CrystalOverIcon" once no crystals are left.
void CheckPointIcon::SetUnlockCrystalVisible(bool visible) {
    PveSystem* pve = PveSystem::Instance;
    PveMainMapView* main = MainView();
    if (!pve) return;
    const bool canGet = pve->CanReceiveCrystal(m_level);
    const bool god = IsGodSprite(checkPointDefine->UnlockIcon);
    engine::GameObject* mark = mainUnlockIcon.Get();
    if (!mark && visible) {
        mark =
            MakeMark(main ? (god ? main->UnlockIconTemplate() : main->CrystalIconTemplate()) : nullptr, "UnlockIcon");
        if (mark && god) ShowMarkImage(*mark, true);
        if (engine::GameObject* fresh = mark ? NewMarkOf(*mark) : nullptr) fresh->SetActive(canGet);
    } else if (mark && !visible) {
        // This also removes a "CrystalOverIcon" from an earlier refresh, so the one made below
        // replaces it instead of adding a second.
        DropMark();
        mark = nullptr;
    } else if (mark) {
        if (engine::GameObject* fresh = NewMarkOf(*mark)) fresh->SetActive(canGet);
    }
    // Level 205 gives 205 / 100 + 10000 = 10002, the key of chapter 2's branch.
    const int32_t branchKey = m_level / 100 + 10000;
    const CheckPointModel* branch = ModelOf(branchKey);
    const bool branchStarted = branch && branch->m_star >= 1;
    // A mark still held here implies visible, as the drop above clears it. With an unstarted
    // branch the crystal mark is kept.
    if (visible || mark) {
        if (!branchStarted) return;
        DropMark();
    } else if (!branchStarted) {
        MakeMark(main ? main->CrystalOverIconTemplate() : nullptr, "CrystalOverIcon");
        return;
    }
    if (engine::GameObject* top = main ? main->BranchIcon(branchKey) : nullptr) top->SetActive(true);
}

engine::Routine CheckPointIcon::GetStar() {
    ++m_star_plays;
    const int32_t old = m_star_now;
    m_star_now = PlayerStar();
    // No change in the count ends the routine without a Refresh.
    if (old == m_star_now) co_return;
    // Polls until the main screen is open, so that the stars are not played behind another window.
    // The loop also ends when there is no main view.
    while (PveMainMapView* main = MainView()) {
        if (main->IsMainOpen()) break;
        co_await engine::WaitForSeconds(kMainWait);
    }
    engine::Animation* anima = m_star_anima.Get();
    if (anima) anima->gameObject()->SetActive(true);
    // Going from 1 star to 3 plays "getstar2" and "getstar3", 0.4 s apart. The animation is
    // fetched anew after each wait because the icon can be destroyed in between.
    for (int32_t i = old + 1; i <= m_star_now; ++i) {
        if ((anima = m_star_anima.Get())) anima->Play("getstar" + std::to_string(i));
        co_await engine::WaitForSeconds(kStarStep);
    }
    const std::string last = "star" + std::to_string(m_star_now);
    float length = 0;
    if ((anima = m_star_anima.Get())) {
        // Queued, so the held pose follows the win clip instead of cutting it off.
        anima->PlayQueued(last);
        if (engine::AnimationState* clip = anima->GetState(last)) length = clip->length;
    }
    // Set by hand so that an UpdateRoad during the wait below already draws the level as passed;
    // the final Refresh computes the state again.
    if (state == CpState::Passing) state = CpState::Passed;
    co_await engine::WaitForSeconds(length);
    Refresh();
}

// The gates run in order: tutorial, click dispatch, then whether the level is reached. Only the
// last one shows a tip.
void CheckPointIcon::Onclick() {
    if (GuideManager::Instance && !GuideManager::Instance->CanClickPve(m_level)) return;
    PveSystem* pve = PveSystem::Instance;
    if (!pve || !checkPointDefine) return;
    bool canClick = true;
    // canClick goes in as true, and the dispatch can clear it to stop the tap.
    pve->DispatchClickPve(m_level, canClick);
    if (!canClick) return;
    if (!pve->IsReachPveLevel(m_level)) {
        campaignmap::TipsRed("Pve_Need_Pass");
        return;
    }
    const table::CheckPointDefine& row = *checkPointDefine;
    // Entrance rows end here, with neither a window nor the sound.
    if (row.IsEnter()) return;
    // Tested before the level's kind, so an invaded level opens the invasion window even if it is
    // a crystal level.
    if (pve->IsInvade(m_level)) {
        UIManager::Open(UIPanel::PveInvade);
        if (GuideManager::Instance) GuideManager::Instance->OnClickRuQin();
    } else if (row.is_crystal_level()) {
        if (pve->HasReceivedAllCrystal(row.id))
            UIManager::Open(PveBranchArgs{.pveId = row.Level + 10000});
        else
            UIManager::Open(PveCrystalArgs{.level = row.Level});
    } else if (row.Difficult == 0) {
        UIManager::Open(PveArgs{.type = table::BattleType::Endless, .checkPoint = row.id});
        if (GuideManager::Instance) GuideManager::Instance->OnClickWuJin();
    } else {
        UIManager::Open(PvePrepareArgs{.level = row.Level});
    }
    // Reached only by the branches that open a window; the early returns above stay silent.
    if (AudioManager::Instance) AudioManager::Instance->PlaySound("Door_Click");
}
