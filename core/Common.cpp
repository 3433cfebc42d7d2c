/*
 * Stateless helpers shared by screens and game logic: the default language of a first start, text
 * keys and sprite names, price and version handling, and conversions of server records and config
 * text. Most are pure functions of their arguments; the rest read the channel setting or go
 * through the Lua, UI or config managers, and fall back to an empty, null or zero result when that
 * manager is absent. Small parsers in the unnamed namespaces carry the shared work, ParseFloat
 * serving both prices and vectors.
 */
#include "core/Common.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

#include "base/AsciiCase.h"
#include "base/Format.h"
#include "base/IntParse.h"
#include "base/Log.h"
#include "base/TextEscape.h"
#include "base/TextSplit.h"
#include "config/gen/TableRecords.h"
#include "core/LuaManager.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/Asset.h"
#include "engine/SystemInfo.h"
#include "protocol/player/markets.h"
#include "protocol/player/possessions.h"

namespace {

// A channel without a case of its own, HXLA among them, starts in English.
LanguageType ChannelDefault(ChannelType channel) {
    switch (channel) {
        case ChannelType::KelpraHTM_Android:
        case ChannelType::KelpraHTM_Ios: return LanguageType::hk;
        case ChannelType::Japan_Android:
        case ChannelType::Japan_Ios: return LanguageType::ja;
        case ChannelType::Lan:
        case ChannelType::Kelpra_Android:
        case ChannelType::Kelpra_Ios:
        case ChannelType::Tavro_Android:
        case ChannelType::Tavro_Ios: return LanguageType::cn;
        default: return LanguageType::en;
    }
}

}  // namespace

// The system language decides only for the four languages listed in the switch, which give English
// on every channel. Any other known language gives way to the channel: a French system on
// Japan_Android starts in ja.
LanguageType Common::GetDefaultByOmbrelLanguage() {
    using engine::SystemLanguage;
    const SystemLanguage language = engine::SystemInfo::Current().systemLanguage;
    base::LogInfo("系统语言:" + engine::SystemLanguageName(language));
    const auto value = static_cast<int32_t>(language);
    // Values outside the engine's list are settled here, so they get English and not the channel's
    // default.
    if (value < 0 || value >= engine::kSystemLanguageCount) return LanguageType::en;
    switch (language) {
        case SystemLanguage::Czech:
        case SystemLanguage::Danish:
        case SystemLanguage::Polish:
        case SystemLanguage::Romanian: return LanguageType::en;
        default: return ChannelDefault(Setting::ChannelType);
    }
}

LanguageType Common::GetDefaultByLanguageCode() {
    // Asked only here, when a first start needs the default.
    const std::string asked = PublisherLanguageCode ? PublisherLanguageCode->LanguageCode() : std::string();
    base::LogInfo("LanguageType codeStr" + base::EscapeText(asked));
    // Lower case first, because all the tests below compare with lower-case codes: "zh-Hant-HK"
    // must match "zh-hant".
    const std::string code = base::AsciiLower(asked);
    for (std::string_view latin : {"en", "es", "fr", "it", "nl", "pt", "ru", "de", "tr", "th"})
        if (code.starts_with(latin)) return LanguageType::en;
    if (code.starts_with("ja")) return LanguageType::ja;
    if (code.starts_with("ko")) return LanguageType::en;
    // Also catches the empty code, which is what a missing PublisherLanguageCode yields.
    if (!code.starts_with("zh")) return LanguageType::en;
    // The script is tested before the region, so "zh-Hans-HK" gives cn although "zh-hk" alone
    // gives hk. Chinese codes that match none of these tests, such as "zh-mo" or plain "zh", end
    // as tw.
    if (code == "zh-hans" || code == "zh-cn" || code.find("zh-hans") != std::string::npos) return LanguageType::cn;
    if (code == "zh-hant" || code == "zh-tw" || code.find("zh-hant") != std::string::npos) return LanguageType::hk;
    if (code == "zh-hk") return LanguageType::hk;
    return LanguageType::tw;
}

