/*
 * Follows the references of a description to values in the configuration rows and puts them into
 * the localised template. GetValue finds the raw member, FormatArg turns it into a display
 * argument, and GetRefDesc does this for up to four references and formats the result. Weapon and
 * upgrade texts take another way: the Parms methods collect display arguments, these become one
 * text per placeholder, and Assemble fills the template with them. Both ways stop at the first
 * absent value, so a gap in the references hides the ones after it.
 */
#include "config/DescText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "base/Log.h"
#include "config/PerLevel.h"

namespace table {
namespace {

// Math.Round(x, digits) of the runtime: scale, round half to even, scale back.
double RoundHalfEven(double x, int digits) {
    // Any digits value other than 1 counts as 2. With 2 digits 0.125 becomes 12.5, rounds to the
    // even 12 and gives 0.12, while 0.375 becomes 37.5 and gives 0.38.
    const double power = digits == 1 ? 10.0 : 100.0;
    return std::nearbyint(x * power) / power;  // the default rounding mode is to nearest, ties to even
}

// Renders one argument through the formatter itself, so a value joined into a longer text looks as
// it would in a template.
std::string Text(const base::FormatArg& arg) { return base::FormatList("{0}", {arg}); }

bool IsInt(const DescArg& a) { return a && std::holds_alternative<int64_t>(a->value()); }
bool IsFloat(const DescArg& a) { return a && std::holds_alternative<base::FormatArg::Single>(a->value()); }
// Call after IsInt: an absent argument must not be dereferenced, and std::get throws on another
// kind. Narrowing loses nothing for the integers FormatArg makes, which it has limited to 32 bits.
int32_t AsInt(const DescArg& a) { return static_cast<int32_t>(std::get<int64_t>(a->value())); }
float AsFloat(const DescArg& a) { return std::get<base::FormatArg::Single>(a->value()).value; }

// A template formatted with up to four arguments; a template that asks for more than it is given
// shows unformatted rather than failing the screen.
std::string FormatTemplate(const std::string& text, const std::vector<base::FormatArg>& args) {
    try {
        return base::FormatList(text, args);
    } catch (const base::FormatError&) {
        base::LogError("description text does not fit its arguments: " + text);
        return text;
    }
}

// Applies to float differences; integer differences ignore it.
enum class Rounding { None, OneDecimal };

// Pairs the parameters of the current level (c) with those of the next (x). 120 and 135 give
// "120<color=#00ff00>+15</color>"; 120 and 120 give plain "120". The list ends at the first
// position where either side is absent, so the index of a part stays the index of its placeholder.
std::vector<std::string> UpgradeTexts(const DescArg (&c)[4], const DescArg (&x)[4], Rounding rounding) {
    std::vector<std::string> out;
    for (int i = 0; i < 4 && c[i] && x[i]; ++i) {
        const bool ints = IsInt(c[i]) && IsInt(x[i]);
        const bool floats = IsFloat(c[i]) && IsFloat(x[i]);
        // A parameter whose kind differs between the two levels has no difference to show; it ends
        // the list, and the parts before it stand.
        if (c[i]->value().index() != x[i]->value().index()) break;
        bool same = false;
        base::FormatArg d = *x[i];
        if (ints) {
            // 32-bit difference, wrapping like the runtime's unchecked arithmetic.
            const int32_t diff =
                static_cast<int32_t>(static_cast<uint32_t>(AsInt(x[i])) - static_cast<uint32_t>(AsInt(c[i])));
            same = diff == 0;
            d = diff;
        } else if (floats) {
            float diff = AsFloat(x[i]) - AsFloat(c[i]);
            // Rounding comes before the test for zero, so a change too small to show counts as
            // none: from 2.5 to 2.54 the difference 0.04 rounds to 0 and the current value stands
            // alone.
            if (rounding == Rounding::OneDecimal)
                diff = static_cast<float>(RoundHalfEven(static_cast<double>(diff), 1));
            same = diff == 0.0f;
            d = diff;
        }
        out.push_back(same ? Text(*c[i]) : base::Format("{0}<color=#00ff00>+{1}</color>", *c[i], d));
    }
    return out;
}

// Without parts the template comes back unformatted, placeholders included. The arguments are not
// padded here as they are in GetRefDesc, so a template with "{1}" and a single part takes the
// fallback of FormatTemplate. More than four parts give an empty text.
std::string Assemble(const std::string& text, const std::vector<std::string>& parts) {
    if (parts.empty()) return text;
    if (parts.size() > 4) return "";
    std::vector<base::FormatArg> args(parts.begin(), parts.end());
    return FormatTemplate(text, args);
}

}  // namespace

// Works in three steps: choose the row by Table and ID, read Token from it, then read Field if
// Token gave a nested record. The level matters at the end, for per-level lists and texts. An
// empty result means absent, which callers use as the end of their parameters.
RefValue ConfigDescText::GetValue(Define define, const Ref* r, int32_t level) const {
    if (!r || r->Token.empty()) return {};
    Define s = define;
    // Table 0 stays on the row that owns the description. The other numbers are part of the
    // configuration data, so a case must keep its number. A lookup that finds nothing makes Of
    // return a null row and null members, caught below the switch.
    switch (static_cast<int32_t>(r->Table)) {
        case 0: break;
        case 1: s = Of(GetActiveSkillActionByid(r->ID)); break;
        case 2: s = Of(GetPassiveSkillActionByid(r->ID)); break;
        case 3: s = Of(GetPassiveSkillByid(r->ID)); break;
        case 4: s = Of(GetActiveSkillByid(r->ID)); break;
        case 5: s = Of(GetBuffByid(r->ID)); break;
        case 6: s = Of(GetHeroFeatureActionByid(r->ID)); break;
        case 7: s = Of(GetHeroWakeActionByid(r->ID)); break;
        case 8: s = Of(GetPropById(r->ID)); break;
        case 9: s = Of(GetPropActionById(r->ID)); break;
        case 10: s = Of(GetRuneActionById(r->ID)); break;
        case 11: s = Of(GetHeroSkinActionByid(r->ID)); break;
        default: base::LogError("r.table is unknow"); break;
    }
    // A missing row was logged by its lookup; it has no value.
    if (!s.row || !s.members) return {};
    auto member = s.members->fields.find(r->Token);
    if (member == s.members->fields.end()) return {};
    RefValue value = member->second(s.row);
    if (!r->Field.empty()) {
        // Field needs a nested record to look into; on any other kind of value the reference is
        // absent.
        const RecordRef* nested = std::get_if<RecordRef>(&value);
        if (!nested) return {};
        // From here s is the nested record, because the text getter further down is searched in
        // its table and called on its address. Both pointers are copied out of value before the
        // assignment below replaces it and leaves nested dangling.
        s = Define{nested->record, nested->members};
        auto field = s.members->fields.find(r->Field);
        if (field == s.members->fields.end()) return {};
        value = field->second(s.row);
    }
    // GetArg reduces the list to a single value for the level; FormatArg has no display for a
    // whole Fix64 list.
    if (const auto* perLevel = std::get_if<std::vector<Fix64>>(&value)) return GetArg(*perLevel, level);
    if (std::holds_alternative<std::string>(value)) {
        // A text column answers through its per-level getter ("Get" + Field + "ByLevel").
        auto getter = s.members->byLevel.find("Get" + r->Field + "ByLevel");
        // For Field "Speed" the name is "GetSpeedByLevel". A text without such a getter is absent;
        // the raw column text is not returned.
        if (getter == s.members->byLevel.end()) return {};
        return getter->second(s.row, level);
    }
    // The remaining kinds do not depend on the level. A nested record reached without a Field also
    // leaves here, and FormatArg shows it as "System.Object".
    return value;
}

// Absent in, absent out; any other value gives an argument. The factor acts on integers and Fix64
// values, while floats, booleans and texts ignore it.
DescArg ConfigDescText::FormatArg(const RefValue& arg, float factor) {
    return std::visit(
        [&](const auto& v) -> DescArg {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return std::nullopt;
            } else if constexpr (std::is_same_v<T, int32_t>) {
                // The sign is dropped after scaling: -7 with factor 0.5 gives -3.5, truncates to
                // -3 and shows 3.
                const float t = static_cast<float>(v) * factor;
                // Truncation toward zero; a product outside Int32 (or not a number) takes the
                // runtime's x86 answer, Int32.MinValue, rather than undefined behaviour.
                int64_t truncated = std::numeric_limits<int32_t>::min();
                if (std::isfinite(t) && std::fabs(t) < 2147483648.0f) truncated = static_cast<int64_t>(t);
                // The absolute value is taken in 64 bits because that of Int32.MinValue does not
                // fit in 32. It becomes 2147483648 and is capped to 2147483647, so an out-of-range
                // product shows as the largest integer.
                return base::FormatArg(static_cast<int32_t>(std::min<int64_t>(std::llabs(truncated), INT32_MAX)));
            } else if constexpr (std::is_same_v<T, Fix64>) {
                // The raw value counts 4096ths: raw 6144 is 1.5 and shows 150 with factor 100. The
                // sign is dropped before scaling here, so unlike the integer case a negative
                // factor gives a negative result.
                const float a = static_cast<float>(Fix64::Abs(v).RawValue()) / 4096.0f;
                const double x = static_cast<double>(factor) * static_cast<double>(a);
                return base::FormatArg(static_cast<float>(RoundHalfEven(x, 2)));
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, bool> ||
                                 std::is_same_v<T, std::string>) {
                return base::FormatArg(v);
            } else if constexpr (std::is_same_v<T, std::vector<int32_t>>) {
                std::string text;
                // Joined with commas and no spaces: 1, 2 and 3 show as "1,2,3".
                for (int32_t e : v) text += (text.empty() ? "" : ",") + std::to_string(e);
                return base::FormatArg(text);
            } else if constexpr (std::is_same_v<T, OtherValue>) {
                return base::FormatArg(v.text);
            } else {
                return base::FormatArg(std::string("System.Object"));
            }
        },
        arg);
}

