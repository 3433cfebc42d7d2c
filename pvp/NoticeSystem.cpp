/*
 * Feeds the server's notices, sale purchases and cumulative event data to the events panel, and
 * the timed tips to the warning panel. A notice reply wakes the events panel if needed, makes
 * missing pages, refills those that exist, has the tabs sorted and then raises on_notices_entered.
 * Purchase replies are matched to their waiting callbacks by order alone. The panel may be absent:
 * page work is then skipped, while the tab flags, the event's end and the purchase callbacks are
 * still handled.
 */
#include "pvp/NoticeSystem.h"

#include <cstddef>
#include <utility>

#include "core/GameTime.h"
#include "core/XUtility.h"
#include "core/ui/DialogArgs.h"
#include "core/ui/PanelWake.h"
#include "core/ui/UIManager.h"
#include "core/ui/panels/Dialogs.h"
#include "net/NetManager.h"
#include "player/Accessors.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/notice.h"
#include "protocol/meta/shop.h"

namespace {

EventNoticeView* EventView() { return NoticeSystem::Instance ? NoticeSystem::Instance->m_eventView.get() : nullptr; }

// The reply at the player's load comes before any opening of the panel: it wakes the panel, so
// that the pages are there when the panel is first shown (the entry opens it on the last one).
EventNoticeView* WokenEventView() {
    EventNoticeView* view = EventView();
    if (!view || !view->Woken()) {
        WakePanel(UIPanel::Event);
        // Looked up again because the panel offers itself when it wakes, so the earlier pointer
        // may have been null. The result can still be null, and callers have to test it.
        view = EventView();
    }
    return view;
}

// The server's 64-bit seconds kept in the 32 bits the cumulative event and sale pages use.
int32_t Cut32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))); }

}  // namespace

void NoticeSystem::OnCSGetNoticeInfo() {
    if (!NetManager::Instance) return;
    SprotoType::GameNotice::request request;
    request.uid(accessors::LoadedPlayerId());
    NetManager::Instance->Send(request);
}

void NoticeSystem::OnCSBuyNoticeSell(int32_t id, int32_t noticeId, SellAnswer answered) {
    if (!NetManager::Instance) return;
    SprotoType::BuyNoticeSell::request request;
    request.id(id);
    request.notice_id(noticeId);
    NetManager::Instance->Send(request);
    // An empty callback is queued too, to keep one entry per request. If purchase 1 has no
    // callback and purchase 2 has one, the first reply must use up the empty entry, or it would
    // answer purchase 2.
    m_sellAnswers.push_back(std::move(answered));
}

void NoticeSystem::OnCSGetCumulativeInfo() {
    if (!NetManager::Instance) return;
    NetManager::Instance->Send(SprotoType::GetCumulativePayInfo::request());
}

void NoticeSystem::OnSCNoticeInfo(const SprotoType::GameNotice::response& body) {
    EventNoticeView* view = WokenEventView();
    const auto& notices = body.notice_infoes();
    for (size_t i = 0; i < notices.size(); ++i) {
        const auto& notice = notices[i];
        if (!notice) continue;
        const auto index = static_cast<int32_t>(i);
        const auto type = notice->notice_type();
        const auto sort = static_cast<int32_t>(notice->notice_sortid());
        switch (type) {
            case 1: ShowInviteToggle = true; break;
            case 2: ShowFBToggle = true; break;
            case 3: ShowSignToggle = true; break;
            case 5: ShowExchange = true; break;
            case 6: ShowScore = true; break;
            default: break;
        }
        // The flags above are set even without a panel, so a later reply that finds one can still
        // show those tabs.
        if (!view) continue;
        if (type == 1 || type == 2 || type == 3 || type == 5 || type == 6) {
            view->ShowFixedTab(static_cast<int32_t>(type), sort);
        } else if (type == 4 && !view->FindNoticePage(notice->notice_id())) {
            // A page is made only for an id that has none, so a repeated notice adds no second tab
            // and starts no second download here.
            NoticePageView* page = view->MakeNoticePage(notice->notice_id());
            if (!page) continue;
            page->Fill(notice, index, false);
            DownLoadTexture(notice, page);
            view->EnterTab(page->PageTab(), sort);
        }
    }
    if (!view) return;
    // A fixed tab stays shown once any reply named its type.
    const std::pair<bool, int32_t> fixed[] = {
        {ShowSignToggle, 3}, {ShowInviteToggle, 1}, {ShowFBToggle, 2}, {ShowExchange, 5}, {ShowScore, 6}};
    // The sort id 0 matters only for a tab not yet entered, such as one whose flag was set while
    // there was no panel. A type 3 notice with sort id 20 in this reply was entered with 20 in the
    // loop above and keeps it.
    for (const auto& [shown, type] : fixed)
        if (shown) view->ShowFixedTab(type, 0);
    // This pass goes by id and also reaches the pages made just above: they were filled with
    // noTipsRed false and are now filled again with true. The index is the position in the reply's
    // list, with null entries counted.
    for (size_t i = 0; i < notices.size(); ++i) {
        if (!notices[i]) continue;
        if (NoticePageView* page = view->FindNoticePage(notices[i]->notice_id())) {
            page->Fill(notices[i], static_cast<int32_t>(i), true);
            page->UpdateNotice();
        }
    }
    // Sale pages come from the first reply that finds none; a later new sale id gets no page.
    if (view->HasSellPages()) {
        for (const auto& notice : notices) {
            if (!notice) continue;
            if (NoticePageView* page = view->FindSellPage(notice->notice_id())) {
                // A sale page keeps the index it was first given, whereas the notice pages above
                // take their position in the new list.
                page->Fill(notice, page->PageIndex(), true);
                page->UpdateNotice();
            }
        }
    } else {
        for (size_t i = 0; i < notices.size(); ++i) {
            const auto& notice = notices[i];
            if (!notice || notice->notice_type() != 7) continue;
            NoticePageView* page = view->MakeSellPage(notice->notice_id());
            if (!page) continue;
            page->Fill(notice, static_cast<int32_t>(i), false);
            DownLoadTexture(notice, page);
            view->EnterTab(page->PageTab(), static_cast<int32_t>(notice->notice_sortid()));
        }
    }
    // Sorting has to wait until the fixed, notice and sale tabs of this reply are all entered, and
    // listeners are told only after it.
    view->InitSortDic();
    on_notices_entered.Raise();
}

