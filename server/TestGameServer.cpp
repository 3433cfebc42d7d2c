/*
 * Runs a local game server on top of GameServer: a frame comes in through OnFrame, is decoded and
 * logged, goes to the answer bound for its tag in Handle, and leaves through Respond, which may
 * send it, hold it or delay it. Player records and mail boxes are made from a template on first
 * use, edited in memory and written to one JSON file as requests are served. Almost all state sits
 * behind m_mutex, which is not recursive, so answers and watchers run with it released, while the
 * edit callbacks run with it held. Start loads the stored state before the port opens.
 */
#include "server/TestGameServer.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "base/AtomicFile.h"
#include "base/FileRead.h"
#include "base/Log.h"
#include "protocol/SprotoMessages.h"
#include "protocol/battle/battle_log.h"
#include "protocol/battle/pvp_match.h"
#include "protocol/battle/rep.h"
#include "protocol/meta/account.h"
#include "protocol/meta/mail.h"
#include "protocol/meta/profile.h"
#include "protocol/player/markets.h"
#include "protocol/player/mode_state.h"
#include "protocol/player/museum.h"
#include "protocol/player/personal.h"
#include "protocol/player/possessions.h"
#include "protocol/player/purchases.h"
#include "protocol/player/social.h"
#include "protocol/player/tasks.h"
#include "protocol/player/zones.h"
#include "server/GameAnswers.h"
#include "server/RecordEdits.h"
#include "server/RecordJson.h"

namespace server {

namespace {

// Gives null for a tag that the message table does not hold; OnFrame and Push both use that to
// tell unknown messages.
const sproto::MessageInfo* Info(int tag) { return sproto::FindMessage(protocol::MessageTable(), tag); }

}  // namespace

// m_accounts and m_server are built from m_options, not from the parameter, which has been moved
// from by then. This relies on m_options being declared before both of them in the class.
TestGameServer::TestGameServer(Options options)
    : m_options(std::move(options)), m_accounts(m_options.accountsFile), m_server(m_options.game) {
    m_server.SetHandler([this](GameServer& s, const GameServer::Received& r) { OnFrame(s, r); });
    m_server.SetOnSessionGone([this](const std::string& sid) { OnSessionGone(sid); });
    // The installers run in this order because setting an answer replaces the one already there:
    // where two of them name the same message, the later one stays.
    InstallOwnAnswers();
    InstallGameAnswers(*this);
    // OnFrame and OnSessionGone use m_pvp without a null check, so it has to exist before Start
    // lets any client in.
    m_pvp = std::make_unique<PvpMatches>(*this);
    m_pvp->Install();
    m_orders = std::make_unique<PayOrders>(*this);
    m_orders->Install();
}

// Both callbacks capture this, so they are emptied before the members begin to go.
TestGameServer::~TestGameServer() {
    m_server.SetHandler({});
    m_server.SetOnSessionGone({});
}

// Forgets the log-in of a session and tells the matches when the account has no other session.
// With uid 7 logged in as sessions a and b, losing a only erases its entry; losing b afterwards
// calls OnPlayerGone(7). A session that never logged in has no entry and ends at the early return.
void TestGameServer::OnSessionGone(const std::string& sid) {
    int64_t uid = 0;
    bool last = true;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_logins.find(sid);
        if (it == m_logins.end()) return;
        uid = it->second;
        m_logins.erase(it);
        for (const auto& [other, who] : m_logins)
            if (who == uid) last = false;
    }
    // Called after the lock's scope has closed, so that the match code can use this class's
    // locking methods, such as UidOf or Push, without a deadlock.
    if (last) m_pvp->OnPlayerGone(uid);
}

