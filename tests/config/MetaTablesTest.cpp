// The tables of hero growth, techs and runes, props, the forge, modes, items and shops, tasks,
// the museum and the common settings: one row of each, every column set to a value of its own
// (tests/config/fixtures/meta_rows.json), written under the tags the file format gives each column
// and read back; with the battle tables' fixture this covers all 79 tables.
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <type_traits>

#include <gtest/gtest.h>

#include "TableBytes.h"
#include "base/Log.h"
#include "config/Config.h"
#include "tools/tablewriter/ConfigFile.h"
#include "tools/tablewriter/gen/TableWrite.h"

using nlohmann::json;
using table::TableWriter;

namespace {

// Column layouts as the file format gives them: each column's name and type code, in field index
// order (the first column has index 0).
struct Layout {
    int32_t number;  // root field index; -1 for a nested record type
    const char* name;
    const char* columns;
};

const Layout kTables[] = {
    {0, "Achievement",
     "id:1 MaxLevel:1 Condition:1 Rewards:6 Sort:1 Name:6 Desc:6 DescParam:6"},
    {9, "PlayerLevel",
     "level:1 Exp:1 Items:1 InvateCount:1"},
    {12, "SlotMachineData",
     "id:1 Weight:1 Room:6"},
    {13, "CheckPoint",
     "id:1 Level:1 Difficult:1 NeedStar:1 Brach_reward:6 Crystal_reward:6 Reward_repeat:1 WinExp:1 Reward:1 MapInfo:6 Icon:6 Name:6 Desc:6 UnlockIcon:6 PveLevel:1 CanInvade:7 MonsterAssess:1 MapAssess:1 WaveCount:1 DoorCount:1 IsBoss:7 BranchMap:6 NeedTowerLv:1 NeedHeroLv:1 NeedRuneLv:1 NeedWeaponValue:1 UsePower:1 Video:6"},
    {14, "Tech",
     "TechType:1 LevelCount:1 TechTag:1 UpgradeNeedMuseumLv:1 CostWorker:1 CostItemId:1 CostItemId2:1 UnitLevel:1 CostItems:1 CostItems2:1 CostTime:1 PlayerExp:1 Sort:1 Icon:6 Name:6 Desc:6 UnlockTips:6 UnlockTipsArgs:6 TowerType:1 Skill2:1 JobTag:8 TechActionType:8 TechArgs1:1 TechArgs2:1 ControlTower:1 ControlWeapon:1 Model:6"},
    {15, "Item",
     "id:1 item_name:6 item_type:1 param_int:1 param_int_list:1 StackCount:1 Icon:6 Model:6 Name:6 Desc:6 AllItem:1 GMItem:1"},
    {17, "ClimbingTower",
     "id:1 NeedPVE:1 Reward:1 MapMap:6 MapMonster:6 MapLimitId:1 MonsterAssess:1 MapAssess:1 NeedTowerLv:1 NeedHeroLv:1 NeedRuneLv:1 NeedWeaponValue:1 BigReward:1"},
    {18, "BattlePassChallenge",
     "Id:1 Round:1 Type:1 ChallengeNumber:1 Reward:1 Time:1 Position:1 JumpId:1 JumpPara:6 JumpOpne:1 Desc:6 Icon:6"},
    {19, "BattlePassDailyTask",
     "id:1 PveUnlock:1 DailyTaskReward:1 Type:1 Number:1 Desc:6 Icon:6 JumpId:1 JumpPara:6"},
    {20, "FaceBookShare",
     "id:1 Type:1 Reward:1 Friends:1 Link:6 ImageLink:6 Title:6 Des:6"},
    {21, "BattlePassReward",
     "Id:1 Round:1 Position:1 Integral:1 FreeReward:1 PayReward:1"},
    {23, "Arena",
     "id:1 Level:1 LimitMedalNumber:1 WinMedalRate:1 DrawMedalRate:1 LoseMedalRate:1 ChestDropChance:1 ChestTypeArray:1 ChestConfig:1 NeedMuseumLv:1 WinExp:1 MonsterID:1 PropID:1 HeroID:1 Name:6 Des:6 ArenaIcon:6 PvpMap:6 CD:1 CostSlot:6 CostCD:6 ReduceCDEach:1 PvpLevelAward:1 RobotSet:6 Reward_repeat:1 WeekReward:1 WeekRewardEmailTitle:6 WeekRewardEmailcontent:6"},
    {24, "Common",
     "Effect:6 SpawnMonsterRandomTime:11 SpawnMonsterRandomGrid:1 PvpMaxTime:5 PvpMatchMaxCount:1 PvpMaxChest:1 PvpSplashTresasureMaxCount:1 PvpReadyTime:5 TipsNum:1 PvpStartTime:1 PveExhibitionUpdateTime:1 PveExhibitionListLen:1 ADReduceTime:1 BossInvateOpportunity:1 InvadeRebornCost:1 InvadeRemoveLimitCostRatio:1 InvadeDifficultValue:1 InvadeMaxCount:1 BindFriendStarNum:1 BindFriendOwnHeroNumber:1 BindFriendReward:1 BindFirendLimitStar:1 BattleScoreConfigTimeC:5 BattleScoreConfigAllKillC:5 SandBugMoveMinDist:1 PvpDailyRewardTime:1 ADTimesLimit:1 BindFriendViewAppearStar:1 InvadeRebornNewbie:1 MaxReduceMoveSpeed:1 MaxReduceAttackSpeed:1 RobotMedalRange:1 MaxReduceBuffRate:1 MaxReduceDeBuffRate:1 PassWaveBasicTime:1 PassWaveTimeCA:1 PassWaveTimeCB:1 WorkerShow:1 ADAITimes:1 ADAIDaily:1 PveRepeatItemType:1 PveFullHpRewardRate:5 PvpOpenNeedStar:1 UnlockCapterStar:1 UnlockCapterMuseum:1 UnlockCapterMuseumWork:1 UnlockCapterMuseumMap:6 PassWaveTimePvpC:1 PvpChestBaseCount:1 CheckFps:1 Ufo:1 Mushroom:1 SeqCheatMax:1 GodTowerExpRatio:1 DailyTaskReward:1 DailyTaskRewardMax:1 DailyTaskViewOpenStar:1 PveOpenChapter:1 EndLessLadderOpenStar:1 MuseumStatueFalling:1 MuseumSilverBullet:1 MuseumDropSilverTime:1 MuseumDropPropsTime:1 MuseumDropPropsOdd:1 MuseumDropPropsDay:1 MuseumDropSilverDay:1 MuseumDropTTL:1 MuseumSilverExp:1 NewbieUnlockMuseumStatue:1 ShopBlackTime:1 PurpleCoinShopBlackTime:1 DungeonSkillEffect:6 DungeonUnit:6 DungenMaxCount:1 PVEUnlock:1 ROBOT_BACKUP_MAX_TIME:1 EndLessUsePower:1 DungenUsePower:1 PVPUsePower:1 ClimbingTowerUsePower:1 ADGetPower:1 ADGetPowerTime:1 ADGetPowerOpen:1 ADGetCountInTimeSlot:1 CrystalGetPowerUseCrystal:1 CrystalGetPower:1 CrystalGetSilverUseCrystal:1 CrystalGetSilver:1 CrystalGetPowerMax:1 PowerMax:1 AutoPowerTime:1 AutoPower:1 UsePowerExp:1 ClimbingTowerMaxCount:1 BattlePassCrystalPayIntegral:1 PotLockGods:1 AIOpenPve:1 PVPMedaMax:1 ADOpen:1 ADGetRewardImmediately:1 OpenCSChannelIds:1 NotCallLogoutChannelIds:1 NeedLogoutButtonChannelIds:1 ClimbingTowerAddTicket:1 DungenAddTicket:1 PVEEasyOpenAI:1 TrophyOpenRewardUnlock:1 PVEOpenRush:1 UniversalPieceGodsNumber:1 UniversalPieceTowerNumber:1 UniversalPieceTowerLevel:1 UniversalPieceGodsPiece:1 OpenScore:1 PostJP:6 PostTavro:6 Languages:1"},
    {25, "Worker",
     "id:1 Icon:6 Name:6"},
    {27, "HeroFeature",
     "id:1 God:7 HeroId:1 UnlockType:1 PointMax:1 TriggerLevel:1 Stage:1 Icon:6 Name:6 Desc:6 ActionList:1 DescP1:9 DescP2:9 DescP3:9 DescP4:9 PropId:1"},
    {28, "HeroWake",
     "id:1 God:7 HeroId:1 Star:1 CostItemId:1 CostItemCount:1 HPAddition:11 AttackAddition:11 Name:6 Desc:6 DescP1:9 DescP2:9 DescP3:9 FeatureIcon:6 ActionList:1"},
    {31, "ChestRandom",
     "id:1 RandomType:1 ParamIntList:1 PieceNumber:1 DropMax:1 DropMin:1 PieceBaseFixNum:1 PieceDropProbability:1 PiecePondA:1 PiecePondB:1 PiecePondC:1 PiecePondD:1 MaxPiece:1"},
    {33, "Music",
     "ID:6 Music:6"},
    {34, "Prop",
     "Id:1 PropEnum:1 PropSide:8 TargetArgs:9 ActionList:1 Des:6 DesP1:9 DesP2:9 DesP3:9 DesP4:9 Name:6 Icon:6 Model:6 Label:6 LevelCount:1 PlayerLevel:1 CostWorker:1 ItemId:1 CostItemId:1 CostItems:1 CostTime:1 PlayerExp:1 Sort:1 UnlockTips:6 UnlockTipsArgs:6 Effect:6 SummonTower:1 SummonMonster:1 AITarget:8 AIMinTargetNum:1 AINeedEnemyK:11"},
    {35, "Pokedex",
     "Id:1 Type:1 Typeid:1 PageNumber:1 Size:1 MonsterId:1 Nemesis:1 Order:1"},
    {36, "Task",
     "id:1 Type:1 Condition:1 Number:1 Value:1 Conditions:1 Rewards:1 Name:6 Desc:6 DescParam:6 AchiIdGpg:6 AchiIdGC:6 SortOder:1 JumpId:1 JumpPara:6"},
    {37, "TaskGroup",
     "id:1 TriggerType:1 TriggerValue:1 AfterGroup:1 Tasks:1"},
    {38, "Shop",
     "id:1 GoodsType:8 pay_name:6 Icon:6 IconFileName:6 Background:6 BgFileName:6 Name:6 Desc:6 SortOder:1 ShowGroup:1 PriceType:1 PriceValue:1 Items:1 CrystalDouble:1 ExtraItems:1 ArenaLevel:1 Discount:1 LimitCount:1 MonthlyCardId:1 KelpraValue:1 Cumulative:1 ProductId:6 IosId:6 group_id:1 priority:1 during_time:1 supply_card_gift:1 worker_gift:1 gift_loop_time:1 GA_data:1 AF_data:6 ShowPrice:6"},
    {39, "HeroFeatureAction",
     "id:1 HeroFeatureType:8 SourceArgs:9 TargetArgs:9 ExtendTargetArgs:9 ActionArgs1:11 ActionArgs2:11 ActionArgs3:11 ActionArgs4:11"},
    {40, "HeroWakeAction",
     "id:1 HeroFeatureType:8 SourceArgs:9 TargetArgs:9 ExtendTargetArgs:9 ActionArgs1:11 ActionArgs2:11 ActionArgs3:11 ActionArgs4:11"},
    {41, "Guide",
     "id:1 BattleConfig:9 Rewards:1 MapID:6 PrepareTime:1"},
    {42, "PropAction",
     "Id:1 PropSide:8 TargetArgs:9 Action:8 ActionPara1:11 ActionPara2:11 ActionPara3:11 ActionPara4:11"},
    {43, "DailySign",
     "Id:1 BgIconSprite:6 Number:1 ItemId:1"},
    {49, "BindFriendReward",
     "Id:1 AllNum:1 FriendNumReward:1 StarReward:1 HeroNumReward:1"},
    {50, "Servers",
     "id:1 IP:6 Name:6 SvrName:6 State:1 ShowState:1 Port:1 GMport:1"},
    {51, "ServerPartition",
     "id:1 servers:1 Channels:1 CheckVersion:6 JumpIP:1 PartitionName:6 Stage:6"},
    {52, "DailyInstanceZone",
     "id:1 Config:8 DailyPlayMode:1 NeedMuseumLv:1 NeedPVE:1 UsePower:1 OpenDay:1 PlayTimesLimitLevel:1 PlayTimesLimit:1 Title:6 Desc:6 Desc2:6 Icon1:6 Icon2:6 OpenDayDesc:6 ShowPriority:1 AlwaysShow:7 DoorCount:1 UnlockRush:1"},
    {53, "DailyModeA",
     "id:1 Grade:1 NeedMuseumLv:1 NeedPVE:1 Difficulty:1 DailyPlayMode:1 Rewards:6 HeroExp:1 MapId:6 MonsterId:6 MapLimitId:1 MapLimitCount:1 Title:6 DoorCount:1 Towers:1 HeroChance:1"},
    {54, "Invade",
     "ID:1 Map:6 WaveRange:1 PveProgressRange:1 BossId:1 BossProbability:1 WinExp:1 BossWinExp:1 Reward:1 BossReward:1"},
    {55, "Rune",
     "Id:1 RuneEnum:1 RuneType:8 ActionList:1 Name:6 Icon:6 Model:6 Des:6 DesP1:9 DesP2:9 DesP3:9 DesP4:9 MaxLevel:1 ItemId:1 CostItemId:1 CostItemId1:1 CostItems:1 CostItems1:1 Probably:1 AddProbably:1 Sort:1 FormulaId:1"},
    {56, "RuneAction",
     "Id:1 HeroFeatureType:8 SourceArgs:9 TargetArgs:9 ExtendTargetArgs:9 ActionArgs1:11 ActionArgs2:11 ActionArgs3:11 ActionArgs4:11"},
    {57, "RuneFormula",
     "Id:1 Goldenid:1 Runeid:1 Unlock_1:1 Unlock_2:1 Unlock_3:1 Unlock_4:1"},
    {58, "RuneGodWeapon",
     "Id:1 Name:6 Holes:1 Level:1"},
    {59, "SlotMachine",
     "Slot1:1 Slot2:1 Slot3:1 MaxUpgradeLevel:1 CostItemId:1 CostItemId2:1 CostItems:1 CostItems2:1 StartCostItemId:1 StartCostItemId2:1 StartCostItems:1 StartCostItems2:1 MaxUpgradeByTowerLv:1 SlotValues:1 CritRewards:1 RecastCost:1 AutoSpin:1 OpenSlotMax:1 OpenAfrica:1"},
    {60, "SlotMachineAfrica",
     "id:1 Number:1 Reward:1"},
    {61, "MonthlyCard",
     "ID:1 FirstGet:1 DayGet:1 DailyTimes:1 GemUpperLimit:1 MoreGem:1 TreasureBoxCount:1"},
    {63, "EndLessReward",
     "id:1 Type:1 Level:1 Stage:1 RankMin:1 RankMax:1 Reward:1 MailTitle:6 MailContent:6"},
    {65, "DailyTask",
     "id:1 Starmin:1 Starmax:1 Group:1 Type:1 Number:1 Desc:6 JumpId:1 JumpPara:6"},
    {66, "Internet",
     "id:1 Email:6 RateLink:6"},
    {68, "MuseumLevel",
     "Level:1 Exp:1"},
    {69, "MuseumStatue",
     "Id:1 Kind:1 Type:1 Name:6 Model:6 UnitID:1 Quality:1 Probability:1 SilverYield:1 MuseumExp:1 TargetType1:1 TargetTypeM1:1 TargetTypeN1:1 TargetTips1:6 TargetType2:1 TargetTypeM2:1 TargetTypeN2:1 TargetTips2:6 TargetType3:1 TargetTypeM3:1 TargetTypeN3:1 TargetTips3:6"},
    {70, "MuseumFacility",
     "Id:1 Type:1 Icon:6 Name:6 Tips:6 Level:1 ConsumeType1:1 ConsumeCount1:1 ConsumeType2:1 ConsumeCount2:1 MuseumLevel:1 MuseumExp:1 NumberN:1 TouristPond:1"},
    {71, "DailyTaskReward",
     "id:1 Starmin:1 Starmax:1 Rewards1:1 Rewards2:1 Rewards3:1 BattlePassReward:1"},
    {72, "Dungeons",
     "Map:6 InitGold:1 InitMovePoint:1 MaxCardNum:1 PickCardNum:1 Rewards:6 Cards:1 MaxTowerNum:1 MaxSkillNum:1 TechWave:1 MaxTechNum:1"},
    {73, "ShopBlack",
     "id:1 PriceType:1 PriceValue:1 ItemsType:1 ItemsValue:1 Weight:1 PlayLevel:1 Discount:1 LimitCount:1 ForbidDes:1 IsTower:1"},
    {74, "DungeonsCard",
     "id:1 CardType:8 Cost:1 Weight:1 UseCount:1 WaveLimit:1 Args1:1 Args2:1 Icon:6 Name:6 Desc:6"},
    {75, "PurpleCoinShopBlack",
     "id:1 PriceType:1 PriceValue:1 ItemsType:1 ItemsValue:1 Weight:1 PlayLevel:1 Discount:1 LimitCount:1 ForbidDes:1 IsTower:1"},
    {76, "Tips",
     "Type:1 Content:6 LocalFile:6 TowerType:1 Pve:1"},
    {77, "DungeonsTech",
     "id:1 Type:8 Weight:1 UseCount:1 WaveLimit:1 Show:7 Args1:1 NeedHeroLv:1 NeedHeroType:1 NeedUsedCard:1 NeedLessGodTower:1 Icon:6 Name:6 Desc:6"},
    {78, "GamePlayEnter",
     "BattleType:8 PveCondition:1 MapLocation:6 Tips:6"},
    {79, "HeroSkin",
     "id:1 Name:6 HeroId:1 InitialSkin:7 ItemId:1 ItemPieceId:1 ItemPieceNumber:1 GetType:1 CostType:1 CostNumber:1 Model:6 SceneName:6 Picture:6 ActionList:1 Desc:6 DescP1:9 DescP2:9 DescP3:9 DescP4:9 TDesc:6 GodTowerActionList:1 TDescP1:9 TDescP2:9 TDescP3:9 TDescP4:9 Effect:6"},
    {80, "HeroSkinAction",
     "id:1 HeroFeatureType:8 SourceArgs:9 TargetArgs:9 ExtendTargetArgs:9 ActionArgs1:11 ActionArgs2:11 ActionArgs3:11 ActionArgs4:11 ReplaceEffect:6"},
    {81, "UniversalPiece",
     "itemid:1 Universalid:1 channel_type:1 sub_channel:1"},
    {82, "ServerList",
     "Channel:1 Rule:6 ClientVersion:6 Servers:1"},
};

const Layout kNested[] = {
    {-1, "TargetArgs",
     "Target:8 Center:8 RangeType:8 Rule:8 R1:6 R2:6 Tags:6 ExceptTags:6 Team:6 Count:1 HPPercent:1 Width:6 NeedCount:1"},
    {-1, "Ref", "Table:8 ID:1 Token:6 Field:6 Factor:5"},
    {-1, "BattleConfig", "Heroes:6 HeroesFeature:6 Tech:6 Tower:6 Prop:6"},
};

struct Column {
    std::string name;
    int32_t code;
};

std::vector<Column> Columns(const Layout& l) {
    std::vector<Column> out;
    std::istringstream in(l.columns);
    std::string word;
    while (in >> word) {
        auto colon = word.find(':');
        out.push_back({word.substr(0, colon), std::stoi(word.substr(colon + 1))});
    }
    return out;
}

const Layout& NestedLayout(const std::string& name) {
    for (const Layout& l : kNested)
        if (name == l.name) return l;
    throw std::runtime_error("no nested layout " + name);
}

std::string RowType(const Layout& l) { return l.number < 0 ? l.name : std::string(l.name) + "Define"; }

int32_t EnumNumber(const std::string& enumName, const json& v) {
    if (v.is_number()) return v.get<int32_t>();
    for (const auto& e : table::AllEnumMeta())
        if (enumName == e.name)
            for (const auto& [name, number] : e.values)
                if (v.get<std::string>() == name) return number;
    throw std::runtime_error("no value " + v.dump() + " in " + enumName);
}

void WriteFields(TableWriter& w, const Layout& l, const json& row);

// One value by its type code; the enumeration and record names come from the record's metadata.
void WriteValue(TableWriter& w, int32_t code, const json& v, const table::ColumnMeta& meta) {
    switch (code) {
        case 1: w.WriteInt32(v.get<int32_t>()); break;
        case 5: w.WriteFloat(v.get<float>()); break;
        case 6: w.WriteString(v.get<std::string>()); break;
        case 7: w.WriteBool(v.get<bool>()); break;
        case 8: w.WriteInt32(EnumNumber(meta.enumName, v)); break;
        case 9: {
            size_t mark = w.BeginStruct();
            WriteFields(w, NestedLayout(meta.recordName), v);
            w.EndStruct(mark);
            break;
        }
        case 11: w.WriteHundredths(v.get<int64_t>()); break;
        default: throw std::runtime_error("type code " + std::to_string(code));
    }
}

// Every column the row holds, in index order; a list column repeats its tag per element.
void WriteFields(TableWriter& w, const Layout& l, const json& row) {
    const table::RecordMeta* meta = table::FindRecordMeta(RowType(l));
    if (!meta) throw std::runtime_error("no record " + RowType(l));
    auto cols = Columns(l);
    for (size_t i = 0; i < cols.size(); ++i) {
        if (!row.contains(cols[i].name)) continue;
        const json& v = row[cols[i].name];
        const table::ColumnMeta& m = meta->columns.at(i);
        const auto idx = static_cast<int32_t>(i);
        if (v.is_array()) {
            for (const json& e : v) {
                w.WriteTag(cols[i].code, idx);
                WriteValue(w, cols[i].code, e, m);
            }
        } else {
            w.WriteTag(cols[i].code, idx);
            WriteValue(w, cols[i].code, v, m);
        }
    }
}

std::string FixturePath(const char* file) {
    const char* root = std::getenv("CLIENT_SOURCE_DIR");
    return std::string(root ? root : ".") + "/tests/config/fixtures/" + file;
}

json Fixture() {
    std::ifstream in(FixturePath("meta_rows.json"));
    return json::parse(in);
}

// The fixture's rows written field by field under the layouts above, tables in number order.
std::vector<uint8_t> HandWrittenFile(const json& fixture) {
    TableWriter w;
    w.WriteHeader();
    for (const Layout& l : kTables) {
        for (const json& row : fixture.at(l.name)) {
            w.WriteTag(10, l.number);
            size_t mark = w.BeginStruct();
            WriteFields(w, l, row);
            w.EndStruct(mark);
        }
    }
    return w.Take();
}

void ExpectSameRows(const json& actual, const json& expected) {
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        ASSERT_TRUE(actual.contains(it.key())) << it.key();
        const json& want = it.value()[0];
        const json& got = actual[it.key()][0];
        for (auto col = want.begin(); col != want.end(); ++col)
            EXPECT_EQ(got[col.key()], col.value()) << it.key() << "." << col.key();
    }
}

}  // namespace

