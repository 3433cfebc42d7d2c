// The automatic player's hero skills: the readiness test, the choice of skill and monster, and
// the four aiming routines with the circle search.
#include "battle/ai/DefenseAI.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/Format.h"
#include "base/ValueConvert.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleErrors.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "config/Config.h"

namespace {

// The circle search's point maps can hold hundreds of thousands of points of one square, and the
// grid's own hash (x + y) gives a square's points only twice its side in distinct values: mixing
// both coordinates keeps insertion linear. A map's hash never decides its (insertion) order.
struct SearchPointHash {
    size_t operator()(BattleGrid g) const noexcept {
        // The casts to 32 bits keep a negative y from spreading its sign over the half that holds
        // x. Each xor-shift and odd multiplication below can be undone, so different cells still
        // differ in the 64-bit value.
        uint64_t v = (static_cast<uint64_t>(static_cast<uint32_t>(g.x)) << 32) | static_cast<uint32_t>(g.y);
        v ^= v >> 33;
        v *= 0xff51afd7ed558ccdULL;
        v ^= v >> 33;
        v *= 0xc4ceb9fe1a85ec53ULL;
        v ^= v >> 33;
        return static_cast<size_t>(v);
    }
};

std::string FloatText(float v) {
    std::string s = base::Format("{0}", v);
    return s;
}

// The band leaves out its lower limit and includes its upper one: with MinRange 2 and RangeOfHero
// 6, distances 3 to 6 pass and 2 does not.
bool InBand(int32_t d, const table::ActiveSkillDefine& row) { return d <= row.RangeOfHero && d > row.MinRange; }
// The text is parsed on each call, so a malformed R1 raises its error when a skill is aimed or a
// failure logged with it, not when the table is loaded.
float R1Of(const table::ActiveSkillDefine& row) {
    const std::optional<float> size = DefenseAI::CircleSizeOf(row.TargetArgs.R1);
    // The rules' parse of anything else fails: the battle's error, which ends the frame.
    if (!size)
        throw NumberFormatError(base::Format("skill {0}: R1 \"{1}\" is not a number", row.id, row.TargetArgs.R1));
    return *size;
}

}  // namespace

// Accepts an optional minus, digits, and optionally a point followed by more digits, and gives
// nullopt for anything else. "-12.5" and "300" pass; "", ".5", "1.", "+3" and "1e3" do not. The
// shape is checked before the conversion, so what the converter might tolerate beyond it does not
// matter.
std::optional<float> DefenseAI::CircleSizeOf(std::string_view r1) {
    size_t i = r1.starts_with('-') ? 1 : 0;
    // Moves i past a run of digits and tells whether there was at least one.
    const auto digits = [&] {
        const size_t from = i;
        while (i < r1.size() && r1[i] >= '0' && r1[i] <= '9') ++i;
        return i > from;
    };
    if (!digits()) return std::nullopt;
    if (i < r1.size() && r1[i] == '.') {
        ++i;
        if (!digits()) return std::nullopt;
    }
    if (i != r1.size()) return std::nullopt;
    const base::Result<float> size = base::ConvertValue<float>(std::string(r1));
    if (!size) return std::nullopt;
    return *size;
}

// Turns hundredths of a cell into a raw coordinate at 4096 per cell: 250 becomes 2.5 * 4096 =
// 10240.
int32_t DefenseAI::E(Fix64 v) { return static_cast<int32_t>((v / Fix64(100.0f)) * Fix64(4096)); }

// Counts road cells from the unit to the end of the walked road: with 20 walked cells and a unit
// at index 15 it is 5. Smaller means closer to the road's end. The unit needs a valid Prop, and
// AlreadyWalkedPath must match the map's path for the index to fit.
int32_t DefenseAI::RoadDistance(const Unit& unit) const {
    const FixVector3 pos = unit.Prop->Pos();
    return static_cast<int32_t>(AlreadyWalkedPath.size()) - battle.Map->InPathIndex(FixVector2(pos.x, pos.z));
}