// Reads the players file into local maps and moves them into the members only at the end, so a
// file that fails halfway leaves the stored players and mail boxes as they were. No path, or a
// path where nothing exists yet, counts as success with nothing loaded.
base::Status TestGameServer::LoadPlayersLocked() {
    const std::string& path = m_options.playersFile;
    if (path.empty()) return {};
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {};
    auto text = base::ReadFileText(path);
    if (!text) return base::Status::Fail(text.Error());
    try {
        const nlohmann::json doc = nlohmann::json::parse(*text);
        if (!doc.is_object()) return base::Status::Fail(path + ": not a JSON object");
        std::map<int64_t, SprotoType::player::Player> players;
        std::map<int64_t, ServerMailbox> boxes;
        // A named empty array, so that the references below have something that outlives them when
        // a list is absent; a missing "players" or "mailboxes" then reads as an empty list.
        const nlohmann::json none = nlohmann::json::array();
        const nlohmann::json& list = doc.contains("players") ? doc.at("players") : none;
        if (!list.is_array()) return base::Status::Fail(path + ": players is not a list");
        for (size_t i = 0; i < list.size(); ++i) {
            SprotoType::player::Player player;
            // The last argument is the place in the document, such as "players[3]", handed to the
            // reader along with the record.
            recordjson::FromJson(list[i], player, "players[" + std::to_string(i) + "]");
            // The key comes from the record itself, so if two entries carry the same uid the later
            // one replaces the earlier.
            players[player.uid()] = std::move(player);
        }
        const nlohmann::json& mailboxes = doc.contains("mailboxes") ? doc.at("mailboxes") : none;
        if (!mailboxes.is_array()) return base::Status::Fail(path + ": mailboxes is not a list");
        for (size_t i = 0; i < mailboxes.size(); ++i) {
            const nlohmann::json& entry = mailboxes[i];
            const std::string here = "mailboxes[" + std::to_string(i) + "]";
            // The uid is the only part an entry must have: without "mails" or "claimed" the box
            // just starts with that part empty.
            if (!entry.is_object() || !entry.contains("uid") || !entry.at("uid").is_number_integer())
                return base::Status::Fail(path + ": " + here + " has no uid");
            ServerMailbox box;
            if (entry.contains("mails")) recordjson::FromJson(entry.at("mails"), box.mails, here + ".mails");
            if (entry.contains("claimed"))
                for (const nlohmann::json& id : entry.at("claimed"))
                    if (id.is_string()) box.claimed.insert(id.get<std::string>());
            boxes[entry.at("uid").get<int64_t>()] = std::move(box);
        }
        m_players = std::move(players);
        m_mailboxes = std::move(boxes);
    } catch (const recordjson::JsonError& e) {
        return base::Status::Fail(path + ": " + e.what());
    } catch (const nlohmann::json::exception& e) {
        return base::Status::Fail(path + ": not JSON (" + e.what() + ")");
    }
    return {};
}

// Writes every player and mail box, not just the changed ones, in the shape LoadPlayersLocked
// reads: "players" as a list of records that carry their own uid, "mailboxes" as objects with uid,
// mails and claimed. A key changed here must be changed there too.
base::Status TestGameServer::SavePlayersLocked() const {
    if (m_options.playersFile.empty()) return {};
    nlohmann::json doc = nlohmann::json::object();
    nlohmann::json players = nlohmann::json::array();
    for (const auto& [uid, player] : m_players) players.push_back(recordjson::ToJson(player));
    nlohmann::json boxes = nlohmann::json::array();
    for (const auto& [uid, box] : m_mailboxes) {
        nlohmann::json claimed = nlohmann::json::array();
        for (const std::string& id : box.claimed) claimed.push_back(id);
        boxes.push_back({{"uid", uid}, {"mails", recordjson::ToJson(box.mails)}, {"claimed", claimed}});
    }
    doc["players"] = std::move(players);
    doc["mailboxes"] = std::move(boxes);
    return base::WriteFileAtomically(m_options.playersFile, doc.dump(1) + "\n");
}

base::Status TestGameServer::AddFixedAccount(int64_t uid, const std::string& checkString) {
    std::lock_guard lock(m_mutex);
    return m_accounts.AddFixed(uid, checkString);
}

