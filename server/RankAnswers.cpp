// The game side of the PvE lists, as a plausible server answers them. A check point's or climbing
// floor's record list is its best stored runs with the rows the template seeds; a season board
// (a level's, the ladder's, the dungeon's) is each account's best result with the seeded rows,
// by wave then score, answered a page at a time with the asker's own place. Seasons end through
// ChangeSeason, which empties the boards and tells every client. The PvP board is every stored
// player by medals with the seeded rows; its friends' form keeps the rows of the accounts whose
// platform ids are asked for.
#include "server/RankAnswers.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "protocol/battle/battle_log.h"
#include "protocol/battle/climbing_tower.h"
#include "protocol/battle/dungeon.h"
#include "protocol/battle/pve_rank.h"
#include "protocol/battle/pvp_result.h"
#include "protocol/player/mode_state.h"
#include "protocol/player/personal.h"
#include "protocol/player/player.h"
#include "protocol/player/possessions.h"
#include "server/BattleStore.h"
#include "server/TestGameServer.h"

namespace server {

namespace {

namespace S = SprotoType;

// The mode numbers of stored campaign and climbing runs (battle type x 100000 + level).
constexpr int64_t kCampaignMode = 100000;
// The requested id is added to these bases, so pve_id 12 reads the runs stored under mode 100012
// and climbing floor 12 those under 900012.
constexpr int64_t kClimbingMode = 900000;
// The most runs a record list shows, and rows a page may ask for.
constexpr size_t kRecordRuns = 5;
// PageRange cuts a larger request to this, which also moves where its later pages start: page 2 of
// a request for 500 rows begins at row index 100.
constexpr int64_t kMaxPageCount = 100;
// Boards of season type 2 are the season levels'; -1 is the ladder's (type 6).
constexpr int64_t kLadderBoard = -1;

// Goes through the encoded form, so the copy has nested records of its own and a reply shares none
// with the template or with a board row.
template <class R>
std::shared_ptr<R> Copy(const R& r) {
    return std::make_shared<R>(r.encode());
}

// What others see of an account's stored record.
S::player::BasicPlayer BasicOf(const TestGameServer& server, int64_t uid) {
    // The uid is set before the lookup, so an account without a record, or without a basic part,
    // still gives a row that can be told apart by uid.
    S::player::BasicPlayer out;
    out.uid(uid);
    const auto player = server.PlayerOf(uid);
    if (!player || !player->basic()) return out;
    out.name(player->basic()->name());
    out.flag(player->basic()->flag());
    out.medal(player->basic()->medal());
    out.head_portrait(player->basic()->head_portrait());
    out.head_frame(player->basic()->head_frame());
    return out;
}

// A record list: the best stored runs of the mode (by score), then the template's rows.
std::vector<std::shared_ptr<S::pvp::PveRank>> RecordList(const TestGameServer& server, int64_t mode,
                                                         const std::vector<std::shared_ptr<S::pvp::PveRank>>* seeded) {
    // Every stored run counts here, not one per account as in Board, so one player may fill
    // several of the places.
    std::vector<BattleStore::Run> runs = server.Battles().RunsOfMode(mode);
    // Only the score decides; the stable sort leaves runs of equal score in the order the store
    // gave them.
    std::stable_sort(runs.begin(), runs.end(), [](const BattleStore::Run& a, const BattleStore::Run& b) {
        return a.log.score() > b.log.score();
    });
    // The cut falls on the stored runs alone. With 7 stored runs and 3 seeded rows the list has 8
    // rows, the seeded ones last whatever their scores.
    if (runs.size() > kRecordRuns) runs.resize(kRecordRuns);
    std::vector<std::shared_ptr<S::pvp::PveRank>> out;
    for (const BattleStore::Run& run : runs) {
        auto row = std::make_shared<S::pvp::PveRank>();
        row->ts(run.ts);
        row->player(std::make_shared<S::player::BasicPlayer>(BasicOf(server, run.uid)));
        row->battle_log(Copy(run.log));
        out.push_back(row);
    }
    // A null list means the template has nothing for this id; the stored runs are then the whole
    // answer.
    if (seeded)
        for (const auto& row : *seeded)
            if (row) out.push_back(Copy(*row));
    return out;
}

// One placed row of a board.
struct BoardRow {
    int64_t uid = 0;  // 0: a seeded row
    int64_t wave = 0;
    int64_t score = 0;
    S::player::BasicPlayer player;
    S::battle::BattleLog log;
};

// The board under a key: each account's best result, then the seeded ones, by wave then score.
std::vector<BoardRow> Board(const TestGameServer& server, int64_t key) {
    std::vector<BoardRow> rows;
    // The wave outranks the score: wave 12 with score 10 stands above wave 11 with score 900. The
    // same rule picks an account's best entry and orders the finished board, so the two cannot
    // disagree.
    auto better = [](const BoardRow& a, const BoardRow& b) {
        return a.wave != b.wave ? a.wave > b.wave : a.score > b.score;
    };
    for (const BattleStore::RankEntry& e : server.Battles().Ranks(key)) {
        // An entry that brings its own player is a seeded one. Its uid is forced to 0 so that it
        // is never merged with an account's row nor taken for the asker's.
        BoardRow row{e.player ? 0 : e.uid, e.wave, e.score, {}, {}};
        if (e.player) {
            row.player = S::player::BasicPlayer(e.player->encode());
        } else {
            row.player = BasicOf(server, e.uid);
        }
        // A log held in the entry wins over one named by id. When the id finds nothing the row
        // keeps its empty log and still takes its place.
        if (e.log) {
            row.log = S::battle::BattleLog(e.log->encode());
        } else if (!e.logId.empty()) {
            if (auto log = server.Battles().LogById(e.logId)) row.log = std::move(*log);
        }
        // Keeps one row per account while the entries are read. Seeded rows skip this, since they
        // all share uid 0 and would otherwise collapse into one.
        if (row.uid != 0) {
            auto mine = std::find_if(rows.begin(), rows.end(), [&](const BoardRow& r) { return r.uid == row.uid; });
            if (mine != rows.end()) {
                // Only a strictly better result replaces the row, so of two equal results the one
                // read first stays.
                if (better(row, *mine)) *mine = std::move(row);
                // The account already has its row, so nothing is appended; after a replacement
                // `row` has also been moved from.
                continue;
            }
        }
        rows.push_back(std::move(row));
    }
    // Rows equal in wave and score keep the order in which their accounts or seeded entries were
    // first read.
    std::stable_sort(rows.begin(), rows.end(), better);
    return rows;
}

// Places count from 1 and 0 means not on the board. Without the test for uid 0, an asker with that
// uid would be given the place of the first seeded row.
int64_t OwnPlace(const std::vector<BoardRow>& rows, int64_t uid) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (uid != 0 && rows[i].uid == uid) return static_cast<int64_t>(i) + 1;
    return 0;
}

// The rows of page `page` (from 1) of `count` rows; none for a page before the first.
std::pair<size_t, size_t> PageRange(size_t total, int64_t page, int64_t count) {
    // A negative count becomes 0, which ends in an empty range for every page.
    count = std::clamp<int64_t>(count, 0, kMaxPageCount);
    // Compares by division before anything is multiplied, so a huge page number cannot overflow
    // the product below; the max keeps a count of 0 from dividing by zero. With 250 rows and a
    // count of 100, page 3 passes (2 > 2 is false) and page 4 is refused.
    if (page < 1 || (page - 1) > static_cast<int64_t>(total) / std::max<int64_t>(count, 1)) return {0, 0};
    const size_t from = static_cast<size_t>((page - 1) * count);
    // Catches the page just past an exact fit: 200 rows at 100 a page let page 3 through the
    // division test, but it would start at row 200.
    if (from >= total) return {0, 0};
    // The range is half open and the last page may be short: page 3 of 250 rows at 100 a page is
    // rows 200 up to, not including, 250.
    return {from, std::min(total, from + static_cast<size_t>(count))};
}

// The place comes from the caller because it is the row's position on the whole board, which
// neither a page nor a friends' list can tell by itself.
std::shared_ptr<S::pvp::PveBranchRank> BranchRow(const BoardRow& row, int64_t place) {
    auto out = std::make_shared<S::pvp::PveBranchRank>();
    out->rank(place);
    out->player(Copy(row.player));
    out->wave(row.wave);
    out->score(row.score);
    out->battle_log(Copy(row.log));
    return out;
}

// Reads the end from the asker's own record, where ChangeSeason writes it. A missing record,
// personal part or season gives 0.
int64_t SeasonEnd(const TestGameServer& server, int64_t uid, int64_t type) {
    const auto player = server.PlayerOf(uid);
    if (!player || !player->personal()) return 0;
    const auto& seasons = player->personal()->seasons();
    auto it = seasons.find(type);
    return it != seasons.end() && it->second ? it->second->end_time() : 0;
}

// The template's board rows go into the store once, so that a season's end empties them too.
void SeedBoards(TestGameServer& server) {
    // Must run before the first board is asked for, since Board reads the store only and never the
    // template.
    const TemplateAnswers& answers = server.NewPlayerTemplate().answers;
    // The map's key becomes the board's key, the same one GetPveBranchRank looks up and
    // ChangeSeason clears by. A row without a player gets an empty one, because Board knows a
    // seeded entry by its having a player and would otherwise look up a stored record for uid 0.
    for (const auto& [level, board] : answers.branchRanks)
        for (const auto& row : board.rank_player())
            if (row)
                server.Battles().AddRank({0, level, row->wave(), row->score(), "",
                                          row->player() ? std::optional(S::player::BasicPlayer(row->player()->encode()))
                                                        : std::optional(S::player::BasicPlayer()),
                                          row->battle_log()
                                              ? std::optional(S::battle::BattleLog(row->battle_log()->encode()))
                                              : std::nullopt});
    // The dungeon has a single board, so its rows come as a flat list and share one key.
    for (const S::pvp::DungenRank& row : answers.dungenRanks)
        server.Battles().AddRank(
            {0, BattleStore::kDungeonRanks, row.wave(), row.score(), "",
             row.player() ? std::optional(S::player::BasicPlayer(row.player()->encode()))
                          : std::optional(S::player::BasicPlayer()),
             row.battle_log() ? std::optional(S::battle::BattleLog(row.battle_log()->encode())) : std::nullopt});
}

// The PvP season's type among the records' seasons.
constexpr int64_t kPvpSeason = 4;

// The PvP board: every stored player by its record's medals and the template's "pvpRank" rows,
// most medals first, ties by uid; each row's `rank` its place.
std::vector<S::pvp::PvpCountryRank> PvpBoard(const TestGameServer& server) {
    std::vector<S::pvp::PvpCountryRank> rows;
    // The board is built from the records at each request, so it follows the current medals and
    // has no stored entries for ChangeSeason to clear.
    for (int64_t uid : server.FindPlayers([](int64_t, const S::player::Player&) { return true; })) {
        S::pvp::PvpCountryRank row;
        row.player(std::make_shared<S::player::BasicPlayer>(BasicOf(server, uid)));
        rows.push_back(std::move(row));
    }
    for (const S::pvp::PvpCountryRank& seeded : server.NewPlayerTemplate().answers.pvpRank) {
        // The template is read only here and the rank is overwritten below, so the row is copied
        // first.
        S::pvp::PvpCountryRank row(seeded.encode());
        // The sort, OwnPvpRow and the friends' answer all dereference the player without a test,
        // so each row must leave this loop with one.
        if (!row.player()) row.player(std::make_shared<S::player::BasicPlayer>());
        rows.push_back(std::move(row));
    }
    // The uid settles ties, so the order does not depend on how the store lists its players: at
    // 1200 medals each, uid 7 stands before uid 9.
    std::stable_sort(rows.begin(), rows.end(), [](const S::pvp::PvpCountryRank& a, const S::pvp::PvpCountryRank& b) {
        const S::player::BasicPlayer& pa = *a.player();
        const S::player::BasicPlayer& pb = *b.player();
        return pa.medal() != pb.medal() ? pa.medal() > pb.medal() : pa.uid() < pb.uid();
    });
    // Any rank a seeded row brought is replaced, so that places run from 1 without gaps over
    // stored and seeded rows together.
    for (size_t i = 0; i < rows.size(); ++i) rows[i].rank(static_cast<int64_t>(i) + 1);
    return rows;
}

// The asker's row of the board; none for an asker the board does not hold.
std::shared_ptr<S::pvp::PvpCountryRank> OwnPvpRow(const std::vector<S::pvp::PvpCountryRank>& rows, int64_t uid) {
    // The rows already carry their rank, so the copy shows the asker's place on the whole board
    // even when the requested page does not include it.
    for (const S::pvp::PvpCountryRank& row : rows)
        if (uid != 0 && row.player()->uid() == uid) return Copy(row);
    return nullptr;
}

void InstallPvpRankAnswers(TestGameServer& server) {
    // The handlers keep this pointer and run long after the function returns, so the server must
    // outlive them.
    TestGameServer* srv = &server;
    server.Answer<S::PvpRank>([srv](const Request& req, const S::PvpRank::request& in) {
        const int64_t uid = srv->UidOf(req.sid);
        const std::vector<S::pvp::PvpCountryRank> rows = PvpBoard(*srv);
        const auto [from, to] = PageRange(rows.size(), in.page(), in.page_count());
        std::vector<std::shared_ptr<S::pvp::PvpCountryRank>> page;
        for (size_t i = from; i < to; ++i) page.push_back(Copy(rows[i]));
        S::PvpRank::response reply;
        // This reply carries the time left, not the end itself: an end of 1000 at time 400 gives
        // 600. A season that is over, or an asker without one (end 0), gives 0 instead of a
        // negative time.
        reply.current_season_timeleft(std::max<int64_t>(0, SeasonEnd(*srv, uid, kPvpSeason) - srv->Now()));
        reply.self_rankinfo(OwnPvpRow(rows, uid));
        reply.all_rankinfo(std::move(page));
        // Last season's rows go out whole, in the template's order and with the ranks they carry;
        // neither the page nor the sort applies to them.
        std::vector<std::shared_ptr<S::pvp::PvpCountryRank>> last;
        for (const S::pvp::PvpCountryRank& row : srv->NewPlayerTemplate().answers.pvpLastSeason)
            last.push_back(Copy(row));
        reply.last_season_rankinfo(std::move(last));
        return reply;
    });
    server.Answer<S::PvpRankFriend>([srv](const Request& req, const S::PvpRankFriend::request& in) {
        // Platform ids are turned into uids first, because the board's rows know only uids. Ids
        // without an account are skipped, and the set absorbs repeated ones.
        std::set<int64_t> friends;
        for (const std::string& id : in.account_ids())
            if (const auto account = srv->FindSdkAccount(in.account_type(), id)) friends.insert(account->uid);
        const std::vector<S::pvp::PvpCountryRank> rows = PvpBoard(*srv);
        std::vector<std::shared_ptr<S::pvp::PvpCountryRank>> out;
        // Filtering the finished board keeps its order and its ranks, so friends at places 3 and
        // 17 are shown as 3 and 17, not 1 and 2.
        for (const S::pvp::PvpCountryRank& row : rows)
            if (friends.contains(row.player()->uid())) out.push_back(Copy(row));
        S::PvpRankFriend::response reply;
        reply.self_rankinfo(OwnPvpRow(rows, srv->UidOf(req.sid)));
        reply.all_rankinfo(std::move(out));
        return reply;
    });
}

}  // namespace

