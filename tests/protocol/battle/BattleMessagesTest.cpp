// The battle messages: each one in the tag table under its tag, name and kind, its records filled
// through the field walk and carried through encode, decode and encode again unchanged.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "protocol/SprotoFrame.h"
#include "protocol/SprotoMessages.h"
#include "protocol/battle/battle_log.h"
#include "protocol/battle/battlefield.h"
#include "protocol/battle/campaign.h"
#include "protocol/battle/climbing_tower.h"
#include "protocol/battle/daily_zone.h"
#include "protocol/battle/dungeon.h"
#include "protocol/battle/invasion.h"
#include "protocol/battle/pve_rank.h"
#include "protocol/battle/pvp_match.h"
#include "protocol/battle/pvp_result.h"
#include "protocol/battle/rep.h"
#include "protocol/battle/stat.h"
#include "protocol/player/visit_raw_player.h"
#include "tests/protocol/PlayerFixture.h"

namespace {

namespace S = SprotoType;
using player_fixture::MakeFull;

enum class MessageKind {
    Both,          // request with response
    RequestOnly,   // a one-way request or a push
    ResponseOnly,  // no request record: the request goes out as the frame header alone
};

// What a message should be, written by hand so that a change in the generated classes or their
// table shows up as a difference.
struct Expect {
    int tag;
    std::string_view name;
    MessageKind kind;
};

// The part's record round-trips, and the table makes the same class from the bytes.
template <class R>
void CheckRecordPart(const sproto::MessagePart& part, int tag) {
    SCOPED_TRACE(tag);
    EXPECT_TRUE(part.exists);
    // A part can exist and still have no fields, so the two flags are checked separately.
    EXPECT_EQ(part.hasFields, R::max_field_count > 0);
    const R full = MakeFull<R>(tag);
    const std::vector<uint8_t> bytes = full.encode();
    const R back(bytes);
    // Encoding the decoded record again shows that decoding lost nothing: a dropped field would
    // leave bytes out.
    EXPECT_EQ(back.encode(), bytes);
    EXPECT_EQ(back.ToString(), full.ToString());
    std::unique_ptr<sproto::SprotoTypeBase> made = part.make(bytes);
    // Equal bytes alone would not prove the class, since another record of the same layout encodes
    // alike. The cast shows that the table row makes R itself. On failure ASSERT_NE leaves just
    // this helper, before made is used.
    ASSERT_NE(dynamic_cast<R*>(made.get()), nullptr);
    EXPECT_EQ(made->encode(), bytes);
    // The log text equals the full text as long as the part has no field that the log hides.
    EXPECT_EQ(part.log(*made), full.ToString());
}

// Compares one message class with its expected row and its entry in the tag table. The kind is
// checked twice, once on the nested types of the class and once on the table's flags, and then the
// parts that exist go through CheckRecordPart.
template <class M>
void Check(const Expect& e) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(M::Tag, e.tag);
    const sproto::MessageInfo* info = sproto::FindMessage(protocol::MessageTable(), M::Tag);
    // A message missing from the table ends this check here, before info is dereferenced; the
    // other messages are still checked.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->name, e.name);
    // Asks at compile time whether M has a nested request type, so one template serves messages
    // that lack a part.
    constexpr bool hasRequest = requires { typename M::request; };
    constexpr bool hasResponse = requires { typename M::response; };
    // Only ResponseOnly rules out a request, and only RequestOnly rules out a response, so Both
    // requires the two of them.
    EXPECT_EQ(hasRequest, e.kind != MessageKind::ResponseOnly);
    EXPECT_EQ(hasResponse, e.kind != MessageKind::RequestOnly);
    EXPECT_EQ(info->request.exists, hasRequest);
    EXPECT_EQ(info->response.exists, hasResponse);
    // The branch has to be if constexpr: with a plain if, naming M::request would not compile for
    // a message without one.
    if constexpr (hasRequest) CheckRecordPart<typename M::request>(info->request, e.tag);
    if constexpr (hasResponse) CheckRecordPart<typename M::response>(info->response, e.tag);
}

