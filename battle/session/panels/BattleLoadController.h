#pragma once
// The loading panel (BattleLoad): turns one or two set-up records into running battle sides with
// their scene, then hands them to the battle screen. Its open arguments are BattleLoadArgs
// (battle/session/BattlePanelArgs.h): the own set-up and, for a two-sided battle, the opponent's.
//
// Load runs over frames: the pair panel (two-sided), the scene roots and pools (BattleScene), the
// map of every side (InitMap: the invasion's or daily zone's prepared map, the climbing floor
// through the panel manager, else the map file of the record), the preloading steps, then the
// sides through the facade (BattleRun::Make / MakePair, which also initialises them) and the
// battle screen. A live PvP match instead reports its load to the server, pauses both sides and
// waits for the start signal (OnPvpBattleStart).
//
// A map that cannot be had (a refused name, a failed fetch, a broken file, a text that does not
// parse, a climbing floor the panel manager cannot read) or a side the facade refuses ends the
// load: the panel closes, an error dialog tells the player, the battle stage goes back to
// UnBattle and the client returns to the main screen. No battle runs on a partial map.
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "battle/session/BattlePanelArgs.h"
#include "core/ui/PanelArgs.h"
#include "core/ui/Tips.h"
#include "engine/LifeToken.h"
#include "engine/Routine.h"
#include "engine/Slot.h"
#include "engine/Vector2.h"

namespace engine {
class GameObject;
class UINode;
}  // namespace engine
namespace table {
class Config;
struct MonsterDefine;
}  // namespace table
class BattleInfo;
class MapInfo;
class RtsCamera;
class UnitSpawnViews;
struct BattleScene;

class BattleLoadController : public ArgsPanel<BattleLoadArgs> {
public:
    BattleLoadController() = default;
    BattleLoadController(const BattleLoadController&) = delete;

    // The picture-and-text tip shown while loading.
    engine::Slot<::TipsImage> TipsImage{this, "TipsImage"};
    // The last finished step, for nothing but the eye: 10 "InitMap" ... 100 "loading over".
    int32_t progress = 0;
    std::string state;
    std::shared_ptr<BattleInfo> battleInfo;
    std::shared_ptr<BattleInfo> opponentInfo;
    // This load's scene; also BattleScene::Latest().
    std::shared_ptr<BattleScene> scene;
    // Why the last load stopped; empty while it goes well.
    std::string failure;

    void Open() override;
    void Close() override;
    // The back key is ignored while loading.
    void OnClickEscape() override {}
    // The server started the live match.
    void OnPvpBattleStart();
    // The camera follows smoothly (once its opening tween has ended).
    void StartSmoothing();
    // The shadow of the map area around `center`.
    void InitShadow(engine::Vector2 center, float sizeX, float sizeY);

    // The guide's boss spawn: the monster row and the rows it spawns.
    static void GetMonsterModel(int32_t monsterId, std::vector<const table::MonsterDefine*>& monsterList);

    // The tip widget "TipsImage" with its text and picture.
    static void Build(engine::UINode& root);

protected:
    void Awake() override;

private:
    engine::Routine Load(uint64_t load);
    engine::Routine InitMap(uint64_t load);
    engine::Routine WaitOneMoment();
    engine::Routine ClosePair();
    void MakeSceneRoots();
    bool MakeSides();
    // The units' views of both sides, on this load's scene.
    std::shared_ptr<UnitSpawnViews> MakeUnitViews() const;
    void OpenScreen();
    void SetUpCamera();
    RtsCamera* Camera() const;
    // Ends the load on an error dialog and the main screen.
    void Fail(const std::string& why);

    const table::Config* m_config = nullptr;
    double m_openedAt = 0;
    // Each open starts a new load; a routine of an earlier one stops at its next step.
    uint64_t m_load = 0;
    // This load's battle root, which lives in the game scene while the panel lives on the kept UI
    // root: it reads null once a restart has freed it.
    engine::Ref<engine::GameObject> m_root;
    // The battle screen took this load's sides.
    bool m_shown = false;
};
