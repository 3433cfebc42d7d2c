// The local test server's game side over real TCP on 127.0.0.1, driven by the client's own
// connection (net/NetConnection).
#include <gtest/gtest.h>

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/FileRead.h"
#include "base/Log.h"
#include "core/GameTime.h"
#include "core/Setting.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "net/NetConnection.h"
#include "protocol/battle/battle_log.h"
#include "protocol/battle/campaign.h"
#include "protocol/battle/climbing_tower.h"
#include "protocol/battle/daily_zone.h"
#include "protocol/battle/pvp_match.h"
#include "protocol/battle/pvp_result.h"
#include "protocol/meta/account.h"
#include "protocol/meta/items.h"
#include "protocol/meta/mail.h"
#include "protocol/meta/museum.h"
#include "protocol/meta/profile.h"
#include "protocol/meta/sdk.h"
#include "protocol/meta/shop.h"
#include "protocol/meta/social.h"
#include "protocol/meta/tasks.h"
#include "protocol/meta/techs.h"
#include "protocol/player/markets.h"
#include "protocol/player/mode_state.h"
#include "protocol/player/museum.h"
#include "protocol/player/personal.h"
#include "protocol/player/possessions.h"
#include "protocol/player/purchases.h"
#include "protocol/player/social.h"
#include "protocol/player/zones.h"
#include "server/MuseumAnswers.h"
#include "server/TestGameServer.h"
#include "support/ConnectionPump.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;
namespace S = SprotoType;

netconn::ConnectionSettings FastSettings() { return testsupport::FastConnectionSettings(); }

// One client: its connection and every record it got, by tag.
struct Client {
    Client() {
        for (int tag : {1,   2,   3,   4,   100, 106, 107,  108,  124,  130,  137,  139,  146,  150,
                        151, 152, 153, 165, 175, 177, 182,  200,  201,  206,  208,  209,  211,  212,
                        215, 216, 218, 223, 301, 305, 1000, 1010, 1416, 1418, 1424, 1504, 1506, 1550}) {
            conn.RegisterHandler(tag, [this, tag](const netconn::Incoming& in) {
                got[tag].push_back(in.record ? in.record->ToString() : "");
                if (in.record) records[tag].push_back(in.record->encode());
                if (!in.isResponse) ++pushes;
            });
        }
        token = conn.OnNetworkError.Add([this] { ++errors; });
    }
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
        return testsupport::PumpConnectionUntil(conn, done, limit);
    }
    size_t Count(int tag) { return got[tag].size(); }
    // Sends and waits for the tag's next response.
    template <class R>
    R Call(int tag, const sproto::SprotoTypeBase& request) {
        const size_t before = records[tag].size();
        conn.SendToServer(&request, tag);
        EXPECT_TRUE(PumpUntil([&] { return records[tag].size() > before; })) << "no answer to tag " << tag;
        if (records[tag].size() <= before) return R();
        return R(records[tag].back());
    }

    NetConnection conn;
    std::map<int, std::vector<std::string>> got;
    std::map<int, std::vector<std::vector<uint8_t>>> records;
    int pushes = 0;
    int errors = 0;
    base::EventToken token = 0;
};

class GameSideTest : public ::testing::Test {
protected:
    GameSideTest() : eng(std::make_shared<engine::ManualClock>()) {
        NetConnection::ClientSettings() = FastSettings();
        NetConnection::ResetReconnectStatistics();
        NetConnection::EnableMessageChecking(false);
        GameTime::SetGameSystemTime(1700000000);
    }
    ~GameSideTest() override {
        NetConnection::EnableMessageChecking(false);
        NetConnection::ResetReconnectStatistics();
        Setting::ResetDefaults();
    }
    static server::TestGameServer::Options Options() {
        server::TestGameServer::Options o;
        o.game.settings = FastSettings();
        const char* root = std::getenv("CLIENT_SOURCE_DIR");
        auto t = server::LoadPlayerTemplate(std::string(root ? root : ".") + "/data/sample/player/sample.json");
        EXPECT_TRUE(t) << t.Error();
        if (t) o.newPlayer = *t;
        return o;
    }
    void Connect(Client& c, server::TestGameServer& s) {
        c.conn.Start("127.0.0.1", s.port());
        ASSERT_TRUE(c.PumpUntil([&] { return c.conn.status() == NetConnection::Status::Live; }));
    }
    // A new account, logged in and loaded; its uid.
    int64_t Join(Client& c, server::TestGameServer& s) {
        Connect(c, s);
        auto made = c.Call<S::CreateAccount::response>(3, S::CreateAccount::request());
        c.Call<S::Login::response>(2, LoginOf(made.uid(), made.check_string()));
        c.Call<S::LoadPlayer::response>(100, S::LoadPlayer::request());
        return made.uid();
    }
    static SprotoType::Login::request LoginOf(int64_t uid, const std::string& check) {
        SprotoType::Login::request r;
        r.account_type(0);
        r.account_id(std::to_string(uid));
        r.token(check);
        return r;
    }

    engine::Engine eng;
};

// Two or three players of one server matched against one another over the client's connection.
class PvpSideTest : public GameSideTest {
protected:
    static int64_t MatchCode(Client& c) { return c.Call<S::PvpMatch::response>(200, S::PvpMatch::request()).code(); }
    // Both ready and loaded: the start push (211) has reached each.
    void Start(Client& a, Client& b) {
        for (Client* c : {&a, &b}) c->conn.SendToServer(nullptr, S::ReadyForBattle::Tag);
        ASSERT_TRUE(a.PumpUntil([&] {
            b.conn.Update();
            return a.Count(206) > 0 && b.Count(206) > 0;
        }));
        S::PvpLoadUpdate::request loaded;
        loaded.progress(100);
        for (Client* c : {&a, &b}) c->conn.SendToServer(&loaded, S::PvpLoadUpdate::Tag);
        ASSERT_TRUE(a.PumpUntil([&] {
            b.conn.Update();
            return a.Count(211) > 0 && b.Count(211) > 0;
        }));
    }
    static void Act(Client& c, int64_t type, std::vector<int64_t> args) {
        S::PvpBattleUpdate::request r;
        auto one = std::make_shared<S::rep::PvpOneInput>();
        one->type(type);
        one->args(std::move(args));
        r.one_input(one);
        c.conn.SendToServer(&r, S::PvpBattleUpdate::Tag);
    }
    static std::vector<S::rep::PvpInput> Relayed(Client& c) {
        std::vector<S::rep::PvpInput> out;
        for (const auto& bytes : c.records[208]) {
            S::PvpBattleUpdateNotify::request push(bytes);
            out.push_back(push.inputs() ? *push.inputs() : S::rep::PvpInput());
        }
        return out;
    }
    static server::TestGameServer::Options FastPvp() {
        auto o = Options();
        // Gone sessions are forgotten soon after their socket closes.
        o.game.resumeWindow = 300ms;
        return o;
    }
    static void SetFastRelay(server::TestGameServer& s) {
        server::PvpMatches::Options p;
        p.tick = 20ms;
        p.readyWait = 60s;
        s.Pvp().SetOptions(p);
    }
};

TEST_F(GameSideTest, AnAccountIsCreatedLogsInAndLoadsItsPlayerOnce) {
    server::TestGameServer s(Options());
    ASSERT_TRUE(s.Start()) << s.error();
    Client c;
    Connect(c, s);

    SprotoType::CheckVersion::request cv;
    cv.client_version("1.0.0");
    EXPECT_EQ(c.Call<SprotoType::CheckVersion::response>(1, cv).code(), 0);

    SprotoType::CreateAccount::request ca;
    ca.device_id("dev");
    auto made = c.Call<SprotoType::CreateAccount::response>(3, ca);
    EXPECT_EQ(made.uid(), 1001);
    ASSERT_EQ(made.check_string().size(), 16u);
    for (char ch : made.check_string()) EXPECT_TRUE(ch >= 'a' && ch <= 'z') << made.check_string();
    auto second = c.Call<SprotoType::CreateAccount::response>(3, ca);
    EXPECT_EQ(second.uid(), 1002);
    EXPECT_NE(second.check_string(), made.check_string());

    auto wrong = c.Call<SprotoType::Login::response>(2, LoginOf(1001, "aaaaaaaaaaaaaaaa"));
    EXPECT_EQ(wrong.errcode(), -1);
    EXPECT_FALSE(wrong.HasUid());
    EXPECT_EQ(c.Call<SprotoType::Login::response>(2, LoginOf(1001, "")).errcode(), -1);
    EXPECT_EQ(c.Call<SprotoType::Login::response>(2, LoginOf(4242, made.check_string())).errcode(), -1);
    // A type-0 account id is the uid as a plain number: no blanks, no sign, nothing else.
    for (const char* id : {" 1001", "1001 ", "+1001", "01001x", "", "1001\n"}) {
        SprotoType::Login::request odd = LoginOf(1001, made.check_string());
        odd.account_id(id);
        EXPECT_EQ(c.Call<SprotoType::Login::response>(2, odd).errcode(), -1) << "\"" << id << "\"";
    }

    s.SetClockOffset(1000);
    const int64_t before = s.Now();
    auto ok = c.Call<SprotoType::Login::response>(2, LoginOf(1001, made.check_string()));
    EXPECT_EQ(ok.errcode(), 0);
    EXPECT_EQ(ok.uid(), 1001);
    EXPECT_TRUE(ok.HasAccount_type());
    EXPECT_EQ(ok.account_type(), 0);
    EXPECT_GE(ok.timestamp(), before);
    EXPECT_TRUE(ok.HasChange_token_count());
    EXPECT_FALSE(ok.HasPassword());

    SprotoType::LoadPlayer::request lp;
    lp.uid(1001);
    auto first = c.Call<SprotoType::LoadPlayer::response>(100, lp);
    EXPECT_TRUE(first.newborn());
    ASSERT_TRUE(first.player());
    EXPECT_EQ(first.player()->encode(), s.NewPlayerFor(1001).encode());
    // The template's own record with the account's uid and an invitation code of its own, byte for
    // byte.
    SprotoType::player::Player expected = Options().newPlayer.player;
    expected.uid(1001);
    expected.mutable_basic().invite_code("IC1001");
    EXPECT_EQ(first.player()->encode(), expected.encode());
    EXPECT_EQ(first.player()->basic()->name(), "Returning Ranger");
    SprotoType::LoadMail::request lm;
    auto mails = c.Call<SprotoType::LoadMail::response>(108, lm);
    EXPECT_EQ(mails.mails().size(), 3u);
    EXPECT_EQ(first.player()->uid(), 1001);
    auto again = c.Call<SprotoType::LoadPlayer::response>(100, lp);
    EXPECT_FALSE(again.newborn());
    EXPECT_EQ(again.player()->encode(), first.player()->encode());

    // A changed password is kept only as a salted digest: the next log-in counts the change but
    // cannot give the password back.
    SprotoType::ChangePassword::request cp;
    cp.password("pw-1");
    c.conn.SendToServer(&cp, 5);
    ASSERT_TRUE(c.PumpUntil([&] { return s.FindAccount(1001)->changeTokenCount == 1; }));
    EXPECT_TRUE(s.PasswordMatches(1001, "pw-1"));
    EXPECT_FALSE(s.PasswordMatches(1001, "pw-2"));
    EXPECT_EQ(s.FindAccount(1001)->passwordDigest.find("pw-1"), std::string::npos);
    auto after = c.Call<SprotoType::Login::response>(2, LoginOf(1001, made.check_string()));
    EXPECT_FALSE(after.HasPassword());
    EXPECT_EQ(after.change_token_count(), 1);

    // The ping's lag is the server's clock less the request's stamp.
    SprotoType::Ping::request ping;
    ping.timestamp(s.Now() - 5);
    auto pong = c.Call<SprotoType::Ping::response>(1000, ping);
    EXPECT_GE(pong.lag(), 5);
    EXPECT_LE(pong.lag(), 7);

    // Every request is recorded with its log form: no check string or password in it.
    const auto reqs = s.Requests();
    ASSERT_FALSE(reqs.empty());
    for (const auto& r : reqs) {
        EXPECT_EQ(r.text.find(made.check_string()), std::string::npos) << r.text;
        EXPECT_EQ(r.text.find("pw-1"), std::string::npos) << r.text;
    }
}

