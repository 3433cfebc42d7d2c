#pragma once
// The game side of the local test server: GameServer's frames, handshake and resume, every request
// answered by the typed answer set for its message (the generated AnswerSet, filled by the server's
// own answers, the areas' and the tests': Answer<M>), recorded (and answered with an empty response
// when its message has one and no answer), and the hooks the client's tests need to make it
// misbehave. Several clients at once; one network thread.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "protocol/meta/mail.h"
#include "protocol/meta/notice.h"
#include "protocol/player/player.h"
#include "server/Accounts.h"
#include "server/AnswerRow.h"
#include "server/BattleStore.h"
#include "server/GameServer.h"
#include "server/PayOrders.h"
#include "server/PlayerTemplate.h"
#include "server/PvpMatches.h"
#include "server/answers/Answers.h"

namespace server {

// A player's mail box on the server: the mails (a copy of the template's at first use) and the ids
// claimed, whose mails the list no longer gives.
struct ServerMailbox {
    SprotoType::LoadMail::response mails;
    std::set<std::string> claimed;
};

class TestGameServer {
public:
    struct Options {
        GameServer::Options game;
        // The accounts file; empty: accounts in memory.
        std::string accountsFile;
        // The players file: the stored players and their mail boxes, read at Start when it exists
        // and rewritten whole (atomically) after every request that may change them, so that a
        // later server on the same files gives a returning account the player it left; empty:
        // players in memory only.
        std::string playersFile;
        // What a new account's player starts from (its uid is set to the account's) and its
        // mail box (LoadMail).
        PlayerTemplate newPlayer;
    };

    // Who asks (server/AnswerRow.h): the client's session id, the header's tag and session, and the
    // record's log form.
    using Request = server::Request;

    explicit TestGameServer(Options options);
    ~TestGameServer();

    // Loads the accounts and listens; false with the cause in error().
    bool Start();
    // A fixed account of type 0 (Accounts::AddFixed), after Start: the developer program's
    // review accounts log in with it.
    base::Status AddFixedAccount(int64_t uid, const std::string& checkString);
    uint16_t port() const { return m_server.port(); }
    std::string error() const { return m_error; }
    GameServer& raw() { return m_server; }

    // The server's clock (seconds) stamped into every header: the system's plus an offset, or a
    // clock that stands still at a given second (nullopt: the system's again).
    void SetClockOffset(int64_t seconds);
    void SetStillClock(std::optional<int64_t> seconds);
    int64_t Now() const;

    void SetCheckVersionCode(int64_t code);
    void SetBindErrcode(int64_t code);
    // The next request of `tag` is refused: the battle end answers (152, 153, 160, 174, 181, 184)
    // answer it with `code` alone and keep nothing of the battle. Once per call.
    void RefuseNext(int tag, int64_t code);
    // For the answers: the code a pending refusal of `tag` gives (and takes it); none when none.
    std::optional<int64_t> TakeRefusal(int tag);

    // ---- Answers: the one road for the areas' answers and the tests' own ----
    // From now on every request of message M is answered by `answer`, in place of the one set (the
    // server's own, an area's or a test's): its generated signature (AnswerSlot<M>::Answer,
    // server/answers/Answers.h) takes who asks and the request record (none for a message sent
    // without one) and gives the response record (nothing for a message without a response, or
    // whose response has no fields: the frame header alone). Called on the network thread.
    template <class M>
    void Answer(typename AnswerSlot<M>::Answer answer) {
        std::lock_guard lock(m_mutex);
        m_answerSet.*AnswerSlot<M>::kMember = std::move(answer);
    }
    // The answer set for M (empty when none), so that a test or an area can wrap it.
    template <class M>
    typename AnswerSlot<M>::Answer AnswerOf() const {
        std::lock_guard lock(m_mutex);
        return m_answerSet.*AnswerSlot<M>::kMember;
    }
    // Sees every request of M, its record decoded, before it is answered as it would be anyway (on
    // the network thread): how a test reads the fields that the request log masks. One per message.
    template <class M>
    void Watch(std::function<void(const Request& from, const typename M::request& in)> watcher) {
        std::lock_guard lock(m_mutex);
        m_watchers[AnswerSlot<M>::kTag] = [watcher = std::move(watcher)](const Request& from,
                                                                         const sproto::SprotoTypeBase* record) {
            watcher(from, static_cast<const typename M::request&>(*record));
        };
    }

