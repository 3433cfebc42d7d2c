// The account file and the key store under a careless user, on real files in a fresh folder: a
// file that cannot be read, or whose key is missing or broken, is never written over by a new
// account; the log-in fails naming it, and the old account is used again once the fault is gone.
// A damaged file, or one sealed with another key, is kept the same way.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "tests/net/login/AccountSupport.h"

namespace {

using namespace accounttest;
namespace fs = std::filesystem;

class AccountFileTest : public AccountFixture {
protected:
    std::string Path(const std::string& name) const { return saves.File(name); }
    // What a file holds: compared before and after.
    static std::string Snapshot(const std::string& path) {
        return XFile::GetFileMD5(path) + ":" + std::to_string(fs::file_size(path));
    }
    void ExpectTheLogInStoppedWithout(const std::string& path, const std::string& before, const base::LogCapture& log,
                                      const std::string& why) {
        EXPECT_EQ(outcomes, std::vector<int32_t>{-1});
        EXPECT_EQ(SentCount(SprotoType::CreateAccount::Tag), 0u) << "no new account over the old one";
        EXPECT_EQ(SentCount(SprotoType::Login::Tag), 0u);
        EXPECT_EQ(Snapshot(path), before) << "left byte for byte";
        EXPECT_FALSE(fs::exists(path + ".corrupt"));
        EXPECT_FALSE(account->m_account_file_fault.empty());
        bool named = false;
        for (const auto& l : log.Lines())
            named |= l.level == base::LogLevel::Error && l.text.find(why) != std::string::npos &&
                     l.text.find("the file is left as it is and the log-in stops") != std::string::npos;
        EXPECT_TRUE(named) << "one line naming the file and the reason: " << why;
    }
    void Restart() {
        outcomes.clear();
        kit.sink().sent.clear();
    }
    // The account the tests save, {42, "abcdefghijklmnop"}, logs in with the key store read again.
    void ExpectTheSavedAccountLogsIn() {
        KeyStore::Reset();
        Restart();
        StartLogin();
        const auto logins = Sent<SprotoType::Login::request>(SprotoType::Login::Tag);
        ASSERT_EQ(logins.size(), 1u);
        EXPECT_EQ(logins[0].account_id(), "42");
        EXPECT_EQ(logins[0].token(), "abcdefghijklmnop");
    }
};

TEST_F(AccountFileTest, AnAccountFileThatCannotBeReadIsLeftAsItIsAndTheLogInFailsNamingIt) {
    struct Case {
        const char* name;
        int32_t server;
        std::string file;                              // the one made unreadable
        std::function<void(const std::string&)> make;  // makes it so
        std::string reason;                            // in the error line
    };
    const std::vector<Case> cases = {
        {"over the 16 MiB read bound", 0, AccountSystem::AccountFileName(0),
         [](const std::string& p) {
             std::ofstream(p) << "{\"UserId\":42,\"CheckString\":\"abcdefghijklmnop\"}";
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
        fs::remove_all(saves.Path());
        fs::create_directories(saves.Path());
        save->m_device.ServerId = c.server;
        Restart();
        const std::string path = Path(c.file);
        c.make(path);
        const std::string before = Snapshot(path);
        base::LogCapture log;
        StartLogin();
        ExpectTheLogInStoppedWithout(path, before, log, path);
        EXPECT_TRUE(log.Contains(c.reason)) << c.reason;
        fs::permissions(path, fs::perms::owner_all);
    }
}

TEST_F(AccountFileTest, AKeyStoreFaultLeavesTheAccountFileAndTheOldAccountIsUsedOnceTheKeyIsBack) {
    ASSERT_TRUE(account->SaveLocalAccountInfo({42, "abcdefghijklmnop"}));
    const std::string path = Path(AccountSystem::AccountFileName(0));
    const std::string before = Snapshot(path);
    const std::string folder = KeyStore::Folder();
    const std::string keyFile = folder + "/" + std::string(KeyStore::KeyFileName);
    std::string key;
    {
        std::ifstream in(keyFile, std::ios::binary);
        key.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        c.damage();
        KeyStore::Reset();
        base::LogCapture log;
        StartLogin();
        ExpectTheLogInStoppedWithout(
            path, before, log, AccountSystem::AccountFileName(0) + ": the account's check string cannot be opened");
        EXPECT_TRUE(log.Contains(c.reason)) << c.reason;
        EXPECT_FALSE(log.Contains("abcdefghijklmnop"));
        // The key put back: the same account logs in, the file still its own.
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(keyFile, std::ios::binary) << key;
        ExpectTheSavedAccountLogsIn();
        EXPECT_EQ(Snapshot(path), before);
    }
}

// One changed character, or a key that is valid but not the one the file was sealed with: the
// account is still named in the file, so no new account replaces it. Before, such a file was moved
// aside and a new account created over the old one.
TEST_F(AccountFileTest, ADamagedOrForeignKeyedAccountFileStopsTheLogInAndIsKeptForTheOldAccount) {
    ASSERT_TRUE(account->SaveLocalAccountInfo({42, "abcdefghijklmnop"}));
    const std::string path = Path(AccountSystem::AccountFileName(0));
    const std::string sound = FileText(AccountSystem::AccountFileName(0));
    const std::string keyFile = KeyStore::Folder() + "/" + std::string(KeyStore::KeyFileName);
    std::string key;
    {
        std::ifstream in(keyFile, std::ios::binary);
        key.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_EQ(key.size(), 32u);
    const size_t sealedAt = sound.find("protected:v1:");
    ASSERT_NE(sealedAt, std::string::npos);
    auto changedAt = [&](size_t at) {
        std::string text = sound;
        text[at] = text[at] == 'A' ? 'B' : 'A';
        return text;
    };
    struct Case {
        const char* name;
        std::string file;  // written over the sound file
        bool otherKey;     // the key store holds another valid key
        std::string why;
    };
    const std::vector<Case> cases = {
        // Inside the sealed text, where every character carries data bits: near its end a change can
        // fall on the padding's unused bits and leave the bytes as they were.
        {"one character of the sealed check string", changedAt(sealedAt + std::string("protected:v1:").size() + 8),
         false, "does not open"},
        {"one character of the JSON", changedAt(0), false, "not a JSON object"},
        {"another valid key", sound, true, "does not open"},
        {"sealed for another field",
         "{\"UserId\":42,\"CheckString\":\"" + *ProtectedText::Protect("x", "OtherField") + "\"}", false,
         "does not open"},
        {"a check string that is no text", "{\"UserId\":42,\"CheckString\":5}", false, "\"CheckString\" is no text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XFile::CreatePersisitentFile(AccountSystem::AccountFileName(0), c.file);
        if (c.otherKey) {
            std::string other = key;
            for (char& b : other) b = static_cast<char>(b ^ 0x5a);
            std::ofstream(keyFile, std::ios::binary | std::ios::trunc) << other;
        }
        KeyStore::Reset();
        Restart();
        const std::string before = Snapshot(path);
        base::LogCapture log;
        StartLogin();
        ExpectTheLogInStoppedWithout(path, before, log,
                                     AccountSystem::AccountFileName(0) + " is not a sound account file");
        EXPECT_TRUE(log.Contains(c.why)) << c.why;
        EXPECT_FALSE(log.Contains("abcdefghijklmnop"));
        // Repaired (the file or the key back as they were), the old account logs in again.
        XFile::CreatePersisitentFile(AccountSystem::AccountFileName(0), sound);
        std::ofstream(keyFile, std::ios::binary | std::ios::trunc) << key;
        ExpectTheSavedAccountLogsIn();
    }
}

}  // namespace
