#include "screens/widgets/ModeWidgets.h"

#include <algorithm>
#include <string>

#include "config/Config.h"
#include "core/ClientRoot.h"
#include "core/Common.h"
#include "core/ResManager.h"
#include "core/ui/UIManager.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Waits.h"
#include "engine/ui/UIBuilder.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/ModeRules.h"
#include "modes/PveSystem.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "pvp/GrooveRules.h"
#include "pvp/PvpSystem.h"
#include "screens/heroes/ScreenParts.h"

namespace {

using screenparts::SetShown;
using screenparts::SetText;

constexpr int64_t kRedDotFrames = 20;

int32_t PowerMax() {
    const table::CommonDefine* common = ResManager::Config ? ResManager::Config->GetCommon() : nullptr;
    return common ? common->PowerMax : 0;
}

int32_t Energy() { return accessors::Held(ItemId::Energy); }

}  // namespace

// ---- the red dot --------------------------------------------------------------------------------

void TipsRed::Build(engine::UINode& node, TipsType type) {
    node.Add<TipsRed>()->tipsType = type;
    node.Image("New", "common_red_point").Size(30, 30).Raycast(false);
}

bool TipsRed::IsLit(TipsType type) {
    switch (type) {
        case TipsType::ShopMonthlyCard:
            return PlayerSystem::Instance && PlayerSystem::Instance->CanMonthlyCardReceive();
        case TipsType::DailyEvent:
            return DailyInstanceZoneSystem::Instance && DailyInstanceZoneSystem::Instance->CanFight();
        case TipsType::Dungen: return PveSystem::Instance && PveSystem::Instance->DungenAttackRemain > 0;
        case TipsType::Pvp:
            return PvpSystem::Instance && PvpSystem::Instance->TreasureBoxDic &&
                   pvp::GrooveRedPoint(*PvpSystem::Instance->TreasureBoxDic);
        case TipsType::ClimbingTower:
            return PveSystem::Instance && PveSystem::Instance->ClimbingTower &&
                   modes::ClimbRedPoint(*PveSystem::Instance->ClimbingTower);
    }
    return true;
}

void TipsRed::UpdateRedState() {
    lit = IsLit(tipsType);
    SetShown(RedPointGo.get(), lit);
}

void TipsRed::HideRedPoint() { SetShown(RedPointGo.get(), false); }

void TipsRed::Update() {
    if (engine::Time::frameCount() % kRedDotFrames == 0) UpdateRedState();
}

// ---- the energy bar -----------------------------------------------------------------------------

void EnergyBar::Build(engine::UINode& node) {
    node.Add<EnergyBar>();
    node.Size(300, 60);
    node.Image("Icon", "icon_energy").Size(50, 50).Pos(-120, 0);
    node.Slider("Slider").Size(200, 30).Pos(0, 0);
    node.Text("Energy").Size(200, 40).Pos(0, 0);
    node.Text("Time").Size(160, 30).Pos(0, -40);
    node.Button("ButtonBuy", "btn_add").Size(50, 50).Pos(130, 0);
}

void EnergyBar::Awake() {
    if (BuyButton) BuyButton->onClick.AddListener([] { UIManager::Open(UIPanel::WinBuyEnergy); }, Life());
}

void EnergyBar::OnEnable() { Refresh(); }

void EnergyBar::Refresh() {
    const int32_t count = Energy();
    const int32_t max = PowerMax();
    SetText(EnergyText.get(), std::to_string(count) + "/" + std::to_string(max));
    SetShown(TimeText.get(), count < max);
    // A cap of 0 would divide by zero: the bar is full for any energy, else empty.
    if (EnergySlider)
        EnergySlider->SetValue(max > 0 ? std::min(static_cast<float>(count) / static_cast<float>(max), 1.f)
                                       : (count > 0 ? 1.f : 0.f));
}

void EnergyBar::Update() {
    SecondTimeA -= engine::Time::deltaTime();
    if (SecondTimeA >= 0 || Energy() >= PowerMax()) return;
    const float left = ClientRoot::Instance ? ClientRoot::Instance->CdTime : 0;
    SetText(TimeText.get(), Common::TimeShow(static_cast<int32_t>(left)));
    SecondTimeA = 1;
}

// ---- the assistant ------------------------------------------------------------------------------

void Assistant::Build(engine::UINode& node) {
    node.Add<engine::Animation>();
    node.Add<Assistant>();
}

void Assistant::Awake() { anim = gameObject()->GetComponent<engine::Animation>(); }

void Assistant::OnEnable() { StartCoroutine(Beckon()); }

engine::Routine Assistant::Beckon() {
    // A display choice: the engine's random source, never a battle's generator.
    lastWait = engine::Random::Range(4, 8);
    beckoning = true;
    co_await engine::WaitForSeconds(static_cast<float>(lastWait));
    beckoning = false;
}