// Accounts come first, then players, then the port; the first step that fails puts its cause in
// m_error and stops the rest. Loading before Listen means that no request can meet a half-filled
// map.
bool TestGameServer::Start() {
    {
        std::lock_guard lock(m_mutex);
        if (auto s = m_accounts.Load(); !s) {
            m_error = s.Error();
            return false;
        }
        if (auto s = LoadPlayersLocked(); !s) {
            m_error = s.Error();
            return false;
        }
    }
    // Outside the lock, because once the port is open the network thread's OnFrame takes the same
    // mutex.
    if (!m_server.Listen()) {
        m_error = "cannot listen on " + m_options.game.address + ":" + std::to_string(m_options.game.port) + ": " +
                  m_server.error();
        return false;
    }
    return true;
}

void TestGameServer::SetClockOffset(int64_t seconds) {
    std::lock_guard lock(m_mutex);
    m_clockOffset = seconds;
}

void TestGameServer::SetStillClock(std::optional<int64_t> seconds) {
    std::lock_guard lock(m_mutex);
    m_stillClock = seconds;
}

int64_t TestGameServer::Now() const {
    const int64_t sys =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::lock_guard lock(m_mutex);
    // The offset is added to a still clock as well: standing at 1000 with an offset of 60, it
    // gives 1060 on every call. Since this method locks m_mutex itself, it must not be called by
    // code that already holds it.
    return m_stillClock.value_or(sys) + m_clockOffset;
}

void TestGameServer::SetCheckVersionCode(int64_t code) {
    std::lock_guard lock(m_mutex);
    m_checkVersionCode = code;
}

void TestGameServer::RefuseNext(int tag, int64_t code) {
    std::lock_guard lock(m_mutex);
    // Codes queue up per tag and TakeRefusal hands them out oldest first: after RefuseNext(152, 5)
    // and RefuseNext(152, 7), the next two calls for 152 give 5 and 7, and the third gives none.
    m_refusals[tag].push_back(code);
}

std::optional<int64_t> TestGameServer::TakeRefusal(int tag) {
    std::lock_guard lock(m_mutex);
    auto it = m_refusals.find(tag);
    // A tag whose codes are used up keeps its empty list in the map, hence the second test.
    if (it == m_refusals.end() || it->second.empty()) return std::nullopt;
    const int64_t code = it->second.front();
    it->second.erase(it->second.begin());
    return code;
}

void TestGameServer::SetBindErrcode(int64_t code) {
    std::lock_guard lock(m_mutex);
    m_bindErrcode = code;
}

std::vector<TestGameServer::Request> TestGameServer::Requests() const {
    std::lock_guard lock(m_mutex);
    return {m_requests.begin(), m_requests.end()};
}

std::vector<TestGameServer::Request> TestGameServer::Answers() const {
    std::lock_guard lock(m_mutex);
    return {m_answers.begin(), m_answers.end()};
}

// Logs an answer as it is made, before it is known whether it will be sent, held or delayed. A
// null body is kept with an empty text.
void TestGameServer::KeepAnswer(const std::string& sid, int tag, int64_t session, const sproto::SprotoTypeBase* body) {
    Request kept{sid, tag, session, body ? body->LogForm() : std::string()};
    // The mark is added after the cut, so a text of 5000 bytes is kept as 4096 plus three dots,
    // 4099 in all.
    if (kept.text.size() > kRecordText) {
        kept.text.resize(kRecordText);
        kept.text += "...";
    }
    std::lock_guard lock(m_mutex);
    m_answers.push_back(std::move(kept));
    while (m_answers.size() > m_options.game.records) m_answers.pop_front();
}

std::vector<TestGameServer::Request> TestGameServer::RequestsOf(const std::string& sid) const {
    std::lock_guard lock(m_mutex);
    std::vector<Request> out;
    for (const auto& r : m_requests)
        if (r.sid == sid) out.push_back(r);
    return out;
}

int64_t TestGameServer::UidOf(const std::string& sid) const {
    std::lock_guard lock(m_mutex);
    auto it = m_logins.find(sid);
    return it == m_logins.end() ? 0 : it->second;
}

void TestGameServer::FlushAccounts() { m_accounts.Flush(); }

std::optional<Account> TestGameServer::FindAccount(int64_t uid) const {
    std::lock_guard lock(m_mutex);
    return m_accounts.Find(uid);
}

