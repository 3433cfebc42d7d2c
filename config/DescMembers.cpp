#include "config/DescMembers.h"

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
