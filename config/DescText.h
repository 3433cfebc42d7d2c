#pragma once
// Description texts of skills, weapons, hero features, wakes and skins, battle props and runes.
// A description is a localisation key whose text holds "{0}".."{3}" plus up to four references
// (table::Ref) saying where each number comes from: a row of a table, a member of it (Token), an
// optional member of a nested record (Field), and a display factor.
//
//   config.SetLocalizer([](std::string_view key) { return UILocalize::Get(key); });
//   std::string text = config.GetActiveSkillDesc(1001, 3);   // the level-3 numbers filled in
//
// Until a localiser is set every key shows as itself.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Format.h"
#include "config/ConfigPresets.h"
#include "config/DescMembers.h"

namespace table {

// One display value: absent, or an argument for the formatter.
using DescArg = std::optional<base::FormatArg>;

class ConfigDescText : public ConfigPresets {
public:
    using Localizer = std::function<std::string(std::string_view key)>;
    // The texts the descriptions are localised with: the resource manager installs the client's
    // before it publishes the configuration; without one a key stands for itself.
    void SetLocalizer(Localizer localizer) { m_localizer = std::move(localizer); }
    std::string Localize(std::string_view key) const { return m_localizer ? m_localizer(key) : std::string(key); }

    std::string GetActiveSkillDesc(int32_t skillID, int32_t level) const;
    std::string GetPassiveSkillDesc(int32_t skillID, int32_t level) const;
    std::string GetHeroFeatureDesc(int32_t featureID, int32_t level) const;
    std::string GetHeroWakeDesc(int32_t heroWakeID, int32_t level) const;
    std::string GetFeatureDesc(int32_t featureId) const;
    std::string GetWakeDesc(int32_t wakeid) const;
    std::string GetHeroSkinDesc(int32_t skinId, bool hero) const;
    std::string GetPropDesc(int32_t propId, int32_t level) const;
    std::string GetRuneDesc(int32_t runeId, int32_t level) const;

    // The row that owns a description, with its member table.
    struct Define {
        const void* row = nullptr;
        const RecordMembers* members = nullptr;
    };
    template <class T>
    static Define Of(const T* row) {
        return Define{row, row ? &MembersOf<T>() : nullptr};
    }

    std::string GetRefDesc(Define define, std::string_view desc, const Ref& p1, const Ref& p2, const Ref& p3,
                           const Ref* p4, int32_t level) const;
    // One reference at a level: absent for an empty Token, a missing row or a member that the
    // row does not have.
    RefValue GetValue(Define define, const Ref* r, int32_t level) const;
    // Integers: |trunc((float)v * factor)|; Fix64: |v| as a float times factor in double,
    // rounded to 2 decimals with halves to even, back to float; anything else unchanged.
    static DescArg FormatArg(const RefValue& arg, float factor);

    void GetSkillParms(bool activeSkill, int32_t skillID, int32_t level, DescArg& p1, DescArg& p2, DescArg& p3,
                       DescArg& p4) const;
    void GetActiveSkillParms(int32_t skillID, int32_t level, DescArg& p1, DescArg& p2, DescArg& p3, DescArg& p4) const;
    void GetPassiveSkillParms(int32_t skillID, int32_t level, DescArg& p1, DescArg& p2, DescArg& p3, DescArg& p4) const;
    void GetPropParms(int32_t propID, int32_t level, DescArg& p1, DescArg& p2, DescArg& p3, DescArg& p4) const;
    void GetRuneParms(int32_t runeID, int32_t level, DescArg& p1, DescArg& p2, DescArg& p3, DescArg& p4) const;

    std::vector<std::string> InnerGetWeaponDesc(int32_t skillID, int32_t level) const;
    std::string GetWeaponDesc(int32_t skillID, int32_t level) const;
    std::vector<std::string> InnerGetWeaponUpgradeDesc(int32_t skillID, int32_t level) const;
    std::string GetWeaponUpgradeDesc(int32_t skillID, int32_t level) const;
    std::vector<std::string> InnerGetPropUpgradeDesc(int32_t propID, int32_t level) const;
    std::string GetPropUpgradeDesc(int32_t propID, int32_t level) const;
    std::vector<std::string> InnerGetRuneUpgradeDesc(int32_t runeId, int32_t level) const;
    std::string GetRuneUpgradeDesc(int32_t runeId, int32_t level) const;

private:
    Localizer m_localizer;
    std::vector<std::string> InnerWeaponDesc(int32_t skillID, int32_t level, std::vector<int32_t>& seen) const;
};

}  // namespace table
