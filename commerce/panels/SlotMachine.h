#pragma once
// The forge's three reels. Each reel scrolls a short column of picture cells over an endless
// symbol strip and stops on the symbol it is told; the reels never choose a result. A spin clears
// any target, so the target is given after the spin has started (StopSpin), and the forge is
// called back once every reel has stopped.
//
// The result row is the third cell from the bottom (the middle cell of a five-cell reel). A cell
// showing strip position k shows the sprite "roll" + slotData[k].
#include <cstdint>
#include <functional>
#include <list>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Slot.h"

namespace engine {
class Image;
class Transform;
class UINode;
}  // namespace engine

class SlotMachineOneNode : public engine::MonoBehaviour {
public:
    struct CellData {
        engine::Transform* SlotTr = nullptr;
        int32_t Index = 0;
        engine::Image* RollImage = nullptr;
    };

    SlotMachineOneNode() = default;
    SlotMachineOneNode(const SlotMachineOneNode&) = default;

    // The cells, top to bottom: the reel's children at Init.
    std::vector<engine::Transform*> Slots;
    std::vector<int32_t> slotData;
    float cellHeight = 0;
    float startY = 0;
    float speed = 0;
    std::list<CellData> SlotList;
    float posX = 0;
    float posZ = 0;

    // initValue 0 starts at a random strip position (the engine's decoration source).
    void Init(const std::vector<int32_t>& data, float cellHeight, float startY, float speed, int32_t initValue);
    // The start position that puts the value in the result row of a five-cell reel: the last
    // position holding it (0 when none) minus 2, wrapped into the strip.
    int32_t GetStartIndex(int32_t value) const;
    void ResetPosition();
    void Spin();
    void StopSpin(int32_t value, float time, std::function<void()> stopCallback);

    int32_t SpinValue() const { return m_spinValue; }
    void SetSpinValue(int32_t value) { m_spinValue = value; }
    float StopTime() const { return m_stopTime; }
    void SetStopTime(float time) { m_stopTime = time; }
    float SpinedTime() const { return m_spinedTime; }
    void SetSpinedTime(float time) { m_spinedTime = time; }
    bool IsSpinning() const { return m_spinning; }
    // The strip symbol in the result row (-1 without one).
    int32_t ResultSymbol() const;

private:
    engine::Routine SpinRoutine();
    void Finish();
    void ShowCell(CellData& cell);

    int32_t m_spinValue = -1;
    float m_stopTime = 0;
    float m_spinedTime = 0;
    std::function<void()> m_stopCallback;
    bool m_spinning = false;
    // Spins started, so that a routine replaced by a newer spin ends on its next frame.
    int32_t m_spinId = 0;
};

class SlotMachineNode : public engine::MonoBehaviour {
public:
    SlotMachineNode() = default;
    SlotMachineNode(const SlotMachineNode&) = default;

    engine::Slot<SlotMachineOneNode> m_reel1{this, "Reel1"};
    engine::Slot<SlotMachineOneNode> m_reel2{this, "Reel2"};
    engine::Slot<SlotMachineOneNode> m_reel3{this, "Reel3"};

    // The reels, left to right (the three above unless a caller sets others).
    std::vector<SlotMachineOneNode*> SlotMachineNodes;
    float StopTime = 3;
    float OffsetTime = 0.5f;
    float CellHeight = 226;
    float StartY = 452;
    float Speed = -3000;

    // Reel i gets strip slotDatas[i] and start value initValues[i] (0, a random start, when the
    // list is shorter). A reel without a strip gets an empty one.
    void InitSlot(const std::vector<std::vector<int32_t>>& slotDatas, const std::vector<int32_t>& initValues = {});
    void Spin();
    // Reel i may stop on values[i] from max(StopTime, first reel's spun time) + i × OffsetTime;
    // `stopped` runs once every reel has stopped (a later reel can stop first). A reel without a value keeps spinning
    // until the first pass after its stop time and stops where it is.
    void StopSpin(const std::vector<int32_t>& values, std::function<void()> stopped);
    bool IsSpinning() const;

    // "Reel1".."Reel3", each with "Cell1".."Cell5" holding the picture "Roll".
    static void Build(engine::UINode& node);

private:
    void TakeReels();
};