// The Tavro channels go by the publisher's language code; the others go by the system language and
// the channel.
LanguageType Common::GetDefaultLanguage() {
    if (Setting::ChannelType == ChannelType::Tavro_Android || Setting::ChannelType == ChannelType::Tavro_Ios)
        return GetDefaultByLanguageCode();
    return GetDefaultByOmbrelLanguage();
}

// ---- texts, keys and sprites -------------------------------------------------------------

namespace {

std::string Key(std::string_view key) { return Corvane::UILocalize::Get(key); }

std::string TwoDigits(int32_t v) { return base::Format("{0:00}", v); }

}  // namespace

// Shows at most two units, the largest first, with the second padded to two digits. 90061 seconds
// is 1 day and 3661 seconds, shown as 1 D 01 H; 3725 is 1 H 02 M; 125 is 2 M 05 S, or just 2 M
// with hidden_second. Negative times count as 0.
std::string Common::TimeShow(int32_t time, bool hidden_second) {
    if (time < 0) time = 0;
    const int32_t d = time / 86400;
    const int32_t r = time % 86400;
    const int32_t h = r / 3600;
    const int32_t m = (r % 3600) / 60;
    const int32_t s = r % 60;
    if (time >= 86400) return std::to_string(d) + Key("D") + TwoDigits(h) + Key("H");
    if (r >= 3600) return std::to_string(h) + Key("H") + TwoDigits(m) + Key("M");
    // Comes before the hidden_second test, so a time under a minute still shows its seconds and
    // not "0" minutes.
    if (r < 60) return std::to_string(s) + Key("S");
    if (hidden_second) return std::to_string(m) + Key("M");
    return std::to_string(m) + Key("M") + TwoDigits(s) + Key("S");
}

std::string Common::GetMonsterTypeKey(table::MonsterType monster_type) {
    switch (monster_type) {
        case table::MonsterType::boss: return "Fight_Tip_Monster_LV4";
        case table::MonsterType::elite: return "Fight_Tip_Monster_LV3";
        case table::MonsterType::normal: return "Fight_Tip_Monster_LV2";
        case table::MonsterType::mob: return "Fight_Tip_Monster_LV1";
        default: break;
    }
    // An undeclared number shows as its number, as an enumeration's name does.
    const char* name = table::EnumName(monster_type);
    return name ? name : std::to_string(static_cast<int32_t>(monster_type));
}

std::string Common::GetMonsterAirKey(int32_t code) {
    return code == 0 ? "Fight_Tip_Monster_Landforce" : "Fight_Tip_Monster_Airforce";
}

std::string Common::GetTowerAirKey(int32_t code) {
    if (code == 0) return "Fight_Tip_Tower_Myself";
    // Every code other than 0 and 1, negative ones included, takes the last key.
    return code == 1 ? "Fight_Tip_Tower_land" : "Fight_Tip_Tower_Intheair";
}

std::string Common::GetHeroAirKey(int32_t code) {
    if (code == 0) return "Fight_Tip_Tower_Myself";
    return code == 1 ? "Fight_Tip_Hero_land" : "Fight_Tip_Hero_Intheair";
}

std::string Common::GetDifficultKey(int32_t dif) { return "Pve_Lv_" + std::to_string(dif); }

std::string Common::GetAttackSprite(table::DamageType type) {
    switch (type) {
        case table::DamageType::Physic: return "info_att1";
        case table::DamageType::Magic: return "info_att2";
        case table::DamageType::Real:
        case table::DamageType::None: return "info_att3";
        default: return "";
    }
}

// Takes the damage type as a plain number. The range is checked before the cast, so a number
// outside 0 to 3 gives the empty name.
std::string Common::GetAttackSpriteOfAttribute(int32_t battleAttribute) {
    if (battleAttribute < 0 || battleAttribute > 3) return "";
    return GetAttackSprite(static_cast<table::DamageType>(battleAttribute));
}

