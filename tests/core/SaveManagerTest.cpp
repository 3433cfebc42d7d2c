// The local saves: first start, member order, broken files, server changes, mails, card sets
// and the protected credentials.
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CoreFixture.h"
#include "core/JsonRecord.h"
#include "core/ProtectedText.h"
#include "core/SaveManager.h"
#include "engine/Paths.h"
#include "support/TempFolder.h"

namespace {

// Runs SaveManager against a temporary saves folder and checks both its records in memory and the
// exact files on disk. A test prepares globals and files first, because adding the manager loads
// the device, account time and camera records at once; settings and mails wait for their own load
// call, and card sets load on first use. Destroying one manager and adding another plays a
// restart, so what the second holds came from disk. The server id at load time picks the file
// name, as in Saved7.data, and later saves stay with that file.
class SaveManagerTest : public CoreTest {
protected:
    std::string Saved(const std::string& name) { return ReadFile(persistent.File(name)); }
    // Parsed as ordered_json because it keeps members in file order; the plain json type sorts its
    // keys, which would make the order checks built on Members meaningless.
    nlohmann::ordered_json Json(const std::string& name) { return nlohmann::ordered_json::parse(Saved(name)); }
    std::vector<std::string> Members(const std::string& name) {
        std::vector<std::string> keys;
        // The document needs a name: items() only refers to it, so before C++23 looping over
        // Json(name).items() would walk a temporary that is already destroyed.
        const nlohmann::ordered_json doc = Json(name);
        for (const auto& [key, value] : doc.items()) keys.push_back(key);
        return keys;
    }
};

TEST_F(SaveManagerTest, FirstStartWritesTheDeviceTheAccountTimeAndTheCameraWithDefaults) {
    // These globals must be set before Add, since the first load derives the defaults from them.
    // The German system language is there to lose: the channel decides, so Language becomes ja,
    // stored as the number 11.
    Setting::ChannelType = ChannelType::Japan_Android;
    engine::SystemInfo::Current().systemLanguage = engine::SystemLanguage::German;
    engine::SystemInfo::Current().systemMemorySize = 1536;
    auto* saves = Add<SaveManager>();
    EXPECT_EQ(SaveManager::Instance, saves);

    for (const char* file : {"Device.data", "AccountTime0.data", "CameraSave.data"}) {
        // The raw bytes are read here because the mark does not show in the text from Saved: the
        // whole-text comparison of CameraSave.data below expects none.
        auto bytes = engine::Files::ReadBytes(persistent.File(file));
        ASSERT_TRUE(bytes) << file;
        EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 3), "\xEF\xBB\xBF") << file << " starts with the mark";
    }
    // Comparing vectors checks the order as well as the names, so adding, renaming or moving a
    // member of the device record means changing this list too.
    EXPECT_EQ(Members("Device.data"),
              (std::vector<std::string>{"ServerId", "RateStar", "QualityLevel", "NoticeDay", "Language", "AutoQuality",
                                        "IsFringe", "AccountSwitch", "SwitchName", "SwitchUid", "SwitchToken",
                                        "IsAdsOn", "BrevikAccount", "BrevikPwd", "IsChangePwd"}));
    EXPECT_EQ(Json("Device.data")["Language"], 11) << "the Japanese channels default to ja";
    EXPECT_EQ(Json("Device.data")["QualityLevel"], 2) << "1536 MB measures Medium";
    EXPECT_EQ(saves->m_device.QualityLevel, 2);
    EXPECT_EQ(Setting::Language, LanguageType::ja);
    EXPECT_EQ(Json("AccountTime0.data"), nlohmann::ordered_json::parse(R"({"Time":0})"));
    EXPECT_EQ(
        Saved("CameraSave.data"),
        R"({"Big":20.0,"Small":110.0,"Mid":75.0,"ZoomDampening":4.0,"BattleZoomDampening":8.0,"BattleRotationDampening":4.0})");
    EXPECT_FALSE(engine::Files::Exists(persistent.File("Saved0.data")))
        << "the per-server settings wait for LoadSetting";

    saves->LoadSetting();
    EXPECT_EQ(Members("Saved0.data"),
              (std::vector<std::string>{"QuestionnaireTipsCount", "BattleMusicOn", "BattleSoundOn", "Guide",
                                        "AccountType", "LoginFB", "LoginGP", "LoginGC", "LoginTavro", "GidSave",
                                        "GstepSave", "ShareRepId", "AutoSpinPauseCondition"}));
    EXPECT_EQ(saves->m_setting.AccountType, -1);
}

