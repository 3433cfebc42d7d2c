#pragma once
// Shared helpers of the client: the two-unit duration text of every timer, the crystal prices of
// the Lua formulas, the keys and sprite names of the info screens, the default language of a first
// start, dotted version comparison, the price before a discount, vectors from text, keys ordered by
// value and the conversions of protocol item and chest records.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Fix64.h"
#include "base/OrderedMap.h"
#include "config/gen/TableEnums.h"
#include "core/CountryCode.h"
#include "core/ItemModel.h"
#include "core/LanguageType.h"
#include "protocol/SprotoTypeFwd.h"

namespace engine {
class Sprite;
}

enum class EPlatForm : int32_t { wp = 1, pc = 2, android = 3, ios = 4 };

// Where the second publisher's SDK tells the device's language code ("zh-Hant-TW", ...). The
// services implement it over the SDK's facade; core only asks.
class LanguageCodeSource {
public:
    virtual ~LanguageCodeSource() = default;
    virtual std::string LanguageCode() = 0;
};

class Common {
public:
    // The process's one publisher SDK, installed like the platform's bridge by the services
    // (servicesapp::RegisterComponents) and asked only when a first start needs the default
    // language; none installed gives the empty code. It must outlive its installation.
    static inline LanguageCodeSource* PublisherLanguageCode = nullptr;

    // From the device's system language: Czech, Danish, Polish, Romanian and any value outside
    // the engine's list give en; every other language gives the channel's default (hk for
    // channels 5 and 7, ja for 8 and 9, cn for 1, 4, 6, 10 and 11, en for the rest).
    static LanguageType GetDefaultByOmbrelLanguage();
    // From the publisher's language code (channels 10 and 11).
    static LanguageType GetDefaultByLanguageCode();
    // The rule of the build's channel: by language code on channels 10 and 11, else by system
    // language.
    static LanguageType GetDefaultLanguage();

    // At most two units, the unit texts from the keys "D", "H", "M", "S" with no separator:
    // 90061 gives 1D01H, 3725 1H02M, 125 2M05S (2M with hidden_second), 7 7S. Negative counts as 0.
    static std::string TimeShow(int32_t time, bool hidden_second = false);

    static std::string GetMonsterTypeKey(table::MonsterType monster_type);
    static std::string GetMonsterAirKey(int32_t code);
    static std::string GetTowerAirKey(int32_t code);
    static std::string GetHeroAirKey(int32_t code);
    static std::string GetDifficultKey(int32_t dif);
    // Sprite names.
    static std::string GetAttackSprite(table::DamageType type);
    // The battle attribute's number: 0 to 3 map to the damage types None, Physic, Magic, Real;
    // every other attribute gives "".
    static std::string GetAttackSpriteOfAttribute(int32_t battleAttribute);
    static std::string GetTowerStyleSprite(table::TowerStyle tower_style);
    static std::string GetTowerStyleTextKey(table::TowerStyle tower_style);
    // The speed band key by the raw value; "" for a negative one.
    static std::string GetMoveSpeedTextKey(Fix64 value);
    // Not a key: the value to one decimal (halves to even), shortest form ("1.5", "2").
    static std::string GetAttackSpeedTextKey(Fix64 value);

    // The flag sprite of a country code's name ("CN" -> sprite "cn") through the panel manager's
    // sprite lookup; nullptr (warned) when missing or without the manager.
    static std::shared_ptr<engine::Sprite> GetFlagSprite(CountryCode flag);

    static constexpr int32_t PlatForm() { return static_cast<int32_t>(EPlatForm::android); }
    static std::string PlatFormString() { return "android"; }

    // The price text before the discount (in percent). 100 and 0 give the text unchanged, and so
    // does a text without a number; every number in it becomes first / discount * 100 written
    // "0.###".
    static std::string PayDiscount(std::string_view pay, int32_t discount);
    // No word is treated as illegal.
    static std::string CheckStringIllegal(std::string_view value) {
        (void)value;
        return {};
    }

    // Crystals through the Lua formulas: "TimeCostCrystal" (time, code), its first result;
    // "GemStoneCostCrystal" (count), its second result. 0 when the formula cannot answer (logged).
    static int32_t TimeToCrystal(int32_t time, int32_t code);
    static int32_t GemStoneCostCrystal(int32_t gemStoneNum);
    // The same prices, nothing when the formula cannot answer (logged): for a payment, where a
    // price of 0 would give the thing away.
    static std::optional<int32_t> TryTimeToCrystal(int32_t time, int32_t code);
    static std::optional<int32_t> TryGemStoneCostCrystal(int32_t gemStoneNum);

    // True when old_version is older: the dotted parts compared from the left as 32-bit numbers
    // (a part that is not a number is 0); different part counts give false.
    static bool CompareVersion(std::string_view old_version, std::string_view new_version);

    // Nothing (nullptr) or an empty list gives an empty list; ids and counts are cut to 32 bits.
    using ItemRecords = std::vector<std::shared_ptr<SprotoType::player::Item>>;
    using ChestRecords = std::vector<std::shared_ptr<SprotoType::player::Chest>>;
    static std::vector<ItemModel> ConvertToItemModels(const ItemRecords* items);
    static std::vector<::Chest> ConverToChestList(const ChestRecords* chests);
    static std::vector<std::string> StringListToArray(const std::vector<std::string>& objs) { return objs; }

    // "(1.5,2)" and the like: parentheses dropped, split at ",", the first 2, 3 or 4 pieces
    // parsed (a piece that is not a number gives 0; missing pieces give 0).
    static std::array<float, 2> ParseVector2(std::string_view value);
    static std::array<float, 3> ParseVector3(std::string_view value);
    static std::array<float, 4> ParseVector4(std::string_view value);
    // Each coordinate clamped: a range's first component is its upper limit, the second its lower.
    static std::array<float, 2> NewPositionInRange(std::array<float, 2> position, std::array<float, 2> range_x,
                                                   std::array<float, 2> range_y);

    // The keys ordered by value, largest first with `bigger`; equal values keep the map's order.
    static std::vector<int32_t> Sort(const base::OrderedMap<int32_t, int32_t>& param, bool bigger);
    static std::vector<std::string> Sort(const base::OrderedMap<std::string, int32_t>& param, bool bigger);
    static std::vector<std::string> Sort(const base::OrderedMap<std::string, int64_t>& param, bool bigger);

    // The piece items of the configuration's derived indexes; 0 (logged) when there is none.
    static int32_t GetTechPiecesItemId(int32_t tech_type);
    static int32_t GetPropPiecesPropId(int32_t prop_Id);
    static int32_t GetRunePiecesRuneId(int32_t rune_Id);
};
