#include "modes/map/PveMapEnter.h"

#include <algorithm>
#include <any>
#include <memory>
#include <string>

#include "config/Config.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/XUtility.h"
#include "core/ui/UIManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIBuilder.h"
#include "modes/PvePanelArgs.h"
#include "modes/PveSystem.h"
#include "modes/map/MapTips.h"
#include "net/login/LoadingStageMachine.h"
#include "tutorial/GuideManager.h"

namespace {

std::string ButtonName(const char* side, int32_t index) { return side + std::to_string(index); }

void Show(engine::Button* button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

}  // namespace

void PveMapEnter::Build(engine::UINode& node) {
    // The edge buttons stand in a column at their screen edge; the centre buttons follow their markers,
    // which the sample campaign map puts about 12 pixels apart at the map camera's middle distance, so
    // a centre button is no wider than that and none covers its neighbour.
    for (int32_t i = 0; i < kModes; ++i) {
        const float y = 200.0f - 100.0f * static_cast<float>(i);
        node.Button(ButtonName("Left", i), "btn_enter").Size(80, 80).Pos(-580, y);
        node.Button(ButtonName("Right", i), "btn_enter").Size(80, 80).Pos(580, y);
        node.Button(ButtonName("Center", i), "btn_enter").Size(12, 12);
    }
}

void PveMapEnter::Awake() {
    auto find = [this](std::array<engine::Button*, kModes>& list, const char* side) {
        for (int32_t i = 0; i < kModes; ++i) {
            if (list[static_cast<size_t>(i)]) continue;
            engine::Transform* t = transform()->Find(ButtonName(side, i));
            list[static_cast<size_t>(i)] = t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
        }
    };
    find(LeftButtons, "Left");
    find(RightButtons, "Right");
    find(CenterButtons, "Center");
    // The entrances ride on the main screen, which takes no presses while the game is entered.
    for (int32_t i = 0; i < kModes; ++i) {
        const size_t at = static_cast<size_t>(i);
        for (engine::Button* edge : {LeftButtons[at], RightButtons[at]})
            if (edge)
                edge->onClick.AddListener(
                    [this, edge] {
                        if (!LoadingStageMachine::Entering()) OnClickButton(edge);
                    },
                    Life());
        if (engine::Button* centre = CenterButtons[at])
            centre->onClick.AddListener(
                [this, centre] {
                    if (!LoadingStageMachine::Entering()) OnClickCenterButtons(centre);
                },
                Life());
        Show(LeftButtons[at], false);
        Show(RightButtons[at], false);
        Show(CenterButtons[at], false);
    }
    // The map is loaded before the main screen is first made: its entrances are handed over now.
    if (PveSystem::Instance) PveSystem::Instance->UpdateGamePlayEnterIcon();
}

int32_t PveMapEnter::BattleType2Index(int32_t battleType) const {
    for (size_t i = 0; i < GamePlayEnter.size(); ++i)
        if (GamePlayEnter[i] == battleType) return static_cast<int32_t>(i);
    // Kept as the game has it: a battle type the list lacks takes the first mode's place.
    return 0;
}

int32_t PveMapEnter::DifficultToIndex(int32_t difficult) {
    switch (difficult) {
        case 7: return 1;
        case 8: return 2;
        case 10: return 3;
        default: return 0;
    }
}

bool PveMapEnter::Open(int32_t index) const {
    auto it = StateDict.find(index);
    return it != StateDict.end() && it->second;
}

void PveMapEnter::SetupFlow(int32_t battleType, engine::GameObject* marker, bool opened) {
    // The campaign manager hands over every entrance of its table, also those of modes that have no
    // button here (the endless mode's and the invasion's markers are tapped on the map itself): taken
    // as the first mode's, they would move its button to their marker and give it their state.
    if (std::find(GamePlayEnter.begin(), GamePlayEnter.end(), battleType) == GamePlayEnter.end()) return;
    const int32_t index = BattleType2Index(battleType);
    if (index < 0 || index >= kModes) return;
    const size_t at = static_cast<size_t>(index);
    FlowIcon[index] = marker;
    StateDict[index] = opened;
    m_pass.valid = false;
    Show(LeftButtons[at], opened);
    Show(RightButtons[at], opened);
    engine::Button* centre = CenterButtons[at];
    Show(centre, true);
    if (centre) {
        // A closed mode never shows a red dot; an open one shows it by the dot's own rule.
        if (auto* dot = centre->gameObject()->GetComponentInChildren<PveMapRedDotView>(true)) {
            dot->SetWidgetEnabled(opened);
            dot->HideRedPoint();
        }
        for (engine::Image* image : centre->gameObject()->GetComponentsInChildren<engine::Image>(true))
            XUtility::SetGray(image, !opened);
    }
    UpdatePosition();
}

engine::Canvas* PveMapEnter::canvas() {
    if (!canvasValue) {
        engine::GameObject* root = engine::GameObject::Find("UIRoot");
        canvasValue = root ? root->GetComponent<engine::Canvas>() : nullptr;
    }
    return canvasValue;
}

void PveMapEnter::UpdatePosition() {
    PveSystem* pve = PveSystem::Instance;
    const PveMapTouchView* touch = pve ? pve->MapTouchView() : nullptr;
    const engine::Camera* camera = touch ? touch->MapCamera() : nullptr;
    if (!camera) return;
    // Nothing any pass reads changed anywhere since the last (no transform, rectangle, screen,
    // active state or component, no lens, offset, button or entrance): it would set what stands.
    const engine::Canvas* shownOn = canvasValue;
    const engine::Camera* uiLens = shownOn ? shownOn->worldCamera.Get() : nullptr;
    if (m_pass.valid && m_pass.tick == engine::Transform::ChangeClock() &&
        m_pass.hierarchy == engine::Transform::HierarchyVersion() && m_pass.camera == camera &&
        m_pass.lens == camera->lens() && m_pass.canvas == shownOn && m_pass.uiCamera == uiLens &&
        (!uiLens || m_pass.uiLens == uiLens->lens()) && m_pass.adjust == AdjustPos && m_pass.left == LeftButtons &&
        m_pass.right == RightButtons && m_pass.centre == CenterButtons)
        return;
    engine::Canvas* ui = nullptr;
    engine::RectTransform* plane = nullptr;
    const engine::Camera* uiCamera = nullptr;
    int32_t screenWidth = 0;
    bool planeLooked = false;
    for (const auto& [index, ref] : FlowIcon) {
        engine::GameObject* marker = ref.Get();
        if (!marker || index < 0 || index >= kModes) continue;
        const size_t at = static_cast<size_t>(index);
        const bool opened = Open(index);
        if (!planeLooked) {
            planeLooked = true;
            ui = canvas();
            if (ui != m_planeOf || !m_plane) {
                m_plane = ui ? ui->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
                m_planeOf = ui;
            }
            plane = m_plane.Get();
            // In line with its parent before the placement below reads it.
            if (plane) plane->Sync();
            uiCamera = ui ? ui->worldCamera.Get() : nullptr;
            screenWidth = engine::Screen::width();
        }
        engine::Button* centre = CenterButtons[at];
        Placed& placed = m_placed[at];
        const engine::ScreenPlacementWatch::Transforms read{marker->transform(), plane ? plane->transform() : nullptr,
                                                            centre ? centre->transform() : nullptr};
        // What stood still is where it stands: only the buttons' states are set again.
        const bool still = placed.adjust == AdjustPos && placed.screenWidth == screenWidth &&
                           placed.watch.Unchanged(read, {camera, uiCamera});
        const engine::Vector3 p = still ? placed.screen : camera->WorldToScreenPoint(marker->transform()->position());
        if (p.x < 0) {
            Show(CenterButtons[at], false);
            Show(RightButtons[at], false);
            Show(LeftButtons[at], opened);
        } else if (p.x > static_cast<float>(screenWidth)) {
            Show(CenterButtons[at], false);
            Show(LeftButtons[at], false);
            Show(RightButtons[at], opened);
        } else {
            Show(LeftButtons[at], false);
            Show(RightButtons[at], false);
            Show(centre, true);
            // The height is not tested, as the game has it: a marker above or below the screen
            // keeps its centre button, placed off screen.
            engine::Vector3 world;
            if (!still && centre && plane &&
                engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(
                    plane, engine::Vector2{p.x + AdjustPos.x, p.y + AdjustPos.y}, uiCamera, world))
                centre->transform()->SetPosition(world);
        }
        if (still) continue;
        placed.screen = p;
        placed.adjust = AdjustPos;
        placed.screenWidth = screenWidth;
        placed.watch.Mark(read, {camera, uiCamera});
    }
    m_pass.canvas = canvasValue;
    m_pass.uiCamera = canvasValue ? canvasValue->worldCamera.Get() : nullptr;
    if (m_pass.uiCamera) m_pass.uiLens = m_pass.uiCamera->lens();
    m_pass.camera = camera;
    m_pass.lens = camera->lens();
    m_pass.adjust = AdjustPos;
    m_pass.left = LeftButtons;
    m_pass.right = RightButtons;
    m_pass.centre = CenterButtons;
    m_pass.tick = engine::Transform::ChangeClock();
    m_pass.hierarchy = engine::Transform::HierarchyVersion();
    m_pass.valid = true;
}

void PveMapEnter::OnClickButton(engine::Button* button) {
    for (int32_t i = 0; i < kModes; ++i) {
        const size_t at = static_cast<size_t>(i);
        if (LeftButtons[at] == button || RightButtons[at] == button) {
            OnClickBorderButton(i);
            return;
        }
    }
}

void PveMapEnter::OnClickCenterButtons(engine::Button* button) {
    for (int32_t i = 0; i < kModes; ++i) {
        if (CenterButtons[static_cast<size_t>(i)] != button) continue;
        if (static_cast<size_t>(i) < GamePlayEnter.size()) OnClickButton(GamePlayEnter[static_cast<size_t>(i)]);
        return;
    }
}

void PveMapEnter::OnClickBorderButton(int32_t index) {
    auto it = FlowIcon.find(index);
    engine::GameObject* marker = it == FlowIcon.end() ? nullptr : it->second.Get();
    PveSystem* pve = PveSystem::Instance;
    PveMapTouchView* touch = pve ? pve->MapTouchView() : nullptr;
    if (marker && touch) touch->LookAt(*marker->transform(), 0.5f);
}

void PveMapEnter::OnClickButton(int32_t battleType) {
    if (GuideManager::Instance && !GuideManager::Instance->CanClickPve(battleType + 10000)) return;
    if (!Open(BattleType2Index(battleType))) {
        const table::Config* config = ResManager::Config.get();
        const table::GamePlayEnterDefine* row =
            config ? config->GetGamePlayEnterByBattleType(static_cast<table::BattleType>(battleType)) : nullptr;
        if (row) campaignmap::TipsRed(row->Tips);
        return;
    }
    switch (battleType) {
        case kPvp: UIManager::Open(UIPanel::Pvp); break;
        case kDailyZone: UIManager::Open(UIPanel::DailyEvent); break;
        case kEndlessLadder: UIManager::Open(UIPanel::PrepareLadder); break;
        case kDungen: {
            UIManager::Open(PveArgs{.type = table::BattleType::Dungen});
            break;
        }
        case kClimbingTower: UIManager::Open(UIPanel::PrepareClimb); break;
        default: break;  // the museum and any other type: nothing
    }
}