// The enumeration's number is part of the sprite name here and of the text key below, so
// renumbering TowerStyle would point both at other resources.
std::string Common::GetTowerStyleSprite(table::TowerStyle tower_style) {
    return "type" + std::to_string(static_cast<int32_t>(tower_style));
}

std::string Common::GetTowerStyleTextKey(table::TowerStyle tower_style) {
    return "Tech_Type" + std::to_string(static_cast<int32_t>(tower_style));
}

// The limits are raw fixed-point numbers with 4096 to the unit, the scale GetAttackSpeedTextKey
// divides by. They lie at about 0.55, 0.85, 1.15 and 1.45, so a speed of 1.0 (raw 4096) falls in
// the third band. The tests must run from the highest limit down, as each one checks only its
// lower edge. Negative values give the empty key.
std::string Common::GetMoveSpeedTextKey(Fix64 value) {
    const int64_t raw = value.RawValue();
    if (raw >= 5939) return "Fight_Tip_MoveSpeed5";
    if (raw >= 4710) return "Fight_Tip_MoveSpeed4";
    if (raw >= 3481) return "Fight_Tip_MoveSpeed3";
    if (raw >= 2252) return "Fight_Tip_MoveSpeed2";
    if (raw >= 0) return "Fight_Tip_MoveSpeed1";
    return "";
}

std::string Common::GetAttackSpeedTextKey(Fix64 value) {
    const double v = static_cast<double>(static_cast<float>(value.RawValue()) * (1.0f / 4096.0f));
    // Rounding to one decimal with halves to even, on the decimal value.
    const double rounded = std::nearbyint(v * 10.0) / 10.0;
    return base::ToText(rounded);
}

std::shared_ptr<engine::Sprite> Common::GetFlagSprite(CountryCode flag) {
    if (!UIManager::Instance) return nullptr;
    // A value without a name prints as its number, which names no sprite.
    const int32_t value = static_cast<int32_t>(flag);
    const std::optional<std::string_view> name = CountryCodeName(value);
    return UIManager::Instance->GetSprite(name ? base::AsciiLower(*name) : std::to_string(value));
}

// ---- prices -----------------------------------------------------------------------------

namespace {

// The first run of digits with an optional point and more digits ("\d+\.?\d*").
bool NextNumber(std::string_view text, size_t from, size_t& start, size_t& length) {
    // start and length are written only when a number is found; on false they keep their old
    // values. A sign is not part of the number.
    size_t i = from;
    while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size()) return false;
    start = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    // The point is taken even when no digit follows, so "5." has length 2. ParseFloat allows for
    // that.
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    }
    length = i - start;
    return true;
}

bool ParseFloat(std::string_view text, float& out) {
    text = base::TrimBlanks(text);
    if (text.empty()) return false;
    if (text.back() == '.') text.remove_suffix(1);  // "5." reads as 5
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out, std::chars_format::fixed);
    // The whole text must be used up: "1.5x" fails, and so does "1e5", because the fixed format
    // stops at the exponent.
    return ec == std::errc() && ptr == end;
}

}  // namespace

// Works back from a discounted price to the full one, where discount is the percentage still paid:
// "$4.99" at 50 gives 4.99 / 50 * 100 = 9.98, shown as "$9.98". Text around the numbers, such as a
// currency sign, is kept. A text without a readable number comes back unchanged.
std::string Common::PayDiscount(std::string_view pay, int32_t discount) {
    // A discount of 0 would divide by zero: such an offer shows its price as it stands.
    if (discount == 100 || discount == 0) return std::string(pay);
    size_t start = 0;
    size_t length = 0;
    if (!NextNumber(pay, 0, start, length)) return std::string(pay);
    float first = 0;
    if (!ParseFloat(pay.substr(start, length), first)) return std::string(pay);
    const float x = first / static_cast<float>(discount) * 100.0f;
    const std::string shown = base::Format("{0:0.###}", x);
    std::string out;
    size_t at = 0;
    // The scan starts again from the front, since the first search only served to work out the
    // figure. Each turn moves past the number it found, so the loop ends.
    while (NextNumber(pay, at, start, length)) {
        out.append(pay.substr(at, start - at));
        out += shown;
        at = start + length;
    }
    out.append(pay.substr(at));
    return out;
}

