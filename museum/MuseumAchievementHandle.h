#pragma once
// The statue targets by kind: one handler per kind answers how far the player is (Progress),
// whether the target is met (Verify), how it reads (Description) and what the progress counts
// against (Total). Counter kinds read their stored counter in the museum record (key kind x 100000
// + subject); live kinds read the player's techs and heroes when asked and keep nothing.
//
//   if (const MuseumAchievementHandle* h = MuseumAchievementHandle::GetHandle(kind))
//       shown = h->Progress(m, n), h->Total(n);
#include <cstdint>
#include <string>

enum class MuseumAchievementType : int32_t {
    TowerUpgradeToLevel = 1,
    WeaponUpgradeToLevel = 2,
    WeaponExtraToLimit = 3,
    TowerAttackCount = 4,
    TowerAttackDamage = 5,
    TowerWinCount = 6,
    TowerPassPve = 7,
    TowerUseSkillCount = 8,
    HeroUpgradeToLevel = 31,
    HeroStarToLimit = 32,
    HeroAttackCount = 33,
    HeroAttackDamage = 34,
    HeroWinCount = 35,
    HeroPassPve = 36,
    HeroUseSkillCount = 37,
    HeroMoveCount = 38,
    HeroDropHpPoint = 39,
    Reserved = 99,
};

class MuseumAchievementHandle {
public:
    virtual ~MuseumAchievementHandle() = default;
    MuseumAchievementHandle(const MuseumAchievementHandle&) = delete;
    MuseumAchievementHandle& operator=(const MuseumAchievementHandle&) = delete;

    // True for the kinds that keep a counter (the museum opens one when the statue's previous
    // quality is placed).
    const bool NeedUpdate;

    // m: the target's subject; n: the number to reach; key: the target's description key.
    virtual int32_t Progress(int32_t m, int32_t n) const = 0;
    virtual bool Verify(int32_t m, int32_t n) const = 0;
    virtual std::string Description(const std::string& key, int32_t m, int32_t n) const = 0;
    virtual int32_t Total(int32_t n) const { return n; }

    // The one handler of a kind, built with the others on first use; nullptr for Reserved and
    // any kind without a handler.
    static const MuseumAchievementHandle* GetHandle(int32_t type);

    // Over the stored counters (the museum manager's record): 0 without a counter; with
    // zeroOrOne, 1 when the counter reached n, else the counter capped at n.
    static int32_t Progress(int32_t type, int32_t m, int32_t n, bool zeroOrOne);
    static bool Verify(int32_t type, int32_t m, int32_t n);

protected:
    explicit MuseumAchievementHandle(bool needUpdate) : NeedUpdate(needUpdate) {}
};