// The generated records declare exactly the columns of the layouts, with the same codes.
TEST(MetaTables, RecordsHaveTheColumnsOfTheFileFormat) {
    std::vector<Layout> all(std::begin(kTables), std::end(kTables));
    all.insert(all.end(), std::begin(kNested), std::end(kNested));
    for (const Layout& l : all) {
        const table::RecordMeta* meta = table::FindRecordMeta(RowType(l));
        ASSERT_NE(meta, nullptr) << l.name;
        auto cols = Columns(l);
        ASSERT_EQ(meta->columns.size(), cols.size()) << l.name;
        for (size_t i = 0; i < cols.size(); ++i) {
            EXPECT_EQ(meta->columns[i].name, cols[i].name) << l.name << " column " << i;
            EXPECT_EQ(meta->columns[i].code, cols[i].code) << l.name << "." << cols[i].name;
            EXPECT_EQ(meta->columns[i].index, static_cast<int32_t>(i)) << l.name << "." << cols[i].name;
        }
    }
    for (const Layout& l : kTables) {
        bool found = false;
        for (const auto& t : table::AllTableMeta())
            if (t.number == l.number) {
                found = true;
                EXPECT_STREQ(t.name, l.name) << l.number;
            }
        EXPECT_TRUE(found) << l.name;
    }
}