// A failed calculation reads as 0 here, the same as a cost of 0. Callers that must tell the two
// apart use the Try form.
int32_t Common::TimeToCrystal(int32_t time, int32_t code) { return TryTimeToCrystal(time, code).value_or(0); }

int32_t Common::GemStoneCostCrystal(int32_t gemStoneNum) { return TryGemStoneCostCrystal(gemStoneNum).value_or(0); }

// The cost comes from the Lua config function of the name given below. An empty result stands for
// both a missing manager and a failed call, and each is logged.
std::optional<int32_t> Common::TryTimeToCrystal(int32_t time, int32_t code) {
    if (!LuaManager::Instance) {
        base::LogError("TimeToCrystal: no Lua manager");
        return std::nullopt;
    }
    auto result = LuaManager::Instance->ConfigCallResult("TimeCostCrystal", {int64_t{time}, int64_t{code}}, 0);
    if (!result) {
        base::LogError("TimeCostCrystal: " + result.Error());
        return std::nullopt;
    }
    return *result;
}

std::optional<int32_t> Common::TryGemStoneCostCrystal(int32_t gemStoneNum) {
    if (!LuaManager::Instance) {
        base::LogError("GemStoneCostCrystal: no Lua manager");
        return std::nullopt;
    }
    auto result = LuaManager::Instance->ConfigCallResult("GemStoneCostCrystal", {int64_t{gemStoneNum}}, 1);
    if (!result) {
        base::LogError("GemStoneCostCrystal: " + result.Error());
        return std::nullopt;
    }
    return *result;
}

// ---- versions, conversions, vectors, ordering ---------------------------------------------

bool Common::CompareVersion(std::string_view old_version, std::string_view new_version) {
    // True only when the old version is lower, comparing part by part as numbers: "1.9.0" is below
    // "1.10.0" because 9 < 10, which a text comparison would get wrong. Equal versions give false,
    // and so do versions with different numbers of parts, such as "1.2" and "1.2.1".
    const auto olds = base::Split(old_version, '.');
    const auto news = base::Split(new_version, '.');
    if (olds.size() != news.size()) return false;
    for (size_t i = 0; i < olds.size(); ++i) {
        int32_t a = 0;
        int32_t b = 0;
        // A part that is no valid number counts as 0, so "1.x" compares like "1.0".
        if (base::ParseInt32(olds[i], a) != base::IntParse::Ok) a = 0;
        if (base::ParseInt32(news[i], b) != base::IntParse::Ok) b = 0;
        if (a != b) return a < b;
    }
    return false;
}

// A null list gives an empty result. Null entries are skipped, so positions in the result need not
// match those in the input.
std::vector<ItemModel> Common::ConvertToItemModels(const ItemRecords* items) {
    std::vector<ItemModel> out;
    if (!items) return out;
    for (const auto& item : *items) {
        if (!item) continue;
        out.emplace_back(static_cast<int32_t>(item->id()), static_cast<int32_t>(item->count()));
    }
    return out;
}

std::vector<::Chest> Common::ConverToChestList(const ChestRecords* chests) {
    std::vector<::Chest> out;
    if (!chests) return out;
    for (const auto& chest : *chests) {
        if (!chest) continue;
        ::Chest c;
        c.id = static_cast<int32_t>(chest->id());
        c.items = ConvertToItemModels(&chest->items());
        out.push_back(std::move(c));
    }
    return out;
}

