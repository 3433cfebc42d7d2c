// The rules on numbers: assessments, first cooldowns, attack ranges, bullet speeds, per-level lists
// read by index, DoAction chains, the sizes the automatic player's aiming reads, and the card
// dungeon's deck numbers.
#include <algorithm>
#include <functional>

#include "base/Wrap32.h"
#include "battle/ai/DefenseAI.h"
#include "config/PerLevel.h"
#include "tools/samplecheck/CheckContext.h"

namespace samplecheck {
namespace {

std::string Str(int32_t v) { return std::to_string(v); }

bool Names(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// A template, so the same linear search serves the action vectors here and the skill id lists that
// DefenseAI declares.
template <class List>
bool Contains(const List& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// The value a per-level list gives at a level (the rule of table::GetArg: an empty list 0, level 0
// or a level past the end the first entry).
int32_t At(const std::vector<int32_t>& list, int32_t level) { return table::GetArg(list, level); }

}  // namespace

// Two separate rules: the first runs per single-wave map and looks for the rows that use it, the
// second runs over the stage and tower rows whatever their map. A row can therefore be refused
// under both kinds.
void CheckAssessments(Checker& k) {
    // Names of the maps that arenas use. They are gathered before the map loop because that loop
    // leaves these maps out of the single-wave rule.
    std::set<std::string> pvp;
    for (const auto& arena : k.c.Arena)
        for (const std::string& name : arena.PvpMap) pvp.insert(name);
    for (const ParsedMap& m : k.maps) {
        const MapInfo& info = *m.Own();
        // A map with no wave at all is passed over too, since the test asks for exactly one.
        if (info.MapEnemyInfos->EnemyInfoList.size() != 1 || pvp.count(m.source->name)) continue;
        // Zero and negative values pass, as does 10000 itself. So 0 and 10000 are accepted, while
        // 1, 9999 and 12000 are refused.
        auto bad = [](int32_t assess) { return assess >= 1 && assess != 10000; };
        const std::string why =
            "the map has a single wave; an assessment other than 10000 spreads HP growth over "
            "the wave count minus one (zero)";
        // The map's own value is tested first; the stage and tower rows below carry a MapAssess of
        // their own for the same map, so each source is refused under its own table.
        if (bad(info.MapEnemyInfos->MapAccess))
            k.RefuseMap(m, "difficulty", kSingleWaveAssessment,
                        "MapAccess " + Str(info.MapEnemyInfos->MapAccess) + ": " + why);
        // A stage counts as using the map when it is its main map or one of its branch maps. The
        // two are joined by "or", so a row naming the map in both places is refused once for it.
        // Rows with Difficult outside 1 to 4 are left alone.
        for (const auto& cp : k.c.CheckPoint)
            if ((cp.MapInfo == m.source->name || Names(cp.BranchMap, m.source->name)) && cp.Difficult >= 1 &&
                cp.Difficult <= 4 && bad(cp.MapAssess))
                k.Refuse("CheckPoint", Str(cp.id), kSingleWaveAssessment,
                         "MapAssess " + Str(cp.MapAssess) + ": " + why);
        for (const auto& floor : k.c.ClimbingTower)
            if (floor.MapMap == m.source->name && bad(floor.MapAssess))
                k.Refuse("ClimbingTower", Str(floor.id), kSingleWaveAssessment,
                         "MapAssess " + Str(floor.MapAssess) + ": " + why);
    }
    // From here the number of waves no longer matters. Zero and negative values are both refused,
    // and tower floors have no difficulty filter as the stages do.
    const std::string why = " replaces the map's monster strength; monsters would have no life";
    for (const auto& cp : k.c.CheckPoint)
        if (cp.Difficult >= 1 && cp.Difficult <= 4 && cp.MonsterAssess <= 0)
            k.Refuse("CheckPoint", Str(cp.id), kMonsterAssessment, "MonsterAssess " + Str(cp.MonsterAssess) + why);
    for (const auto& floor : k.c.ClimbingTower)
        if (floor.MonsterAssess <= 0)
            k.Refuse("ClimbingTower", Str(floor.id), kMonsterAssessment,
                     "MonsterAssess " + Str(floor.MonsterAssess) + why);
}

// Without a dungeon definition the whole check ends, so the card and tech weights are not looked
// at either.
void CheckDungeonDeck(Checker& k) {
    const table::DungeonsDefine* dungeon = k.c.GetDungeons();
    if (!dungeon) return;
    if (dungeon->TechWave < 1)
        k.Refuse("Dungeons", "row 0", kDungeonDeck, "TechWave " + Str(dungeon->TechWave) + " is below 1");
    // Sums wrap in 32 bits as the deck's draw computes them.
    const auto refuseWeights = [&k](const char* table, int64_t count, int32_t total) {
        // An empty table is let through: its sum is 0 because there is nothing to add, not because
        // the weights are bad. With at least one row the sum must be above 0.
        if (count > 0 && total <= 0)
            k.Refuse(table, "all rows", kDungeonDeck, "the weights sum to " + Str(total) + ": no draw can pick");
    };
    // The wrapping matters to the verdict: two weights of 2000000000 add up to 4000000000, which
    // wraps to -294967296 and is refused, though each weight is positive.
    int32_t cards = 0, techs = 0;
    for (const auto& c : k.c.DungeonsCard) cards = base::WrapAdd(cards, c.Weight);
    for (const auto& t : k.c.DungeonsTech) techs = base::WrapAdd(techs, t.Weight);
    refuseWeights("DungeonsCard", static_cast<int64_t>(k.c.DungeonsCard.size()), cards);
    refuseWeights("DungeonsTech", static_cast<int64_t>(k.c.DungeonsTech.size()), techs);
}

void CheckSkillRules(Checker& k) {
    // Applies to lists of exactly two values; other lengths are skipped. Equal values are refused
    // as well, because a range such as 5 up to but not including 5 holds nothing to draw.
    for (const auto& s : k.c.ActiveSkill)
        if (s.delayCD.size() == 2 && !(s.delayCD[0] < s.delayCD[1]))
            k.Refuse("ActiveSkill", Str(s.id), kDelayCdOrder,
                     "delayCD " + s.delayCD[0].ToString() + ", " + s.delayCD[1].ToString() +
                         ": the first cooldown is drawn from the first value up to the second");
    // Compares the two lists level by level as a battle would read them, up to the length of the
    // longer one and at least level 1. With AttackMin {5, 12} and AttackMax {10}, level 1 gives 5
    // against 10 and passes; level 2 is past the end of AttackMax, which falls back to 10, and 12
    // against 10 is refused. Two empty lists give 0 against 0 and are refused at level 1.
    auto attack = [&](const char* table, int32_t id, const std::vector<int32_t>& lo, const std::vector<int32_t>& hi) {
        const int32_t levels = static_cast<int32_t>(std::max<size_t>({lo.size(), hi.size(), 1}));
        for (int32_t level = 1; level <= levels; ++level)
            if (At(lo, level) >= At(hi, level)) {
                k.Refuse(table, Str(id), kAttackRange,
                         "level " + Str(level) + ": AttackMin " + Str(At(lo, level)) + " is not below AttackMax " +
                             Str(At(hi, level)) + " (every attack draws from that range)");
                // One refusal per row is enough: the first bad level is named and the later ones
                // are not examined.
                return;
            }
    };
    for (const auto& h : k.c.Hero) attack("Hero", h.id, h.AttackMin, h.AttackMax);
    for (const auto& g : k.c.GodTower) attack("GodTower", g.id, g.AttackMin, g.AttackMax);
    for (const auto& t : k.c.Tower) attack("Tower", t.id, t.AttackMin, t.AttackMax);
    using table::BulletType;
    for (const auto& b : k.c.Bullet) {
        // The bullet types whose speed is used as a divisor. A type not named here may have any
        // speed, so a new flying type has to be added to this list to be checked.
        const bool flies = b.BulletType == BulletType::Track || b.BulletType == BulletType::PointParabola ||
                           b.BulletType == BulletType::TrackParabola || b.BulletType == BulletType::Spring ||
                           b.BulletType == BulletType::Linear || b.BulletType == BulletType::TracePath;
        if (flies && !(b.BulletParam.Speed > Fix64::Zero))
            k.Refuse("Bullet", Str(b.id), kBulletSpeed,
                     std::string("speed ") + b.BulletParam.Speed.ToString() + " of a " + table::EnumName(b.BulletType) +
                         " bullet (its flight divides by the speed)");
    }
}

// Works in two passes, and their order matters: the features, wakes, skins and runes first fill
// the map of added actions, then the battle items are checked with their own actions plus those.
// Checking the items earlier would miss the added ones.
void CheckPerLevelLists(Checker& k) {
    using table::PropActionType;
    // Battle item actions read some lists at the set-up level - 1, others at entry 0.
    auto propAction = [&](const table::PropActionDefine& a, int32_t levels, const std::string& item) {
        const std::string row = Str(a.Id);
        // Tests one list. Without byLevel it just has to hold an entry. With byLevel it needs one
        // entry per level, except that whenSeveral lets a single entry stand for all levels. For
        // an item of 5 levels, 3 entries are refused either way, while 1 entry passes with
        // whenSeveral and is refused without it.
        auto need = [&](const std::vector<Fix64>& list, const char* column, bool byLevel, bool whenSeveral) {
            if (list.empty()) {
                k.Refuse("PropAction", row, kPerLevelList,
                         std::string(column) + " is empty; the action reads its entry 0");
                // Leaving here keeps an empty list from being reported a second time as too short.
                return;
            }
            if (!byLevel || (whenSeveral && list.size() < 2)) return;
            if (static_cast<int32_t>(list.size()) < levels)
                k.Refuse("PropAction", row, kPerLevelList,
                         std::string(column) + " has " + Str(static_cast<int32_t>(list.size())) + " entries; " + item +
                             " has " + Str(levels) + " levels and the action reads the entry of its level");
        };
        // Which lists an action reads, and how, depends on its kind, so these cases have to follow
        // the code that runs the actions. Kinds not named fall to the default and are not checked.
        switch (a.Action) {
            case PropActionType::AddBuff:
                need(a.ActionPara1, "ActionPara1", false, false);
                need(a.ActionPara2, "ActionPara2", true, true);
                break;
            case PropActionType::AddBuffOverlay: need(a.ActionPara1, "ActionPara1", false, false); break;
            case PropActionType::StrongBuff:
                need(a.ActionPara1, "ActionPara1", false, false);
                // Stricter than the same column of AddBuff: a single entry does not stand for all
                // levels here, so an item of 3 levels needs 3 entries.
                need(a.ActionPara2, "ActionPara2", true, false);
                break;
            case PropActionType::SpawnMonster:
                need(a.ActionPara1, "ActionPara1", false, false);
                need(a.ActionPara2, "ActionPara2", false, false);
                need(a.ActionPara4, "ActionPara4", true, true);
                break;
            case PropActionType::ForbidenProp: need(a.ActionPara1, "ActionPara1", true, true); break;
            case PropActionType::ResumeHP:
                need(a.ActionPara1, "ActionPara1", true, false);
                need(a.ActionPara2, "ActionPara2", false, false);
                break;
            case PropActionType::BornEffect:
            case PropActionType::StealGold:
            case PropActionType::HeroSkillCD:
            case PropActionType::FireEffect: need(a.ActionPara1, "ActionPara1", false, false); break;
            // All four lists are needed. They share one label, so the message does not tell which
            // of them is empty; two empty lists give two refusals.
            case PropActionType::BuildTower:
                for (const auto* list : {&a.ActionPara1, &a.ActionPara2, &a.ActionPara3, &a.ActionPara4})
                    need(*list, "ActionPara1 to ActionPara4", false, false);
                break;
            case PropActionType::RemoveBuff:
                need(a.ActionPara1, "ActionPara1", false, false);
                need(a.ActionPara2, "ActionPara2", false, false);
                break;
            default: break;
        }
    };
    // Hero features and runes that add actions to an item (ModifyProp), with the highest level they
    // are applied at: the hero's top level, or the rune's.
    std::map<int32_t, std::vector<std::pair<int32_t, std::string>>> added;  // prop id -> (action id, source)
    // Does two jobs for one feature action: it records the actions added to the item, and it tests
    // parameter changes against the highest level of their source. The first entry of ActionArgs1
    // is the item, each entry of ActionArgs2 an action id.
    auto modifyProp = [&](const std::string& source, const auto& a, int32_t maxLevel) {
        if (a.HeroFeatureType != table::HeroFeatureType::ModifyProp || a.ActionArgs1.empty()) return;
        const int32_t prop = IdOf(a.ActionArgs1.front());
        for (Fix64 v : a.ActionArgs2) {
            const int32_t id = IdOf(v);
            // Recorded before the lookup, so actions of other kinds also reach the item pass
            // below, where they are held to the item's level count.
            added[prop].emplace_back(id, source);
            auto it = k.c._PropActionById.find(id);
            // Parameter changes are tested here because their level comes from the hero or rune,
            // not the item, and the item switch above has no case for them.
            if (it == k.c._PropActionById.end() || it->second->Action != PropActionType::ActionParaChange) continue;
            // One entry serves every level. With a top level of 10, lists of 1 or 10 entries pass,
            // while 0 or 4 entries are refused.
            const auto n = static_cast<int32_t>(it->second->ActionPara3.size());
            if (n == 0)
                k.Refuse("PropAction", Str(id), kPerLevelList, "ActionPara3 is empty; the change reads its entry 0");
            else if (n >= 2 && n < maxLevel)
                k.Refuse("PropAction", Str(id), kPerLevelList,
                         "ActionPara3 has " + Str(n) + " entries; " + source + " applies it up to level " +
                             Str(maxLevel) + " and the change reads the entry of that level");
        }
    };
    // A hero without a row, or with LevelMax below 1, counts as having one level. At level 1 the
    // length test cannot fail, so just an empty list is refused.
    auto heroLevels = [&](int32_t hero) {
        auto it = k.c._HeroByid.find(hero);
        return it == k.c._HeroByid.end() ? 1 : std::max(1, it->second->LevelMax);
    };
    // Ids with no action row are skipped without a refusal, here and in the three loops below.
    for (const auto& f : k.c.HeroFeature)
        for (int32_t id : f.ActionList)
            if (auto it = k.c._HeroFeatureActionByid.find(id); it != k.c._HeroFeatureActionByid.end())
                modifyProp("hero feature " + Str(f.id), *it->second, heroLevels(f.HeroId));
    for (const auto& w : k.c.HeroWake)
        for (int32_t id : w.ActionList)
            if (auto it = k.c._HeroWakeActionByid.find(id); it != k.c._HeroWakeActionByid.end())
                modifyProp("hero wake " + Str(w.id), *it->second, heroLevels(w.HeroId));
    // A skin carries two action lists; both are held to the level of the skin's hero.
    for (const auto& s : k.c.HeroSkin)
        for (const auto* list : {&s.ActionList, &s.GodTowerActionList})
            for (int32_t id : *list)
                if (auto it = k.c._HeroSkinActionByid.find(id); it != k.c._HeroSkinActionByid.end())
                    modifyProp("hero skin " + Str(s.id), *it->second, heroLevels(s.HeroId));
    // A rune is applied at its own level, so its MaxLevel takes the place of the hero's.
    for (const auto& r : k.c.Rune)
        for (int32_t id : r.ActionList)
            if (auto it = k.c._RuneActionById.find(id); it != k.c._RuneActionById.end())
                modifyProp("rune " + Str(r.Id), *it->second, std::max(1, r.MaxLevel));
    for (const auto& p : k.c.Prop) {
        // A copy, because the added actions are appended to it and the table's own list must stay
        // as it is.
        std::vector<int32_t> ids = p.ActionList;
        for (const auto& [id, source] : added[p.Id]) ids.push_back(id);
        for (int32_t id : ids)
            if (auto it = k.c._PropActionById.find(id); it != k.c._PropActionById.end())
                propAction(*it->second, std::max(1, p.LevelCount), "battle item " + Str(p.Id));
    }
    // The automatic player reads a tower type's rank power at the row's level - 1, by index.
    for (const auto& [type, levels] : k.c._tower_type_level) {
        // Tower types without a row for the automatic player are passed over.
        auto it = k.c._AITowerByTowerID.find(type);
        if (it == k.c._AITowerByTowerID.end()) continue;
        int32_t top = 0;
        // The highest level decides, not the number of levels. A type with levels 1 to 4 is read
        // up to index 3, so RankPower needs 4 entries; with 3 it is refused.
        for (const auto& [level, row] : levels) top = std::max(top, level);
        if (static_cast<int32_t>(it->second->RankPower.size()) < top)
            k.Refuse("AITower", Str(type), kPerLevelList,
                     "RankPower has " + Str(static_cast<int32_t>(it->second->RankPower.size())) +
                         " entries; tower type " + Str(type) + " has level " + Str(top));
    }
}

// Treats each skill's actions as a graph whose links are DoAction targets, and walks it depth
// first. The added actions must be gathered before the walks, since a loop may close only through
// one of them.
void CheckDoActionCycles(Checker& k) {
    // Actions that hero features add to skills (AddSkillAction) belong to those skills too.
    std::map<std::pair<bool, int32_t>, std::vector<int32_t>> extra;
    auto addActions = [&](const auto& a) {
        if (a.HeroFeatureType != table::HeroFeatureType::AddSkillAction) return;
        // The first entry of ActionArgs3 tells active from passive skills: exactly one means
        // active, an empty list or another value passive. The flag is part of the key, so an
        // active and a passive skill with the same id stay apart.
        const bool active = !a.ActionArgs3.empty() && a.ActionArgs3.front() == Fix64::One;
        // Each skill is paired with each action: skills {7, 8} with actions {50, 51} give both
        // actions to both skills.
        for (Fix64 s : a.ActionArgs1)
            for (Fix64 id : a.ActionArgs2) extra[{active, IdOf(s)}].push_back(IdOf(id));
    };
    for (const auto& a : k.c.HeroFeatureAction) addActions(a);
    for (const auto& a : k.c.HeroWakeAction) addActions(a);
    for (const auto& a : k.c.HeroSkinAction) addActions(a);
    for (const auto& a : k.c.RuneAction) addActions(a);

    auto check = [&](const char* table, int32_t skill, std::vector<int32_t> actions, auto next) {
        // The table name picks the half of the key to read, so it must be exactly "ActiveSkill"
        // for active skills. The action list was passed by value, so appending leaves the table
        // untouched.
        for (int32_t id : extra[{std::string(table) == "ActiveSkill", skill}]) actions.push_back(id);
        std::map<int32_t, int> state;  // 1 on the walk, 2 done
        std::vector<int32_t> path;
        // Held in a std::function because the walk calls itself. It returns true once a loop has
        // been refused, which ends the search for this skill.
        std::function<bool(int32_t)> walk = [&](int32_t id) {
            state[id] = 1;
            path.push_back(id);
            for (int32_t to : next(id)) {
                // Targets outside the skill's own and added actions are not followed.
                if (!Contains(actions, to)) continue;
                // A target still on the walk closes a loop. If 10 leads to 11, 11 to 12 and 12
                // back to 11, the path is 10, 11, 12 and the text starts at 11: "11 -> 12 -> 11".
                // An action that targets itself is caught too, since it is marked before its
                // targets are read.
                if (state[to] == 1) {
                    std::string chain;
                    for (auto it = std::find(path.begin(), path.end(), to); it != path.end(); ++it)
                        chain += Str(*it) + " -> ";
                    k.Refuse(table, Str(skill), kDoActionCycle,
                             "DoAction chain " + chain + Str(to) + " reaches itself");
                    return true;
                }
                // Finished actions are not entered again: two actions may share a target without
                // that being a loop.
                if (state[to] == 0 && walk(to)) return true;
            }
            path.pop_back();
            // Done means no loop can be reached from here. Leaving the mark at 1 would make a
            // later link to this action look like a loop.
            state[id] = 2;
            return false;
        };
        // Starts from each action not yet visited, because a loop need not be reachable from the
        // first one.
        for (int32_t id : actions)
            if (state[id] == 0 && walk(id)) return;
    };
    auto targets = [](const auto* a) {
        std::vector<int32_t> to;
        if (!a || a->SkillAction != table::SkillAction::DoAction) return to;
        // All four argument lists may hold action ids; zero and negative entries are not targets.
        // A missing row or another kind of action yields no links, which ends the chain there.
        for (const auto* list : {&a->ActionArgs1, &a->ActionArgs2, &a->ActionArgs3, &a->ActionArgs4})
            for (Fix64 v : *list)
                if (v > Fix64::Zero) to.push_back(IdOf(v));
        return to;
    };
    for (const auto& s : k.c.ActiveSkill)
        check("ActiveSkill", s.id, s.ActionList, [&](int32_t id) {
            auto it = k.c._ActiveSkillActionByid.find(id);
            return targets(it == k.c._ActiveSkillActionByid.end() ? nullptr : it->second);
        });
    for (const auto& s : k.c.PassiveSkill)
        check("PassiveSkill", s.id, s.ActionList, [&](int32_t id) {
            auto it = k.c._PassiveSkillActionByid.find(id);
            return targets(it == k.c._PassiveSkillActionByid.end() ? nullptr : it->second);
        });
}

void CheckCircleSearchSizes(Checker& k) {
    // The automatic player's circle search reads R1 as a float; past the largest size it covers
    // the search finds nothing (a mend), which must not decide a sample battle.
    for (const auto& s : k.c.ActiveSkill) {
        // The circle group counts just when the range is a circle, while the summon group is
        // tested whatever its range type.
        const bool circle =
            Contains(DefenseAI::CircleSkillIDs, s.id) && s.TargetArgs.RangeType == table::TargetRangeType::Circle;
        if (!circle && !Contains(DefenseAI::SummonSearchSkillIDs, s.id)) continue;
        // An empty list counts as size 0. A size equal to the limit still passes the comparison
        // below.
        const int32_t r1 = s.TargetArgs.R1List.empty() ? 0 : s.TargetArgs.R1List.front();
        if (static_cast<float>(r1) > DefenseAI::MaxCircleSearchSize)
            k.Refuse("ActiveSkill", Str(s.id), kCircleSearchSize,
                     "R1 " + Str(r1) + " is beyond the " + Str(static_cast<int32_t>(DefenseAI::MaxCircleSearchSize)) +
                         " the automatic player's circle search covers");
    }
}

void CheckAimSizeNumbers(Checker& k) {
    // The aiming reads R1 as one number (DefenseAI::CircleSizeOf): the circle group's skills of a
    // circle range, the rectangle group's of a rectangle range (for its failure line) and the
    // summoned skills the summon group searches with. Any other text ends the frame it is read in.
    for (const auto& s : k.c.ActiveSkill) {
        const table::TargetRangeType range = s.TargetArgs.RangeType;
        // The rectangle group appears here but not in CheckCircleSearchSizes, which looks only at
        // the size limit of the circle search.
        const bool read = (Contains(DefenseAI::CircleSkillIDs, s.id) && range == table::TargetRangeType::Circle) ||
                          (Contains(DefenseAI::RectSkillIDs, s.id) && range == table::TargetRangeType::Rect) ||
                          Contains(DefenseAI::SummonSearchSkillIDs, s.id);
        // Tests the R1 text with the aiming's own reader instead of the parsed R1List, so check
        // and battle agree on what one number is.
        if (read && !DefenseAI::CircleSizeOf(s.TargetArgs.R1))
            k.Refuse(
                "ActiveSkill", Str(s.id), kAimSizeNumber,
                "R1 \"" + s.TargetArgs.R1 + "\" is not one plain number, which the automatic player's aiming reads");
    }
}

void CheckSignRows(Checker& k) {
    // The sign-in reads rows 1 to 28 for the first cycle and 29 to 56 for every later one.
    std::set<int32_t> have;
    // A set, so repeated ids count once; ids above 56 are kept but never asked for.
    for (const auto& row : k.c.DailySign) have.insert(row.Id);
    std::string missing, first;
    for (int32_t id = 1; id <= 56; ++id) {
        if (have.count(id)) continue;
        // All gaps go into one refusal, filed under the lowest missing id. With rows 3 and 30
        // absent it is filed under 3 and lists "3, 30".
        if (first.empty()) first = Str(id);
        missing += (missing.empty() ? "" : ", ") + Str(id);
    }
    if (!missing.empty())
        k.Refuse("DailySign", first, kSignRows, "the sign-in days need every row 1 to 56; missing: " + missing);
}

// Type 12, for example, needs tower row 1201. Each type without such a row gets its own refusal,
// and an entry with no strong towers passes.
void CheckPokedexNemesis(Checker& k) {
    // The encyclopedia shows each strong tower by its first level's row (type × 100 + 1).
    for (const auto& row : k.c.Pokedex)
        for (int32_t type : row.Nemesis)
            if (!k.c.GetTowerByid(type * 100 + 1, nullptr))
                k.Refuse("Pokedex", Str(row.Id), kPokedexNemesis,
                         "strong tower type " + Str(type) + " has no level-1 tower row " + Str(type * 100 + 1));
}

}  // namespace samplecheck
