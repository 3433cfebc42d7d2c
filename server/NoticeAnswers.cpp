// The notices as a plausible server answers them:
// - the notice list (500) is the account's own copy of the notices (SetNotices, else the default
//   ones: a notice page with a jump and an activity, the sign-in tab and a sale of two offers in
//   two currencies, their pictures on the web side);
// - the cumulative-purchase event (1425) is the template's "cumulative" answer, its end time
//   counted from the server's clock; without one the reply carries nothing;
// - a sale purchase (1428) is granted while the offer has buys left and the stored record holds
//   its price: the price is taken, the goods credited, the account's copy counts the buy, and the
//   reply carries code 0 and the notice; else code 1 and the notice unchanged.
// Tips (501) go out through the server's Push hook.
#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "protocol/meta/notice.h"
#include "protocol/meta/shop.h"
#include "server/GameAnswers.h"
#include "server/RecordEdits.h"
#include "server/TestGameServer.h"

namespace server {

namespace {

using NoticeInfo = SprotoType::notice::NoticeInfo;

constexpr int64_t kWeek = 7 * 24 * 60 * 60;

std::shared_ptr<SprotoType::notice::NoticeSell> Offer(int64_t id, int64_t itemId, int64_t count, int64_t costType,
                                                      int64_t price, int64_t sellTimes) {
    auto offer = std::make_shared<SprotoType::notice::NoticeSell>();
    offer->id(id);
    offer->item_id(itemId);
    offer->item_count(count);
    offer->cost_type(costType);
    offer->item_price(price);
    offer->sell_times(sellTimes);
    offer->bought_times(0);
    return offer;
}

TestGameServer::NoticeList DefaultNotices(const std::string& pictures, int64_t now) {
    NoticeInfo page;
    page.notice_id(101);
    page.notice_type(4);
    page.notice_startTime(now);
    page.notice_endTime(now + kWeek);
    page.notice_sortid(2);
    page.notice_imgURLBig(pictures + "/notice/pictures/banner.png");
    page.notice_imgURLSmall(pictures + "/notice/pictures/tab.png");
    page.notice_title("The local test server");
    page.notice_content("Daily zones are open: win three battles this week.");
    page.notice_button("Go");
    page.notice_link("");
    page.notice_jumpId(2);
    auto activity = std::make_shared<SprotoType::notice::ActivityInfo>();
    activity->id(1);
    activity->cur_progress(1);
    activity->target_progress(3);
    activity->description("Notice_Activity_DailyWins");
    activity->mutable_gifts().push_back(MakeItem(1, 50));
    page.mutable_activity_info().push_back(activity);

    NoticeInfo sign;
    sign.notice_id(102);
    sign.notice_type(3);
    sign.notice_endTime(-1);
    sign.notice_sortid(1);

    NoticeInfo sale;
    sale.notice_id(103);
    sale.notice_type(7);
    sale.notice_startTime(now);
    sale.notice_endTime(now + kWeek);
    sale.notice_sortid(3);
    sale.notice_imgURLBig(pictures + "/notice/pictures/sale.png");
    sale.notice_title("Weekly sale");
    sale.notice_content("Two offers while they last.");
    sale.notice_button("Buy");
    // Stardust for crystals, twice; energy for gem stones, once.
    sale.mutable_notice_sell().push_back(Offer(1, 2, 100, 1, 100, 2));
    sale.mutable_notice_sell().push_back(Offer(2, 9, 20, 5, 500, 1));
    return {page, sign, sale};
}

}  // namespace

void TestGameServer::SetNotices(NoticeList notices) {
    std::lock_guard lock(m_mutex);
    m_notices = std::move(notices);
    m_accountNotices.clear();
}

void TestGameServer::SetNoticePictureBase(std::string baseUrl) {
    std::lock_guard lock(m_mutex);
    m_noticePictureBase = std::move(baseUrl);
}

TestGameServer::NoticeList TestGameServer::NoticesLocked() const {
    if (m_notices) return *m_notices;
    // Now() without its lock: the caller holds it.
    const int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    return DefaultNotices(m_noticePictureBase, now + m_clockOffset);
}

bool TestGameServer::EditNoticesOf(const std::string& sid,
                                   const std::function<void(SprotoType::player::Player&, NoticeList&)>& edit) {
    int64_t uid = 0;
    {
        std::lock_guard lock(m_mutex);
        auto login = m_logins.find(sid);
        if (login == m_logins.end()) return false;
        uid = login->second;
        if (!m_accountNotices.contains(uid)) m_accountNotices[uid] = NoticesLocked();
    }
    return EditPlayerOf(sid, [&](SprotoType::player::Player& player) { edit(player, m_accountNotices[uid]); });
}

TestGameServer::NoticeList TestGameServer::NoticesOf(int64_t uid) const {
    std::lock_guard lock(m_mutex);
    auto own = m_accountNotices.find(uid);
    return own != m_accountNotices.end() ? own->second : NoticesLocked();
}

void InstallNoticeAnswers(TestGameServer& server) {
    server.Answer<SprotoType::GameNotice>([&server](const Request& request, const SprotoType::GameNotice::request&) {
        SprotoType::GameNotice::response out;
        server.EditNoticesOf(request.sid, [&](SprotoType::player::Player&, TestGameServer::NoticeList& notices) {
            for (const NoticeInfo& notice : notices)
                out.mutable_notice_infoes().push_back(std::make_shared<NoticeInfo>(notice));
        });
        return out;
    });
    server.Answer<SprotoType::GetCumulativePayInfo>(
        [&server](const Request&, const SprotoType::GetCumulativePayInfo::request&) {
            SprotoType::GetCumulativePayInfo::response out;
            const auto& cumulative = server.NewPlayerTemplate().answers.cumulative;
            if (!cumulative) return out;
            out = *cumulative;
            out.end_time(server.Now() + cumulative->end_time());
            return out;
        });
    server.Answer<SprotoType::BuyNoticeSell>([&server](const Request& request,
                                                       const SprotoType::BuyNoticeSell::request& in) {
        SprotoType::BuyNoticeSell::response out;
        int64_t code = 1;
        server.EditNoticesOf(request.sid, [&](SprotoType::player::Player& player, TestGameServer::NoticeList& notices) {
            for (NoticeInfo& notice : notices) {
                if (notice.notice_id() != in.notice_id()) continue;
                for (auto& offer : notice.mutable_notice_sell()) {
                    if (!offer || offer->id() != in.id()) continue;
                    if (offer->bought_times() < offer->sell_times() &&
                        Held(player, offer->cost_type()) >= offer->item_price()) {
                        Credit(player, offer->cost_type(), -offer->item_price());
                        Credit(player, offer->item_id(), offer->item_count());
                        // The offers may be shared with the set list: the account's copy is its
                        // own.
                        offer = std::make_shared<SprotoType::notice::NoticeSell>(*offer);
                        offer->bought_times(offer->bought_times() + 1);
                        code = 0;
                    }
                }
                out.notice_info(std::make_shared<NoticeInfo>(notice));
            }
        });
        out.code(code);
        return out;
    });
}

}  // namespace server
