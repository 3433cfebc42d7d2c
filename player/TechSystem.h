#pragma once
// The tech manager: the player's tower techs and weapons (PlayerModel::m_techs). A tech unlocks
// when the player first holds one of its pieces; an upgrade spends pieces, gem stones and their
// crystal price, raises the level at once and hands the wait to a worker job (WorkerSysten), whose
// end shows the pop-ups and grants museum experience. It keeps the upgrade marker that the main
// screen shows, answers the queries of battle starts and tasks, and carries the weapon forge
// (ForgeWeapon 139) and the exchange of tower pieces (ExchangeTowerPiece 1506). Upgrade requests
// get no reply: the client keeps its raised level.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/ItemModel.h"
#include "core/ui/PanelViews.h"
#include "core/ui/UIPanel.h"
#include "core/ui/WidgetHooks.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "net/BoundManager.h"
#include "net/dispatch/TechSystemHandlers.h"
#include "player/TechModel.h"
#include "protocol/meta/items.h"
#include "protocol/meta/techs.h"
#include "services/ChannelSdks.h"

namespace table {
struct TechDefine;
}

// The tech screen's tower page, which the chest screen rebuilds after the last chest since a chest
// can unlock towers; the tech screen's controller (UIPanel::Tech) implements it and offers it
// (TechSystem::m_towerPage).
class TowerPageView {
public:
    virtual ~TowerPageView() = default;
    virtual void OpenTowerPage() = 0;
};

// What the tech manager refreshes on the tech screens directly: the tower info panel (InfoTower)
// plays its tower-up effect, the main screen (Main) shows or hides its tech marker. A panel
// registers while its object lives (TechSystem::m_views) and overrides what it has.
class TechView {
public:
    virtual ~TechView() = default;
    // While the panel is shown: what it takes only then is not handed to it otherwise (a view that
    // is no panel, a test's, is always shown).
    virtual bool IsShown() const { return true; }
    // The tower info panel's tower-up effect, run as a routine of the tech manager.
    virtual engine::Routine ShowTowerEffect();
    // The main screen's tech marker (m_obj_civilization_new).
    virtual void ShowTechMarker(bool shown) { (void)shown; }
};

class TechSystem : public BoundManager<TechSystem, netdispatch::TechSystemHandlers>, public UITechEvents {
public:
    static constexpr int32_t kGemStone = 5;
    static constexpr int32_t kCrystal = 1;
    static constexpr int32_t kTowerCommonPiece = 18;
    static constexpr size_t kWeaponSlots = TechModel::kSlots;

    // ---- events ----
    // After an upgrade starts and after an upgrade job ends.
    engine::Event<> on_tech_change;
    // After an upgrade job ends, with the tech type (the dialogs' UITechEvents road too).
    base::Event<int32_t>& on_tech_finish() override { return m_on_tech_finish; }
    // A tower tech was unlocked, with its tower type.
    engine::Event<int32_t> OnGetNewTower;
    // A forge spin's result: the slot values, the chests won and the extra rolls.
    engine::Event<std::vector<int32_t>, std::vector<Chest>, int32_t> OnSpined;
    // A forge reply without slot values, with the reply's code (the forge screen undoes its spin).
    engine::Event<int64_t> OnForgeRefused;
    // Declared for the forge screen and the tasks; nothing raises it.
    engine::Event<int32_t> OnSaveWeapon;
    // After either exchange of tower pieces.
    engine::Event<> OnTowerPieceChanged;

    // ---- state ----
    // At least one tech can be upgraded now (the main screen's tech marker).
    bool m_tech_upgrade = false;
    // Forge spins that returned slot values, from the player's task counters at the load.
    int32_t ForgeWeaponCount = 0;

    // ---- queries ----
    bool HasTechByType(int32_t type) const { return GetTechByType(type) != nullptr; }
    // The owned tech, nullptr when the player has none (or no player is loaded).
    TechModel* GetTechByType(int32_t type);
    const TechModel* GetTechByType(int32_t type) const;
    // At the owned level (1 when not owned): below the maximum and the level's pieces held.
    bool IsHaveEnoughPiece(int32_t type) const;
    // The same with the level's gem stones; the reason as a red tip when `tips`.
    bool ReadyUpgradeTech(int32_t type, bool tips) const;
    // The tower battle level a tech level reaches: 1 without levels of the tower type or below
    // every battle level's requirement.
    int32_t GetGradeByTech(int32_t type, int32_t level) const;
    // Every owned tech, in the map's order (the PvP ready request's list).
    std::vector<TechModel> GetBuffTech() const;