// Gives the smallest RoadDistance among the monsters, capped at 999, which is also the answer when
// there are none. The aiming routines ask for it once per monster, so during HeroSkillAttackAI the
// first result is kept and reused.
int32_t DefenseAI::NearestDistance() const {
    if (keepNearest && keptNearest) return *keptNearest;
    int32_t d = 999;
    for (Unit* m : battle.Monsters) d = std::min(d, RoadDistance(*m));
    if (keepNearest) keptNearest = d;
    return d;
}

void DefenseAI::RecordSkillAt(int32_t skillID, Fix64 x, Fix64 y) {
    // Kept as the robots are balanced with it: the recorded numbers are the raw values divided by
    // 100, which the battle reads as raw coordinates.
    Record(InputType::UseSkill, {skillID, E(x), E(y)});
    // Closes the pass: HeroSkillAttackAI hands this flag to each aiming routine, and they return
    // at once when it is false, so one pass records at most one skill.
    AISkillOnceSymbol = false;
}

void DefenseAI::LogSkillFailure(float r, int32_t minTargetNum, bool flag) const {
    BattleLog::LogError("技能释放失败：Range:" + FloatText(r) + "最小目标数量:" + std::to_string(minTargetNum) +
                        "isSkillReady" + (flag ? "True" : "False"));
}

// Ready means that the hero is neither running nor casting, the skill's own state test passes,
// both the hero's shared cooldown and the skill's have run out, and the skill is not locked.
// battle.Hero must exist; HeroSkillAttackAI returns before calling this when it does not.
bool DefenseAI::CheckSkillReady(ActiveSkillBase& skill) const {
    const int32_t state = HeroState();
    if (state == static_cast<int32_t>(HeroState::HeroRun) || state == static_cast<int32_t>(HeroState::Skill))
        return false;
    // The state test of a chance skill rewrites the skill's chance while it cools down; the
    // automatic player only asks, so the battle's own state is put back as it was.
    const int32_t rate = skill.SkillRandomRate;
    const bool valid = skill.IsStateValid(false);
    // Restored before the result is looked at, so a refused skill gets its chance back too.
    skill.SkillRandomRate = rate;
    if (!valid) return false;
    return battle.Hero->Prop->SkillCD <= Fix64::Zero && skill.CD <= Fix64::Zero && !skill.Islocked;
}

