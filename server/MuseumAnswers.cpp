// The museum's answers, as a plausible server gives them: a tourist's random chest (1409) comes
// back rolled, with the contents the template's answers name under "museumChests" for the chest's
// item id (none named: the chest alone, whose contents its item row gives), its contents
// credited to the stored record as the client credits them. A facility's upgrade (1404) raises
// the stored facility, its price and museum experience as the template's "prices" name them (a
// price the stored stacks do not cover changes nothing). The museum's other requests have no
// response; those that change the player change the stored museum as the client changed its own
// before it sent them, where the stored record allows it:
// - a statue placed (1401): the type's waiting statue placed, its museum experience and that of
//   the qualities it passed over added, the counters of its next quality started (the template's
//   "statues" prices);
// - a counter's new value (1402), for a counter the stored museum keeps;
// - a quality reached (1403): the counters that led to it dropped and the next quality waiting,
//   for a placed statue with no quality waiting whose next quality the prices name;
// - a collect (1405) at a later second than the stored one: the collect time, the silver (gem
//   stones) and the experience it brings ("silver" prices: the silver per point);
// - a visit's end (1407): the day's drop counts; the pick-ups (1408): the day's pick-up counts and
//   the items picked up, but for the random chests the tourists' chests open (1409).
// The visit's start (1406) is only recorded: the visit lives on the client.
#include <memory>
#include <string>
#include <vector>

#include "protocol/meta/museum.h"
#include "protocol/meta/profile.h"
#include "protocol/player/markets.h"
#include "protocol/player/museum.h"
#include "protocol/player/personal.h"
#include "server/GameAnswers.h"
#include "server/MuseumAnswers.h"
#include "server/PlayerTemplate.h"
#include "server/RecordEdits.h"
#include "server/TestGameServer.h"

