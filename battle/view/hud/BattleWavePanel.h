#pragma once
// What is coming: the wave list (the coming wave and the one after it, or in the climbing tower
// every wave merged into one list), each list with its number out of the total, a count-down
// fill and one icon per kind of monster with the number still to come (a tap shows that monster
// in the info page); the fight-now plate of the coming wave, whose button calls the wave by
// recording SpawnWave; and the banner of a starting wave with the move points the hero gains.
// All of them only read the side's wave spawner and events.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Event.h"
#include "battle/sim/setup/SheetInfo.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Slot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {
class UINode;
}
namespace table {
struct MonsterDefine;
}
class Battle;
class BattleController;
class ISpawnManager;

// The subscriptions of a widget to its side's events; shared by a template's copies until their
// own Init gives them theirs.
using WaveSubscriptions = std::shared_ptr<std::vector<base::Subscription>>;

class BattleWaveIcon : public engine::MonoBehaviour {
public:
    BattleWaveIcon() = default;
    BattleWaveIcon(const BattleWaveIcon&) = default;

    engine::Slot<engine::Image> Icon{this, "Icon", engine::SlotKind::Optional};
    engine::Slot<engine::Text> Count{this, "Count", engine::SlotKind::Optional};
    std::string strIcon;
    int32_t countValue = 0;
    Battle* battle = nullptr;
    const table::MonsterDefine* monsterDefine = nullptr;
    SheetInfo waveDefine;

    void Init(const std::string& picture, int32_t count, Battle* side, const table::MonsterDefine& row,
              const SheetInfo& wave);
    // True when the count reached 0.
    bool DecCount();
    // The wave's monster at level 1 with the wave's growth, in the screen's info page.
    void OnClickIcon();

protected:
    void Awake() override;
};

class BattleWaveList : public engine::MonoBehaviour {
public:
    BattleWaveList() = default;
    BattleWaveList(const BattleWaveList&) = default;

    engine::Slot<engine::Image> CDBg{this, "CDBg", engine::SlotKind::Optional};
    engine::Slot<engine::Image> CDIcon{this, "CDIcon", engine::SlotKind::Optional};
    engine::Slot<engine::Text> WaveText{this, "WaveText", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> IconGo{this, "Icons/Icon", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> layeroutGroup{this, "Icons", engine::SlotKind::Optional};
    Battle* battle = nullptr;
    int32_t waveID = 0;
    std::vector<BattleWaveIcon*> waveIcons;
    float totalTime = 0;

    void Init(Battle& side, int32_t wave, int32_t total, const SheetInfo& define);
    // True when this spawn emptied the list.
    bool OnSpawnMonster(int32_t wave, int32_t group, int32_t monsterId);
    void SetStyle();
    // "∞" for an endless-like check point and in PvP, else the total.
    static std::string TotalText(const Battle& side, int32_t total);

protected:
    void Update() override;
};

class BattleWaveInfo : public engine::MonoBehaviour {
public:
    BattleWaveInfo() = default;
    BattleWaveInfo(const BattleWaveInfo&) = default;

    engine::Slot<BattleWaveList> WaveList{this, "WaveList", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> ParentGo{this, "Lists", engine::SlotKind::Optional};
    ISpawnManager* spawnManager = nullptr;
    Battle* battle = nullptr;
    std::map<int32_t, BattleWaveList*> WaveLists;

    void Init(Battle& side, ISpawnManager& spawner);
    void InitWave(int32_t wave);
    void InitAllWave();
    void OnWavePreStart(int32_t wave);
    void OnWaveStart(int32_t wave);
    void OnSpawnMonster(int32_t wave, int32_t group, int32_t monsterId);

private:
    void Add(int32_t wave, int32_t total, const SheetInfo& define);
    WaveSubscriptions m_subscriptions;
};

class BattleWavePlate : public engine::MonoBehaviour {
public:
    BattleWavePlate() = default;
    BattleWavePlate(const BattleWavePlate&) = default;

    engine::Slot<engine::Image> FightNowProgress{this, "FightNowProgress", engine::SlotKind::Optional};
    engine::Slot<engine::Button> FightNowButton{this, "FightNowButton", engine::SlotKind::Optional};
    engine::Slot<engine::Text> FightNowText{this, "FightNowText", engine::SlotKind::Optional};
    engine::Slot<engine::Text> TimeText{this, "TimeText", engine::SlotKind::Optional};
    Battle* battle = nullptr;
    BattleController* battleController = nullptr;
    ISpawnManager* spawnManager = nullptr;
    int32_t startFrameID = 0;
    int32_t wave = 0;

    void Init(BattleController& screen);
    void OnWavePreStart(int32_t wave);
    void OnWaveStart(int32_t wave);
    void OnClickFightNow();
    // Seconds left as shown: whole seconds from 10 s, one decimal below.
    static std::string SecondsText(float seconds);

protected:
    void Update() override;
};

class BattleTipsEnemyCome : public engine::MonoBehaviour {
public:
    BattleTipsEnemyCome() = default;
    BattleTipsEnemyCome(const BattleTipsEnemyCome&) = default;

    engine::Slot<engine::Text> Wave{this, "Wave", engine::SlotKind::Optional};
    engine::Slot<engine::Text> MovePoint{this, "MovePoint", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> MpPositionGo{this, "MpPosition", engine::SlotKind::Optional};
    Battle* battle = nullptr;

    void Init(BattleController& screen);
    void OnWaveStart(int32_t wave);

private:
    WaveSubscriptions m_subscriptions;
};

namespace battlehud {
// The wave list "WaveInfo", the plate "WavePlate" and the banner's parts under their nodes.
void BuildWaveInfo(engine::UINode node);
void BuildWavePlate(engine::UINode node);
void BuildTipsEnemyCome(engine::UINode node);
}  // namespace battlehud