// Tries the hero's skills in list order, and for each ready one the monsters in list order; the
// first aim that passes its conditions is recorded. The skill's id decides how it is aimed, so a
// new skill needs its id here before the automatic player can use it.
void DefenseAI::HeroSkillAttackAI() {
    // It only records inputs: the monsters stand still until it returns.
    struct KeepNearest {
        DefenseAI& ai;
        explicit KeepNearest(DefenseAI& a) : ai(a) { ai.keepNearest = true; }
        // Runs on each way out, including an error thrown while R1 is parsed. Without the reset a
        // later pass would start from the distance of an earlier one.
        ~KeepNearest() {
            ai.keepNearest = false;
            ai.keptNearest.reset();
        }
    } keep(*this);
    AISkillOnceSymbol = true;
    ::Hero* hero = battle.Hero;
    if (!hero) return;
    for (size_t i = 0; i < hero->ActiveSkills.size(); ++i) {
        ActiveSkillBase* skill = hero->ActiveSkills[i];
        // The normal attack is left out both by its pointer and by its own test.
        if (!skill || !skill->ActiveSkillDefine || skill == static_cast<ActiveSkillBase*>(hero->NormalAttack) ||
            skill->IsNormalAttack() || !CheckSkillReady(*skill))
            continue;
        const table::ActiveSkillDefine& row = *skill->ActiveSkillDefine;
        const int32_t id = row.id;
        const int32_t si = static_cast<int32_t>(i);
        const bool anyMonster = !battle.Monsters.empty();
        if (anyMonster) {
            for (size_t j = 0; j < battle.Monsters.size(); ++j) {
                const int32_t mj = static_cast<int32_t>(j);
                // Picks the aiming routine by skill id. For the summons the extra number names the
                // skill row whose R1 sizes the group search in CreatSummonSkill.
                switch (id) {
                    case 100230:
                    case 100830:
                    case 101030: CreatAllTargetSkill(si, mj, AISkillOnceSymbol); break;
                    case 100240:
                    case 100130:
                    case 100210:
                    case 100310:
                    case 100320:
                    case 100510:
                    case 100610:
                    case 100620:
                    case 100710:
                    case 100810:
                    case 100910:
                    case 101110: CreatCircleSkill(si, mj, AISkillOnceSymbol); break;
                    case 100730:
                    case 100330:
                    case 100820:
                    case 101010:
                    case 101130: CreatRectSkill(si, mj, id, AISkillOnceSymbol); break;
                    case 100110: CreatSummonSkill(si, mj, id, 60100, AISkillOnceSymbol); break;
                    case 100220: CreatSummonSkill(si, mj, id, 60200, AISkillOnceSymbol); break;
                    case 100520: CreatSummonSkill(si, mj, id, 60800, AISkillOnceSymbol); break;
                    case 100630: CreatSummonSkill(si, mj, id, 61300, AISkillOnceSymbol); break;
                    case 101120: CreatSummonSkill(si, mj, id, 62200, AISkillOnceSymbol); break;
                    case 100410: CreatSummonSkill(si, mj, id, 60600, AISkillOnceSymbol); break;
                    case 100430: CreatSummonSkill(si, mj, id, 60700, AISkillOnceSymbol); break;
                    case 100420: CreatSummonSkill(si, mj, id, 0, AISkillOnceSymbol); break;
                    case 100930: CreatSummonSkill(si, mj, id, 61800, AISkillOnceSymbol); break;
                    default: break;
                }
            }
        }
        const FixVector3 heroPos = hero->Prop->Pos();
        // These skills are recorded at the hero's own position as soon as one monster is within
        // the band, the same limits as InBand.
        if (id == 100120 || id == 100530 || id == 100720 || id == 100920) {
            if (anyMonster)
                for (Unit* m : battle.Monsters) {
                    const int32_t d = RoadDistance(*m);
                    if (d > row.RangeOfHero || d <= row.MinRange || !AISkillOnceSymbol) continue;
                    RecordSkillAt(id, heroPos.x, heroPos.z);
                }
        }
        // This skill is recorded at the hero's position once a monster is at least 10 road cells
        // away. It is also the one skill that can be recorded without monsters, provided the
        // walked road has 10 cells or more.
        if (id == 101020) {
            if (anyMonster) {
                for (Unit* m : battle.Monsters)
                    if (AISkillOnceSymbol && RoadDistance(*m) >= 10) RecordSkillAt(id, heroPos.x, heroPos.z);
            } else if (AISkillOnceSymbol && AlreadyWalkedPath.size() >= 10) {
                RecordSkillAt(id, heroPos.x, heroPos.z);
            }
        }
    }
}

// Records a skill of range type 0 at the hero's position. The monster at j only serves the band
// test, which is waived when even the nearest monster is 11 or more road cells away.
void DefenseAI::CreatAllTargetSkill(int32_t i, int32_t j, bool flag) {
    if (!flag) return;
    const table::ActiveSkillDefine& row = *battle.Hero->ActiveSkills[static_cast<size_t>(i)]->ActiveSkillDefine;
    const int32_t nearest = NearestDistance();
    const bool band = InBand(RoadDistance(*battle.Monsters[static_cast<size_t>(j)]), row);
    if (row.TargetArgs.RangeType != table::TargetRangeType{0} || !(band || nearest >= 11)) return;
    // The count must exceed MinTargetNum: with 3, four monsters are needed.
    if (static_cast<int32_t>(battle.Monsters.size()) <= row.MinTargetNum) return;
    if (HeroMovePoint() < row.needMp) return;
    const FixVector3 pos = battle.Hero->Prop->Pos();
    RecordSkillAt(row.id, pos.x, pos.z);
}