TEST_F(SaveManagerTest, SavedRecordsComeBackAsTheyWereWritten) {
    {
        auto* saves = Add<SaveManager>();
        // The id is set before LoadSetting, so the settings are tied to Saved7.data. SaveDevice
        // stores the 7 as well, which is how the next manager finds the same file.
        saves->m_device.ServerId = 7;
        saves->m_device.QualityLevel = 4;
        saves->m_device.Language = LanguageType::ko;
        saves->m_device.SwitchName = "Ann";
        saves->SaveDevice();
        saves->LoadSetting();
        saves->m_setting.GstepSave = {3, 0, 5};
        saves->m_setting.BattleMusicOn = false;
        saves->Save();
        saves->rtsCameraSave.Mid = 0.1f;
        saves->SaveRtsCameraSave();
        // The first manager must be gone before the second is added, so that the values checked
        // below can come only from the files.
        engine::Object::DestroyImmediate(saves);
    }
    // The number must be written in its short float form: 0.1f widened to double would print as
    // 0.10000000149011612. The comma in the searched text proves that the number ends after 0.1.
    EXPECT_NE(Saved("CameraSave.data").find("\"Mid\":0.1,"), std::string::npos) << Saved("CameraSave.data");
    auto* again = Add<SaveManager>();
    EXPECT_EQ(again->m_device.ServerId, 7);
    EXPECT_EQ(again->m_device.QualityLevel, 4) << "a saved quality is not measured again";
    EXPECT_EQ(again->m_device.Language, LanguageType::ko);
    EXPECT_EQ(again->m_device.SwitchName, "Ann");
    EXPECT_FLOAT_EQ(again->rtsCameraSave.Mid, 0.1f);
    again->LoadSetting();
    EXPECT_EQ(again->m_setting.GstepSave, (std::vector<int32_t>{3, 0, 5}));
    EXPECT_FALSE(again->m_setting.BattleMusicOn);
    EXPECT_TRUE(engine::Files::Exists(persistent.File("Saved7.data")));
    // The first start had server 0 when it loaded the account time. This file exists because the
    // second start read ServerId 7 from Device.data before choosing the account time file.
    EXPECT_TRUE(engine::Files::Exists(persistent.File("AccountTime7.data")));
}

