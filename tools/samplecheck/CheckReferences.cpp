// The unknown-row rule: every id a row, a map or the battle code names has its row.
#include <algorithm>
#include <functional>
#include <string_view>
#include <type_traits>

#include "base/IntParse.h"
#include "base/TextSplit.h"
#include "config/gen/TableFields.h"
#include "tools/samplecheck/CheckContext.h"
#include "tools/tablewriter/gen/TableRefs.h"

namespace samplecheck {
namespace {

// The kinds of row an id or name can point to. Each kind needs a case in Name and in Refs::Has.
// Model and MapFile are looked up by name, the others by number; BattleItem has no table and
// stands for a fixed id range. Techs and skins by their own id have no kind here, so the checks
// look them up directly.
enum class T {
    ActiveSkill,
    ActiveAction,
    PassiveSkill,
    PassiveAction,
    Buff,
    Effect,
    Bullet,
    Grids,
    Model,
    Tower,
    TowerType,
    Monster,
    Hero,
    GodTower,
    Item,
    SkinItem,
    Feature,
    FeatureAction,
    Wake,
    WakeAction,
    SkinAction,
    Rune,
    RuneAction,
    RuneFormula,
    Prop,
    PropAction,
    MapLimit,
    Robber,
    MonthlyCard,
    ChestRandom,
    Servers,
    Partition,
    Task,
    TaskGroup,
    DungeonsCard,
    MapFile,
    AIMain,
    AITower,
    AITowerAttack,
    AITowerSkill,
    Brush,
    BattleItem,
};

// The wording is placed right before the id in a refusal, so it has to read well there: "names
// AITower row of tower type 202, which has no row".
const char* Name(T t) {
    switch (t) {
        case T::ActiveSkill: return "active skill";
        case T::ActiveAction: return "active skill action";
        case T::PassiveSkill: return "passive skill";
        case T::PassiveAction: return "passive skill action";
        case T::Buff: return "buff";
        case T::Effect: return "effect";
        case T::Bullet: return "bullet";
        case T::Grids: return "grid";
        case T::Model: return "model";
        case T::Tower: return "tower";
        case T::TowerType: return "tower type";
        case T::Monster: return "monster";
        case T::Hero: return "hero";
        case T::GodTower: return "god tower";
        case T::Item: return "item";
        case T::SkinItem: return "skin of item";
        case T::Feature: return "hero feature";
        case T::FeatureAction: return "hero feature action";
        case T::Wake: return "hero wake";
        case T::WakeAction: return "hero wake action";
        case T::SkinAction: return "hero skin action";
        case T::Rune: return "rune";
        case T::RuneAction: return "rune action";
        case T::RuneFormula: return "rune formula";
        case T::Prop: return "battle item";
        case T::PropAction: return "battle item action";
        case T::MapLimit: return "map limit";
        case T::Robber: return "robber";
        case T::MonthlyCard: return "monthly card";
        case T::ChestRandom: return "random chest";
        case T::Servers: return "server";
        case T::Partition: return "server partition";
        case T::Task: return "task";
        case T::TaskGroup: return "task group";
        case T::DungeonsCard: return "dungeon card";
        case T::MapFile: return "map file";
        case T::AIMain: return "AIMain row of monster type";
        case T::AITower: return "AITower row of tower type";
        case T::AITowerAttack: return "AITowerAttack row of tower type";
        case T::AITowerSkill: return "AITowerSkill row of tower type";
        case T::Brush: return "brush";
        case T::BattleItem: return "battle reward item (200001 to 200003)";
    }
    // Reached only by a value outside the enum; it keeps the function returning a usable word.
    return "row";
}

// Tables without a key column: their rows are named by their place.
bool Keyless(std::string_view table) {
    // CheckColumns calls the rows of these tables "row 1", "row 2" and so on. A keyless table left
    // out of this list would have its first column's value taken for a key.
    return table == "Common" || table == "ServerList" || table == "Tips" || table == "Dungeons" ||
           table == "SlotMachine";
}

// Names a row by the value of its first schema column, whatever that column is called. The name
// only serves the refusal text; no lookup depends on it.
template <class Row>
std::string RowKey(const Row& row) {
    std::string key;
    bool done = false;
    table::Fields<Row>::Walk([&](const table::FieldInfo& f, auto member) {
        // The walk visits every field and is not stopped early, so the flag turns all visits after
        // the first column into no-ops.
        if (done || !f.IsColumn()) return;
        done = true;
        using M = std::remove_cvref_t<decltype(row.*member)>;
        // The member's type differs from table to table, so the choice is made at compile time. An
        // enum gives its name, or its number when it has no name; a first column of any other type
        // leaves the key empty.
        if constexpr (std::is_same_v<M, int32_t>)
            key = std::to_string(row.*member);
        else if constexpr (std::is_same_v<M, std::string>)
            key = row.*member;
        else if constexpr (std::is_enum_v<M>)
            key = table::EnumName(row.*member) ? table::EnumName(row.*member) : std::to_string(int32_t(row.*member));
    });
    return key;
}

// Turns an argument list into whole ids, keeping order, duplicates and zeros. Fractions are
// dropped, so 12.5 would be looked up as 12.
std::vector<int32_t> Ids(const std::vector<Fix64>& list) {
    std::vector<int32_t> ids;
    for (Fix64 v : list) ids.push_back(IdOf(v));
    return ids;
}

// Lookups by kind, and the refusals that follow from a failed one. It holds references only, so
// the Checker has to outlive it, and every refusal lands in that Checker's list.
class Refs {
public:
    explicit Refs(Checker& k) : k(k), c(k.c) {}

