/*
 * Builds one battle or a linked pair from set-up records, steps them, and hands out their state as
 * a hash, a digest or a text. Make and MakePair check their sides, merge the given inputs into the
 * records, construct the battles, initialise them and only then give them to the stepping order.
 * The run shares ownership of the records and owns the battles, which refer to them. State output
 * goes through WriteSyncState, whichever form is asked for.
 */
#include "battle/run/BattleRun.h"

#include <exception>
#include <utility>

#include "battle/run/Placement.h"
#include "battle/run/StandardRules.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/battle/StateHash.h"
#include "battle/sim/map/MapInfo.h"

namespace {

// The side's own map: the set-up's when it holds the only reference (nobody else can see the
// battle change it), else a clone.
std::shared_ptr<MapInfo> OwnMap(std::shared_ptr<const MapInfo>& given) {
    // The exchange empties the caller's pointer, so the returned one is again the sole owner and
    // the const can be dropped. Check has already refused a null map, which would otherwise reach
    // the Clone call.
    if (given.use_count() == 1) return std::const_pointer_cast<MapInfo>(std::exchange(given, nullptr));
    return std::shared_ptr<MapInfo>(given->Clone());
}

// The side's systems: the ones named, the standard rules for the rest, over its own map; every
// side keeps its statistics record, which counts the monsters that die.
BattleSystems SideSystems(const BattleSystems& named, BattleRun::SideSetup& side) {
    // A copy for each side: the map and the defaults filled in below belong to this side, and the
    // second side of a pair must start from the systems as named.
    BattleSystems systems = named;
    FillStandardRules(systems.Rules, OwnMap(side.Map), side.AI, side.Shown);
    if (!systems.Views.StatBattleEnd)
        systems.Views.StatBattleEnd = [](Battle& b) { return std::make_unique<::StatBattleEnd>(*b.BattleEvent); };
    return systems;
}

void AddInputs(BattleInfo& info, BattleRecord::InputLog inputs) {
    for (auto& [frame, list] : inputs) {
        auto& entry = info.BattleRecord->Inputs[frame];
        // Appended after what the record already holds for the frame: one input there and two
        // given make three, the old one first.
        entry.insert(entry.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
    }
}

}  // namespace

BattleRun::~BattleRun() {
    // The battles go before their records (they point at them); a match's sides unlink first.
    m_order.Init(nullptr);
    // Callers may hold the records longer than the run, so no record may keep pointing at a battle
    // that is about to go.
    for (const auto& info : m_infos) info->OpponentBattle = nullptr;
    m_battles.clear();
}

base::Status BattleRun::Check(const SideSetup& side) {
    if (!side.Info) return base::Status::Fail("a side without a set-up record");
    if (!side.Map) return base::Status::Fail("a side without a map");
    if (side.Info->battle) return base::Status::Fail("the set-up record already belongs to a battle");
    return {};
}

base::Result<std::unique_ptr<BattleRun>> BattleRun::Make(const table::Config& config, SideSetup side,
                                                         const BattleSystems& systems) {
    if (base::Status ok = Check(side); !ok) return ok;
    std::unique_ptr<BattleRun> run(new BattleRun());
    try {
        AddInputs(*side.Info, std::move(side.Inputs));
        // The record is stored before its battle is made, because the battle is built on a
        // reference to it.
        run->m_infos.push_back(side.Info);
        run->m_battles.push_back(std::make_unique<Battle>(*side.Info, config, SideSystems(systems, side)));
        run->m_battles[0]->Init();
    } catch (const std::exception& e) {
        // Returning destroys the partly built run. Its destructor copes with a record whose battle
        // was not made, since it walks the two lists separately.
        return base::Status::Fail(std::string("the side could not be made: ") + e.what());
    }
    run->m_order.Init(run->m_battles[0].get());
    return run;
}

base::Result<std::unique_ptr<BattleRun>> BattleRun::MakePair(const table::Config& config, SideSetup own,
                                                             SideSetup opponent, const BattleSystems& systems) {
    if (base::Status ok = Check(own); !ok) return ok;
    if (base::Status ok = Check(opponent); !ok) return ok;
    // Check cannot notice this: both checks run before either battle exists, so a shared record
    // looks free each time.
    if (own.Info == opponent.Info) return base::Status::Fail("the two sides share one set-up record");
    std::unique_ptr<BattleRun> run(new BattleRun());
    try {
        for (SideSetup* side : {&own, &opponent}) {
            AddInputs(*side->Info, std::move(side->Inputs));
            run->m_infos.push_back(side->Info);
            run->m_battles.push_back(std::make_unique<Battle>(*side->Info, config, SideSystems(systems, *side)));
        }
        // Linking needs both battles to exist, and comes before either Init so that each side can
        // already reach its opponent there.
        own.Info->OpponentBattle = run->m_battles[1].get();
        opponent.Info->OpponentBattle = run->m_battles[0].get();
        // The own side first: the order of the game-over handlers follows from it.
        run->m_battles[0]->Init();
        run->m_battles[1]->Init();
    } catch (const std::exception& e) {
        return base::Status::Fail(std::string("the match could not be made: ") + e.what());
    }
    run->m_order.Init(run->m_battles[0].get(), run->m_battles[1].get());
    return run;
}

void BattleRun::Step() { m_order.UpdateBattle(); }

int32_t BattleRun::RunToEnd(int32_t maxFrames) {
    // A result equal to maxFrames does not tell whether the battle ended on that last frame or was
    // cut off; IsOver does. A limit of 0 or less steps nothing.
    int32_t steps = 0;
    while (steps < maxFrames && !IsOver()) {
        Step();
        ++steps;
    }
    return steps;
}

bool BattleRun::IsOver() const {
    // A match is over only when both sides are, so stepping goes on after the first one ends.
    for (const auto& battle : m_battles)
        if (!battle->IsOver) return false;
    return true;
}

// One side writes as the battle does; a match names each side by its place in the stepping order
// ("Sides[1].Battle.Gold").
void BattleRun::WriteSyncState(BattleStateWriter& writer) const {
    const std::vector<Battle*>& sides = m_order.battleList;
    if (sides.size() == 1) {
        sides[0]->WriteSyncState(writer);
        return;
    }
    writer.BeginList("Sides"_kind, sides.size());
    for (size_t i = 0; i < sides.size(); ++i) {
        writer.BeginElement("Side"_kind, i);
        sides[i]->WriteSyncState(writer);
        writer.End();
    }
    writer.End();
}

// The type needs its leading :: because inside the class the plain name means this method; the
// digest and the dump are written the same way.
uint64_t BattleRun::StateHash() const {
    ::StateHash hash;
    // Hash, digest and dump are fed by the same walk, so when two hashes differ, the dumps cover
    // the same fields and can show where.
    WriteSyncState(hash);
    return hash.Value();
}

uint64_t BattleRun::StateDigest() const {
    ::StateDigest digest;
    WriteSyncState(digest);
    return digest.Value();
}

std::string BattleRun::StateDump() const {
    ::StateDump dump;
    WriteSyncState(dump);
    return dump.Text();
}

Tower* BattleRun::PlaceTower(int32_t towerRowID, BattleGrid cell, size_t side) {
    return Placement::PlaceTower(Side(side), towerRowID, cell);
}

Monster* BattleRun::PlaceMonster(int32_t monsterRowID, FixVector2 pos, size_t side) {
    return Placement::PlaceMonster(Side(side), monsterRowID, pos);
}