TEST_F(SaveManagerTest, AFileThatIsNotItsRecordIsKeptAsCorruptAndReplacedByDefaults) {
    // One fault per text: broken syntax, an array instead of an object, a string for a number, a
    // number too large, a fraction for an integer, an unknown language and a number for a bool.
    // 4294967296 is 2^32, which cut to 32 bits would quietly turn into 0, the default server.
    const std::vector<std::string> broken = {
        "{not json",
        "[1, 2]",
        R"({"ServerId": "three"})",
        R"({"ServerId": 4294967296})",
        R"({"QualityLevel": 2.5})",
        R"({"Language": 99})",
        R"({"AutoQuality": 1})",
    };
    for (const std::string& text : broken) {
        SCOPED_TRACE(text);
        // Each round needs the plain .corrupt name taken and .corrupt.2 free, so that the new copy
        // has to take the second name. Without this removal the copy left by the previous round
        // would still hold it.
        std::filesystem::remove(persistent.File("Device.data.corrupt.2"));
        WriteFile(persistent.File("Device.data.corrupt"), std::string_view("an older one"));
        WriteFile(persistent.File("Device.data"), std::string_view(text));
        // The capture has to exist before Add, because the file is read, moved aside and reported
        // while the manager is being added.
        base::LogCapture log;
        auto* saves = Add<SaveManager>();
        EXPECT_TRUE(log.Contains("Device.data is not a valid save"));
        EXPECT_TRUE(log.Contains("kept as Device.data.corrupt.2"));
        EXPECT_EQ(Saved("Device.data.corrupt"), "an older one") << "an older copy is never replaced";
        EXPECT_EQ(Saved("Device.data.corrupt.2"), text);
        EXPECT_EQ(saves->m_device.ServerId, 0);
        EXPECT_TRUE(saves->m_device.AutoQuality);
        EXPECT_EQ(Json("Device.data")["ServerId"], 0) << "defaults are written in its place";
        engine::Object::DestroyImmediate(saves);
    }
    // Past the read limit the file cannot be read at all: it is kept all the same.
    {
        // One byte more than 16 MiB, 16777217 in all. Spaces are enough, since the size alone
        // stops the read; the kept copy is compared by size to show that nothing was cut off.
        const std::string huge((size_t{16} << 20) + 1, ' ');
        std::filesystem::remove(persistent.File("Device.data.corrupt"));
        WriteFile(persistent.File("Device.data"), std::string_view(huge));
        base::LogCapture log;
        auto* saves = Add<SaveManager>();
        EXPECT_TRUE(log.Contains("Device.data is not a valid save (it cannot be read)"));
        EXPECT_EQ(Saved("Device.data.corrupt").size(), huge.size());
        EXPECT_EQ(Json("Device.data")["ServerId"], 0);
        engine::Object::DestroyImmediate(saves);
    }
    // Members it does not know, and missing ones, are not faults.
    WriteFile(persistent.File("Device.data"), std::string_view(R"({"ServerId": 3, "Unknown": [1]})"));
    auto* saves = Add<SaveManager>();
    EXPECT_EQ(saves->m_device.ServerId, 3);
    // IsAdsOn is not in the file, so it keeps its default of true; a missing bool must not come
    // back as false.
    EXPECT_TRUE(saves->m_device.IsAdsOn);
}

TEST_F(SaveManagerTest, PerServerRecordsAreWrittenUnderTheServerTheyWereLoadedFor) {
    auto* saves = Add<SaveManager>();
    saves->m_device.ServerId = 1;
    saves->LoadSetting();
    saves->LoadMails();
    saves->m_setting.Guide = "server one";
    // The server changes between load and save. The saves below must still go to server 1,
    // otherwise the settings and mails of one server would be written over those of another.
    saves->m_device.ServerId = 2;
    saves->Save();
    saves->SaveMails();
    // The account time was loaded when the manager was added, while the id was still 0, so it
    // belongs to AccountTime0.data even though the id has since been 1 and 2.
    saves->settingData.Time = 1;
    saves->SaveSettingData();
    EXPECT_EQ(Json("Saved1.data")["Guide"], "server one");
    EXPECT_FALSE(engine::Files::Exists(persistent.File("Saved2.data")));
    EXPECT_FALSE(engine::Files::Exists(persistent.File("Mail2.data")));
    EXPECT_EQ(Json("AccountTime0.data")["Time"], 1) << "the account time was loaded for server 0";
}

// Keeps received mails as id to title. Adding an id again replaces its title, so the final map
// shows which entry of a repeated id was delivered, and entries placed there beforehand show
// whether loading disturbs them.
class MailBox : public SavedMailReceiver {
public:
    bool HasMail(const std::string& id) const override { return mails.count(id) > 0; }
    void AddSavedMail(const MailSave& mail) override { mails[mail.id] = mail.title; }
    std::map<std::string, std::string> mails;
};

