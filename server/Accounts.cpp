#include "server/Accounts.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "base/AtomicFile.h"
#include "base/FileRead.h"
#include "base/Log.h"

namespace server {

using nlohmann::json;

Accounts::Accounts(std::string path) : m_path(std::move(path)) {}

Accounts::~Accounts() {
    {
        std::lock_guard lock(m_writeMutex);
        m_stop = true;
    }
    m_writeWake.notify_all();
    if (m_writer.joinable()) m_writer.join();
}

void Accounts::Flush() {
    std::unique_lock lock(m_writeMutex);
    m_writeWake.wait(lock, [&] { return !m_pending && !m_writing; });
}

size_t Accounts::Writes() const {
    std::lock_guard lock(m_writeMutex);
    return m_writes;
}

void Accounts::Save() {
    if (m_path.empty()) return;
    {
        std::lock_guard lock(m_writeMutex);
        // A snapshot not yet taken is replaced: the writer writes only the latest.
        m_pending = Snapshot{m_nextUid, m_accounts};
        if (!m_writer.joinable()) m_writer = std::thread([this] { WriterLoop(); });
    }
    m_writeWake.notify_all();
}

void Accounts::WriterLoop() {
    std::unique_lock lock(m_writeMutex);
    while (true) {
        m_writeWake.wait(lock, [&] { return m_pending || m_stop; });
        if (!m_pending) return;  // stopped with nothing left to write
        Snapshot snapshot = std::move(*m_pending);
        m_pending.reset();
        m_writing = true;
        lock.unlock();
        const base::Status written = Write(m_path, snapshot);
        if (!written) base::LogError("testserver: " + written.Error());
        lock.lock();
        m_writing = false;
        ++m_writes;
        m_writeWake.notify_all();
    }
}

std::string Accounts::RandomCheckString() {
    std::string out;
    while (out.size() < 16) {
        unsigned char raw[32];
        if (RAND_bytes(raw, sizeof raw) != 1) throw std::runtime_error("no random bytes for a check string");
        // 26 * 9 = 234: bytes above are dropped so that every letter is equally likely.
        for (unsigned char b : raw)
            if (b < 234 && out.size() < 16) out.push_back(static_cast<char>('a' + b % 26));
    }
    return out;
}

std::string Accounts::Digest(const std::string& text) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(text.data(), text.size(), md, &len, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("sha-256 failed");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        out.push_back(kHex[md[i] >> 4]);
        out.push_back(kHex[md[i] & 15]);
    }
    return out;
}

std::string Accounts::SaltedDigest(const std::string& salt, const std::string& text) {
    return salt + "$" + Digest(salt + text);
}

namespace {

std::string RandomSalt() {
    unsigned char raw[16];
    if (RAND_bytes(raw, sizeof raw) != 1) throw std::runtime_error("no random bytes for a salt");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : raw) {
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 15]);
    }
    return out;
}

json Bindings(const Account& a) {
    json list = json::array();
    for (const auto& [type, id] : a.bindings) list.push_back({{"account_type", type}, {"account_id", id}});
    return list;
}

}  // namespace

base::Status Accounts::Load() {
    if (m_path.empty()) return {};
    std::error_code ec;
    if (!std::filesystem::exists(m_path, ec)) return {};
    auto text = base::ReadFileText(m_path);
    if (!text) return base::Status::Fail(text.Error());
    try {
        json doc = json::parse(*text);
        m_nextUid = doc.at("next_uid").get<int64_t>();
        m_accounts.clear();
        for (const auto& a : doc.at("accounts")) {
            Account acc;
            acc.uid = a.at("uid").get<int64_t>();
            acc.accountType = a.at("account_type").get<int64_t>();
            acc.accountId = a.value("account_id", "");
            acc.checkDigest = a.value("check_digest", "");
            acc.passwordDigest = a.value("password_digest", "");
            // A file of an older server kept the password itself: it is digested here and the
            // clear copy is gone with the next write.
            if (const std::string plain = a.value("password", ""); !plain.empty() && acc.passwordDigest.empty())
                acc.passwordDigest = SaltedDigest(RandomSalt(), plain);
            acc.changeTokenCount = a.value("change_token_count", int64_t{0});
            acc.loaded = a.value("loaded", false);
            if (auto b = a.find("bindings"); b != a.end() && b->is_array())
                for (const auto& pair : *b)
                    acc.bindings.emplace_back(pair.at("account_type").get<int64_t>(),
                                              pair.at("account_id").get<std::string>());
            if (acc.uid >= m_nextUid) m_nextUid = acc.uid + 1;
            m_accounts[acc.uid] = acc;
        }
    } catch (const std::exception& e) {
        return base::Status::Fail("Cannot read accounts file \"" + m_path + "\": " + e.what());
    }
    return {};
}