std::optional<Account> TestGameServer::FindOrCreateSdkAccount(int64_t accountType, const std::string& accountId) {
    std::lock_guard lock(m_mutex);
    auto found = m_accounts.FindOrCreateSdk(accountType, accountId);
    // A failure becomes an empty optional here, so the caller learns that there is no account but
    // not why.
    if (!found) return std::nullopt;
    return *found;
}

std::optional<Account> TestGameServer::FindSdkAccount(int64_t accountType, const std::string& accountId) const {
    std::lock_guard lock(m_mutex);
    return m_accounts.FindSdk(accountType, accountId);
}

bool TestGameServer::PasswordMatches(int64_t uid, const std::string& password) const {
    std::lock_guard lock(m_mutex);
    return m_accounts.PasswordMatches(uid, password);
}

// Takes no lock and reads only m_options, which lets the edit methods call it while they hold
// m_mutex.
SprotoType::player::Player TestGameServer::NewPlayerFor(int64_t uid) const {
    // A deep copy (through the wire form): a record copy would share the template's nested records.
    SprotoType::player::Player p(m_options.newPlayer.player.encode());
    p.uid(uid);
    p.mutable_basic().invite_code("IC" + std::to_string(uid));
    return p;
}

bool TestGameServer::EditPlayerOf(const std::string& sid,
                                  const std::function<void(SprotoType::player::Player&)>& edit) {
    std::lock_guard lock(m_mutex);
    auto login = m_logins.find(sid);
    if (login == m_logins.end()) return false;
    auto pit = m_players.find(login->second);
    if (pit == m_players.end()) pit = m_players.emplace(login->second, NewPlayerFor(login->second)).first;
    // The callback gets the stored record itself, with m_mutex held: it must not call this class's
    // locking methods, which would deadlock, nor keep the reference after it returns.
    edit(pit->second);
    // Whatever museum experience the answer gave raises the level as the client's museum does.
    if (pit->second.personal() && pit->second.personal()->museum())
        LevelMuseum(*pit->second.mutable_personal().museum(), m_options.newPlayer.answers.prices);
    return true;
}

bool TestGameServer::EditPlayer(int64_t uid, const std::function<void(SprotoType::player::Player&)>& edit) {
    std::lock_guard lock(m_mutex);
    // The check is on the account, not on the player record: an account that has never loaded gets
    // its record made here, while an unknown uid leaves no stray record behind.
    if (!m_accounts.Find(uid)) return false;
    auto pit = m_players.find(uid);
    if (pit == m_players.end()) pit = m_players.emplace(uid, NewPlayerFor(uid)).first;
    edit(pit->second);
    return true;
}

namespace {

// Made under the server's lock: the template's mails, copied deep (through the wire form).
ServerMailbox& MailboxOf(std::map<int64_t, ServerMailbox>& boxes, int64_t uid,
                         const SprotoType::LoadMail::response& mails) {
    auto it = boxes.find(uid);
    if (it == boxes.end())
        it = boxes.emplace(uid, ServerMailbox{SprotoType::LoadMail::response(mails.encode()), {}}).first;
    return it->second;
}

}  // namespace

bool TestGameServer::EditMailboxOf(const std::string& sid, const MailboxEdit& edit) {
    std::lock_guard lock(m_mutex);
    auto login = m_logins.find(sid);
    if (login == m_logins.end()) return false;
    auto pit = m_players.find(login->second);
    if (pit == m_players.end()) pit = m_players.emplace(login->second, NewPlayerFor(login->second)).first;
    // Player and mail box are handed over under one lock, so a change that touches both, such as
    // claiming a mail and crediting its contents, is never seen or saved half done.
    edit(pit->second, MailboxOf(m_mailboxes, login->second, m_options.newPlayer.mails));
    return true;
}

bool TestGameServer::EditMailbox(int64_t uid, const MailboxEdit& edit) {
    std::lock_guard lock(m_mutex);
    if (!m_accounts.Find(uid)) return false;
    auto pit = m_players.find(uid);
    if (pit == m_players.end()) pit = m_players.emplace(uid, NewPlayerFor(uid)).first;
    edit(pit->second, MailboxOf(m_mailboxes, uid, m_options.newPlayer.mails));
    return true;
}

