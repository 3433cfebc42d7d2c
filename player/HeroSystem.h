#pragma once
// The hero manager: the rules of the player's heroes (the loaded PlayerModel's m_heroes). A hero
// is unlocked when enough of its pieces are held, its star rises by paying wake costs in pieces,
// it gains experience and levels, wears and buys skins, and its pieces can be exchanged with
// common hero pieces. Pieces, skins, skin pieces and hero experience arrive through
// ItemSystem::AddItem, which calls in here. It sends 113, 1500, 1501 and 1505 and handles the
// replies of 1500 and 1501. What it changes on the hero screens it changes through the views
// below, which the hero info screen and the main screen register.
#include <cstdint>
#include <memory>
#include <optional>

#include "base/OrderedMap.h"
#include "core/ItemModel.h"
#include "core/ui/PanelViews.h"
#include "core/ui/UIPanel.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "net/BoundManager.h"
#include "net/dispatch/HeroSystemHandlers.h"
#include "player/HeroModel.h"
#include "protocol/meta/items.h"

namespace table {
struct HeroDefine;
}

// The hero info screen (UIPanel::InfoHero) as the hero rules drive it. The screen offers it by
// declaration while it lives (HeroSystem::m_infoView); the rules reach it while it is shown.
class HeroInfoView {
public:
    virtual ~HeroInfoView() = default;
    // While the panel is shown: what it takes only then is not handed to it otherwise (a view that
    // is no panel, a test's, is always shown).
    virtual bool IsShown() const { return true; }
    // Shows the current hero again with its owned state refreshed (0: the same hero).
    virtual void OpenNextHero(int32_t direction) = 0;
    // The new-feature and new-skin markers.
    virtual void ShowNewFeatureTips(bool shown) = 0;
    virtual void ShowNewSkinTips(bool shown) = 0;
    // Shows the red point of the feature icon of `stage` in the hero's feature row; false when the
    // screen has no such icon.
    virtual bool ShowFeatureRedPoint(int32_t heroId, int32_t stage) = 0;
    // Hides the red points of all the hero's wake icons.
    virtual void HideWakeRedPoints(int32_t heroId) = 0;
    // Every skin icon of the skin view refreshed with the two flags.
    virtual void UpdateSkinIcons(bool first, bool second) = 0;
    // The worn marker hidden on every skin icon of the hero; the icon of (hero, skin item)
    // refreshed as worn.
    virtual void MarkSkinWorn(int32_t heroId, int32_t skinItemId) = 0;
    // The refresh effect: whether the screen has one, and switching it.
    virtual bool HasRefreshEffect() const = 0;
    virtual void SetRefreshEffect(bool on) = 0;
    // Whether any skin waits to be looked at (the skin view's pending-tip map holds a true).
    virtual bool HasPendingSkinTips() const = 0;
    // The skin view's get button.
    virtual void ShowGetButton(bool shown) = 0;
};

// The main screen's (UIPanel::Main) marker of new things on its hero-list button; a screen
// without the button shows nothing.
class HeroListMarkerView {
public:
    virtual ~HeroListMarkerView() = default;
    virtual void ShowHeroListNew(bool shown) = 0;
};

class HeroSystem : public BoundManager<HeroSystem, netdispatch::HeroSystemHandlers> {
public:
    // The assistant hero: the main hero of the Assistant line-up, never owned.
    static constexpr int32_t kAssistantHero = 99;
    // Seconds the refresh effect plays after a skin was put on.
    static constexpr float kSkinEffectSeconds = 3.0f;

    // ---- its incoming messages (protocol/dispatch.txt) ----
    // 1500: the model of `heroid` (owned, else the display one) wears `skinid` and the skin view
    // marks it. A non-zero code changes nothing.
    void SC_ChangeHeroSkin(const SprotoType::ChangeHeroSkin::response& reply) override;
    // 1501: a non-zero code shows the get button again; 0 credits the skin, takes its price and
    // hides the button.
    void SC_BuyHeroSkin(const SprotoType::BuyHeroSkin::response& reply) override;

    // ---- events and markers ----
    engine::Event<> on_hero_change;        // a hero was unlocked
    engine::Event<> on_hero_level_change;  // a hero gained a level, or was unlocked
    engine::Event<> Event_HeroSkinChange;  // a skin item was received
    engine::Event<> onHeroPieceChanged;    // hero pieces were exchanged with common pieces
    // Hero id -> the hero has something new to look at; the hero screens read and clear it.
    base::OrderedMap<int32_t, bool> HeroRedTipsDic;

