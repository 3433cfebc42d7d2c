#include "modes/map/CheckPointIcon.h"

#include <any>
#include <memory>

#include "config/Config.h"
#include "config/XTable.h"
#include "core/ResManager.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Transform.h"
#include "engine/Waits.h"
#include "modes/PveSystem.h"
#include "modes/map/MapTips.h"
#include "modes/map/PveMapTouch.h"
#include "tutorial/GuideManager.h"

namespace {

void SetLayerDeep(engine::Transform& t, int32_t layer) {
    t.gameObject()->SetLayer(layer);
    for (int32_t i = 0; i < t.childCount(); ++i) SetLayerDeep(*t.GetChild(i), layer);
}

}  // namespace

void CheckPointIcon::LoadIcon(int32_t level, engine::GameObject* road) {
    m_level = level;
    m_road = road;
    engine::Transform* body = transform()->Find("checkpoint");
    m_obj_icon = body ? body->gameObject() : nullptr;
    const table::Config* config = ResManager::Config.get();
    checkPointDefine = config ? config->GetBaseCheckPointDefine(level) : nullptr;
    CalcState();
    const int32_t layer = engine::LayerMask::NameToLayer(PveMapTouch::kIconLayer);
    if (layer >= 0) SetLayerDeep(*transform(), layer);
    Refresh();
}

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
    return PveSystem::Instance && PveSystem::Instance->IsOpenedBigLevel(m_level / 100);
}

void CheckPointIcon::SetChildActive(const char* name, bool shown) {
    engine::GameObject* icon = m_obj_icon.Get();
    if (engine::Transform* child = icon ? icon->transform()->Find(name) : nullptr)
        child->gameObject()->SetActive(shown);
}

void CheckPointIcon::Refresh() {
    ++m_refreshes;
    CalcState();
    if (!IsOpened()) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    SetChildActive("lock", state == CpState::Unpass);
    SetChildActive("Base", state != CpState::Unpass);
    const bool crystal = checkPointDefine && checkPointDefine->is_crystal_level();
    SetChildActive(crystal ? "fx1" : "fx", crystal ? state != CpState::Unpass : state == CpState::Passing);
    if (engine::GameObject* road = m_road.Get()) road->SetActive(true);
    if (state == CpState::Passing && PveSystem::Instance && !(checkPointDefine && checkPointDefine->is_endless_level()))
        PveSystem::Instance->SetTips(*this);
}

engine::Routine CheckPointIcon::GetStar() {
    ++m_star_plays;
    co_await engine::NextFrame();
    Refresh();
}

void CheckPointIcon::Onclick() {
    if (GuideManager::Instance && !GuideManager::Instance->CanClickPve(m_level)) return;
    PveSystem* pve = PveSystem::Instance;
    if (!pve || !checkPointDefine) return;
    bool canClick = true;
    pve->DispatchClickPve(m_level, canClick);
    if (!canClick) return;
    if (!pve->IsReachPveLevel(m_level)) {
        campaignmap::TipsRed("Pve_Need_Pass");
        return;
    }
    const table::CheckPointDefine& row = *checkPointDefine;
    if (row.IsEnter()) return;
    if (pve->IsInvade(m_level)) {
        UIManager::Open(UIPanel::PveInvade);
    } else if (row.is_crystal_level()) {
        if (pve->HasReceivedAllCrystal(row.id))
            UIManager::Open(UIPanel::PveBranch, UIObjects{std::any(row.Level + 10000)});
        else
            UIManager::Open(UIPanel::PveCrystal, UIObjects{std::any(row.Level)});
    } else if (row.Difficult == 0) {
        auto bag = std::make_shared<XTable>();
        bag->Set("type", static_cast<int32_t>(table::BattleType::Endless));
        bag->Set("pveid", row.id);
        UIManager::Open(UIPanel::Pve, UIObjects{std::any(bag)});
    } else {
        UIManager::Open(UIPanel::PvePrepare, UIObjects{std::any(row.Level)});
    }
}
