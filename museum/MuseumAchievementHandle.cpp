/*
 * Answers questions about statue targets through a table that maps each kind to one handler
 * object. Counter handlers remember their kind and go through the static Progress and Verify,
 * which look up a stored value in the museum record. Live handlers hold two function pointers that
 * read a tech or hero at the moment of the call. The handlers keep no player state, so one shared
 * set serves every caller.
 */
#include "museum/MuseumAchievementHandle.h"

#include <algorithm>
#include <map>
#include <memory>

#include "config/Config.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "museum/MuseumRules.h"
#include "museum/MuseumSystem.h"
#include "player/Accessors.h"
#include "player/HeroModel.h"
#include "player/HeroSystem.h"
#include "player/TechModel.h"
#include "player/TechSystem.h"

namespace {

using accessors::Tables;

// A subject whose row is missing reads as its number.
std::string TechName(int32_t techType) {
    const table::TechDefine* row = Tables() ? Tables()->GetTechByTechType(techType) : nullptr;
    return row ? Corvane::UILocalize::Get(row->Name) : std::to_string(techType);
}

std::string HeroName(int32_t heroId) {
    const table::HeroDefine* row = Tables() ? Tables()->GetHeroByid(heroId) : nullptr;
    return row ? Corvane::UILocalize::Get(row->Name) : std::to_string(heroId);
}

// The owned tech of a type when its row's action type is the one asked for.
const TechModel* TechOfAction(int32_t techType, table::TechActionType action) {
    // Null covers several cases alike: no manager or tables, a tech not owned, a missing row, or a
    // row of another action type. A tower reader given a weapon's tech therefore reports nothing
    // owned.
    if (!TechSystem::Instance || !Tables()) return nullptr;
    const TechModel* tech = TechSystem::Instance->GetTechByType(techType);
    const table::TechDefine* row = Tables()->GetTechByTechType(techType);
    return tech && row && row->TechActionType == action ? tech : nullptr;
}

std::shared_ptr<HeroModel> OwnedHero(int32_t heroId) {
    return HeroSystem::Instance ? HeroSystem::Instance->GetHero(heroId) : nullptr;
}

enum class Subject { Tech, Hero };

// A kind that keeps a counter: progress capped at n (or 0/1 for the check-point kinds).
class CounterHandle : public MuseumAchievementHandle {
public:
    CounterHandle(MuseumAchievementType type, Subject subject, bool zeroOrOne)
        : MuseumAchievementHandle(true),
          m_type(static_cast<int32_t>(type)),
          m_subject(subject),
          m_zeroOrOne(zeroOrOne) {}
    int32_t Progress(int32_t m, int32_t n) const override {
        // The qualifier is required: the two-argument override hides the base class's static
        // overload of the same name.
        return MuseumAchievementHandle::Progress(m_type, m, n, m_zeroOrOne);
    }
    bool Verify(int32_t m, int32_t n) const override { return MuseumAchievementHandle::Verify(m_type, m, n); }
    std::string Description(const std::string& key, int32_t m, int32_t n) const override {
        return Corvane::UILocalize::Get(key, m_subject == Subject::Tech ? TechName(m) : HeroName(m), n);
    }
    // Check-point kinds show a yes or no, so they count against 1 whatever n is.
    int32_t Total(int32_t n) const override { return m_zeroOrOne ? 1 : n; }

private:
    int32_t m_type;
    Subject m_subject;
    bool m_zeroOrOne;
};

// A kind read from the player's state when asked: the shown value and what meets the target.
class LiveHandle : public MuseumAchievementHandle {
public:
    using Read = int32_t (*)(int32_t m);
    // shown feeds Progress and judged feeds Verify, so the two may disagree. A weapon at level 10
    // with 2 forged slots and a target of 10 shows 2 of 10, yet the target is met.
    LiveHandle(Subject subject, Read shown, Read judged)
        : MuseumAchievementHandle(false), m_subject(subject), m_shown(shown), m_judged(judged) {}
    int32_t Progress(int32_t m, int32_t n) const override { return std::min(m_shown(m), n); }
    // Nothing owned reads as -1, so that a target of 0 or less is not met by it.
    bool Verify(int32_t m, int32_t n) const override { return m_judged(m) >= 0 && m_judged(m) >= n; }
    std::string Description(const std::string& key, int32_t m, int32_t n) const override {
        return Corvane::UILocalize::Get(key, m_subject == Subject::Tech ? TechName(m) : HeroName(m), n);
    }

private:
    Subject m_subject;
    Read m_shown;
    Read m_judged;
};

// Keeps "not owned" apart from a real value of 0. With a target of 0, an owned tech at level 0
// passes Verify and a missing one fails, though both show 0.
constexpr int32_t kNone = -1;

int32_t TowerLevel(int32_t m) {
    const TechModel* t = TechOfAction(m, table::TechActionType::UpgradeTowerLevel);
    return t ? t->m_tech_level : kNone;
}
int32_t WeaponLevel(int32_t m) {
    const TechModel* t = TechOfAction(m, table::TechActionType::UpgradeTowerSkillLevel);
    return t ? t->m_tech_level : kNone;
}
// The three weapon readers find the same tech and differ only in the number they take from it.
int32_t WeaponForged(int32_t m) {
    const TechModel* t = TechOfAction(m, table::TechActionType::UpgradeTowerSkillLevel);
    return t ? t->ForgeLevel() : kNone;
}
int32_t WeaponExtra(int32_t m) {
    const TechModel* t = TechOfAction(m, table::TechActionType::UpgradeTowerSkillLevel);
    return t ? t->SumTechValue() : kNone;
}
int32_t HeroLevel(int32_t m) {
    std::shared_ptr<HeroModel> h = OwnedHero(m);
    return h ? h->m_level : kNone;
}
int32_t HeroStar(int32_t m) {
    std::shared_ptr<HeroModel> h = OwnedHero(m);
    return h ? h->m_star : kNone;
}
// What a live kind shows for nothing owned.
template <int32_t (*F)(int32_t)>
int32_t Shown(int32_t m) {
    return std::max(F(m), 0);
}

using HandleMap = std::map<int32_t, std::unique_ptr<MuseumAchievementHandle>>;

// A kind needs an entry here to have a handler; an enum value alone makes GetHandle return
// nullptr. Counter handlers also receive the kind itself, because it forms part of their record
// key.
HandleMap Build() {
    using T = MuseumAchievementType;
    HandleMap map;
    auto live = [&](T type, Subject s, LiveHandle::Read shown, LiveHandle::Read judged) {
        map[static_cast<int32_t>(type)] = std::make_unique<LiveHandle>(s, shown, judged);
    };
    auto counter = [&](T type, Subject s, bool zeroOrOne) {
        map[static_cast<int32_t>(type)] = std::make_unique<CounterHandle>(type, s, zeroOrOne);
    };
    live(T::TowerUpgradeToLevel, Subject::Tech, Shown<TowerLevel>, TowerLevel);
    // The forged slots are shown while the weapon's own level meets the target: two numbers.
    live(T::WeaponUpgradeToLevel, Subject::Tech, Shown<WeaponForged>, WeaponLevel);
    live(T::WeaponExtraToLimit, Subject::Tech, Shown<WeaponExtra>, WeaponExtra);
    counter(T::TowerAttackCount, Subject::Tech, false);
    counter(T::TowerAttackDamage, Subject::Tech, false);
    counter(T::TowerWinCount, Subject::Tech, false);
    counter(T::TowerPassPve, Subject::Tech, true);
    counter(T::TowerUseSkillCount, Subject::Tech, false);
    live(T::HeroUpgradeToLevel, Subject::Hero, Shown<HeroLevel>, HeroLevel);
    live(T::HeroStarToLimit, Subject::Hero, Shown<HeroStar>, HeroStar);
    counter(T::HeroAttackCount, Subject::Hero, false);
    counter(T::HeroAttackDamage, Subject::Hero, false);
    counter(T::HeroWinCount, Subject::Hero, false);
    counter(T::HeroPassPve, Subject::Hero, true);
    counter(T::HeroUseSkillCount, Subject::Hero, false);
    counter(T::HeroMoveCount, Subject::Hero, false);
    counter(T::HeroDropHpPoint, Subject::Hero, false);
    return map;
}

// An empty result means no manager, no museum record or no counter, which differs from a counter
// standing at 0. By the key rule, kind 4 with subject 12 is looked up as 400012.
std::optional<int64_t> Counter(int32_t type, int32_t m) {
    if (!MuseumSystem::Instance || !MuseumSystem::Instance->museum) return std::nullopt;
    return museum::AchievementValue(*MuseumSystem::Instance->museum, museum::AchievementKey(type, m));
}

}  // namespace

const MuseumAchievementHandle* MuseumAchievementHandle::GetHandle(int32_t type) {
    // Built once, on the first call, and kept until the program ends, so callers may hold the
    // returned pointer but must not delete it.
    static const HandleMap achievementHandleMap_ = Build();
    auto it = achievementHandleMap_.find(type);
    return it == achievementHandleMap_.end() ? nullptr : it->second.get();
}

int32_t MuseumAchievementHandle::Progress(int32_t type, int32_t m, int32_t n, bool zeroOrOne) {
    std::optional<int64_t> value = Counter(type, m);
    if (!value) return 0;
    // With n 5, a counter of 7 gives 1 and a counter of 3 gives 0; partial progress is not shown.
    if (zeroOrOne) return *value >= n ? 1 : 0;
    // The cap is applied in 64 bits before narrowing: a damage counter of 5,000,000,000 against n
    // 1000 gives 1000, where casting first would lose the value.
    return static_cast<int32_t>(std::min<int64_t>(*value, n));
}

bool MuseumAchievementHandle::Verify(int32_t type, int32_t m, int32_t n) {
    std::optional<int64_t> value = Counter(type, m);
    // Without a counter the target is unmet even when n is 0; a counter at 0 would meet it.
    return value && *value >= n;
}