// A message is covered only by its own row, so a new battle message goes unchecked until it is
// added. Tag, name and kind are all given by hand, because a row taken from the class would agree
// with any mistake in it.
TEST(BattleMessages, EveryMessageHasItsTagKindAndRecordsAndRoundTrips) {
    using K = MessageKind;
    // Battle logs and log checks.
    Check<S::GetBattleLog>({117, "GetBattleLog", K::Both});
    Check<S::GetPvpBattleLog>({212, "GetPvpBattleLog", K::Both});
    Check<S::GetPveabnormalLog>({1022, "GetPveabnormalLog", K::Both});
    Check<S::CheckBattleLogRequest>({1200, "CheckBattleLogRequest", K::RequestOnly});
    // The name says response, but this is a message with its own tag whose record is its request
    // part, not the answer part of tag 1200.
    Check<S::CheckBattleLogResponse>({1201, "CheckBattleLogResponse", K::RequestOnly});
    Check<S::CheckBattleLogNotify>({1202, "CheckBattleLogNotify", K::RequestOnly});
    Check<S::CheckBattleFieldLogRequest>({1203, "CheckBattleFieldLogRequest", K::RequestOnly});
    Check<S::CheckBattleFieldLogResponse>({1204, "CheckBattleFieldLogResponse", K::RequestOnly});
    Check<S::CheckBattleFieldLogNotify>({1205, "CheckBattleFieldLogNotify", K::RequestOnly});
    Check<S::CheckInvadeLogRequest>({1206, "CheckInvadeLogRequest", K::RequestOnly});
    Check<S::CheckInvadeLogResponse>({1207, "CheckInvadeLogResponse", K::RequestOnly});
    Check<S::CheckInvadeLogNotify>({1208, "CheckInvadeLogNotify", K::RequestOnly});
    Check<S::SaveUnfinishBattleLog>({1504, "SaveUnfinishBattleLog", K::Both});
    // PvE rank lists.
    Check<S::GetPveRank>({155, "GetPveRank", K::Both});
    Check<S::GetPveBranchRank>({156, "GetPveBranchRank", K::Both});
    Check<S::GetPveBranchFriendRank>({162, "GetPveBranchFriendRank", K::Both});
    Check<S::GetClimbingTowerBattleLog>({186, "GetClimbingTowerBattleLog", K::Both});
    Check<S::NoticeBranchSeasonUpdate>({178, "NoticeBranchSeasonUpdate", K::RequestOnly});
    // PvP match and lock-step.
    Check<S::PvpMatch>({200, "PvpMatch", K::Both});
    Check<S::PvpMatchNotify>({201, "PvpMatchNotify", K::RequestOnly});
    Check<S::CancelPvpMatch>({202, "CancelPvpMatch", K::Both});
    Check<S::PvpReadyNotify>({204, "PvpReadyNotify", K::RequestOnly});
    Check<S::PvpLoadUpdate>({205, "PvpLoadUpdate", K::RequestOnly});
    Check<S::PvpBattleFieldNotify>({206, "PvpBattleFieldNotify", K::RequestOnly});
    Check<S::PvpBattleUpdate>({207, "PvpBattleUpdate", K::RequestOnly});
    Check<S::PvpBattleUpdateNotify>({208, "PvpBattleUpdateNotify", K::RequestOnly});
    Check<S::PvpBattleStartNotify>({211, "PvpBattleStartNotify", K::RequestOnly});
    Check<S::SendEmoji>({213, "SendEmoji", K::RequestOnly});
    Check<S::EmojiNotify>({214, "EmojiNotify", K::RequestOnly});
    Check<S::PvpBattleSaveInput>({221, "PvpBattleSaveInput", K::RequestOnly});
    Check<S::PvpOfflineNotify>({222, "PvpOfflineNotify", K::RequestOnly});
    // PvP result, chest grooves, ranks, recent battles and automatic play.
    Check<S::PvpBattleResult>({209, "PvpBattleResult", K::Both});
    Check<S::PvpBattleEndNotify>({210, "PvpBattleEndNotify", K::RequestOnly});
    Check<S::PvpRank>({215, "PvpRank", K::Both});
    Check<S::PvpRankFriend>({216, "PvpRankFriend", K::Both});
    Check<S::PvpResetTreasurebox>({217, "PvpResetTreasurebox", K::Both});
    Check<S::PvpReplay>({218, "PvpReplay", K::Both});
    Check<S::PvpTreasureboxCdtime>({219, "PvpTreasureboxCdtime", K::Both});
    Check<S::PvpBuySlot>({220, "PvpBuySlot", K::Both});
    Check<S::AdvProvideAi>({304, "AdvProvideAi", K::Both});
    // Campaign, endless and ladder.
    Check<S::PveBattleStart>({150, "PveBattleStart", K::Both});
    Check<S::PveBattleUpdate>({151, "PveBattleUpdate", K::Both});
    Check<S::PveBattleEnd>({152, "PveBattleEnd", K::Both});
    Check<S::PveSeasonBattleEnd>({153, "PveSeasonBattleEnd", K::Both});
    Check<S::PveBattleRestart>({154, "PveBattleRestart", K::RequestOnly});
    Check<S::PveBattleSweep>({165, "PveBattleSweep", K::Both});
    Check<S::CrystalPointObtain>({175, "CrystalPointObtain", K::Both});
    Check<S::HourGlassReduceTime>({299, "HourGlassReduceTime", K::RequestOnly});
    // Invasion.
    Check<S::InvadeBattleNotify>({157, "InvadeBattleNotify", K::RequestOnly});
    Check<S::InvadeBattleStart>({158, "InvadeBattleStart", K::Both});
    Check<S::InvadeBattleUpdate>({159, "InvadeBattleUpdate", K::Both});
    Check<S::InvadeBattleEnd>({160, "InvadeBattleEnd", K::Both});
    Check<S::InvadeBattleRestart>({161, "InvadeBattleRestart", K::RequestOnly});
    // Has an answer but no request record, so the table's request part must report that it does
    // not exist.
    Check<S::InvadeReborn>({163, "InvadeReborn", K::ResponseOnly});
    Check<S::InvadeRemoveLimit>({164, "InvadeRemoveLimit", K::Both});
    // Climbing tower.
    Check<S::ClimbingTowerBattleStart>({182, "ClimbingTowerBattleStart", K::Both});
    Check<S::ClimbingTowerBattleUpdate>({183, "ClimbingTowerBattleUpdate", K::Both});
    Check<S::ClimbingTowerBattleEnd>({184, "ClimbingTowerBattleEnd", K::Both});
    Check<S::ClimbingTowerBattleRestart>({185, "ClimbingTowerBattleRestart", K::RequestOnly});
    // This request record exists but has no fields, which makes the kind Both and not
    // ResponseOnly.
    Check<S::BuyClimbCount>({1430, "BuyClimbCount", K::Both});
    // Daily zone.
    Check<S::NotifyDailyInstanceZone>({170, "NotifyDailyInstanceZone", K::RequestOnly});
    Check<S::SelectDailyInstanceZone>({171, "SelectDailyInstanceZone", K::Both});
    Check<S::InstanceZoneBattleStart>({172, "InstanceZoneBattleStart", K::Both});
    Check<S::InstanceZoneBattleUpdate>({173, "InstanceZoneBattleUpdate", K::Both});
    Check<S::InstanceZoneBattleEnd>({174, "InstanceZoneBattleEnd", K::Both});
    Check<S::InstanceZoneBattleRestart>({176, "InstanceZoneBattleRestart", K::RequestOnly});
    Check<S::InstanceZoneSweep>({223, "InstanceZoneSweep", K::Both});
    // Statistics.
    Check<S::StatBattleEnd>({400, "StatBattleEnd", K::RequestOnly});
    // Dungeon.
    Check<S::DungenBattleStart>({179, "DungenBattleStart", K::Both});
    Check<S::DungenBattleUpdate>({180, "DungenBattleUpdate", K::Both});
    Check<S::DungenBattleEnd>({181, "DungenBattleEnd", K::Both});
    Check<S::BuyDungenCount>({1429, "BuyDungenCount", K::Both});
    Check<S::GetDungenRank>({187, "GetDungenRank", K::Both});
    // The server's full player copy, never sent or handled by the client.
    Check<S::VisitRawPlayer>({1013, "VisitRawPlayer", K::ResponseOnly});
}

