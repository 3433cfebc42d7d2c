// The daily sign-in and the gift codes, as a plausible server answers them, over the stored
// player record:
// - a claim (128) is granted (code 1) while the record's `sign_symbol` is 0, which it then sets;
//   the reply carries the items the template's answers name under "signs" for the record's day
//   number (a random-chest day's roll), also credited to the record as the chest screen credits
//   them on the client; a day the answers do not roll credits the record with the gain the
//   template's "signDays" prices name for the day's reward row, as the client credits the row's
//   item; a second claim of the day is refused (code 0);
// - the next sign-in time (129) is the next whole day of the server's clock;
// - a gift code (145) answers the code the answers name under "cdkeys" for the text as typed,
//   else 1 (no such code).
#include <memory>
#include <string>

#include "protocol/meta/shop.h"
#include "protocol/meta/tasks.h"
#include "protocol/player/player.h"
#include "server/GameAnswers.h"
#include "server/RecordEdits.h"
#include "server/TestGameServer.h"

namespace server {

namespace {

using Request = TestGameServer::Request;

constexpr int64_t kDay = 24 * 60 * 60;
constexpr int64_t kCycle = 28;

// The reward row of day number n: its day within the cycle, the second cycle's rows from day 29 on.
int64_t SignRow(int64_t n) {
    const int64_t day = n % kCycle == 0 ? kCycle : n % kCycle;
    return n > kCycle ? day + kCycle : day;
}

}  // namespace

void InstallSignAnswers(TestGameServer& server) {
    namespace S = SprotoType;
    server.Answer<S::SignGetReward>([&server](const Request& request, const S::SignGetReward::request&) {
        S::SignGetReward::response out;
        const auto& signs = server.NewPlayerTemplate().answers.signs;
        int64_t code = 0;
        server.EditPlayerOf(request.sid, [&](S::player::Player& player) {
            auto& basic = player.mutable_basic();
            if (basic.sign_symbol() != 0) return;
            basic.sign_symbol(1);
            code = 1;
            auto named = signs.find(basic.sign_count());
            if (named == signs.end() || !named->second.HasItems()) {
                const auto& prices = server.NewPlayerTemplate().answers.prices;
                if (const Prices::Change* row = prices.Of("signDays", SignRow(basic.sign_count())))
                    CreditAll(player, row->items);
                return;
            }
            out.items(named->second.items());
            for (const auto& item : named->second.items())
                if (item) Credit(player, item->id(), item->count());
        });
        out.code(code);
        return out;
    });
    server.Answer<S::SignGetTimestamp>([&server](const Request&, const S::SignGetTimestamp::request&) {
        S::SignGetTimestamp::response out;
        out.ts((server.Now() / kDay + 1) * kDay);
        return out;
    });
    server.Answer<S::ExchangeCode>([&server](const Request&, const S::ExchangeCode::request& in) {
        const auto& codes = server.NewPlayerTemplate().answers.cdkeys;
        S::ExchangeCode::response out;
        int64_t code = 1;
        for (const auto& [key, named] : codes)
            if (key == in.cdkey()) code = named;
        out.code(code);
        return out;
    });
}

}  // namespace server
