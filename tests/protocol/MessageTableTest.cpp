// The generated tag table: one entry per message, sorted by tag, with what the dispatch needs.
#include <gtest/gtest.h>

#include "protocol/SprotoMessages.h"
#include "tests/protocol/SprotoMessages.h"
#include "tests/protocol/schema/messages.h"
#include "tests/protocol/schema/sprototest.h"

namespace {

TEST(MessageTable, OneEntryPerMessageSortedByTag) {
    std::span<const sproto::MessageInfo> table = tests::protocol::MessageTable();
    std::vector<std::pair<int, std::string_view>> entries;
    for (const auto& m : table) entries.emplace_back(m.tag, m.name);
    // Compares the whole table, so a message added to the test schemas has to be added here too,
    // at its place in tag order.
    EXPECT_EQ(entries,
              (std::vector<std::pair<int, std::string_view>>{
                  {3, "Pulse"}, {7, "Echo"}, {12, "Notice"}, {20, "Refresh"}, {21, "Silent"}, {30, "Unlock"}}));

    // exists and hasFields are separate because a part can be declared and still carry nothing:
    // the request of tag 20 exists without fields, while tag 21 has neither part.
    struct Parts {
        int tag;
        bool request, requestFields, response, responseFields;
    } parts[] = {
        {3, false, false, true, true},   // a push: response only
        {7, true, true, true, false},    // an empty response
        {12, true, true, false, false},  // a one-way request
        {20, true, false, true, true},   // a field-less request goes out header-only
        {21, false, false, false, false}, {30, true, true, false, false},
    };
    for (const Parts& p : parts) {
        const sproto::MessageInfo* m = sproto::FindMessage(table, p.tag);
        ASSERT_NE(m, nullptr) << p.tag;
        EXPECT_EQ(m->request.exists, p.request) << p.tag;
        EXPECT_EQ(m->request.hasFields, p.requestFields) << p.tag;
        EXPECT_EQ(m->response.exists, p.response) << p.tag;
        EXPECT_EQ(m->response.hasFields, p.responseFields) << p.tag;
        // The function pointers are null exactly when the part is missing, so dispatch code must
        // test them, or exists, before calling.
        EXPECT_EQ(m->request.make != nullptr, p.request) << p.tag;
        EXPECT_EQ(m->response.log != nullptr, p.response) << p.tag;
    }
    // Unknown tags at three places: 8 lies between the entries 7 and 12, 0 comes before the first
    // and 1000 after the last.
    EXPECT_EQ(sproto::FindMessage(table, 8), nullptr);
    EXPECT_EQ(sproto::FindMessage(table, 0), nullptr);
    EXPECT_EQ(sproto::FindMessage(table, 1000), nullptr);

    // The client's own table follows the same order (it grows as message schemas are added).
    std::span<const sproto::MessageInfo> client = protocol::MessageTable();
    // The strict comparison rejects duplicate tags as well as a wrong order. Starting at 1 lets an
    // empty or one-entry table pass.
    for (size_t i = 1; i < client.size(); ++i) EXPECT_LT(client[i - 1].tag, client[i].tag);
}

TEST(MessageTable, MakesEachPartFromItsBytesAndLogsItsTextForm) {
    const sproto::MessageInfo* echo = sproto::FindMessage(tests::protocol::MessageTable(), SprotoType::Echo::Tag);
    ASSERT_NE(echo, nullptr);
    SprotoType::Echo::request sent;
    sent.text("hello");
    std::unique_ptr<sproto::SprotoTypeBase> received = echo->request.make(sent.encode());
    // make returns a pointer to the base class; the cast proves that the object behind it is the
    // concrete request type.
    ASSERT_NE(dynamic_cast<SprotoType::Echo::request*>(received.get()), nullptr);
    EXPECT_EQ(echo->request.log(*received), "{text:hello;}");
    // A part without fields still has working make and log functions, and logs as an empty record.
    EXPECT_EQ(echo->response.log(*echo->response.make(SprotoType::Echo::response().encode())), "{}");

    const sproto::MessageInfo* notice = sproto::FindMessage(tests::protocol::MessageTable(), 12);
    SprotoType::Notice::request n;
    n.mutable_statue().id(4);
    EXPECT_EQ(notice->request.log(*notice->request.make(n.encode())), "{statue:{id:4;};}");

    // The field count is two bytes, low byte first, so 5, 0 announces five entries and the data
    // ends right after it.
    const uint8_t broken[] = {5, 0};  // five fields announced, none there
    EXPECT_THROW(echo->request.make(std::span<const uint8_t>(broken)), sproto::DecodeError);
}

}  // namespace
