// The answers of the player's own requests, as a plausible server gives them, over the stored
// player record and the template's "answers" (PlayerTemplate.h):
//
// - energy: the stack (item 9) kept in the record; a regeneration (1410) adds 1, a purchase (1411)
//   and an advert (1412) the amounts "energy" names, each answering the stored count (the advert
//   also the adverts watched and their times, the purchase one purchase fewer left);
// - automatic play (304): one advert allowance fewer (not below 0) and an end a fixed allowance
//   from now; the hourglass (299) is only recorded;
// - the crystal exchange (1424): accepted when the request numbers the next exchange of the day;
// - the two markets: a purchase (146) takes one of an offer that has purchases left; a refresh
//   (147) is accepted while the day's refreshes last and followed by a push (148) of the market;
// - visits (127): each requested player the server keeps, from its stored record;
// - the recruiting code (131) binds to another stored player's invitation code; its tiers (132)
//   pay what "bindReward" names; the invited friends (133) are the players bound to this player's
//   code; shares (1413, 1418) and the invitation step (1416) pay "share";
// - the encyclopedia (120) is the record's, and an unlock (121) stores the entry as met.
//
// The items handed out are added to the stored record as the client credits them; where the
// template's "prices" name a price (the exchange, the market offers) it is checked and taken.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/battle/campaign.h"
#include "protocol/battle/pvp_result.h"
#include "protocol/meta/energy.h"
#include "protocol/meta/profile.h"
#include "protocol/meta/shop.h"
#include "protocol/meta/social.h"
#include "protocol/player/markets.h"
#include "protocol/player/mode_state.h"
#include "protocol/player/personal.h"
#include "protocol/player/player.h"
#include "protocol/player/possessions.h"
#include "protocol/player/social.h"
#include "server/GameAnswers.h"
#include "server/RecordEdits.h"
#include "server/TestGameServer.h"