TEST_F(GameSideTest, SdkLogInsTakeAnyNonEmptyTokenAndMakeTheAccountOnce) {
    server::TestGameServer s(Options());
    ASSERT_TRUE(s.Start()) << s.error();
    Client c;
    Connect(c, s);
    struct Case {
        std::string id, token;
        int64_t errcode;
    };
    SprotoType::Login::request r;
    r.account_type(3);
    for (const Case& k :
         {Case{"sdk-user", "any", 0}, Case{"sdk-user", "other", 0}, Case{"", "t", -1}, Case{"sdk-user", "", -1}}) {
        r.account_id(k.id);
        r.token(k.token);
        auto got = c.Call<SprotoType::Login::response>(2, r);
        EXPECT_EQ(got.errcode(), k.errcode) << k.id << "/" << k.token;
        if (k.errcode == 0) {
            EXPECT_EQ(got.uid(), 1001);
            EXPECT_EQ(got.account_type(), 3);
        }
    }
}

TEST_F(GameSideTest, SetCodesOtherTagsAndHandlersAnswerAsTold) {
    server::TestGameServer s(Options());
    ASSERT_TRUE(s.Start()) << s.error();
    s.SetCheckVersionCode(7);
    s.SetBindErrcode(-3);
    Client c;
    Connect(c, s);
    EXPECT_EQ(c.Call<SprotoType::CheckVersion::response>(1, SprotoType::CheckVersion::request()).code(), 7);
    SprotoType::Bind::request b;
    b.channel_type(2);
    b.account_type(5);
    b.token("bind-token");
    auto bound = c.Call<SprotoType::Bind::response>(4, b);
    EXPECT_EQ(bound.errcode(), -3);
    EXPECT_EQ(bound.account_type(), 5);

    // RefreshUserInfo has an empty response; SyncTime none.
    SprotoType::RefreshUserInfo::request ru;
    ru.account_id("x");
    c.conn.SendToServer(&ru, 130);
    SprotoType::SyncTime::request st;
    st.timestamp(5);
    c.conn.SendToServer(&st, 14);
    ASSERT_TRUE(c.PumpUntil([&] { return c.Count(130) == 1 && s.Requests().size() == 4; }));
    EXPECT_EQ(c.conn.OutstandingRequests(), 0u);
    const auto reqs = s.Requests();
    EXPECT_EQ(reqs[1].text.find("bind-token"), std::string::npos) << reqs[1].text;
    EXPECT_EQ(reqs[3].tag, 14);
    EXPECT_EQ(reqs[3].session, 0);
    EXPECT_EQ(reqs[3].text, "{timestamp:5;}");

    s.Answer<SprotoType::CheckVersion>([](const server::Request&, const SprotoType::CheckVersion::request&) {
        SprotoType::CheckVersion::response r;
        r.code(42);
        return r;
    });
    EXPECT_EQ(c.Call<SprotoType::CheckVersion::response>(1, SprotoType::CheckVersion::request()).code(), 42);

    // The answer set can be wrapped; a message without a response gets its request typed; one whose
    // response has no fields is answered with the frame header alone, as the client sends such parts.
    const auto set = s.AnswerOf<SprotoType::CheckVersion>();
    ASSERT_TRUE(set);
    s.Answer<SprotoType::CheckVersion>([set](const server::Request& from, const SprotoType::CheckVersion::request& in) {
        SprotoType::CheckVersion::response r = set(from, in);
        r.code(r.code() + 1);
        return r;
    });
    EXPECT_EQ(c.Call<SprotoType::CheckVersion::response>(1, SprotoType::CheckVersion::request()).code(), 43);
    std::atomic<int64_t> synced{0};
    s.Answer<SprotoType::SyncTime>(
        [&synced](const server::Request&, const SprotoType::SyncTime::request& in) { synced = in.timestamp(); });
    std::atomic<int64_t> achieved{0};
    s.Answer<SprotoType::AchUpdate>(
        [&achieved](const server::Request&, const SprotoType::AchUpdate::request& in) { achieved = in.point(); });
    st.timestamp(9);
    c.conn.SendToServer(&st, 14);
    SprotoType::AchUpdate::request ach;
    ach.ach_id(1);
    ach.point(6);
    const size_t answers = s.Answers().size();
    c.conn.SendToServer(&ach, SprotoType::AchUpdate::Tag);
    ASSERT_TRUE(c.PumpUntil([&] { return s.Answers().size() == answers + 1; }));
    EXPECT_EQ(synced, 9);
    EXPECT_EQ(achieved, 6);
    EXPECT_EQ(s.Answers().back().tag, SprotoType::AchUpdate::Tag);
    EXPECT_EQ(s.Answers().back().text, "") << "the header alone";
}

// The PvE answers keep each player's battle in progress and its stored logs; the rewards come
// from the template's "answers" (the sample player's: check point 1011 and level 101).
TEST_F(GameSideTest, ASavedBattleIsAnsweredAndTheNextLoadCarriesItUntilItsEnd) {
    namespace S = SprotoType;
    server::TestGameServer s(Options());
    ASSERT_TRUE(s.Start()) << s.error();
    Client c;
    Connect(c, s);
    auto made = c.Call<S::CreateAccount::response>(3, S::CreateAccount::request());
    ASSERT_EQ(c.Call<S::Login::response>(2, LoginOf(made.uid(), made.check_string())).errcode(), 0);
    c.Call<S::LoadPlayer::response>(100, S::LoadPlayer::request());
    auto save = [&] { return c.Call<S::SaveUnfinishBattleLog::response>(1504, S::SaveUnfinishBattleLog::request()); };
    auto personal = [&] {
        auto loaded = c.Call<S::LoadPlayer::response>(100, S::LoadPlayer::request());
        return loaded.player() && loaded.player()->personal() ? *loaded.player()->personal() : S::player::Personal();
    };
    EXPECT_FALSE(save().unfinish_log()) << "nothing in progress";

    const std::string logId =
        c.Call<S::PveBattleStart::response>(150, S::PveBattleStart::request({.pve_id = 2001,
                                                                             .random_seed = 77,
                                                                             .towers = std::vector<int64_t>{10101},
                                                                             .version = "7",
                                                                             .mode = 202001,
                                                                             .map_id = "b1"}))
            .log_id();
    for (int64_t frame : {12, 30}) {
        S::PveBattleUpdate::request update({.pve_id = 2001, .frame_id = frame});
        update.mutable_inputs().insert_or_assign(
            frame - 2, std::make_shared<S::rep::Input>(S::rep::Input::Values{.frame_id = frame - 2}));
        c.Call<S::PveBattleUpdate::response>(151, update);
    }
    const auto saved = save();
    ASSERT_TRUE(saved.unfinish_log());
    EXPECT_EQ(
        std::tuple(saved.unfinish_log()->log_id(), saved.unfinish_log()->mode(), saved.unfinish_log()->random_seed(),
                   saved.unfinish_log()->frame_id(), saved.unfinish_log()->inputs().size(),
                   saved.unfinish_log()->map_id(), saved.unfinish_log()->version()),
        std::tuple(logId, int64_t{202001}, int64_t{77}, int64_t{30}, size_t{2}, std::string("b1"), std::string("7")));
    S::player::Personal kept = personal();
    ASSERT_TRUE(kept.unfinish_log());
    EXPECT_EQ(kept.unfinish_log()->encode(), saved.unfinish_log()->encode());
    EXPECT_EQ(kept.unfinish_pve_id(), 2001);

    // Its end leaves nothing to resume.
    c.Call<S::PveSeasonBattleEnd::response>(153, S::PveSeasonBattleEnd::request({.pve_id = 2001, .wave = 1}));
    kept = personal();
    EXPECT_FALSE(kept.unfinish_log());
    EXPECT_EQ(kept.unfinish_pve_id(), 0);

    // A climbing battle names its floor.
    c.Call<S::ClimbingTowerBattleStart::response>(
        182, S::ClimbingTowerBattleStart::request({.id = 12, .random_seed = 3, .mode = 900012}));
    ASSERT_TRUE(save().unfinish_log());
    kept = personal();
    ASSERT_TRUE(kept.climbing_tower());
    EXPECT_EQ(kept.climbing_tower()->unfinish_id(), 12);
}

