#pragma once
// The museum: the account level and its experience, the statues (placed and waiting), the statue
// achievement counters, the facilities and the numbers they grant, the silver store and the drops
// of the tourists that walk the museum while its screen is open. Every rule changes the record at
// once and the server is told afterwards (1401 to 1403, 1406 and 1407 from here; the screens send
// 1404, 1405, 1408 and 1409 after the rule succeeded). Only 1409 has a reply the client handles.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/OrderedMap.h"
#include "core/ui/PanelViews.h"
#include "engine/Event.h"
#include "museum/StatuePlaces.h"
#include "net/BoundManager.h"
#include "net/dispatch/MuseumSystemHandlers.h"
#include "protocol/meta/museum.h"
#include "protocol/player/museum.h"
#include "services/ChannelSdks.h"

class MuseumTowerView;
class MuseumScreenView;
namespace table {
class Config;
struct CommonDefine;
struct MuseumFacilityDefine;
}  // namespace table

class MuseumSystem : public BoundManager<MuseumSystem, netdispatch::MuseumSystemHandlers> {
public:
    using DropItem = SprotoType::player::Museum::DropItem;
    using StatueMap = sproto::RecordMap<int64_t, SprotoType::player::Museum::Statue>;

    // What a facility's NumberN at its owned level means (level 0 when not owned).
    enum class FacilityType : int32_t {
        Silver = 1,          // the silver store's capacity
        Wall = 2,            // the statues' yield boost, in ten-thousandths
        Window = 3,          // the base silver output per hour
        Floor = 5,           // a tourist's silver drop; its row's TouristPond lists the item drops
        BattleHero = 6,      // extra hero slots of a team
        BattleSoldier = 7,   // extra tower slots of a team
        BattleSpeed = 8,     // the battle speed control's value
        PvpChestCount = 14,  // PvP chest grooves; every upgrade opens a locked one
        DailyInstance = 900  // + daily zone type: extra entries of that zone
    };

    // ---- events ----
    engine::Event<> onExpChanged;
    engine::Event<int32_t> onAddExp;                          // experience added
    engine::Event<int32_t, int32_t> onLevelChanged;           // old level, new level
    engine::Event<int32_t> onUnlockStatue;                    // statue id
    engine::Event<int32_t, int32_t, int32_t> onActiveStatue;  // statue id, type, experience gained
    // tourist id, drop id, item id, expiry second (0: never expires)
    engine::Event<int32_t, int32_t, int32_t, int32_t> onTouristDrop;

    static constexpr int32_t kCollectDuration = 10;  // the silver unit, seconds
    static constexpr int32_t kSilver = 5;            // item id of silver (GemStone)

    // The player's museum record (the record's own object); nullptr before the player load.
    std::shared_ptr<SprotoType::player::Museum> museum;
    // The setter of the load: missing statue, unlocked statue, achievement and facility maps become
    // empty maps.
    void SetMuseum(const std::shared_ptr<SprotoType::player::Museum>& record);
    // The account level: the museum's level, 0 without a record.
    int64_t Level() const { return museum ? museum->level() : 0; }

    // ---- ids ----
    static int32_t GetStatueId(int32_t type, int32_t quality);
    static int32_t GetFacilityId(int32_t type, int32_t level);
    static int32_t GetAchievementType(int32_t type, int32_t sub);

    // ---- experience ----
    // Callers' descriptions: "AddStatue", "UpgradeFacility", "CollectSilver", "AddItem",
    // "AddPlayerExp" (tower techs, with isTech and showTips), "battle End".
    void AddExp(int32_t exp, std::string_view desc, bool isTech, bool showTips);

    // ---- statues ----
    // Statue ids are 64-bit on the wire (a battle's reward list too): one past 32 bits names no row
    // and unlocks nothing, rather than the statue its low bits name.
    bool UnlockStatue(int64_t id);
    // The quality-1 statue of a unit (kind Hero with a hero id, Soldier with a tower type).
    void UnlockStatueByUnit(int32_t kind, int32_t unit);
    // Places the waiting statue of a type (1401). The waiting entry is removed only once the
    // placing took it: a refused statue stays waiting.
    bool ActiveStatue(int32_t type);
    // The experience gained, −1 for an id without a row, −2 when the type is placed with the same
    // or a higher id.
    int32_t AddStatue(int32_t id);
    static bool HasStatue(const StatueMap& map, int32_t id, int32_t type);
    int32_t GetStatueTotalCount() const;
    int32_t GetStatueCountByQuality(int32_t quality) const;

    // ---- achievements ----
    void UnlockAchievement(int32_t type, int32_t m);
    // −1 without a counter; 0 otherwise (1402 with the whole value when it changed).
    int32_t UpdateAchievement(int32_t type, int32_t m, int32_t n, bool incr);
    int32_t VerifyAchievement(int32_t type, int32_t m, int32_t n) const;
    // 0 when the next quality of a placed statue was unlocked; −1 to −6 refusals.
    int32_t FinishAchievement(int32_t statueType);
    // At most once per game second unless forced: 1403 for every statue that finished.
    void CheckAchievement(int32_t time, bool force);