    // ---- unlocking, upgrading, the marker ----
    // Every tech type in table order, then the tower list; the tower list follows every
    // on_tech_change from then on (subscribed once).
    void CheckUnlockTech();
    // Unlocks the tech (and the weapon that comes with a tower) at level 1 when the player holds
    // a piece and owns none; a tower tech queues ShowNewTower [type] and raises OnGetNewTower.
    bool CheckUnlockTech(int32_t type);
    // Upgrades an owned tech by one level; `needGemStone` is how many missing gem stones the
    // caller agreed to pay for with crystals (the tower screen checked the museum level and the
    // crystals). Refused, nothing spent: at the maximum ("TH_UI_Level_Max"), too few pieces
    // ("Tech_Not_Enough_Card"), too few gem stones (no tip), a tech not owned or without its row
    // and a crystal price the script cannot give (logged).
    bool UpgradeTech(int32_t type, int32_t needGemStone);
    // The worker manager's call when the tech's job is over (its level is the new one already).
    void OnFinishUpgradeTech(int32_t type);
    // After the museum (account) level rose: the marker, then the main screen's tech marker.
    void OnMuseumLevelChanged();
    // The museum experience of that level of the tech.
    void AddPlayerExp(int32_t type, int32_t level);
    void UpdateTechTips();
    // Sets the marker when the tech can be upgraded now; never clears it.
    void UpdateTechTips(int32_t type);

    // ---- requests without replies ----
    void CSUpgradeTech(int32_t type, int32_t start_ts);
    void CSUpgradeAge(int32_t age_level, int32_t start_ts);
    void CSUpgradeAgeConfirm(int32_t age_level);
    void CSUpgradeTechFinish(int32_t type);
    void CSUpgradeTechNow(int32_t type);
    void CSUpgradeAgeNow(int32_t age_level);

    // ---- the weapon forge ----
    // ForgeWeapon (139) for the weapon's slot; a spin (`forge`) also counts the task points.
    void CSForgeWeapon(int32_t techId, int32_t weaponLv, bool forge);
    void SCForgeWeapon(const SprotoType::ForgeWeapon::response& reply) override;
    // The owned weapon's slot (1..20) takes the value; another slot changes nothing (logged).
    void WeaponUpgrade(int32_t techType, int32_t level, int32_t value);
    void WeaponUnlocked(int32_t techType);
    // Back to level 1 with that slot's value 0; another slot changes nothing (logged).
    void WeaponReset(int32_t techType, int32_t level);
    int32_t GetHighestWeaponLevel() const;
    int32_t GetWeaponUpgradeTimes() const { return 0; }

    // ---- tower pieces ----
    // Tower pieces to common ones (nothing for a common count of 0): the request, then locally
    // the common pieces gained (with the tip), the tower pieces and `extraCostItem` spent and the
    // record's exchange count raised.
    void ExchangeTower2CommonPiece(int32_t towerPieceItemId, int32_t commonPieceCnt, int32_t towerPieceCnt,
                                   std::optional<ItemModel> extraCostItem = std::nullopt);
    // Common pieces to tower pieces (nothing for a common count below 1).
    void ExchangeCommonPiece2Tower(int32_t towerPieceId, int32_t towerPieceCnt, int32_t commonPieceCnt);
    // A refusal ("exchange error") moves the pieces of the exchange it answers back.
    void SCExchangeTowerPiece(const SprotoType::ExchangeTowerPiece::response& reply) override;

    // ---- views ----
    // The views of the tower info panel and the main screen, offered by each.
    PanelViews<TechView> m_views;
    PanelView<TowerPageView> m_towerPage;

    // The player load: unlocks by pieces, then the marker.
    void OnPlayerLoad();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // What an exchange changed locally ahead of its reply, to be undone on a refusal.
    struct PendingExchange {
        std::vector<ItemModel> credited;
        std::vector<ItemModel> spent;
        bool counted = false;
    };
    std::deque<PendingExchange> m_exchanges;

    const table::TechDefine* Row(int32_t type) const;
    TechView* View(UIPanel panel) const;
    // The owned weapon and the slot's index, or nothing (logged).
    TechModel* WeaponSlot(int32_t techType, int32_t level, size_t& index, const char* what);

    base::Event<int32_t> m_on_tech_finish;
    base::Subscription m_onPlayerLoaded;
    base::Subscription m_towersFollowTechs;
};
