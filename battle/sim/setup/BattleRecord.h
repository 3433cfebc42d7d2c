#pragma once
// The input log of one battle side: the inputs recorded for each logic frame, by frame. Gestures,
// buttons and the automatic player record inputs into it and nothing else; the battle's input step
// reads a frame's entry when the frame runs. Live play, resume, replays, the server's verification
// and lock-step all feed a side through this one log.
//
// The set-up record owns its log and makes a new one when it is made and on Restart; the log stays
// bound to that record.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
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

    // One input of a player-versus-player save or push: the side's player, its running number.
    struct PvpInput {
        int32_t index = 0;
        int64_t uid = 0;
        Input input;
    };
    // Sending belongs to the battle session above the battle; these hooks are its. Without one
    // nothing is sent (what is filed stays filed).
    struct Senders {
        // Live play of the other modes: every filed frame after LastFrameID (normally the one just
        // filed), in the mode's update message, and the current frame.
        std::function<void(const InputLog& frames, int32_t frame)> BattleUpdate;
        // Live player-versus-player between two players: one input, sent at once and not filed.
        std::function<void(const PvpInput& input)> PvpBattleUpdate;
        // Player versus robot: both sides' inputs of a key frame, under its net frame number.
        std::function<void(int32_t netFrame, const std::vector<PvpInput>& inputs)> PvpBattleSaveInput;
    };

    explicit BattleRecord(BattleInfo& info) : m_info(&info) {}
    BattleRecord(const BattleRecord&) = delete;
    BattleRecord& operator=(const BattleRecord&) = delete;

    InputLog Inputs;
    // What the player recorded since the last frame (modes other than player versus player), or
    // none.
    std::optional<std::vector<Input>> CurInput;
    Senders Send;

    // The set-up record this log belongs to.
    BattleInfo& Info() const { return *m_info; }

    // Records one input: nothing in a replay or after the battle ended; live player versus player
    // sends it; versus a robot it is filed under the next key frame after the current frame;
    // elsewhere it waits in CurInput for the next frame.
    void Record(InputType type, const std::vector<int32_t>& args);
    // The list filed under a frame, or none.
    const std::vector<Input>* GetInput(int32_t frameID) const;
    // Files CurInput under the current frame, sends the frames after LastFrameID (not in test
    // battles) and moves LastFrameID to the current frame; nothing without CurInput.
    void SaveCurInput();
    // Versus a robot, on the human side outside auto-play and offline matches: sends both sides'
    // inputs of the frame when either side has some.
    void SavePvrInput(int32_t frame);
    // Whether a filed frame holds a PlaceDoor input (CurInput is not looked at).
    bool HasPlaceDoor() const;

private:
    int32_t CurrentFrame() const;
    void UpdateBattleInput();

    BattleInfo* m_info;
};
