// Frame payloads: the header record and the body record, packed together.
#include <gtest/gtest.h>

#include "protocol/SprotoFrame.h"
#include "protocol/SprotoPack.h"
#include "tests/protocol/TestRecords.h"
#include "tests/protocol/schema/sprototest.h"

namespace {

using prototest::Bytes;
using Echo = SprotoType::Echo;

// Leaves timestamp absent, so a test that wants it in the frame sets it afterwards.
SprotoType::package Header(int64_t type, int64_t session) {
    SprotoType::package header;
    header.type(type);
    header.session(session);
    return header;
}

TEST(SprotoFrame, HeaderAndBodyTravelTogether) {
    static_assert(SprotoType::package::max_field_count == 3);
    Echo::request body;
    body.text("hello, server");
    SprotoType::package header = Header(Echo::Tag, 70000);
    header.timestamp(1700000000);
    Bytes payload = sproto::EncodeFrame(header, &body);

    // Pins the frame layout: the header's bytes, then directly the body's bytes, packed as one
    // run. A length put between the two would fail here.
    Bytes plain = header.encode();
    Bytes bodyBytes = body.encode();
    plain.insert(plain.end(), bodyBytes.begin(), bodyBytes.end());
    EXPECT_EQ(payload, sproto::Pack(plain));

    sproto::Frame frame = sproto::DecodeFrame(payload);
    EXPECT_EQ(frame.header.ToString(), "{type:7;session:70000;timestamp:1700000000;}");
    ASSERT_TRUE(frame.HasBody());
    EXPECT_EQ(frame.DecodeBody<Echo::request>().text(), "hello, server");
}

TEST(SprotoFrame, HeaderAloneHasNoBody) {
    // Header lengths of 6, 8 and 12 bytes leave different amounts of padding behind.
    for (int64_t session : {int64_t{0}, int64_t{1}, int64_t{-5}}) {
        SCOPED_TRACE(session);
        sproto::Frame frame = sproto::DecodeFrame(sproto::EncodeFrame(Header(3, session), nullptr));
        EXPECT_EQ(frame.header.session(), session);
        EXPECT_FALSE(frame.HasBody());
        // A missing body decodes to a record with no fields set rather than throwing, so a caller
        // that must tell the two cases apart has to ask HasBody.
        EXPECT_EQ(frame.DecodeBody<Echo::request>().ToString(), "{}");
    }
}

TEST(SprotoFrame, EmptyBodyRecordReadsAsEmpty) {
    Echo::response empty;
    // Passes a pointer to a record with no fields set, not nullptr. Only the decoded result is
    // pinned; HasBody is left unchecked for this case.
    sproto::Frame frame = sproto::DecodeFrame(sproto::EncodeFrame(Header(7, 2), &empty));
    EXPECT_EQ(frame.DecodeBody<Echo::response>().ToString(), "{}");
}

TEST(SprotoFrame, MalformedPayloadsAreErrors) {
    Echo::request body;
    body.text("a longer text, so that the body spans several words");
    Bytes payload = sproto::EncodeFrame(Header(7, 1), &body);
    // Losing the last three packed bytes damages the tail of the body. The error may come from
    // DecodeFrame or only later from DecodeBody, so the block below runs both and accepts either.
    Bytes truncated(payload.begin(), payload.end() - 3);
    EXPECT_THROW(
        {
            sproto::Frame frame = sproto::DecodeFrame(truncated);
            frame.DecodeBody<Echo::request>();
        },
        sproto::DecodeError);
    EXPECT_THROW(sproto::DecodeFrame(Bytes{}), sproto::DecodeError);
    EXPECT_THROW(sproto::DecodeFrame(Bytes{0x01, 0x05}), sproto::DecodeError);  // a 1-field header, no entry
}

}  // namespace
