#pragma once
// The end of a PvP replay (BattleEndPvPReplay, 2), opened by the end flow with the replayed own
// side in place of the result screen: both players with their outcome and medal change, the
// battle's log id, share and quit (the back key quits). Each player row is a BattleEndPvpPlayer.
#include <cstddef>
#include <tuple>

#include "battle/session/BattlePanelArgs.h"
#include "core/ui/PanelArgs.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {
class UINode;
}
class Battle;

class BattleEndPvpPlayer : public engine::MonoBehaviour {
public:
    BattleEndPvpPlayer() = default;
    BattleEndPvpPlayer(const BattleEndPvpPlayer&) = default;

    engine::Slot<engine::Image> Icon{this, "Icon"};
    engine::Slot<engine::Image> Flag{this, "Flag"};
    engine::Slot<engine::Text> Name{this, "Name"};
    engine::Slot<engine::Text> MedalChange{this, "MedalChange"};
    engine::Slot<engine::GameObject> Win{this, "Win"};
    engine::Slot<engine::GameObject> Loss{this, "Loss"};
    engine::Slot<engine::GameObject> Draw{this, "Draw"};

    // The side's player: name, medal change, portrait and frame from the item rows of its ids (an
    // id from the server without a row leaves that picture empty, logged), the outcome marker.
    void Init(const Battle& side);
    static void Build(engine::UINode& node);
};

class BattleEndPvpReplayController : public ArgsPanel<BattleEndPvpReplayArgs> {
public:
    BattleEndPvpReplayController() = default;
    BattleEndPvpReplayController(const BattleEndPvpReplayController&) = default;

    // Laid out; no behaviour.
    engine::Slot<engine::Button> ReportButton{this, "ReportButton", engine::SlotKind::Optional};
    engine::Slot<engine::Button> QuitButton{this, "QuitButton"};
    engine::Slot<engine::Button> m_button_share{this, "ShareButton"};
    engine::Slot<engine::Text> m_text_rid{this, "Rid"};
    engine::Slot<BattleEndPvpPlayer> Player1{this, "Player1"};
    engine::Slot<BattleEndPvpPlayer> Player2{this, "Player2"};
    Battle* battle = nullptr;
    Battle* opponentBattle = nullptr;

    void Open() override;
    void OnClickEscape() override { OnClickQuit(); }
    // Closes the panel, opens the scene switch with the battle type, ends the result.
    void OnClickQuit();
    // Shares the replay's record id through the phone's share function.
    void OnclickShare();

    static void Build(engine::UINode& root);

protected:
    void Awake() override;
};
