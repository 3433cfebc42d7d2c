#pragma once
// The set-up record of one battle side: what the side brings (hero, god towers, towers, techs,
// items, runes), where it fights, its seed, type and mode, who plays it and how. The battle starter
// fills it; the battle writes its outcome back; the record outlives the battle.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/OrderedMap.h"
#include "battle/sim/setup/BattleRecord.h"
#include "config/gen/TableEnums.h"

class Battle;
namespace table {
class Config;
}

enum class GameState : int32_t { Unfinish = 0, Win = 1, Lose = 2, Draw = 3 };

enum class ReplayCheck : int32_t {
    None = 0,
    Pass = 1,
    UnPass = 2,
    RunError = 3,
    VersionError = 4,
    IncompleteLog = 5,
    Timeout = 6,
    UnPassWin = 7,
};

// Table ids the battle code refers to by name.
class BattleTableID {
public:
    static constexpr int32_t UFO = 71;
    static constexpr int32_t MapPoisonSkillID = 400510;
    static constexpr int32_t MapSilenceSkillCD = 400710;
    static constexpr int32_t MapDecreaseDEFSkillCD = 400810;
    static constexpr int32_t MapStageRangeBuffID = 4001101;
    static constexpr int32_t MapShrubAttackBuffID = 4002101;
    static constexpr int32_t MapGreenHolyBuffID = 4007201;
    static constexpr int32_t MapPurpleHolyBuffID = 4008201;
    static constexpr int32_t MapStageDiscobolusBuffID = 4001102;
    static constexpr int32_t MapShrubBrawnyBuffID = 4002102;
    static constexpr int32_t MapPosionPikemenBuffID = 4005101;
    static constexpr int32_t HeroReplace = 99;
};

class BattleInfo {
public:
    class Hero {
    public:
        int32_t Skin = 0;
        int32_t ID = 0;
        int32_t Level = 0;
        int32_t Star = 0;
        // In the order they were added (stage by stage, star by star): rules walk them so.
        base::OrderedMap<int32_t, int32_t> heroFeatures;  // talent feature id -> 1
        base::OrderedMap<int32_t, int32_t> wakeFeatures;  // wake action id -> 1

        Hero() = default;
        // Stores the numbers; with a configuration, fills the talents reached by `level` and the
        // wake actions of stars 1 .. `star` from the configuration's stage and star indexes. `god`
        // is true for the main hero, false for a god tower: it chooses which indexes are read.
        Hero(int32_t Id, int32_t level, int32_t star, int32_t skin, bool god, const table::Config* config = nullptr);

        // "quality" + the hero's quality number: base quality, plus one for every talent, wake and
        // skin action that raises it.
        std::string GetHeroQuality(const table::Config& config) const;
    };

    class Tower {
    public:
        int32_t ID = 0;
        int32_t Type = 0;
        int32_t Level = 0;
    };

    struct Tech {
        int32_t ID = 0;
        int32_t Level = 0;
        int32_t Value = 0;
        std::vector<int32_t> Values;
    };

    class Prop {
    public:
        int32_t ID = 0;
        int32_t Level = 0;
    };

    class Rune {
    public:
        int32_t Id = 0;
        int32_t Level = 0;
    };

    class PlayerInfo {
    public:
        // The low 32 bits, sign-extended, for set-ups made from server records: two sides run in
        // the order of this value.
        int64_t uid = 0;
        // The full id the server gave (0 when the set-up was not made from its records): what the
        // relay and the kept logs name the player by.
        int64_t serverUid = 0;
        // The id the player's inputs carry on the wire.
        int64_t WireUid() const { return serverUid != 0 ? serverUid : uid; }
        std::string name;
        int32_t flag = 0;
        int32_t medal = 0;
        int32_t medalChange = 0;
        int32_t headId = 0;
        int32_t frameId = 0;
    };

    Hero hero;
    std::vector<Hero> godTowers;
    std::vector<Tower> towerList;
    std::string MapID;
    int32_t RandomSeed = 0;
    // The automatic player's seed when it is not RandomSeed: the console's map run seeds only the
    // automatic players with its run index, while the battles keep the record's seed.
    std::optional<int32_t> AIRandomSeed;
    std::vector<Tech> techs;
    std::vector<Prop> PropList;
    std::vector<Rune> RuneList;
    base::OrderedMap<int32_t, int32_t> ReplaceTowerDict;
    base::OrderedMap<int32_t, int32_t> ReplaceTowerTypeDict;
    bool IsReplay = false;
    int32_t Side = 0;
    std::string LogID;
    Battle* battle = nullptr;
    Battle* OpponentBattle = nullptr;
    // The battle log's detailed score record (a protocol record); the set-up record only carries it.
    std::shared_ptr<void> DetailScore;
    // The side's input log, bound to this record.
    std::unique_ptr<::BattleRecord> BattleRecord;
    ::GameState GameState = ::GameState::Unfinish;
    std::string Result;
    std::string Version;
    bool PoolAllUnit = false;
    ::ReplayCheck ReplayCheck = ::ReplayCheck::None;
    bool UseDefenseAI = false;
    bool IsOffline = false;
    bool IsRobot = false;
    bool IsTest = false;
    PlayerInfo Playerinfo;
    int32_t Mode = 0;
    table::BattleType BattleType = table::BattleType::Pve;
    int32_t copyWaveCount = 1;
    int32_t lastFrameID = -1;

    // The battle object is above this record; these hooks answer for it (set by the battle's
    // constructor). Without them the opponent counts as not a robot and the current frame as 0.
    const BattleInfo* OpponentInfo = nullptr;
    int32_t (*CurrentFrame)(const Battle* battle) = nullptr;
    // Whether the battle has ended (no input is recorded after that); false without the hook.
    bool (*BattleIsOver)(const Battle* battle) = nullptr;

    // A new record with a new, empty input log.
    BattleInfo();
    // A record is one side's identity: its battle and its log point at it, so it is not copied.
    BattleInfo(const BattleInfo&) = delete;
    BattleInfo& operator=(const BattleInfo&) = delete;

    bool IsPvp() const { return BattleType == table::BattleType::Pvp; }
    bool IsPvr() const;
    bool IsAutoPlay() const;
    int32_t LastFrameID() const { return lastFrameID; }
    void LastFrameID(int32_t value) { lastFrameID = value; }

    const Tower* GetTower(int32_t towerID) const;
    Tower* GetTower(int32_t towerID);
    const Tower* GetTowerByType(int32_t towerType) const;
    int32_t ReplacedTowerType(int32_t towerType) const;
    // `gameSystemTime` is the game clock's current time in whole seconds; the battle never reads a
    // clock of its own.
    void Restart(int64_t gameSystemTime);
    const Hero* GetGodTower(int32_t id) const;
    // The caller passes an id present in godTowers; for any other id the answer is 0.
    int32_t GetGodTowerLevel(int32_t id) const;
    bool HasRune(int32_t runeId) const;
    // Level 1 (and the error "can not find rune by id <id>") when the side has no such rune.
    int32_t GetRuneLv(int32_t runeId) const;
};