TEST_F(GameSideTest, PveBattlesAreKeptRestartedAndStoredAndSweepsFollowTheRecord) {
    namespace S = SprotoType;
    server::TestGameServer s(Options());
    ASSERT_TRUE(s.Start()) << s.error();
    Client c;
    Connect(c, s);
    auto made = c.Call<S::CreateAccount::response>(3, S::CreateAccount::request());
    ASSERT_EQ(c.Call<S::Login::response>(2, LoginOf(made.uid(), made.check_string())).errcode(), 0);
    c.Call<S::LoadPlayer::response>(100, S::LoadPlayer::request());
    const int64_t uid = made.uid();

    auto start = [&](int64_t pveId, int64_t seed) {
        return c.Call<S::PveBattleStart::response>(150,
                                                   S::PveBattleStart::request({.pve_id = pveId,
                                                                               .random_seed = seed,
                                                                               .towers = std::vector<int64_t>{10101},
                                                                               .version = "7",
                                                                               .mode = 200000 + pveId,
                                                                               .map_id = "map1011.Text"}));
    };
    const std::string first = start(1071, 5).log_id();
    const std::string second = start(1071, 6).log_id();
    EXPECT_FALSE(first.empty());
    EXPECT_NE(first, second) << "a new start replaces the battle in progress under a new id";

    S::PveBattleUpdate::request update({.pve_id = 1071, .frame_id = 20});
    auto input = std::make_shared<S::rep::Input>(S::rep::Input::Values{.frame_id = 15});
    update.mutable_inputs().insert_or_assign(15, input);
    EXPECT_EQ(c.Call<S::PveBattleUpdate::response>(151, update).code(), 0);
    ASSERT_EQ(s.Battles().InProgress(uid)->inputs().size(), 1u);
    S::PveBattleRestart::request restart({.pve_id = 1071, .random_seed = 9});
    c.conn.SendToServer(&restart, 154);
    ASSERT_TRUE(c.PumpUntil([&] { return s.Battles().InProgress(uid)->random_seed() == 9; }));
    EXPECT_TRUE(s.Battles().InProgress(uid)->inputs().empty()) << "a restart drops the inputs";

    auto season = c.Call<S::PveSeasonBattleEnd::response>(
        153, S::PveSeasonBattleEnd::request({.pve_id = 1071, .wave = 6, .score = 1500, .result = "r"}));
    EXPECT_EQ(season.code(), 0);
    EXPECT_FALSE(season.HasItems()) << "the template names no rewards for 1071";
    // Kept on the board of the level the player's check point 1071 stands for (107).
    ASSERT_EQ(s.Battles().Ranks(107).size(), 1u);
    EXPECT_EQ(s.Battles().Ranks(107)[0].wave, 6);
    EXPECT_EQ(s.Battles().Ranks(107)[0].score, 1500);
    ASSERT_EQ(s.Battles().Logs(uid).size(), 1u);
    EXPECT_EQ(s.Battles().Logs(uid)[0].log_id(), second);
    EXPECT_EQ(s.Battles().Logs(uid)[0].random_seed(), 9);
    EXPECT_EQ(c.Call<S::PveBattleUpdate::response>(151, update).code(), 1) << "no battle in progress";

    start(1011, 3);
    const auto stack = [&](int64_t id) {
        const auto player = s.PlayerOf(uid);
        const auto& items = player->basic()->items();
        return items.contains(id) ? items.at(id)->count() : 0;
    };
    const int64_t stones = stack(5);
    const int64_t crystals = stack(1);
    auto end = c.Call<S::PveBattleEnd::response>(152, S::PveBattleEnd::request({.pve_id = 1011, .star = 1}));
    EXPECT_EQ(end.code(), 0);
    ASSERT_EQ(end.items().size(), 2u);
    EXPECT_EQ(end.items()[0]->count(), 100);
    ASSERT_EQ(end.chests().size(), 1u);
    EXPECT_EQ(end.statues(), std::vector<int64_t>{1});
    // What the end hands out is kept: its items, and its chest's contents.
    EXPECT_EQ(stack(5), stones + 100 + 200);
    EXPECT_EQ(stack(1), crystals + 5);

    // The sample record has won level 101 at difficulty 3.
    struct Sweep {
        int64_t level, difficulty, code;
        size_t items;
    } sweeps[] = {{101, 3, 0, 1}, {101, 1, 0, 1}, {101, 4, 1, 0}, {102, 2, 0, 0},
                  {102, 3, 1, 0}, {999, 1, 1, 0}, {101, 0, 1, 0}};
    for (const Sweep& w : sweeps) {
        auto r = c.Call<S::PveBattleSweep::response>(
            165, S::PveBattleSweep::request({.pve_level = w.level, .diffculty_level = w.difficulty}));
        EXPECT_EQ(r.code(), w.code) << w.level << " at " << w.difficulty;
        EXPECT_EQ(r.items().size(), w.items) << w.level << " at " << w.difficulty;
    }
    EXPECT_EQ(
        c.Call<S::CrystalPointObtain::response>(175, S::CrystalPointObtain::request({.pve_id = 1081, .progress = 1}))
            .code(),
        0);
}

// The result screen's part of a campaign end kept in the stored record, with the sample's check
// point values: the level's best difficulty and the check point's star, the energy of a win with
// its museum experience (which raises the museum's level), a first clear's hero experience (the
// further hero's share), the crystals under the day's cap and the attempt; an endless end keeps
// the best wave and score and takes its energy.
TEST_F(GameSideTest, ABattleEndKeepsWhatTheResultScreenAppliesOnTheClient) {
    server::TestGameServer s(Options());
    ASSERT_TRUE(s.Start()) << s.error();
    Client c;
    const int64_t uid = Join(c, s);
    ASSERT_TRUE(s.EditPlayer(uid, [](S::player::Player& player) {
        auto& basic = player.mutable_basic();
        basic.mutable_items().insert_or_assign(
            9, std::make_shared<S::player::Item>(S::player::Item::Values{.id = 9, .count = 10}));
        basic.mutable_items().erase(5);
        for (int64_t id : {1001, 1002}) {
            basic.mutable_heroes().at(id)->level(5);
            basic.mutable_heroes().at(id)->exp(0);
        }
        basic.mutable_card_sets().at(1)->heros(std::vector<int64_t>{1001, 1002});
        auto& museum = player.mutable_personal().mutable_museum();
        museum.level(3);
        museum.exp(1495);
        player.mutable_personal().limited_daily_obtain_gems(0);
    }));
    const auto state = [&](int64_t level, int64_t pveId) {
        const S::player::Player p = *s.PlayerOf(uid);
        const auto& b = *p.basic();
        const auto& m = *p.personal()->museum();
        const auto held = [&](int64_t id) { return b.items().contains(id) ? b.items().at(id)->count() : 0; };
        std::string out =
            "best " + std::to_string(b.check_points().contains(level) ? b.check_points().at(level)->star() : -1);
        if (b.check_points().contains(level)) out += "/" + std::to_string(b.check_points().at(level)->score());
        out += " starred " + std::to_string(b.star().contains(pveId) ? b.star().at(pveId)->star() : 0);
        out += " energy " + std::to_string(held(9)) + " museum " + std::to_string(m.level()) + ":" +
               std::to_string(m.exp());
        for (int64_t id : {1001, 1002})
            out +=
                " hero " + std::to_string(b.heroes().at(id)->level()) + ":" + std::to_string(b.heroes().at(id)->exp());
        out += " stones " + std::to_string(held(5)) + " today " +
               std::to_string(p.personal()->limited_daily_obtain_gems());
        int64_t attempts = 0;
        for (const auto& a : p.personal()->pve_challenge())
            if (a->pve_id() == pveId) attempts = a->count();
        return out + " attempts " + std::to_string(attempts);
    };
    const auto campaign = [&](int64_t pveId, int64_t star, int64_t wave, int64_t hurt) {
        c.Call<S::PveBattleStart::response>(
            150, S::PveBattleStart::request({.pve_id = pveId, .random_seed = 1, .mode = 100000 + pveId}));
        return c
            .Call<S::PveBattleEnd::response>(
                152, S::PveBattleEnd::request({.pve_id = pveId, .star = star, .wave = wave, .is_hero_hurt = hurt}))
            .code();
    };
    // The sample's monthly card 2030 is held: 10% more crystals, a cap 50% above the 50 of four
    // starred check points. A loss at 1012 (4 waves, 60 crystals a clear), 2 waves reached, hurt:
    // 2 x 2 x 60 / 16 = 15 crystals, 16 with the card; nothing else but the attempt.
    EXPECT_EQ(campaign(1012, 0, 2, 1), 0);
    EXPECT_EQ(state(102, 1012),
              "best 2/700 starred 2 energy 10 museum 3:1495 hero 5:0 hero 5:0 stones 16 today 16 attempts 3");
    // A first win at 1021 (level 104, difficulty 1, 6 waves, 80 crystals, 50 hero experience, 8
    // energy), full life: 120 crystals, 132 with the card, of which the cap of 75 leaves 59; 8
    // museum experience take the museum past the 1500 its level 4 takes.
    EXPECT_EQ(campaign(1021, 1, 6, 0), 0);
    EXPECT_EQ(state(104, 1021),
              "best 1/0 starred 1 energy 2 museum 4:3 hero 5:50 hero 5:25 stones 75 today 75 attempts 1");
    // Won again: no hero experience, no crystals past the cap; the energy short of 8 is not taken,
    // its museum experience comes all the same.
    EXPECT_EQ(campaign(1021, 1, 6, 0), 0);
    EXPECT_EQ(state(104, 1021),
              "best 1/0 starred 1 energy 2 museum 4:11 hero 5:50 hero 5:25 stones 75 today 75 attempts 2");
    // A refused end keeps nothing.
    s.RefuseNext(S::PveBattleEnd::Tag, 3);
    EXPECT_EQ(campaign(1021, 1, 6, 0), 3);
    EXPECT_EQ(state(104, 1021),
              "best 1/0 starred 1 energy 2 museum 4:11 hero 5:50 hero 5:25 stones 75 today 75 attempts 2");

    // The ladder (check point 10000, level -1): the best wave and score, the ladder's 5 energy.
    ASSERT_TRUE(
        s.EditPlayer(uid, [](S::player::Player& player) { player.mutable_basic().mutable_items().at(9)->count(7); }));
    for (auto [wave, score] : {std::pair{3, 50}, {2, 80}}) {
        c.Call<S::PveBattleStart::response>(
            150, S::PveBattleStart::request({.pve_id = 10000, .random_seed = 1, .mode = 600000 + 10000}));
        EXPECT_EQ(c.Call<S::PveSeasonBattleEnd::response>(
                       153, S::PveSeasonBattleEnd::request({.pve_id = 10000, .wave = wave, .score = score}))
                      .code(),
                  0);
    }
    EXPECT_EQ(state(-1, 10000),
              "best 3/80 starred 0 energy 2 museum 4:21 hero 5:50 hero 5:25 stones 75 today 75 attempts 0");
}

