// The published sproto byte sequences, encoded from and decoded into generated records.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "protocol/SprotoPack.h"
#include "tests/protocol/TestRecords.h"
#include "tests/protocol/schema/sprototest.h"

namespace {

using prototest::Bytes;
using Data = SprotoType::sprototest::Data;
using Person = SprotoType::sprototest::Person;

// Turns hexadecimal byte pairs into bytes. Any run of spaces separates them, which lets the
// examples group their parts with double spaces. Empty text gives no bytes, and a word that is not
// hexadecimal makes std::stoul throw.
Bytes Hex(const std::string& text) {
    Bytes out;
    std::istringstream in(text);
    std::string byte;
    while (in >> byte) out.push_back(static_cast<uint8_t>(std::stoul(byte, nullptr, 16)));
    return out;
}

// Leaves marital and children unset, so they appear neither in the bytes nor in the printed text.
std::shared_ptr<Person> MakePerson(const std::string& name, int64_t age) {
    auto p = std::make_shared<Person>();
    p->name(name);
    p->age(age);
    return p;
}

TEST(SprotoWire, PersonExamplesEncodeAndDecodeByteExactly) {
    Person alice;
    alice.name("Alice");
    alice.age(13);
    alice.marital(false);
    // The header has three entries. 00 00 sends the name to the data part, 1C 00 is age 13 stored
    // as (13 + 1) * 2 = 28, and 02 00 is false stored as (0 + 1) * 2. The name follows as a
    // four-byte length and its letters.
    Bytes aliceBytes = Hex("03 00  00 00  1C 00  02 00  05 00 00 00  41 6C 69 63 65");
    EXPECT_EQ(alice.encode(), aliceBytes);
    Person aliceBack(aliceBytes);
    EXPECT_EQ(aliceBack.ToString(), "{name:Alice;age:13;marital:False;}");

    Person bob;
    bob.name("Bob");
    bob.age(40);
    bob.children({MakePerson("Alice", 13), MakePerson("Carol", 5)});
    // The odd entry 01 00 skips the unset marital tag, so children keeps its own tag. The list
    // takes 0x26 = 38 bytes: two children, each with a 4-byte length and 15 bytes of record.
    Bytes bobBytes =
        Hex("04 00  00 00  52 00  01 00  00 00  03 00 00 00 42 6F 62  26 00 00 00 "
            "0F 00 00 00 02 00 00 00 1C 00 05 00 00 00 41 6C 69 63 65 "
            "0F 00 00 00 02 00 00 00 0C 00 05 00 00 00 43 61 72 6F 6C");
    EXPECT_EQ(bob.encode(), bobBytes);
    Person bobBack(bobBytes);
    // A field that was skipped is absent, which differs from alice's marital, sent as false.
    EXPECT_FALSE(bobBack.HasMarital());
    ASSERT_EQ(bobBack.children().size(), 2u);
    EXPECT_EQ(bobBack.children()[1]->name(), "Carol");
    EXPECT_EQ(bobBack.ToString(), "{name:Bob;age:40;{name:Alice;age:13;};{name:Carol;age:5;};}");
}

TEST(SprotoWire, DataExamplesEncodeAndDecodeByteExactly) {
    struct Case {
        const char* name;
        Data data;
        const char* hex;
    };
    std::vector<Case> cases;
    {
        Data d;
        // The list holds a width byte and then the numbers: 1 + 5 * 4 = 21 bytes, the 0x15 in the
        // expected length.
        d.numbers({1, 2, 3, 4, 5});
        cases.push_back({"small integers", d,
                         "01 00  00 00  15 00 00 00  04  01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00"});
    }
    {
        Data d;
        // Values past 32 bits need width 8, so the length is 1 + 3 * 8 = 25, or 0x19.
        d.numbers({(int64_t{1} << 32) + 1, (int64_t{1} << 32) + 2, (int64_t{1} << 32) + 3});
        cases.push_back({"wide integers", d,
                         "01 00  00 00  19 00 00 00  08  01 00 00 00 01 00 00 00  02 00 00 00 01 00 00 00 "
                         "03 00 00 00 01 00 00 00"});
    }
    {
        Data d;
        // Booleans take one byte each with no width byte, and the leading 01 00 skips the unset
        // numbers field.
        d.bools({false, true, false});
        cases.push_back({"booleans", d, "02 00  01 00  00 00  03 00 00 00  00 01 00"});
    }
    {
        Data d;
        // The entry 03 00 skips two tags, numbers and bools. Both integers are outside the inline
        // range, so they go to the data part with 4 and 8 bytes.
        d.number(100000);
        d.bignumber(-10000000000);
        cases.push_back({"data integers", d,
                         "03 00  03 00  00 00  00 00  04 00 00 00 A0 86 01 00  08 00 00 00 00 1C F4 AB FD FF FF FF"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes expected = Hex(c.hex);
        EXPECT_EQ(c.data.encode(), expected);
        Data back(expected);
        EXPECT_EQ(back.ToString(), c.data.ToString());
        EXPECT_EQ(back.encode(), expected);
    }
}

TEST(SprotoWire, IntegerWidthsAtTheirEdges) {
    // Inline up to 0x7FFE, then 4 data bytes while the value fits 32 bits, then 8.
    struct Case {
        int64_t value;
        // Bytes of the whole record. The field count, the skip of the lower tags and the field's
        // own entry take 6; data adds a 4-byte length and the number, giving 14 or 18.
        size_t size;
    };
    // An inline value is stored as (value + 1) * 2 in 16 bits. 0x7FFE gives 0xFFFE, the last that
    // fits, and 0x7FFF would overflow. -1 would give 0, which already means that the value is in
    // the data part.
    for (Case c : {Case{0, 6}, Case{0x7FFE, 6}, Case{0x7FFF, 14}, Case{-1, 14}, Case{INT32_MAX, 14},
                   Case{INT32_MIN, 14}, Case{int64_t{INT32_MAX} + 1, 18}, Case{INT64_MIN, 18}}) {
        SCOPED_TRACE(c.value);
        Data d;
        d.bignumber(c.value);
        Bytes bytes = d.encode();
        EXPECT_EQ(bytes.size(), c.size);
        EXPECT_EQ(Data(bytes).bignumber(), c.value);
    }
}

TEST(SprotoPack, ExamplesPackAndUnpackBothWays) {
    Bytes sparse = Hex("08 00 00 00 03 00 02 00  19 00 00 00 AA 01 00 00");
    // Each 8-byte word becomes a mask byte and its nonzero bytes. 0x51 has bits 0, 4 and 6 set,
    // for the bytes 08, 03 and 02 at those positions.
    Bytes sparsePacked = Hex("51 08 03 02  31 19 AA 01");
    EXPECT_EQ(sproto::Pack(sparse), sparsePacked);
    EXPECT_EQ(sproto::Unpack(sparsePacked), sparse);

    Bytes dense(30, 0x8A);
    // 0xFF opens a raw run and the next byte is its word count less one. Thirty bytes are padded
    // to four words, hence 03 and the two zeros at the end.
    Bytes densePacked = {0xFF, 0x03};
    densePacked.insert(densePacked.end(), 30, 0x8A);
    densePacked.insert(densePacked.end(), 2, 0x00);
    EXPECT_EQ(sproto::Pack(dense), densePacked);
    // The packed form does not keep the original length, so unpacking returns whole words with the
    // padding.
    Bytes padded = dense;
    padded.resize(32, 0);
    EXPECT_EQ(sproto::Unpack(densePacked), padded);
}

TEST(SprotoPack, MixedStreamUnpacks) {
    // A sparse word, a raw run of two words, a zero word, a sparse word.
    Bytes packed = Hex("03 01 02  FF 01 11 12 13 14 15 16 17 18 21 00 23 24 25 26 27 28  00  80 09");
    // The zero in 21 00 23 is copied as it stands, since a raw run has no masks. The final 80 sets
    // bit 7 alone, so 09 lands in the last byte of its word.
    Bytes expected =
        Hex("01 02 00 00 00 00 00 00  11 12 13 14 15 16 17 18  21 00 23 24 25 26 27 28 "
            "00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 09");
    EXPECT_EQ(sproto::Unpack(packed), expected);
}

TEST(SprotoPack, RoundTripsAndSplitsLongRuns) {
    // 300 dense words need two raw runs (a run holds at most 256 words); zeros and sparse words mix in.
    Bytes plain;
    // The values run from 1 to 251 and are never zero, so all 300 words are dense.
    for (int i = 0; i < 300 * 8; ++i) plain.push_back(static_cast<uint8_t>(i % 251 + 1));
    plain.insert(plain.end(), 13, 0);
    plain.insert(plain.end(), {5, 0, 6, 7, 8, 9, 10, 0, 11, 12, 13});
    Bytes packed = sproto::Pack(plain);
    EXPECT_EQ(packed[0], 0xFF);
    EXPECT_EQ(packed[1], 255);
    // The first run takes two lead bytes and 256 * 8 raw bytes; the second run, with the remaining
    // 44 dense words, must begin right after it.
    EXPECT_EQ(packed[2 + 256 * 8], 0xFF);
    Bytes back = sproto::Unpack(packed);
    ASSERT_EQ(back.size(), (plain.size() + 7) / 8 * 8);
    back.resize(plain.size());
    EXPECT_EQ(back, plain);
}

TEST(SprotoPack, TruncatedStreamsAreErrors) {
    // The four streams lack, in turn, the run count, most of a raw word, the second byte that the
    // mask 03 promises, and the second word of a run.
    for (const char* hex : {"FF", "FF 00 01 02", "03 01", "FF 01 11 12 13 14 15 16 17 18"}) {
        SCOPED_TRACE(hex);
        EXPECT_THROW(sproto::Unpack(Hex(hex)), sproto::DecodeError);
    }
}

TEST(SprotoDecode, MalformedRecordsAreErrors) {
    struct Case {
        const char* name;
        const char* hex;
    };
    const Case cases[] = {
        {"empty", ""},
        {"truncated header", "03"},
        {"field count past the end", "03 00 00 00"},
        {"huge field count", "FF FF 00 00"},
        {"data length missing", "01 00 00 00 05 00"},
        {"data length past the end", "01 00 00 00 05 00 00 00 41 6C"},
        {"huge data length", "01 00 00 00 FF FF FF FF 41"},
        {"integer of 3 bytes", "02 00 03 00 00 00 03 00 00 00 01 02 03"},
        {"inline string", "01 00 04 00"},
        {"boolean with data", "03 00 03 00 00 00 01 00 00 00 00 01 00 00 00 01"},
        {"integer list width 3", "01 00 00 00 04 00 00 00 03 01 02 03"},
        {"integer list ragged", "01 00 00 00 06 00 00 00 04 01 00 00 00 02"},
        {"child length past the item", "04 00 01 00 01 00 01 00 00 00 06 00 00 00 10 00 00 00 00 00"},
        {"child header truncated", "04 00 01 00 01 00 01 00 00 00 05 00 00 00 01 00 00 00 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = Hex(c.hex);
        // The case name picks the class, so renaming a case can change what it tests. Person has a
        // string under tag 0 and child records under tag 3, which these cases need; Data has an
        // integer list under tag 0.
        if (std::string(c.name).find("inline string") != std::string::npos ||
            std::string(c.name).find("child") != std::string::npos) {
            EXPECT_THROW(Person{bytes}, sproto::DecodeError);
        } else {
            EXPECT_THROW(Data{bytes}, sproto::DecodeError);
        }
    }
}

TEST(SprotoDecode, DeepNestingIsRefusedNotRecursedForever) {
    // Person { children = { Person { children = { ... } } } }, nested past the decoder's limit.
    Bytes inner = Hex("00 00");
    for (int depth = 0; depth <= sproto::Decoder::kMaxDepth + 1; ++depth) {
        // Two entries: 05 00 skips tags 0 to 2, and 00 00 puts children, tag 3, in the data part.
        // The records are built from the inside out, each pass wrapping the last one.
        Bytes outer = Hex("02 00 05 00 00 00");
        // The list length covers the child's own 4-byte length as well as its bytes. Both lengths
        // are written low byte first.
        uint32_t list = static_cast<uint32_t>(inner.size() + 4);
        for (int i = 0; i < 4; ++i) outer.push_back(static_cast<uint8_t>(list >> (8 * i)));
        for (int i = 0; i < 4; ++i) outer.push_back(static_cast<uint8_t>(inner.size() >> (8 * i)));
        outer.insert(outer.end(), inner.begin(), inner.end());
        inner = std::move(outer);
    }
    EXPECT_THROW(Person{inner}, sproto::DecodeError);
}

TEST(SprotoDecode, BytesAfterACompleteRecordAreIgnored) {
    Bytes bytes = Hex("03 00  00 00  1C 00  02 00  05 00 00 00  41 6C 69 63 65");
    size_t size = bytes.size();
    // The record takes 17 bytes, and seven zeros fill it up to 24, just as unpacking to whole
    // words would leave it.
    bytes.insert(bytes.end(), {0, 0, 0, 0, 0, 0, 0});
    sproto::Decoder decoder(bytes);
    EXPECT_EQ(decoder.Size(), size);
    EXPECT_EQ(Person(bytes).name(), "Alice");
}

}  // namespace
