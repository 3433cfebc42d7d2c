// The battle set-ups and player templates the sample ships: every row they name is in the tables,
// so that no sample battle or account log-in ends in a failed lookup.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "base/FileRead.h"
#include "battle/convert/RunFiles.h"
#include "config/Config.h"
#include "protocol/meta/mail.h"
#include "protocol/player/possessions.h"
#include "protocol/player/social.h"
#include "server/PlayerTemplate.h"
#include "tools/samplecheck/CheckContext.h"

namespace samplecheck {

namespace {

constexpr const char* kRunFile = "run-file";
constexpr const char* kReplacedTowerCap = "replaced-tower-cap";

std::string Id(int64_t id) { return std::to_string(id); }

}  // namespace

// Works through the files in the order of `paths`. A file that cannot be read or parsed costs one
// refusal and the loop moves on, so a broken set-up does not hide the faults of those after it. An
// empty result means that nothing was refused.
std::vector<Refusal> CheckSetups(const SampleInput& input, const std::vector<std::string>& paths) {
    Checker k(input);
    for (const std::string& path : paths) {
        base::Result<std::string> text = base::ReadFileText(path);
        if (!text) {
            k.refusals.push_back({path, "set-up", kRunFile, text.Error()});
            continue;
        }
        base::Result<battlerun::Setup> setup = battlerun::ReadSetup(*text, path);
        if (!setup) {
            k.refusals.push_back({path, "set-up", kRunFile, setup.Error()});
            continue;
        }
        for (size_t i = 0; i < setup->sides.size(); ++i) {
            const battlerun::SideSpec& side = setup->sides[i];
            const std::string row = "sides[" + std::to_string(i) + "]";
            if (!k.HasMap(side.map)) k.refusals.push_back({path, row, kUnknownRow, "no map " + side.map});
            // Each text from MissingRows becomes a refusal of its own. The call is made even when
            // the map is unknown, so one run shows both kinds of fault.
            for (const std::string& missing : battlerun::MissingRows(side, k.c))
                k.refusals.push_back({path, row, kUnknownRow, missing});
        }
    }
    return k.refusals;
}

std::vector<Refusal> CheckPlayerTemplates(const SampleInput& input, const std::vector<std::string>& paths) {
    Checker k(input);
    const table::Config& c = k.c;
    // Card sets name towers by type, not by row id, so the types are gathered once and serve all
    // the templates. Rows that share a type collapse into one entry.
    std::set<int64_t> towerTypes;
    for (const auto& t : c.Tower) towerTypes.insert(t.TowerType);
    for (const std::string& path : paths) {
        base::Result<server::PlayerTemplate> t = server::LoadPlayerTemplate(path);
        if (!t) {
            k.refusals.push_back({path, "template", kRunFile, t.Error()});
            continue;
        }
        const auto refuse = [&](const std::string& row, const std::string& what) {
            k.refusals.push_back({path, row, kUnknownRow, what});
        };
        const auto item = [&](const std::string& row, int64_t id) {
            if (!c.GetItemByid(static_cast<int32_t>(id))) refuse(row, "no item row " + Id(id));
        };
        const auto hero = [&](const std::string& row, int64_t id) {
            if (!c.GetHeroByid(static_cast<int32_t>(id))) refuse(row, "no hero row " + Id(id));
        };
        const auto checkPoint = [&](const std::string& row, int64_t id) {
            if (!c.GetCheckPointByid(static_cast<int32_t>(id))) refuse(row, "no check point row " + Id(id));
        };
        // A template may come without its basic part. This empty one then stands in for it, so the
        // loops below run zero times instead of reading through null, and the mails at the end are
        // still checked.
        static const SprotoType::player::Basic kNoBasic;
        const auto& basic = t->player.basic() ? *t->player.basic() : kNoBasic;
        for (const auto& [id, entry] : basic.items()) item("items", id);
        for (const auto& [id, h] : basic.heroes()) {
            hero("heroes", id);
            // A hero wears a skin by the skin's item id, as the skin reply and the battle read it.
            if (h->skin() != 0 && !c.GetHeroSkinByItemId(static_cast<int32_t>(h->skin())))
                refuse("heroes", "no hero skin row of item " + Id(h->skin()));
        }
        // The set's number goes into the row text, so a bad id in set 2 is reported under
        // "card_sets 2".
        for (const auto& [number, set] : basic.card_sets()) {
            const std::string row = "card_sets " + Id(number);
            hero(row, set->main_hero());
            for (int64_t h : set->heros()) hero(row, h);
            for (int64_t type : set->towers())
                if (!towerTypes.contains(type)) refuse(row, "no tower row of type " + Id(type));
        }
        for (const auto& [type, tech] : basic.techs())
            if (!c.GetTechByTechType(static_cast<int32_t>(type))) refuse("techs", "no tech row of type " + Id(type));
        for (const auto& [id, rune] : basic.runes())
            if (!c.GetRuneById(static_cast<int32_t>(id))) refuse("runes", "no rune row " + Id(id));
        // The key is a level and the value carries a row id, and both must exist. An entry with
        // key 5 and id 9 needs a row 9 and some row of Level 5; the two lookups do not ask that
        // these be the same row.
        for (const auto& entry : basic.check_points()) {
            // A copy the predicate can take: a structured binding is not captured before C++20's clang 16.
            const int64_t level = entry.first;
            checkPoint("check_points", entry.second->id());
            if (std::none_of(c.CheckPoint.begin(), c.CheckPoint.end(), [&](const auto& r) { return r.Level == level; }))
                refuse("check_points", "no check point of level " + Id(level));
        }
        for (const auto& [id, star] : basic.star()) checkPoint("star", id);
        // A tower a hero's talent puts in place of another takes the replaced type's level cap; a
        // level tech of its own would be a second cap for one type, which the battle cannot hold.
        const auto levelTech = [&](int32_t type) {
            // A tech without a row is passed over here, since the loop over techs above has
            // already refused it. The first tech that matches both the type and the level action
            // settles the answer.
            for (const auto& [techType, tech] : basic.techs()) {
                const table::TechDefine* row = c.GetTechByTechType(static_cast<int32_t>(techType));
                if (row && row->TowerType == type && row->TechActionType == table::TechActionType::UpgradeTowerLevel)
                    return true;
            }
            return false;
        };
        for (const auto& [id, h] : basic.heroes()) {
            // An unknown hero was refused in the first pass over the heroes, so it is skipped
            // before a battle entry is built from its id.
            if (!c.GetHeroByid(static_cast<int32_t>(id))) continue;
            const BattleInfo::Hero entry(static_cast<int32_t>(id), static_cast<int32_t>(h->level()),
                                         static_cast<int32_t>(h->star()), static_cast<int32_t>(h->skin()), true, &c);
            for (const auto& [talent, on] : entry.heroFeatures) {
                const table::HeroFeatureDefine* feature = c.GetHeroFeatureByid(talent);
                if (on == 0 || !feature) continue;
                for (int32_t action : feature->ActionList) {
                    const table::HeroFeatureActionDefine* a = c.GetHeroFeatureActionByid(action);
                    // The tests for empty lists must stay ahead of the [0] reads below.
                    if (!a || a->HeroFeatureType != table::HeroFeatureType::ReplaceUnit || a->ActionArgs1.empty() ||
                        a->ActionArgs2.empty())
                        continue;
                    // The arguments name tower rows while techs go by type, so both rows are
                    // looked up for their types. The first list gives the replaced tower, the
                    // second the replacing one.
                    const table::TowerDefine* from = c.GetTowerByid(IdOf(a->ActionArgs1[0]));
                    const table::TowerDefine* to = c.GetTowerByid(IdOf(a->ActionArgs2[0]));
                    // Both types need a level tech for a refusal. If the rows have types 11 and
                    // 12, a player with level techs of 11 and 12 is refused, while one with a
                    // level tech of 11 alone passes.
                    if (from && to && levelTech(from->TowerType) && levelTech(to->TowerType))
                        k.refusals.push_back({path, "techs", kReplacedTowerCap,
                                              "hero " + Id(id) + "'s talent " + Id(talent) + " replaces type " +
                                                  Id(from->TowerType) + " by " + Id(to->TowerType) +
                                                  ", and both have a level tech"});
                }
            }
        }
        for (const auto& [id, mail] : t->mails.mails())
            for (const auto& a : mail->attachment()) item("mails", a->id());
    }
    return k.refusals;
}

}  // namespace samplecheck
