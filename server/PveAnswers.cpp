// The game side of campaign, endless and ladder battles, as a plausible server answers them: a
// start gets a log id and becomes the player's battle in progress, uploads and restarts change
// it, an end stores it as a battle log and answers with the rewards the template names for the
// check point, which the stored record is credited with; an endless or ladder end also keeps its
// result for the rank list. A sweep is
// granted only for a difficulty the player's record has won; the crystal claim is recorded.
#include "server/PveAnswers.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "protocol/battle/campaign.h"
#include "protocol/player/mode_state.h"
#include "protocol/player/museum.h"
#include "protocol/player/personal.h"
#include "protocol/player/player.h"
#include "protocol/player/possessions.h"
#include "protocol/player/purchases.h"
#include "server/RecordEdits.h"
#include "server/TestGameServer.h"

namespace server {

namespace {

namespace S = SprotoType;
using Request = TestGameServer::Request;

constexpr int64_t kModeStep = 100000;  // a mode number is its battle type x 100000 + the check point
constexpr int64_t kLadderType = 6;

// The template's rewards of a key, copied into a reply (nothing when it names none).
template <class Reply>
void AddRewards(Reply& reply, const std::map<int64_t, TemplateAnswers::PveRewards>& rewards, int64_t key,
                bool withStatues) {
    auto it = rewards.find(key);
    if (it == rewards.end()) return;
    // Through the wire form: the template's records stay the template's.
    const TemplateAnswers::PveRewards copy(it->second.encode());
    if (copy.HasItems()) reply.items(copy.items());
    if (copy.HasChests()) reply.chests(copy.chests());
    if constexpr (requires { reply.statues(copy.statues()); }) {
        if (withStatues && copy.HasStatues()) reply.statues(copy.statues());
    }
}

// What an end's reply hands out is kept in the stored record, as the battle-end screen credits it
// on the client (the items, and each chest's contents as it is opened).
template <class Reply>
void CreditRewards(TestGameServer& srv, const Request& req, const Reply& reply) {
    srv.EditPlayerOf(req.sid,
                     [&reply](S::player::Player& player) { CreditAll(player, reply.items(), reply.chests()); });
}

// The best difficulty the kept record has won on a level (0 when none).
int64_t BestDifficulty(const std::optional<S::player::Player>& player, int64_t level) {
    if (!player || !player->basic()) return 0;
    const auto& points = player->basic()->check_points();
    auto it = points.find(level);
    return it != points.end() && it->second ? it->second->star() : 0;
}

// The board a season end joins: the end names its check point's id, the boards are asked for by
// level, so the id is looked up in the player's kept check points (the id itself when none has it).
int64_t BoardOf(const std::optional<S::player::Player>& player, int64_t pveId) {
    if (!player || !player->basic()) return pveId;
    for (const auto& [level, point] : player->basic()->check_points())
        if (point && point->id() == pveId) return level;
    return pveId;
}

// What a campaign end does to the player on the client, kept in the stored record with the
// values the template's "prices" name for the check point ("checkPoints") and the common ones
// ("campaign"); a check point they do not name changes only the rewards.
class CampaignEnd {
public:
    CampaignEnd(const Prices& prices, int64_t pveId)
        : m_prices(prices), m_point(prices.Of("checkPoints", pveId)), m_pveId(pveId) {
        static const Prices::Change kNone;
        const Prices::Change* common = prices.Of("campaign", 0);
        m_common = common ? common : &kNone;
    }
    bool Named() const { return m_point != nullptr; }

    // The campaign's end (152), in the result screen's order: the level's best difficulty, on a
    // win the energy with its museum experience and, when the best rose, the hero experience;
    // won or lost the crystals under the day's cap; then the attempt counted.
    void Campaign(S::player::Player& player, const S::PveBattleEnd::request& in) const {
        const bool won = in.star() >= 1;
        const bool improved = RaiseDifficulty(player, won);
        if (won) {
            SpendEnergy(player);
            if (improved) GiveHeroExp(player, m_point->Value("heroExp"));
        }
        AddGems(player, in.wave(), in.is_hero_hurt() == 0);
        CountAttempt(player);
    }