// A snapshot: a session in the list can be gone by the time the caller pushes to it.
std::vector<std::string> TestGameServer::SessionsOf(int64_t uid) const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> out;
    for (const auto& [sid, who] : m_logins)
        if (who == uid) out.push_back(sid);
    return out;
}

std::optional<SprotoType::player::Player> TestGameServer::PlayerOf(int64_t uid) const {
    std::lock_guard lock(m_mutex);
    auto it = m_players.find(uid);
    if (it == m_players.end()) return std::nullopt;
    // Encoded and decoded again for the same reason as in NewPlayerFor: a plain copy would share
    // nested records with the stored player, and the caller would then read them outside the lock.
    return SprotoType::player::Player(it->second.encode());
}

int64_t TestGameServer::LoadsOf(int64_t uid) const {
    std::lock_guard lock(m_mutex);
    auto it = m_loads.find(uid);
    return it == m_loads.end() ? 0 : it->second;
}

std::vector<int64_t> TestGameServer::FindPlayers(
    const std::function<bool(int64_t uid, const SprotoType::player::Player&)>& match) const {
    std::lock_guard lock(m_mutex);
    std::vector<int64_t> out;
    for (const auto& [uid, player] : m_players)
        if (match(uid, player)) out.push_back(uid);
    return out;
}

// Takes one frame through decoding, logging, answering, saving and responding. A frame whose body
// does not decode closes the session and is not logged, while an unknown tag is logged with an
// empty text and gets no reply.
void TestGameServer::OnFrame(GameServer&, const GameServer::Received& frame) {
    Request req;
    req.sid = frame.sid;
    req.tag = static_cast<int>(frame.frame.header.type());
    req.session = frame.frame.header.session();
    const sproto::MessageInfo* info = Info(req.tag);
    std::unique_ptr<sproto::SprotoTypeBase> record;
    // For a message without a request record, record stays null and the frame still goes on to
    // Handle.
    if (info && info->request.exists) {
        try {
            // A header-only frame is the request with every field absent (a request sent without a
            // record, or of a message whose request has no fields).
            static constexpr uint8_t kEmptyRecord[2] = {0, 0};
            record = frame.frame.HasBody() ? info->request.make(frame.frame.body)
                                           : info->request.make(std::span<const uint8_t>(kEmptyRecord));
        } catch (const std::exception& e) {
            base::LogWarning("testserver: a request of tag " + std::to_string(req.tag) + " does not decode (" +
                             e.what() + "); the client is closed");
            m_server.CloseSession(frame.sid);
            return;
        }
        req.text = info->request.log(*record);
    }
    {
        std::lock_guard lock(m_mutex);
        // Only the kept copy is cut; Handle gets req with the full text.
        Request kept = req;
        if (kept.text.size() > kRecordText) {
            kept.text.resize(kRecordText);
            kept.text += "...";
        }
        m_requests.push_back(std::move(kept));
        while (m_requests.size() > m_options.game.records) m_requests.pop_front();
    }
    if (!info) {
        base::LogWarning("testserver: unknown tag " + std::to_string(req.tag));
        return;
    }
    // Runs without m_mutex, since answers lock it themselves through methods such as EditPlayerOf
    // and TakeRefusal.
    std::unique_ptr<sproto::SprotoTypeBase> response = Handle(req, record.get());
    // The relay's actions and load reports change no stored player.
    if (!m_options.playersFile.empty() && req.tag != SprotoType::PvpBattleUpdate::Tag &&
        req.tag != SprotoType::PvpLoadUpdate::Tag) {
        std::lock_guard lock(m_mutex);
        // Saving comes before Respond, so when a save succeeds the file already holds the change
        // by the time the client hears of it. A failed save is only logged; the client still gets
        // its answer. As the whole state is written, edits made between requests go along with it.
        if (base::Status saved = SavePlayersLocked(); !saved)
            base::LogWarning("testserver: the players are not kept: " + saved.Error());
    }
    // Session 0 means that the client expects no reply, so the answer's result is dropped even if
    // the message has a response.
    if (info->response.exists && req.session != 0) Respond(req.sid, req.tag, req.session, response.get());
    // A player of a running match gets its battlefield again after its load.
    if (req.tag == SprotoType::LoadPlayer::Tag) m_pvp->OnLoaded(req.sid);
}