// Every column of every row, written under its tag by hand, reads back to the fixture's value;
// the generated writer writes the very same bytes.
TEST(MetaTables, EveryColumnReadsFromItsTag) {
    const json fixture = Fixture();
    ASSERT_EQ(fixture.size(), std::size(kTables));
    for (const Layout& l : kTables) {
        ASSERT_TRUE(fixture.contains(l.name)) << l.name;
        EXPECT_EQ(fixture[l.name][0].size(), Columns(l).size()) << l.name << ": the fixture leaves a column out";
    }
    const std::vector<uint8_t> bytes = HandWrittenFile(fixture);
    std::string error;
    auto c = table::LoadConfigData(bytes, &error);
    ASSERT_NE(c, nullptr) << error;
    const json actual = table::TablesToJson(*c);
    EXPECT_EQ(actual.size(), std::size(kTables));
    ExpectSameRows(actual, fixture);

    table::ConfigTables rows;
    table::ReadJsonSource(FixturePath("meta_rows.json"), rows);
    EXPECT_EQ(table::WriteTableData(rows), bytes);
    auto again = table::LoadConfigFile(table::WriteConfigBin(rows), &error);
    ASSERT_NE(again, nullptr) << error;
    EXPECT_EQ(table::TablesToJson(*again), actual);
}