    // ---- views (nullptr: removes) ----
    PanelView<HeroInfoView> m_infoView;
    PanelView<HeroListMarkerView> m_listMarker;

    // ---- queries ----
    int32_t HeroCount() const;
    // The owned model; for the assistant hero when not owned a new level-1, star-1 model with its
    // initial skin, made at each call and never stored; otherwise none.
    std::shared_ptr<HeroModel> GetHero(int32_t heroId) const;
    // The display model of a hero not owned.
    std::shared_ptr<HeroModel> GetLockHero(int32_t heroId) const;
    // The skin item worn by the owned model, else by the display one; 0 when neither exists.
    int32_t GetHeroSkin(int32_t heroId) const;
    bool HeroCanAddExp(int32_t heroId) const {
        (void)heroId;
        return true;
    }
    // Whether the account (museum) level holds the hero's level back: `museumLevel` is the level
    // needed at the hero's current level, or at `heroLevel`. A level the hero row lists no need for
    // locks nothing (logged).
    bool IsHeroExpLockedByStar(int32_t heroId, int32_t& museumLevel) const;
    bool IsHeroExpLockedByStar(int32_t heroId, int32_t heroLevel, int32_t& museumLevel) const;

    // ---- pieces and stars ----
    // Hero pieces were received (after they were stacked): unlock when the star-1 cost is held,
    // then stars while the pieces pay for them.
    void UpdateHeroCount(int32_t heroId, int32_t pieceItemId, bool tips);
    // Raises stars while `count` pays for the next wake cost; one call queues one wake pop-up.
    void CheckStar(int32_t heroId, int32_t count, bool tips);
    // The red points of the hero's wake icons on the hero info screen hidden (stars given back).
    void HideWakeRedPoints(int32_t heroId);

    // ---- experience ----
    // Adds experience and levels up while it covers the level's need; on_hero_level_change once
    // per level gained. At LevelMax the experience becomes 0. The museum level is not consulted.
    void AddExp(int32_t heroId, int32_t exp, bool tips);
    // Experience for the main hero of the Default line-up.
    void AddHeroExpByItem(int32_t exp, bool tips);
    void CheckAllHeroLevelUp();
    // Feeds exp books to the hero; false, with nothing changed, when fewer are held, the item is no
    // exp book or the hero is at LevelMax.
    bool UseExpBook(HeroModel& hero, int32_t itemId, int32_t count);
    // Sends UseItemExpBook (113) and counts the daily task; no reply.
    void CSUseItemExpBook(int32_t heroId, int32_t itemId, int32_t count);

    // ---- red points ----
    // After a level-up from `before` to `after`: the first feature crossed marks the hero and the
    // screens; without one, the new-skin markers follow the skin view's pending tips.
    void CheckShowRedTips(int32_t before, int32_t after, const table::HeroDefine& hero);
    void CheckShowRedTips(const table::HeroDefine& hero);

    // ---- skins ----
    // A skin item was received: the first copy opens the new-skin pop-up; every copy but one
    // becomes the "GetStardust"(6) item.
    void UpdateSkin(int32_t skinId, int32_t skinItemId, int32_t count);
    // Skin pieces were received: pieces of a held skin are converted; enough pieces of one not held
    // make the skin.
    void UpdateSkinPiece(int32_t skinId, int32_t pieceItemId, int32_t count);
    // Every skin icon of the skin view refreshed with the two flags.
    void UpdateItemShow(bool first, bool second);
    // Starts DelayShowHeroModel.
    void UpdateItemShow(int32_t heroId, int32_t skinItemId);
    void CS_ChangeHeroSkin(int32_t skinItemId, int32_t heroId);
    void CS_BuyHeroSkin(int32_t skinItemId);
    // Restarts the refresh effect, marks the skin worn, and switches the effect off 3 s later.
    engine::Routine DelayShowHeroModel(int32_t heroId, int32_t skinItemId);

    // ---- piece exchange (1505; the exchange screens choose the counts) ----
    void ExchangeHero2CommonPiece(int32_t heroPieceItemId, int32_t heroPieceCount, int32_t commonCount,
                                  std::optional<ItemModel> extraCost);
    void ExchangeCommonPiece2Hero(int32_t heroPieceItemId, int32_t heroPieceCount, int32_t commonCount);

    // Subscribed to the player load; nothing to rebuild.
    void OnPlayerLoad() {}
    void AddRuneSlot() {}

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Subscription m_loadSubscription;
    // The info screen while it is shown; nullptr otherwise.
    HeroInfoView* InfoView() const {
        HeroInfoView* view = m_infoView.get();
        return view && view->IsShown() ? view : nullptr;
    }
};
