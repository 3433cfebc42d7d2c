#include "config/DescMembers.h"

#include "config/DescMembersOf.h"

// The records that description references reach: the rows that own descriptions or that a
// reference's table names, and the nested records of their members. Their members come from the
// generated field walk.

namespace table {
namespace {

template <class... T>
std::unordered_map<std::string_view, const RecordMembers*> MembersOfAll() {
    return {{Fields<T>::kName, &MembersOf<T>()}...};
}

}  // namespace

// The rows that own descriptions are reached through ConfigDescText::Of in other units.
template const RecordMembers& MembersOf<ActiveSkillDefine>();
template const RecordMembers& MembersOf<PassiveSkillDefine>();
template const RecordMembers& MembersOf<HeroFeatureDefine>();
template const RecordMembers& MembersOf<HeroWakeDefine>();
template const RecordMembers& MembersOf<HeroSkinDefine>();
template const RecordMembers& MembersOf<PropDefine>();
template const RecordMembers& MembersOf<RuneDefine>();
template const RecordMembers& MembersOf<ActiveSkillActionDefine>();
template const RecordMembers& MembersOf<PassiveSkillActionDefine>();
template const RecordMembers& MembersOf<BuffDefine>();
template const RecordMembers& MembersOf<HeroFeatureActionDefine>();
template const RecordMembers& MembersOf<HeroWakeActionDefine>();
template const RecordMembers& MembersOf<PropActionDefine>();
template const RecordMembers& MembersOf<RuneActionDefine>();
template const RecordMembers& MembersOf<HeroSkinActionDefine>();

const RecordMembers* MembersByName(std::string_view record) {
    static const std::unordered_map<std::string_view, const RecordMembers*> all =
        MembersOfAll<ActiveSkillDefine, PassiveSkillDefine, HeroFeatureDefine, HeroWakeDefine, HeroSkinDefine,
                     PropDefine, RuneDefine, ActiveSkillActionDefine, PassiveSkillActionDefine, BuffDefine,
                     HeroFeatureActionDefine, HeroWakeActionDefine, PropActionDefine, RuneActionDefine,
                     HeroSkinActionDefine, TargetArgs, BuffArgs, BulletParam, Ref>();
    auto it = all.find(record);
    return it == all.end() ? nullptr : it->second;
}

}  // namespace table
