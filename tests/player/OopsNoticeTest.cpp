// The server's error notice over the real connection: a client booted against the local test game
// server uploads its logs to a local object store, then shows the notice; also when the
// persistent folder refuses the zips; a notice without a body uploads only. No secret of the
// storage account stands in any log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/Log.h"
#include "core/Setting.h"
#include "core/ui/UIManager.h"
#include "engine/Paths.h"
#include "net/login/AccountSystem.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/account.h"
#include "services/ChannelSdks.h"
#include "services/log/AliyunOssController.h"
#include "support/LocalObjectStore.h"
#include "support/SecrecyCheck.h"
#include "support/screens/ScreenKit.h"

namespace {

constexpr const char* kKeyId = "KEYIDnotice0123456789";
constexpr const char* kSecret = "SECRETnotice0123456789abcdefgh";

TEST(OopsNoticeTest, TheNoticeUploadsTheLogsThenShowsItselfEvenWhenTheZipsAreRefused) {
    testsupport::LocalObjectStore store;
    store.Account(kKeyId, kSecret);
    AliyunOssController::KelpraAccoutInfo = {store.server.BaseUrl(), kKeyId, kSecret, "logs"};
    testsupport::SecrecyCheck secrecy({kKeyId, kSecret});
    SdkTrace trace;
    {
        testsupport::ScreenKit kit;
        Setting::CloseGuide = true;
        ASSERT_TRUE(kit.Boot()) << kit.BootError();
        const std::string sid = kit.RequestsOf().back().sid;
        const std::string folder = engine::Paths::PersistentDataPath();
        const std::string uid = AccountSystem::s_uid();
        ASSERT_FALSE(uid.empty());
        kit.Step();

        SprotoType::OopsNotify::request oops;
        oops.code("E-1042");
        ASSERT_TRUE(kit.game().Push(sid, SprotoType::OopsNotify::Tag, &oops));
        ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::WinOops); }));
        EXPECT_EQ(kit.TextOf("WinOops/Content"), "E-1042");
        // The run log, the day's item log (the load's gains) and the client log went up.
        const auto objects = store.Objects();
        ASSERT_EQ(objects.size(), 3u);
        const std::string date = PlayerSystem::Instance->m_loginDate;
        const std::string itemLog = EngineLogCapture::ItemLogName();
        const std::string clientLog = AliyunOssController::LogFileName();
        EXPECT_EQ(objects[0].first,
                  "/logs/" + date + "/" + uid + "_templogs_" + PlayerSystem::Instance->m_loginTime + ".zip");
        EXPECT_EQ(objects[1].first,
                  "/logs/" + date + "/" + uid + "_" + itemLog.substr(0, itemLog.size() - 4) + "_.zip");
        EXPECT_EQ(objects[2].first, "/logs/Lan/0/" + date + "/" + clientLog.substr(0, clientLog.size() - 4) + ".zip");
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + AliyunOssController::LogFileName()));
        UIManager::Close(UIPanel::WinOops);
        kit.Step();

        // Folders where the zips would go: nothing is put, the notice shows all the same.
        std::filesystem::create_directory(folder + "/templogs.zip");
        const std::string name = AliyunOssController::LogFileName();
        std::filesystem::create_directory(folder + "/" + name.substr(0, name.size() - 4) + ".zip");
        base::LogCapture log;
        oops.code("E-7");
        ASSERT_TRUE(kit.game().Push(sid, SprotoType::OopsNotify::Tag, &oops));
        ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::WinOops); }));
        EXPECT_EQ(kit.TextOf("WinOops/Content"), "E-7");
        EXPECT_TRUE(log.Contains("zip result = False"));
        EXPECT_EQ(store.Objects().size(), 3u);
        UIManager::Close(UIPanel::WinOops);
        kit.Step();

        // Without a body: the upload alone.
        log.Clear();
        ASSERT_TRUE(kit.game().Push(sid, SprotoType::OopsNotify::Tag, nullptr));
        ASSERT_TRUE(kit.StepUntil([&] { return log.Contains("uploadLogFile : templogs.txt"); }));
        for (int i = 0; i < 5; ++i) kit.Step();
        EXPECT_FALSE(UIManager::IsOpened(UIPanel::WinOops));
        kit.Step();
        secrecy.AddLines(trace.Lines(), "SdkTrace");
        EXPECT_EQ(secrecy.Leaks(folder), std::vector<std::string>{});
        EXPECT_FALSE(secrecy.LogFilesIn(folder).empty());
    }
    AliyunOssController::KelpraAccoutInfo = {};
}

}  // namespace