    // Answers from the config's indexes without recording anything, so callers can use it to guard
    // a later at() or to accept one of several kinds.
    bool Has(T t, int32_t id) const {
        switch (t) {
            case T::ActiveSkill: return c._ActiveSkillByid.count(id) > 0;
            case T::ActiveAction: return c._ActiveSkillActionByid.count(id) > 0;
            case T::PassiveSkill: return c._PassiveSkillByid.count(id) > 0;
            case T::PassiveAction: return c._PassiveSkillActionByid.count(id) > 0;
            case T::Buff: return c._BuffByid.count(id) > 0;
            case T::Effect: return c._EffectByid.count(id) > 0;
            case T::Bullet: return c._BulletByid.count(id) > 0;
            case T::Grids: return c._GridsByID.count(id) > 0;
            case T::Tower: return c._TowerByid.count(id) > 0;
            case T::TowerType: return c._tower_type_level.count(id) > 0;
            case T::Monster: return c._MonsterByid.count(id) > 0;
            case T::Hero: return c._HeroByid.count(id) > 0;
            case T::GodTower: return c._GodTowerByid.count(id) > 0;
            case T::Item: return c._ItemByid.count(id) > 0;
            case T::SkinItem: return c._HeroSkinByItemId.count(id) > 0;
            case T::Feature: return c._HeroFeatureByid.count(id) > 0;
            case T::FeatureAction: return c._HeroFeatureActionByid.count(id) > 0;
            case T::Wake: return c._HeroWakeByid.count(id) > 0;
            case T::WakeAction: return c._HeroWakeActionByid.count(id) > 0;
            case T::SkinAction: return c._HeroSkinActionByid.count(id) > 0;
            case T::Rune: return c._RuneById.count(id) > 0;
            case T::RuneAction: return c._RuneActionById.count(id) > 0;
            case T::RuneFormula: return c._RuneFormulaById.count(id) > 0;
            case T::Prop: return c._PropById.count(id) > 0;
            case T::PropAction: return c._PropActionById.count(id) > 0;
            case T::MapLimit: return c._MapLimitByID.count(id) > 0;
            case T::Robber: return c._RobberByid.count(id) > 0;
            case T::MonthlyCard: return c._MonthlyCardByID.count(id) > 0;
            case T::ChestRandom: return c._ChestRandomByid.count(id) > 0;
            case T::Servers: return c._ServersByid.count(id) > 0;
            case T::Partition: return c._ServerPartitionByid.count(id) > 0;
            case T::Task: return c._TaskByid.count(id) > 0;
            case T::TaskGroup: return c._TaskGroupByid.count(id) > 0;
            case T::DungeonsCard: return c._DungeonsCardByid.count(id) > 0;
            case T::AIMain: return c._AIMainByMonsterid.count(id) > 0;
            case T::AITower: return c._AITowerByTowerID.count(id) > 0;
            case T::AITowerAttack: return c._AITowerAttackByTowerID.count(id) > 0;
            case T::AITowerSkill: return c._AITowerSkillByTowerID.count(id) > 0;
            case T::Brush: return c._BrushByid.count(id) > 0;
            case T::BattleItem: return id >= 200001 && id <= 200003;
            // These two are keyed by name. Asking for them by number always gives false, so a
            // numeric Need on them ends in a refusal.
            case T::Model:
            case T::MapFile: return false;
        }
        return false;
    }
    // The lookup for the kinds keyed by name; a kind keyed by number gives false here. A map file
    // counts as present when the input set has a map of that name.
    bool Has(T t, const std::string& name) const {
        if (t == T::Model) return c._ModelByModel.count(name) > 0;
        if (t == T::MapFile) return k.HasMap(name);
        return false;
    }

    // Refuses an id without a row. Zero is excused only when zeroOk is set, for columns where 0
    // means none; otherwise it is looked up like any id. Negative ids are never excused.
    void Need(const std::string& table, const std::string& row, const std::string& what, T t, int32_t id,
              bool zeroOk = false) {
        if (zeroOk && id == 0) return;
        if (!Has(t, id))
            k.Refuse(table, row, kUnknownRow,
                     what + " names " + Name(t) + " " + std::to_string(id) + ", which has no row");
    }
    // The same rule for names, with the empty text in the part of zero. The flag has no default,
    // so each caller has to decide whether an empty name is allowed.
    void Need(const std::string& table, const std::string& row, const std::string& what, T t, const std::string& name,
              bool emptyOk) {
        if (emptyOk && name.empty()) return;
        if (!Has(t, name))
            k.Refuse(table, row, kUnknownRow, what + " names " + Name(t) + " \"" + name + "\", which has no row");
    }
    // Checks id by id, so a list with two unknown ids gives two refusals and an unknown id listed
    // twice is refused twice. An empty list passes.
    void NeedAll(const std::string& table, const std::string& row, const std::string& what, T t,
                 const std::vector<int32_t>& ids, bool zeroOk = false) {
        for (int32_t id : ids) Need(table, row, what, t, id, zeroOk);
    }
    // Only elements 0, 2, 4 and so on are ids. The list 101, 5, 102, 3 looks up 101 and 102; in a
    // list of odd length the last element is looked up too. Zero is not excused.
    void NeedPairs(const std::string& table, const std::string& row, const std::string& what, T t,
                   const std::vector<int32_t>& list) {
        for (size_t i = 0; i < list.size(); i += 2) Need(table, row, what, t, list[i]);
    }

    // Null when the brush has no row; callers test for that before reading SkillID.
    const table::BrushDefine* BrushRow(int32_t id) const {
        auto it = c._BrushByid.find(id);
        return it == c._BrushByid.end() ? nullptr : it->second;
    }