namespace {

// Reads "(1, 2.5)" into N numbers by dropping the brackets and splitting at commas. Missing or
// unreadable pieces become 0 and pieces beyond N are ignored, so as three numbers that text gives
// 1, 2.5 and 0.
template <size_t N>
std::array<float, N> ParseVector(std::string_view value) {
    std::string plain;
    for (char c : value)
        if (c != '(' && c != ')') plain += c;
    const auto pieces = base::Split(plain, ',');
    std::array<float, N> out{};
    for (size_t i = 0; i < N && i < pieces.size(); ++i) {
        float v = 0;
        out[i] = ParseFloat(pieces[i], v) ? v : 0.0f;
    }
    return out;
}

// Returns the keys ordered by their values, largest first when bigger is set. It works on a copy,
// so the map keeps its own order.
template <class K, class V>
std::vector<K> SortByValue(const base::OrderedMap<K, V>& param, bool bigger) {
    std::vector<std::pair<K, V>> items(param.begin(), param.end());
    // Swap the first adjacent pair out of order, then look again from the front: stable.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (size_t i = 0; i + 1 < items.size(); ++i) {
            // The comparisons are strict: equal values are not swapped, which keeps their map
            // order and lets the loop end. With bigger set, a=1, b=3, c=3 goes to b, a, c and then
            // to b, c, a.
            const bool outOfOrder =
                bigger ? items[i].second < items[i + 1].second : items[i].second > items[i + 1].second;
            if (outOfOrder) {
                std::swap(items[i], items[i + 1]);
                swapped = true;
                break;
            }
        }
    }
    std::vector<K> keys;
    keys.reserve(items.size());
    for (auto& item : items) keys.push_back(item.first);
    return keys;
}

}  // namespace

std::array<float, 2> Common::ParseVector2(std::string_view value) { return ParseVector<2>(value); }
std::array<float, 3> Common::ParseVector3(std::string_view value) { return ParseVector<3>(value); }
std::array<float, 4> Common::ParseVector4(std::string_view value) { return ParseVector<4>(value); }

std::array<float, 2> Common::NewPositionInRange(std::array<float, 2> position, std::array<float, 2> range_x,
                                                std::array<float, 2> range_y) {
    auto clamp = [](float v, std::array<float, 2> range) {
        // Each range holds its upper bound first and its lower bound second: with {5, -5}, 7
        // becomes 5 and -9 becomes -5. Given as {-5, 5}, even 0 would come back as -5.
        if (v > range[0]) return range[0];
        if (v < range[1]) return range[1];
        return v;
    };
    return {clamp(position[0], range_x), clamp(position[1], range_y)};
}

std::vector<int32_t> Common::Sort(const base::OrderedMap<int32_t, int32_t>& param, bool bigger) {
    return SortByValue(param, bigger);
}

std::vector<std::string> Common::Sort(const base::OrderedMap<std::string, int32_t>& param, bool bigger) {
    return SortByValue(param, bigger);
}

std::vector<std::string> Common::Sort(const base::OrderedMap<std::string, int64_t>& param, bool bigger) {
    return SortByValue(param, bigger);
}

// ---- piece items ------------------------------------------------------------------------

int32_t Common::GetTechPiecesItemId(int32_t tech_type) {
    // Missing config tables are treated like a missing row: the lookup is logged and gives 0,
    // which callers must read as no such item.
    const table::ItemDefine* row = ResManager::Config ? ResManager::Config->GetItemByTechType(tech_type) : nullptr;
    if (!row) {
        base::LogInfo("没有配置科技" + std::to_string(tech_type) + "的碎片");
        return 0;
    }
    return row->id;
}

// The result is the id of the item row found for the prop, not a prop id.
int32_t Common::GetPropPiecesPropId(int32_t prop_Id) {
    const table::ItemDefine* row = ResManager::Config ? ResManager::Config->GetItemByPropId(prop_Id) : nullptr;
    if (!row) {
        base::LogInfo("没有配置道具" + std::to_string(prop_Id) + "的碎片");
        return 0;
    }
    return row->id;
}

// As with props, the rune id is only the search key and the item row's id is returned.
int32_t Common::GetRunePiecesRuneId(int32_t rune_Id) {
    const table::ItemDefine* row = ResManager::Config ? ResManager::Config->GetItemByRuneId(rune_Id) : nullptr;
    if (!row) {
        base::LogInfo("没有配置符文" + std::to_string(rune_Id) + "的碎片");
        return 0;
    }
    return row->id;
}
