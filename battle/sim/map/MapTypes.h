#pragma once
// The pieces of a parsed map: themes, brush kinds, limits, cells, brushes and object events.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/BattleGrid.h"
#include "base/Fix64.h"
#include "base/OrderedMap.h"

namespace table {
struct BrushDefine;
}

enum class EnumMapType : int32_t {
    None = 0,
    Grass = 1,
    Autumn = 2,
    Ice = 3,
    Sand = 4,
    Hell = 5,
    Mountain = 6,
    Test = 7,
    Egypt = 8,
    Eaet = 9,
    Village = 10,
    Museum = 11,
    Dungeons = 12,
    Volcanon = 13,
    Bermuda = 14,
};

enum class EnumMapAir : int32_t { None = 0, Rain = 1, Snow = 2, WindSnow = 3 };

enum class EnumBrushType : int32_t {
    None = -1,
    GroundGrass = 0,
    StoneGround = 1,
    Tree = 2,
    MoreTree = 3,
    SmallTree = 4,
    Stone = 5,
    Stage = 7,
    Bridge = 8,
    Swamp = 9,
    Posion = 10,
    Treasurebox = 11,
    BlueHoly = 12,
    PurpleHoly = 13,
    GoldHoly = 14,
    Base = 15,
    Bone = 16,
    NeutralTower = 17,
    StageDecorate = 18,
    NineDecorate = 19,
    FourDecorate = 20,
    SignleGroundDecorate = 21,
    SignleWaterDecorate = 22,
    WaterDecorate = 23,
    WaterFourDecorate = 24,
    Wave = 25,
    Cloud = 26,
    Statue = 27,
    Door = 28,
    Fence = 29,
    Villager = 30,
    SnowBall = 31,
    BigMushRoom = 32,
    Ufo = 33,
    Tornado = 34,
    House = 35,
    FourRuin = 36,
    Wall = 37,
    Empty = 38,
    Grave = 39,
    MuseumStatue = 40,
    WindowOut = 41,
    MuseumRoad = 42,
    Story = 43,
};

// The name of a brush kind, or the number itself as text when the kind has no name.
std::string BrushTypeName(int32_t type);

enum class EnumLimitType : int32_t {
    None = 0,
    MonsterGetBuff = 1,
    WaveIntervalReduce = 2,
    TowerFrobidde = 3,
    TowerLimit = 4,
    TowerNumLimit = 5,
    UseDisposeData = 6,
    HeroGetBuff = 7,
    PvpToolUse = 8,
    CardSlotLimit = 9,
    TreasureBox = 10,
    RegularRoute = 11,
    MoreSpecialFloor = 12,
    UnableObtainMoney = 13,
    SpecialUnit = 14,
    ConfigTableLimit = 15,
};

// The scene object of a brush; scene building supplies it, the battle only hides it.
class IMapSceneObject {
public:
    virtual ~IMapSceneObject() = default;
    virtual void SetActive(bool active) = 0;
    // Plays a named animation of the object (graves).
    virtual void PlayAnim(std::string_view name) { (void)name; }
};

struct FloatPos {
    float x = 0;
    float y = 0;
    friend bool operator==(FloatPos a, FloatPos b) { return a.x == b.x && a.y == b.y; }
};

class BrushInfo {
public:
    int32_t Layer = 0;
    FloatPos Pos;
    IMapSceneObject* obj = nullptr;
    EnumMapType MapType = EnumMapType::None;
    EnumBrushType BrushType = EnumBrushType::None;
    int32_t PicNum = 0;
};

class MapGridInfo {
public:
    int32_t GridPosX = 0;
    int32_t GridPosY = 0;
    int32_t SelfSide = 0;
    bool CanWalk = false;
    bool CanSetTroops = false;
    bool CanSetDoor = false;
    std::vector<int32_t> EventIdList;
    std::vector<std::shared_ptr<BrushInfo>> BrushObjInfoList;
    const table::BrushDefine* BrushDefine = nullptr;
    int32_t Polluted = 0;
    Fix64 PlatHeight;

    BattleGrid Grid() const { return BattleGrid(GridPosX, GridPosY); }
};

class LimitInfo {
public:
    EnumLimitType LimitType = EnumLimitType::None;
    std::vector<Fix64> LimitPara;
};

class MapLimitInfos {
public:
    base::OrderedMap<EnumLimitType, LimitInfo> LimitDataDic;
};

// The map event object of an entry; created per battle by the map events.
class MapEvent;

class ObjEventInfo {
public:
    int32_t IndexId = 0;
    std::string Name;
    int32_t X = 0;
    int32_t Y = 0;
    std::string EventStr;
    EnumBrushType BrushType = EnumBrushType::None;
    MapEvent* ObjectEvent = nullptr;
};

class MapEventInfos {
public:
    std::vector<std::shared_ptr<ObjEventInfo>> ObjEventInfoList;
    std::map<int32_t, std::shared_ptr<ObjEventInfo>> ObjEventObjIdDic;
};