// The day change: the museum's counts of the day and the day's crystals start again, the next
// day's second is kept, and the logged-in client hears of it.
TEST_F(GameSideTest, ADayChangeResetsTheMuseumsDailyCountsAndIsPushed) {
    server::TestGameServer s(Options());
    ASSERT_TRUE(s.Start()) << s.error();
    s.SetStillClock(1700050000);
    Client c;
    const int64_t uid = Join(c, s);
    ASSERT_TRUE(s.EditPlayer(uid, [](S::player::Player& player) {
        auto& museum = player.mutable_personal().mutable_museum();
        museum.drop_silver_count(3);
        museum.drop_props_count(2);
        museum.pickup_silver_count(1);
        museum.pickup_props_count(4);
        museum.exp(50);
    }));
    server::CrossDay(s);
    ASSERT_TRUE(c.PumpUntil([&] { return c.Count(S::NoticeCrossDay::Tag) == 1; }));
    const S::player::Personal personal = *s.PlayerOf(uid)->personal();
    const auto& m = *personal.museum();
    EXPECT_EQ(std::vector<int64_t>({m.drop_silver_count(), m.drop_props_count(), m.pickup_silver_count(),
                                    m.pickup_props_count(), m.exp(), personal.limited_daily_obtain_gems(),
                                    personal.daily_version()}),
              std::vector<int64_t>({0, 0, 0, 0, 50, 0, 1700092800}));
}

TEST_F(GameSideTest, TwoClientsKeepTheirOwnSessionsAndAPushArrives) {
    server::TestGameServer s(Options());
    ASSERT_TRUE(s.Start()) << s.error();
    Client a, b;
    Connect(a, s);
    Connect(b, s);
    auto ma = a.Call<SprotoType::CreateAccount::response>(3, SprotoType::CreateAccount::request());
    auto mb = b.Call<SprotoType::CreateAccount::response>(3, SprotoType::CreateAccount::request());
    EXPECT_EQ(a.Call<SprotoType::Login::response>(2, LoginOf(ma.uid(), ma.check_string())).uid(), ma.uid());
    EXPECT_EQ(b.Call<SprotoType::Login::response>(2, LoginOf(mb.uid(), mb.check_string())).uid(), mb.uid());
    auto pa = a.Call<SprotoType::LoadPlayer::response>(100, SprotoType::LoadPlayer::request());
    auto pb = b.Call<SprotoType::LoadPlayer::response>(100, SprotoType::LoadPlayer::request());
    EXPECT_EQ(pa.player()->uid(), ma.uid());
    EXPECT_EQ(pb.player()->uid(), mb.uid());
    EXPECT_TRUE(pb.newborn());

    ASSERT_EQ(s.raw().Sessions().size(), 2u);
    std::string sidA;
    for (const auto& sid : s.raw().Sessions())
        if (s.UidOf(sid) == ma.uid()) sidA = sid;
    ASSERT_FALSE(sidA.empty());
    SprotoType::OopsNotify::request oops;
    oops.code("E42");
    oops.otype(1);
    ASSERT_TRUE(s.Push(sidA, 1010, &oops));
    ASSERT_TRUE(a.PumpUntil([&] { return a.Count(1010) == 1; }));
    EXPECT_EQ(a.got[1010][0], "{code:E42;otype:1;}");
    b.PumpUntil([] { return false; }, 100ms);
    EXPECT_EQ(b.Count(1010), 0u);
    EXPECT_EQ(s.RequestsOf(sidA).size(), 3u);
}

TEST_F(GameSideTest, ADroppedConnectionResumesWithNothingLostEitherWay) {
    server::TestGameServer s(Options());
    ASSERT_TRUE(s.Start()) << s.error();
    Client c;
    Connect(c, s);
    const std::string sid = s.raw().Sessions().at(0);
    // Answers held back while the socket goes; requests sent while it is down.
    s.WithholdTag(1000);
    SprotoType::Ping::request ping;
    for (int i = 0; i < 3; ++i) {
        ping.timestamp(s.Now());
        c.conn.SendToServer(&ping, 1000);
    }
    ASSERT_TRUE(c.PumpUntil([&] { return s.Requests().size() == 3; }));
    s.DropConnection(sid);
    for (int i = 0; i < 3; ++i) {
        SprotoType::CheckVersion::request cv;
        c.conn.SendToServer(&cv, 1);
    }
    s.ReleaseTag(1000);
    ASSERT_TRUE(c.PumpUntil([&] { return c.Count(1000) == 3 && c.Count(1) == 3; }));
    EXPECT_EQ(s.raw().Sessions(), std::vector<std::string>{sid}) << "the same session goes on";
    EXPECT_EQ(s.Requests().size(), 6u);
    EXPECT_EQ(c.errors, 0);
}

TEST_F(GameSideTest, AGarbledHandshakeOrFrameClosesOnlyThatClient) {
    server::TestGameServer s(Options());
    ASSERT_TRUE(s.Start()) << s.error();
    Client good;
    Connect(good, s);

    asio::io_context io;
    auto raw = [&](const std::string& bytes) {
        asio::ip::tcp::socket sock(io);
        sock.connect({asio::ip::make_address("127.0.0.1"), s.port()});
        asio::write(sock, asio::buffer(bytes));
        std::string got;
        std::error_code ec;
        char buf[256];
        for (;;) {
            size_t n = sock.read_some(asio::buffer(buf), ec);
            if (ec) break;
            got.append(buf, n);
        }
        return got;  // read until the server closed it
    };
    EXPECT_TRUE(raw("HELLO\n").starts_with("FAIL")) << "a garbled handshake is refused and closed";
    // A handshake, then a frame whose header does not decode.
    const std::string afterOk = raw(std::string("NEW\n") + std::string("\x00\x03\xff\xff\xff", 5));
    EXPECT_TRUE(afterOk.starts_with("OK ")) << afterOk;
    EXPECT_EQ(s.raw().Sessions().size(), 1u) << "the garbling client's session is gone";

    EXPECT_EQ(good.Call<SprotoType::CheckVersion::response>(1, SprotoType::CheckVersion::request()).code(), 0);
    EXPECT_EQ(good.errors, 0);
}

TEST_F(GameSideTest, AccountsSurviveARestartThroughTheirFileWithoutTheCheckStringInIt) {
    testsupport::TempFolder dir;
    auto o = Options();
    o.accountsFile = dir.File("accounts.json");
    std::string check;
    {
        server::TestGameServer s(o);
        ASSERT_TRUE(s.Start()) << s.error();
        Client c;
        Connect(c, s);
        auto made = c.Call<SprotoType::CreateAccount::response>(3, SprotoType::CreateAccount::request());
        check = made.check_string();
        c.Call<SprotoType::Login::response>(2, LoginOf(1001, check));
        EXPECT_TRUE(c.Call<SprotoType::LoadPlayer::response>(100, SprotoType::LoadPlayer::request()).newborn());
        SprotoType::ChangePassword::request cp;
        cp.password("secret-pw-7");
        c.conn.SendToServer(&cp, 5);
        ASSERT_TRUE(c.PumpUntil([&] { return s.FindAccount(1001)->changeTokenCount == 1; }));
    }
    const std::string text = *base::ReadFileText(o.accountsFile);
    EXPECT_EQ(text.find(check), std::string::npos) << text;
    EXPECT_EQ(text.find("secret-pw-7"), std::string::npos) << text;
    server::TestGameServer s(o);
    ASSERT_TRUE(s.Start()) << s.error();
    Client c;
    Connect(c, s);
    EXPECT_EQ(c.Call<SprotoType::Login::response>(2, LoginOf(1001, check)).errcode(), 0);
    EXPECT_FALSE(c.Call<SprotoType::LoadPlayer::response>(100, SprotoType::LoadPlayer::request()).newborn());
    EXPECT_EQ(c.Call<SprotoType::CreateAccount::response>(3, SprotoType::CreateAccount::request()).uid(), 1002);
    EXPECT_TRUE(s.PasswordMatches(1001, "secret-pw-7")) << "the digest survives the restart";

    // A broken file is a clear error (once the running server's last write is in).
    s.FlushAccounts();
    {
        std::FILE* f = std::fopen(o.accountsFile.c_str(), "w");
        std::fputs("{not json", f);
        std::fclose(f);
    }
    server::TestGameServer broken(o);
    EXPECT_FALSE(broken.Start());
    EXPECT_NE(broken.error().find("accounts.json"), std::string::npos) << broken.error();
}

// The stored players and mail boxes are kept beside the accounts: a returning account loads the
// player it left, not the template, and a claimed mail stays claimed.
TEST_F(GameSideTest, PlayersAndMailBoxesSurviveARestartThroughTheirFile) {
    testsupport::TempFolder dir;
    auto o = Options();
    o.accountsFile = dir.File("accounts.json");
    o.playersFile = dir.File("players.json");
    std::string check;
    {
        server::TestGameServer s(o);
        ASSERT_TRUE(s.Start()) << s.error();
        Client c;
        Connect(c, s);
        auto made = c.Call<SprotoType::CreateAccount::response>(3, SprotoType::CreateAccount::request());
        check = made.check_string();
        c.Call<SprotoType::Login::response>(2, LoginOf(1001, check));
        c.Call<SprotoType::LoadPlayer::response>(100, SprotoType::LoadPlayer::request());
        ASSERT_TRUE(s.EditMailbox(1001, [](SprotoType::player::Player& p, server::ServerMailbox& box) {
            p.mutable_basic().name("Kept Name");
            box.claimed.insert("mail-7");
        }));
        // The file is written after a request: the hook's edit goes out with the next one.
        EXPECT_EQ(c.Call<SprotoType::CheckVersion::response>(1, SprotoType::CheckVersion::request()).code(), 0);
    }
    server::TestGameServer s(o);
    ASSERT_TRUE(s.Start()) << s.error();
    Client c;
    Connect(c, s);
    EXPECT_EQ(c.Call<SprotoType::Login::response>(2, LoginOf(1001, check)).errcode(), 0);
    auto loaded = c.Call<SprotoType::LoadPlayer::response>(100, SprotoType::LoadPlayer::request());
    EXPECT_FALSE(loaded.newborn());
    ASSERT_TRUE(loaded.player());
    ASSERT_TRUE(loaded.player()->basic());
    EXPECT_EQ(loaded.player()->basic()->name(), "Kept Name");
    bool claimed = false;
    s.EditMailbox(1001, [&](SprotoType::player::Player&, server::ServerMailbox& box) {
        claimed = box.claimed.count("mail-7") == 1;
    });
    EXPECT_TRUE(claimed);

    // A broken file is a clear error that names it.
    {
        std::FILE* f = std::fopen(o.playersFile.c_str(), "w");
        std::fputs("{\"players\": [{\"no_such_field\": 1}]}", f);
        std::fclose(f);
    }
    server::TestGameServer broken(o);
    EXPECT_FALSE(broken.Start());
    EXPECT_NE(broken.error().find("players.json: players[0].no_such_field"), std::string::npos) << broken.error();
}

