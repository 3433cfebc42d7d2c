#pragma once
// How the player model reads the basic part's possessions when the player record arrives: arena
// grade, sign-in and bind flags, check points and their crystal bits, stars and cups, card sets,
// tech weapon values, runes, rune weapons, the weapon forge's bonus counter and the daily
// exchanges of pieces.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/OrderedMap.h"
#include "config/Config.h"
#include "protocol/SprotoMap.h"
#include "protocol/player/player.h"
#include "protocol/player/possessions.h"

namespace player {

// ---- account flags and arena grade ----

// The highest Level among the rows whose LimitMedalNumber is at most the medal count (a negative
// count counts as 0). No row reached gives 0.
int64_t ArenaGrade(int64_t medal, const std::vector<table::ArenaDefine>& rows);
inline int64_t ArenaGradeOf(const SprotoType::player::Basic& basic, const std::vector<table::ArenaDefine>& rows) {
    return ArenaGrade(basic.medal(), rows);
}

// Any non-zero sign symbol means today's sign-in reward is taken.
inline bool SignInTaken(int64_t sign_symbol) { return sign_symbol != 0; }
// Only exactly 1 means bound to an inviter's code.
inline bool InviteBound(int64_t bind_status) { return bind_status == 1; }

// Item types that also list an item as an owned head portrait or head frame.
inline constexpr int64_t kItemTypeHead = 14;
inline constexpr int64_t kItemTypeFrame = 15;
// The items listed also as owned head portraits (item type 14) and head frames (15), in map order.
// An item without a row is neither.
struct OwnedLooks {
    std::vector<int64_t> heads;
    std::vector<int64_t> frames;
};
OwnedLooks OwnedHeadsAndFrames(const SprotoType::player::Basic& basic, const table::Config& config);

// ---- encyclopedia ----

// Every Pokedex row's Id starts at state 0; each server element then sets the state of its id. An
// id that the table does not list is logged ("服务器数据含有配置表中没有的ID" and the id) and skipped.
base::OrderedMap<int64_t, int64_t> LoadPokedex(const std::vector<table::PokedexDefine>& rows,
                                               const SprotoType::player::Basic& basic);

// ---- heroes ----

// Hero ids of at most this value that the player lacks get a display-only model.
inline constexpr int64_t kDisplayHeroMaxId = 49;
// The ids, in table order, that need a display-only hero (level 1, exp 0, star 0, skin 0).
std::vector<int64_t> DisplayOnlyHeroes(const std::vector<table::HeroDefine>& heroes,
                                       const std::vector<int64_t>& ownedHeroIds);

// Skin 0 is the hero's initial skin (the hero's row with InitialSkin set); any other value is the
// skin's item id.
inline int64_t ShownSkin(int64_t skin, int64_t initialSkinItemId) { return skin == 0 ? initialSkinItemId : skin; }

// Piece exchanges are refused ("UI_ExchangeFrequencyZero") at the limit or above.
inline bool PieceExchangeAllowed(int64_t made, int64_t limit) { return made < limit; }

// ---- check points and stars ----

// What one check point element leaves in the client.
struct CheckPointRead {
    bool makesModel = false;  // star above 0: a check point model (level, star, score)
    int64_t level = 0;
    int64_t star = 0;
    int64_t score = 0;
    bool setsCrystals = false;                              // receive above 0
    std::array<bool, 3> crystalTaken{false, false, false};  // grade g taken = bit g-1
};
CheckPointRead ReadCheckPoint(const SprotoType::player::CheckPoint& cp);

inline constexpr int64_t kCupDifficult = 4;

enum class StarTable { None, Star, Cup };
// Where a star element of a campaign row goes: a cup row (Difficult 4) always to the cup table;
// otherwise the star table when star is above 0 and the row's Level is not 1.
StarTable StarElementTable(int64_t rowDifficult, int64_t rowLevel, int64_t star);
// Where the client enters 1 itself when a won row raises its level's best difficulty: difficulty
// 1 to 3 outside level 1 in the star table, difficulty 4 in the cup table.
StarTable WonRowTable(int64_t rowDifficult, int64_t rowLevel);

// The campaign's star and cup tables by check point id; totals are their sizes.
struct StarTables {
    base::OrderedMap<int64_t, int64_t> stars;
    base::OrderedMap<int64_t, int64_t> cups;
};
// Only when the star map is present: an absent map leaves both tables empty. An element without a
// CheckPoint row is logged and skipped.
StarTables LoadStars(const SprotoType::player::Basic& basic, const table::Config& config);

// ---- card sets ----

inline constexpr int64_t kCardSetDefault = 1;
inline constexpr int64_t kCardSetAssistant = 2;
// The card set's heroes with the main hero moved to the front by swapping it with the first
// element; a main hero missing from the list, or already first, changes nothing.
std::vector<int64_t> CardSetHeroes(const SprotoType::player::CardSet& set);
// The card set record the client sends for its card set model: its main hero is the first hero.
SprotoType::player::CardSet BuildCardSet(int64_t number, const std::vector<int64_t>& heros,
                                         const std::vector<int64_t>& towers);

// ---- techs and the weapon forge ----

inline constexpr int32_t kWeaponSlots = 20;
inline constexpr int64_t kWeaponValueMax = 300;  // the forge refuses to spin such a level
// The tech model's 20 weapon values, all 0, then entry slot_pos - 1 per element. A slot_pos outside
// 1..20 names no weapon level: it is logged and skipped, never used as an index.
std::array<int64_t, kWeaponSlots> TechWeaponValues(const SprotoType::player::Tech& tech);
inline bool ForgeRefuses(int64_t weaponValue) { return weaponValue == kWeaponValueMax; }

// The bonus target: Number of the SlotMachineAfrica row at the highest position whose element of
// the SlotMachine row's OpenAfrica is at most the account level. No position reached (or no row
// at that position, or no SlotMachine row) gives no target.
std::optional<int64_t> ForgeBonusTarget(const table::Config& config, int64_t accountLevel);
// One spin: the counter grows by 1; when it reaches the target it returns to 0 and the bonus
// chest opens (returns true; automatic spinning stops).
bool ForgeSpin(int64_t& forge_africa, int64_t target);

// The museum tier of a forge list: scanning from its last element down, the first index whose
// element is at most the museum level; -1 when none.
int32_t ForgeTier(const std::vector<int32_t>& list, int64_t museumLevel);
// The value of one forge: SlotValues[s - 1] summed over the symbols, times CritRewards when all
// are equal. A symbol outside SlotValues counts 0 (logged): the server has already forged.
int64_t ForgeSpinValue(const table::SlotMachineDefine& forge, const std::vector<int32_t>& symbols);
// What the weapon adds to the tower's attack: focus × value / 100 in single precision, then
// brought to one decimal, ties to even.
double WeaponGrowValue(int32_t weaponFocus, int64_t weaponValue);

// ---- runes and rune weapons ----

inline bool RuneInUse(int64_t status) { return status == 1; }
// The upgrade screen hides the chance when next level's chance plus the extra exceeds 9999.
inline bool RuneChanceHidden(int64_t nextLevelChance, int64_t extra_percent) {
    return nextLevelChance + extra_percent > 9999;
}

struct RuneWeaponState {
    base::OrderedMap<int64_t, int64_t> holes;  // hole index (from 1) -> rune id, 0 = empty
    std::vector<int64_t> runes;                // runes embedded, in reply order
};
// Every RuneGodWeapon row with holes 1..Holes empty, then each reply element fills its holes. A
// weapon or hole the table does not have is kept as the server sent it.
base::OrderedMap<int64_t, RuneWeaponState> BuildRuneWeapons(
    const std::vector<table::RuneGodWeaponDefine>& rows,
    const sproto::RecordMap<int64_t, SprotoType::runeWeapon::RuneInWeapon>& reply);

}  // namespace player
