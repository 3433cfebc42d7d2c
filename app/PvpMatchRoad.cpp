/*
 * Takes a PvP match from the request to its result. Start sends the request, and its callback
 * readies the player once a match is found. AfterFrame does the rest step by step: it waits for
 * the battle screen, subscribes to both sides' results, switches on the automatic player and
 * records the quit. The sides are looked up in BattleSystem at each use, never stored, because the
 * battle can disappear during the run. What must outlast that moment, the last frame and the
 * hashes at the first result, is copied into members.
 */
#include "app/PvpMatchRoad.h"

#include <algorithm>
#include <cstdio>

#include "battle/ai/DefenseAI.h"
#include "battle/session/BattleSystem.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/battle/StateHash.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleRecord.h"
#include "core/ui/UIManager.h"
#include "pvp/PvpSystem.h"

namespace clientapp {

namespace {

// The state hash of a side, leaving out the battle's own pause, over and game-state fields.
class MatchHash final : public BattleStateWriter {
public:
    uint64_t Value() const { return m_hash.Value(); }

private:
    void OnBegin(StateKind kind) override {
        ++m_depth;
        m_hash.Begin(kind);
    }
    void OnBeginElement(StateKind kind, size_t index) override {
        ++m_depth;
        m_hash.BeginElement(kind, index);
    }
    void OnEnd() override {
        --m_depth;
        m_hash.End();
    }
    void OnInt(std::string_view name, int64_t value) override {
        // Skipped only directly inside the outermost object; a field of the same name deeper down
        // still goes into the hash.
        if (m_depth == 1 && (name == "Pause" || name == "IsOver" || name == "GameState")) return;
        m_hash.Int(name, value);
    }
    void OnFix(std::string_view name, Fix64 value) override { m_hash.Fix(name, value); }
    void OnText(std::string_view name, std::string_view value) override { m_hash.Text(name, value); }

    ::StateHash m_hash;
    // Objects and elements now open: OnBegin and OnBeginElement add one, OnEnd takes it away, so 1
    // means the outermost object's own fields.
    int m_depth = 0;
};

std::string Hex(uint64_t value) {
    // Sixteen hex digits and the closing zero; 255 becomes "00000000000000ff".
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

bool PvpMatchRoad::Start(int32_t quitAt, std::string& why) {
    PvpSystem* pvp = PvpSystem::Instance;
    if (!pvp) {
        why = "no PvP manager";
        return false;
    }
    m_quitAt = quitAt;
    // The callback keeps a pointer to this road, so the road must still exist when the answer
    // comes. An answer without a match leaves m_matched false, which State reports.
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
    // Noted before the early return below, so State can still tell how far the battle got after it
    // is gone.
    if (side && m_playing) m_lastFrame = side->Frame();
    if (!side || !UIManager::IsOpened(UIPanel::Battle)) return;
    // Runs once, in the first frame that has both a battle and its open screen.
    if (!m_playing) {
        m_playing = true;
        // Either side's result may come first. The handler stores the hashes only while none are
        // stored, so the second result cannot replace them.
        for (Battle* b : {side, side->Opponent()})
            if (b)
                m_results.push_back(b->BattleEvent->GameResult.Subscribe([this](int32_t) {
                    if (m_matchAtResult.empty()) m_matchAtResult = MatchHashes();
                }));
        if (IDefenseAI* player = side->DefenseAI.get()) {
            player->SetStartAI(true);
            // Any IDefenseAI is started above; these further steps exist only on DefenseAI.
            if (auto* defense = dynamic_cast<DefenseAI*>(player)) {
                defense->UsedAI = true;
                defense->RestartAI();
                defense->AlisSpecial();
            }
        }
    }
    // A quit frame of 0 means no quit. The test is >= because the exact frame may not be seen
    // here: with 300 asked for and frames 298 and 301 seen, the Quit is recorded at 301. m_quit
    // keeps it to one record.
    if (m_quitAt > 0 && !m_quit && side->Frame() >= m_quitAt) {
        m_quit = true;
        side->BattleInfo->BattleRecord->Record(InputType::Quit, {});
    }
}

bool PvpMatchRoad::Ended() const {
    const Battle* side = Side();
    const Battle* other = OpponentSide();
    // The end line is required too, so ResultLine has text once this holds.
    return m_playing && side && other && side->BattleInfo->GameState != GameState::Unfinish &&
           other->BattleInfo->GameState != GameState::Unfinish && !side->EndLine().empty();
}

std::string PvpMatchRoad::ResultLine() const {
    const Battle* side = Side();
    return side ? side->EndLine() : std::string();
}

std::vector<const Battle*> PvpMatchRoad::SidesByUid() const {
    std::vector<const Battle*> sides;
    for (const Battle* b : {static_cast<const Battle*>(Side()), static_cast<const Battle*>(OpponentSide())})
        if (b) sides.push_back(b);
    // Each client has a different own side; ordering by uid makes both print the same order. An
    // own uid of 7 against 3 lists 3 first.
    std::sort(sides.begin(), sides.end(), [](const Battle* a, const Battle* b) {
        return a->BattleInfo->Playerinfo.uid < b->BattleInfo->Playerinfo.uid;
    });
    return sides;
}

std::string PvpMatchRoad::StateLines() const {
    std::string out;
    for (const Battle* b : SidesByUid())
        out += "uid " + std::to_string(b->BattleInfo->Playerinfo.uid) + "\n" + b->StateDump();
    return out;
}

std::vector<std::string> PvpMatchRoad::MatchHashes() const {
    std::vector<std::string> out;
    for (const Battle* b : SidesByUid()) {
        MatchHash match;
        b->WriteSyncState(match);
        out.push_back(Hex(match.Value()));
    }
    return out;
}

std::vector<std::string> PvpMatchRoad::HashLines() const {
    // Without a stored result the hashes are taken from the state as it is now.
    const std::vector<std::string> match = m_matchAtResult.empty() ? MatchHashes() : m_matchAtResult;
    std::vector<std::string> out;
    const std::vector<const Battle*> sides = SidesByUid();
    for (size_t i = 0; i < sides.size(); ++i) {
        const Battle* b = sides[i];
        // Both lists are in uid order, so index i means the same side in each; "none" fills in
        // when fewer hashes than sides are there.
        out.push_back("uid " + std::to_string(b->BattleInfo->Playerinfo.uid) + " hash " + Hex(b->StateHash()) +
                      " frame " + std::to_string(b->Frame()) + " match " + (i < match.size() ? match[i] : "none"));
    }
    return out;
}

std::string PvpMatchRoad::State() const {
    const Battle* side = Side();
    if (!m_matched) return "no match found";
    // Tested before the next line, since a battle that was played and then lost also has no side
    // now.
    if (!side && m_lastFrame >= 0) return "the battle was made and played to frame " + std::to_string(m_lastFrame);
    if (!side) return "matched, no battle made";
    if (!m_playing) return "the battle screen never opened";
    return "playing at frame " + std::to_string(side->Frame());
}

}  // namespace clientapp