std::string ConfigDescText::GetRefDesc(Define define, std::string_view desc, const Ref& p1, const Ref& p2,
                                       const Ref& p3, const Ref* p4, int32_t level) const {
    std::string text = Localize(desc);
    // A description without a first reference is plain text and skips the formatter, so braces in
    // it stay as written.
    if (p1.Token.empty()) return text;
    // All four places start as empty text, so a placeholder without a value disappears instead of
    // failing the format: "{0}/{1}" with the single value 3 gives "3/".
    std::vector<base::FormatArg> args(4, base::FormatArg(""));
    const Ref* refs[4] = {&p1, &p2, &p3, p4};
    for (int i = 0; i < 4; ++i) {
        RefValue v = GetValue(define, refs[i], level);
        // This also ends the loop for a null p4, which GetValue answers as absent, before
        // refs[i]->Factor would be read through it.
        if (std::holds_alternative<std::monostate>(v)) break;
        DescArg shown = FormatArg(v, refs[i]->Factor);
        if (shown) args[static_cast<size_t>(i)] = *shown;
    }
    return FormatTemplate(text, args);
}

// A missing row: its lookup has written the miss line; the description is the empty text.
std::string ConfigDescText::GetActiveSkillDesc(int32_t skillID, int32_t level) const {
    const ActiveSkillDefine* d = GetActiveSkillByid(skillID);
    return d ? GetRefDesc(Of(d), d->Desc, d->DescP1, d->DescP2, d->DescP3, &d->DescP4, level) : "";
}