    // An endless or ladder end (153): the level's best wave and score, the energy and its museum
    // experience (the ladder's from the common values). The waves' rewards are only shown.
    void Branch(S::player::Player& player, const S::PveSeasonBattleEnd::request& in, bool ladder) const {
        S::player::CheckPoint& point = PointOf(player);
        if (point.star() < in.wave()) point.star(in.wave());
        if (point.score() < in.score()) point.score(in.score());
        if (ladder) {
            SpendEnergy(player, m_common->Value("ladderEnergy"), m_common->Value("ladderExp"));
        } else {
            SpendEnergy(player);
        }
    }

private:
    S::player::CheckPoint& PointOf(S::player::Player& player) const {
        const int64_t level = m_point->Value("level");
        auto& points = player.mutable_basic().mutable_check_points();
        std::shared_ptr<S::player::CheckPoint>& point = points[level];
        if (!point)
            point =
                std::make_shared<S::player::CheckPoint>(S::player::CheckPoint::Values{.level = level, .id = m_pveId});
        return *point;
    }

    // The level's best difficulty raised to the check point's on a win above it, the check point
    // then starred (difficulty 1 to 3, but on level 1) or cupped (4); whether it rose.
    bool RaiseDifficulty(S::player::Player& player, bool won) const {
        const int64_t difficult = m_point->Value("difficult");
        const int64_t achieved = won ? difficult : 0;
        S::player::CheckPoint& point = PointOf(player);
        if (point.star() >= achieved) return false;
        point.star(achieved);
        const bool cup = difficult == 4;
        if (!cup && (difficult < 1 || difficult > 3 || m_point->Value("level") == 1)) return true;
        auto& stars = player.mutable_basic().mutable_star();
        std::shared_ptr<S::player::Star>& star = stars[m_pveId];
        if (!star) star = std::make_shared<S::player::Star>(S::player::Star::Values{.id = m_pveId});
        if (cup)
            star->cup(1);
        else
            star->star(1);
        return true;
    }

    // The energy taken when the stacks hold it (the client's use of a short stack takes none); its
    // museum experience comes either way.
    void SpendEnergy(S::player::Player& player) const { SpendEnergy(player, -1, m_point->exp); }
    void SpendEnergy(S::player::Player& player, int64_t energy, int64_t exp) const {
        if (energy < 0) {
            ApplyChange(player, m_point->items);
        } else if (energy > 0) {
            ApplyChange(player, {MakeItem(kEnergy, -energy)});
        }
        auto& museum = player.mutable_personal().mutable_museum();
        museum.exp(Plus(museum.exp(), exp));
    }

    // The main hero of the Default line-up gets all, each further hero the common share, cut.
    void GiveHeroExp(S::player::Player& player, int64_t exp) const {
        if (exp < 1 || !player.basic()) return;
        const auto set = player.basic()->card_sets().find(kDefaultCardSet);
        if (set == player.basic()->card_sets().end() || !set->second) return;
        const auto levels = m_prices.kinds.find("heroes");
        const int64_t share = static_cast<int64_t>(
            std::floor(static_cast<float>(exp) * (static_cast<float>(m_common->Value("godTowerPercent")) / 100.0f)));
        bool main = true;
        for (int64_t id : set->second->heros()) {
            auto& heroes = player.mutable_basic().mutable_heroes();
            auto hero = heroes.find(id);
            if (hero != heroes.end() && hero->second) {
                const HeroLevels table{levels == m_prices.kinds.end() ? nullptr : &levels->second, id};
                server::GiveHeroExp(*hero->second, main ? exp : share, table);
            }
            main = false;
        }
    }

