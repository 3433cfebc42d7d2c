// The meta-game messages of the client's tag table: each tag's class and parts, the round trip of
// every part filled, the field-less requests, the reward lists, the text and log forms, and
// bytes of a newer server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/SprotoFrame.h"
#include "protocol/SprotoMessages.h"
#include "protocol/meta/account.h"
#include "protocol/meta/console.h"
#include "protocol/meta/energy.h"
#include "protocol/meta/guide.h"
#include "protocol/meta/items.h"
#include "protocol/meta/mail.h"
#include "protocol/meta/museum.h"
#include "protocol/meta/notice.h"
#include "protocol/meta/profile.h"
#include "protocol/meta/sdk.h"
#include "protocol/meta/shop.h"
#include "protocol/meta/social.h"
#include "protocol/meta/tasks.h"
#include "protocol/meta/techs.h"
#include "tests/protocol/PlayerFixture.h"
#include "tests/protocol/schema/newer.h"

namespace {

using player_fixture::MakeFull;

// Both: request and response. Request: sent, not answered. Push: the server sends the request
// part. Answer: only the response is declared (its request joins with its sender).
enum class Kind { Both, Request, Push, Answer };

template <class Part>
void CheckPart(const sproto::MessagePart& info, const std::string& where) {
    SCOPED_TRACE(where);
    ASSERT_TRUE(info.exists);
    ASSERT_NE(info.make, nullptr);
    ASSERT_NE(info.log, nullptr);
    EXPECT_EQ(info.hasFields, Part::max_field_count > 0);
    for (int64_t seed : {0, 5}) {
        Part full = MakeFull<Part>(seed);
        std::vector<uint8_t> bytes = full.encode();
        std::unique_ptr<sproto::SprotoTypeBase> made = info.make(bytes);
        ASSERT_NE(dynamic_cast<Part*>(made.get()), nullptr);
        EXPECT_EQ(made->encode(), bytes);
        EXPECT_EQ(made->ToString(), full.ToString());
        EXPECT_EQ(info.log(*made), full.LogForm());
    }
    std::unique_ptr<sproto::SprotoTypeBase> empty = info.make(Part().encode());
    EXPECT_EQ(empty->ToString(), "{}");
}

template <class M>
void CheckMessage(const sproto::MessageInfo& info, Kind kind) {
    std::string where = std::string(info.name) + " " + std::to_string(info.tag);
    EXPECT_EQ(M::Tag, info.tag) << where;
    constexpr bool hasRequest = requires { typename M::request; };
    constexpr bool hasResponse = requires { typename M::response; };
    EXPECT_EQ(hasRequest, kind != Kind::Answer) << where;
    EXPECT_EQ(hasResponse, kind == Kind::Both || kind == Kind::Answer) << where;
    if constexpr (hasRequest) {
        CheckPart<typename M::request>(info.request, where + " request");
    } else {
        EXPECT_FALSE(info.request.exists) << where;
    }
    if constexpr (hasResponse) {
        CheckPart<typename M::response>(info.response, where + " response");
    } else {
        EXPECT_FALSE(info.response.exists) << where;
        EXPECT_EQ(info.response.make, nullptr) << where;
    }
}

struct Row {
    int tag;
    std::string_view name;
    Kind kind;
    void (*check)(const sproto::MessageInfo&, Kind);
};

#define ROW(tag, Name, kind) \
    { tag, #Name, Kind::kind, &CheckMessage<SprotoType::Name> }

const Row kRows[] = {
    ROW(1, CheckVersion, Both),
    ROW(2, Login, Both),
    ROW(3, CreateAccount, Both),
    ROW(4, Bind, Both),
    ROW(5, ChangePassword, Request),
    ROW(14, SyncTime, Request),
    ROW(100, LoadPlayer, Both),
    ROW(102, RefreshCardSet, Request),
    ROW(103, UpgradeTech, Request),
    ROW(104, UpgradeAge, Request),
    ROW(105, UpgradeAgeConfirm, Request),
    ROW(106, GetFriendsInfo, Both),
    ROW(107, UseItemRename, Both),
    ROW(108, LoadMail, Both),
    ROW(109, MailNotify, Push),
    ROW(110, UpgradeTechFinish, Request),
    ROW(111, UpgradeTechNow, Request),
    ROW(112, UpgradeAgeNow, Request),
    ROW(113, UseItemExpBook, Both),
    ROW(114, UseItemChest, Both),
    ROW(115, UseItemChestRandom, Both),
    ROW(116, MailReceive, Both),
    ROW(118, AchUpdate, Both),
    ROW(119, AchReceive, Both),
    ROW(120, GetPokedex, Both),
    ROW(121, UnlockPokedex, Request),
    ROW(122, TaskUpdate, Both),
    ROW(123, TaskReceive, Both),
    ROW(124, BuyGoods, Both),
    ROW(125, ReceiveGuideReward, Request),
    ROW(127, GetPlayerInfo, Both),
    ROW(128, SignGetReward, Both),
    ROW(129, SignGetTimestamp, Both),
    ROW(130, RefreshUserInfo, Both),
    ROW(131, BindFriend, Both),
    ROW(132, GetBindReward, Both),
    ROW(133, GetBindFriendInfo, Both),
    ROW(134, ReceiveMonthlyCard, Both),
    ROW(135, IntroduceGiftNotify, Push),
    ROW(136, GuideUpdate, Request),
    ROW(137, RuneUpgrade, Both),
    ROW(138, EmbedRune, Both),
    ROW(139, ForgeWeapon, Both),
    ROW(140, UpdateHeadPortrait, Both),
    ROW(141, UpdateHeadFrame, Both),
    ROW(142, DailyTaskNotify, Push),
    ROW(143, DrawDailyTaskReward, Both),
    ROW(144, UpdateDailyTask, Both),
    ROW(145, ExchangeCode, Both),
    ROW(146, BuyBlackMarketGoods, Both),
    ROW(147, HandleRefreshBlackMarket, Both),
    ROW(148, NoticeBlackMarketRefresh, Push),
    ROW(177, NoticeCrossDay, Push),
    ROW(224, OpenRobot, Push),
    ROW(300, AdsReduceTime, Request),
    ROW(301, PayProduct, Both),
    ROW(302, PushRegister, Request),
    ROW(500, GameNotice, Both),
    ROW(501, GameTipsNotify, Push),
    ROW(1000, Ping, Both),
    ROW(1010, OopsNotify, Push),
    ROW(1020, GmDebug, Request),
    ROW(1401, MuseumActiveStatue, Request),
    ROW(1402, MuseumUpdateAchievement, Request),
    ROW(1403, MuseumFinishAchievement, Request),
    ROW(1404, MuseumUpgradeFacility, Request),
    ROW(1405, MuseumCollectSilver, Request),
    ROW(1406, MuseumTouristStart, Request),
    ROW(1407, MuseumTouristStop, Request),
    ROW(1408, MuseumPickupItem, Request),
    ROW(1409, MuseumOpenRandomChest, Both),
    ROW(1410, RegenEnergy, Both),
    ROW(1411, BuyEnergy, Both),
    ROW(1412, WatchAdsAddEnergy, Both),
    ROW(1413, ShareGame, Both),
    ROW(1414, FacebookLike, Both),
    ROW(1415, FacebookInvite, Both),
    ROW(1416, GetFacebookInviteAward, Both),
    ROW(1417, UploadFacebookUid, Request),
    ROW(1418, GetFacebookMainShareAward, Both),
    ROW(1424, CrystalBuyCoin, Both),
    ROW(1425, GetCumulativePayInfo, Both),
    ROW(1427, UpLoadExternalIp, Both),
    ROW(1428, BuyNoticeSell, Both),
    ROW(1500, ChangeHeroSkin, Both),
    ROW(1501, BuyHeroSkin, Both),
    ROW(1502, GetRuneWeaponInfo, Both),
    ROW(1503, RemoveRune, Both),
    ROW(1505, ExchangeHeroPiece, Both),
    ROW(1506, ExchangeTowerPiece, Both),
    ROW(1550, GetAppsFlyerEvents, Both),
    ROW(1551, SetAppsFlyerEvent, Request),
    ROW(1560, UpdateNewbieGuide, Request),
};

#undef ROW

TEST(MetaMessages, EveryTagHasItsClassPartsAndRoundTrip) {
    std::span<const sproto::MessageInfo> table = protocol::MessageTable();
    for (const Row& row : kRows) {
        const sproto::MessageInfo* info = sproto::FindMessage(table, row.tag);
        ASSERT_NE(info, nullptr) << row.name;
        EXPECT_EQ(info->name, row.name);
        row.check(*info, row.kind);
    }
}

TEST(MetaMessages, FieldLessRequestsTravelAsTheHeaderAlone) {
    auto check = [](auto request) {
        using R = decltype(request);
        static_assert(R::max_field_count == 0);
        SprotoType::package header;
        header.type(1);
        header.session(9);
        sproto::Frame frame = sproto::DecodeFrame(sproto::EncodeFrame(header, nullptr));
        EXPECT_FALSE(frame.HasBody());
        R read = frame.DecodeBody<R>();
        EXPECT_EQ(read.ToString(), "{}");
        EXPECT_EQ(read.encode(), R().encode());
    };
    check(SprotoType::RegenEnergy::request());
    check(SprotoType::BuyEnergy::request());
    check(SprotoType::WatchAdsAddEnergy::request());
    check(SprotoType::FacebookLike::request());
    check(SprotoType::GetFacebookMainShareAward::request());
    check(SprotoType::GetCumulativePayInfo::request());
    check(SprotoType::GetRuneWeaponInfo::request());
    for (int tag : {1410, 1411, 1412, 1414, 1418, 1425, 1502}) {
        const sproto::MessageInfo* info = sproto::FindMessage(protocol::MessageTable(), tag);
        ASSERT_NE(info, nullptr) << tag;
        EXPECT_TRUE(info->request.exists) << tag;
        EXPECT_FALSE(info->request.hasFields) << tag;
    }
}

TEST(MetaMessages, HeaderSizesOfTaggedLayouts) {
    static_assert(SprotoType::Login::request::max_field_count == 11);
    static_assert(SprotoType::GetBindReward::request::max_field_count == 4);
    static_assert(SprotoType::SignGetTimestamp::response::max_field_count == 2);
    SprotoType::SignGetTimestamp::response ts;
    ts.ts(1700000000);
    // One skip entry for tag 1, then ts.
    std::vector<uint8_t> bytes = ts.encode();
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(SprotoType::SignGetTimestamp::response(bytes).ts(), 1700000000);
}

std::shared_ptr<SprotoType::player::Item> PlayerItem(int64_t id, int64_t count) {
    auto item = std::make_shared<SprotoType::player::Item>();
    item->id(id);
    item->count(count);
    return item;
}

std::shared_ptr<SprotoType::player::Chest> Chest(int64_t id,
                                                 std::vector<std::shared_ptr<SprotoType::player::Item>> items) {
    auto chest = std::make_shared<SprotoType::player::Chest>();
    chest->id(id);
    chest->items(std::move(items));
    return chest;
}

std::string Items(const std::vector<std::shared_ptr<SprotoType::player::Item>>& items) {
    std::string s;
    for (const auto& i : items) s += std::to_string(i->id()) + "x" + std::to_string(i->count()) + " ";
    return s;
}

std::string Chests(const std::vector<std::shared_ptr<SprotoType::player::Chest>>& chests) {
    std::string s;
    for (const auto& c : chests) s += std::to_string(c->id()) + "[" + Items(c->items()) + "] ";
    return s;
}

TEST(MetaMessages, RewardListsArriveAsItemsAndChests) {
    SprotoType::TaskReceive::response task;
    task.items({PlayerItem(1001, 5), PlayerItem(1002, 3000000000LL)});
    task.chests({Chest(7, {PlayerItem(1, 1)}), Chest(8, {})});
    SprotoType::TaskReceive::response taskBack(task.encode());
    EXPECT_EQ(Items(taskBack.items()), "1001x5 1002x3000000000 ");
    EXPECT_EQ(Chests(taskBack.chests()), "7[1x1 ] 8[] ");

    SprotoType::BuyBlackMarketGoods::response market;
    market.code(0);
    market.items({PlayerItem(20, 2)});
    market.chests({Chest(9, {PlayerItem(3, 4), PlayerItem(5, 6)})});
    SprotoType::BuyBlackMarketGoods::response marketBack(market.encode());
    EXPECT_TRUE(marketBack.HasCode());
    EXPECT_EQ(Items(marketBack.items()), "20x2 ");
    EXPECT_EQ(Chests(marketBack.chests()), "9[3x4 5x6 ] ");

    SprotoType::PayProduct::response pay;
    pay.code(0);
    pay.product_id("com.game.gems_60");
    pay.items({PlayerItem(2, 60)});
    pay.chests({Chest(11, {PlayerItem(30, 1)})});
    pay.extra_items({PlayerItem(2, 6), PlayerItem(4, 1)});
    pay.is_double(true);
    pay.mutable_monthly_card_info().id(2030);
    SprotoType::PayProduct::response payBack(pay.encode());
    EXPECT_EQ(payBack.product_id(), "com.game.gems_60");
    EXPECT_EQ(Items(payBack.items()), "2x60 ");
    EXPECT_EQ(Chests(payBack.chests()), "11[30x1 ] ");
    EXPECT_EQ(Items(payBack.extra_items()), "2x6 4x1 ");
    EXPECT_TRUE(payBack.is_double());
    EXPECT_EQ(payBack.monthly_card_info()->id(), 2030);
    EXPECT_EQ(payBack.ToString(),
              "{code:0;product_id:com.game.gems_60;{id:2;count:60;};{id:11;{id:30;count:1;};};{id:2;count:6;};"
              "{id:4;count:1;};is_double:True;monthly_card_info:{id:2030;};}");

    // The order presented: its receipt is secret in the log form; the reply names the order.
    SprotoType::PayProduct::request order;
    order.product_id("com.game.gems_60");
    order.order_id("o-7");
    order.receipt("receipt:o-7:com.game.gems_60");
    EXPECT_EQ(SprotoType::PayProduct::request(order.encode()).receipt(), "receipt:o-7:com.game.gems_60");
    EXPECT_EQ(order.LogForm(), "{product_id:com.game.gems_60;order_id:o-7;receipt:***;}");
    pay.order_id("o-7");
    EXPECT_EQ(SprotoType::PayProduct::response(pay.encode()).order_id(), "o-7");
}

TEST(MetaMessages, NestedNoticeListsPrintInTheirTextForm) {
    SprotoType::GameNotice::response notice;
    auto info = std::make_shared<SprotoType::notice::NoticeInfo>();
    info->notice_id(3);
    info->notice_title("Sale");
    auto activity = std::make_shared<SprotoType::notice::ActivityInfo>();
    activity->id(1);
    activity->cur_progress(2);
    activity->gifts({PlayerItem(100, 1), PlayerItem(101, 2)});
    info->mutable_activity_info().push_back(activity);
    auto sell = std::make_shared<SprotoType::notice::NoticeSell>();
    sell->id(5);
    sell->item_price(99);
    info->mutable_notice_sell().push_back(sell);
    notice.mutable_notice_infoes().push_back(info);
    std::string expected =
        "{{notice_id:3;notice_title:Sale;{id:1;cur_progress:2;{id:100;count:1;};{id:101;count:2;};};"
        "{id:5;item_price:99;};};}";
    EXPECT_EQ(notice.ToString(), expected);
    EXPECT_EQ(SprotoType::GameNotice::response(notice.encode()).ToString(), expected);
}

TEST(MetaMessages, StringKeyedMapsPrintInWireOrder) {
    SprotoType::MailNotify::request mail;
    for (const char* id : {"m9", "m1", "m5"}) {
        auto m = std::make_shared<SprotoType::player::Mail>();
        m->mail_id(id);
        m->title(std::string("t") + id);
        mail.mutable_mails()[id] = m;
    }
    SprotoType::MailNotify::request mailBack(mail.encode());
    EXPECT_EQ(mailBack.ToString(),
              "{m9,{mail_id:m9;title:tm9;};m1,{mail_id:m1;title:tm1;};m5,{mail_id:m5;title:tm5;};}");

    SprotoType::GetAppsFlyerEvents::response events;
    for (auto [key, val] : {std::pair{"af_login", 3}, std::pair{"af_first_pay", 1}, std::pair{"af_level", 12}}) {
        auto e = std::make_shared<SprotoType::AppsFlyerEvent>();
        e->key(key);
        e->val(val);
        events.mutable_events()[key] = e;
    }
    SprotoType::GetAppsFlyerEvents::response eventsBack(events.encode());
    EXPECT_EQ(
        eventsBack.ToString(),
        "{af_login,{key:af_login;val:3;};af_first_pay,{key:af_first_pay;val:1;};af_level,{key:af_level;val:12;};}");
    EXPECT_EQ(eventsBack.events().at("af_level")->val(), 12);
}

TEST(MetaMessages, LogFormMasksEverySecretTheExactFormKeepsThem) {
    SprotoType::Login::request login;
    login.account_type(2);
    login.account_id("player@example");
    login.token("tok-123");
    login.mutable_client_info().device_id("dev-9");
    EXPECT_EQ(login.ToString(),
              "{account_type:2;account_id:player@example;token:tok-123;client_info:{device_id:dev-9;};}");
    EXPECT_EQ(login.LogForm(), "{account_type:2;account_id:player@example;token:***;client_info:{device_id:***;};}");
    const sproto::MessageInfo* info = sproto::FindMessage(protocol::MessageTable(), SprotoType::Login::Tag);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->request.log(login), login.LogForm());

    struct Case {
        std::string log;
        std::string secret;
    };
    SprotoType::Bind::request bind;
    bind.token("bind-token");
    SprotoType::ChangePassword::request change;
    change.password("hunter2");
    SprotoType::CreateAccount::response created;
    created.uid(77);
    created.check_string("check-abc");
    SprotoType::Login::response loggedIn;
    loggedIn.errcode(0);
    loggedIn.password("pw-xyz");
    const Case cases[] = {
        {bind.LogForm(), "bind-token"},
        {change.LogForm(), "hunter2"},
        {created.LogForm(), "check-abc"},
        {loggedIn.LogForm(), "pw-xyz"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.log.find(c.secret), std::string::npos) << c.log;
        EXPECT_NE(c.log.find(":***;"), std::string::npos) << c.log;
    }
    EXPECT_EQ(created.LogForm(), "{uid:77;check_string:***;}");
    EXPECT_EQ(created.ToString(), "{uid:77;check_string:check-abc;}");
    // A record without a secret logs its text form.
    SprotoType::ExchangeCode::request code;
    code.cdkey("GIFT2024");
    EXPECT_EQ(code.LogForm(), code.ToString());
}

TEST(MetaMessages, BytesOfANewerServerKeepEveryKnownField) {
    // The newer server's records carry the known fields and more, at tags the client lacks,
    // before and after the known ones.
    SprotoType::newer::LoginResponse newer;
    newer.errcode(0);
    newer.uid(123456789012LL);
    newer.account_type(5);
    newer.timestamp(1700000000);
    newer.region("eu");
    newer.change_token_count(2);
    newer.password("pw");
    newer.flags({1, 2, 3});
    newer.mutable_device().name("phone");
    SprotoType::Login::response known(newer.encode());
    EXPECT_EQ(known.ToString(),
              "{errcode:0;uid:123456789012;account_type:5;timestamp:1700000000;change_token_count:2;password:pw;}");

    SprotoType::newer::SignGetTimestampResponse ts;
    ts.uid(8);
    ts.ts(1700000001);
    ts.zone("+9");
    SprotoType::SignGetTimestamp::response knownTs(ts.encode());
    EXPECT_TRUE(knownTs.HasTs());
    EXPECT_EQ(knownTs.ts(), 1700000001);
    EXPECT_EQ(knownTs.ToString(), "{ts:1700000001;}");
}

}  // namespace
