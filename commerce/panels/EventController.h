#pragma once
// The events panel (UIPanel::Event): a row of tabs whose set and order the server's notices decide
// (the notice manager's reply enters them through EventNoticeView), with fixed pages for the daily
// sign-in, friend invitation, the Facebook page, gift codes and the cumulative-purchase score
// event, plus the notice-shop page. It opens on the tab given as its argument, or the first tab,
// but always on the tab it was left on once it has been left. It is also the guide's view of its
// sign-in and last notice tabs.
#include <cstdint>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "base/OrderedMap.h"
#include "commerce/CommercePanelArgs.h"
#include "commerce/SignSystem.h"
#include "commerce/panels/EventPages.h"
#include "commerce/panels/NoticePages.h"
#include "commerce/panels/SellItemIcon.h"
#include "commerce/panels/SignController.h"
#include "core/ui/PanelArgs.h"
#include "core/ui/PanelLinks.h"
#include "core/ui/UIController.h"
#include "engine/Slot.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "pvp/NoticeSystem.h"
#include "tutorial/GuideManager.h"

namespace engine {
class GameObject;
class UINode;
}  // namespace engine

class EventController : public ArgsPanel<EventArgs>, public EventNoticeView, public GuideEventPanelView {
public:
    EventController() = default;
    EventController(const EventController&) = default;

    engine::Slot<engine::Button> Button_Back{this, "ButtonBack"};
    engine::Slot<engine::Button> m_button_facebook{this, "Pages/FB/ButtonFacebook"};
    engine::Slot<SignController> SignView{this, "Pages/Sign"};
    engine::Slot<engine::GameObject> BindFriendView{this, "Pages/Invite"};
    engine::Slot<CumulativeController> CumulativeView{this, "Pages/Score"};
    engine::Slot<engine::ToggleGroup> ToggleGroup{this, "Tabs"};
    engine::Slot<engine::Toggle> Toggle_Invite{this, "Tabs/Invite"};
    engine::Slot<engine::Toggle> Toggle_FB{this, "Tabs/FB"};
    engine::Slot<engine::Toggle> Toggle_Sign{this, "Tabs/Sign"};
    engine::Slot<engine::Toggle> Toggle_Exchange{this, "Tabs/Exchange"};
    engine::Slot<engine::Toggle> Toggle_Score{this, "Tabs/Score"};
    engine::Slot<SellItemIcon> Model{this, "Pages/NoticeSell/Goods/SellItemIcon"};
    std::vector<SellItemIcon*> SellItemList;
    // The server pages' templates and the tab each copy gets.
    engine::Slot<NoticeItem> NoticeModel{this, "Pages/Notice"};
    engine::Slot<NoticeSellItem> NoticeSellModel{this, "Pages/SellNotice"};
    engine::Slot<engine::Toggle> NoticeTabModel{this, "Tabs/NoticeTab"};
    std::vector<NoticeItem*> NoticeList;
    base::OrderedMap<int64_t, NoticeItem*> NoticeDic;
    std::vector<NoticeSellItem*> NoticeSellList;
    base::OrderedMap<int64_t, NoticeSellItem*> NoticeSellDic;

    std::vector<engine::Toggle*> Toggles;
    engine::Toggle* Toggle_Leave = nullptr;
    // Tab -> sort value, in the order the tabs were entered.
    base::OrderedMap<engine::Toggle*, int32_t> ToggleSortDic;
    // The notice pages' tabs, in the order they were entered.
    std::vector<engine::Toggle*> NoticeTabs;
    bool OnceSymbol = false;

    void Open() override;
    void Close() override;
    void OnClickEscape() override;
    void OnClickBack();
    void OpenToggle();
    void OnclickFB();
    // Some notice page of the list shows its new mark.
    bool IsNoticeHaveNew() const;

    // EventNoticeView
    void ShowFixedTab(int32_t noticeType, int32_t sortId) override;
    void EnterTab(engine::Toggle* tab, int32_t sortId) override;
    void InitSortDic() override;
    void UpdateSellInfo(int32_t noticeId,
                        const std::vector<std::shared_ptr<SprotoType::notice::NoticeSell>>& sellInfoList) override;
    void UpdateCumulativeInfo(
        int32_t endtime, int32_t score,
        const std::vector<std::shared_ptr<SprotoType::notice::CumulativePayInfo>>& infoList) override;
    NoticePageView* FindNoticePage(int64_t noticeId) override;
    NoticePageView* MakeNoticePage(int64_t noticeId) override;
    bool HasSellPages() const override { return !NoticeSellList.empty(); }
    NoticePageView* FindSellPage(int64_t noticeId) override;
    NoticePageView* MakeSellPage(int64_t noticeId) override;
    bool Woken() const override { return m_woken; }

    // GuideEventPanelView
    engine::Toggle* SignTab() override { return Toggle_Sign.get(); }
    // The notice pages' own: the sale pages' tabs, entered after them, are not notice items.
    engine::Toggle* LastNoticeTab() override { return NoticeList.empty() ? nullptr : NoticeList.back()->ToggleSelf; }

    // "ButtonBack", "Tabs" (the group, holding the hidden fixed tabs "Invite", "FB", "Sign",
    // "Exchange", "Score" and the server pages' tab template "NoticeTab") and "Pages" ("Sign",
    // "Invite", "FB" with "ButtonFacebook", "Exchange", "Score", "NoticeSell" with its hidden goods
    // cell, the page templates "Notice" and "SellNotice").
    static void Build(engine::UINode& root);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

private:
    // The sign-in tab is the sign-in manager's view from the panel object's wake on, shown or not
    // (its own component wakes only when first shown).
    OffersView<&SignSystem::m_view> m_offersSign{this, [](EventController& c) { return c.SignView.get(); }};
    OffersView<&GuideManager::m_eventPanel> m_offersTabs{this};
    OffersView<&NoticeSystem::m_eventView> m_offersNotices{this};
    bool m_woken = false;
    std::vector<std::pair<engine::Toggle*, engine::GameObject*>> m_pages;
    // A tab on shows its page, off hides it.
    void WirePage(engine::Toggle* tab, engine::GameObject* page);
    // A copy of the tab template in the tab row, handed to the page.
    engine::Toggle* MakeTab(NoticePageBase* page);
};
