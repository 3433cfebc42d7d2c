/*
 * Turns the reels by moving their cells and giving a cell a new symbol when it goes round. Init
 * pairs a reel's child cells with consecutive strip positions. Spin starts a coroutine that moves
 * the cells frame by frame and takes the bottom cell to the top after each cell height of travel.
 * StopSpin only leaves a target, a time and a callback for that coroutine to find. SlotMachineNode
 * staggers these times over its reels and counts their callbacks down to a single one.
 */
#include "commerce/panels/SlotMachine.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "base/Log.h"
#include "core/AudioManager.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIBuilder.h"

namespace {

constexpr int32_t kCells = 5;
constexpr const char* kStopSound = "slot_stop";

// Also brings negative values into range, which % alone does not: Wrap(-1, 10) is 9. An empty
// strip gives 0.
int32_t Wrap(int32_t value, int32_t size) { return size <= 0 ? 0 : ((value % size) + size) % size; }

}  // namespace

void SlotMachineOneNode::Init(const std::vector<int32_t>& data, float height, float top, float step,
                              int32_t initValue) {
    slotData = data;
    cellHeight = height;
    startY = top;
    speed = step;
    Slots.clear();
    for (int32_t i = 0; i < transform()->childCount(); ++i) Slots.push_back(transform()->GetChild(i));
    if (!Slots.empty()) {
        // The first cell's x and z serve for the whole reel, so ResetPosition lines the other
        // cells up with it.
        posX = Slots.front()->localPosition().x;
        posZ = Slots.front()->localPosition().z;
    }
    const int32_t size = static_cast<int32_t>(slotData.size());
    // 0 means no start value, so a symbol 0 cannot be asked for here. The lower bound of 1 keeps
    // the range valid for an empty strip.
    const int32_t start = initValue != 0 ? GetStartIndex(initValue) : engine::Random::Range(0, std::max(size, 1));
    SlotList.clear();
    int32_t index = start;
    for (engine::Transform* cell : Slots) {
        CellData& added = SlotList.emplace_back();
        added.SlotTr = cell;
        added.Index = Wrap(index++, size);
        // The picture must be the cell's first child, as Build makes it. A cell without one still
        // moves but shows nothing.
        engine::Transform* picture = cell->childCount() > 0 ? cell->GetChild(0) : nullptr;
        added.RollImage = picture ? picture->gameObject()->GetComponent<engine::Image>() : nullptr;
        ShowCell(added);
    }
    ResetPosition();
}

int32_t SlotMachineOneNode::GetStartIndex(int32_t value) const {
    int32_t position = 0;
    for (size_t k = slotData.size(); k-- > 0;) {
        if (slotData[k] == value) {
            position = static_cast<int32_t>(k);
            break;
        }
    }
    // Two cells lie above the result row. A value at position 0 of a strip of 10 gives -2, wrapped
    // to 8: the cells then show 8, 9, 0, 1, 2 and position 0 is in the middle.
    return Wrap(position - 2, static_cast<int32_t>(slotData.size()));
}

void SlotMachineOneNode::ResetPosition() {
    float y = startY;
    for (CellData& cell : SlotList) {
        cell.SlotTr->SetLocalPosition({posX, y, posZ});
        y -= cellHeight;
    }
}

void SlotMachineOneNode::ShowCell(CellData& cell) {
    if (cell.RollImage == nullptr) return;
    if (slotData.empty()) {
        cell.RollImage->SetSprite(nullptr);
        return;
    }
    // Index is in range here because Init and SpinRoutine store it wrapped. A strip value of 7
    // gives "roll7".
    const std::string name = "roll" + std::to_string(slotData[static_cast<size_t>(cell.Index)]);
    std::shared_ptr<engine::Sprite> sprite = UIManager::Instance ? UIManager::Instance->GetSprite(name) : nullptr;
    // A picture missing from the atlas still names its symbol (a headless sprite).
    if (sprite)
        cell.RollImage->SetSprite(std::move(sprite));
    else
        cell.RollImage->SetSpriteName(name);
}

int32_t SlotMachineOneNode::ResultSymbol() const {
    if (SlotList.size() < 3 || slotData.empty()) return -1;
    auto row = SlotList.end();
    // Five cells from 452 down in steps of 226 put this one at y 0, the middle of the reel.
    std::advance(row, -3);
    return slotData[static_cast<size_t>(row->Index)];
}

void SlotMachineOneNode::Spin() {
    // -1 means no target yet, and the reel turns on until StopSpin sets one. Clearing the callback
    // also drops that of a stop still pending, which then never runs.
    m_spinValue = -1;
    m_stopTime = 0;
    m_spinedTime = 0;
    m_stopCallback = nullptr;
    m_spinning = true;
    ++m_spinId;
    StartCoroutine(SpinRoutine());
}

void SlotMachineOneNode::StopSpin(int32_t value, float time, std::function<void()> stopCallback) {
    m_stopCallback = std::move(stopCallback);
    m_spinValue = value;
    m_stopTime = time;
}

void SlotMachineOneNode::Finish() {
    // The last move overshoots by part of a frame, so the cells are put back on their exact rows.
    ResetPosition();
    // Cleared before the callback runs, so that a spin started there stays marked as spinning.
    m_spinning = false;
    if (AudioManager::Instance) AudioManager::Instance->PlayUISound(kStopSound);
    // The callback may start the next spin: take it first.
    std::function<void()> callback = std::move(m_stopCallback);
    m_stopCallback = nullptr;
    if (callback) callback();
}