TEST_F(SaveManagerTest, LoadingMailsKeepsTheLastOfAnIdAndDropsExpiredOnes) {
    // With the clock at 1000, b (999) has expired, and so has c (1000), because a mail is already
    // expired at its exact time. Of the two a entries the later wins. The last d expired at 10, so
    // d disappears although its earlier entry ran until 2000: repeated ids are settled before
    // expiry is checked.
    GameTime::SetGameSystemTime(1000);
    WriteFile(persistent.File("Mail0.data"), std::string_view(R"({"mails": [
        {"id": "a", "title": "first a", "expirets": 5000},
        {"id": "b", "title": "old b", "expirets": 999},
        {"id": "c", "title": "expired c", "expirets": 1000},
        {"id": "a", "title": "second a", "expirets": 5000},
        {"id": "d", "title": "d", "expirets": 2000},
        {"id": "d", "title": "expired d", "expirets": 10}]})"));
    auto* saves = Add<SaveManager>();
    MailBox box;
    box.mails["x"] = "already there";
    saves->mailReceiver = &box;
    saves->LoadMails();
    ASSERT_EQ(saves->m_mails.mails.size(), 1u);
    EXPECT_EQ(saves->m_mails.mails[0].title, "second a");
    EXPECT_EQ(box.mails, (std::map<std::string, std::string>{{"a", "second a"}, {"x", "already there"}}));
    EXPECT_NE(Saved("Mail0.data").find("expired c"), std::string::npos) << "the pruned list waits for SaveMails";

    // Emptying the list makes a second read visible: the file still holds all six entries, so a
    // repeated load would bring "second a" back. SaveMails then writes the empty list over them.
    saves->m_mails.mails.clear();
    saves->LoadMails();
    EXPECT_TRUE(saves->m_mails.mails.empty()) << "mails load once per start";
    saves->SaveMails();
    EXPECT_EQ(Json("Mail0.data"), nlohmann::ordered_json::parse(R"({"mails": []})"));
}

TEST_F(SaveManagerTest, AServerTextThatIsNotUtf8IsSavedWithTheBadSequenceReplaced) {
    // A mail title cut inside a character, as a server can send it: writing the mail file threw
    // out of the save and ended the client.
    auto* saves = Add<SaveManager>();
    // Loading comes first because it ties the mail list to its server, here 0, and so to the
    // Mail0.data read below.
    saves->LoadMails();
    MailSave mail;
    mail.id = "m";
    // In UTF-8 the byte E7 opens a three-byte character, but the letter i cannot continue one, so
    // the sequence is invalid. By default nlohmann's dump throws on such text.
    mail.title =
        "A \xe7"
        "ift";
    mail.expirets = 5000;
    saves->m_mails.mails.push_back(mail);
    saves->SaveMails();
    const std::string title = Json("Mail0.data")["mails"][0]["title"];
    // EF BF BD is U+FFFD, the replacement character. Checking only the start and the end leaves
    // open how many of them stand in for the bad sequence, while the text around it must survive.
    EXPECT_TRUE(title.starts_with("A \xef\xbf\xbd")) << title;
    EXPECT_TRUE(title.ends_with("ift")) << title;
}

TEST_F(SaveManagerTest, AMissingMailFileIsWrittenEmpty) {
    auto* saves = Add<SaveManager>();
    // Started after Add, so the captured message can come only from LoadMails. A missing mail file
    // is no error: the empty list is written during the load, without a call to SaveMails.
    base::LogCapture log;
    saves->LoadMails();
    EXPECT_TRUE(log.Contains("fileContent is empty"));
    EXPECT_EQ(Json("Mail0.data"), nlohmann::ordered_json::parse(R"({"mails": []})"));
}