TEST(AccountsFile, ABatchOfChangesIsWrittenTogetherOffTheCallersThread) {
    // Every creation used to rewrite the whole file on the network thread before it was answered.
    testsupport::TempFolder dir;
    const std::string path = dir.File("accounts.json");
    std::vector<std::string> checks;
    {
        server::Accounts accounts(path);
        ASSERT_TRUE(accounts.Load());
        for (int i = 0; i < 300; ++i) {
            auto made = accounts.CreateWithCheckString();
            ASSERT_TRUE(made);
            checks.push_back(made->second);
        }
        accounts.Flush();
        EXPECT_GE(accounts.Writes(), 1u);
        EXPECT_LT(accounts.Writes(), 300u) << "changes that came during a write were written together";
        ASSERT_TRUE(accounts.FindOrCreateSdk(1, "fb-last"));
    }
    // What was still pending at the end is written before the store goes.
    server::Accounts again(path);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.size(), 301u);
    EXPECT_TRUE(again.CheckLogin(1001, checks.front()));
    EXPECT_TRUE(again.CheckLogin(1300, checks.back()));
    EXPECT_TRUE(again.FindSdk(1, "fb-last"));
}

TEST_F(GameSideTest, ABindingSurvivesARestartAndFriendsLikesAndInvitationsReachTheRecord) {
    testsupport::TempFolder dir;
    auto o = Options();
    o.accountsFile = dir.File("accounts.json");
    SprotoType::Login::request sdk;
    sdk.account_type(1);
    sdk.token("t");
    {
        server::TestGameServer s(o);
        ASSERT_TRUE(s.Start()) << s.error();
        Client c;
        Connect(c, s);
        auto made = c.Call<SprotoType::CreateAccount::response>(3, SprotoType::CreateAccount::request());
        c.Call<SprotoType::Login::response>(2, LoginOf(made.uid(), made.check_string()));
        SprotoType::Bind::request bind;
        bind.account_type(1);
        bind.account_id("fb-bound");
        bind.token("t");
        EXPECT_EQ(c.Call<SprotoType::Bind::response>(4, bind).errcode(), 0);
        c.Call<SprotoType::LoadPlayer::response>(100, SprotoType::LoadPlayer::request());
    }
    server::TestGameServer s(o);
    ASSERT_TRUE(s.Start()) << s.error();
    Client c;
    Connect(c, s);
    sdk.account_id("fb-bound");
    EXPECT_EQ(c.Call<SprotoType::Login::response>(2, sdk).uid(), 1001) << "the kept binding reaches the account";
    c.Call<SprotoType::LoadPlayer::response>(100, SprotoType::LoadPlayer::request());

    // The friends' ids: the bound one and one of an SDK log-in are players, an unknown one is not.
    ASSERT_TRUE(s.FindOrCreateSdkAccount(1, "fb-played"));
    s.EditPlayer(1002, [](SprotoType::player::Player& p) { p.mutable_basic().medal(12); });
    SprotoType::GetFriendsInfo::request ask;
    ask.account_type(1);
    ask.account_ids({"fb-nobody", "fb-played", "fb-bound"});
    auto found = c.Call<SprotoType::GetFriendsInfo::response>(106, ask);
    ASSERT_EQ(found.friends().size(), 2u);
    EXPECT_EQ(found.friends()[0]->account_id(), "fb-played");
    EXPECT_EQ(found.friends()[0]->uid(), 1002);
    EXPECT_EQ(found.friends()[0]->medal(), 12);
    EXPECT_EQ(found.friends()[1]->uid(), 1001);

    s.EditPlayer(1001, [](SprotoType::player::Player& p) {
        p.mutable_personal().facebook_liked(0);
        p.mutable_personal().facebook_invited_num(0);
        p.mutable_personal().shared_game(0);
    });
    // Answered empty: the claims after them show they were handled, in order.
    c.conn.SendToServer(nullptr, 1414);
    SprotoType::FacebookInvite::request invite;
    invite.friends_ids({"x1", "x2"});
    c.conn.SendToServer(&invite, 1415);
    c.conn.SendToServer(&invite, 1415);
    for (int64_t step : {1, 3, 2}) {
        SprotoType::GetFacebookInviteAward::request claim;
        claim.progress(step);
        c.Call<SprotoType::GetFacebookInviteAward::response>(1416, claim);
    }
    c.Call<SprotoType::GetFacebookMainShareAward::response>(1418, SprotoType::GetFacebookMainShareAward::request());
    auto loaded = c.Call<SprotoType::LoadPlayer::response>(100, SprotoType::LoadPlayer::request());
    ASSERT_TRUE(loaded.player() && loaded.player()->personal());
    EXPECT_EQ(loaded.player()->personal()->facebook_liked(), 1);
    EXPECT_EQ(loaded.player()->personal()->facebook_invited_num(), 4);
    EXPECT_EQ(loaded.player()->personal()->facebook_invite_award_progress(), 2) << "step 3 before 2 is no next step";
    EXPECT_EQ(loaded.player()->personal()->shared_game(), 1);
}

TEST_F(GameSideTest, FixedAccountsLogInWithTheirCheckStringOnlyAndKeepItsDigestAlone) {
    testsupport::TempFolder dir;
    auto o = Options();
    o.accountsFile = dir.File("accounts.json");
    const std::string check = "fixedreviewcheck";
    server::TestGameServer s(o);
    ASSERT_TRUE(s.Start()) << s.error();
    for (int64_t uid : {1, 2, 3}) ASSERT_TRUE(s.AddFixedAccount(uid, check));
    // Outside the range below the made accounts, or without a check string, nothing is made.
    for (int64_t uid : {int64_t{0}, int64_t{-1}, server::Accounts::kFirstUid, int64_t{5000}})
        EXPECT_FALSE(s.AddFixedAccount(uid, check)) << uid;
    EXPECT_FALSE(s.AddFixedAccount(4, ""));
    EXPECT_FALSE(s.FindAccount(4).has_value());
    const std::string text = *base::ReadFileText(o.accountsFile);
    EXPECT_EQ(text.find(check), std::string::npos) << text;
    Client c;
    Connect(c, s);
    EXPECT_NE(c.Call<SprotoType::Login::response>(2, LoginOf(2, "fixedreviewchecx")).errcode(), 0);
    EXPECT_EQ(c.Call<SprotoType::Login::response>(2, LoginOf(2, check)).errcode(), 0);
    EXPECT_TRUE(c.Call<SprotoType::LoadPlayer::response>(100, SprotoType::LoadPlayer::request()).newborn());
    // The made accounts still start after the fixed ones.
    EXPECT_EQ(c.Call<SprotoType::CreateAccount::response>(3, SprotoType::CreateAccount::request()).uid(),
              server::Accounts::kFirstUid);
}

TEST_F(PvpSideTest, TheRelayRefusesOversizedInputsCapsFramesAndMatchesAndStillServesRejoinAndReplays) {
    // An input past 64 KiB of relay frame used to vanish, 12 MB of inputs were all kept, and past
    // about 100 KB a rejoin's battlefield and the replay list no longer fitted a frame.
    base::LogCapture log;
    server::TestGameServer s(FastPvp());
    ASSERT_TRUE(s.Start()) << s.error();
    SetFastRelay(s);
    Client a, b;
    const int64_t ua = Join(a, s);
    const int64_t ub = Join(b, s);
    ASSERT_EQ(MatchCode(a), 2);
    ASSERT_EQ(MatchCode(b), 0);
    Start(a, b);

    // One input of 2,000 arguments is refused whole; 40 small ones go out at most 32 a frame.
    Act(a, 1, std::vector<int64_t>(2000, 0x7fffffffffff));
    for (int64_t i = 0; i < 40; ++i) Act(a, 2, {i});
    auto smallOnes = [&] {
        size_t n = 0;
        for (const auto& f : Relayed(b))
            for (const auto& one : f.one_input()) n += one && one->type() == 2;
        return n;
    };
    ASSERT_TRUE(b.PumpUntil([&] {
        a.conn.Update();
        return smallOnes() == 40;
    }));
    EXPECT_TRUE(log.Contains("is refused: one input takes at most 1024 bytes"));
    for (const auto& f : Relayed(b)) {
        EXPECT_LE(f.one_input().size(), 32u) << "frame " << f.frame_id();
        for (const auto& one : f.one_input()) EXPECT_NE(one->type(), 1) << "the oversized input is not relayed";
    }

    // 150 inputs of about 900 bytes each: the match takes inputs up to its limit, then refuses them.
    for (int i = 0; i < 150; ++i) Act(a, 3, std::vector<int64_t>(100, 0x7fffffffffff));
    ASSERT_TRUE(a.PumpUntil([&] {
        b.conn.Update();
        return log.Contains("the match's inputs have reached their limit");
    }));
    const std::string bf = S::PvpBattleFieldNotify::request(a.records[206].front()).battlefield()->bf_id();
    const int64_t lastNow = s.Pvp().RelayedFrame(bf);
    ASSERT_TRUE(b.PumpUntil([&] {
        a.conn.Update();
        return s.Pvp().RelayedFrame(bf) > lastNow + 3;
    }));
    // Every frame reached the other player, numbered without a gap.
    const auto relayed = Relayed(b);
    for (size_t i = 0; i < relayed.size(); ++i) ASSERT_EQ(relayed[i].frame_id(), static_cast<int64_t>(i + 1));

    // At the limit a player rejoins with the whole battlefield, and the finished match is listed.
    b.Call<S::LoadPlayer::response>(100, S::LoadPlayer::request());
    ASSERT_TRUE(b.PumpUntil([&] { return b.Count(206) >= 2; }));
    const S::PvpBattleFieldNotify::request rejoin(b.records[206].back());
    ASSERT_TRUE(rejoin.battlefield());
    size_t kept = 0;
    for (const auto& [frame, inputs] : rejoin.battlefield()->inputs())
        if (inputs) kept += inputs->one_input().size();
    EXPECT_GT(kept, 40u);
    EXPECT_FALSE(log.Contains("could not be sent")) << "every push fitted its frame";
    S::PvpBattleResult::request result;
    result.winner(ua);
    for (Client* c : {&a, &b}) EXPECT_EQ(c->Call<S::PvpBattleResult::response>(209, result).code(), 0);
    const auto list = b.Call<S::PvpReplay::response>(218, S::PvpReplay::request());
    ASSERT_EQ(list.replayinfo().size(), 1u);
    EXPECT_EQ(list.replayinfo()[0]->bf_id(), bf);
    EXPECT_EQ(list.replayinfo()[0]->user_info().count(ub), 1u);
}

