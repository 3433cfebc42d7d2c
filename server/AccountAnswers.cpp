// The server's own answers: the version check (1), the accounts (2 to 5), the player's load (100)
// and the ping (1000), over the accounts and the stored players the server keeps itself.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/IntParse.h"
#include "base/Log.h"
#include "protocol/meta/account.h"
#include "protocol/meta/profile.h"
#include "protocol/player/player.h"
#include "server/TestGameServer.h"

namespace server {

void TestGameServer::InstallOwnAnswers() {
    namespace S = SprotoType;
    Answer<S::CheckVersion>([this](const Request&, const S::CheckVersion::request&) {
        std::lock_guard lock(m_mutex);
        S::CheckVersion::response r;
        r.code(m_checkVersionCode);
        return r;
    });
    Answer<S::CreateAccount>([this](const Request&, const S::CreateAccount::request&) {
        std::lock_guard lock(m_mutex);
        S::CreateAccount::response r;
        auto made = m_accounts.CreateWithCheckString();
        if (!made) {
            base::LogError("testserver: " + made.Error());
            r.errcode(-1);
            return r;
        }
        r.errcode(0);
        r.uid(made->first.uid);
        r.check_string(made->second);
        return r;
    });
    Answer<S::Login>([this](const Request& req, const S::Login::request& in) {
        const int64_t now = Now();
        std::lock_guard lock(m_mutex);
        S::Login::response r;
        std::optional<Account> acc;
        if (in.account_type() == 0) {
            // The uid exactly as the client writes it: digits only, no sign, no blanks.
            int32_t uid = 0;
            if (base::ParseCount(in.account_id(), INT32_MAX, uid)) acc = m_accounts.CheckLogin(uid, in.token());
        } else if (!in.account_id().empty() && !in.token().empty()) {
            // A local server cannot verify an SDK's token: any non-empty one is taken.
            auto found = m_accounts.FindOrCreateSdk(in.account_type(), in.account_id());
            if (found)
                acc = *found;
            else
                base::LogError("testserver: " + found.Error());
        }
        if (!acc) {
            r.errcode(-1);
            return r;
        }
        m_logins[req.sid] = acc->uid;
        m_server.MarkLoggedIn(req.sid);
        r.errcode(0);
        r.uid(acc->uid);
        r.account_type(acc->accountType);
        r.timestamp(now);
        // The password is kept only as a salted digest, so the reply cannot carry it back.
        r.change_token_count(acc->changeTokenCount);
        return r;
    });
    Answer<S::LoadPlayer>([this](const Request& req, const S::LoadPlayer::request&) {
        std::lock_guard lock(m_mutex);
        S::LoadPlayer::response r;
        auto login = m_logins.find(req.sid);
        if (login == m_logins.end()) return r;  // not logged in: nothing to load
        std::optional<Account> acc = m_accounts.Find(login->second);
        if (!acc) return r;
        auto pit = m_players.find(acc->uid);
        if (pit == m_players.end()) pit = m_players.emplace(acc->uid, NewPlayerFor(acc->uid)).first;
        r.player(std::make_shared<S::player::Player>(pit->second));
        ++m_loads[acc->uid];
        r.newborn(!acc->loaded);
        if (!acc->loaded) {
            acc->loaded = true;
            if (auto s = m_accounts.Update(*acc); !s) base::LogError("testserver: " + s.Error());
        }
        return r;
    });
    Answer<S::Bind>([this](const Request& req, const S::Bind::request& in) {
        std::lock_guard lock(m_mutex);
        S::Bind::response r;
        r.channel_type(in.channel_type());
        r.account_type(in.account_type());
        r.errcode(m_bindErrcode);
        // An accepted binding is kept: a later log-in of that type and id reaches this account.
        if (m_bindErrcode == 0) {
            auto login = m_logins.find(req.sid);
            if (login != m_logins.end())
                if (auto s = m_accounts.Bind(login->second, in.account_type(), in.account_id()); !s)
                    base::LogError("testserver: " + s.Error());
        }
        return r;
    });
    Answer<S::ChangePassword>([this](const Request& req, const S::ChangePassword::request& in) {
        std::lock_guard lock(m_mutex);
        auto login = m_logins.find(req.sid);
        if (login == m_logins.end()) return;
        if (auto s = m_accounts.ChangePassword(login->second, in.password()); !s)
            base::LogError("testserver: " + s.Error());
    });
    Answer<S::Ping>([this](const Request&, const S::Ping::request& in) {
        S::Ping::response r;
        r.lag(Now() - in.timestamp());
        return r;
    });
}

}  // namespace server