namespace server {

namespace {

using Museum = SprotoType::player::Museum;

constexpr int64_t kQualityStep = 10000;  // a statue id is its quality x 10000 + its type
constexpr int64_t kGemStone = 5;

std::shared_ptr<Museum::Statue> MakeStatue(int64_t id, int64_t type) {
    auto statue = std::make_shared<Museum::Statue>();
    statue->id(id);
    statue->type(type);
    return statue;
}

// The museum experience placing statue `id` gives, with the qualities between the placed one and
// it; -1 when it is no higher than the placed one.
int64_t PlacingExp(const Prices& prices, const std::shared_ptr<Museum::Statue>& placed, int64_t id, int64_t type) {
    const auto expOf = [&](int64_t statue) {
        const Prices::Change* row = prices.Of("statues", statue);
        return row ? row->exp : 0;
    };
    int64_t exp = expOf(id);
    if (!placed) return exp;
    if (placed->id() >= id) return -1;
    for (int64_t q = placed->id() / kQualityStep + 1; q < id / kQualityStep; ++q)
        exp = Plus(exp, expOf(Plus(type, Times(q, kQualityStep))));
    return exp;
}

void InstallStatueAnswers(TestGameServer& server, const Prices& prices) {
    server.Answer<SprotoType::MuseumActiveStatue>(
        [&server, prices](const Request& request, const SprotoType::MuseumActiveStatue::request& in) {
            const int64_t type = in.type();
            server.EditPlayerOf(request.sid, [&](SprotoType::player::Player& player) {
                Museum& museum = player.mutable_personal().mutable_museum();
                auto waiting = museum.unlock_statues().find(type);
                if (waiting == museum.unlock_statues().end() || !waiting->second) return;
                const int64_t id = waiting->second->id();
                auto placed = museum.statues().find(type);
                const auto placedStatue = placed == museum.statues().end() ? nullptr : placed->second;
                const int64_t exp = PlacingExp(prices, placedStatue, id, type);
                if (exp < 0) return;
                museum.mutable_unlock_statues().erase(type);
                museum.mutable_statues().insert_or_assign(type, MakeStatue(id, type));
                museum.exp(Plus(museum.exp(), exp));
                const Prices::Change* row = prices.Of("statues", id);
                if (!row) return;
                for (int64_t key : row->counters) {
                    if (museum.achievements().contains(key)) continue;
                    auto counter = std::make_shared<Museum::Achievement>();
                    counter->type(key);
                    counter->value(0);
                    museum.mutable_achievements().insert_or_assign(key, counter);
                }
            });
        });
    server.Answer<SprotoType::MuseumUpdateAchievement>(
        [&server](const Request& request, const SprotoType::MuseumUpdateAchievement::request& in) {
            server.EditPlayerOf(request.sid, [&](SprotoType::player::Player& player) {
                Museum& museum = player.mutable_personal().mutable_museum();
                auto counter = museum.mutable_achievements().find(in.type());
                if (counter != museum.mutable_achievements().end() && counter->second)
                    counter->second->value(in.value());
            });
        });
    server.Answer<SprotoType::MuseumFinishAchievement>(
        [&server, prices](const Request& request, const SprotoType::MuseumFinishAchievement::request& in) {
            const int64_t type = in.statue();
            server.EditPlayerOf(request.sid, [&](SprotoType::player::Player& player) {
                Museum& museum = player.mutable_personal().mutable_museum();
                auto placed = museum.statues().find(type);
                if (placed == museum.statues().end() || !placed->second || museum.unlock_statues().contains(type))
                    return;
                const int64_t id = placed->second->id();
                const int64_t next = Plus(id, kQualityStep);
                const Prices::Change* row = prices.Of("statues", id);
                if (!row || !prices.Of("statues", next)) return;
                for (int64_t key : row->counters) museum.mutable_achievements().erase(key);
                museum.mutable_unlock_statues().insert_or_assign(type, MakeStatue(next, type));
            });
        });
}

void InstallSilverAndTouristAnswers(TestGameServer& server, const Prices& prices,
                                    const std::vector<SprotoType::player::Chest>& chests) {
    server.Answer<SprotoType::MuseumCollectSilver>(
        [&server, prices](const Request& request, const SprotoType::MuseumCollectSilver::request& in) {
            const Prices::Change* perPoint = prices.Of("silver", 0);
            server.EditPlayerOf(request.sid, [&](SprotoType::player::Player& player) {
                Museum& museum = player.mutable_personal().mutable_museum();
                if (in.count() < 1 || in.time() <= museum.collect_time()) return;
                museum.collect_time(in.time());
                Credit(player, kGemStone, in.count());
                if (perPoint && perPoint->exp >= 1) museum.exp(Plus(museum.exp(), in.count() / perPoint->exp));
            });
        });
    server.Answer<SprotoType::MuseumTouristStop>(
        [&server](const Request& request, const SprotoType::MuseumTouristStop::request& in) {
            server.EditPlayerOf(request.sid, [&](SprotoType::player::Player& player) {
                Museum& museum = player.mutable_personal().mutable_museum();
                museum.drop_silver_count(in.drop_silver_count());
                museum.drop_props_count(in.drop_props_count());
            });
        });
    server.Answer<SprotoType::MuseumPickupItem>(
        [&server, chests](const Request& request, const SprotoType::MuseumPickupItem::request& in) {
            server.EditPlayerOf(request.sid, [&](SprotoType::player::Player& player) {
                Museum& museum = player.mutable_personal().mutable_museum();
                for (const auto& drop : in.items()) {
                    if (!drop) continue;
                    if (drop->type() == kGemStone)
                        museum.pickup_silver_count(Plus(museum.pickup_silver_count(), 1));
                    else
                        museum.pickup_props_count(Plus(museum.pickup_props_count(), 1));
                    bool chest = false;
                    for (const auto& named : chests) chest = chest || named.id() == drop->type();
                    // A random chest is opened by its own request, which credits what it holds.
                    if (!chest && drop->count() > 0) Credit(player, drop->type(), drop->count());
                }
            });
        });
}

}  // namespace

void InstallMuseumAnswers(TestGameServer& server) {
    const std::vector<SprotoType::player::Chest> chests = server.NewPlayerTemplate().answers.museumChests;
    server.Answer<SprotoType::MuseumOpenRandomChest>(
        [&server, chests](const Request& request, const SprotoType::MuseumOpenRandomChest::request& in) {
            SprotoType::MuseumOpenRandomChest::response out;
            if (!in.item()) return out;
            auto chest = std::make_shared<SprotoType::player::Chest>();
            chest->id(in.item()->type());
            for (const auto& named : chests)
                if (named.id() == in.item()->type()) chest->items(named.items());
            out.chest(chest);
            server.EditPlayerOf(request.sid,
                                [&](SprotoType::player::Player& player) { CreditAll(player, chest->items()); });
            return out;
        });

    const Prices prices = server.NewPlayerTemplate().answers.prices;
    server.Answer<SprotoType::MuseumUpgradeFacility>(
        [&server, prices](const Request& request, const SprotoType::MuseumUpgradeFacility::request& in) {
            server.EditPlayerOf(request.sid, [&](SprotoType::player::Player& player) {
                auto& museum = player.mutable_personal().mutable_museum();
                auto found = museum.mutable_facilities().find(in.type());
                if (found == museum.mutable_facilities().end() || !found->second) return;
                const auto facility = found->second;
                const Prices::Change* price = prices.Of("museum", Plus(Times(in.type(), 100), facility->level()));
                if (prices.Names("museum") && (!price || !ApplyChange(player, *price))) return;
                facility->level(Plus(facility->level(), 1));
            });
        });
    InstallStatueAnswers(server, prices);
    InstallSilverAndTouristAnswers(server, prices, chests);
}

void CrossDay(TestGameServer& server) {
    constexpr int64_t kDay = 86400;
    const int64_t next = (server.Now() / kDay + 1) * kDay;
    const std::vector<int64_t> uids =
        server.FindPlayers([](int64_t, const SprotoType::player::Player&) { return true; });
    for (int64_t uid : uids)
        server.EditPlayer(uid, [next](SprotoType::player::Player& player) {
            SprotoType::player::Personal& personal = player.mutable_personal();
            Museum& museum = personal.mutable_museum();
            museum.drop_silver_count(0);
            museum.drop_props_count(0);
            museum.pickup_silver_count(0);
            museum.pickup_props_count(0);
            personal.limited_daily_obtain_gems(0);
            personal.daily_version(next);
        });
    SprotoType::NoticeCrossDay::request push;
    push.cross_day(server.Now() / kDay);
    for (int64_t uid : uids)
        for (const std::string& sid : server.SessionsOf(uid)) server.Push(sid, SprotoType::NoticeCrossDay::Tag, &push);
}

}  // namespace server