TEST_F(PvpSideTest, AMatchWhoseOpponentIsGoneEndsAndOnlyAPlayedMatchEarnsMedals) {
    server::TestGameServer s(FastPvp());
    ASSERT_TRUE(s.Start()) << s.error();
    SetFastRelay(s);
    Client a;
    const int64_t ua = Join(a, s);
    auto medals = [&] { return s.PlayerOf(ua)->basic()->medal(); };
    const int64_t before = medals();

    // A result without a match is refused and changes nothing (it used to add 30 medals a request).
    S::PvpBattleResult::request won;
    won.winner(ua);
    EXPECT_EQ(a.Call<S::PvpBattleResult::response>(209, won).code(), 1);
    EXPECT_EQ(medals(), before);

    // Matched, then the opponent goes before the battlefield: the match is cancelled with code 1,
    // and the one left can be matched again (it used to be told "still waiting" for good).
    ASSERT_EQ(MatchCode(a), 2);
    {
        Client b;
        Join(b, s);
        ASSERT_EQ(MatchCode(b), 0);
        b.conn.Close();
    }
    ASSERT_TRUE(a.PumpUntil(
        [&] { return !a.records[201].empty() && S::PvpMatchNotify::request(a.records[201].back()).code() == 1; }));
    EXPECT_EQ(MatchCode(a), 2) << "queued anew";
    Client c;
    const int64_t uc = Join(c, s);
    ASSERT_EQ(MatchCode(c), 0);
    Start(a, c);

    // The opponent of a running match goes: the relay goes on for the one left, whose result ends
    // the match and earns its medals once.
    c.conn.Close();
    ASSERT_TRUE(a.PumpUntil([&] { return s.SessionsOf(uc).empty(); }));
    const size_t frames = a.Count(208);
    ASSERT_TRUE(a.PumpUntil([&] { return a.Count(208) > frames + 2; }));
    EXPECT_EQ(a.Call<S::PvpBattleResult::response>(209, won).code(), 0);
    EXPECT_EQ(medals(), before + 30);
    EXPECT_EQ(a.Call<S::PvpBattleResult::response>(209, won).code(), 1) << "once";
    EXPECT_EQ(medals(), before + 30);
    ASSERT_EQ(s.Pvp().KeptBattleFields(ua).size(), 1u);
    EXPECT_EQ(s.Pvp().KeptBattleFields(ua)[0].battle_basic()->winner(), ua);
    EXPECT_EQ(MatchCode(a), 2) << "free to ask again";
}

}  // namespace

TEST_F(GameSideTest, TechUpgradesReachTheRecordAndTheForgeSpinsTheTemplatesValuesForAWeaponItHolds) {
    server::TestGameServer::Options o = Options();
    // Upgrades here are free: the prices of techs are the priced requests' test.
    o.newPlayer.answers.prices.kinds.erase("techs");
    o.newPlayer.answers.forges.emplace_back().slot_info({1, 2, 3, 4});
    auto weapon = std::make_shared<SprotoType::player::Tech>();
    weapon->tech_type(3011);
    weapon->tech_level(1);
    o.newPlayer.player.mutable_basic().mutable_techs()[3011] = weapon;
    server::TestGameServer s(std::move(o));
    ASSERT_TRUE(s.Start()) << s.error();
    Client c;
    Connect(c, s);
    auto made = c.Call<SprotoType::CreateAccount::response>(3, SprotoType::CreateAccount::request());
    ASSERT_EQ(c.Call<SprotoType::Login::response>(2, LoginOf(made.uid(), made.check_string())).errcode(), 0);

    // Three values a spin, round the template's list; the slot's level comes back.
    SprotoType::ForgeWeapon::request forge({.weapon_id = 3011, .slot_pos = 2});
    auto first = c.Call<SprotoType::ForgeWeapon::response>(139, forge);
    EXPECT_EQ(first.code(), 0);
    EXPECT_EQ(first.slot_info(), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(first.weapon_level(), 2);
    EXPECT_FALSE(first.HasChests());
    EXPECT_EQ(c.Call<SprotoType::ForgeWeapon::response>(139, forge).slot_info(), (std::vector<int64_t>{4, 1, 2}));
    auto lacking =
        c.Call<SprotoType::ForgeWeapon::response>(139, SprotoType::ForgeWeapon::request({.weapon_id = 3012}));
    EXPECT_NE(lacking.code(), 0);
    EXPECT_FALSE(lacking.HasSlot_info());

    // An upgrade has no response; the next load shows it (a tech the record lacks starts at 1).
    for (int64_t type : {101, 101, 777}) {
        SprotoType::UpgradeTech::request up({.tech_type = type, .start_ts = 1700000000});
        c.conn.SendToServer(&up, SprotoType::UpgradeTech::Tag);
    }
    auto loaded = c.Call<SprotoType::LoadPlayer::response>(100, SprotoType::LoadPlayer::request());
    const auto& techs = loaded.player()->basic()->techs();
    EXPECT_EQ(techs.find(101)->second->tech_level(), 3);
    EXPECT_EQ(techs.find(777)->second->tech_level(), 2);

    SprotoType::ExchangeTowerPiece::request exchange(
        {.exchange_to_common = true, .tower_piece_id = 3101, .common_piece_cnt = 1});
    auto exchanged = c.Call<SprotoType::ExchangeTowerPiece::response>(1506, exchange);
    EXPECT_TRUE(exchanged.HasCode());
    EXPECT_EQ(exchanged.code(), 0);
}

// A real-money order: the stand-in store's receipt form is checked, the template's product reply
// is given, the stored record is credited on the order's first request only, and the reply is
// repeated until the account's next load, after which the order gets code 0 without reward.
TEST_F(GameSideTest, ARealMoneyOrderIsCreditedOnceAndAnsweredAgainUntilTheNextLoad) {
    server::TestGameServer s(Options());
    ASSERT_TRUE(s.Start()) << s.error();
    Client c;
    Connect(c, s);
    auto made = c.Call<SprotoType::CreateAccount::response>(3, SprotoType::CreateAccount::request());
    ASSERT_EQ(c.Call<SprotoType::Login::response>(2, LoginOf(made.uid(), made.check_string())).errcode(), 0);
    SprotoType::LoadPlayer::request load;
    load.uid(made.uid());
    const int64_t crystals =
        c.Call<SprotoType::LoadPlayer::response>(100, load).player()->basic()->items().at(1)->count();
    auto pay = [&](const std::string& product, const std::string& order, const std::string& receipt) {
        SprotoType::PayProduct::request r;
        r.product_id(product);
        r.order_id(order);
        r.receipt(receipt);
        return c.Call<SprotoType::PayProduct::response>(301, r);
    };
    auto stored = [&] { return s.PlayerOf(made.uid())->basic()->items().at(1)->count(); };

    struct Case {
        const char* what;
        std::string product, order, receipt;
        int64_t code;
        size_t items;
        int64_t credited;  // crystals in the stored record after the request, over the start
    };
    const std::string good = "receipt:o-1:sample.goods.401";
    const Case before[] = {
        {"a receipt of another order", "sample.goods.401", "o-1", "receipt:o-2:sample.goods.401", 2, 0, 0},
        {"no receipt", "sample.goods.401", "o-1", "", 2, 0, 0},
        {"an unknown product", "sample.goods.999", "o-9", "receipt:o-9:sample.goods.999", 1, 0, 0},
        // Doubled on is_double: 300 twice.
        {"the first request", "sample.goods.401", "o-1", good, 0, 1, 600},
        {"the same order again", "sample.goods.401", "o-1", good, 0, 1, 600},
    };
    for (const Case& k : before) {
        SCOPED_TRACE(k.what);
        auto reply = pay(k.product, k.order, k.receipt);
        EXPECT_EQ(reply.code(), k.code);
        EXPECT_EQ(reply.order_id(), k.order);
        EXPECT_EQ(reply.items().size(), k.items);
        EXPECT_EQ(stored() - crystals, k.credited);
    }
    // The first credit alone is followed by the paid notice, the account's first of the product.
    ASSERT_TRUE(c.PumpUntil([&] { return c.Count(305) >= 1; }));
    auto notice = [&](size_t i) { return SprotoType::PayInfoNotify::request(c.records[305].at(i)); };
    EXPECT_EQ(notice(0).code(), 0);
    EXPECT_EQ(notice(0).product_id(), "sample.goods.401");
    EXPECT_EQ(notice(0).order(), "o-1");
    EXPECT_TRUE(notice(0).is_first());
    EXPECT_FALSE(notice(0).HasPayment()) << "the template names no payment for it";
    auto repeated = pay("sample.goods.401", "o-1", good);
    EXPECT_TRUE(repeated.is_double());
    ASSERT_EQ(repeated.chests().size(), 1u);
    EXPECT_EQ(repeated.chests()[0]->id(), 503);

    // The next load carries the credit (and the product as bought); the order is answered
    // without reward from then on.
    auto reloaded = c.Call<SprotoType::LoadPlayer::response>(100, load);
    EXPECT_EQ(reloaded.player()->basic()->items().at(1)->count(), crystals + 600);
    EXPECT_EQ(reloaded.player()->personal()->purchased_product_id().count("sample.goods.401"), 1u);
    auto after = pay("sample.goods.401", "o-1", good);
    EXPECT_EQ(after.code(), 0);
    EXPECT_TRUE(after.items().empty());
    EXPECT_TRUE(after.chests().empty());
    EXPECT_EQ(stored(), crystals + 600);
    EXPECT_EQ(c.Count(305), 1u) << "an order answered again is no new credit";
    // Another order of a product bought before, and one the template names a payment for.
    ASSERT_EQ(pay("sample.goods.401", "o-2", "receipt:o-2:sample.goods.401").code(), 0);
    ASSERT_EQ(pay("sample.goods.2031", "o-3", "receipt:o-3:sample.goods.2031").code(), 0);
    ASSERT_TRUE(c.PumpUntil([&] { return c.Count(305) >= 3; }));
    EXPECT_EQ(notice(1).order(), "o-2");
    EXPECT_FALSE(notice(1).is_first());
    EXPECT_EQ(notice(2).order(), "o-3");
    EXPECT_TRUE(notice(2).is_first());
    EXPECT_EQ(notice(2).payment(), 30);
    // The receipt never reaches the request log.
    for (const auto& r : s.Requests()) EXPECT_EQ(r.text.find("receipt:o-"), std::string::npos) << r.text;
}

// The attribution record per device: a value that is not a whole number keeps what the key held,
// and a device with nothing recorded is answered without `events`.
TEST_F(GameSideTest, TheAttributionRecordIsKeptPerDeviceAndAnsweredWithoutEventsWhileEmpty) {
    server::TestGameServer s(Options());
    ASSERT_TRUE(s.Start()) << s.error();
    Client c;
    Connect(c, s);
    auto fetch = [&](const std::string& device) {
        return c.Call<SprotoType::GetAppsFlyerEvents::response>(
            1550, SprotoType::GetAppsFlyerEvents::request({.device = device}));
    };
    EXPECT_FALSE(fetch("d-1").HasEvents());
    struct Set {
        const char *device, *key, *val;
    };
    for (const Set set :
         {Set{"d-1", "af_login", "1"}, Set{"d-1", "af_level_achieved", "5"}, Set{"d-1", "af_level_achieved", "six"},
          Set{"d-1", "af_level_achieved", ""}, Set{"d-2", "af_first_purchase", "4294967302"}}) {
        const SprotoType::SetAppsFlyerEvent::request r({.device = set.device, .key = set.key, .val = set.val});
        c.conn.SendToServer(&r, 1551);
    }
    auto got = fetch("d-1");
    ASSERT_TRUE(got.HasEvents());
    std::map<std::string, int64_t> held;
    for (const auto& [key, event] : got.events()) held[key] = event ? event->val() : -1;
    EXPECT_EQ(held, (std::map<std::string, int64_t>{{"af_login", 1}, {"af_level_achieved", 5}}));
    auto other = fetch("d-2");
    ASSERT_EQ(other.events().size(), 1u);
    EXPECT_EQ(other.events().begin()->second->val(), 4294967302) << "kept in 64 bits";
    EXPECT_FALSE(fetch("d-3").HasEvents());
}

TEST_F(GameSideTest, ThePvpBoardRanksByMedalsWithTheSeededRowsAndKeptMatchesAreListedNewestFirst) {
    using Rows = std::vector<std::pair<int64_t, int64_t>>;  // (rank, uid)
    auto o = Options();
    auto seeded = server::ParsePlayerTemplate(R"({"player": {}, "answers": {
        "pvpRank": [{"rank": 99, "player": {"uid": 7001, "name": "Top", "medal": 500}},
                    {"player": {"uid": 7000, "medal": 180}}],
        "pvpLastSeason": [{"rank": 1, "player": {"uid": 7001, "medal": 480}}]}})",
                                              "seeded");
    ASSERT_TRUE(seeded) << seeded.Error();
    o.newPlayer.answers.pvpRank = seeded->answers.pvpRank;
    o.newPlayer.answers.pvpLastSeason = seeded->answers.pvpLastSeason;
    EXPECT_NE(server::PlayerTemplateToJson(o.newPlayer).find("\"pvpLastSeason\""), std::string::npos);
    server::TestGameServer s(o);
    ASSERT_TRUE(s.Start()) << s.error();
    Client c;
    Connect(c, s);
    auto made = c.Call<SprotoType::CreateAccount::response>(3, SprotoType::CreateAccount::request());
    c.Call<SprotoType::Login::response>(2, LoginOf(made.uid(), made.check_string()));
    c.Call<SprotoType::LoadPlayer::response>(100, SprotoType::LoadPlayer::request());
    const int64_t me = made.uid();
    const auto a = s.FindOrCreateSdkAccount(1, "fb-a");
    const auto b = s.FindOrCreateSdkAccount(1, "fb-b");
    ASSERT_TRUE(a && b);
    auto medals = [](int64_t n) { return [n](SprotoType::player::Player& p) { p.mutable_basic().medal(n); }; };
    s.EditPlayer(me, medals(180));
    s.EditPlayer(a->uid, medals(300));
    s.EditPlayer(b->uid, medals(180));
    auto seasonEnd = [&](int64_t end) {
        s.EditPlayer(me, [end](SprotoType::player::Player& p) {
            auto& season = p.mutable_personal().mutable_seasons()[4];
            season = std::make_shared<SprotoType::player::Season>();
            season->type(4);
            season->end_time(end);
        });
    };
    auto ranks = [](const auto& rows) {
        Rows out;
        for (const auto& r : rows) out.emplace_back(r->rank(), r->player()->uid());
        return out;
    };

    // 500, 300, then the three of 180 by uid.
    struct Page {
        int64_t page, count;
        Rows rows;
    };
    const Page pages[] = {
        {1, 2, {{1, 7001}, {2, a->uid}}},
        {2, 2, {{3, me}, {4, b->uid}}},
        {3, 2, {{5, 7000}}},
        {4, 2, {}},
    };
    seasonEnd(s.Now() + 500);
    for (const Page& p : pages) {
        SCOPED_TRACE(p.page);
        SprotoType::PvpRank::request ask;
        ask.uid(me);
        ask.page(p.page);
        ask.page_count(p.count);
        auto board = c.Call<SprotoType::PvpRank::response>(215, ask);
        EXPECT_EQ(ranks(board.all_rankinfo()), p.rows);
        ASSERT_TRUE(board.self_rankinfo());
        EXPECT_EQ(board.self_rankinfo()->rank(), 3);
        EXPECT_EQ(board.self_rankinfo()->player()->medal(), 180);
        EXPECT_GE(board.current_season_timeleft(), 498);
        EXPECT_LE(board.current_season_timeleft(), 500);
        EXPECT_EQ(ranks(board.last_season_rankinfo()), (Rows{{1, 7001}}));
    }
    seasonEnd(s.Now() - 10);
    SprotoType::PvpRank::request first;
    first.page(1);
    first.page_count(100);
    EXPECT_EQ(c.Call<SprotoType::PvpRank::response>(215, first).current_season_timeleft(), 0) << "an ended season";

    SprotoType::PvpRankFriend::request friends;
    friends.account_type(1);
    friends.account_ids({"fb-b", "fb-nobody", "fb-a"});
    auto theirs = c.Call<SprotoType::PvpRankFriend::response>(216, friends);
    EXPECT_EQ(ranks(theirs.all_rankinfo()), (Rows{{2, a->uid}, {4, b->uid}})) << "in board order";
    ASSERT_TRUE(theirs.self_rankinfo());
    EXPECT_EQ(theirs.self_rankinfo()->rank(), 3);
    friends.account_type(2);
    EXPECT_TRUE(c.Call<SprotoType::PvpRankFriend::response>(216, friends).all_rankinfo().empty())
        << "the ids are another platform's";

    // Seeded finished matches: the asker's, newest first; another player's is left out.
    auto keep = [&](const std::string& id, std::vector<int64_t> players) {
        SprotoType::pvp::BattleField f;
        f.bf_id(id);
        for (int64_t uid : players) {
            auto entry = std::make_shared<SprotoType::pvp::PvpUserInfo>();
            entry->uid(uid);
            f.mutable_user_info().insert_or_assign(uid, entry);
        }
        s.Pvp().KeepBattleField(f);
    };
    keep("bf-old", {me, 9});
    keep("bf-theirs", {a->uid, 9});
    keep("bf-new", {9, me});
    SprotoType::PvpReplay::request recent;
    recent.uid(a->uid);  // not read: the asker's own
    std::vector<std::string> listed;
    const auto replays = c.Call<SprotoType::PvpReplay::response>(218, recent);
    for (const auto& f : replays.replayinfo()) listed.push_back(f->bf_id());
    EXPECT_EQ(listed, (std::vector<std::string>{"bf-new", "bf-old"}));
    for (std::string id : {"bf-theirs", "bf-none"}) {
        SCOPED_TRACE(id);
        SprotoType::GetPvpBattleLog::request log;
        log.log_id(id);
        auto got = c.Call<SprotoType::GetPvpBattleLog::response>(212, log);
        EXPECT_EQ(got.battlefield() ? got.battlefield()->bf_id() : "", id == "bf-none" ? "" : id);
    }
}

