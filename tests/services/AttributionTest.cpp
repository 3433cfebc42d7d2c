/*
 * Checks when an attribution event is reported and to whom. An event given to AppsFlyerHandle can
 * go two ways: through NetManager to the game server, caught here by a sink, and to the AppsFlyer
 * SDK, whose calls are read from a trace. DeviceAFDic, the handle's map of reported names, decides
 * whether a name may go out again, and the server's own record is merged into it. The fixture
 * connects these parts, and the tests compare both outputs and the map after each step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "core/ChannelType.h"
#include "core/CoreFixture.h"
#include "core/Setting.h"
#include "engine/SystemInfo.h"
#include "museum/MuseumSystem.h"
#include "net/NetManager.h"
#include "protocol/meta/sdk.h"
#include "protocol/player/museum.h"
#include "services/AppsFlyerHandle.h"
#include "services/sdk/SdkTrace.h"

namespace {

// What reached the network client, decoded back by the codec: "key=val" per 1551, "fetch" per
// 1550, each with the device checked.
class AttributionSink : public NetSendSink {
public:
    std::vector<std::string> sent;
    void SendToServer(const sproto::SprotoTypeBase* request, int32_t tag) override {
        // The request is encoded and decoded again, so the tests see what would travel over the
        // wire; a field lost in the encoding shows up here.
        const std::vector<uint8_t> bytes = request->encode();
        const std::string& device = engine::SystemInfo::Current().deviceUniqueIdentifier;
        if (tag == SprotoType::SetAppsFlyerEvent::Tag) {
            const SprotoType::SetAppsFlyerEvent::request back(bytes);
            EXPECT_EQ(back.device(), device);
            sent.push_back(back.key() + "=" + back.val());
        } else if (tag == SprotoType::GetAppsFlyerEvents::Tag) {
            EXPECT_EQ(SprotoType::GetAppsFlyerEvents::request(bytes).device(), device);
            sent.push_back("fetch");
        }
    }
    bool IsSendCacheEmpty() const override { return true; }
};

class Attribution : public CoreTest {
protected:
    // The device id is set before any event, since the sink compares it with the one in every
    // request it decodes. The Museum record is created here because Level writes through it.
    Attribution() {
        engine::SystemInfo::Current().deviceUniqueIdentifier = "device-7";
        net = Add<NetManager>();
        net->SetSink(&sink);
        museum = Add<MuseumSystem>();
        museum->museum = std::make_shared<SprotoType::player::Museum>();
        flyer = Add<AppsFlyerHandle>();
    }
    // sink is a member and is destroyed before the CoreTest part of the object, so NetManager has
    // to let go of it first.
    ~Attribution() override { net->SetSink(nullptr); }

    void Level(int64_t level) { museum->museum->level(level); }
    // The rich events the SDK got.
    std::vector<std::string> Tracked() const {
        std::vector<std::string> lines;
        for (const std::string& line : trace.Lines())
            if (line.rfind("AppsFlyer.trackEvent(", 0) == 0) lines.push_back(line);
        return lines;
    }

    SdkTrace trace;
    AttributionSink sink;
    NetManager* net = nullptr;
    MuseumSystem* museum = nullptr;
    AppsFlyerHandle* flyer = nullptr;
};

using Strings = std::vector<std::string>;

// Three rules are shown: af_first_purchase goes out once, af_clear_stage every time, and
// af_level_achieved only when the level is above the stored value. An event without parameters
// reaches the SDK with its own name set to 1.
TEST_F(Attribution, EachClassOfNameIsAdmittedByItsOwnRule) {
    flyer->AddAppsflyEvent("af_first_purchase");
    flyer->AddAppsflyEvent("af_first_purchase");
    for (int i = 0; i < 3; ++i) flyer->AddAppsflyEvent("af_clear_stage");
    EXPECT_EQ(sink.sent, (Strings{"af_first_purchase=1", "af_clear_stage=1", "af_clear_stage=1", "af_clear_stage=1"}));
    EXPECT_EQ(Tracked(), (Strings{"AppsFlyer.trackEvent(af_first_purchase(af_first_purchase=1))",
                                  "AppsFlyer.trackEvent(af_clear_stage(af_clear_stage=1))",
                                  "AppsFlyer.trackEvent(af_clear_stage(af_clear_stage=1))",
                                  "AppsFlyer.trackEvent(af_clear_stage(af_clear_stage=1))"}));
    EXPECT_FALSE(flyer->DeviceAFDic.contains("af_clear_stage")) << "repeatable names are never kept";

    sink.sent.clear();
    // Level 3 sends and stores 1. Level 5 is above 1, so 5 is sent and stored; the repeat at 5 and
    // the later 4 are not above 5 and send nothing.
    Level(3);
    flyer->AddAppsflyEvent("af_level_achieved");
    EXPECT_EQ(flyer->DeviceAFDic.at("af_level_achieved"), 1) << "the first report stores 1, whatever the level";
    Level(5);
    flyer->AddAppsflyEvent("af_level_achieved");
    flyer->AddAppsflyEvent("af_level_achieved");
    Level(4);
    flyer->AddAppsflyEvent("af_level_achieved");
    EXPECT_EQ(sink.sent, (Strings{"af_level_achieved=1", "af_level_achieved=5"}));
    EXPECT_EQ(flyer->DeviceAFDic.at("af_level_achieved"), 5);
}

TEST_F(Attribution, ParametersReachTheSdkAsGivenAndARepeatableNameTheServerListedSendsItsValue) {
    SprotoType::GetAppsFlyerEvents::response reply;
    reply.mutable_events().insert_or_assign(
        "af_login",
        std::make_shared<SprotoType::AppsFlyerEvent>(SprotoType::AppsFlyerEvent::Values{.key = "af_login", .val = 4}));
    // The merge puts af_login into the map with 4. The name may still be repeated, but the server
    // now gets this 4 in place of the usual 1, while the SDK gets just the caller's uid.
    flyer->SC_GetDeviceAfDic(reply);
    flyer->AddAppsflyEvent("af_login", {{"uid", "42"}});
    EXPECT_EQ(sink.sent, (Strings{"af_login=4"}));
    EXPECT_EQ(Tracked(), (Strings{"AppsFlyer.trackEvent(af_login(uid=42))"}));
    EXPECT_EQ(flyer->events, (Strings{"af_login(uid=42)"}));
}

TEST_F(Attribution, TheServersRecordIsMergedWithoutOverwritingWhatTheMapHolds) {
    // Puts the name into the map with 1 before any reply comes, so that the server's 9 for it
    // below meets a key already held.
    flyer->AddAppsflyEvent("af_clear_chapter1");
    base::LogCapture log;
    SprotoType::GetAppsFlyerEvents::response empty;
    flyer->SC_GetDeviceAfDic(empty);
    EXPECT_TRUE(log.Contains("没有AF信息"));

    SprotoType::GetAppsFlyerEvents::response reply;
    auto entry = [&](const std::string& key, int64_t val) {
        reply.mutable_events().insert_or_assign(key, std::make_shared<SprotoType::AppsFlyerEvent>(
                                                         SprotoType::AppsFlyerEvent::Values{.key = key, .val = val}));
    };
    entry("af_clear_chapter1", 9);
    // This is 4294967296 + 6 = 4294967302. The map keeps only the low 32 bits, 6, while the log
    // shows the full number.
    entry("af_level_achieved", (int64_t{1} << 32) + 6);
    entry("af_complete_registration", 1);
    flyer->SC_GetDeviceAfDic(reply);
    EXPECT_EQ(flyer->DeviceAFDic.at("af_clear_chapter1"), 1) << "a held key keeps the map's value";
    EXPECT_EQ(flyer->DeviceAFDic.at("af_level_achieved"), 6) << "the low 32 bits";
    EXPECT_TRUE(log.Contains("af_level_achieved:4294967302"));

    // The first event of this test is still in the list and has to go before the check. After the
    // merge the registration is already held, and level 6 is not above the stored 6, so neither is
    // sent.
    sink.sent.clear();
    flyer->AddAppsflyEvent("af_complete_registration");
    Level(6);
    flyer->AddAppsflyEvent("af_level_achieved");
    EXPECT_EQ(sink.sent, Strings{}) << "both were reported from this device before";
}

TEST_F(Attribution, WithoutANetworkClientOnlyTheSdkAndTheMapChange) {
    // With no sink, neither the event nor the request for the server's record goes out, yet the
    // name is still entered in the map.
    net->SetSink(nullptr);
    flyer->AddAppsflyEvent("af_tutorial_newquest", {{"excute_id", "6"}});
    flyer->CS_GetDeviceAfDic();
    EXPECT_EQ(sink.sent, Strings{});
    EXPECT_EQ(Tracked(), (Strings{"AppsFlyer.trackEvent(af_tutorial_newquest(excute_id=6))"}));
    EXPECT_TRUE(flyer->DeviceAFDic.contains("af_tutorial_newquest"));
}

TEST_F(Attribution, TheFirstStartSetsTheSdkUpWithTheConversionDataOnThePublisherChannelsOnly) {
    for (const ChannelType channel : {ChannelType::Tavro_Android, ChannelType::Lan}) {
        SCOPED_TRACE(static_cast<int>(channel));
        Setting::ChannelType = channel;
        // Without this, the calls traced for the first channel would still be there for Lan, where
        // no SDK call at all is expected.
        trace.Clear();
        flyer->Init();
        const Strings lines = trace.Lines();
        const bool asked = std::find(lines.begin(), lines.end(), "AppsFlyer.getConversionData()") != lines.end();
        EXPECT_EQ(asked, channel == ChannelType::Tavro_Android);
        EXPECT_EQ(lines.empty(), channel == ChannelType::Lan);
    }
    trace.Clear();
    // The channel is still Lan from the last turn of the loop, and the token is passed on even so.
    // The trace shows "***" in its place, so the token does not appear in the recorded lines.
    flyer->OnTokenReceived("push-token-secret");
    EXPECT_EQ(trace.Lines(), Strings{"AppsFlyer.updateServerUninstallToken(***)"});
}

}  // namespace