// A passive skill supplies three references; the null fourth leaves "{3}" empty.
std::string ConfigDescText::GetPassiveSkillDesc(int32_t skillID, int32_t level) const {
    const PassiveSkillDefine* d = GetPassiveSkillByid(skillID);
    return d ? GetRefDesc(Of(d), d->Desc, d->DescP1, d->DescP2, d->DescP3, nullptr, level) : "";
}

std::string ConfigDescText::GetHeroFeatureDesc(int32_t featureID, int32_t level) const {
    const HeroFeatureDefine* d = GetHeroFeatureByid(featureID);
    return d ? GetRefDesc(Of(d), d->Desc, d->DescP1, d->DescP2, d->DescP3, nullptr, level) : "";
}

std::string ConfigDescText::GetHeroWakeDesc(int32_t heroWakeID, int32_t level) const {
    const HeroWakeDefine* d = GetHeroWakeByid(heroWakeID);
    return d ? GetRefDesc(Of(d), d->Desc, d->DescP1, d->DescP2, d->DescP3, nullptr, level) : "";
}

// Reads the same row as GetHeroFeatureDesc but at the fixed level 1, and passes the third
// reference again as the fourth, so "{3}" repeats "{2}" here and is empty there.
std::string ConfigDescText::GetFeatureDesc(int32_t featureId) const {
    const HeroFeatureDefine* d = GetHeroFeatureByid(featureId);
    return d ? GetRefDesc(Of(d), d->Desc, d->DescP1, d->DescP2, d->DescP3, &d->DescP3, 1) : "";
}