engine::Routine SlotMachineOneNode::SpinRoutine() {
    const int32_t id = m_spinId;
    const size_t size = slotData.size();
    float travelled = 0;
    // Cell changes after the stop time with a target: a target missing from the strip (or a reel
    // too short for a result row) would otherwise spin the reel for ever.
    size_t passesLate = 0;
    for (;;) {
        co_await nullptr;
        // A newer Spin has taken over the cells; two routines moving them would double the speed.
        if (id != m_spinId) co_return;
        const float dt = engine::Time::deltaTime();
        m_spinedTime += dt;
        const bool mayStop = m_spinValue != -1 && m_spinedTime > m_stopTime;
        if (size == 0 || SlotList.empty()) {
            // Nothing to show: stop as soon as a stop is asked for.
            if (mayStop) {
                base::LogWarning("slot reel without a strip stops where it is");
                Finish();
                co_return;
            }
            continue;
        }
        const float d = speed * dt;
        travelled += d;
        for (CellData& cell : SlotList) {
            engine::Vector3 p = cell.SlotTr->localPosition();
            p.y += d;
            cell.SlotTr->SetLocalPosition(p);
        }
        // The speed may be negative (downwards), hence fabs. At -3000 and 0.02 s a frame, d is
        // -60, and the fourth frame passes 226 with 240.
        if (std::fabs(travelled) <= cellHeight) continue;
        // Splicing relinks the bottom cell at the front, so the list order stays the order on
        // screen, which ResultSymbol and ResetPosition rely on.
        SlotList.splice(SlotList.begin(), SlotList, std::prev(SlotList.end()));
        CellData& moved = SlotList.front();
        moved.SlotTr->SetLocalPosition({posX, startY, posZ});
        const int32_t next = SlotList.size() > 1 ? std::next(SlotList.begin())->Index : moved.Index + 1;
        // The new top cell continues the strip upwards: above position 0 of a strip of 10 comes 9.
        moved.Index = Wrap(next - 1, static_cast<int32_t>(size));
        ShowCell(moved);
        travelled = 0;
        if (!mayStop) continue;
        if (ResultSymbol() == m_spinValue) {
            Finish();
            co_return;
        }
        // Each pass brings the next strip position into the result row, so after as many late
        // passes as the strip has symbols there is nothing new to wait for.
        if (++passesLate >= size) {
            base::LogWarning("slot reel cannot show " + std::to_string(m_spinValue) + ": stops where it is");
            Finish();
            co_return;
        }
    }
}

// Fills the list only while it is empty, so reels set by a caller stay. A null slot is left out,
// and the indexes then count just the reels present.
void SlotMachineNode::TakeReels() {
    if (!SlotMachineNodes.empty()) return;
    for (SlotMachineOneNode* reel : {m_reel1.get(), m_reel2.get(), m_reel3.get()})
        if (reel) SlotMachineNodes.push_back(reel);
}

void SlotMachineNode::InitSlot(const std::vector<std::vector<int32_t>>& slotDatas,
                               const std::vector<int32_t>& initValues) {
    TakeReels();
    for (size_t i = 0; i < SlotMachineNodes.size(); ++i) {
        const std::vector<int32_t> strip = i < slotDatas.size() ? slotDatas[i] : std::vector<int32_t>{};
        const int32_t init = i < initValues.size() ? initValues[i] : 0;
        SlotMachineNodes[i]->Init(strip, CellHeight, StartY, Speed, init);
    }
}

void SlotMachineNode::Spin() {
    TakeReels();
    for (SlotMachineOneNode* reel : SlotMachineNodes) reel->Spin();
}

void SlotMachineNode::StopSpin(const std::vector<int32_t>& values, std::function<void()> stopped) {
    TakeReels();
    if (SlotMachineNodes.empty()) {
        if (stopped) stopped();
        return;
    }
    // With defaults and 1 s spun, the reels may stop from 3, 3.5 and 4 s. If the result comes
    // after 4.2 s, it is 4.2, 4.7 and 5.2: without the max, the stop times would already be past
    // and the stagger lost.
    const float from = std::max(StopTime, SlotMachineNodes.front()->SpinedTime());
    // The reels stop in turn, but a later reel can reach its symbol before an earlier one that has
    // further to travel (a long frame makes it likelier): the machine has stopped when every reel
    // has, so the result is never shown while a reel still turns.
    auto left = std::make_shared<size_t>(SlotMachineNodes.size());
    auto done = std::make_shared<std::function<void()>>(std::move(stopped));
    for (size_t i = 0; i < SlotMachineNodes.size(); ++i) {
        // A reel without a value stops at its first pass after its time (logged by the reel).
        const int32_t value = i < values.size() ? values[i] : 0;
        SlotMachineNodes[i]->StopSpin(value, from + static_cast<float>(i) * OffsetTime, [left, done] {
            if (--*left == 0 && *done) (*done)();
        });
    }
}

bool SlotMachineNode::IsSpinning() const {
    return std::any_of(SlotMachineNodes.begin(), SlotMachineNodes.end(),
                       [](const SlotMachineOneNode* reel) { return reel->IsSpinning(); });
}

void SlotMachineNode::Build(engine::UINode& node) {
    for (int32_t r = 1; r <= 3; ++r) {
        engine::UINode reel = node.Child("Reel" + std::to_string(r));
        reel.Size(226, 226 * kCells).Pos(static_cast<float>(r - 2) * 240, 0);
        for (int32_t c = 1; c <= kCells; ++c) {
            engine::UINode cell = reel.Child("Cell" + std::to_string(c));
            // Cells get no position here, as Init places them. Their height has to agree with
            // CellHeight, or the rows overlap or leave gaps.
            cell.Size(226, 226);
            cell.Image("Roll").Stretch();
        }
        reel.Add<SlotMachineOneNode>();
    }
}