// The two fixtures together hold a row of each of the 79 tables, and every lookup finds it.
TEST(MetaTables, AllTablesAndLookups) {
    table::ConfigTables rows;
    table::ReadJsonSource(FixturePath("battle_rows.json"), rows);
    table::ReadJsonSource(FixturePath("meta_rows.json"), rows);
    std::string error;
    auto c = table::LoadConfigFile(table::WriteConfigBin(rows), &error);
    ASSERT_NE(c, nullptr) << error;
    EXPECT_EQ(table::AllTableMeta().size(), 79u);
    EXPECT_EQ(table::TablesToJson(*c).size(), 79u);
    size_t keys = 0;
    for (const auto& t : table::AllTableMeta()) keys += t.keys.size();
    EXPECT_EQ(keys, 85u);

    const json f = Fixture();
    struct Lookup {
        const char* name;
        std::function<bool(const table::Config&)> finds;
    };
#define LOOKUP(T, K)                                                                    \
    Lookup {                                                                            \
        "Get" #T "By" #K, [&f](const table::Config& cfg) {                              \
            std::remove_cvref_t<decltype(cfg.T[0].K)> key{};                            \
            table::JsonRead(f.at(#T)[0].at(#K), key, #T);                               \
            return cfg.Get##T##By##K(key) == &cfg.T[0];                                 \
        }                                                                               \
    }
    const Lookup lookups[] = {
        LOOKUP(Achievement, id), LOOKUP(Achievement, Sort), LOOKUP(PlayerLevel, level),
        LOOKUP(SlotMachineData, id), LOOKUP(CheckPoint, id), LOOKUP(Tech, TechType), LOOKUP(Item, id),
        LOOKUP(ClimbingTower, id), LOOKUP(BattlePassChallenge, Id), LOOKUP(BattlePassDailyTask, id),
        LOOKUP(FaceBookShare, id), LOOKUP(BattlePassReward, Id), LOOKUP(Arena, id), LOOKUP(Arena, Level),
        LOOKUP(Worker, id), LOOKUP(HeroFeature, id), LOOKUP(HeroWake, id), LOOKUP(ChestRandom, id),
        LOOKUP(Music, ID), LOOKUP(Prop, Id), LOOKUP(Prop, PropEnum), LOOKUP(Pokedex, Id), LOOKUP(Task, id),
        LOOKUP(TaskGroup, id), LOOKUP(Shop, id), LOOKUP(Shop, ProductId), LOOKUP(Shop, IosId),
        LOOKUP(HeroFeatureAction, id), LOOKUP(HeroWakeAction, id), LOOKUP(Guide, id), LOOKUP(PropAction, Id),
        LOOKUP(DailySign, Id), LOOKUP(BindFriendReward, Id), LOOKUP(BindFriendReward, AllNum),
        LOOKUP(Servers, id), LOOKUP(ServerPartition, id), LOOKUP(DailyInstanceZone, id), LOOKUP(DailyModeA, id),
        LOOKUP(Invade, ID), LOOKUP(Rune, Id), LOOKUP(Rune, RuneEnum), LOOKUP(Rune, ItemId), LOOKUP(RuneAction, Id),
        LOOKUP(RuneFormula, Id), LOOKUP(RuneFormula, Goldenid), LOOKUP(RuneGodWeapon, Id),
        LOOKUP(SlotMachineAfrica, id), LOOKUP(MonthlyCard, ID), LOOKUP(EndLessReward, id), LOOKUP(DailyTask, id),
        LOOKUP(Internet, id), LOOKUP(MuseumLevel, Level), LOOKUP(MuseumStatue, Id), LOOKUP(MuseumFacility, Id),
        LOOKUP(DailyTaskReward, id), LOOKUP(ShopBlack, id), LOOKUP(DungeonsCard, id),
        LOOKUP(PurpleCoinShopBlack, id), LOOKUP(DungeonsTech, id), LOOKUP(GamePlayEnter, BattleType),
        LOOKUP(HeroSkin, id), LOOKUP(HeroSkin, ItemId), LOOKUP(HeroSkin, ItemPieceId), LOOKUP(HeroSkinAction, id),
        LOOKUP(UniversalPiece, itemid),
    };
#undef LOOKUP
    size_t ourKeys = 0;
    for (const Layout& l : kTables)
        for (const auto& t : table::AllTableMeta())
            if (t.number == l.number) ourKeys += t.keys.size();
    EXPECT_EQ(std::size(lookups), ourKeys);
    for (const Lookup& l : lookups) EXPECT_TRUE(l.finds(*c)) << l.name;
    EXPECT_EQ(c->GetCommon(), &c->Common[0]);
    EXPECT_EQ(c->GetSlotMachine(), &c->SlotMachine[0]);
    EXPECT_EQ(c->GetDungeons(), &c->Dungeons[0]);

    base::SetLogEcho(false);
    base::LogCapture capture;
    c->TableLogger.AddTarget(std::make_shared<table::DebuggerTarget>());
    EXPECT_EQ(c->GetShopByIosId("com.none"), nullptr);
    EXPECT_EQ(c->GetMusicByID(""), nullptr);
    EXPECT_EQ(c->GetGamePlayEnterByBattleType(table::BattleType::Museum), nullptr);
    EXPECT_EQ(c->GetBindFriendRewardByAllNum(-3), nullptr);
    auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "tabtoy [Error] GetShopByIosId failed, IosId: com.none");
    EXPECT_EQ(lines[1].text, "tabtoy [Error] GetMusicByID failed, ID: ");
    EXPECT_EQ(lines[2].text, "tabtoy [Error] GetGamePlayEnterByBattleType failed, BattleType: Museum");
    EXPECT_EQ(lines[3].text, "tabtoy [Error] GetBindFriendRewardByAllNum failed, AllNum: -3");
    base::SetLogEcho(true);
}

