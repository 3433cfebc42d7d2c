#pragma once
// The server's notices: the events panel's notice and sale pages (made once per notice id, refilled
// by later replies), the fixed tabs the notice types show, the timed warning tips pushed by the
// server, the cumulative-purchase event's end and the sale purchase's request and reply.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Event.h"
#include "core/ui/PanelViews.h"
#include "engine/LifeToken.h"
#include "net/BoundManager.h"
#include "net/dispatch/NoticeSystemHandlers.h"
#include "protocol/SprotoTypeFwd.h"
#include "pvp/NoticeRules.h"

namespace engine {
class Texture2D;
class Toggle;
}  // namespace engine

// A notice page or a sale page of the events panel, as the notice manager fills it.
class NoticePageView {
public:
    virtual ~NoticePageView() = default;
    // The page's InitNotice with the notice's own values.
    virtual void Fill(const std::shared_ptr<SprotoType::notice::NoticeInfo>& info, int32_t index, bool noTipsRed) = 0;
    virtual void UpdateNotice() = 0;
    // The position the page was last filled with.
    virtual int32_t PageIndex() const = 0;
    virtual engine::Toggle* PageTab() = 0;
    virtual engine::LifeToken PageLife() const = 0;
    virtual void SetBigPicture(std::shared_ptr<engine::Texture2D> picture) = 0;
    virtual void InitImageSmall(std::shared_ptr<engine::Texture2D> picture) = 0;
};

// The events panel as the notice reply fills it.
class EventNoticeView {
public:
    virtual ~EventNoticeView() = default;
    // The fixed tab of a notice type (1 invitation, 2 Facebook, 3 sign-in, 5 code exchange, 6
    // cumulative score) shown, entered with the notice's sort id the first time; other types
    // nothing.
    virtual void ShowFixedTab(int32_t noticeType, int32_t sortId) = 0;
    // A notice page's own tab, entered the same way.
    virtual void EnterTab(engine::Toggle* tab, int32_t sortId) = 0;
    // The tab row in sort order, then the tab to show.
    virtual void InitSortDic() = 0;
    virtual void UpdateSellInfo(int32_t noticeId,
                                const std::vector<std::shared_ptr<SprotoType::notice::NoticeSell>>& sellInfoList) = 0;
    // The cumulative-purchase page from the GetCumulativePayInfo reply.
    virtual void UpdateCumulativeInfo(
        int32_t endtime, int32_t score,
        const std::vector<std::shared_ptr<SprotoType::notice::CumulativePayInfo>>& infoList) = 0;

    // The notice page of an id (NoticeDic), nullptr when none was made.
    virtual NoticePageView* FindNoticePage(int64_t noticeId) = 0;
    // A copy of the notice page template entered under the id (NoticeList, NoticeDic); nullptr
    // without a template.
    virtual NoticePageView* MakeNoticePage(int64_t noticeId) = 0;
    // The same for sale pages (NoticeSellList, NoticeSellDic).
    virtual bool HasSellPages() const = 0;
    virtual NoticePageView* FindSellPage(int64_t noticeId) = 0;
    virtual NoticePageView* MakeSellPage(int64_t noticeId) = 0;
    // False until the panel first woke: before, it has no templates to make pages from.
    virtual bool Woken() const = 0;
};

class NoticeSystem : public BoundManager<NoticeSystem, netdispatch::NoticeSystemHandlers> {
public:
    // The events panel, offered by it from its wake on.
    PanelView<EventNoticeView> m_eventView;
    // Sends the notice request (GameNotice, 500) for the loaded player (uid 0 before the load).
    void OnCSGetNoticeInfo();
    // Told whether the server took a sale purchase (its reply's code 0).
    using SellAnswer = std::function<void(bool bought)>;
    // Sends BuyNoticeSell (1428) {id, notice_id}. The offer cell applied the purchase already;
    // `answered` hears the reply, so that a refusal can undo it (replies come in request order).
    void OnCSBuyNoticeSell(int32_t id, int32_t noticeId, SellAnswer answered = {});
    // Sends GetCumulativePayInfo (1425) with an empty request.
    void OnCSGetCumulativeInfo();

    void OnSCNoticeInfo(const SprotoType::GameNotice::response& body) override;
    void SCGameTipsNotify(const SprotoType::GameTipsNotify::request& body) override;
    void SCGetCumulativeInfo(const SprotoType::GetCumulativePayInfo::response& body) override;
    // The oldest waiting purchase hears the code; then the notice shown is refreshed.
    void OnSCBuyNoticeSell(const SprotoType::BuyNoticeSell::response& body) override;

    // Fetches the page's big picture, then its small one, only when the big address is set.
    void DownLoadTexture(const std::shared_ptr<SprotoType::notice::NoticeInfo>& info, NoticePageView* page);

    // The cumulative-purchase event's end (Unix seconds, cut to 32 bits); 0: no reply yet.
    int32_t EndTime = 0;
    // Set by a notice of type 3, 2, 1, 5, 6; never cleared for the life of the process.
    bool ShowSignToggle = false;
    bool ShowFBToggle = false;
    bool ShowInviteToggle = false;
    bool ShowExchange = false;
    bool ShowScore = false;
    pvp::TipsBoard tipList;
    // Raised after a notice reply has entered the events panel's tabs.
    base::Event<> on_notices_entered;

protected:
    void Update() override;

private:
    std::deque<SellAnswer> m_sellAnswers;
};