    // The last Options::game.records requests, in order; a log form past kRecordText bytes is cut.
    static constexpr size_t kRecordText = 4096;
    std::vector<Request> Requests() const;
    std::vector<Request> RequestsOf(const std::string& sid) const;
    // The last Options::game.records answers as the server made them, in order: the responses
    // (the request's session) and the pushes (session 0), each with its record's log form.
    std::vector<Request> Answers() const;
    // The uid a session logged in as, 0 before.
    int64_t UidOf(const std::string& sid) const;
    std::optional<Account> FindAccount(int64_t uid) const;
    // Waits until the accounts file holds every change so far (it is written on a thread of its own).
    void FlushAccounts();
    // The account of a platform log-in (type, platform id), made as a first log-in would make it
    // (a friend on the social network, for the lists that read platform ids).
    std::optional<Account> FindOrCreateSdkAccount(int64_t accountType, const std::string& accountId);
    // The account a platform log-in (type, platform id) reaches, its own or a kept binding; none
    // for a pair that no log-in or binding has named.
    std::optional<Account> FindSdkAccount(int64_t accountType, const std::string& accountId) const;
    // Whether the account's last ChangePassword set this password (only its salted digest is kept).
    bool PasswordMatches(int64_t uid, const std::string& password) const;
    // The record LoadPlayer gives an account the first time: the template with its uid and an
    // invitation code of its own ("IC" and the uid).
    SprotoType::player::Player NewPlayerFor(int64_t uid) const;
    // Runs `edit` on the stored record of the account the session logged in as (made from the
    // template first when it has none), under the server's lock, so a later LoadPlayer gives it
    // as edited; false, without a call, before a log-in. For the areas' answers.
    bool EditPlayerOf(const std::string& sid, const std::function<void(SprotoType::player::Player&)>& edit);
    // The same by the account's uid; false, without a call, for a uid that has no account.
    bool EditPlayer(int64_t uid, const std::function<void(SprotoType::player::Player&)>& edit);
    // Runs `edit` on the stored record and the mail box of the session's account (both made from
    // the template first), under the server's lock; false, without a call, before a log-in.
    using MailboxEdit = std::function<void(SprotoType::player::Player&, ServerMailbox&)>;
    bool EditMailboxOf(const std::string& sid, const MailboxEdit& edit);
    // The same by the account's uid; false for a uid that has no account.
    bool EditMailbox(int64_t uid, const MailboxEdit& edit);
    // The sessions logged in as the account (a push reaches the player through each).
    std::vector<std::string> SessionsOf(int64_t uid) const;
    // The template new players start from (its "answers" the areas' rewards); set for good at
    // construction.
    const PlayerTemplate& NewPlayerTemplate() const { return m_options.newPlayer; }
    // A copy of the record the server keeps for a player (made at its first load); none before.
    std::optional<SprotoType::player::Player> PlayerOf(int64_t uid) const;
    // How many LoadPlayer requests of the account the server answered (its loads so far).
    int64_t LoadsOf(int64_t uid) const;
    // The uids, ascending, of the stored records `match` accepts (called under the server's lock:
    // it must not call back into the server).
    std::vector<int64_t> FindPlayers(
        const std::function<bool(int64_t uid, const SprotoType::player::Player&)>& match) const;
    // The battles of the players (in progress, stored logs, rank results); safe from any thread.
    BattleStore& Battles() { return m_battles; }
    const BattleStore& Battles() const { return m_battles; }

    // ---- Hooks ----
    // A push (session 0) of a message's request record to one client; false if it is unknown.
    bool Push(const std::string& sid, int tag, const sproto::SprotoTypeBase* record);
    // Closes one client's socket at once; its session stays to be resumed.
    void DropConnection(const std::string& sid);
    // Responses of a tag are held back until ReleaseTag (then sent in order).
    void WithholdTag(int tag);
    void ReleaseTag(int tag);
    // Responses of a tag go out this long after they were made (0: at once).
    void DelayTag(int tag, std::chrono::milliseconds delay);
    // A frame that does not decode (a header of garbage), to one client.
    bool SendCorruptFrame(const std::string& sid);

