#pragma once
// The server's notices. So far it holds its place in the application root's creation order
// (GameApp), its incoming messages, as the empty defaults of its generated handler set, and the
// notice request; its feature fills them in here.
#include <cstdint>
#include <memory>
#include <vector>

#include "net/BoundManager.h"
#include "net/dispatch/NoticeSystemHandlers.h"
#include "protocol/SprotoTypeFwd.h"

// ---- stand-in for the notices' feature: the events panel as the notice reply fills it ----
namespace engine {
class Toggle;
}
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
};

class NoticeSystem : public BoundManager<NoticeSystem, netdispatch::NoticeSystemHandlers> {
public:
    // Sends the notice request (GameNotice, 500) for the loaded player (uid 0 before the load).
    void OnCSGetNoticeInfo();

    // ---- stand-in for the notice shop until the notices' feature lands ----
    // Sends BuyNoticeSell (1428) {id, notice_id}; applies nothing locally.
    void OnCSBuyNoticeSell(int32_t id, int32_t noticeId);

    // ---- stand-ins for the events panel and the cumulative-purchase event until the notices'
    // feature lands ----
    // The cumulative-purchase event's end (game-clock seconds), set from its reply; 0: no event.
    int64_t EndTime = 0;
    // Sends GetCumulativePayInfo (1425) with an empty request.
    void OnCSGetCumulativeInfo();
};