void NoticeSystem::SCGameTipsNotify(const SprotoType::GameTipsNotify::request& body) {
    tipList.OnPush(body.tips(), body.HasTips());
}

void NoticeSystem::SCGetCumulativeInfo(const SprotoType::GetCumulativePayInfo::response& body) {
    // A reply without info changes nothing, so EndTime keeps its last value.
    if (!body.HasInfo()) return;
    EndTime = Cut32(body.end_time());
    // Unlike a notice reply, this one does not wake the panel; EndTime is kept even when there is
    // no panel to update.
    if (EventNoticeView* view = EventView())
        view->UpdateCumulativeInfo(Cut32(body.end_time()), static_cast<int32_t>(body.point()), body.info());
}

void NoticeSystem::OnSCBuyNoticeSell(const SprotoType::BuyNoticeSell::response& body) {
    if (!m_sellAnswers.empty()) {
        // The callback is moved out and its entry removed before it runs, so if it sends another
        // purchase, the new entry simply joins the end of the queue.
        SellAnswer answered = std::move(m_sellAnswers.front());
        m_sellAnswers.pop_front();
        if (answered) answered(body.code() == 0);
    }
    // The refresh does not depend on the code: a refusal that carries a notice updates its sale
    // page as well.
    if (!body.HasNotice_info() || !body.notice_info()) return;
    EventNoticeView* view = EventView();
    if (!view || !view->HasSellPages()) return;
    if (NoticePageView* page = view->FindSellPage(body.notice_info()->notice_id())) {
        page->Fill(body.notice_info(), page->PageIndex(), true);
        page->UpdateNotice();
    }
}

void NoticeSystem::DownLoadTexture(const std::shared_ptr<SprotoType::notice::NoticeInfo>& info, NoticePageView* page) {
    if (!info || !page || info->notice_imgURLBig().empty()) return;
    // A picture arriving after its page went (with the panel) is dropped.
    auto alive = [life = page->PageLife()] { return life.Alive(); };
    XUtility::DownLoadTexture(info->notice_imgURLBig(), 0, 0, [page, alive](const XUtility::Picture& picture) {
        // The download may finish much later, so alive() is asked on arrival and before the raw
        // page pointer is used. A picture with zero width or height is ignored.
        if (picture.width > 0 && picture.height > 0 && alive()) page->SetBigPicture(picture.texture);
    });
    if (info->notice_imgURLSmall().empty()) return;
    XUtility::DownLoadTexture(info->notice_imgURLSmall(), 0, 0, [page, alive](const XUtility::Picture& picture) {
        if (picture.width > 0 && picture.height > 0 && alive()) page->InitImageSmall(picture.texture);
    });
}

void NoticeSystem::Update() {
    std::shared_ptr<SprotoType::player::Tips> shown = tipList.Tick(GameTime::GameSystemTime());
    if (!shown) return;
    // A due tip can come back frame after frame, so an open warning panel only has its tip
    // replaced and is not opened again.
    if (UIManager::IsOpened(UIPanel::Warning)) {
        if (UIManager::Instance)
            if (auto* warning = UIManager::Instance->GetUI<WarningController>(UIPanel::Warning))
                warning->SetTips(*shown);
        return;
    }
    UIManager::Open(WarningArgs{.tips = *shown, .given = true});
}