void InstallRankAnswers(TestGameServer& server) {
    TestGameServer* srv = &server;
    // Seeding comes before the handlers are installed, so the first answer already sees the
    // template's rows.
    SeedBoards(server);
    InstallPvpRankAnswers(server);
    server.Answer<S::GetPveRank>([srv](const Request&, const S::GetPveRank::request& in) {
        const auto& seeded = srv->NewPlayerTemplate().answers.pveRanks;
        // An id the template does not name is no error: RecordList then gets a null list and
        // answers with the stored runs alone.
        auto it = seeded.find(in.pve_id());
        S::GetPveRank::response reply;
        reply.pve_id(in.pve_id());
        reply.rank_player(
            RecordList(*srv, kCampaignMode + in.pve_id(), it != seeded.end() ? &it->second.rank_player() : nullptr));
        return reply;
    });
    server.Answer<S::GetClimbingTowerBattleLog>([srv](const Request&, const S::GetClimbingTowerBattleLog::request& in) {
        const auto& seeded = srv->NewPlayerTemplate().answers.climbRanks;
        auto it = seeded.find(in.id());
        S::GetClimbingTowerBattleLog::response reply;
        reply.id(in.id());
        reply.rank_player(
            RecordList(*srv, kClimbingMode + in.id(), it != seeded.end() ? &it->second.rank_player() : nullptr));
        return reply;
    });
    server.Answer<S::GetPveBranchRank>([srv](const Request& req, const S::GetPveBranchRank::request& in) {
        const int64_t uid = srv->UidOf(req.sid);
        // The requested level is used as the board's key as it stands, so -1 asks for the ladder.
        // An unused key gives an empty board with place 0.
        const std::vector<BoardRow> rows = Board(*srv, in.pve_level());
        const auto [from, to] = PageRange(rows.size(), in.page(), in.page_count());
        std::vector<std::shared_ptr<S::pvp::PveBranchRank>> page;
        // `i` indexes the whole board, so the first row of page 2 at 100 a page gets place 101.
        for (size_t i = from; i < to; ++i) page.push_back(BranchRow(rows[i], static_cast<int64_t>(i) + 1));
        S::GetPveBranchRank::response reply;
        reply.pve_level(in.pve_level());
        reply.page(in.page());
        reply.rank_player(std::move(page));
        reply.rank(OwnPlace(rows, uid));
        // Counts the whole board, seeded rows included, so the client can tell how many pages
        // there are.
        reply.rank_num(static_cast<int64_t>(rows.size()));
        // Unlike the PvP reply this sends the end time itself, taken from the asker's record:
        // season type 6 for the ladder, 2 for any other level.
        reply.end_time(SeasonEnd(*srv, uid, in.pve_level() == kLadderBoard ? 6 : 2));
        return reply;
    });
    server.Answer<S::GetPveBranchFriendRank>([srv](const Request& req, const S::GetPveBranchFriendRank::request& in) {
        // Here the ids are compared with each account's own accountId, with no account type as in
        // the PvP form.
        const std::set<std::string> friends(in.account_ids().begin(), in.account_ids().end());
        const std::vector<BoardRow> rows = Board(*srv, in.pve_level());
        std::vector<std::shared_ptr<S::pvp::PveBranchRank>> out;
        for (size_t i = 0; i < rows.size(); ++i) {
            // Seeded rows belong to no account and so cannot be friends, but they still count in
            // the places of the rows below them.
            if (rows[i].uid == 0) continue;
            const auto account = srv->FindAccount(rows[i].uid);
            if (account && !account->accountId.empty() && friends.contains(account->accountId))
                out.push_back(BranchRow(rows[i], static_cast<int64_t>(i) + 1));
        }
        S::GetPveBranchFriendRank::response reply;
        reply.pve_level(in.pve_level());
        reply.rank_friend(std::move(out));
        reply.rank(OwnPlace(rows, srv->UidOf(req.sid)));
        return reply;
    });
    server.Answer<S::GetDungenRank>([srv](const Request& req, const S::GetDungenRank::request& in) {
        const std::vector<BoardRow> rows = Board(*srv, BattleStore::kDungeonRanks);
        const auto [from, to] = PageRange(rows.size(), in.page(), in.page_count());
        std::vector<std::shared_ptr<S::pvp::DungenRank>> page;
        for (size_t i = from; i < to; ++i) {
            // A dungeon row has no place set; its position follows from the page number and the
            // order of the rows.
            auto row = std::make_shared<S::pvp::DungenRank>();
            row->player(Copy(rows[i].player));
            row->wave(rows[i].wave);
            row->score(rows[i].score);
            row->battle_log(Copy(rows[i].log));
            page.push_back(row);
        }
        S::GetDungenRank::response reply;
        reply.page(in.page());
        reply.rank(std::move(page));
        reply.my_rank(OwnPlace(rows, srv->UidOf(req.sid)));
        reply.rank_num(static_cast<int64_t>(rows.size()));
        return reply;
    });
}