TEST(BattleMessages, RecordsOfTheBattleGroupsRoundTrip) {
    // The records below sit inside groups and have no tag, so they cannot go through Check. The
    // lambda takes the class from its argument, with const and reference removed so that R can be
    // built from bytes.
    auto roundTrip = [](const auto& full) {
        using R = std::decay_t<decltype(full)>;
        const std::vector<uint8_t> bytes = full.encode();
        EXPECT_EQ(R(bytes).encode(), bytes);
        EXPECT_EQ(R(bytes).ToString(), full.ToString());
    };
    roundTrip(MakeFull<S::battle::BattleLog>());
    roundTrip(MakeFull<S::pvp::BattleField>());
    roundTrip(MakeFull<S::pvp::PvpMapRank>());
    roundTrip(MakeFull<S::pvp::DungenRank>());
    roundTrip(MakeFull<S::stat::Tower>());
    roundTrip(MakeFull<S::rep::BindFriendRewardInfo>());
    // Tag gaps: Hero skips 4, BattleField 5-7, BattleBasic 6-8, PvpUserInfo 9-10.
    static_assert(S::rep::Hero::max_field_count == 7);
    // Being static_asserts, these stop the build when a schema change alters a header size. A gap
    // costs one entry however many tags it spans, so the missing tags 5 to 7 add one.
    static_assert(S::pvp::BattleField::max_field_count == 8);
    static_assert(S::pvp::BattleBasic::max_field_count == 8);
    static_assert(S::pvp::PvpUserInfo::max_field_count == 21);
    static_assert(S::PvpBattleUpdateNotify::request::max_field_count == 2);
    static_assert(S::ClimbingTowerBattleEnd::response::max_field_count == 5);
    // The group records have no fields.
    EXPECT_EQ(S::battle().ToString(), "{}");
    EXPECT_TRUE(S::pvp().encode() == S::rep().encode());
}