    // The crystals of the waves reached (more with full life), within what is left of the day's cap,
    // counted as today's.
    void AddGems(S::player::Player& player, int64_t wave, bool fullLife) const {
        const float waves = static_cast<float>(m_point->Value("waves"));
        if (waves <= 0) return;
        const float w = static_cast<float>(wave);
        const auto gem =
            static_cast<int64_t>(std::floor(w * (w * static_cast<float>(m_point->Value("gems"))) / waves / waves));
        const int64_t total =
            fullLife ? static_cast<int64_t>(std::floor(
                           static_cast<float>(gem) * (static_cast<float>(m_common->Value("fullLifePercent")) / 100.0f)))
                     : gem;
        S::player::Personal& personal = player.mutable_personal();
        const int64_t today = personal.limited_daily_obtain_gems();
        const int64_t cap =
            WithPercent(Plus(m_common->Value("dailyGems"),
                             Times(StarredPoints(player) / 10, m_common->Value("dailyGemsPerTenStars"))),
                        CardBonus(personal, "gemUpperLimit"));
        const int64_t a = WithPercent(total, CardBonus(personal, "moreGem"));
        const int64_t added = Plus(today, a) > cap ? std::max<int64_t>(0, cap - today) : a;
        if (added <= 0) return;
        Credit(player, m_common->Value("gemItem"), added);
        personal.limited_daily_obtain_gems(Plus(today, added));
    }

    // A bonus of the monthly cards, in per cent: the first held card (state not 0) whose "cards"
    // entry names one above 0.
    int64_t CardBonus(const S::player::Personal& personal, const std::string& name) const {
        for (const auto& [id, card] : personal.monthly_card_info()) {
            const Prices::Change* row = card && card->state() != 0 ? m_prices.Of("cards", id) : nullptr;
            if (row && row->Value(name) > 0) return row->Value(name);
        }
        return 0;
    }

    // value x (1 + percent / 100), cut, in single floats as the client reckons it.
    static int64_t WithPercent(int64_t value, int64_t percent) {
        const float factor = 1.0f + static_cast<float>(percent) / 100.0f;
        return static_cast<int64_t>(std::floor(static_cast<float>(value) * factor));
    }

    // The starred check points as the client counts them at a load: stars above 0, but on level 1.
    int64_t StarredPoints(const S::player::Player& player) const {
        int64_t n = 0;
        for (const auto& [id, star] : player.basic()->star()) {
            if (!star || star->star() <= 0) continue;
            const Prices::Change* row = m_prices.Of("checkPoints", id);
            if (row && (row->Value("difficult") == 4 || row->Value("level") == 1)) continue;
            ++n;
        }
        return n;
    }

    void CountAttempt(S::player::Player& player) const {
        auto& attempts = player.mutable_personal().mutable_pve_challenge();
        for (auto& attempt : attempts)
            if (attempt && attempt->pve_id() == m_pveId) {
                attempt->count(Plus(attempt->count(), 1));
                return;
            }
        attempts.push_back(
            std::make_shared<S::player::PveChallenge>(S::player::PveChallenge::Values{.pve_id = m_pveId, .count = 1}));
    }

