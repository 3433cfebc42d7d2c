#pragma once
// The input log of one battle side: the inputs recorded for each logic frame, by frame. Gestures,
// buttons and the automatic player record inputs into it and nothing else; the battle's input step
// reads a frame's entry when the frame runs. Live play, resume, replays, the server's verification
// and lock-step all feed a side through this one log.
//
// The set-up record owns its log and makes a new one when it is made and on Restart; the log stays
// bound to that record.
#include <cstdint>
#include <map>
#include <vector>

class BattleInfo;

// What an input does; the arguments of each are the battle's input step's.
enum class InputType : int32_t {
    BuildingTower = 0,
    SellTower = 1,
    UpgradeTower = 2,
    UseSkill = 3,
    MoveHero = 4,
    SpawnWave = 5,
    DoEvent = 6,
    Quit = 7,
    UseItem = 8,
    BuySlot = 9,
    BuyTimeCount = 10,
    Reborn = 11,
    PlaceDoor = 12,
    BuildingGodTower = 13,
    SellGodTower = 14,
    DungenCard = 15,
    DeleteDungenCard = 16,
    ChooseDungenTech = 17,
};

class BattleRecord {
public:
    // One recorded input: its type and its signed 32-bit arguments (grid cells, ids, or raw Fix64
    // values cut to 32 bits).
    class Input {
    public:
        InputType type = InputType::BuildingTower;
        std::vector<int32_t> args;

        friend bool operator==(const Input&, const Input&) = default;
    };
    // Logic frame -> the inputs applied at that frame, in the order recorded. Walked in frame order.
    using InputLog = std::map<int32_t, std::vector<Input>>;

    explicit BattleRecord(BattleInfo& info) : m_info(&info) {}
    BattleRecord(const BattleRecord&) = delete;
    BattleRecord& operator=(const BattleRecord&) = delete;

    InputLog Inputs;

    // The set-up record this log belongs to.
    BattleInfo& Info() const { return *m_info; }

private:
    BattleInfo* m_info;
};