void ChangeSeason(TestGameServer& server, int64_t type, int64_t term, int64_t end_time) {
    // The list is taken once and serves both the edits and the pushes, so the clients told are
    // those of the records changed.
    const std::vector<int64_t> uids = server.FindPlayers([](int64_t, const S::player::Player&) { return true; });
    for (int64_t uid : uids) {
        server.EditPlayer(uid, [&](S::player::Player& player) {
            auto& season = player.mutable_personal().mutable_seasons()[type];
            // Indexing the map may just have made an empty entry, and a stored one may be null
            // too; both get a fresh season before the fields are set.
            if (!season) season = std::make_shared<S::player::Season>();
            season->type(type);
            season->term(term);
            season->end_time(end_time);
            // Leaves only this player's edit. The test for a basic part comes before mutable_basic
            // so that a record without one is left as it is.
            if (type != 2 || !player.basic()) return;
            for (auto& [level, point] : player.mutable_basic().mutable_check_points()) {
                if (level < 10001 || !point) continue;
                // The check point stays in the record with zeroed results; it is not removed.
                // Levels below 10001 keep their stars and scores.
                point->star(0);
                point->score(0);
            }
        });
    }
    // The entries for which this answers true are removed. The dungeon and ladder keys are tested
    // first because every other key counts as a season level: type 6 empties only board -1, and
    // type 4 empties none.
    server.Battles().ClearRanks([type](const BattleStore::RankEntry& e) {
        if (e.pveId == BattleStore::kDungeonRanks) return type == 7;
        if (e.pveId == kLadderBoard) return type == 6;
        return type == 2;
    });
    // Sent last, after the records and boards have changed, so a client that asks again on
    // receiving it gets the new end time and the emptied board. One message serves every session,
    // and a player with several sessions gets it on each.
    S::NoticeBranchSeasonUpdate::request push;
    push.update_season(term);
    push.end_time(end_time);
    push.type(type);
    for (int64_t uid : uids)
        for (const std::string& sid : server.SessionsOf(uid)) server.Push(sid, S::NoticeBranchSeasonUpdate::Tag, &push);
}

}  // namespace server