    static constexpr int64_t kEnergy = 9;
    static constexpr int64_t kDefaultCardSet = 1;
    const Prices& m_prices;
    const Prices::Change* m_point;
    const Prices::Change* m_common;
    int64_t m_pveId;
};

// The statues a campaign end hands out wait to be placed, as the client unlocks them: a statue
// above the placed and the waiting one of its type.
void UnlockStatues(S::player::Player& player, const std::vector<int64_t>& statues) {
    constexpr int64_t kQualityStep = 10000;
    auto& museum = player.mutable_personal().mutable_museum();
    for (int64_t id : statues) {
        const int64_t type = id % kQualityStep;
        const auto above = [&](const auto& map) {
            auto it = map.find(type);
            return it == map.end() || !it->second || it->second->id() < id;
        };
        if (!above(museum.statues()) || !above(museum.unlock_statues())) continue;
        museum.mutable_unlock_statues().insert_or_assign(
            type,
            std::make_shared<S::player::Museum::Statue>(S::player::Museum::Statue::Values{.id = id, .type = type}));
    }
}
}  // namespace

void InstallPveAnswers(TestGameServer& server) {
    TestGameServer* srv = &server;
    server.Answer<S::PveBattleStart>([srv](const Request& req, const S::PveBattleStart::request& in) {
        S::PveBattleStart::response reply;
        const int64_t uid = srv->UidOf(req.sid);
        if (uid == 0) return reply;  // not logged in: no battle to keep
        reply.log_id(srv->Battles().Start(uid, in));
        return reply;
    });
    server.Answer<S::PveBattleUpdate>([srv](const Request& req, const S::PveBattleUpdate::request& in) {
        S::PveBattleUpdate::response reply;
        const bool kept = srv->Battles().AddInputs(srv->UidOf(req.sid), in.frame_id(), in.inputs());
        if (!kept)
            base::LogWarning("testserver: inputs of check point " + std::to_string(in.pve_id()) +
                             " without a battle in progress");
        reply.code(kept ? 0 : 1);
        return reply;
    });
    server.Answer<S::PveBattleRestart>([srv](const Request& req, const S::PveBattleRestart::request& in) {
        if (!srv->Battles().Restart(srv->UidOf(req.sid), in.random_seed()))
            base::LogWarning("testserver: a restart of check point " + std::to_string(in.pve_id()) +
                             " without a battle in progress");
    });
    server.Answer<S::PveBattleEnd>([srv](const Request& req, const S::PveBattleEnd::request& in) {
        if (auto refused = Refusal<S::PveBattleEnd>(*srv)) return *refused;
        srv->Battles().Finish(srv->UidOf(req.sid), in.score(), in.result(), srv->Now());
        S::PveBattleEnd::response reply;
        reply.code(0);
        AddRewards(reply, srv->NewPlayerTemplate().answers.pveEnd, in.pve_id(), true);
        CreditRewards(*srv, req, reply);
        const CampaignEnd end(srv->NewPlayerTemplate().answers.prices, in.pve_id());
        srv->EditPlayerOf(req.sid, [&](S::player::Player& player) {
            if (end.Named()) end.Campaign(player, in);
            if (reply.HasStatues()) UnlockStatues(player, reply.statues());
        });
        return reply;
    });
    server.Answer<S::PveSeasonBattleEnd>([srv](const Request& req, const S::PveSeasonBattleEnd::request& in) {
        if (auto refused = Refusal<S::PveSeasonBattleEnd>(*srv)) return *refused;
        const int64_t uid = srv->UidOf(req.sid);
        const auto log = srv->Battles().Finish(uid, in.score(), in.result(), srv->Now());
        // The ladder's mode number names its battle type.
        const bool ladder = log && log->mode() / kModeStep == kLadderType;
        srv->Battles().AddRank(
            {uid, BoardOf(srv->PlayerOf(uid), in.pve_id()), in.wave(), in.score(), log ? log->log_id() : "", {}, {}});
        S::PveSeasonBattleEnd::response reply;
        reply.code(0);
        AddRewards(reply, srv->NewPlayerTemplate().answers.pveEnd, in.pve_id(), false);
        CreditRewards(*srv, req, reply);
        const CampaignEnd end(srv->NewPlayerTemplate().answers.prices, in.pve_id());
        if (end.Named()) srv->EditPlayerOf(req.sid, [&](S::player::Player& player) { end.Branch(player, in, ladder); });
        return reply;
    });
    server.Answer<S::PveBattleSweep>([srv](const Request& req, const S::PveBattleSweep::request& in) {
        S::PveBattleSweep::response reply;
        const int64_t best = BestDifficulty(srv->PlayerOf(srv->UidOf(req.sid)), in.pve_level());
        if (in.diffculty_level() < 1 || best < in.diffculty_level()) {
            reply.code(1);
            return reply;
        }
        reply.code(0);
        AddRewards(reply, srv->NewPlayerTemplate().answers.pveSweep, in.pve_level(), true);
        return reply;
    });
    server.Answer<S::CrystalPointObtain>([](const Request&, const S::CrystalPointObtain::request&) {
        S::CrystalPointObtain::response reply;
        reply.code(0);
        return reply;
    });
}

}  // namespace server
