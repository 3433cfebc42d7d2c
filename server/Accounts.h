#pragma once
// The local test server's accounts: in memory, or kept in a JSON file that every change rewrites
// whole through base's atomic writer (owner-only). A check string is kept only as its SHA-256
// digest and a changed password only as a salted one, so neither the file nor a log line can give
// them away; tokens are never kept at all.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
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
    // Reads the file when it exists (a missing file is an empty store); the error names the path.
    base::Status Load();

    // A new account of type 0 with a fresh check string of 16 random lower-case letters (from the
    // system's cryptographic source), returned to the caller only.
    base::Result<std::pair<Account, std::string>> CreateWithCheckString();
    // A fixed account of type 0 (the developer program's review accounts) with that uid and check
    // string, only its digest kept; an account of that uid takes the new check string. The uid
    // lies below kFirstUid, so that no new account takes it.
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
    base::Status Save() const;

    std::string m_path;
    int64_t m_nextUid = kFirstUid;
    std::map<int64_t, Account> m_accounts;
};

}  // namespace server