// The prices the sample template names for the tables: a request the stored stacks do not cover is
// refused with nothing changed (nor counted), the same request covered takes its price and gives
// what the client credits, and a daily zone's play past the day's limit is refused however much
// energy is held.
TEST_F(GameSideTest, PricedRequestsAreRefusedUntilTheStoredStacksCoverThemAndThenTakeTheirPrice) {
    server::TestGameServer s(Options());
    ASSERT_TRUE(s.Start()) << s.error();
    Client c;
    const int64_t uid = Join(c, s);
    // Crystals, gem stones, energy, and the pieces of rune 1603010 (16301).
    const auto hold = [&](int64_t crystals, int64_t stones, int64_t energy, int64_t runePieces) {
        s.EditPlayer(uid, [&](S::player::Player& p) {
            auto& items = p.mutable_basic().mutable_items();
            for (auto [id, count] : {std::pair{1, crystals}, {5, stones}, {9, energy}, {16301, runePieces}})
                items.insert_or_assign(
                    id, std::make_shared<S::player::Item>(S::player::Item::Values{.id = id, .count = count}));
        });
    };
    const auto held = [&](int64_t id) {
        // A copy of the stored player: its stacks are read while it lives.
        const auto player = s.PlayerOf(uid);
        const auto& items = player->basic()->items();
        return items.contains(id) ? items.at(id)->count() : 0;
    };
    const auto personal = [&] { return *s.PlayerOf(uid)->personal(); };
    struct Step {
        const char* what;
        std::function<int64_t()> send;  // the reply's code
    };
    const Step steps[] = {
        {"shop goods 111 for 50 crystals",
         [&] { return c.Call<S::BuyGoods::response>(124, S::BuyGoods::request({.goods_id = 111})).code(); }},
        {"the day's second crystal exchange for 20 crystals",
         [&] { return c.Call<S::CrystalBuyCoin::response>(1424, S::CrystalBuyCoin::request({.count = 2})).code(); }},
        {"black market offer 1 for 540 gem stones",
         [&] {
             return c
                 .Call<S::BuyBlackMarketGoods::response>(
                     146, S::BuyBlackMarketGoods::request({.market_type = 0, .goods_id = 1}))
                 .code();
         }},
        {"the second rename for 100 crystals",
         [&] {
             return c.Call<S::UseItemRename::response>(107, S::UseItemRename::request({.name = "Priced", .item_id = 1}))
                 .code();
         }},
        {"a sweep of daily zone 1 for 5 energy",
         [&] {
             return c
                 .Call<S::InstanceZoneSweep::response>(
                     223, S::InstanceZoneSweep::request({.instance_zone_id = 1, .diffculty_level = 1}))
                 .code();
         }},
        {"rune 1603010 from level 1 for 5 of its pieces and 200 gem stones",
         [&] { return c.Call<S::RuneUpgrade::response>(137, S::RuneUpgrade::request({.rune_id = 1603010})).code(); }},
    };
    hold(10, 100, 0, 4);
    const S::player::Personal before = personal();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(step.send(), 1);
    }
    EXPECT_EQ(held(1), 10);
    EXPECT_EQ(held(5), 100);
    EXPECT_EQ(held(9), 0);
    EXPECT_EQ(held(16301), 4);
    const auto runeLevel = [&] { return s.PlayerOf(uid)->basic()->runes().at(1603010)->level(); };
    EXPECT_EQ(runeLevel(), 1);
    EXPECT_EQ(personal().encode(), before.encode()) << "a refusal changed the stored record";

    hold(1000, 1000, 12, 5);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(step.send(), 0);
    }
    EXPECT_EQ(held(1), 1000 - 50 - 20 - 100);
    EXPECT_EQ(held(5), 1000 + 2000 - 540 - 200);
    EXPECT_EQ(held(9), 12 + 30 - 5);
    EXPECT_EQ(held(16301), 0);
    EXPECT_EQ(runeLevel(), 2);
    EXPECT_EQ(held(3201), 10) << "the market offer's items";
    EXPECT_EQ(s.PlayerOf(uid)->basic()->name(), "Priced");
    const S::player::Personal after = personal();
    EXPECT_EQ(after.crystal_buy_coin_count(), 2);
    EXPECT_EQ(after.purchased_records().at(111)->purchase_count(), 1);
    EXPECT_EQ(after.black_market()->black_market_info()[0]->limit_count(), 0);
    EXPECT_EQ(after.daily_instance_zones().at(1)->achieve_count(), 2);

    // The zone's third play of the day is its last one.
    EXPECT_EQ(steps[4].send(), 0);
    EXPECT_EQ(steps[4].send(), 1);
    EXPECT_EQ(held(9), 12 + 30 - 10);
    EXPECT_EQ(personal().daily_instance_zones().at(1)->achieve_count(), 3);

    // A tech's upgrade has no reply: short of its pieces the level stays; covered, it rises, its
    // gem stones are taken and the museum gains the level's experience.
    const auto techLevel = [&] { return s.PlayerOf(uid)->basic()->techs().at(101)->tech_level(); };
    const int64_t exp = personal().museum()->exp();
    const auto upgrade = [&] {
        S::UpgradeTech::request up({.tech_type = 101, .start_ts = 1700000000});
        c.conn.SendToServer(&up, S::UpgradeTech::Tag);
        c.Call<S::LoadPlayer::response>(100, S::LoadPlayer::request());
    };
    upgrade();
    EXPECT_EQ(techLevel(), 1);
    s.EditPlayer(uid, [](S::player::Player& p) {
        p.mutable_basic().mutable_items().insert_or_assign(
            3101, std::make_shared<S::player::Item>(S::player::Item::Values{.id = 3101, .count = 10}));
    });
    upgrade();
    EXPECT_EQ(techLevel(), 2);
    EXPECT_EQ(held(3101), 0);
    EXPECT_EQ(held(5), 1000 + 2000 - 540 - 200 - 100);
    EXPECT_EQ(personal().museum()->exp(), exp + 10);

    // A rune at its top level has no price: refused, nothing taken.
    s.EditPlayer(uid, [](S::player::Player& p) { p.mutable_basic().mutable_runes().at(1603010)->level(5); });
    EXPECT_EQ(steps[5].send(), 1);
    EXPECT_EQ(runeLevel(), 5);
    EXPECT_EQ(held(5), 1000 + 2000 - 540 - 200 - 100);

    // Goods 101 sell five times (the sample player bought two): the sixth purchase is refused
    // as sold out, nothing taken.
    const auto buy101 = [&] { return c.Call<S::BuyGoods::response>(124, S::BuyGoods::request({.goods_id = 101})); };
    for (int i = 0; i < 3; ++i) EXPECT_EQ(buy101().code(), 0);
    const int64_t crystals = held(1);
    const auto soldOut = buy101();
    EXPECT_EQ(soldOut.code(), 4);
    EXPECT_TRUE(soldOut.items().empty());
    EXPECT_EQ(held(1), crystals);
    EXPECT_EQ(personal().purchased_records().at(101)->purchase_count(), 5);

    // Experience books have no reply: short of the books, or for a hero the record lacks, nothing
    // changes; held, they are taken and hero 1002 (level 5, 40 experience; level 5 needs 700, 6
    // needs 1000) gains 500 each: two books reach level 6 with 340 left.
    const auto hero = [&] { return *s.PlayerOf(uid)->basic()->heroes().at(1002); };
    const auto feed = [&](int64_t heroId, int64_t count) {
        S::UseItemExpBook::request books({.item_id = 1101, .count = count, .hero_id = heroId});
        c.conn.SendToServer(&books, S::UseItemExpBook::Tag);
        c.Call<S::LoadPlayer::response>(100, S::LoadPlayer::request());
    };
    s.EditPlayer(uid, [](S::player::Player& p) {
        p.mutable_basic().mutable_items().insert_or_assign(
            1101, std::make_shared<S::player::Item>(S::player::Item::Values{.id = 1101, .count = 2}));
    });
    feed(1002, 3);
    feed(4242, 2);
    EXPECT_EQ(held(1101), 2);
    EXPECT_EQ(hero().level(), 5);
    EXPECT_EQ(hero().exp(), 40);
    feed(1002, 2);
    EXPECT_EQ(held(1101), 0);
    EXPECT_EQ(hero().level(), 6);
    EXPECT_EQ(hero().exp(), 340);
}