// Aims a skill of range type 1 at the best group that GetCircleCenter finds around monster j, or
// at the monster itself when there is none. The monster must be in the band, unless the nearest
// one is at least 10 road cells away.
void DefenseAI::CreatCircleSkill(int32_t i, int32_t j, bool flag) {
    if (!flag) return;
    const table::ActiveSkillDefine& row = *battle.Hero->ActiveSkills[static_cast<size_t>(i)]->ActiveSkillDefine;
    const int32_t nearest = NearestDistance();
    Unit& monster = *battle.Monsters[static_cast<size_t>(j)];
    const bool band = InBand(RoadDistance(monster), row);
    if (row.TargetArgs.RangeType != table::TargetRangeType{1} || !(band || nearest >= 10)) return;
    const FixVector3 mp = monster.Prop->Pos();
    const FixVector2 p(mp.x, mp.z);
    const float r = R1Of(row);
    // With the monsters still far off, a group of 3 is asked for in place of the row's own
    // minimum.
    const int32_t n = nearest >= 10 ? 3 : row.MinTargetNum;
    FixVector2 c = GetCircleCenter(p, r, n);
    // A zero vector stands for no group found. The fallback is the monster's position in
    // hundredths, the unit the search returns: (4,7) becomes (400,700). It is zero again just for
    // a monster at the origin, and then the failure is logged.
    if (c == FixVector2()) c = p * Fix64(100);
    if (c != FixVector2()) {
        RecordSkillAt(row.id, c.x, c.y);
        return;
    }
    LogSkillFailure(r, row.MinTargetNum, flag);
}

// Aims a skill of range type 9 straight at monster j, without a group search. The unnamed
// parameter receives the skill id and is not used.
void DefenseAI::CreatRectSkill(int32_t i, int32_t j, int32_t, bool flag) {
    if (!flag) return;
    const table::ActiveSkillDefine& row = *battle.Hero->ActiveSkills[static_cast<size_t>(i)]->ActiveSkillDefine;
    const int32_t nearest = NearestDistance();
    Unit& monster = *battle.Monsters[static_cast<size_t>(j)];
    const bool band = InBand(RoadDistance(monster), row);
    if (row.TargetArgs.RangeType != table::TargetRangeType{9} || !(band || nearest >= 10)) return;
    const FixVector3 mp = monster.Prop->Pos();
    const FixVector2 c = FixVector2(mp.x, mp.z) * Fix64(100);
    if (c != FixVector2()) {
        // Too few move points end the attempt silently, without the failure log.
        if (HeroMovePoint() < row.needMp) return;
        RecordSkillAt(row.id, c.x, c.y);
        return;
    }
    LogSkillFailure(R1Of(row), row.MinTargetNum, flag);
}

// Aims a summoning skill at monster j, at a fixed cell of the walked road or at a searched group,
// depending on heroSkillId. The band is waived when the nearest monster is 25 or more road cells
// away.
void DefenseAI::CreatSummonSkill(int32_t i, int32_t j, int32_t heroSkillId, int32_t activeSkillId, bool flag) {
    if (!flag) return;
    const table::ActiveSkillDefine& row = *battle.Hero->ActiveSkills[static_cast<size_t>(i)]->ActiveSkillDefine;
    if (row.id != heroSkillId) return;
    const int32_t nearest = NearestDistance();
    Unit& monster = *battle.Monsters[static_cast<size_t>(j)];
    if (!(InBand(RoadDistance(monster), row) || nearest >= 25)) return;
    const FixVector3 mp = monster.Prop->Pos();
    const FixVector2 p(mp.x, mp.z);
    FixVector2 c;
    // For these three ids no search is made, as the switch below sets the position for the skills
    // they come with.
    if (activeSkillId != 60700 && activeSkillId != 60800 && activeSkillId != 61300)
        if (const table::ActiveSkillDefine* summoned = Config().GetActiveSkillByid(activeSkillId))
            c = GetCircleCenter(p, R1Of(*summoned), row.MinTargetNum);
    // Most of the ids replace the searched centre. Of those HeroSkillAttackAI passes, 101120 alone
    // falls to the default and keeps it.
    switch (heroSkillId) {
        case 100110:
        case 100220:
        case 100410:
        case 100520:
        case 100630:
        case 100930: c = p * Fix64(100); break;
        case 100420:
        case 100430:
            // Four cells are needed for the fourth cell from the end: with 10 cells it is index 6.
            // With fewer, the unsigned subtraction would wrap around.
            if (AlreadyWalkedPath.size() < 4) return;
            {
                const BattleGrid cell = AlreadyWalkedPath[AlreadyWalkedPath.size() - 4];
                c = FixVector2(Fix64(cell.x), Fix64(cell.y)) * Fix64(100);
            }
            break;
        default: break;
    }
    // A zero vector, such as a search without a group, records nothing, so the pass can go on to
    // the next monster.
    if (c != FixVector2()) RecordSkillAt(row.id, c.x, c.y);
}

