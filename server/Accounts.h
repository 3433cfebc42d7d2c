#pragma once
// The local test server's accounts: in memory, or kept in a JSON file rewritten whole through
// base's atomic writer (owner-only). Changes are written by a thread of the store's own, off the
// server's network thread: each change hands it the latest accounts, and changes that come while
// it writes are written together once (a write that fails is logged; the accounts stay in memory). A check string is
// kept only as its SHA-256 digest and a changed password only as a salted one, so neither the file nor a log line can
// give them away; tokens are never kept at all.
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/Result.h"

namespace server {

struct Account {
    int64_t uid = 0;
    int64_t accountType = 0;
    std::string accountId;       // the SDK's account id (account type 0: empty)
    std::string checkDigest;     // hex SHA-256 of the check string (account type 0)
    std::string passwordDigest;  // the last ChangePassword: "<salt>$<hex SHA-256 of salt and password>", "" before one
    int64_t changeTokenCount = 0;  // ChangePassword calls so far
    bool loaded = false;           // LoadPlayer answered once
    // Social accounts bound to this one (a Bind answered 0): (account type, account id).
    std::vector<std::pair<int64_t, std::string>> bindings;
};

class Accounts {
public:
    static constexpr int64_t kFirstUid = 1001;

    // With an empty path the accounts live in memory only.
    explicit Accounts(std::string path = {});
    // Writes what is still pending, then stops the writer.
    ~Accounts();
    Accounts(const Accounts&) = delete;
    Accounts& operator=(const Accounts&) = delete;
    // Waits until every change so far is in the file.
    void Flush();
    // How many times the file was written (tests: a batch of changes is one write).
    size_t Writes() const;
    // Reads the file when it exists (a missing file is an empty store); the error names the path.
    base::Status Load();

    // A new account of type 0 with a fresh check string of 16 random lower-case letters (from the
    // system's cryptographic source), returned to the caller only.
    base::Result<std::pair<Account, std::string>> CreateWithCheckString();
    // A fixed account of type 0 (the developer program's review accounts) with that uid and check
    // string, only its digest kept; an account of that uid takes the new check string. The uid
    // lies below kFirstUid, so that no new account takes it. Made before serving: the file is
    // written before it returns, and a failed write is its error.
    base::Status AddFixed(int64_t uid, const std::string& checkString);
    // The account of an SDK log-in, made on first use.
    base::Result<Account> FindOrCreateSdk(int64_t accountType, const std::string& accountId);
    // The account an SDK log-in of this type and id reaches (its own or a kept binding).
    std::optional<Account> FindSdk(int64_t accountType, const std::string& accountId) const;
    // Keeps (type, id) on the account, so that a later SDK log-in of them reaches it; a pair
    // another account logs in with or has bound is refused.
    base::Status Bind(int64_t uid, int64_t accountType, const std::string& accountId);
    // Account type 0: the account when the check string matches.
    std::optional<Account> CheckLogin(int64_t uid, const std::string& checkString) const;
    std::optional<Account> Find(int64_t uid) const;
    // Stores a changed account (and rewrites the file).
    base::Status Update(const Account& account);
    // A ChangePassword: the password kept as a freshly salted digest, the count of changes up.
    base::Status ChangePassword(int64_t uid, const std::string& password);
    // Whether the account's last ChangePassword set this password.
    bool PasswordMatches(int64_t uid, const std::string& password) const;
    size_t size() const { return m_accounts.size(); }

    static std::string RandomCheckString();
    static std::string Digest(const std::string& text);
    static std::string SaltedDigest(const std::string& salt, const std::string& text);

private:
    struct Snapshot {
        int64_t nextUid = kFirstUid;
        std::map<int64_t, Account> accounts;
    };
    // Hands the accounts as they stand to the writer.
    void Save();
    static base::Status Write(const std::string& path, const Snapshot& snapshot);
    void WriterLoop();

    std::string m_path;
    int64_t m_nextUid = kFirstUid;
    std::map<int64_t, Account> m_accounts;

    mutable std::mutex m_writeMutex;  // the writer's state below
    std::condition_variable m_writeWake;
    std::optional<Snapshot> m_pending;
    bool m_writing = false;
    bool m_stop = false;
    size_t m_writes = 0;
    std::thread m_writer;  // started with the first change
};

}  // namespace server