// Rows whose records carry no field keep their defaults: the shared ones (0, empty, false, the
// enumeration's 0) and the few columns with a default of their own.
TEST(MetaTables, EmptyRowsKeepTheirDefaults) {
    TableWriter w;
    w.WriteHeader();
    for (const Layout& l : kTables) {
        w.WriteTag(10, l.number);
        w.EndStruct(w.BeginStruct());
    }
    auto c = table::LoadConfigData(w.Bytes());
    ASSERT_NE(c, nullptr);
    struct Special {
        const char* table;
        const char* column;
        json value;
    };
    const Special specials[] = {
        {"HeroFeature", "God", true},         {"HeroWake", "God", true},
        {"Shop", "Discount", 100},            {"ShopBlack", "ItemsValue", 1},
        {"ShopBlack", "PlayLevel", 1},        {"ShopBlack", "Discount", 100},
        {"ShopBlack", "LimitCount", 1},       {"PurpleCoinShopBlack", "ItemsValue", 1},
        {"PurpleCoinShopBlack", "PlayLevel", 1}, {"PurpleCoinShopBlack", "Discount", 100},
        {"PurpleCoinShopBlack", "LimitCount", 1},
    };
    const json all = table::TablesToJson(*c);
    for (const Layout& l : kTables) {
        const json& row = all.at(l.name)[0];
        for (auto col = row.begin(); col != row.end(); ++col) {
            const json* want = nullptr;
            for (const Special& s : specials)
                if (l.name == std::string(s.table) && col.key() == s.column) want = &s.value;
            const json& v = col.value();
            const std::string where = std::string(l.name) + "." + col.key();
            if (want) {
                EXPECT_EQ(v, *want) << where;
            } else if (v.is_object()) {
                for (auto n = v.begin(); n != v.end(); ++n) {
                    // A nested record starts with its own defaults: Factor of a reference is 1.0.
                    json expect = n.key() == "Factor" ? json(1.0) : json();
                    if (expect.is_null()) {
                        if (n.value().is_string()) {
                            EXPECT_TRUE(n.value() == "" || n.value() == "None" || n.value() == "FullRange" ||
                                        n.value() == "All")
                                << where << "." << n.key() << " " << n.value();
                        } else {
                            EXPECT_EQ(n.value(), n.value().is_boolean() ? json(false) : json(0)) << where << "." << n.key();
                        }
                    } else {
                        EXPECT_EQ(n.value(), expect) << where << "." << n.key();
                    }
                }
            } else if (v.is_array()) {
                EXPECT_TRUE(v.empty()) << where;
            } else if (v.is_boolean()) {
                EXPECT_EQ(v, false) << where;
            } else if (v.is_number()) {
                EXPECT_EQ(v, 0) << where;
            } else {
                EXPECT_TRUE(v == "" || v == "None") << where << " " << v;
            }
        }
    }
}