// Scans a grid of points from the lower corner of the circle around p and returns, in hundredths
// of a cell, one that covers the most monsters, if that is at least n. p is in cells and r is the
// circle's diameter in hundredths. A zero vector means that nothing was found, and the callers
// test for it.
FixVector2 DefenseAI::GetCircleCenter(FixVector2 p, float r, int32_t n) const {
    // A size that is not a number, infinite or beyond what the search covers would make L
    // undefined, overflow the loops or scan for ages (the points grow with the square of r): it
    // searches nothing, as a search that finds no group. Every size the search covers keeps its
    // result; a negative one within the integers scans nothing, as before.
    if (!(r >= -2147483648.0f && r <= MaxCircleSearchSize)) {
        BattleLog::LogError("AI: circle search size " + FloatText(r) + " outside what the search covers (up to " +
                            FloatText(MaxCircleSearchSize) + "), no group searched");
        return FixVector2();
    }
    // Half the diameter in cells. For r = 300 it is 1.5, so with p at (2,1) the scan starts at x =
    // 50 and y = -50, runs in steps of 20 while below 300, and counts monsters within a reach of
    // 150.
    const float h = r / 200.0f;
    const int32_t sx = static_cast<int32_t>((p.x - Fix64(h)) * Fix64(100));
    const int32_t sy = static_cast<int32_t>((p.y - Fix64(h)) * Fix64(100));
    // Kept as the robots are balanced with it: both loops stop at L itself, not at the start plus
    // L, so only points below L hundredths are searched.
    const int32_t l = static_cast<int32_t>(r);
    const Fix64 reach(r * 0.5f);
    // Monster positions are scaled to hundredths once, ahead of the loops, rather than again for
    // every point.
    std::vector<FixVector2> scaled;
    scaled.reserve(battle.Monsters.size());
    for (Unit* m : battle.Monsters) {
        const FixVector3 pos = m->Prop->Pos();
        scaled.emplace_back(pos.x * Fix64(100), pos.z * Fix64(100));
    }
    base::OrderedMap<BattleGrid, int32_t, SearchPointHash> candidates;
    for (int32_t x = sx; x < l; x += 20)
        for (int32_t y = sy; y < l; y += 20) {
            const FixVector2 point{Fix64(x), Fix64(y)};
            int32_t k = 0;
            for (const FixVector2& s : scaled)
                if (FixVector2::Distance(point, s) <= reach) ++k;
            // The test for k > 0 matters when n is 0 or less: without it, points that cover nobody
            // would become candidates.
            if (k >= n && k > 0) candidates[BattleGrid(x, y)] = k;
        }
    if (candidates.empty()) return FixVector2();
    int32_t best = 0;
    for (const auto& [pt, k] : candidates) best = std::max(best, k);
    float least = 9999.0f;
    base::OrderedMap<BattleGrid, float, SearchPointHash> nearest;
    // Of the points with the highest count, the one with the smallest computed distance is taken.
    // least starts at 9999, so if all distances lie above that, none matches below and the result
    // is the zero vector.
    for (const auto& [pt, k] : candidates) {
        if (k != best) continue;
        const float dist = static_cast<float>(FixVector2::Distance(FixVector2{Fix64(pt.x), Fix64(pt.y)}, p));
        if (dist < least) least = dist;
        nearest[pt] = dist;
    }
    // The exact float comparison works because least is a copy of one of the stored values. On a
    // tie the first point inserted wins, the one with the lowest x and then the lowest y, so the
    // map must keep insertion order for the same battle to give the same result.
    for (const auto& [pt, dist] : nearest)
        if (dist == least) return FixVector2{Fix64(pt.x), Fix64(pt.y)};
    return FixVector2();
}