namespace server {

namespace {

namespace S = SprotoType;
using sp = SprotoType::player;
using Request = TestGameServer::Request;

constexpr int64_t kEnergy = 9;
// Seconds of automatic play one advert gives.
constexpr int64_t kAiAllowance = 1800;
// The day's refreshes of the black and the purple-coin market, as the sample configuration
// script gives them ("total_refresh_count", "total_purple_refresh_count").
constexpr int64_t kDailyRefreshes[] = {5, 3};

// Fresh records for a reply.
std::vector<std::shared_ptr<sp::Item>> Items(const std::vector<sp::Item>& items) {
    std::vector<std::shared_ptr<sp::Item>> out;
    for (const sp::Item& item : items) out.push_back(MakeItem(item.id(), item.count()));
    return out;
}
std::vector<std::shared_ptr<sp::Item>> Items(const std::vector<std::shared_ptr<sp::Item>>& items) {
    std::vector<std::shared_ptr<sp::Item>> out;
    for (const auto& item : items)
        if (item) out.push_back(MakeItem(item->id(), item->count()));
    return out;
}

// The market of a type in the record (made when absent); nullptr for a type that is none.
sp::BlackMarket* MarketOf(sp::Player& player, int64_t type) {
    if (type == 0) return &player.mutable_personal().mutable_black_market();
    if (type == 1) return &player.mutable_personal().mutable_purple_coin_black_market();
    return nullptr;
}

int64_t Stars(const sp::Basic& basic) {
    int64_t stars = 0;
    for (const auto& [level, point] : basic.check_points())
        if (point) stars = Plus(stars, point->star());
    return stars;
}

// What another player sees of a stored record.
std::shared_ptr<sp::VisiPlayer> VisitOf(const sp::Player& player) {
    auto out = std::make_shared<sp::VisiPlayer>();
    out->uid(player.uid());
    if (!player.basic()) return out;
    const sp::Basic& basic = *player.basic();
    out->name(basic.name());
    out->star_cnt(Stars(basic));
    out->medal(basic.medal());
    out->medal_max(basic.medal_max());
    out->mutable_check_points() = basic.check_points();
    if (auto team = basic.card_sets().find(1); team != basic.card_sets().end() && team->second)
        out->card_sets(team->second);
    out->mutable_techs() = basic.techs();
    out->mutable_heroes() = basic.heroes();
    out->head_portrait(basic.head_portrait());
    out->head_frame(basic.head_frame());
    return out;
}

std::string InviteCodeOf(const sp::Player& player) { return player.basic() ? player.basic()->invite_code() : ""; }

void InstallEnergy(TestGameServer& server, const TemplateAnswers& answers) {
    // The stored stack after adding `gain`, with `also` run on the record first.
    auto addEnergy = [&server](const Request& request, int64_t gain, const std::function<void(sp::Player&)>& also) {
        int64_t count = 0;
        server.EditPlayerOf(request.sid, [&](sp::Player& player) {
            if (also) also(player);
            count = Credit(player, kEnergy, gain);
        });
        return count;
    };
    // The regeneration's time is kept, so that the next load counts the next one from it rather
    // than regenerating again from the last one's.
    server.Answer<S::RegenEnergy>([addEnergy, &server](const Request& request, const S::RegenEnergy::request&) {
        S::RegenEnergy::response out;
        const int64_t now = server.Now();
        out.count(addEnergy(request, 1,
                            [now](sp::Player& player) { player.mutable_personal().mutable_energy().regen_time(now); }));
        return out;
    });
    const int64_t buy = answers.energy.buy;
    server.Answer<S::BuyEnergy>([addEnergy, buy](const Request& request, const S::BuyEnergy::request&) {
        S::BuyEnergy::response out;
        out.energy(addEnergy(request, buy, [](sp::Player& player) {
            sp::Energy& energy = player.mutable_personal().mutable_energy();
            if (energy.left_buy_count() > 0) energy.left_buy_count(energy.left_buy_count() - 1);
        }));
        return out;
    });
    const int64_t advert = answers.energy.advert;
    server.Answer<S::WatchAdsAddEnergy>(
        [addEnergy, advert](const Request& request, const S::WatchAdsAddEnergy::request&) {
            S::WatchAdsAddEnergy::response out;
            sp::Energy energy;
            out.energy(addEnergy(request, advert, [&](sp::Player& player) {
                sp::Energy& stored = player.mutable_personal().mutable_energy();
                stored.watch_ads_count(Plus(stored.watch_ads_count(), 1));
                energy = stored;
            }));
            out.count(energy.watch_ads_count());
            out.start_ads_time(energy.start_ads_time());
            out.stop_ads_time(energy.stop_ads_time());
            return out;
        });
    server.Answer<S::AdvProvideAi>([&server](const Request& request, const S::AdvProvideAi::request&) {
        S::AdvProvideAi::response out;
        int64_t remain = 0;
        server.EditPlayerOf(request.sid, [&](sp::Player& player) {
            sp::Personal& personal = player.mutable_personal();
            if (personal.advai_remain_count() > 0) personal.advai_remain_count(personal.advai_remain_count() - 1);
            // The record keeps the time left, as the player load reads it.
            personal.advai_end_ts(kAiAllowance);
            remain = personal.advai_remain_count();
        });
        out.ai_remain(remain);
        out.end_ts(Plus(server.Now(), kAiAllowance));
        return out;
    });
}

void InstallExchangeAndMarkets(TestGameServer& server, const TemplateAnswers& answers) {
    const Prices prices = answers.prices;
    server.Answer<S::CrystalBuyCoin>([&server, prices](const Request& request, const S::CrystalBuyCoin::request& in) {
        S::CrystalBuyCoin::response out;
        out.code(1);
        const auto* price = prices.Of("coin", in.count());
        server.EditPlayerOf(request.sid, [&](sp::Player& player) {
            sp::Personal& personal = player.mutable_personal();
            const int64_t done = personal.crystal_buy_coin_count();
            out.current_count(done);
            if (in.count() != Plus(done, 1)) return;
            // Past the day's exchanges, or short of the crystals: refused.
            if (prices.Names("coin") && (!price || !ApplyChange(player, *price))) return;
            personal.crystal_buy_coin_count(in.count());
            out.code(0);
            out.current_count(in.count());
        });
        return out;
    });

    const std::vector<S::BuyGoods::response> goods = answers.goods;
    server.Answer<S::BuyBlackMarketGoods>(
        [&server, goods, prices](const Request& request, const S::BuyBlackMarketGoods::request& in) {
            S::BuyBlackMarketGoods::response out;
            // The goods' items (a chest's roll), when the answers name them.
            std::vector<std::shared_ptr<sp::Item>> items;
            for (const auto& g : goods)
                if (g.goods_id() == in.goods_id()) items = Items(g.items());
            const char* kind = in.market_type() == 1 ? "purple" : "black";
            const auto* price = prices.Of(kind, in.goods_id());
            bool sold = false;
            server.EditPlayerOf(request.sid, [&](sp::Player& player) {
                sp::BlackMarket* market = MarketOf(player, in.market_type());
                if (!market) return;
                for (const auto& offer : market->mutable_black_market_info()) {
                    if (!offer || offer->id() != in.goods_id() || offer->limit_count() < 1) continue;
                    if (prices.Names(kind) && (!price || !ApplyChange(player, *price))) return;
                    offer->limit_count(offer->limit_count() - 1);
                    CreditAll(player, items);
                    sold = true;
                    return;
                }
            });
            out.code(sold ? 0 : 1);
            if (sold) out.items(std::move(items));
            return out;
        });

    server.Answer<S::HandleRefreshBlackMarket>(
        [&server](const Request& request, const S::HandleRefreshBlackMarket::request& in) {
            S::HandleRefreshBlackMarket::response out;
            std::optional<sp::BlackMarket> refreshed;
            server.EditPlayerOf(request.sid, [&](sp::Player& player) {
                sp::BlackMarket* market = MarketOf(player, in.market_type());
                if (!market || market->refresh_count() >= kDailyRefreshes[in.market_type()]) return;
                market->market_type(in.market_type());
                market->refresh_count(market->refresh_count() + 1);
                // New offers: the first goes last, so the rotation shows.
                auto& offers = market->mutable_black_market_info();
                if (offers.size() > 1) std::rotate(offers.begin(), offers.begin() + 1, offers.end());
                refreshed = sp::BlackMarket(market->encode());
            });
            out.code(refreshed ? 0 : 1);
            if (refreshed) {
                // After the reply: the server thread sends the reply first.
                auto push = std::make_shared<S::NoticeBlackMarketRefresh::request>();
                push->market_type(in.market_type());
                push->black_market_info(std::make_shared<sp::BlackMarket>(*refreshed));
                const std::string sid = request.sid;
                server.raw().RunAfter(std::chrono::milliseconds(0), [&server, sid, push] {
                    server.Push(sid, S::NoticeBlackMarketRefresh::Tag, push.get());
                });
            }
            return out;
        });
}

void InstallSocial(TestGameServer& server, const TemplateAnswers& answers) {
    server.Answer<S::GetPlayerInfo>([&server](const Request&, const S::GetPlayerInfo::request& in) {
        S::GetPlayerInfo::response out;
        for (int64_t uid : in.uids())
            if (std::optional<sp::Player> player = server.PlayerOf(uid)) out.mutable_players()[uid] = VisitOf(*player);
        return out;
    });

    const std::vector<sp::Item> bind = answers.bind;
    server.Answer<S::BindFriend>([&server, bind](const Request& request, const S::BindFriend::request& in) {
        S::BindFriend::response out;
        const int64_t self = server.UidOf(request.sid);
        const std::string code = in.bindCode();
        const bool known = !code.empty() && !server
                                                 .FindPlayers([&](int64_t uid, const sp::Player& player) {
                                                     return uid != self && InviteCodeOf(player) == code;
                                                 })
                                                 .empty();
        if (!known) {
            out.code(0);
            return out;
        }
        out.items(Items(bind));
        server.EditPlayerOf(request.sid, [&](sp::Player& player) {
            player.mutable_basic().target_bindcode(code);
            player.mutable_basic().bind_status(1);
            CreditAll(player, out.items());
        });
        out.code(1);
        return out;
    });

    const auto tiers = answers.bindReward;
    server.Answer<S::GetBindReward>([&server, tiers](const Request& request, const S::GetBindReward::request& in) {
        auto tier = tiers.find(in.rewardGrade());
        if (tier == tiers.end()) {
            S::GetBindReward::response out;
            out.code(0);
            return out;
        }
        S::GetBindReward::response out(tier->second.encode());
        out.code(1);
        server.EditPlayerOf(request.sid, [&](sp::Player& player) { CreditAll(player, out.items()); });
        return out;
    });

    server.Answer<S::GetBindFriendInfo>([&server](const Request& request, const S::GetBindFriendInfo::request&) {
        S::GetBindFriendInfo::response out;
        const int64_t self = server.UidOf(request.sid);
        std::optional<sp::Player> me = server.PlayerOf(self);
        const std::string code = me ? InviteCodeOf(*me) : "";
        if (code.empty()) return out;
        for (int64_t uid : server.FindPlayers([&](int64_t id, const sp::Player&player) {
                 return id != self && player.basic() && player.basic()->target_bindcode() == code;
             })) {
            std::optional<sp::Player> friendRecord = server.PlayerOf(uid);
            auto info = std::make_shared<S::rep::BindFriendInfo>();
            info->playerId(uid);
            info->star_count(friendRecord && friendRecord->basic() ? Stars(*friendRecord->basic()) : 0);
            info->heroNumber(friendRecord && friendRecord->basic()
                                 ? static_cast<int64_t>(friendRecord->basic()->heroes().size())
                                 : 0);
            out.mutable_bindFriend_info()[uid] = info;
        }
        return out;
    });

    const std::vector<sp::Item> share = answers.share;
    server.Answer<S::ShareGame>([share, &server](const Request& request, const S::ShareGame::request&) {
        S::ShareGame::response out;
        out.result(true);
        out.awards(Items(share));
        server.EditPlayerOf(request.sid, [&](sp::Player& player) { CreditAll(player, out.awards()); });
        return out;
    });
    server.Answer<S::GetFacebookMainShareAward>(
        [share, &server](const Request& request, const S::GetFacebookMainShareAward::request&) {
            S::GetFacebookMainShareAward::response out;
            out.result(true);
            out.awards(Items(share));
            server.EditPlayerOf(request.sid, [&](sp::Player& player) {
                player.mutable_personal().shared_game(1);
                CreditAll(player, out.awards());
            });
            return out;
        });
    server.Answer<S::GetFacebookInviteAward>(
        [share, &server](const Request& request, const S::GetFacebookInviteAward::request& in) {
            // The next step only: a repeated or skipping claim leaves the progress.
            const int64_t step = in.progress();
            S::GetFacebookInviteAward::response out;
            out.awards(Items(share));
            server.EditPlayerOf(request.sid, [&](sp::Player& player) {
                sp::Personal& personal = player.mutable_personal();
                if (step == personal.facebook_invite_award_progress() + 1)
                    personal.facebook_invite_award_progress(step);
                CreditAll(player, out.awards());
            });
            return out;
        });
}

void InstallPokedex(TestGameServer& server) {
    server.Answer<S::GetPokedex>([&server](const Request& request, const S::GetPokedex::request&) {
        S::GetPokedex::response out;
        server.EditPlayerOf(request.sid, [&](sp::Player& player) {
            for (const auto& [id, entry] : player.mutable_basic().pokedex())
                if (entry) out.mutable_pokedex_info().push_back(std::make_shared<sp::PokedexInfo>(entry->encode()));
        });
        return out;
    });
    server.Answer<S::UnlockPokedex>([&server](const Request& request, const S::UnlockPokedex::request& in) {
        const int64_t id = in.pokedexId();
        server.EditPlayerOf(request.sid, [&](sp::Player& player) {
            auto& entries = player.mutable_basic().mutable_pokedex();
            auto it = entries.find(id);
            if (it == entries.end() || !it->second) {
                auto entry = std::make_shared<sp::PokedexInfo>();
                entry->id(id);
                entries[id] = entry;
                it = entries.find(id);
            }
            it->second->status(1);
        });
    });
}

}  // namespace

void InstallPlayerAnswers(TestGameServer& server) {
    const TemplateAnswers& answers = server.NewPlayerTemplate().answers;
    InstallEnergy(server, answers);
    InstallExchangeAndMarkets(server, answers);
    InstallSocial(server, answers);
    InstallPokedex(server);
}

}  // namespace server