// Looks up the answer and the watcher under the lock but calls them after releasing it, the
// watcher first. A null result makes Respond send a response without a body.
std::unique_ptr<sproto::SprotoTypeBase> TestGameServer::Handle(const Request& req,
                                                               const sproto::SprotoTypeBase* record) {
    // The message's row (none for a push's tag: only the server sends those).
    const AnswerRow* row = FindAnswerRow(req.tag);
    BoundAnswer answer;
    TagWatcher watcher;
    {
        std::lock_guard lock(m_mutex);
        if (row) answer = row->bind(m_answerSet);
        if (auto it = m_watchers.find(req.tag); it != m_watchers.end()) watcher = it->second;
    }
    if (watcher) watcher(req, record);
    // Without an answer the request is only recorded; a message with a response gets the empty one.
    return answer ? answer(req, record) : nullptr;
}

void TestGameServer::Respond(const std::string& sid, int tag, int64_t session, const sproto::SprotoTypeBase* body) {
    SprotoType::package h;
    h.type(tag);
    h.session(session);
    // Stamped and encoded now, so a held or delayed response still carries the time it was made,
    // not the time it goes out.
    h.timestamp(Now());
    std::vector<uint8_t> payload = sproto::EncodeFrame(h, body);
    KeepAnswer(sid, tag, session, body);
    {
        std::lock_guard lock(m_mutex);
        // Holding is tested before the delay: a tag with both set is held, and ReleaseTag then
        // sends it without the delay.
        if (m_withheld.contains(tag)) {
            m_held[tag].push_back(Held{sid, session, std::move(payload)});
            return;
        }
        if (auto d = m_delays.find(tag); d != m_delays.end() && d->second.count() > 0) {
            // The payload is moved into the callback because this call has returned by the time it
            // runs.
            m_server.RunAfter(d->second, [this, sid, tag, session, payload = std::move(payload)] {
                m_server.SendPayload(sid, payload, tag, session);
            });
            return;
        }
    }
    if (!m_server.SendPayload(sid, payload, tag, session))
        base::LogWarning("testserver: a response of tag " + std::to_string(tag) + " could not be sent");
}

// Goes straight to m_server.Send, so WithholdTag and DelayTag have no effect on pushes. The header
// gets no session, and the log keeps the push under session 0. It is logged before sending, so
// Answers() lists it even when the send fails.
bool TestGameServer::Push(const std::string& sid, int tag, const sproto::SprotoTypeBase* record) {
    if (!Info(tag)) return false;
    SprotoType::package h;
    h.type(tag);
    h.timestamp(Now());
    KeepAnswer(sid, tag, 0, record);
    return m_server.Send(sid, h, record);
}

void TestGameServer::DropConnection(const std::string& sid) { m_server.DropConnection(sid); }

void TestGameServer::WithholdTag(int tag) {
    std::lock_guard lock(m_mutex);
    m_withheld.insert(tag);
}

void TestGameServer::DelayTag(int tag, std::chrono::milliseconds delay) {
    std::lock_guard lock(m_mutex);
    m_delays[tag] = delay;
}

void TestGameServer::ReleaseTag(int tag) {
    std::vector<Held> held;
    {
        std::lock_guard lock(m_mutex);
        m_withheld.erase(tag);
        // Swapping empties the stored list and lifts the hold in one locked step; the sends then
        // run without the lock, in the order the responses were made.
        held.swap(m_held[tag]);
    }
    for (const auto& h : held) m_server.SendPayload(h.sid, h.payload, tag, h.session);
}

bool TestGameServer::SendCorruptFrame(const std::string& sid) {
    static const uint8_t kJunk[] = {0xff, 0xff, 0xff, 0x01, 0x02};
    // Skips EncodeFrame and KeepAnswer, so these bytes do not appear in Answers().
    return m_server.SendPayload(sid, kJunk);
}

}  // namespace server