base::Status Accounts::Write(const std::string& path, const Snapshot& snapshot) {
    json list = json::array();
    for (const auto& [uid, a] : snapshot.accounts) {
        list.push_back({{"uid", a.uid},
                        {"account_type", a.accountType},
                        {"account_id", a.accountId},
                        {"check_digest", a.checkDigest},
                        {"password_digest", a.passwordDigest},
                        {"change_token_count", a.changeTokenCount},
                        {"loaded", a.loaded},
                        {"bindings", Bindings(a)}});
    }
    json doc = {{"next_uid", snapshot.nextUid}, {"accounts", list}};
    const std::string text = doc.dump(2) + "\n";
    return base::WriteFileAtomically(path, {}, {reinterpret_cast<const uint8_t*>(text.data()), text.size()},
                                     base::MissingFolders::Fail, base::FileAccess::OwnerOnly);
}

base::Result<std::pair<Account, std::string>> Accounts::CreateWithCheckString() {
    Account a;
    a.uid = m_nextUid++;
    const std::string check = RandomCheckString();
    a.checkDigest = Digest(check);
    m_accounts[a.uid] = a;
    Save();
    return std::pair{a, check};
}

base::Status Accounts::AddFixed(int64_t uid, const std::string& checkString) {
    if (uid <= 0 || uid >= kFirstUid)
        return base::Status::Fail("a fixed account's uid lies in 1 to " + std::to_string(kFirstUid - 1) + ", not " +
                                  std::to_string(uid));
    if (checkString.empty()) return base::Status::Fail("a fixed account needs a check string");
    const std::optional<Account> before = Find(uid);
    Account a = before.value_or(Account{});
    a.uid = uid;
    a.accountType = 0;
    a.accountId.clear();
    a.checkDigest = Digest(checkString);
    m_accounts[uid] = a;
    if (m_path.empty()) return {};
    Flush();
    if (auto s = Write(m_path, Snapshot{m_nextUid, m_accounts}); !s) {
        if (before)
            m_accounts[uid] = *before;
        else
            m_accounts.erase(uid);
        return s;
    }
    return {};
}

std::optional<Account> Accounts::FindSdk(int64_t accountType, const std::string& accountId) const {
    for (const auto& [uid, a] : m_accounts)
        if (a.accountType == accountType && a.accountId == accountId) return a;
    for (const auto& [uid, a] : m_accounts)
        for (const auto& [type, id] : a.bindings)
            if (type == accountType && id == accountId) return a;
    return std::nullopt;
}

base::Status Accounts::Bind(int64_t uid, int64_t accountType, const std::string& accountId) {
    std::optional<Account> acc = Find(uid);
    if (!acc) return base::Status::Fail("no account " + std::to_string(uid));
    if (accountId.empty()) return base::Status::Fail("no account id to bind");
    if (std::optional<Account> holder = FindSdk(accountType, accountId)) {
        if (holder->uid == uid) return {};
        return base::Status::Fail("account id already bound to " + std::to_string(holder->uid));
    }
    acc->bindings.emplace_back(accountType, accountId);
    return Update(*acc);
}

base::Result<Account> Accounts::FindOrCreateSdk(int64_t accountType, const std::string& accountId) {
    if (std::optional<Account> found = FindSdk(accountType, accountId)) return *found;
    Account a;
    a.uid = m_nextUid++;
    a.accountType = accountType;
    a.accountId = accountId;
    m_accounts[a.uid] = a;
    Save();
    return a;
}

std::optional<Account> Accounts::CheckLogin(int64_t uid, const std::string& checkString) const {
    auto it = m_accounts.find(uid);
    if (it == m_accounts.end() || it->second.accountType != 0 || checkString.empty()) return std::nullopt;
    if (Digest(checkString) != it->second.checkDigest) return std::nullopt;
    return it->second;
}

base::Status Accounts::ChangePassword(int64_t uid, const std::string& password) {
    std::optional<Account> acc = Find(uid);
    if (!acc) return base::Status::Fail("no account " + std::to_string(uid));
    acc->passwordDigest = SaltedDigest(RandomSalt(), password);
    ++acc->changeTokenCount;
    return Update(*acc);
}

bool Accounts::PasswordMatches(int64_t uid, const std::string& password) const {
    auto it = m_accounts.find(uid);
    if (it == m_accounts.end()) return false;
    const std::string& stored = it->second.passwordDigest;
    const size_t cut = stored.find('$');
    return cut != std::string::npos && SaltedDigest(stored.substr(0, cut), password) == stored;
}

std::optional<Account> Accounts::Find(int64_t uid) const {
    auto it = m_accounts.find(uid);
    if (it == m_accounts.end()) return std::nullopt;
    return it->second;
}

base::Status Accounts::Update(const Account& account) {
    auto it = m_accounts.find(account.uid);
    if (it == m_accounts.end()) return base::Status::Fail("no account " + std::to_string(account.uid));
    it->second = account;
    Save();
    return {};
}

}  // namespace server
