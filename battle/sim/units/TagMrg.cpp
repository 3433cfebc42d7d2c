/*
 * Keeps a unit's tags as counts and answers the tag tests that Unit::IsMatchTags runs on a target.
 * Adding and removing change the counts, while the tests ask only whether a tag is present. The
 * team test also reads two static tables shared by all units, one derived from the other.
 */
#include "battle/sim/units/TagMrg.h"

#include <algorithm>
#include <string>

#include "battle/sim/core/BattleLog.h"
#include "config/gen/TableEnums.h"

namespace {

constexpr int32_t T(table::Tag t) { return static_cast<int32_t>(t); }

bool Listed(const std::vector<int32_t>& list, int32_t tag) {
    return std::find(list.begin(), list.end(), tag) != list.end();
}

}  // namespace

const std::map<int32_t, std::vector<int32_t>>& TagMrg::GroupTags() {
    static const std::map<int32_t, std::vector<int32_t>> groups = {
        {1,
         {T(table::Tag::Range), T(table::Tag::Close), T(table::Tag::Machine), T(table::Tag::Mystery),
          T(table::Tag::Support)}},
        {2, {T(table::Tag::Boss), T(table::Tag::Elite), T(table::Tag::Normal), T(table::Tag::Mob)}},
        {3,
         {T(table::Tag::Hero), T(table::Tag::Monster), T(table::Tag::Tower), T(table::Tag::Robber),
          T(table::Tag::OtherHeros)}},
    };
    return groups;
}

const std::map<int32_t, int32_t>& TagMrg::Tag2Group() {
    static const std::map<int32_t, int32_t> tagGroups = [] {
        std::map<int32_t, int32_t> m;
        for (const auto& [group, tags] : GroupTags())
            for (int32_t tag : tags) m.emplace(tag, group);
        return m;
    }();
    return tagGroups;
}

bool TagMrg::HasTags(const std::vector<int32_t>& tags) const {
    for (int32_t tag : tags)
        if (!HasTag(tag)) return false;
    return true;
}

bool TagMrg::HasExceptTags(const std::vector<int32_t>& tags, const Unit* source) const {
    if (Listed(tags, T(table::Tag::Self)) && source == unit) return true;
    for (int32_t tag : tags) {
        if (!HasTag(tag)) continue;
        // TrueSight cancels only the Invisibility exclusion; another listed tag that the unit
        // carries still rules it out.
        if (tag == T(table::Tag::Invisibility) && HasTag(T(table::Tag::TrueSight))) continue;
        return true;
    }
    return false;
}

// Listed tags of one group are alternatives, but each listed group must be met: for {Range, Close,
// Boss} a unit with Close and Boss passes, while one with Close alone fails at Boss. An empty list
// accepts every unit.
bool TagMrg::IsTeam(const std::vector<int32_t>& teams) const {
    for (int32_t tag : teams) {
        if (tag == T(table::Tag::Self) || HasTag(tag)) continue;
        auto g = Tag2Group().find(tag);
        if (g == Tag2Group().end()) {
            // A listed tag outside the groups that the unit lacks: the unit is not of the team.
            BattleLog::Log("team " + std::to_string(tag));
            return false;
        }
        bool found = false;
        for (int32_t member : GroupTags().at(g->second))
            if (HasTag(member) && Listed(teams, member)) {
                found = true;
                break;
            }
        if (!found) return false;
    }
    return true;
}

void TagMrg::AddTags(const std::vector<int32_t>& tags) {
    for (int32_t tag : tags) ++Tags[tag];
}

void TagMrg::RemoveTags(const std::vector<int32_t>& tags) {
    for (int32_t tag : tags) {
        auto it = Tags.find(tag);
        if (it == Tags.end()) continue;
        // The last count erases the entry, because HasTag tests presence and a stored 0 would
        // still read as carried.
        if (it->second == 1)
            Tags.erase(it);
        else
            --it->second;
    }
}

// Drops a tag whatever its count, so a later RemoveTags for it finds nothing to undo.
void TagMrg::CleanTags(const std::vector<int32_t>& tags) {
    for (int32_t tag : tags) Tags.erase(tag);
}