TEST(BattleMessages, FieldlessRequestsAndTheReviveGoOutHeaderOnly) {
    // The first two tags have an empty request record and 163 has none at all; hasFields is false
    // for both kinds, so one flag is enough to see that no body is needed.
    for (int tag : {1429, 1430, 163}) {
        const sproto::MessageInfo* info = sproto::FindMessage(protocol::MessageTable(), tag);
        ASSERT_NE(info, nullptr) << tag;
        EXPECT_FALSE(info->request.hasFields) << tag;
        SprotoType::package header;
        header.type(tag);
        header.session(5);
        // A null record stands for no body: the frame carries the header alone, and decoding has
        // to report that instead of an empty record.
        EXPECT_FALSE(sproto::DecodeFrame(sproto::EncodeFrame(header, nullptr)).HasBody()) << tag;
    }
    // An empty request record encodes to no field at all.
    EXPECT_EQ(S::BuyClimbCount::request().ToString(), "{}");
    EXPECT_EQ(S::BuyDungenCount::request().ToString(), "{}");
}

TEST(BattleMessages, TheClimbingEndResponseSkipsAFieldUnderTag2) {
    // The campaign end response has the same shape with a field under tag 2.
    S::PveBattleEnd::response campaign;
    campaign.code(3);
    // This is the value that the climbing response has to pass over without shifting the fields
    // behind it.
    campaign.limited_daily_obtain_gems(77);
    auto item = std::make_shared<S::player::Item>();
    item->id(101);
    item->count(2);
    campaign.mutable_items().push_back(item);
    // No field is set, so the chest encodes as an empty record, which must still count as one
    // element of the list.
    auto chest = std::make_shared<S::player::Chest>();
    campaign.mutable_chests().push_back(chest);
    // Decodes the campaign's bytes with the climbing class. The unknown tag must be skipped with
    // its entry, or items and chests would be read from the wrong place.
    const S::ClimbingTowerBattleEnd::response climbing(campaign.encode());
    EXPECT_EQ(climbing.code(), 3);
    ASSERT_EQ(climbing.items().size(), 1u);
    EXPECT_EQ(climbing.items()[0]->id(), 101);
    EXPECT_EQ(climbing.chests().size(), 1u);
    // The 77 is gone from the text, while the empty chest still shows as its own pair of braces.
    EXPECT_EQ(climbing.ToString(), "{code:3;{id:101;count:2;};{};}");
}

// Pins the encoding of the fully filled player to a known size and hash instead of a long byte
// table. A changed tag, value or order in the player's records shows here, and so does a change to
// the fixture that fills them.
TEST(BattleMessages, TheFullPlayerEncodesAsBeforeTheBattleRecordsMoved) {
    const std::vector<uint8_t> bytes = player_fixture::MakeFullPlayer().encode();
    // Each byte is mixed in by exclusive or and then a multiplication. The product wraps at 64
    // bits, which is well defined for an unsigned type and part of the algorithm.
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (uint8_t b : bytes) {
        hash ^= b;
        hash *= 1099511628211ull;
    }
    // The size is compared as well, because it tells added or lost bytes apart from bytes that
    // merely changed.
    EXPECT_EQ(bytes.size(), 5463u);
    EXPECT_EQ(hash, 0x39c21ebc60bb5604ull);
}

}  // namespace
