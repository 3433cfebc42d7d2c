/*
 * Routes each recorded input by battle mode and keeps the per-frame log that playback reads. Live
 * player-versus-player inputs go straight to a sender, robot matches file theirs under a coming
 * key frame, and other modes collect them in CurInput until SaveCurInput files and reports them.
 * The frame number and the end-of-battle test come from hooks on the owning set-up record.
 */
#include "battle/sim/setup/BattleRecord.h"

#include "battle/sim/core/BattleDefine.h"
#include "battle/sim/setup/BattleInfo.h"

int32_t BattleRecord::CurrentFrame() const {
    const BattleInfo& info = *m_info;
    return info.CurrentFrame ? info.CurrentFrame(info.battle) : 0;
}

void BattleRecord::Record(InputType type, const std::vector<int32_t>& args) {
    BattleInfo& info = *m_info;
    if (info.IsReplay || (info.BattleIsOver && info.BattleIsOver(info.battle))) return;
    Input input{type, args};
    if (info.IsPvp() && !info.IsPvr()) {
        // Not filed here: it comes back, for both sides, in the server's push of its net frame.
        if (Send.PvpBattleUpdate) Send.PvpBattleUpdate(PvpInput{0, info.Playerinfo.WireUid(), std::move(input)});
        return;
    }
    if (info.IsPvr()) {
        // The next key frame strictly after the current frame (frame 5 files at 6, frame 6 at 9).
        const int32_t net = BattleDefine::NetFrame();
        Inputs[net * (CurrentFrame() / net + 1)].push_back(std::move(input));
        return;
    }
    if (!CurInput) CurInput.emplace();
    CurInput->push_back(std::move(input));
}

const std::vector<BattleRecord::Input>* BattleRecord::GetInput(int32_t frameID) const {
    // Looks up without creating an entry, since an empty list added by a mere read would later be
    // sent as a filed frame.
    const auto it = Inputs.find(frameID);
    return it == Inputs.end() ? nullptr : &it->second;
}

void BattleRecord::SaveCurInput() {
    if (!CurInput) return;
    // A frame live play reaches for the first time; a list already there (from a stored log)
    // keeps its inputs first.
    std::vector<Input>& filed = Inputs[CurrentFrame()];
    filed.insert(filed.end(), std::make_move_iterator(CurInput->begin()), std::make_move_iterator(CurInput->end()));
    // Absence marks that nothing is waiting; left set, the next call would file this list again.
    CurInput.reset();
    UpdateBattleInput();
}

void BattleRecord::UpdateBattleInput() {
    BattleInfo& info = *m_info;
    const int32_t frame = CurrentFrame();
    if (!info.IsTest && Send.BattleUpdate) {
        InputLog frames;
        // The bound is exclusive, so frames up to the last reported one are not repeated; the
        // initial -1 lets frame 0 through.
        for (auto it = Inputs.upper_bound(info.LastFrameID()); it != Inputs.end(); ++it) frames.insert(*it);
        Send.BattleUpdate(frames, frame);
    }
    // Moves on even when nothing was sent, so inputs filed in a test battle or without the hook
    // are not sent later.
    info.LastFrameID(frame);
}

void BattleRecord::SavePvrInput(int32_t frame) {
    const BattleInfo& info = *m_info;
    if (info.IsRobot || !info.IsPvr() || info.IsAutoPlay() || info.IsOffline) return;
    const std::vector<Input>* own = GetInput(frame);
    const BattleRecord* opponentLog = info.OpponentInfo ? info.OpponentInfo->BattleRecord.get() : nullptr;
    const std::vector<Input>* other = opponentLog ? opponentLog->GetInput(frame) : nullptr;
    if ((!own || own->empty()) && (!other || other->empty())) return;
    std::vector<PvpInput> inputs;
    // One running number covers both sides: two own inputs take 1 and 2, and the opponent's first
    // takes 3.
    int32_t index = 0;
    if (own)
        for (const Input& input : *own) inputs.push_back(PvpInput{++index, info.Playerinfo.WireUid(), input});
    if (other)
        for (const Input& input : *other)
            inputs.push_back(PvpInput{++index, info.OpponentInfo->Playerinfo.WireUid(), input});
    // Key frames are multiples of the net frame length, so the division is exact: with a length of
    // 3, frame 9 is net frame 3.
    if (Send.PvpBattleSaveInput) Send.PvpBattleSaveInput(frame / BattleDefine::NetFrame(), inputs);
}

bool BattleRecord::HasPlaceDoor() const {
    for (const auto& [frame, inputs] : Inputs)
        for (const Input& input : inputs)
            if (input.type == InputType::PlaceDoor) return true;
    return false;
}