// The level-1 counterpart of GetHeroWakeDesc, with the third reference filling "{3}" as in
// GetFeatureDesc.
std::string ConfigDescText::GetWakeDesc(int32_t wakeid) const {
    const HeroWakeDefine* d = GetHeroWakeByid(wakeid);
    return d ? GetRefDesc(Of(d), d->Desc, d->DescP1, d->DescP2, d->DescP3, &d->DescP3, 1) : "";
}

// The id is searched as an item id of the skin. The flag chooses between two complete sets in the
// same row, Desc with its four references or TDesc with its own four; a text must not be combined
// with the references of the other set.
std::string ConfigDescText::GetHeroSkinDesc(int32_t skinId, bool hero) const {
    const HeroSkinDefine* d = GetHeroSkinByItemId(skinId);
    if (!d) return "";
    if (hero) return GetRefDesc(Of(d), d->Desc, d->DescP1, d->DescP2, d->DescP3, &d->DescP4, 1);
    return GetRefDesc(Of(d), d->TDesc, d->TDescP1, d->TDescP2, d->TDescP3, &d->TDescP4, 1);
}

std::string ConfigDescText::GetPropDesc(int32_t propId, int32_t level) const {
    const PropDefine* d = GetPropById(propId);
    return d ? GetRefDesc(Of(d), d->Des, d->DesP1, d->DesP2, d->DesP3, &d->DesP4, level) : "";
}

std::string ConfigDescText::GetRuneDesc(int32_t runeId, int32_t level) const {
    const RuneDefine* d = GetRuneById(runeId);
    return d ? GetRefDesc(Of(d), d->Des, d->DesP1, d->DesP2, d->DesP3, &d->DesP4, level) : "";
}

void ConfigDescText::GetSkillParms(bool activeSkill, int32_t skillID, int32_t level, DescArg& p1, DescArg& p2,
                                   DescArg& p3, DescArg& p4) const {
    // Cleared first, so a missing row leaves all four absent whatever the caller passed in, and p4
    // stays absent for a passive skill.
    p1 = p2 = p3 = p4 = std::nullopt;
    // Each reference is resolved by itself, so an absent one does not stop those after it. Ending
    // at the gap is left to the code that uses the parameters.
    auto one = [&](Define d, const Ref& r) { return FormatArg(GetValue(d, &r, level), r.Factor); };
    if (activeSkill) {
        const ActiveSkillDefine* d = GetActiveSkillByid(skillID);
        if (!d) return;
        p1 = one(Of(d), d->DescP1);
        p2 = one(Of(d), d->DescP2);
        p3 = one(Of(d), d->DescP3);
        p4 = one(Of(d), d->DescP4);
    } else {
        const PassiveSkillDefine* d = GetPassiveSkillByid(skillID);
        if (!d) return;
        p1 = one(Of(d), d->DescP1);
        p2 = one(Of(d), d->DescP2);
        p3 = one(Of(d), d->DescP3);
    }
}

void ConfigDescText::GetActiveSkillParms(int32_t skillID, int32_t level, DescArg& p1, DescArg& p2, DescArg& p3,
                                         DescArg& p4) const {
    GetSkillParms(true, skillID, level, p1, p2, p3, p4);
}

void ConfigDescText::GetPassiveSkillParms(int32_t skillID, int32_t level, DescArg& p1, DescArg& p2, DescArg& p3,
                                          DescArg& p4) const {
    GetSkillParms(false, skillID, level, p1, p2, p3, p4);
}