TEST_F(SaveManagerTest, EndlessCardSetsFollowTheReplayVersion) {
    Setting::repVersion = "7";
    WriteFile(persistent.File("CardSet0.data"),
              std::string_view(R"({"version": "6", "CardSet": {"301": {"heros": [1], "towers": [2]}}})"));
    auto* saves = Add<SaveManager>();
    // This first Get also loads the file. Version 6 does not match the running 7, so the sets are
    // dropped and the file is rewritten under version 7 before the call returns.
    EXPECT_EQ(saves->GetEndlessCardSet(301), std::nullopt) << "a set of another version is dropped";
    EXPECT_EQ(Json("CardSet0.data"), nlohmann::ordered_json::parse(R"({"version": "7", "CardSet": {}})"));
    saves->SetEndlessCardSet(301, CardSetSave{{1001, 1002}, {1, 4}});
    std::optional<CardSetSave> set = saves->GetEndlessCardSet(301);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->heros, (std::vector<int32_t>{1001, 1002}));
    EXPECT_EQ(set->towers, (std::vector<int32_t>{1, 4}));
    EXPECT_EQ(saves->GetEndlessCardSet(302), std::nullopt);
    // JSON member names are strings, so set 301 is stored under "301". SetEndlessCardSet writes
    // the file itself; no separate save call is needed.
    EXPECT_EQ(Json("CardSet0.data")["CardSet"]["301"]["heros"], nlohmann::ordered_json::parse("[1001, 1002]"));
}

TEST_F(SaveManagerTest, ACardSetStoredBeforeTheFirstLoadKeepsTheSavedOnes) {
    WriteFile(persistent.File("CardSet0.data"),
              std::string_view(R"({"version": "0", "CardSet": {"301": {"heros": [1], "towers": [2]}}})"));
    auto* saves = Add<SaveManager>();
    // Set has to load the file before it stores. Writing only what is in memory would leave 302
    // alone in the file and lose 301; the count of 2 at the end checks the file itself.
    saves->SetEndlessCardSet(302, CardSetSave{{5}, {6}});
    EXPECT_TRUE(saves->GetEndlessCardSet(301)) << "the saved set survives";
    EXPECT_TRUE(saves->GetEndlessCardSet(302));
    EXPECT_EQ(Json("CardSet0.data")["CardSet"].size(), 2u);
}

TEST_F(SaveManagerTest, CredentialsNeverReachTheDiskInTheClear) {
    {
        auto* saves = Add<SaveManager>();
        saves->m_device.SwitchToken = "token-123";
        saves->m_device.BrevikPwd = "hunter2";
        saves->SaveDevice();
        engine::Object::DestroyImmediate(saves);
    }
    const std::string text = Saved("Device.data");
    EXPECT_EQ(text.find("token-123"), std::string::npos);
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
    EXPECT_TRUE(Json("Device.data")["SwitchToken"].get<std::string>().starts_with("protected:v1:"));
    // The key lives in its own owner-only folder, not among the saves.
    const std::string keyFile = KeyStore::Folder() + "/save.key";
    struct stat info {};
    ASSERT_EQ(::stat(keyFile.c_str(), &info), 0);
    // The mask removes the file type bits and leaves the permissions: 0600 lets only the owner
    // read and write the key, and 0700 lets only the owner enter its folder.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(KeyStore::Folder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    for (const auto& entry : std::filesystem::directory_iterator(persistent.Path()))
        EXPECT_EQ(entry.path().filename().string().find("key"), std::string::npos) << entry.path();

    auto* again = Add<SaveManager>();
    EXPECT_EQ(again->m_device.SwitchToken, "token-123");
    EXPECT_EQ(again->m_device.BrevikPwd, "hunter2");
}