namespace {

using Fill = std::function<void(TableWriter&)>;

Fill Int32s(int32_t code, int32_t index, std::vector<int32_t> values) {
    return [=](TableWriter& w) {
        for (int32_t v : values) {
            w.WriteTag(code, index);
            w.WriteInt32(v);
        }
    };
}
Fill Hundredths(int32_t index, std::vector<int64_t> values) {
    return [=](TableWriter& w) {
        for (int64_t v : values) {
            w.WriteTag(11, index);
            w.WriteHundredths(v);
        }
    };
}
Fill Texts(int32_t index, std::vector<std::string> values) {
    return [=](TableWriter& w) {
        for (const auto& v : values) {
            w.WriteTag(6, index);
            w.WriteString(v);
        }
    };
}
Fill Both(Fill a, Fill b) {
    return [=](TableWriter& w) {
        a(w);
        b(w);
    };
}

}  // namespace

TEST(MetaTables, RowsReadFromHandMadeRecords) {
    using namespace table;
    struct Case {
        const char* name;
        int32_t table;
        Fill fill;
        std::function<void(const Config&)> check;
    };
    const Case cases[] = {
        {"wake HPAddition stored 20 is a hair under 0.2", 28, Hundredths(6, {20}),
         [](const Config& c) { EXPECT_EQ(c.HeroWake[0].HPAddition.RawValue(), 819); }},
        {"tech CostTime eight times", 14, Int32s(1, 10, {60, 120, 300, 600, 1800, 3600, 7200, 14400}),
         [](const Config& c) {
             EXPECT_EQ(c.Tech[0].CostTime, (std::vector<int32_t>{60, 120, 300, 600, 1800, 3600, 7200, 14400}));
         }},
        {"prop action ActionPara1 150 and 200", 42, Hundredths(4, {150, 200}),
         [](const Config& c) {
             ASSERT_EQ(c.PropAction[0].ActionPara1.size(), 2u);
             EXPECT_EQ(c.PropAction[0].ActionPara1[0], Fix64::FromRaw(6144));
             EXPECT_EQ(c.PropAction[0].ActionPara1[1], Fix64::FromRaw(8192));
         }},
        {"check point Brach_reward three times", 13, Texts(4, {"1,101,2", "2,102,3", "3,103,4"}),
         [](const Config& c) {
             EXPECT_EQ(c.CheckPoint[0].Brach_reward, (std::vector<std::string>{"1,101,2", "2,102,3", "3,103,4"}));
         }},
        {"game-play entry of battle type 9", 78, Int32s(8, 0, {9}),
         [](const Config& c) {
             EXPECT_EQ(c.GetGamePlayEnterByBattleType(BattleType::ClimbingTower), &c.GamePlayEnter[0]);
         }},
        {"goods found by both store ids", 38, Both(Texts(22, {"gem.pack.1"}), Texts(23, {"ios.gem.pack.1"})),
         [](const Config& c) {
             EXPECT_EQ(c.GetShopByProductId("gem.pack.1"), &c.Shop[0]);
             EXPECT_EQ(c.GetShopByIosId("ios.gem.pack.1"), &c.Shop[0]);
             EXPECT_EQ(c.Shop[0].Discount, 100);
         }},
        {"achievement Rewards one text per level", 0, Texts(3, {"1,10", "1,20", "1,30"}),
         [](const Config& c) { EXPECT_EQ(c.Achievement[0].Rewards.size(), 3u); }},
        {"daily reward band without BattlePassReward", 71, Int32s(1, 3, {1, 5}),
         [](const Config& c) {
             EXPECT_EQ(c.DailyTaskReward[0].Rewards1, (std::vector<int32_t>{1, 5}));
             EXPECT_TRUE(c.DailyTaskReward[0].BattlePassReward.empty());
         }},
        {"statue with goal 1 only", 69, Both(Int32s(1, 10, {4}), Texts(13, {"Statue_Goal"})),
         [](const Config& c) {
             const auto& s = c.MuseumStatue[0];
             EXPECT_EQ(s.TargetType1, 4);
             EXPECT_EQ(s.TargetTips1, "Statue_Goal");
             EXPECT_EQ(s.TargetType2, 0);
             EXPECT_EQ(s.TargetTypeN3, 0);
             EXPECT_EQ(s.TargetTips3, "");
         }},
        {"common Languages four times and PvpMaxTime as a float", 24,
         Both(Int32s(1, 115, {0, 1, 2, 7}),
              [](TableWriter& w) {
                  w.WriteRawTag(0x50003);
                  w.WriteFloat(180.5f);
              }),
         [](const Config& c) {
             EXPECT_EQ(c.GetCommon()->Languages, (std::vector<int32_t>{0, 1, 2, 7}));
             EXPECT_EQ(c.GetCommon()->PvpMaxTime, 180.5f);
         }},
        {"common spawn times are hundredths", 24, Hundredths(1, {150, -33}),
         [](const Config& c) {
             EXPECT_EQ(c.GetCommon()->SpawnMonsterRandomTime,
                       (std::vector<Fix64>{Fix64::FromRaw(6144), Fix64::FromRaw(-1351)}));
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::string error;
        auto c = table::LoadConfigData(tabletest::FileWithRow(k.table, k.fill), &error);
        ASSERT_NE(c, nullptr) << error;
        k.check(*c);
    }
}

// Single-row tables answer their first row; with no row at all they answer nothing.
TEST(MetaTables, SingleRowAccessors) {
    table::ConfigTables rows;
    rows.Dungeons.emplace_back().InitGold = 300;
    rows.Dungeons.emplace_back().InitGold = 900;
    rows.SlotMachine.emplace_back().MaxUpgradeLevel = 12;
    auto c = table::LoadConfigData(table::WriteTableData(rows));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetDungeons()->InitGold, 300);
    EXPECT_EQ(c->GetSlotMachine()->MaxUpgradeLevel, 12);
    EXPECT_EQ(c->GetCommon(), nullptr);
}