    // ---- facilities ----
    int32_t GetFacilityAttr(int32_t type) const;
    int32_t GetSilverCapacity() const { return GetFacilityAttr(static_cast<int32_t>(FacilityType::Silver)); }
    int32_t GetBattleHeroCount() const { return GetFacilityAttr(static_cast<int32_t>(FacilityType::BattleHero)); }
    int32_t GetBattleSoldierCount() const { return GetFacilityAttr(static_cast<int32_t>(FacilityType::BattleSoldier)); }
    int32_t GetBattleSpeed() const { return GetFacilityAttr(static_cast<int32_t>(FacilityType::BattleSpeed)); }
    int32_t GetDailyInstance(int32_t type) const {
        return GetFacilityAttr(static_cast<int32_t>(FacilityType::DailyInstance) + type);
    }
    int32_t GetPvpChestCount() const { return GetFacilityAttr(static_cast<int32_t>(FacilityType::PvpChestCount)); }
    void TryUnlockFacility();
    // 0 on success (or when a dry run would succeed), −1 not owned, −2 at the top, −3 museum level
    // or items short; red tips only when not dry. onSucc gets the experience granted.
    int32_t UpgradeFacility(int32_t type, const std::function<void(int32_t)>& onSucc, bool dry);
    // The next level's row; nullptr when not owned or at the top.
    const table::MuseumFacilityDefine* NextTmp(int32_t type) const;
    bool IsFacilityMaxLv(int32_t type) const;

    // ---- silver ----
    // Silver per 10-second unit.
    float SilverOutput() const;
    bool ShowCollectSilverTips(int32_t time) const;
    // The silver collected (dry: the silver stored, nothing changed).
    int32_t CollectSilver(int32_t time, bool dry);

    // ---- tourists ----
    void TouristStart(int32_t time);
    void TouristStop();
    // 0, or −1 no visit, −2 no Floor facility, −3 the visit's first second.
    int32_t TouristDrop(int32_t time, int32_t touristId);
    void TouristDropDirect(int32_t touristId, int32_t type, int32_t count);
    void TouristCheck(int32_t time);
    std::optional<DropItem> TouristPickup(int32_t time, int32_t id);

    // ---- other ----
    void DailyReset();
    bool CheckRedPoint(int32_t time);
    void LoadStatueMeta();
    void HandleMuseumOpenRandomChest(const SprotoType::MuseumOpenRandomChest::response& response) override;

    // ---- panels ----
    // The tower info panel, offered by it while it lives; its view while it is shown.
    PanelView<MuseumTowerView> m_towerView;
    MuseumTowerView* TowerView() const;
    // The museum screen, offered by it while it lives.
    PanelView<MuseumScreenView> m_screenView;
    // The statue pop-up queue (the StatueGet panel takes ids from it), alive for the client's run:
    // a restart keeps it, another client has its own.
    static std::vector<int32_t>& unlockStatueList_();

    // The item draw: a uniform integer of [min, max] (both included). Seeded at creation with
    // the whole seconds since the process started; tests put their own.
    using Uniform = std::function<int32_t(int32_t min, int32_t max)>;
    void SetRandom(Uniform random) { random_ = std::move(random); }

    // Read by the screens and tests.
    const base::OrderedMap<int32_t, DropItem>& DropItems() const { return dropItems_; }
    const base::OrderedMap<int32_t, DropItem>& DirectDropItems() const { return directDropItems_; }
    int32_t TouristStartTime() const { return touristStartTime_; }
    const std::optional<museum::StatueMeta>& StatueMeta() const { return statueMeta_; }
    const std::string& MapFile() const { return mapFile_; }

protected:
    void Awake() override;
    void Update() override;

private:
    const table::Config* Config() const;
    const table::CommonDefine* CommonRow() const;
    int32_t NextDropId() { return ++dropItemUniqueId_; }
    void ReportLevelUp(int32_t oldLevel, int32_t newLevel, bool isTech);
    void CreditDrop(const DropItem& drop);

    Uniform random_;
    int32_t dropItemUniqueId_ = 0;
    int32_t touristStartTime_ = 0;
    base::OrderedMap<int32_t, DropItem> directDropItems_;
    base::OrderedMap<int32_t, DropItem> dropItems_;
    std::string mapFile_;
    std::optional<museum::StatueMeta> statueMeta_;
    int32_t checkAchievementTime_ = 0;
    // The cadences that make no drops are logged once a visit.
    bool m_cadenceLogged = false;
    // Ends the statue-place loads still on their way when this manager goes.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The kinds of units a statue stands for.
enum class MuseumUnitKind : int32_t { Monster = 1, Soldier = 2, Hero = 3 };