    // ---- PvP matches and the relay (server/PvpMatches.h) ----
    PvpMatches& Pvp() { return *m_pvp; }
    // ---- the publisher's pay orders (server/PayOrders.h) ----
    PayOrders& Orders() { return *m_orders; }
    const PayOrders& Orders() const { return *m_orders; }

    // ---- notices (server/NoticeAnswers.cpp) ----
    using NoticeList = std::vector<SprotoType::notice::NoticeInfo>;
    // The notices GameNotice (500) answers from now on, for every account; unset: the default
    // ones (a notice page with a jump and an activity, the sign-in tab, a sale of two offers).
    void SetNotices(NoticeList notices);
    // Where the default notices' pictures are (the web side's address, "http://127.0.0.1:port").
    void SetNoticePictureBase(std::string baseUrl);
    // Runs `edit` on the stored record and the account's own copy of the notices (made from the
    // set or default ones at first use), under the server's lock; false before a log-in.
    bool EditNoticesOf(const std::string& sid,
                       const std::function<void(SprotoType::player::Player&, NoticeList&)>& edit);
    // A copy of the notices the account sees.
    NoticeList NoticesOf(int64_t uid) const;
    // The rest of the misbehaviour is the server end's own: raw().DropAfterBytes,
    // RefuseNextResume, SetWriteChunk (a byte at a time) and SetBatching (many frames at once).

private:
    void OnFrame(GameServer& server, const GameServer::Received& frame);
    // A forgotten session's log-in is forgotten too; its player's last one leaves its PvP match.
    void OnSessionGone(const std::string& sid);
    std::unique_ptr<sproto::SprotoTypeBase> Handle(const Request& request, const sproto::SprotoTypeBase* record);
    // The server's own answers: the version check, the accounts, the load and the ping
    // (server/AccountAnswers.cpp).
    void InstallOwnAnswers();
    void Respond(const std::string& sid, int tag, int64_t session, const sproto::SprotoTypeBase* body);
    void KeepAnswer(const std::string& sid, int tag, int64_t session, const sproto::SprotoTypeBase* body);

    Options m_options;
    std::string m_error;

    mutable std::mutex m_mutex;  // everything below
    Accounts m_accounts;
    int64_t m_clockOffset = 0;
    std::optional<int64_t> m_stillClock;
    int64_t m_checkVersionCode = 0;
    int64_t m_bindErrcode = 0;
    std::map<int, std::vector<int64_t>> m_refusals;  // tag -> the codes of the next requests
    AnswerSet m_answerSet;
    using TagWatcher = std::function<void(const Request& request, const sproto::SprotoTypeBase* record)>;
    std::map<int, TagWatcher> m_watchers;
    std::map<std::string, int64_t> m_logins;  // sid -> uid
    std::map<int64_t, SprotoType::player::Player> m_players;
    std::map<int64_t, int64_t> m_loads;  // uid -> loads answered
    std::map<int64_t, ServerMailbox> m_mailboxes;
    std::deque<Request> m_requests;
    std::deque<Request> m_answers;
    struct Held {
        std::string sid;
        int64_t session;
        std::vector<uint8_t> payload;
    };
    std::set<int> m_withheld;
    std::map<int, std::chrono::milliseconds> m_delays;
    std::map<int, std::vector<Held>> m_held;
    BattleStore m_battles;  // its own lock
    // The notices (under m_mutex): as set (none: the default ones) and each account's copy.
    std::optional<NoticeList> m_notices;
    std::string m_noticePictureBase;
    std::map<int64_t, NoticeList> m_accountNotices;
    // The set or default notices; the caller holds m_mutex.
    NoticeList NoticesLocked() const;
    // The players file (Options::playersFile) read into, or written from, the stored players and
    // mail boxes; the caller holds m_mutex.
    base::Status LoadPlayersLocked();
    base::Status SavePlayersLocked() const;

    std::unique_ptr<PvpMatches> m_pvp;
    std::unique_ptr<PayOrders> m_orders;
    // Last: its thread stops first.
    GameServer m_server;
};

// The answer of a request of message Msg that RefuseNext refused: its response with the code
// alone; none while no refusal of it is pending.
template <class Msg>
std::optional<typename Msg::response> Refusal(TestGameServer& server) {
    const std::optional<int64_t> code = server.TakeRefusal(Msg::Tag);
    if (!code) return std::nullopt;
    typename Msg::response reply;
    reply.code(*code);
    return reply;
}

}  // namespace server
