#pragma once
// The server's notices. So far it holds its place in the application root's creation order
// (GameApp), its incoming messages, as the empty defaults of its generated handler set, and the
// notice request; its feature fills them in here.
#include <cstdint>

#include "net/BoundManager.h"
#include "net/dispatch/NoticeSystemHandlers.h"

class NoticeSystem : public BoundManager<NoticeSystem, netdispatch::NoticeSystemHandlers> {
public:
    // Sends the notice request (GameNotice, 500) for the loaded player (uid 0 before the load).
    void OnCSGetNoticeInfo();

    // ---- stand-in for the notice shop until the notices' feature lands ----
    // Sends BuyNoticeSell (1428) {id, notice_id}; applies nothing locally.
    void OnCSBuyNoticeSell(int32_t id, int32_t noticeId);

    // ---- stand-in for the cumulative-purchase event until the notices' feature lands ----
    // The event's end (game-clock seconds); 0: no event running.
    int64_t EndTime = 0;
};
