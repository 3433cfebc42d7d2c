/*
 * Starts one check point's battle through the battle starter and follows it frame by frame to the
 * side's game result. AfterFrame compares the panels with those open at its last call, and hands
 * the side to the automatic player at the first call that finds both the battle screen open and a
 * side. m_playing latches that moment, so the hand-over happens once and Ended stays false until
 * then.
 */
#include "app/CampaignBattleRoad.h"

#include <algorithm>

#include "battle/ai/DefenseAI.h"
#include "battle/session/BattleSystem.h"
#include "battle/sim/battle/Battle.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/ui/UIManager.h"
#include "engine/Time.h"

namespace clientapp {

bool CampaignBattleRoad::Start(std::string& why) {
    const table::Config* config = ResManager::Config.get();
    BattleSystem* battles = BattleSystem::Instance;
    const table::CheckPointDefine* point = config ? config->GetCheckPointByid(m_checkPoint) : nullptr;
    if (!battles || !point) {
        why = !battles ? "no battle starter" : "no check point " + std::to_string(m_checkPoint);
        return false;
    }
    if (!battles->StartBattlePve(*point)) {
        why = "the battle starter refused check point " + std::to_string(m_checkPoint);
        return false;
    }
    return true;
}

void CampaignBattleRoad::AfterFrame() {
    // A panel that closes and opens again is noted twice, but one that opens and closes between
    // two calls is missed, since only the state at the call is compared.
    for (UIPanel panel : kAllPanels) {
        const bool open = UIManager::IsOpened(panel);
        const bool was = std::find(m_wasOpen.begin(), m_wasOpen.end(), panel) != m_wasOpen.end();
        if (open && !was) {
            m_wasOpen.push_back(panel);
            m_opened.push_back(panel);
        } else if (!open && was) {
            std::erase(m_wasOpen, panel);
        }
    }
    if (m_playing || !UIManager::IsOpened(UIPanel::Battle)) return;
    Battle* side = Side();
    // Returning before the latch is set lets the next frame try again.
    if (!side) return;
    m_playing = true;
    m_frameAtScreen = side->Frame();
    SetAutomaticPlayer(*side, true);
}

void SetAutomaticPlayer(Battle& side, bool on) {
    if (IDefenseAI* player = side.DefenseAI.get()) {
        player->SetStartAI(on);
        if (auto* defense = dynamic_cast<DefenseAI*>(player)) {
            defense->UsedAI = on;
            if (on) {
                defense->RestartAI();
                defense->AlisSpecial();
            }
        }
    }
    // Set even when the side has no DefenseAI; off sets 1, not the scale found before.
    engine::Time::SetTimeScale(on ? CampaignBattleRoad::kSpeed : 1.0f);
}

std::vector<UIPanel> CampaignBattleRoad::TakeOpened() { return std::exchange(m_opened, {}); }

Battle* CampaignBattleRoad::Side() const { return BattleSystem::Instance ? BattleSystem::Instance->m_battle : nullptr; }

bool CampaignBattleRoad::Ended() const {
    const Battle* side = Side();
    return m_playing && side && side->BattleInfo->GameState != GameState::Unfinish;
}

}  // namespace clientapp
