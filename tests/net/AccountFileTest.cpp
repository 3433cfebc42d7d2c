// The account file and the key store under a careless user, on real files in a fresh folder: a
// file that cannot be read, or whose key is missing or broken, is never written over by a new
// account; the log-in fails naming it, and the old account is used again once the fault is gone.
// Broken files are kept aside, every one of them.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "tests/net/AccountSupport.h"

namespace {

using namespace accounttest;
namespace fs = std::filesystem;

// Runs log-ins against real account and key files and checks what reaches the server and what
// stays on disk. Two tests damage the file's readability or the key, and expect the log-in to stop
// with the file unchanged. The third breaks the content itself while the key is good, and there a
// new account is expected, with the broken file moved aside. Restart empties the recorded outcomes
// and messages between log-ins, so the counts apply to the latest one.
class AccountFileTest : public AccountFixture {
protected:
    std::string Path(const std::string& name) const { return saves.File(name); }
    // What a file holds: compared before and after.
    static std::string Snapshot(const std::string& path) {
        // The size is asked of the file system and needs no read permission on the file. This
        // overload of file_size throws when the file is missing, so a file that was moved away
        // also fails the comparison.
        return XFile::GetFileMD5(path) + ":" + std::to_string(fs::file_size(path));
    }
    // Call it after StartLogin, with a snapshot taken once the damage was done and a log capture
    // opened before the log-in. It expects exactly one outcome, -1, and neither a create nor a
    // log-in message sent.
    void ExpectTheLogInStoppedWithout(const std::string& path, const std::string& before, const base::LogCapture& log,
                                      const std::string& why) {
        EXPECT_EQ(outcomes, std::vector<int32_t>{-1});
        EXPECT_EQ(SentCount(SprotoType::CreateAccount::Tag), 0u) << "no new account over the old one";
        EXPECT_EQ(SentCount(SprotoType::Login::Tag), 0u);
        EXPECT_EQ(Snapshot(path), before) << "left byte for byte";
        EXPECT_FALSE(fs::exists(path + ".corrupt"));
        EXPECT_FALSE(account->m_account_file_fault.empty());
        // Both texts must stand in the same error line; two separate lines that each hold one of
        // them do not count.
        bool named = false;
        for (const auto& l : log.Lines())
            named |= l.level == base::LogLevel::Error && l.text.find(why) != std::string::npos &&
                     l.text.find("the file is left as it is and the log-in stops") != std::string::npos;
        EXPECT_TRUE(named) << "one line naming the file and the reason: " << why;
    }
    // Touches neither the files nor the account object, so the next log-in meets whatever the test
    // left on disk.
    void Restart() {
        outcomes.clear();
        kit.sink().sent.clear();
    }
};

TEST_F(AccountFileTest, AnAccountFileThatCannotBeReadIsLeftAsItIsAndTheLogInFailsNamingIt) {
    struct Case {
        const char* name;
        // Decides which file the log-in reads: the cases pair 0 with the numbered account file and
        // 100 with the launcher's.
        int32_t server;
        std::string file;                              // the one made unreadable
        std::function<void(const std::string&)> make;  // makes it so
        std::string reason;                            // in the error line
    };
    const std::vector<Case> cases = {
        {"over the 16 MiB read bound", 0, AccountSystem::AccountFileName(0),
         [](const std::string& p) {
             // The stream is a temporary that closes at the end of this statement, so the text is
             // on disk before the file is resized.
             std::ofstream(p) << "{\"UserId\":42,\"CheckString\":\"abcdefghijklmnop\"}";
             // Pads the valid account text with zero bytes to 16777217, one byte over the bound,
             // so that the size is the reason for the refusal.
             fs::resize_file(p, (size_t{16} << 20) + 1);
         },
         "more than the 16777216 bytes allowed"},
        {"the launcher's file, over the bound", 100, std::string(AccountSystem::LauncherAccountFileName),
         [](const std::string& p) {
             std::ofstream(p) << "{\"UserId\":7,\"CheckString\":\"plomvexartquinzo\"}";
             fs::resize_file(p, (size_t{16} << 20) + 1);
         },
         "more than the 16777216 bytes allowed"},
        {"no permission to read", 0, AccountSystem::AccountFileName(0),
         [](const std::string& p) {
             std::ofstream(p) << "{\"UserId\":42,\"CheckString\":\"abcdefghijklmnop\"}";
             fs::permissions(p, fs::perms::none);
         },
         "ermission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "no permission to read" && ::geteuid() == 0) continue;  // root reads it anyway
        // A fresh folder per case, so that no account file from the case before can be picked up.
        fs::remove_all(saves.Path());
        fs::create_directories(saves.Path());
        save->m_device.ServerId = c.server;
        Restart();
        const std::string path = Path(c.file);
        c.make(path);
        // Taken after the damage, since the damaged file is what has to survive the log-in.
        const std::string before = Snapshot(path);
        base::LogCapture log;
        StartLogin();
        ExpectTheLogInStoppedWithout(path, before, log, path);
        EXPECT_TRUE(log.Contains(c.reason)) << c.reason;
        fs::permissions(path, fs::perms::owner_all);
    }
}

TEST_F(AccountFileTest, AKeyStoreFaultLeavesTheAccountFileAndTheOldAccountIsUsedOnceTheKeyIsBack) {
    // Saving seals the check string and leaves a key file behind, which the test then reads back.
    ASSERT_TRUE(account->SaveLocalAccountInfo({42, "abcdefghijklmnop"}));
    const std::string path = Path(AccountSystem::AccountFileName(0));
    const std::string before = Snapshot(path);
    const std::string folder = KeyStore::Folder();
    const std::string keyFile = folder + "/" + std::string(KeyStore::KeyFileName);
    // Kept in memory because the cases overwrite or delete the key on disk; the same bytes are
    // needed to open the old account again.
    std::string key;
    {
        std::ifstream in(keyFile, std::ios::binary);
        key.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Stops here if the key was not read whole; otherwise the cases would put back a useless key
    // and fail for the wrong reason.
    ASSERT_EQ(key.size(), 32u);
    struct Case {
        const char* name;
        std::function<void()> damage;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"a key of the wrong size", [&] { std::ofstream(keyFile, std::ios::binary | std::ios::trunc) << "short"; },
         "has the wrong size"},
        {"no key", [&] { fs::remove(keyFile); }, "the key store has no key"},
        {"a key folder that is a file",
         [&] {
             fs::remove_all(folder);
             std::ofstream(folder) << "not a folder";
         },
         "is not a folder"},
    };
    // Each case ends by putting the good key back, so the next one starts from a working store and
    // the same account file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        c.damage();
        // Reset follows the damage, and again the repair below, so that the log-in works from the
        // key on disk and not from one held since before.
        KeyStore::Reset();
        base::LogCapture log;
        StartLogin();
        ExpectTheLogInStoppedWithout(
            path, before, log, AccountSystem::AccountFileName(0) + ": the account's check string cannot be opened");
        EXPECT_TRUE(log.Contains(c.reason)) << c.reason;
        // The error may name the file and the reason but must not carry the check string itself.
        EXPECT_FALSE(log.Contains("abcdefghijklmnop"));
        // The key put back: the same account logs in, the file still its own.
        fs::remove_all(folder);
        // After the third case the folder's path was a plain file, so it had to be removed before
        // a directory could be made there.
        fs::create_directories(folder);
        std::ofstream(keyFile, std::ios::binary) << key;
        KeyStore::Reset();
        Restart();
        StartLogin();
        const auto logins = Sent<SprotoType::Login::request>(SprotoType::Login::Tag);
        ASSERT_EQ(logins.size(), 1u);
        EXPECT_EQ(logins[0].account_id(), "42");
        EXPECT_EQ(logins[0].token(), "abcdefghijklmnop");
        // Compared with the snapshot from before the first case: neither the failed log-ins nor
        // the good ones rewrote the file.
        EXPECT_EQ(Snapshot(path), before);
    }
}

TEST_F(AccountFileTest, EveryBrokenAccountFileIsKeptAsideNoneReplacesAnother) {
    const std::string file = AccountSystem::AccountFileName(0);
    // Writes the broken text over the current account file, logs in, and answers the create
    // request as the server would. The second call therefore replaces the good file of account
    // 1001 with a broken one. A failed ASSERT in here leaves just the lambda, not the whole test.
    auto breakAndLogIn = [&](const std::string& broken, int64_t newUid) {
        XFile::CreatePersisitentFile(file, broken);
        Restart();
        StartLogin();
        ASSERT_EQ(SentCount(SprotoType::CreateAccount::Tag), 1u);
        SprotoType::CreateAccount::response created;
        created.errcode(0);
        created.uid(newUid);
        created.check_string("qwertyuiopasdfgh");
        account->SCCreateAccount(created);
        ASSERT_EQ(account->LoadLocalAccountInfo()->userId, newUid);
    };
    // The JSON is well formed, but the check string is a number instead of text.
    breakAndLogIn("{\"UserId\":12,\"CheckString\":5}", 1001);
    // Sealed for another field: the key is fine, the value does not open.
    breakAndLogIn("{\"UserId\":13,\"CheckString\":\"" + *ProtectedText::Protect("x", "OtherField") + "\"}", 1002);
    // The first broken file keeps the plain .corrupt name with its content intact, and the second
    // gets .corrupt.2 instead of replacing it.
    EXPECT_EQ(FileText(file + ".corrupt"), "{\"UserId\":12,\"CheckString\":5}");
    EXPECT_NE(FileText(file + ".corrupt.2").find("\"UserId\":13"), std::string::npos);
    EXPECT_EQ(account->LoadLocalAccountInfo()->userId, 1002);
}

}  // namespace
