/*
 * Runs one side's item bar from recharge to use. Update counts down one slot at a time, NewItem
 * draws the item, and PropItemData::Init copies its actions and applies the hero feature's changes
 * to that copy. UseItem finds the filled slot, raises the use event, searches targets and runs
 * DoAction for each action, and lets ClearItem empty the slot last. The use counts that OnUseItem
 * keeps are read again by OnMonsterSpawn, so stacking buffs also reach monsters that appear later.
 * Init must run before the rest, since it sets the recharge time, adds the first slot and
 * subscribes to the events.
 */
#include "battle/skills/PropController.h"

#include <cmath>
#include <limits>
#include <string>

#include "base/Format.h"
#include "base/ValueConvert.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleDefine.h"
#include "battle/sim/core/BattleEvent.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/core/BattleRandom.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/setup/BattleFx.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleProperty.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/skills/Actions.h"
#include "battle/skills/Buff.h"
#include "config/Config.h"

namespace {

using ActionType = table::PropActionType;

// The per-level read of a list at set-up level - 1. An index outside the list reads its first
// entry and an empty list reads 0, as the per-level column rule does, instead of reading past it.
Fix64 AtLevel(const std::vector<Fix64>& list, int32_t level) { return BattleFunc::GetArg(list, level); }

// Action parameters are read through this, so a row with an empty list gives 0 instead of an
// access past its end.
Fix64 FirstOf(const std::vector<Fix64>& list) { return list.empty() ? Fix64() : list[0]; }

int32_t IntOf(Fix64 v) { return static_cast<int32_t>(v); }

// Effects stand just above the ground (0.2).
const Fix64 kEffectHeight = Fix64::FromRaw(819);

// Divides the raw value as an integer and drops the remainder, so percentages come out at or just
// under the exact share. 15 has the raw value 61440, which gives 614, a little less than 0.15; 50
// gives 2048, exactly 0.5.
Fix64 Hundredth(Fix64 v) { return Fix64::FromRaw(v.RawValue() / 100); }

// Toward zero; a value past the 32-bit range (a price no arena row should name) saturates and NaN
// is 0, instead of the undefined conversion.
int32_t TruncateToInt32(float v) {
    // NaN has to be caught first: both comparisons below are false for it, so it would reach the
    // cast.
    if (std::isnan(v)) return 0;
    // The bound is 2^31 because the largest int32 has no exact float. The lower test is strict
    // since -2^31 itself still fits.
    if (v >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (v < -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// A null buff, or one that is not a Buff, is passed over, so callers can hand in the result of
// AddBuff unchecked.
void SetOverlay(BuffBase* buff, int32_t count) {
    if (auto* real = dynamic_cast<Buff*>(buff)) real->SetOverlay(count);
}

}  // namespace

// ---- PropItemData ------------------------------------------------------------------------------

PropItemData::PropItemData(Battle& battle) : battle(&battle) {}

// PropID 0 is what marks a slot as empty for Update. The remaining item fields are not touched
// here; Init writes them when the slot is filled.
void PropItemData::InitSlot(Fix64 totalCD) {
    PropID = 0;
    CD = totalCD;
    TotalCd = totalCD;
    if (battle->BattleLog->IsFileOpen()) battle->BattleLog->LogFile("InitSlot " + totalCD.ToString());
}

// Keeps returning true, with CD sinking further below zero, on every call after the recharge has
// ended. The controller relies on this to try again on the next frame when a fill did not succeed.
bool PropItemData::Update() {
    CD = CD - BattleDefine::FrameLen;
    // Every slot, every frame: the line is built only for an open log file.
    if (battle->BattleLog->IsFileOpen()) battle->BattleLog->LogFile("PropItemData Update " + CD.ToString());
    return CD <= Fix64();
}

// The row is looked up before any field is written, so a failed call leaves the slot as it was. CD
// is not changed on success either: a filled slot keeps its finished recharge, and that is what
// makes the item usable.
bool PropItemData::Init(int32_t propId, int32_t level, int32_t id) {
    const table::Config& config = battle->Config();
    const table::PropDefine* row = config.GetPropById(propId);
    if (!row) {
        // A data error: the slot cannot hold an item without its row.
        BattleLog::LogError(base::Format("battle item {0} has no row; the slot stays empty", propId));
        return false;
    }
    PropID = propId;
    Level = level;
    PropDefine = row;
    TargetArgs = row->TargetArgs;
    HeroFeatureList = battle->HeroFeature ? battle->HeroFeature->PropFeature(propId) : nullptr;
    ActionList.clear();
    const auto append = [&](int32_t actionID) {
        const table::PropActionDefine* action = config.GetPropActionById(actionID);
        if (action)
            ActionList.push_back(CopyAction(*action));
        else
            BattleLog::LogError(
                base::Format("battle item {0}: action {1} has no row and is left out", propId, actionID));
    };
    // The row's own actions come first, then those of each feature in turn. A feature's changes
    // therefore reach everything gathered so far, its own actions included, but not the actions a
    // later feature appends.
    for (int32_t actionID : row->ActionList) append(actionID);
    if (HeroFeatureList) {
        for (const PropFeatureArg& feature : *HeroFeatureList) {
            // Replaces the set-up level stored above, and the last feature's level is the one that
            // stays in the slot. AddBuffOverlay reads that stored level, while DoAction looks up
            // the set-up level again.
            Level = feature.level;
            for (int32_t actionID : feature.IDList) append(actionID);
            std::vector<table::PropActionDefine> changes;
            std::vector<table::PropActionDefine> rest;
            // Separates the entries that modify other actions from the ones that run. Both groups
            // keep their order, and the modifiers are dropped from the item once they have been
            // applied.
            for (auto& a : ActionList)
                (a.Action == ActionType::ActionParaChange ? changes : rest).push_back(std::move(a));
            ActionList = std::move(rest);
            for (auto& a : ActionList) {
                // Changes compound: an action named by two of them is scaled twice, so 10 raised
                // by 50 percent two times becomes 22.5. With item level 2, feature level 3 and
                // ActionPara3 {10, 20, 30}, the size 3 is above 2 and p is 30; with {10, 20} it is
                // not, and p is 10.
                for (const auto& c : changes) {
                    // The comparison uses the item's level and the position the feature's; an
                    // index outside the list reads its first entry (an empty list 0).
                    const Fix64 p = static_cast<int32_t>(c.ActionPara3.size()) > level ? AtLevel(c.ActionPara3, Level)
                                                                                       : FirstOf(c.ActionPara3);
                    // ActionPara1 lists the ids of the actions to change and ActionPara2 the
                    // numbers of the parameter lists to scale. With p = 50 and a 2 in ActionPara2,
                    // a matching action's ActionPara2 {4, 6} becomes {6, 9}. Numbers other than 2,
                    // 3 and 4 change nothing, so an action's ActionPara1 stays as its row gives
                    // it.
                    for (Fix64 k : c.ActionPara1) {
                        if (IntOf(k) != a.Id) continue;
                        for (Fix64 j : c.ActionPara2) {
                            switch (IntOf(j)) {
                                case 2: a.ActionPara2 = ChangeVList(p, a.ActionPara2); break;
                                case 3: a.ActionPara3 = ChangeVList(p, a.ActionPara3); break;
                                case 4: a.ActionPara4 = ChangeVList(p, a.ActionPara4); break;
                                default: break;
                            }
                        }
                    }
                }
            }
        }
    }
    // The ID is the running number that a use input names, not the item's row id, which is PropID.
    ID = id;
    return true;
}

std::vector<Unit*> PropItemData::FindTarget(FixVector2 pos, table::PropSide side, const table::TargetArgs& targetArgs,
                                            const table::TargetArgs& targetArgsParent, SRandom* random) {
    Battle* searched = side == table::PropSide::Self ? battle : battle->Opponent();
    FirePos = pos;
    // Without an opposing side the earlier targets stay in place, although the fire position has
    // already moved.
    if (!searched) return m_targets;
    // The search has two stages: the item's own target rules pick the candidates, and the action's
    // rules then choose among them. This stage runs even for a Caster action, which drops its
    // result, so moving the check below above it would change what is drawn from the generator.
    const std::vector<Unit*> candidates =
        BattleFunc::FindTarget(searched->Units(), nullptr, targetArgsParent, Level, nullptr, true, pos, random);
    // A Caster action keeps the targets of the search before it, so it acts on the same units as
    // the preceding action of the item.
    if (targetArgs.Target == table::TargetType::Caster) return m_targets;
    m_targets = BattleFunc::FindTarget(searched->Units(), nullptr, targetArgs, Level, &candidates, true, pos, random);
    // Tells a search that found nobody from no search at all: Targets() returns an empty list in
    // the first case and null in the second.
    m_hasTargets = true;
    return m_targets;
}

table::PropActionDefine PropItemData::CopyAction(const table::PropActionDefine& action) { return action; }

std::vector<Fix64> PropItemData::ChangeVList(Fix64 number, const std::vector<Fix64>& list) {
    const Fix64 factor = Fix64(1) + Hundredth(number);
    std::vector<Fix64> out;
    out.reserve(list.size());
    for (Fix64 e : list) out.push_back(e * factor);
    return out;
}

void PropItemData::WriteSyncState(BattleStateWriter& w) const {
    w.Int("PropID", PropID);
    w.Int("Level", Level);
    w.Int("ID", ID);
    w.Fix("CD", CD);
    w.Fix("TotalCd", TotalCd);
    w.Vec("FirePos"_kind, FirePos);
    // Writes -1 while no search has been completed and 0 after one that found nobody, so the two
    // states stay distinct.
    w.Int("Targets", m_hasTargets ? static_cast<int64_t>(m_targets.size()) : -1);
}

// ---- PropController ----------------------------------------------------------------------------

PropController::PropController(Battle& battle) : SelfBattle(battle) {
    // An id listed twice keeps the level of its last entry here, whereas SetupLevel returns that
    // of the first.
    for (const BattleInfo::Prop& prop : battle.BattleInfo->PropList) PropDict[prop.ID] = prop.Level;
    ArenaDefine = BattleFunc::GetGrade(battle.Config(), battle.BattleInfo->Playerinfo.medal);
    if (!ArenaDefine) BattleLog::LogError("no arena row for the medal count: the item bar never recharges");
}

void PropController::Init() {
    // Without an arena row the bar has no recharge time: slots wait for ever (and prices are 0).
    TotalCD = ArenaDefine ? Fix64(ArenaDefine->CD) : Fix64::FromRaw(INT64_MAX);
    CurrentSlotBuyNum = 0;
    TotalBuyCount = 0;
    // AddSlot raises this to 2, so from here on the counter is the number of slots plus one.
    // BuySlotCost builds its index on that offset.
    TotalBuySlotCount = 1;
    AddSlot();
    // The handlers hold a pointer to this bar. Init is meant to run once: a second call would
    // subscribe them again and add another slot.
    SelfBattle.BattleEvent->UseItem.Add([this](PropItemData* item) { OnUseItem(item); });
    // The opposing side has to be set by now, because the subscription is not attempted again
    // later. Without one, spawned monsters get no stacking buffs from this bar.
    if (Battle* opponent = SelfBattle.Opponent())
        opponent->BattleEvent->MonsterSpawn.Add([this](Monster* monster) { OnMonsterSpawn(monster); });
    MaxSlot = ArenaDefine ? static_cast<int32_t>(ArenaDefine->CostSlot.size()) : 0;
}

// A new slot starts from the current TotalCD, so cuts bought earlier count for it too. Slots are
// held by pointer, which keeps CurCDItem valid when the vector grows.
void PropController::AddSlot() {
    auto slot = std::make_unique<PropItemData>(SelfBattle);
    slot->InitSlot(TotalCD);
    PropItemList.push_back(std::move(slot));
    ++TotalBuySlotCount;
}

void PropController::Update() {
    // A pause stops the ban countdown below as well as the recharge.
    if (UpdatePause) return;
    // Only the current slot counts down; other empty slots wait at their own CD. If NewItem
    // returns -1 or the item has no row, the slot stays current and a new attempt follows on the
    // next frame.
    if (CurCDItem && CurCDItem->Update()) {
        const int32_t item = NewItem();
        if (item != -1) {
            auto level = PropDict.find(item);
            // A missing row leaves the slot empty and recharging; the draw is made all the same.
            if (CurCDItem->Init(item, level == PropDict.end() ? 0 : level->second, Number)) {
                // Advances only when an item was really given out. It starts at 1, so no filled
                // slot shares the ID 0 of a slot that was never filled.
                ++Number;
                CurCDItem = nullptr;
            }
        }
    }
    // Takes the first empty slot in bar order, also in the frame in which the previous one was
    // filled. Its countdown starts with the next frame.
    if (!CurCDItem) {
        for (auto& slot : PropItemList) {
            if (slot->PropID == 0) {
                CurCDItem = slot.get();
                break;
            }
        }
    }
    if (ForBiddenTimeCountDown > Fix64()) {
        ForBiddenTimeCountDown = ForBiddenTimeCountDown - BattleDefine::FrameLen;
        if (ForBiddenTimeCountDown < Fix64()) ForBiddenTime = Fix64();
    }
}

int32_t PropController::NewItem() {
    if (PropDict.empty()) return -1;
    // The draw comes before the forced item is looked at, so a forced fill moves the generator on
    // just as a random one does. Returning PointPropId first would shift every later draw of this
    // side.
    const int32_t index = SelfBattle.Random->Next(static_cast<int32_t>(PropDict.size()));
    if (UseOncePropId) {
        UseOncePropId = false;
        return PointPropId;
    }
    const auto& list = SelfBattle.BattleInfo->PropList;
    // The index was drawn over the size of PropDict but is applied to the set-up list, so the two
    // match as long as each id is listed once.
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].ID : -1;
}

bool PropController::SlotFull() const {
    return ArenaDefine && TotalSolt() == static_cast<int32_t>(ArenaDefine->CostSlot.size());
}

int32_t PropController::BuySlotCost() const {
    Fix64 factor(1);
    const Fix64 down = SelfBattle.BattleProperty->PropPriceDown;
    // PropPriceDown is a percentage: 20 gives Hundredth a raw 819, so the factor is 3277/4096,
    // just above 0.8.
    if (down != Fix64()) factor = Fix64(1) - Hundredth(down);
    if (!ArenaDefine || ArenaDefine->CostSlot.empty()) return 0;
    const int32_t count = static_cast<int32_t>(ArenaDefine->CostSlot.size());
    // The first purchase reads entry 0, and past the end the last price repeats. With three
    // prices, a counter of 2 gives index 0, 3 gives 1, 4 gives 2 and 5 still gives 2. Before Init
    // the counter is 1, the index -1 and the price 0.
    const int32_t index = count > TotalBuySlotCount - 1 ? TotalBuySlotCount - 2 : count - 1;
    if (index < 0) return 0;
    Fix64 price;
    if (!Fix64::TryParseDecimal(ArenaDefine->CostSlot[static_cast<size_t>(index)], price)) return 0;
    return static_cast<int32_t>(price * factor);
}

Fix64 PropController::BuyCdCost() const {
    // Single precision on purpose: the price every peer and the verifier compute.
    float factor = 1.0f;
    const Fix64 down = SelfBattle.BattleProperty->PropPriceDown;
    // The percentage is turned into a whole number first, unlike in BuySlotCost. With 50 the
    // factor is 0.5, and a listed price of 75 becomes 37.5 and is charged as 37.
    if (down != Fix64()) factor = static_cast<float>(static_cast<int32_t>(down)) / -100.0f + 1.0f;
    if (!ArenaDefine || ArenaDefine->CostCD.empty()) return Fix64();
    const int32_t count = static_cast<int32_t>(ArenaDefine->CostCD.size());
    // Once every listed price has been used, the last one applies to all further cuts.
    const int32_t index = TotalBuyCount < count ? TotalBuyCount : count - 1;
    // The decimal text goes straight to single precision: through Fix64 first its fraction would
    // be cut to 1/4096, and the truncated product can then fall one short.
    const std::string& text = ArenaDefine->CostCD[static_cast<size_t>(index)];
    Fix64 decimal;
    // This parse only checks the text; its value is not used. Text that either of the two parsers
    // refuses makes the price 0.
    if (!Fix64::TryParseDecimal(text, decimal)) return Fix64();
    const base::Result<float> price = base::ConvertValue<float>(text);
    if (!price) return Fix64();
    return Fix64(TruncateToInt32(factor * *price));
}

// The cost is read before AddSlot, which raises the counter the price depends on. The event goes
// out last, so its handlers find the new slot in the bar and the gold already paid.
bool PropController::BuySlot() {
    const int32_t cost = BuySlotCost();
    if (SelfBattle.Gold() < Fix64(cost)) {
        SelfBattle.BattleLog->LogFile("more gold to by slot");
        return false;
    }
    // No slot-limit check here: the HUD bar, the only recorder of this input, keeps within MaxSlot,
    // and the server's verifier replays with the same rule.
    SelfBattle.Gold(SelfBattle.Gold() - Fix64(cost));
    AddSlot();
    SelfBattle.BattleEvent->DispatchAddPropSlot();
    return true;
}

void PropController::BuyTimeCount() {
    const Fix64 cost = BuyCdCost();
    if (SelfBattle.Gold() < cost) {
        SelfBattle.BattleLog->LogFile("more gold to by timecount");
        return;
    }
    // No limit on the number of cuts here (the recorders stop at the count of CostCD); kept so,
    // the verifier replays with the same rule.
    const Fix64 cut(5);
    // Lowers the time that later slots and refills start from. The loop below takes the same
    // amount off every existing slot, so a recharge under way gains at once: with 3 left its CD
    // becomes -2, and the slot is filled on its next countdown step.
    TotalCD = TotalCD - cut;
    SelfBattle.Gold(SelfBattle.Gold() - cost);
    ++TotalBuyCount;
    for (auto& slot : PropItemList) {
        slot->TotalCd = slot->TotalCd - cut;
        slot->CD = slot->CD - cut;
    }
    SelfBattle.BattleEvent->DispatchAddPropTime();
}

// Looks an item up by its running number. ClearItem leaves the old ID in the slot, so it is the CD
// test that keeps a used item from being found again while its slot recharges.
PropItemData* PropController::GetPropItemData(int32_t id) {
    for (auto& slot : PropItemList)
        if (slot->ID == id && slot->IsCDReady()) return slot.get();
    return nullptr;
}

// Does not fill the slot itself: it sets the first slot up so that the next Update ends its
// recharge and NewItem hands out propId. The pause is lifted because Update would otherwise return
// before that. A slot that was recharging loses its turn but keeps its remaining CD.
void PropController::CreatPropImmediately(int32_t propId) {
    UpdatePause = false;
    if (PropItemList.empty()) return;
    PropItemData* slot = PropItemList.front().get();
    CurCDItem = slot;
    slot->CD = Fix64();
    slot->PropID = propId;
    PointPropId = propId;
    UseOncePropId = true;
}

int32_t PropController::SetupLevel(int32_t propId) const {
    for (const BattleInfo::Prop& prop : SelfBattle.BattleInfo->PropList)
        if (prop.ID == propId) return prop.Level;
    // An item outside the set-up list counts as level 1, which reads the first entry of a
    // per-level list.
    return 1;
}

// Chosen by the item's side, while UseItem searches targets by each action's own side, so the two
// can differ within one item. Returns null when the item acts on an opposing side that does not
// exist.
Battle* PropController::ActionBattle(const PropItemData& item) const {
    const bool self = item.PropDefine && item.PropDefine->PropSide == table::PropSide::Self;
    return self ? &SelfBattle : SelfBattle.Opponent();
}

void PropController::UseItem(const std::vector<int32_t>& args) {
    // An input carries the slot number alone or with both coordinates (values past them are not
    // read). With no value, or a slot number and one coordinate, the coordinates' read would pass
    // the end of the list: refused before anything changes.
    if (args.empty() || args.size() == 2) {
        BattleLog::LogError(base::Format("UseItem refused: {0} arguments", args.size()));
        return;
    }
    PropItemData* item = GetPropItemData(args[0]);
    if (!item) {
        SelfBattle.BattleLog->LogFile("cant use prop, data is null");
        return;
    }
    // The own use event runs first, so its handlers see the targets of the previous search.
    SelfBattle.BattleEvent->DispatchUseItem(item);
    // A copy, so the loop stays valid even if something an action sets off changes the slot's own
    // list.
    const std::vector<table::PropActionDefine> actions = item->ActionList;
    for (const table::PropActionDefine& action : actions) {
        if (args.size() >= 2) {
            // The coordinates arrive as raw fixed-point values: 6144 stands for 1.5. With the slot
            // number alone no search is made, and the actions work on the targets the slot already
            // holds.
            const FixVector2 pos(Fix64::FromRaw(args[1]), Fix64::FromRaw(args[2]));
            item->FindTarget(pos, action.PropSide, action.TargetArgs, item->TargetArgs);
        }
        DoAction(*item, action, args);
    }
    // Must follow the actions, because DoAction reads the set-up level through PropID, which
    // ClearItem sets to 0.
    ClearItem(args[0]);
}

// Runs one action. A case that lacks what it needs, such as targets, an opposing side or a row,
// just leaves the switch; UseItem clears the slot all the same, so the item is spent.
void PropController::DoAction(PropItemData& item, const table::PropActionDefine& action,
                              const std::vector<int32_t>& args) {
    const int32_t level = SetupLevel(item.PropID);
    const std::vector<Unit*>* targets = item.Targets();
    Battle* target = ActionBattle(item);
    switch (action.Action) {
        case ActionType::AddBuff:
        case ActionType::StrongBuff: {
            if (!targets || targets->empty()) break;
            const int32_t buff = IntOf(FirstOf(action.ActionPara1));
            // StrongBuff reads ActionPara2 for two things, the duration by level and the rate from
            // the first entry. At level 2 with {5, 8} it gets duration 8 and rate 5, where AddBuff
            // gets duration 8 and rate 0.
            Fix64 duration = action.Action == ActionType::StrongBuff || action.ActionPara2.size() >= 2
                                 ? AtLevel(action.ActionPara2, level)
                                 : FirstOf(action.ActionPara2);
            const Fix64 rate = action.Action == ActionType::StrongBuff ? FirstOf(action.ActionPara2) : Fix64();
            // Iterates over a copy, so the loop survives a new search on this item that replaces
            // its target list.
            for (Unit* unit : std::vector<Unit*>(*targets))
                unit->BuffManager->AddBuff(nullptr, buff, duration, level, rate);
            break;
        }
        case ActionType::SpawnMonster: {
            if (!target) {
                BattleLog::LogError("item SpawnMonster skipped: no opposing side");
                break;
            }
            Fix64 hpGrow(1);
            Fix64 goldGrow(1);
            // Each pass overwrites both values, so the gold growth of this side's last wave
            // remains, and the health factor comes from the action: 150 gives 1.5. With no waves
            // at all both stay 1.
            for (const SheetInfo& wave : SelfBattle.Map->Waves()) {
                goldGrow = wave.GoldGrowUp;
                hpGrow = Hundredth(action.ActionPara4.size() < 2 ? FirstOf(action.ActionPara4)
                                                                 : AtLevel(action.ActionPara4, level));
            }
            const int32_t monster = IntOf(FirstOf(action.ActionPara1));
            const table::MonsterDefine* row = target->Config().GetMonsterByid(monster);
            const auto& path = target->Map->Path();
            // The spawn point needs the monster's row and a road: without either nothing spawns.
            if (!row || path.empty()) {
                BattleLog::LogError(
                    base::Format("item monster {0} not spawned: {1}", monster, row ? "no road" : "no row"));
                break;
            }
            // Takes the generator of the side the monster appears on, and only after the checks
            // above, so a skipped spawn does not move it.
            const FixVector2 pos = BattleFunc::GetSpawnMonsterPos(*target->Random, *row, path.front());
            target->Actions->SpawnMonster(monster, pos, FirstOf(action.ActionPara2), hpGrow, goldGrow, true, nullptr);
            break;
        }
        case ActionType::StealGold: {
            Battle* opponent = SelfBattle.Opponent();
            if (!opponent) {
                BattleLog::LogError("item StealGold skipped: no opposing side");
                break;
            }
            // Multiplies before dividing, because 10/100 taken first would be cut to a multiple of
            // 1/4096. With 250 gold and 10 percent, 25 moves across; the same amount is taken and
            // given, so the total of both sides is kept.
            const Fix64 stolen = opponent->Gold() * Fix64(IntOf(FirstOf(action.ActionPara1))) / Fix64(100);
            opponent->Gold(opponent->Gold() - stolen);
            SelfBattle.Gold(SelfBattle.Gold() + stolen);
            break;
        }
        case ActionType::ForbidenProp: {
            const bool self = item.PropDefine && item.PropDefine->PropSide == table::PropSide::Self;
            Battle* side = self ? &SelfBattle : SelfBattle.Opponent();
            auto* bar = side ? dynamic_cast<PropController*>(side->PropController.get()) : nullptr;
            if (!bar) {
                BattleLog::LogError("item ForbidenProp skipped: no item bar on the banned side");
                break;
            }
            const Fix64 time =
                action.ActionPara1.size() < 2 ? FirstOf(action.ActionPara1) : AtLevel(action.ActionPara1, level);
            // A new ban replaces what is left of an earlier one instead of adding to it. Update on
            // the banned bar counts it down.
            bar->ForBiddenTime = time;
            bar->ForBiddenTimeCountDown = time;
            break;
        }
        case ActionType::ResumeHP: {
            if (!targets || targets->empty() || !target) break;
            auto* hub = dynamic_cast<Actions*>(target->Actions.get());
            if (!hub) break;
            for (Unit* unit : std::vector<Unit*>(*targets)) {
                // Only monsters are healed; any other target is skipped.
                if (unit->Kind() != UnitKind::Monster) continue;
                auto* monster = static_cast<Monster*>(unit);
                // Two heals in a row: an amount chosen by level, then a rate from the first entry
                // of ActionPara2, where 25 is passed as 0.25.
                hub->HealByValue(monster, AtLevel(action.ActionPara1, level));
                hub->HealByRate(monster, Hundredth(FirstOf(action.ActionPara2)));
            }
            break;
        }
        case ActionType::HeroSkillCD: {
            if (!SelfBattle.Hero) break;
            const int32_t percent = IntOf(FirstOf(action.ActionPara1));
            for (ActiveSkillBase* skill : SelfBattle.Hero->ActiveSkills) {
                if (skill->IsNormalAttack()) continue;
                // Takes a share off the current value, so a CD of 8 with 25 percent becomes 6.
                // This acts on the own hero, whatever side the item names.
                skill->CD = skill->CD - skill->CD * Fix64(percent) / Fix64(100);
            }
            break;
        }
        case ActionType::BornEffect: {
            if (!target) {
                BattleLog::LogError("item BornEffect skipped: no opposing side");
                break;
            }
            const auto& path = target->Map->Path();
            const std::string* name = EffectName(IntOf(FirstOf(action.ActionPara1)));
            if (!name) break;
            if (path.empty()) {
                BattleLog::LogError("item BornEffect skipped: the side has no road");
                break;
            }
            // Map positions are flat: their y becomes the third component, and the second is the
            // height above the ground.
            const FixVector3 at(Fix64(path.front().x), kEffectHeight, Fix64(path.front().y));
            target->Fx->SpawnEffect("MinorEffect", SelfBattle.HeroFeature->ReplaceEffect(*name), at);
            break;
        }
        case ActionType::FireEffect: {
            // UseItem has refused lists of exactly two values, so passing this test means both
            // coordinates are there.
            if (args.size() < 2) break;
            const std::string* name = EffectName(IntOf(FirstOf(action.ActionPara1)));
            if (!name) break;
            // The drop point is shown as it was given, whichever side the item acts on.
            const FixVector3 at(Fix64::FromRaw(args[1]), kEffectHeight, Fix64::FromRaw(args[2]));
            SelfBattle.Fx->SpawnEffect("MinorEffect", SelfBattle.HeroFeature->ReplaceEffect(*name), at);
            break;
        }
        case ActionType::RemoveBuff: {
            if (!targets || targets->empty()) break;
            for (Unit* unit : std::vector<Unit*>(*targets))
                unit->BuffManager->RemoveBuff({IntOf(FirstOf(action.ActionPara1))}, IntOf(FirstOf(action.ActionPara2)));
            break;
        }
        case ActionType::BuildTower: {
            if (args.size() < 2) break;
            auto* hub = dynamic_cast<Actions*>(SelfBattle.Actions.get());
            if (!hub) break;
            const Fix64 shift = FirstOf(action.ActionPara4);
            // The same shift is added to both coordinates: a drop at (2, 3) with a shift of 0.5
            // builds at (2.5, 3.5).
            const FixVector2 pos(Fix64::FromRaw(args[1]) + shift, Fix64::FromRaw(args[2]) + shift);
            hub->SpawnSpriteTower(IntOf(FirstOf(action.ActionPara1)), nullptr, pos, FirstOf(action.ActionPara2),
                                  {Fix64(level), FirstOf(action.ActionPara3)});
            break;
        }
        default: break;  // None, AddBuffOverlay (through the use event), ActionParaChange
    }
}

// The result points into the config row and is not owned by the caller, so it must not outlive the
// config.
const std::string* PropController::EffectName(int32_t effectId) const {
    const table::EffectDefine* row = SelfBattle.Config().GetEffectByid(effectId);
    if (!row || row->EffectName.empty()) {
        BattleLog::LogError(base::Format("item effect {0} has no row with a name", effectId));
        return nullptr;
    }
    return &row->EffectName[0];
}

void PropController::ClearItem(int32_t id) {
    if (PropItemData* item = GetPropItemData(id)) {
        item->PropID = 0;
        // Takes the bar's current recharge time, so cuts bought while the item was held apply to
        // the refill.
        item->TotalCd = TotalCD;
        item->CD = TotalCD;
    }
    for (auto& slot : PropItemList) {
        if (slot->CD == Fix64()) {
            CurCDItem = slot.get();
            break;
        }
    }
    // Raised after the slot has been emptied, so handlers read the bar as it is after the use.
    ResetData.Raise();
    if (!SelfBattle.BattleInfo->UseDefenseAI) PlayerUsePropAction.Raise();
    // Uses on either side add to the local player's count (kept so: the count is the player's).
    if (OnPropUsed) OnPropUsed();
}

// Runs inside the use event, before ClearItem, while PropID still names the item. The count goes
// up first, so the first use applies one layer.
void PropController::OnUseItem(PropItemData* item) {
    const int32_t count = ++PropUseCount[item->PropID];
    for (const table::PropActionDefine& action : std::vector<table::PropActionDefine>(item->ActionList))
        if (action.Action == ActionType::AddBuffOverlay) AddBuffOverlay(*item, action, count);
}

void PropController::AddBuffOverlay(PropItemData& item, const table::PropActionDefine& action, int32_t count) {
    const std::vector<Unit*>* targets = item.Targets();
    if (!targets) return;
    for (Unit* unit : std::vector<Unit*>(*targets)) {
        BuffBase* buff = unit->BuffManager->AddBuff(nullptr, IntOf(FirstOf(action.ActionPara1)),
                                                    AtLevel(action.ActionPara2, item.Level), item.Level,
                                                    AtLevel(action.ActionPara3, item.Level));
        // Sets the layers to the total number of uses instead of adding one, so after the third
        // use a target has 3 even if it missed the earlier two.
        SetOverlay(buff, count);
    }
}

// Gives a newly spawned monster the stacking buffs of items this side has already used, with one
// layer per use so far. Items without a use are skipped.
void PropController::OnMonsterSpawn(Monster* monster) {
    for (int32_t id : OverlayOnSpawnItems) {
        auto uses = PropUseCount.find(id);
        if (uses == PropUseCount.end()) continue;
        auto levelOf = PropDict.find(id);
        const int32_t level = levelOf == PropDict.end() ? 0 : levelOf->second;
        // A temporary item outside the bar, built through Init so that the hero feature's changes
        // to the actions apply here as well. Its ID 0 is never looked up.
        PropItemData item(SelfBattle);
        if (!item.Init(id, level, 0)) continue;
        for (const table::PropActionDefine& action : item.ActionList) {
            if (action.Action != ActionType::AddBuffOverlay) continue;
            if (!monster->IsMatchTags(item.PropDefine->TargetArgs, nullptr)) continue;
            BuffBase* buff = monster->BuffManager->AddBuff(nullptr, IntOf(FirstOf(action.ActionPara1)),
                                                           AtLevel(action.ActionPara2, level), level,
                                                           AtLevel(action.ActionPara3, level));
            SetOverlay(buff, uses->second);
        }
    }
}

void PropController::WriteSyncState(BattleStateWriter& w) const {
    w.Begin("PropController"_kind);
    w.Fix("TotalCD", TotalCD);
    w.Fix("ForBiddenTime", ForBiddenTime);
    w.Fix("ForBiddenTimeCountDown", ForBiddenTimeCountDown);
    w.Bool("UseOncePropId", UseOncePropId);
    w.Int("PointPropId", PointPropId);
    w.Bool("UpdatePause", UpdatePause);
    w.Int("Number", Number);
    w.Int("TotalBuyCount", TotalBuyCount);
    w.Int("TotalBuySlotCount", TotalBuySlotCount);
    // The current slot is written as its position, since a pointer would differ from one run to
    // the next; -1 means that no slot is recharging.
    int64_t current = -1;
    for (size_t i = 0; i < PropItemList.size(); ++i)
        if (PropItemList[i].get() == CurCDItem) current = static_cast<int64_t>(i);
    w.Int("CurCDItem", current);
    // The item ids go in as values: names reach the dump only.
    w.BeginList("UseCount"_kind, PropUseCount.size());
    size_t k = 0;
    // The map iterates in ascending id order, so the output does not depend on the order in which
    // items were first used.
    for (const auto& [id, count] : PropUseCount) {
        w.BeginElement("Use"_kind, k++);
        w.Int("ID", id);
        w.Int("Count", count);
        w.End();
    }
    w.End();
    w.BeginList("Slots"_kind, PropItemList.size());
    for (size_t i = 0; i < PropItemList.size(); ++i) {
        w.BeginElement("PropItemData"_kind, i);
        PropItemList[i]->WriteSyncState(w);
        w.End();
    }
    w.End();
    w.End();
}