// A client whose saves folder is a test's temporary folder makes the key store's folder beside it;
// both go with the folder. Before, every booted-client test left a "<folder>.keys" with a key.
TEST_F(SaveManagerTest, TheKeyFolderBesideATestsSavesFolderGoesWithIt) {
    // Declared outside the block because the paths are checked after the TempFolder, whose
    // destructor removes the folders, has gone.
    std::string saves, keyFolder;
    {
        testsupport::TempFolder folder;
        engine::Paths::SetPersistentDataPath(folder.Path());
        engine::Paths::SetProtectedStoragePath("");
        // The key store has to be reset after the paths change, so that Protect creates its key
        // beside this folder and not in the fixture's store.
        KeyStore::Reset();
        ASSERT_TRUE(ProtectedText::Protect("token-123", "SwitchToken"));
        saves = folder.Path();
        keyFolder = KeyStore::Folder();
        EXPECT_EQ(keyFolder, saves + ".keys");
        EXPECT_TRUE(std::filesystem::exists(keyFolder + "/save.key"));
    }
    EXPECT_FALSE(std::filesystem::exists(saves));
    EXPECT_FALSE(std::filesystem::exists(keyFolder));
    // Puts the fixture's folders back, since the paths still point at deleted ones, and resets the
    // key store so that it does not go on using the removed key.
    engine::Paths::SetPersistentDataPath(persistent.Path());
    engine::Paths::SetProtectedStoragePath(keys.Path() + "/store");
    KeyStore::Reset();
}

TEST_F(SaveManagerTest, APlainCredentialOfAnOlderSaveIsReadAndRewrittenProtected) {
    WriteFile(persistent.File("Device.data"),
              std::string_view(R"({"ServerId": 2, "QualityLevel": 3, "SwitchToken": "plain-token", "BrevikPwd": ""})"));
    auto* saves = Add<SaveManager>();
    // The stored token lacks the protected:v1: prefix and is taken as it stands. Loading then
    // writes the record back in protected form, with no call to SaveDevice.
    EXPECT_EQ(saves->m_device.SwitchToken, "plain-token");
    EXPECT_EQ(Saved("Device.data").find("plain-token"), std::string::npos) << "rewritten at once";
    EXPECT_EQ(Json("Device.data")["BrevikPwd"], "") << "an empty credential stays empty";
}

TEST_F(SaveManagerTest, AProtectedValueOpensOnlyWithItsKeyAndItsField) {
    base::Result<std::string> sealed = ProtectedText::Protect("secret", "SwitchToken");
    ASSERT_TRUE(sealed) << sealed.Error();
    // The field name is part of what opens the value: the same text and key succeed for
    // SwitchToken and fail for BrevikPwd, so a value cannot be swapped between members of the
    // save.
    EXPECT_EQ(*ProtectedText::Unprotect(*sealed, "SwitchToken"), "secret");
    EXPECT_NE(*sealed, *ProtectedText::Protect("secret", "SwitchToken")) << "a fresh nonce each time";
    EXPECT_FALSE(ProtectedText::Unprotect(*sealed, "BrevikPwd")) << "moved to another field";
    std::string tampered = *sealed;
    // Choosing the new letter by the old one guarantees a real change: an A becomes B, anything
    // else becomes A. A fixed letter could match the one already there and leave the text intact.
    tampered[tampered.size() - 6] = tampered[tampered.size() - 6] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(ProtectedText::Unprotect(tampered, "SwitchToken"));
    EXPECT_FALSE(ProtectedText::Unprotect("protected:v1:!!", "SwitchToken"));

    // A save whose key is gone (another device) loses the credential, not the rest.
    WriteFile(persistent.File("Device.data"),
              std::string_view(R"({"ServerId": 5, "QualityLevel": 3, "SwitchToken": ")" + *sealed + "\"}"));
    // The value was sealed with the key in the earlier folder, so moving the storage path before
    // the load puts that key out of reach.
    engine::Paths::SetProtectedStoragePath(keys.Path() + "/other");
    base::LogCapture log;
    auto* saves = Add<SaveManager>();
    EXPECT_EQ(saves->m_device.ServerId, 5);
    // Only this member is emptied. Unlike a file of the wrong shape, the record is not replaced by
    // defaults, so ServerId stays 5, and the log names the field without showing its content.
    EXPECT_EQ(saves->m_device.SwitchToken, "");
    EXPECT_TRUE(log.Contains("Cannot read the protected SwitchToken"));
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("secret"), std::string::npos) << line.text;
}

}  // namespace
