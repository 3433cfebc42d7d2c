#include "app/PvpMatchRoad.h"

#include <algorithm>
#include <cstdio>

#include "battle/ai/DefenseAI.h"
#include "battle/session/BattleSystem.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleRecord.h"
#include "core/ui/UIManager.h"
#include "pvp/PvpSystem.h"

namespace clientapp {

bool PvpMatchRoad::Start(int32_t quitAt, std::string& why) {
    PvpSystem* pvp = PvpSystem::Instance;
    if (!pvp) {
        why = "no PvP manager";
        return false;
    }
    m_quitAt = quitAt;
    pvp->CSPvpMatch([this](bool found) {
        if (!found) return;
        m_matched = true;
        if (PvpSystem::Instance) PvpSystem::Instance->CSReadyForBattle();
    });
    return true;
}

Battle* PvpMatchRoad::Side() const { return BattleSystem::Instance ? BattleSystem::Instance->m_battle : nullptr; }

Battle* PvpMatchRoad::OpponentSide() const {
    const Battle* side = Side();
    return side ? side->Opponent() : nullptr;
}

void PvpMatchRoad::AfterFrame() {
    Battle* side = Side();
    if (!side || !UIManager::IsOpened(UIPanel::Battle)) return;
    if (!m_playing) {
        m_playing = true;
        if (IDefenseAI* player = side->DefenseAI.get()) {
            player->SetStartAI(true);
            if (auto* defense = dynamic_cast<DefenseAI*>(player)) {
                defense->UsedAI = true;
                defense->RestartAI();
                defense->AlisSpecial();
            }
        }
    }
    if (m_quitAt > 0 && !m_quit && side->Frame() >= m_quitAt) {
        m_quit = true;
        side->BattleInfo->BattleRecord->Record(InputType::Quit, {});
    }
}

bool PvpMatchRoad::Ended() const {
    const Battle* side = Side();
    const Battle* other = OpponentSide();
    return m_playing && side && other && side->BattleInfo->GameState != GameState::Unfinish &&
           other->BattleInfo->GameState != GameState::Unfinish && !side->EndLine().empty();
}

std::string PvpMatchRoad::ResultLine() const {
    const Battle* side = Side();
    return side ? side->EndLine() : std::string();
}

std::vector<std::string> PvpMatchRoad::HashLines() const {
    std::vector<const Battle*> sides;
    for (const Battle* b : {static_cast<const Battle*>(Side()), static_cast<const Battle*>(OpponentSide())})
        if (b) sides.push_back(b);
    std::sort(sides.begin(), sides.end(), [](const Battle* a, const Battle* b) {
        return a->BattleInfo->Playerinfo.uid < b->BattleInfo->Playerinfo.uid;
    });
    std::vector<std::string> out;
    for (const Battle* b : sides) {
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(b->StateHash()));
        out.push_back("uid " + std::to_string(b->BattleInfo->Playerinfo.uid) + " hash " + hash + " frame " +
                      std::to_string(b->Frame()));
    }
    return out;
}

std::string PvpMatchRoad::State() const {
    const Battle* side = Side();
    if (!m_matched) return "no match found";
    if (!side) return "matched, no battle made";
    if (!m_playing) return "the battle screen never opened";
    return "playing at frame " + std::to_string(side->Frame());
}

}  // namespace clientapp
