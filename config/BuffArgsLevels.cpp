/*
 * Turns the comma-separated level texts of a config row into lists, and answers per-level lookups
 * from those lists. FillLevelLists walks the text columns, ParseLevelInts splits each one, and for
 * buffs ParseLevelHundredths then scales the numbers to Fix64. The ByLevel getters read only the
 * lists through GetArg, never the texts, so a row has to be filled before its first lookup and
 * filled again after a text changes. A malformed number stops the fill with a TableFormatError.
 */
#include "config/BuffArgsLevels.h"

#include <string>
#include "base/IntParse.h"

#include "config/DataReader.h"
#include "config/PerLevel.h"

namespace table {
namespace {

// Takes the whole column text beside the piece so that the error shows the full cell, which is
// easier to find in the table than a single bad piece.
int32_t ParsePiece(std::string_view piece, std::string_view text) {
    int32_t value = 0;
    if (base::ParseInt32(piece, value) != base::IntParse::Ok)
        throw TableFormatError("Input string was not in a correct format: '" + std::string(text) + "'");
    return value;
}

}  // namespace

// Dropped empty pieces do not hold a level's place: "10,,20" gives two entries, and 20 becomes the
// second one, not the third. An empty text gives an empty list.
std::vector<int32_t> ParseLevelInts(std::string_view text) {
    std::vector<int32_t> out;
    size_t start = 0;
    // After a trailing comma start equals the size, where substr is still valid and yields an
    // empty piece. The last piece sets start to size + 1, which ends the loop before substr could
    // throw.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        std::string_view piece = text.substr(start, comma - start);
        if (!piece.empty()) out.push_back(ParsePiece(piece, text));
        start = comma + 1;
    }
    return out;
}

// Each number is scaled as an integer, without floating point: 50 becomes raw 2048 (204800 / 100),
// and 60 becomes raw 2457 because 2457.6 is cut.
std::vector<Fix64> ParseLevelHundredths(std::string_view text) {
    std::vector<Fix64> out;
    for (int32_t v : ParseLevelInts(text)) out.push_back(Fix64::FromRaw(HundredthsToRaw(v)));
    return out;
}

namespace {

// Pointers to members, so that one loop can fill every pair on whichever BuffArgs it is given.
struct BuffText {
    std::string BuffArgs::*text;
    std::vector<Fix64> BuffArgs::*list;
};

// Every text column of a buff's arguments with its list (the list of NormalAttackCDRate is
// spelled NoramlAttackCDRateList, as the rest of the game knows it).
const BuffText kBuffTexts[] = {
    {&BuffArgs::PoisonDamage, &BuffArgs::PoisonDamageList},
    {&BuffArgs::AttackPoisonDamage, &BuffArgs::AttackPoisonDamageList},
    {&BuffArgs::Speed, &BuffArgs::SpeedList},
    {&BuffArgs::Range, &BuffArgs::RangeList},
    {&BuffArgs::SkillTriggerProb, &BuffArgs::SkillTriggerProbList},
    {&BuffArgs::AttackRate, &BuffArgs::AttackRateList},
    {&BuffArgs::AttackValue, &BuffArgs::AttackValueList},
    {&BuffArgs::CritRate, &BuffArgs::CritRateList},
    {&BuffArgs::CritDamageRate, &BuffArgs::CritDamageRateList},
    {&BuffArgs::SkillCDRate, &BuffArgs::SkillCDRateList},
    {&BuffArgs::BuffTimeRate, &BuffArgs::BuffTimeRateList},
    {&BuffArgs::DebuffTimeRate, &BuffArgs::DebuffTimeRateList},
    {&BuffArgs::HealRate, &BuffArgs::HealRateList},
    {&BuffArgs::NormalAttackCDRate, &BuffArgs::NoramlAttackCDRateList},
    {&BuffArgs::PDEFRate, &BuffArgs::PDEFRateList},
    {&BuffArgs::MDEFRate, &BuffArgs::MDEFRateList},
    {&BuffArgs::MinAttackValueRate, &BuffArgs::MinAttackValueRateList},
    {&BuffArgs::MaxAttackPropRate, &BuffArgs::MaxAttackPropRateList},
    {&BuffArgs::IgnorePDEFRate, &BuffArgs::IgnorePDEFRateList},
    {&BuffArgs::IgnoreMDEFRate, &BuffArgs::IgnoreMDEFRateList},
    {&BuffArgs::ComboNormalAttackRate, &BuffArgs::ComboNormalAttackRateList},
    {&BuffArgs::ComboSkillRate, &BuffArgs::ComboSkillRateList},
    {&BuffArgs::MissRate, &BuffArgs::MissRateList},
    {&BuffArgs::Shield, &BuffArgs::ShieldList},
    {&BuffArgs::MPRecover, &BuffArgs::MPRecoverList},
    {&BuffArgs::HPRate, &BuffArgs::HPRateList},
    {&BuffArgs::SpeedLimitRate, &BuffArgs::SpeedLimitRateList},
    {&BuffArgs::Knockback, &BuffArgs::KnockbackList},
    {&BuffArgs::ExtraDamage, &BuffArgs::ExtraDamageList},
    {&BuffArgs::Protection, &BuffArgs::ProtectionList},
    {&BuffArgs::HealTower, &BuffArgs::HealTowerList},
};
// Catches a row added or lost without updating the count; it cannot notice a text paired with the
// wrong list.
static_assert(sizeof(kBuffTexts) / sizeof(kBuffTexts[0]) == 31);

}  // namespace

