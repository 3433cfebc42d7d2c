#pragma once
// The runes of the player and the rune weapons that wear them: unlocking runes from their pieces,
// the runes embedded in each weapon, the golden rune a weapon's combination activates, the
// upgrade, embed and remove requests with their replies, and the runes a battle takes along.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/OrderedMap.h"
#include "core/ItemModel.h"
#include "core/ui/PanelViews.h"
#include "core/ui/UIPanel.h"
#include "engine/Event.h"
#include "net/BoundManager.h"
#include "net/dispatch/RuneSystemHandlers.h"
#include "player/RuneItemInfo.h"
#include "protocol/meta/techs.h"

namespace table {
class Config;
}

// One rune weapon: slot index (from 1) -> rune id, 0 for an empty slot.
struct RuneWeaponData {
    int32_t RuneWeaponId = 0;
    base::OrderedMap<int32_t, int32_t> PosToRuneDic;
};

// The star display of a golden rune.
struct RuneStarData {
    std::string StarSpriteName;
    int32_t Count = 0;
};

// The rune screen as the rune manager refreshes it. The rune weapon screen implements it and
// registers for its whole life (RuneSystem::m_views); its weapon list and weapon detail
// keep the entry of weapon id k at element k - 1, and a weapon without an entry is skipped.
class RuneWeaponView {
public:
    virtual ~RuneWeaponView() = default;
    // The weapon list's entry takes the weapon and redraws; `embed` asks for the embedding variant.
    virtual void UpdateWeaponItem(const RuneWeaponData& weapon, bool embed) = 0;
    // The weapon detail's entry of the weapon, the same way.
    virtual void UpdateWeaponInnerItem(const RuneWeaponData& weapon, bool embed) = 0;
    // The rune list and the weapon detail.
    virtual void InitShowInfo() = 0;
    // The selected rune.
    virtual void ShowRuneInfo(bool upgrade) = 0;
    // Starts the weapon detail's failure effect.
    virtual void ShowRuneFailEffect() = 0;
    // The golden rune view, showing that rune, and its star button.
    virtual void ShowGoldenRune(int32_t runeId) = 0;
    // The golden-rune stars of every weapon list and weapon detail entry.
    virtual void StarShow() = 0;
    // Hides the rune weapon screen (an upgrade's announcement shows over the map).
    virtual void HideRuneScreen() = 0;
    // Whether a weapon list entry shows its red dot or a weapon detail entry its middle red dot.
    virtual bool AnyRedTipShown() const = 0;
};

// The main screen's rune marker. The main screen implements it and registers
// (RuneSystem::m_markers).
class RuneMarkerView {
public:
    virtual ~RuneMarkerView() = default;
    virtual void ShowRuneMarker(bool shown) = 0;
};

class RuneSystem : public BoundManager<RuneSystem, netdispatch::RuneSystemHandlers> {
public:
    // ---- its incoming messages (protocol/dispatch.txt) ----
    void SCRuneUpgrade(const SprotoType::RuneUpgrade::response& reply) override;
    void SCEmbedRune(const SprotoType::EmbedRune::response& reply) override;
    void SC_GetRuneWeaponInfo(const SprotoType::GetRuneWeaponInfo::response& reply) override;
    void SC_RemoveRune(const SprotoType::RemoveRune::response& reply) override;

    // ---- state ----
    // After a successful upgrade and embedding; the item manager raises it after rune pieces.
    engine::Event<> EventRuneChange;
    // One entry per RuneGodWeapon row (and per weapon the server names beyond them), from the
    // weapon reply; empty until it arrives.
    base::OrderedMap<int32_t, RuneWeaponData> AllRuneWeaponDic;
    // Weapon id -> the runes embedded in it, in the order they were added.
    base::OrderedMap<int32_t, std::vector<int32_t>> AllRuneWeaponList;

    // ---- owned runes ----
    bool HasRuneByType(int32_t runeId) const;
    // The owned rune; nullptr for 0, a rune not owned or before a player load.
    RuneItemInfo* GetRuneById(int32_t runeId) const;
    // Of an owned golden rune; none otherwise.
    std::optional<RuneStarData> GetRuneStarData(int32_t runeId) const;
    // At a player load: every rune whose piece the player holds and does not own yet.
    void CheckUnlockRune();
    // A piece of the rune arrived: it is unlocked when not owned; the rune screen redraws anyway.
    void UpdateRunes(int32_t runeId);

    // ---- rune weapons ----
    // GetRuneWeaponInfo (1502).
    void CS_GetRuneWeaponInfo();
    // The golden rune the weapon's runes activate, or 0; grants it on the first activation.
    int32_t GetActiveWeapon(int32_t weaponId);
    // Whether the weapon's runes `a` form the combination `b` for a weapon of `n` holes.
    static bool IsSameList(const std::vector<int32_t>& a, int32_t n, const std::vector<int32_t>& b);
    // Every weapon's slot runes in map order, each weapon followed by its active golden rune.
    std::vector<int32_t> AllUsedRuneInBattle();

    // ---- a golden rune's next star ----
    bool IsConditionReached(int32_t runeId) const;
    bool IsResourceEnough(int32_t runeId) const;

    // ---- requests ----
    // The rune screens' upgrade: checks the price of the rune's next level (a short first cost
    // gives the red tip "UI_RuneFragment_Insufficient", a short second cost "Buy_Error_Code_1", a
    // golden rune whose condition is not reached "UI_RuneWord_NotUp"), spends it and sends the
    // request with it. False when refused here; nothing is then spent or sent.
    bool PayRuneUpgrade(int32_t runeId);
    // RuneUpgrade (137). `paid` is the price spent for it, which the reply gives back when the
    // upgrade fails, so that the bag never stays short of a price the server did not take.
    void CSRuneUpgrade(int32_t runeId, std::vector<ItemModel> paid = {});
    // EmbedRune (138) and RemoveRune (1503); the weapon's golden rune leaves use first.
    void CSEmbedRune(int32_t weaponId, int32_t slotIndex, int32_t runeId);
    void CS_RemoveRune(int32_t weaponId, int32_t slotIndex, int32_t runeId);

    // ---- the screens ----
    // Every weapon list entry redraws, then the weapon detail.
    void UpgradeRune(int32_t runeId);
    // The main screen's rune marker: shown while the rune screen shows any red dot.
    void UpdateTipsRed();
    // What UpdateTipsRed last found, so that the main screen's own refresh shows the same marker.
    bool IsRuneUpgrade() const { return m_isRuneUpgrade; }
    // The rune screen and the main screen's marker, offered by each.
    PanelViews<RuneWeaponView> m_views;
    PanelViews<RuneMarkerView> m_markers;

    // The player-loaded handler: the unlocks, a redraw, then the weapon request.
    void OnPlayerLoad();

protected:
    void Awake() override;

private:
    template <class F>
    void EachView(F&& f) const {
        m_views.Each(f);
    }
    // Adds the rune at level 1 unless owned; the new-rune pop-up unless golden. False when the
    // rune has no row.
    bool Unlock(int32_t runeId);
    // The weapon's golden rune leaves use before its runes change.
    void TakeGoldenOutOfUse(int32_t weaponId);
    // Both entries of the weapon redraw (`innerEmbed` for the detail's embedding variant).
    void RedrawWeapon(const RuneWeaponData& weapon, bool innerEmbed) const;

    bool m_isRuneUpgrade = false;
    // The price of each upgrade request still waiting for its reply, in request order (replies
    // come in that order).
    std::deque<std::vector<ItemModel>> m_upgradePaid;
};