namespace {

// The four description parameters of a battle item or rune row at `level`; all absent without a row.
template <class Row>
void RowParms(const ConfigDescText& config, const Row* d, int32_t level, DescArg& p1, DescArg& p2, DescArg& p3,
              DescArg& p4) {
    p1 = p2 = p3 = p4 = std::nullopt;
    if (!d) return;
    // Of(d) needs the member table of Row. Those of props and runes are instantiated in
    // config/DescMembers.cpp; another row type used here has to be instantiated as well.
    auto one = [&](const Ref& r) {
        return ConfigDescText::FormatArg(config.GetValue(ConfigDescText::Of(d), &r, level), r.Factor);
    };
    p1 = one(d->DesP1);
    p2 = one(d->DesP2);
    p3 = one(d->DesP3);
    p4 = one(d->DesP4);
}

}  // namespace

void ConfigDescText::GetPropParms(int32_t propID, int32_t level, DescArg& p1, DescArg& p2, DescArg& p3,
                                  DescArg& p4) const {
    RowParms(*this, GetPropById(propID), level, p1, p2, p3, p4);
}

void ConfigDescText::GetRuneParms(int32_t runeID, int32_t level, DescArg& p1, DescArg& p2, DescArg& p3,
                                  DescArg& p4) const {
    RowParms(*this, GetRuneById(runeID), level, p1, p2, p3, p4);
}

std::vector<std::string> ConfigDescText::InnerGetWeaponDesc(int32_t skillID, int32_t level) const {
    // A fresh list per call: it records the skills of this one upgrade chain.
    std::vector<int32_t> seen;
    return InnerWeaponDesc(skillID, level, seen);
}

// Lists the values of a skill with those of its upgrades appended, all at the same level. If a
// skill with 10 and 5 upgrades to one with 20 and 8, the result is "10/20" and "5/8"; a third
// skill with 30 and 9 makes it "10/20/30" and "5/8/9".
std::vector<std::string> ConfigDescText::InnerWeaponDesc(int32_t skillID, int32_t level,
                                                         std::vector<int32_t>& seen) const {
    DescArg p[4];
    int32_t next = 0;
    // The row pointers below are used without a null check, which relies on the Contain call
    // before them. An id present in both tables is taken as an active skill.
    if (ContainActiveSkill(skillID)) {
        GetActiveSkillParms(skillID, level, p[0], p[1], p[2], p[3]);
        next = GetActiveSkillByid(skillID)->UpgradeTo;
    } else if (ContainPassiveSkill(skillID)) {
        GetPassiveSkillParms(skillID, level, p[0], p[1], p[2], p[3]);
        next = GetPassiveSkillByid(skillID)->UpgradeTo;
    } else {
        return {""};
    }
    // Recorded before the chain is followed, so a skill that names itself as its upgrade is caught
    // too.
    seen.push_back(skillID);
    std::vector<std::string> out;
    for (const DescArg& a : p) {
        // Skipping the gap instead would move later values to the placeholders of earlier ones.
        if (!a) break;
        out.push_back(Text(*a));
    }
    // Zero or a negative UpgradeTo ends the chain.
    if (next > 0) {
        // An upgrade chain that comes back to a skill already listed is broken data: the chain
        // ends there instead of recursing forever.
        if (std::find(seen.begin(), seen.end(), next) != seen.end()) {
            base::LogError("upgrade chain of skill " + std::to_string(skillID) + " returns to skill " +
                           std::to_string(next));
            return out;
        }
        std::vector<std::string> chain = InnerWeaponDesc(next, level, seen);
        // The skill that was asked for fixes the number of parts: extra values of the upgrade are
        // dropped, and a part without a counterpart stays as it is. The entries of chain already
        // hold the rest of the chain joined with slashes.
        for (size_t i = 0; i < out.size() && i < chain.size(); ++i) out[i] += "/" + chain[i];
    }
    return out;
}

namespace {
// Tests active before passive, as InnerWeaponDesc does, so that the template and its values come
// from the same row. An id in neither table gives an empty template.
template <class Config>
std::string WeaponTemplate(const Config& c, int32_t skillID) {
    if (c.ContainActiveSkill(skillID)) return c.Localize(c.GetActiveSkillByid(skillID)->Desc);
    if (c.ContainPassiveSkill(skillID)) return c.Localize(c.GetPassiveSkillByid(skillID)->Desc);
    return "";
}
}  // namespace