    Checker& k;
    const table::Config& c;
};

// ---------------------------------------------------------------- reference columns, by the schema's walk

// The kind of row a reference column names (the schemas' "ref"): a target without its kind here
// does not compile.
T KindOf(table::RefTarget target) {
    using R = table::RefTarget;
    switch (target) {
        case R::ActiveSkillByid: return T::ActiveSkill;
        case R::ActiveSkillActionByid: return T::ActiveAction;
        case R::PassiveSkillByid: return T::PassiveSkill;
        case R::PassiveSkillActionByid: return T::PassiveAction;
        case R::EffectByid: return T::Effect;
        case R::BulletByid: return T::Bullet;
        case R::GridsByID: return T::Grids;
        case R::ModelByModel: return T::Model;
        case R::TowerByTowerType: return T::TowerType;
        case R::MonsterByid: return T::Monster;
        case R::HeroByid: return T::Hero;
        case R::ItemByid: return T::Item;
        case R::HeroSkinByItemId: return T::SkinItem;
        case R::HeroFeatureActionByid: return T::FeatureAction;
        case R::HeroWakeActionByid: return T::WakeAction;
        case R::HeroSkinActionByid: return T::SkinAction;
        case R::RuneActionById: return T::RuneAction;
        case R::RuneFormulaById: return T::RuneFormula;
        case R::RuneById: return T::Rune;
        case R::PropActionById: return T::PropAction;
        case R::PropById: return T::Prop;
        case R::MapLimitByID: return T::MapLimit;
        case R::MonthlyCardByID: return T::MonthlyCard;
        case R::ServersByid: return T::Servers;
        case R::ServerPartitionByid: return T::Partition;
        case R::TaskByid: return T::Task;
        case R::TaskGroupByid: return T::TaskGroup;
        case R::DungeonsCardByid: return T::DungeonsCard;
        case R::MapFile: return T::MapFile;
    }
    // The cases above return for each target they list, so this only gives the function a value on
    // its last path.
    return T::MapFile;
}

// The one text besides the target's names that a column may hold ("also" in its schema line).
bool Also(const table::RefInfo& ref, const std::string& text) { return *ref.also != '\0' && text == ref.also; }

// Checks the columns that the schema itself marks as references: the outer walk goes over the
// tables, the inner one over the reference columns of each row. Ids whose meaning depends on
// another column's value are handled by the functions further down.
void CheckColumns(Refs& r) {
    table::WalkTables([&](const table::TableInfo& info, auto list) {
        const std::string name = info.name;
        const auto& rows = r.c.*list;
        using Row = typename std::remove_cvref_t<decltype(rows)>::value_type;
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& row = rows[i];
            // Keyless rows count from 1, so the third row of Tips is reported as "row 3".
            const std::string key = Keyless(name) ? "row " + std::to_string(i + 1) : RowKey(row);
            table::ColumnRefs<Row>::Walk([&](const table::RefInfo& ref, auto column) {
                const T kind = KindOf(ref.target);
                const auto& value = row.*column;
                using M = std::remove_cvref_t<decltype(value)>;
                // The column's type picks the branch at compile time, which is needed because the
                // overloads of Need take different types. A pair list goes to NeedPairs, which
                // takes no flag, so noneAllowed has no effect on it.
                if constexpr (std::is_same_v<M, std::vector<int32_t>>) {
                    if (ref.pairs)
                        r.NeedPairs(name, key, ref.column, kind, value);
                    else
                        r.NeedAll(name, key, ref.column, kind, value, ref.noneAllowed);
                } else if constexpr (std::is_same_v<M, std::vector<std::string>>) {
                    // The text allowed by the schema besides names is let through before the
                    // lookup, element by element, so the rest of the list is still checked.
                    for (const std::string& text : value)
                        if (!Also(ref, text)) r.Need(name, key, ref.column, kind, text, ref.noneAllowed);
                } else if constexpr (std::is_same_v<M, std::string>) {
                    if (!Also(ref, value)) r.Need(name, key, ref.column, kind, value, ref.noneAllowed);
                } else {
                    // What is left is a single id, passed to the numeric overload.
                    r.Need(name, key, ref.column, kind, value, ref.noneAllowed);
                }
            });
        }
    });
}

// ---------------------------------------------------------------- skill actions by kind

template <class Action>
void CheckActionArgs(Refs& r, const char* table, const Action& a, bool active) {
    using table::SkillAction;
    // Which argument list holds ids, and of what kind, depends on the action, so a number is
    // looked up only where the case for its action says so. The active flag tells which of the two
    // action tables the row comes from.
    const std::string row = std::to_string(a.id);
    const auto a1 = Ids(a.ActionArgs1), a2 = Ids(a.ActionArgs2), a3 = Ids(a.ActionArgs3), a4 = Ids(a.ActionArgs4);
    // Strict form: a zero in the list is refused unless the table has a row 0.
    auto need = [&](const char* what, T t, const std::vector<int32_t>& ids) { r.NeedAll(table, row, what, t, ids); };
    switch (a.SkillAction) {
        case SkillAction::AddBuff:
        case SkillAction::Infect:
        case SkillAction::SupportTowerBuff:
        case SkillAction::Train:
        case SkillAction::CoolBlood:
        case SkillAction::Fervor:
        case SkillAction::Zyryw:
        case SkillAction::SoulBalance:
        // Only the first list is handled here. Alert's third list allows zeros, which this strict
        // helper would refuse, so it is checked after the switch.
        case SkillAction::Alert: need("ActionArgs1 (buff)", T::Buff, a1); break;
        case SkillAction::MoreKilling: need("ActionArgs2 (buff)", T::Buff, a2); break;
        case SkillAction::NewAddBuff:
            need("ActionArgs1 (skill)", T::ActiveSkill, a1);
            need("ActionArgs2 (buff)", T::Buff, a2);
            break;
        case SkillAction::BuildTower: need("ActionArgs1 (tower)", T::Tower, a1); break;
        case SkillAction::SpawnMonster:
        case SkillAction::SandBugSpawnMonster:
        case SkillAction::DragonHead: need("ActionArgs1 (monster)", T::Monster, a1); break;
        // Two lists of different kinds: the first names monsters, the third bullets.
        case SkillAction::CarShootGoblin:
            need("ActionArgs1 (monster)", T::Monster, a1);
            need("ActionArgs3 (bullet)", T::Bullet, a3);
            break;
        case SkillAction::CreateDummy: need("ActionArgs2 (passive skill)", T::PassiveSkill, a2); break;
        case SkillAction::FireEffect:
        case SkillAction::FireEffectOnUnit:
        case SkillAction::SpawnPosEffect: need("ActionArgs1 (effect)", T::Effect, a1); break;
        case SkillAction::FireBullet: need("ActionArgs1 (bullet)", T::Bullet, a1); break;
        case SkillAction::DoActiveSkill:
        case SkillAction::ResetSkillCDById:
        case SkillAction::ReduceActiveSkillCD: need("ActionArgs1 (skill)", T::ActiveSkill, a1); break;
        case SkillAction::PosionEarth: need("ActionArgs1 (grid)", T::Grids, a1); break;
        // Reads no argument: the buff's id is fixed, so any row with this action makes that one
        // Buff row necessary.
        case SkillAction::Riding: r.Need(table, row, "Riding", T::Buff, 1010305); break;
        // A delayed action is looked up in the table the row itself belongs to: an active skill's
        // action names active actions, a passive one's names passive actions.
        case SkillAction::Delay: need("ActionArgs2 (action)", active ? T::ActiveAction : T::PassiveAction, a2); break;
        // All four lists can hold action ids. Zero and negative values are skipped, so a list of
        // 0, 700, 0 looks up 700 alone.
        case SkillAction::DoAction:
            for (const auto* list : {&a1, &a2, &a3, &a4})
                for (int32_t id : *list)
                    if (id > 0) r.Need(table, row, "DoAction", active ? T::ActiveAction : T::PassiveAction, id);
            break;
        // The remaining kinds have no ids checked here.
        default: break;
    }
    // Looks in the passive actions whichever table the row is from, with 0 accepted as none.
    if (a.SkillAction == SkillAction::Alert)
        r.NeedAll(table, row, "ActionArgs3 (passive action)", T::PassiveAction, a3, true);
}

// R1 is read as grid ids only when the range type is Grid. For other range types its values are
// not looked up.
void CheckTargetGrid(Refs& r, const std::string& table, const std::string& row, const table::TargetArgs& t) {
    if (t.RangeType == table::TargetRangeType::Grid) r.NeedAll(table, row, "TargetArgs.R1 (grid)", T::Grids, t.R1List);
}

// Covers the ids inside nested arguments of skills, actions and buffs, then the skills of brushes
// and the level chain of towers.
void CheckSkills(Refs& r) {
    for (const auto& s : r.c.ActiveSkill) CheckTargetGrid(r, "ActiveSkill", std::to_string(s.id), s.TargetArgs);
    for (const auto& a : r.c.ActiveSkillAction) {
        CheckActionArgs(r, "ActiveSkillAction", a, true);
        CheckTargetGrid(r, "ActiveSkillAction", std::to_string(a.id), a.TargetArgs);
    }
    for (const auto& a : r.c.PassiveSkillAction) {
        CheckActionArgs(r, "PassiveSkillAction", a, false);
        CheckTargetGrid(r, "PassiveSkillAction", std::to_string(a.id), a.TargetArgs);
    }
    for (const auto& b : r.c.Buff) {
        const std::string row = std::to_string(b.id);
        const auto& args = b.BuffArgs;
        r.Need("Buff", row, "BuffArgs.PassiveSkill", T::PassiveSkill, IdOf(args.PassiveSkill), true);
        // An action id makes the skill id mandatory. With SkillActionId 500 and ActiveSkill 0 the
        // skill is refused, as 0 is not excused; with both at 0 the buff passes through the other
        // branch.
        if (IdOf(args.SkillActionId) > 0) {
            r.Need("Buff", row, "BuffArgs.ActiveSkill", T::ActiveSkill, IdOf(args.ActiveSkill));
            r.Need("Buff", row, "BuffArgs.SkillActionId", T::ActiveAction, IdOf(args.SkillActionId));
        } else {
            r.Need("Buff", row, "BuffArgs.ActiveSkill", T::ActiveSkill, IdOf(args.ActiveSkill), true);
        }
    }
    for (const auto& b : r.c.Brush) {
        // A brush without a skill is fine in general; the three brushes checked after this loop
        // are the exception.
        if (b.SkillID == 0) continue;
        // Brush 31 names an active skill, all others a passive one. CheckMaps relies on the same
        // rule when it works out a snowball's bullet.
        r.Need("Brush", std::to_string(b.id), "SkillID", b.id == 31 ? T::ActiveSkill : T::PassiveSkill, b.SkillID);
    }
    // Every battle spawns the swamp, blue holy and purple holy map units and gives them their skills.
    for (int32_t id : {9, 12, 13}) {
        // A missing row and a zero skill are refused alike. A skill id that is set but has no row
        // is already refused by the loop above, so it is not tested again.
        const auto* b = r.BrushRow(id);
        if (!b || b->SkillID == 0)
            r.k.Refuse("Brush", std::to_string(id), kUnknownRow,
                       "every battle gives the map unit of brush " + std::to_string(id) + " the brush's passive skill");
    }
    // A level above 1 needs the level just below it in the same type. For levels 1, 2 and 4 only
    // level 4 is refused, since 3 is absent. The at() throws for an unknown type, so
    // _tower_type_level has to cover the type of every tower above level 1.
    for (const auto& t : r.c.Tower)
        if (t.Level < 1 || (t.Level > 1 && !r.c._tower_type_level.at(t.TowerType).count(t.Level - 1)))
            r.k.Refuse("Tower", std::to_string(t.id), kUnknownRow,
                       "level " + std::to_string(t.Level) + " of tower type " + std::to_string(t.TowerType) +
                           " has no level below it to upgrade from");
}

// ---------------------------------------------------------------- hero features, runes, battle items

template <class Action>
void CheckFeatureArgs(Refs& r, const char* table, int32_t id, const Action& a) {
    using table::HeroFeatureType;
    // Serves four action tables with the same argument columns. The id is passed in separately
    // because the rune table spells its member Id and the others id.
    const std::string row = std::to_string(id);
    const auto a1 = Ids(a.ActionArgs1), a2 = Ids(a.ActionArgs2), a4 = Ids(a.ActionArgs4);
    // The first value of ActionArgs3 chooses the tables: exactly 1 means active skills and
    // actions; an empty list or any other value means passive ones.
    const bool active = !a.ActionArgs3.empty() && a.ActionArgs3.front() == Fix64::One;
    const T skill = active ? T::ActiveSkill : T::PassiveSkill;
    const T action = active ? T::ActiveAction : T::PassiveAction;
    auto need = [&](const char* what, T t, const std::vector<int32_t>& ids) { r.NeedAll(table, row, what, t, ids); };
    // A unit id may belong to a tower, a hero or a god tower, so it is refused only when none of
    // the three tables has it.
    auto units = [&](const std::vector<int32_t>& ids) {
        for (int32_t u : ids)
            if (!r.Has(T::Tower, u) && !r.Has(T::Hero, u) && !r.Has(T::GodTower, u))
                r.k.Refuse(table, row, kUnknownRow,
                           "ActionArgs1 names unit " + std::to_string(u) + ", which has no row");
    };
    switch (a.HeroFeatureType) {
        case HeroFeatureType::AddBuff:
        case HeroFeatureType::MoreMystery:
        case HeroFeatureType::AddBuffToMonster: need("ActionArgs1 (buff)", T::Buff, a1); break;
        case HeroFeatureType::AddSkill:
            units(a1);
            need("ActionArgs2 (skill)", skill, a2);
            break;
        // Both the second and the fourth list hold skills, and both follow the active or passive
        // choice made above.
        case HeroFeatureType::ReplaceSkill:
            units(a1);
            need("ActionArgs2 (skill)", skill, a2);
            need("ActionArgs4 (skill)", skill, a4);
            break;
        // Looks in the active skills only, whatever ActionArgs3 says.
        case HeroFeatureType::RemoveSkill:
            units(a1);
            need("ActionArgs2 (skill)", T::ActiveSkill, a2);
            break;
        case HeroFeatureType::ModifyActionArgs: need("ActionArgs1 (action)", action, a1); break;
        // One list may mix active skill ids and passive action ids, so an id passes if either
        // table has it. ActionArgs3 plays no part.
        case HeroFeatureType::ModifyTargetArgs:
            for (int32_t s : a1)
                if (!r.Has(T::ActiveSkill, s) && !r.Has(T::PassiveAction, s))
                    r.k.Refuse(table, row, kUnknownRow,
                               "ActionArgs1 names skill " + std::to_string(s) + ", which has no row");
            break;
        case HeroFeatureType::AddSkillAction:
            need("ActionArgs1 (skill)", skill, a1);
            need("ActionArgs2 (action)", action, a2);
            break;
        case HeroFeatureType::RemoveSkillAction:
            need("ActionArgs1 (skill)", skill, a1);
            need("ActionArgs2 (action)", action, a2);
            break;
        case HeroFeatureType::UnlockSkill:
        case HeroFeatureType::ModifyActiveSkillTriggerProb:
        case HeroFeatureType::SkillCDRate: need("ActionArgs1 (skill)", T::ActiveSkill, a1); break;
        // Fixed to passive actions, unlike ModifyActionArgs, which follows the flag.
        case HeroFeatureType::ModifyPassiveSkillActionTriggerProb:
            need("ActionArgs1 (action)", T::PassiveAction, a1);
            break;
        case HeroFeatureType::ReplaceUnit:
            need("ActionArgs1 (tower)", T::Tower, a1);
            need("ActionArgs2 (tower)", T::Tower, a2);
            break;
        case HeroFeatureType::ModifyProp:
            need("ActionArgs1 (battle item)", T::Prop, a1);
            need("ActionArgs2 (battle item action)", T::PropAction, a2);
            break;
        case HeroFeatureType::ReplaceBullet:
            need("ActionArgs1 (skill)", T::ActiveSkill, a1);
            need("ActionArgs2 (bullet)", T::Bullet, a2);
            break;
        // Only the first value is a tower type, so the rest are not looked up, and an empty list
        // passes.
        case HeroFeatureType::AddMaxPlaceCount:
            if (!a1.empty()) r.Need(table, row, "ActionArgs1 (tower type)", T::TowerType, a1.front());
            break;
        default: break;
    }
}

// Runs the shared argument check over the four feature-like tables, then checks the initial skins
// of heroes, the battle items' actions and the techs that raise a tower skill.
void CheckFeatures(Refs& r) {
    for (const auto& a : r.c.HeroFeatureAction) CheckFeatureArgs(r, "HeroFeatureAction", a.id, a);
    for (const auto& a : r.c.HeroWakeAction) CheckFeatureArgs(r, "HeroWakeAction", a.id, a);
    for (const auto& a : r.c.HeroSkinAction) CheckFeatureArgs(r, "HeroSkinAction", a.id, a);
    for (const auto& a : r.c.RuneAction) CheckFeatureArgs(r, "RuneAction", a.Id, a);
    for (const auto& h : r.c.Hero) {
        // Zero means the hero has no initial skin to compare.
        if (h.InitialSkin == 0) continue;
        const auto it = r.c._HeroSkinByItemId.find(h.InitialSkin);
        // This is about whose skin it is: one without a row is passed over here. Hero 99 may name
        // another hero's skin.
        if (it != r.c._HeroSkinByItemId.end() && it->second->HeroId != h.id && h.id != 99)
            r.k.Refuse("Hero", std::to_string(h.id), kUnknownRow,
                       "InitialSkin " + std::to_string(h.InitialSkin) + " is a skin of hero " +
                           std::to_string(it->second->HeroId));
    }
    for (const auto& p : r.c.PropAction) {
        const std::string row = std::to_string(p.Id);
        const auto p1 = Ids(p.ActionPara1);
        using table::PropActionType;
        // The action's kind decides what ActionPara1 names; kinds without a case have none of it
        // looked up. The target grid after the switch is checked for every row.
        switch (p.Action) {
            case PropActionType::AddBuff:
            case PropActionType::AddBuffOverlay:
            case PropActionType::StrongBuff: r.NeedAll("PropAction", row, "ActionPara1 (buff)", T::Buff, p1); break;
            case PropActionType::SpawnMonster:
                r.NeedAll("PropAction", row, "ActionPara1 (monster)", T::Monster, p1);
                break;
            case PropActionType::BornEffect:
            case PropActionType::FireEffect: r.NeedAll("PropAction", row, "ActionPara1 (effect)", T::Effect, p1); break;
            case PropActionType::BuildTower: r.NeedAll("PropAction", row, "ActionPara1 (tower)", T::Tower, p1); break;
            case PropActionType::ActionParaChange:
                r.NeedAll("PropAction", row, "ActionPara1 (battle item action)", T::PropAction, p1);
                break;
            default: break;
        }
        CheckTargetGrid(r, "PropAction", row, p.TargetArgs);
    }
    // The item bar looks these three items up for every monster of the opposing side.
    if (!r.c.Prop.empty())
        for (int32_t id : {2000100, 2000500, 2000700}) r.Need("Prop", "(fixed)", "the item bar", T::Prop, id);
    // Only this tech kind has its TechArgs1 read as skill ids. The row is reported by its
    // TechType.
    for (const auto& t : r.c.Tech)
        if (t.TechActionType == table::TechActionType::UpgradeTowerSkillLevel)
            r.NeedAll("Tech", std::to_string(t.TechType), "TechArgs1 (skill)", T::ActiveSkill, t.TechArgs1);
}

// ---------------------------------------------------------------- items, map limits, set-ups, modes

// Every fixed line-up names its towers by type: the set-up builders take each type's first level.
void CheckBattleConfig(Refs& r, const char* table, const std::string& row, const table::BattleConfig& bc) {
    // Checks one fixed line-up for the table and row that hold it. An empty line-up passes, but an
    // id of 0 in it is looked up like any other.
    for (const auto& hero : bc.m_heroList) r.Need(table, row, "BattleConfig.Heroes", T::Hero, hero->HeroId);
    // The techs are keyed by their type, which has no kind in T, so the index is asked directly.
    for (const auto& [type, tech] : bc.m_techs) {
        if (!r.c._TechByTechType.count(type))
            r.k.Refuse(table, row, kUnknownRow,
                       "BattleConfig.Tech names tech " + std::to_string(type) + ", which has no row");
    }
    for (int32_t t : bc.m_towers) r.Need(table, row, "BattleConfig.Tower", T::TowerType, t);
}

// Covers columns whose meaning depends on a type column, and ids inside nested rewards and
// line-ups, which a plain walk over columns cannot tell apart.
void CheckItemsAndModes(Refs& r) {
    for (const auto& item : r.c.Item) {
        const std::string row = std::to_string(item.id);
        // The item's type decides what param_int names, so the same number can mean a hero in one
        // row and a rune in the next. Types without a case are not checked.
        switch (item.item_type) {
            case 2:
                if (!r.c._TechByTechType.count(item.param_int))
                    r.k.Refuse("Item", row, kUnknownRow,
                               "param_int names tech " + std::to_string(item.param_int) + ", which has no row");
                break;
            case 3: r.Need("Item", row, "param_int (hero)", T::Hero, item.param_int); break;
            // The chest's contents are a pair list: the item ids stand at places 0, 2, 4, and the
            // values between them are not looked up.
            case 5: r.NeedPairs("Item", row, "param_int_list (chest contents)", T::Item, item.param_int_list); break;
            case 6: r.Need("Item", row, "param_int (random chest)", T::ChestRandom, item.param_int); break;
            case 9: r.Need("Item", row, "param_int (battle item)", T::Prop, item.param_int); break;
            case 12: r.Need("Item", row, "param_int (rune)", T::Rune, item.param_int); break;
            case 19: r.Need("Item", row, "param_int (monthly card)", T::MonthlyCard, item.param_int); break;
            // Both types name a skin by its own id, while the SkinItem kind goes by the skin's
            // item id. Using that kind here would search the wrong index.
            case 23:
            case 24:
                if (!r.c._HeroSkinByid.count(item.param_int))
                    r.k.Refuse("Item", row, kUnknownRow,
                               "param_int names skin " + std::to_string(item.param_int) + ", which has no row");
                break;
            default: break;
        }
    }
    for (const auto& l : r.c.MapLimit) {
        const std::string row = std::to_string(l.ID);
        using table::MapLimitType;
        // ActionArgs1 is read as an id for these two limit types only; for the others it is left
        // alone.
        if (l.MapLimitType == MapLimitType::AddBuff)
            r.Need("MapLimit", row, "ActionArgs1 (buff)", T::Buff, IdOf(l.ActionArgs1));
        if (l.MapLimitType == MapLimitType::ReplaceHero)
            r.Need("MapLimit", row, "ActionArgs1 (hero)", T::Hero, IdOf(l.ActionArgs1));
        // A line-up in a row of another limit type is not checked.
        if (l.MapLimitType == MapLimitType::GiftCard || l.MapLimitType == MapLimitType::UseConfig)
            CheckBattleConfig(r, "MapLimit", row, l.BattleConfig);
    }
    for (const auto& g : r.c.Guide) CheckBattleConfig(r, "Guide", std::to_string(g.id), g.BattleConfig);
    // Rewards are grouped by level, each level with a list of stacks. Every stack's item is
    // checked, and the refusal names the achievement, not the level.
    for (const auto& a : r.c.Achievement)
        for (const auto& [level, items] : a.m_rewards)
            for (const auto& stack : items) r.Need("Achievement", std::to_string(a.id), "Rewards", T::Item, stack.id);
    for (const auto& d : r.c.DailyModeA)
        for (const auto& items : d.rewardsItems)
            for (const auto& stack : items) r.Need("DailyModeA", std::to_string(d.id), "Rewards", T::Item, stack.id);
    for (const auto& t : r.c.DungeonsTech) {
        const std::string row = std::to_string(t.id);
        using table::DungeonTechType;
        // Args1 names a different table for each tech type. At most one of these tests applies to
        // a row, apart from the two card types, which share one.
        if (t.Type == DungeonTechType::AddFeature) r.Need("DungeonsTech", row, "Args1", T::Feature, t.Args1);
        if (t.Type == DungeonTechType::AddRune) r.Need("DungeonsTech", row, "Args1", T::Rune, t.Args1);
        if (t.Type == DungeonTechType::AddWake) r.Need("DungeonsTech", row, "Args1", T::Wake, t.Args1);
        if (t.Type == DungeonTechType::AddPoolCard || t.Type == DungeonTechType::AddHandCard)
            r.Need("DungeonsTech", row, "Args1 (card)", T::DungeonsCard, t.Args1);
        // In these two columns -1 means no condition. Zero does not, and is looked up as an id.
        if (t.NeedHeroType != -1) r.Need("DungeonsTech", row, "NeedHeroType", T::Hero, t.NeedHeroType);
        if (t.NeedUsedCard != -1) r.Need("DungeonsTech", row, "NeedUsedCard", T::DungeonsCard, t.NeedUsedCard);
    }
    for (const auto& card : r.c.DungeonsCard) {
        const std::string row = std::to_string(card.id);
        using table::CardType;
        // Tower cards name a tower type, not a single tower's id, while god tower cards name the
        // row's id.
        if (card.CardType == CardType::Tower)
            r.Need("DungeonsCard", row, "Args1 (tower type)", T::TowerType, card.Args1);
        if (card.CardType == CardType::Skill) r.Need("DungeonsCard", row, "Args1", T::ActiveSkill, card.Args1);
        if (card.CardType == CardType::GodTower) r.Need("DungeonsCard", row, "Args1", T::GodTower, card.Args1);
    }
    // Without a Common row these two tests are skipped; CheckMaps refuses its absence when an
    // event on a map needs it. Only the first value of either list is an id.
    if (const auto* common = r.c.GetCommon()) {
        if (!common->Mushroom.empty()) r.Need("Common", "row 1", "Mushroom (buff)", T::Buff, common->Mushroom.front());
        if (!common->InvadeRebornCost.empty())
            r.Need("Common", "row 1", "InvadeRebornCost", T::Item, common->InvadeRebornCost.front());
    }
}

// ---------------------------------------------------------------- the AI tables

void CheckAiRows(Refs& r) {
    for (const auto& m : r.c.Monster) {
        const std::string row = std::to_string(m.id);
        // The at() below throws when the type has no AIMain row, so such a monster is refused here
        // and left. Need repeats the failed lookup just to word the refusal.
        if (!r.Has(T::AIMain, m.TypeID)) {
            r.Need("Monster", row, "TypeID", T::AIMain, m.TypeID);
            continue;
        }
        // The AIMain row says which of the columns M1 to M76 to use, so 0 and 77 are both refused.
        // Monsters sharing a type each give the refusal again.
        const int32_t column = r.c._AIMainByMonsterid.at(m.TypeID)->Column;
        if (column < 1 || column > 76)
            r.k.Refuse("AIMain", std::to_string(m.TypeID), kUnknownRow,
                       "Column " + std::to_string(column) + " names no column M1 to M76");
    }
    // Goes by type instead of by tower row, so a type with ten levels gives one refusal for each
    // AI table that lacks it, not ten.
    for (const auto& [type, levels] : r.c._tower_type_level) {
        const std::string row = "type " + std::to_string(type);
        for (T t : {T::AITower, T::AITowerAttack, T::AITowerSkill}) r.Need("Tower", row, "TowerType", t, type);
    }
}

// ---------------------------------------------------------------- the maps and the ids the battle names

void CheckMaps(Refs& r) {
    // These are gathered over all maps and judged after the loop, so a fixed row is asked for only
    // if some map uses it and is refused once, not once for each map.
    bool ufo = false, mushroom = false;
    std::set<int32_t> brushes;
    for (const ParsedMap& m : r.k.maps) {
        // Every entry in k.maps must hold its parse for side 0, because Own gives null without one
        // and the result is used at once.
        const MapInfo& info = *m.Own();
        // Door 1 is open without any grave, and each grave adds the door its text starts with.
        // Graves with 2 and 3 give doors 1, 2 and 3, so a wave naming door 4 is refused. The set
        // has to be complete before the waves are read.
        std::set<int32_t> doors{1};
        for (const auto& e : info.EventInfos.ObjEventInfoList) {
            if (e->BrushType != EnumBrushType::Grave) continue;
            const std::vector<std::string_view> pieces = base::Split(e->EventStr, '#');
            int32_t door = 0;
            if (pieces.empty() || base::ParseInt32(pieces[0], door) != base::IntParse::Ok)
                r.k.RefuseMap(m, "event " + std::to_string(e->IndexId), kMapParse,
                              "grave door \"" + e->EventStr + "\" is not a whole number");
            else
                doors.insert(door);
        }
        // Takes the brushes from every side's parse, so one found only on another side still needs
        // its row.
        for (const auto& [side, parsed] : m.bySide)
            for (const auto& cell : parsed->MapGridInfoList)
                for (const auto& b : cell->BrushObjInfoList) brushes.insert(static_cast<int32_t>(b->BrushType));
        // Waves, limits and events are read from side 0 alone, so a bad id in them is not reported
        // again for the other sides.
        for (const SheetInfo& w : info.MapEnemyInfos->EnemyInfoList) {
            const std::string row = "wave " + std::to_string(w.WaveId);
            for (int32_t id : w.MonsterID)
                if (!r.Has(T::Monster, id))
                    r.k.RefuseMap(m, row, kUnknownRow, "names monster " + std::to_string(id) + ", which has no row");
            for (int32_t door : w.DoorID)
                if (!doors.count(door))
                    r.k.RefuseMap(m, row, kUnknownRow,
                                  "names door " + std::to_string(door) + ", which no grave of the map opens");
        }
        for (const auto& [type, limit] : info.MapLimitInfos.LimitDataDic) {
            // Only limits of this type carry MapLimit ids; the parameters of the others are not
            // looked up.
            if (type != EnumLimitType::ConfigTableLimit) continue;
            for (Fix64 p : limit.LimitPara)
                if (!r.Has(T::MapLimit, IdOf(p)))
                    r.k.RefuseMap(m, "limits", kUnknownRow,
                                  "names map limit " + std::to_string(IdOf(p)) + ", which has no row");
        }
        for (const auto& e : info.EventInfos.ObjEventInfoList) {
            const std::string row = "event " + std::to_string(e->IndexId);
            std::vector<int32_t> parts;
            bool numbers = true;
            for (std::string_view piece : base::Split(e->EventStr, '#')) {
                int32_t id = 0;
                // Empty pieces are dropped, so 12##7 gives the parts 12 and 7. The counts tested
                // below are therefore counts of filled parts.
                if (piece.empty()) continue;
                if (base::ParseInt32(piece, id) == base::IntParse::Ok)
                    parts.push_back(id);
                else
                    numbers = false;
            }
            // The events whose text names ids; the others (a window's name, say) are free text.
            const EnumBrushType b = e->BrushType;
            const bool namesIds = b == EnumBrushType::NeutralTower || b == EnumBrushType::Fence ||
                                  b == EnumBrushType::Villager || b == EnumBrushType::Treasurebox ||
                                  b == EnumBrushType::Ufo || b == EnumBrushType::SnowBall;
            // Text that is not a number matters only for events whose parts are ids.
            if (!numbers && namesIds) {
                r.k.RefuseMap(m, row, kMapParse,
                              "event text \"" + e->EventStr + "\" holds a part that is not a whole number");
                // The unreadable part is missing from the list and the rest have moved up:
                // x#200001#3 leaves 200001 and 3, so the first would be taken for the robber. The
                // event is left here for that reason.
                continue;
            }
            // Does the work of Refs::Need but files the refusal under the map and its event
            // instead of a table row.
            auto need = [&](T t, int32_t id) {
                if (!r.Has(t, id))
                    r.k.RefuseMap(m, row, kUnknownRow,
                                  std::string("names ") + Name(t) + " " + std::to_string(id) + ", which has no row");
            };
            switch (e->BrushType) {
                case EnumBrushType::NeutralTower:
                case EnumBrushType::Fence:
                    // Every part is a tower's id, and at least one has to be there.
                    for (int32_t id : parts) need(T::Tower, id);
                    if (parts.empty()) r.k.RefuseMap(m, row, kUnknownRow, "names no tower");
                    break;
                case EnumBrushType::Villager:
                    // The count is tested before the parts are indexed. The third part is an
                    // amount and is not looked up.
                    if (parts.size() != 3) {
                        r.k.RefuseMap(m, row, kUnknownRow, "a robber camp needs robber#item#count");
                        break;
                    }
                    need(T::Robber, parts[0]);
                    need(T::BattleItem, parts[1]);
                    break;
                case EnumBrushType::Treasurebox:
                    // Item and count alternate, and an item without a count after it is skipped:
                    // 200001, 2, 200003 checks 200001 only.
                    for (size_t i = 0; i + 1 < parts.size(); i += 2) need(T::BattleItem, parts[i]);
                    break;
                case EnumBrushType::Ufo:
                    // Set before the parts are counted, so even an event with a wrong number of
                    // parts makes the fixed UFO rows necessary.
                    ufo = true;
                    if (parts.size() != 4) {
                        r.k.RefuseMap(m, row, kUnknownRow, "a UFO needs delay#life#item#count");
                        break;
                    }
                    need(T::BattleItem, parts[2]);
                    break;
                case EnumBrushType::SnowBall:
                    if (parts.empty()) break;
                    // Without brush 31 or its skill there is no bullet to work out, so the event
                    // is passed over. The Has test also keeps the at() below from throwing.
                    if (const auto* brush = r.BrushRow(31); brush && r.Has(T::ActiveSkill, brush->SkillID)) {
                        const auto* skill = r.c._ActiveSkillByid.at(brush->SkillID);
                        // The first part counts from 1 on top of the skill's bullet: with BulletID
                        // 500, part 1 asks for bullet 500 and part 3 for 502.
                        need(T::Bullet, parts[0] + skill->BulletID - 1);
                    }
                    break;
                case EnumBrushType::BigMushRoom: mushroom = true; break;
                default: break;
            }
        }
    }
    // The set holds each brush once, so an unknown one is refused once however many cells use it.
    for (int32_t b : brushes) r.Need("Brush", std::to_string(b), "a map cell", T::Brush, b);
    bool escapes = false;
    // One such action anywhere in the table counts, whether or not a skill uses it. The Ufo values
    // are then needed even if no map has the event.
    for (const auto& a : r.c.ActiveSkillAction) escapes = escapes || a.SkillAction == table::SkillAction::UfoEscape;
    const auto* common = r.c.GetCommon();
    // Asked for only when a map has the event; the escape action alone does not call for this
    // monster.
    if (ufo) r.Need("Monster", "71", "the UFO map event", T::Monster, 71);
    if ((ufo || escapes) && (!common || common->Ufo.size() < 3))
        r.k.Refuse("Common", "row 1", kUnknownRow, "Ufo needs three values for the UFO event and the UFO's escape");
    if (mushroom && (!common || common->Mushroom.size() < 2))
        r.k.Refuse("Common", "row 1", kUnknownRow,
                   "Mushroom needs the buff and its duration for the big mushroom event");
    // Buffs of towers standing on ground-effect brushes, by the fixed ids of the battle.
    struct Ground {
        // One ground brush: buff is needed whenever the brush is used, towerBuff only if towerType
        // also exists. Zero in buff or towerType means there is none.
        int32_t brush, buff, towerType, towerBuff;
    };
    for (const Ground& g : {Ground{7, 4001101, 202, 4001102}, Ground{15, 4002101, 103, 4002102},
                            Ground{12, 4007201, 0, 0}, Ground{13, 4008201, 0, 0}, Ground{10, 0, 105, 4005101}}) {
        // Brush 7 in use asks for buff 4001101, and for 4001102 too if there are towers of type
        // 202. Brush 10 has no general buff and asks only for 4005101, if type 105 exists. An
        // unused brush asks for nothing.
        if (!brushes.count(g.brush)) continue;
        if (g.buff)
            r.Need("Buff", std::to_string(g.buff), "towers on brush " + std::to_string(g.brush), T::Buff, g.buff);
        if (g.towerType && r.Has(T::TowerType, g.towerType))
            r.Need("Buff", std::to_string(g.towerBuff),
                   "towers of type " + std::to_string(g.towerType) + " on brush " + std::to_string(g.brush), T::Buff,
                   g.towerBuff);
    }
    for (int32_t b : {10, 34})
        if (brushes.count(b)) {
            // Unlike brushes 9, 12 and 13, which CheckSkills always demands, these two need a
            // skill only when a map uses them.
            const auto* row = r.BrushRow(b);
            if (!row || row->SkillID == 0)
                r.k.Refuse("Brush", std::to_string(b), kUnknownRow, "its map units need the brush's passive skill");
        }
    // The automatic player places god towers with the footprint of tower 40101.
    if (!r.c.GodTower.empty()) r.Need("Tower", "40101", "the god-tower placement", T::Tower, 40101);
    // The sand bug's states cast these skills by id.
    if (r.Has(T::Monster, 50))
        for (int32_t s : {303510, 303520, 303530, 303540}) {
            // The Has test above guards this at(). A skill missing from the monster's list is
            // refused as lacking and not looked up further; one that is listed still needs its
            // ActiveSkill row.
            const auto& list = r.c._MonsterByid.at(50)->ActiveSkill;
            if (std::find(list.begin(), list.end(), s) == list.end())
                r.k.Refuse("Monster", "50", kUnknownRow,
                           "the sand bug's states cast skill " + std::to_string(s) + ", which it lacks");
            else
                r.Need("Monster", "50", "ActiveSkill", T::ActiveSkill, s);
        }
}

}  // namespace

// The passes only read the config and maps and append refusals, so none depends on another and
// their order is just the order of the report. CheckMaps reads k.maps, which must be filled
// beforehand; with no maps its tests of god towers and the sand bug still run.
void CheckReferences(Checker& k) {
    Refs r(k);
    CheckColumns(r);
    CheckSkills(r);
    CheckFeatures(r);
    CheckItemsAndModes(r);
    CheckAiRows(r);
    CheckMaps(r);
}

}  // namespace samplecheck