void FillLevelLists(BuffArgs& args) {
    // A text that throws leaves its own list and those after it as they were, while the rows
    // before it are already replaced.
    for (const BuffText& t : kBuffTexts) args.*t.list = ParseLevelHundredths(args.*t.text);
}

// These columns hold plain integers, so they skip the hundredths scaling.
void FillLevelLists(TargetArgs& args) {
    args.R1List = ParseLevelInts(args.R1);
    args.R2List = ParseLevelInts(args.R2);
    args.TagsList = ParseLevelInts(args.Tags);
    args.ExceptTagsList = ParseLevelInts(args.ExceptTags);
    args.TeamList = ParseLevelInts(args.Team);
    args.WidthList = ParseLevelInts(args.Width);
}

// The list is a separate parameter because its name cannot always be pasted from Name:
// NormalAttackCDRate reads NoramlAttackCDRateList. A new buff column needs a line here as well as
// a row in kBuffTexts.
#define BUFF_LEVEL_GETTER(Name, List) \
    Fix64 BuffArgs::Get##Name##ByLevel(int32_t level) const { return GetArg(List, level); }
BUFF_LEVEL_GETTER(PoisonDamage, PoisonDamageList)
BUFF_LEVEL_GETTER(AttackPoisonDamage, AttackPoisonDamageList)
BUFF_LEVEL_GETTER(Speed, SpeedList)
BUFF_LEVEL_GETTER(Range, RangeList)
BUFF_LEVEL_GETTER(SkillTriggerProb, SkillTriggerProbList)
BUFF_LEVEL_GETTER(AttackRate, AttackRateList)
BUFF_LEVEL_GETTER(AttackValue, AttackValueList)
BUFF_LEVEL_GETTER(CritRate, CritRateList)
BUFF_LEVEL_GETTER(CritDamageRate, CritDamageRateList)
BUFF_LEVEL_GETTER(SkillCDRate, SkillCDRateList)
BUFF_LEVEL_GETTER(BuffTimeRate, BuffTimeRateList)
BUFF_LEVEL_GETTER(DebuffTimeRate, DebuffTimeRateList)
BUFF_LEVEL_GETTER(HealRate, HealRateList)
BUFF_LEVEL_GETTER(NormalAttackCDRate, NoramlAttackCDRateList)
BUFF_LEVEL_GETTER(PDEFRate, PDEFRateList)
BUFF_LEVEL_GETTER(MDEFRate, MDEFRateList)
BUFF_LEVEL_GETTER(MinAttackValueRate, MinAttackValueRateList)
BUFF_LEVEL_GETTER(MaxAttackPropRate, MaxAttackPropRateList)
BUFF_LEVEL_GETTER(IgnorePDEFRate, IgnorePDEFRateList)
BUFF_LEVEL_GETTER(IgnoreMDEFRate, IgnoreMDEFRateList)
BUFF_LEVEL_GETTER(ComboNormalAttackRate, ComboNormalAttackRateList)
BUFF_LEVEL_GETTER(ComboSkillRate, ComboSkillRateList)
BUFF_LEVEL_GETTER(MissRate, MissRateList)
BUFF_LEVEL_GETTER(Shield, ShieldList)
BUFF_LEVEL_GETTER(MPRecover, MPRecoverList)
BUFF_LEVEL_GETTER(HPRate, HPRateList)
BUFF_LEVEL_GETTER(SpeedLimitRate, SpeedLimitRateList)
BUFF_LEVEL_GETTER(Knockback, KnockbackList)
BUFF_LEVEL_GETTER(ExtraDamage, ExtraDamageList)
BUFF_LEVEL_GETTER(Protection, ProtectionList)
BUFF_LEVEL_GETTER(HealTower, HealTowerList)
#undef BUFF_LEVEL_GETTER

int32_t TargetArgs::GetR1ByLevel(int32_t level) const { return GetArg(R1List, level); }
int32_t TargetArgs::GetR2ByLevel(int32_t level) const { return GetArg(R2List, level); }
int32_t TargetArgs::GetWidthByLevel(int32_t level) const { return GetArg(WidthList, level); }

}  // namespace table