std::string ConfigDescText::GetWeaponDesc(int32_t skillID, int32_t level) const {
    return Assemble(WeaponTemplate(*this, skillID), InnerGetWeaponDesc(skillID, level));
}

// Compares two levels of one skill and does not follow UpgradeTo. The kind of skill is settled
// once, so both levels read the same table. No highest level is checked here: the result at level
// + 1 depends on what the per-level lookups return for it.
std::vector<std::string> ConfigDescText::InnerGetWeaponUpgradeDesc(int32_t skillID, int32_t level) const {
    const bool active = ContainActiveSkill(skillID);
    if (!active && !ContainPassiveSkill(skillID)) return {""};
    DescArg c[4], x[4];
    GetSkillParms(active, skillID, level, c[0], c[1], c[2], c[3]);
    GetSkillParms(active, skillID, level + 1, x[0], x[1], x[2], x[3]);
    return UpgradeTexts(c, x, Rounding::None);
}

std::string ConfigDescText::GetWeaponUpgradeDesc(int32_t skillID, int32_t level) const {
    return Assemble(WeaponTemplate(*this, skillID), InnerGetWeaponUpgradeDesc(skillID, level));
}

namespace {

using ParmsOf = void (ConfigDescText::*)(int32_t id, int32_t level, DescArg&, DescArg&, DescArg&, DescArg&) const;

// The upgrade parts of a battle item or rune: each of its parameters at `level` beside its change at
// the next level; {""} for an id the index lacks.
template <class Index>
std::vector<std::string> UpgradeParts(const ConfigDescText& config, const Index& index, ParmsOf parms, int32_t id,
                                      int32_t level, Rounding rounding) {
    // Tested before the parameters are read, so an unknown id returns without a row lookup.
    if (!index.count(id)) return {""};
    // The getter in parms must read the same table as index; otherwise the id would be checked
    // against one table and read from another.
    DescArg c[4], x[4];
    (config.*parms)(id, level, c[0], c[1], c[2], c[3]);
    (config.*parms)(id, level + 1, x[0], x[1], x[2], x[3]);
    return UpgradeTexts(c, x, rounding);
}

// The row's description (empty for a row the index lacks) with its upgrade parts filled in.
template <class Index>
std::string UpgradeDesc(const ConfigDescText& config, const Index& index, int32_t id,
                        const std::vector<std::string>& parts) {
    // Searches the index directly, so an unknown id gives an empty template. Together with the
    // single empty part from UpgradeParts this comes out as an empty text.
    auto it = index.find(id);
    return Assemble(it == index.end() ? "" : config.Localize(it->second->Des), parts);
}

}  // namespace

std::vector<std::string> ConfigDescText::InnerGetPropUpgradeDesc(int32_t propID, int32_t level) const {
    return UpgradeParts(*this, _PropById, &ConfigDescText::GetPropParms, propID, level, Rounding::None);
}

std::string ConfigDescText::GetPropUpgradeDesc(int32_t propID, int32_t level) const {
    return UpgradeDesc(*this, _PropById, propID, InnerGetPropUpgradeDesc(propID, level));
}

// Runes round a float change to one decimal, while props show it as computed. From 1.25 to 1.5 the
// change is 0.25, which scales to 2.5, rounds to the even 2 and shows as +0.2. The current value
// in front keeps the two decimals FormatArg gave it.
std::vector<std::string> ConfigDescText::InnerGetRuneUpgradeDesc(int32_t runeId, int32_t level) const {
    return UpgradeParts(*this, _RuneById, &ConfigDescText::GetRuneParms, runeId, level, Rounding::OneDecimal);
}

// The parts and the template must come from the same index and id, since the parts are matched to
// the placeholders by position alone.
std::string ConfigDescText::GetRuneUpgradeDesc(int32_t runeId, int32_t level) const {
    return UpgradeDesc(*this, _RuneById, runeId, InnerGetRuneUpgradeDesc(runeId, level));
}

}  // namespace table