// The museum's requests have no reply: each is followed by a load, which the server answers after
// it. They change the stored museum as the client changed its own before it sent them.
TEST_F(GameSideTest, TheMuseumsRequestsChangeTheStoredMuseumAsTheClientChangedItsOwn) {
    server::TestGameServer s(Options());
    ASSERT_TRUE(s.Start()) << s.error();
    Client c;
    const int64_t uid = Join(c, s);
    const auto send = [&](const sproto::SprotoTypeBase& request, int tag) {
        c.conn.SendToServer(&request, tag);
        c.Call<S::LoadPlayer::response>(100, S::LoadPlayer::request());
    };
    const auto museum = [&] { return *s.PlayerOf(uid)->personal()->museum(); };
    const auto held = [&](int64_t id) {
        const auto player = s.PlayerOf(uid);
        const auto& items = player->basic()->items();
        return items.contains(id) ? items.at(id)->count() : 0;
    };
    const auto counters = [&] {
        std::vector<std::pair<int64_t, int64_t>> out;
        // A copy that lives while its counters are read.
        const S::player::Museum kept = museum();
        for (const auto& [key, counter] : kept.achievements()) out.emplace_back(key, counter->value());
        return out;
    };
    // The sample museum: statues 10001 and 10004 placed, 10005 waiting, 1,000 experience.
    const int64_t exp = museum().exp();
    send(S::MuseumActiveStatue::request({.type = 5}), S::MuseumActiveStatue::Tag);
    send(S::MuseumActiveStatue::request({.type = 5}), S::MuseumActiveStatue::Tag);  // none waits now
    EXPECT_EQ(museum().statues().at(5)->id(), 10005);
    EXPECT_FALSE(museum().unlock_statues().contains(5));
    EXPECT_EQ(museum().exp(), exp + 40);

    // A counter the museum keeps takes its value; another is not entered.
    send(S::MuseumUpdateAchievement::request({.type = 3501001, .value = 3}), S::MuseumUpdateAchievement::Tag);
    send(S::MuseumUpdateAchievement::request({.type = 999, .value = 1}), S::MuseumUpdateAchievement::Tag);
    EXPECT_EQ(counters(), (std::vector<std::pair<int64_t, int64_t>>{{3501001, 3}, {410100, 20}}));

    // Statue 1's next quality reached: its counter goes, 20001 waits; asked again while it waits,
    // nothing more. Placed, it gives its experience and starts the counters of the quality after.
    send(S::MuseumFinishAchievement::request({.statue = 1}), S::MuseumFinishAchievement::Tag);
    send(S::MuseumFinishAchievement::request({.statue = 1}), S::MuseumFinishAchievement::Tag);
    EXPECT_EQ(museum().unlock_statues().at(1)->id(), 20001);
    EXPECT_EQ(counters(), (std::vector<std::pair<int64_t, int64_t>>{{410100, 20}}));
    send(S::MuseumActiveStatue::request({.type = 1}), S::MuseumActiveStatue::Tag);
    EXPECT_EQ(museum().statues().at(1)->id(), 20001);
    EXPECT_EQ(museum().exp(), exp + 40 + 80);
    EXPECT_EQ(counters(), (std::vector<std::pair<int64_t, int64_t>>{{410100, 20}, {3601001, 0}, {3301001, 0}}));

    // A collect after the stored one: its silver and a point of experience per 10; an earlier one
    // changes nothing.
    const int64_t stones = held(5);
    send(S::MuseumCollectSilver::request({.time = 1700000100, .count = 80}), S::MuseumCollectSilver::Tag);
    send(S::MuseumCollectSilver::request({.time = 1700000050, .count = 80}), S::MuseumCollectSilver::Tag);
    EXPECT_EQ(museum().collect_time(), 1700000100);
    EXPECT_EQ(held(5), stones + 80);
    EXPECT_EQ(museum().exp(), exp + 40 + 80 + 8);

    // A visit's end keeps the day's drops; the pick-ups count and credit all but the random chest,
    // which its own request opens.
    send(S::MuseumTouristStop::request({.drop_silver_count = 3, .drop_props_count = 2}), S::MuseumTouristStop::Tag);
    S::MuseumPickupItem::request pickups;
    for (auto [type, count] : {std::pair{5, 10}, {502, 1}, {201, 2}})
        pickups.mutable_items().push_back(std::make_shared<S::player::Museum::DropItem>(
            S::player::Museum::DropItem::Values{.type = type, .count = count}));
    const int64_t chests = held(502);
    const int64_t pieces = held(201);
    send(pickups, S::MuseumPickupItem::Tag);
    EXPECT_EQ(museum().drop_silver_count(), 3);
    EXPECT_EQ(museum().drop_props_count(), 2);
    EXPECT_EQ(museum().pickup_silver_count(), 1);
    EXPECT_EQ(museum().pickup_props_count(), 2);
    EXPECT_EQ(held(5), stones + 80 + 10);
    EXPECT_EQ(held(201), pieces + 2);
    EXPECT_EQ(held(502), chests);
}
