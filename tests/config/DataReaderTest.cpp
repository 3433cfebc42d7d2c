/*
 * Checks the binary table reader on bytes that TableWriter produces: cases build a buffer, read it
 * back in the written order and compare values or error texts. The bound given to DataReader, not
 * the buffer's size, decides where the data ends. Running out between fields is a normal end,
 * shown by a tag of -1, while a value or count that crosses the bound throws. In nested records
 * the record's own count becomes a tighter bound.
 */
#include "config/DataReader.h"

#include <gtest/gtest.h>

#include "TableBytes.h"
#include "tools/tablewriter/TableWriter.h"

using table::DataReader;
using table::TableFormatError;
using table::TableWriter;
using tabletest::Tag;

namespace {

// Only TableFormatError is turned into text; another exception type escapes to the test framework
// and fails the test instead of passing for a message.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const TableFormatError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(DataReader, HeaderBytesAndVersions) {
    TableWriter w;
    w.WriteHeader();
    const std::vector<uint8_t> expected = {0x06, 0, 0, 0, 'T', 'A', 'B', 'T', 'O', 'Y', 0x02, 0, 0, 0};
    EXPECT_EQ(w.Bytes(), expected);
    // 14 is the whole header: a 4-byte length, 6 magic bytes and a 4-byte version. The tag read
    // after it therefore finds nothing left and gives -1.
    DataReader ok(w.Bytes(), 14);
    EXPECT_TRUE(ok.ReadHeader());
    EXPECT_EQ(ok.ReadTag(), -1);

    struct Case {
        const char* magic;
        int32_t version;
    };
    // These headers are well formed but do not match, so ReadHeader returns false; it throws only
    // when the bytes cannot be read.
    for (Case c : {Case{"TABTOY", 3}, Case{"tabtoy", 2}, Case{"TABTO", 2}, Case{"", 2}}) {
        TableWriter b;
        b.WriteHeader(c.magic, c.version);
        DataReader r(b.Bytes(), static_cast<int64_t>(b.Bytes().size()));
        EXPECT_FALSE(r.ReadHeader()) << c.magic << " " << c.version;
    }
}

TEST(DataReader, MagicCountPastTheDataIsOutOfBound) {
    TableWriter w;
    w.WriteInt32(1000);
    for (int i = 0; i < 16; ++i) w.WriteByte('x');
    ASSERT_EQ(w.Bytes().size(), 20u);
    DataReader r(w.Bytes(), 20);
    EXPECT_EQ(ErrorOf([&] { r.ReadHeader(); }), "Out of struct bound");
}

TEST(DataReader, FixedWidthValuesAndBoolBytes) {
    TableWriter w;
    w.WriteInt32(-5);
    w.WriteInt64(INT64_MIN);
    w.WriteUInt32(4000000000u);
    w.WriteUInt64(UINT64_MAX);
    w.WriteFloat(0.9f);
    w.WriteByte(0);
    w.WriteByte(2);
    w.WriteByte(0xFF);
    // The values carry no tags, so the reads must repeat the order and widths of the writes. They
    // use 4 + 8 + 4 + 8 + 4 + 3 = 31 bytes, leaving none for a fourth bool.
    DataReader r(w.Bytes(), static_cast<int64_t>(w.Bytes().size()));
    EXPECT_EQ(r.ReadInt32(), -5);
    EXPECT_EQ(r.ReadInt64(), INT64_MIN);
    EXPECT_EQ(r.ReadUInt32(), 4000000000u);
    EXPECT_EQ(r.ReadUInt64(), UINT64_MAX);
    EXPECT_EQ(r.ReadFloat(), 0.9f);
    EXPECT_FALSE(r.ReadBool());
    EXPECT_TRUE(r.ReadBool());
    EXPECT_TRUE(r.ReadBool());
    EXPECT_EQ(ErrorOf([&] { r.ReadBool(); }), "Out of struct bound");
}

TEST(DataReader, HundredthsBecomeFix64) {
    // Pairs of stored hundredths and raw value, with 4096 raw to one unit: stored * 4096 / 100,
    // cut toward zero. 15 gives 61440 / 100 = 614, and -33 gives -1351, not -1352.
    const std::pair<int64_t, int64_t> cases[] = {
        {100, 4096},
        {150, 6144},
        {15, 614},
        {33, 1351},
        {-33, -1351},
        {1, 40},
        {-1, -40},
        {250, 10240},
        {120, 4915},
        {0, 0},
        {20, 819},
        // The shift wraps in 64 bits before the division.
        {INT64_C(1) << 51, INT64_MIN / 100},
        {INT64_C(1) << 52, 0},
    };
    for (auto [stored, raw] : cases) {
        TableWriter w;
        w.WriteHundredths(stored);
        DataReader r(w.Bytes(), 8);
        EXPECT_EQ(r.ReadFix64().RawValue(), raw) << stored;
        EXPECT_EQ(table::HundredthsToRaw(stored), raw);
        // The way back has to round: 614 * 100 / 4096 is 14.99 and must give 15. The two wrapped
        // entries are left out, as their stored value is lost in the shift.
        if (stored < (INT64_C(1) << 40)) {
            EXPECT_EQ(table::RawToHundredths(raw), stored) << stored;
        }
    }
}

TEST(DataReader, StringsAtTheBoundAndBroken) {
    TableWriter w;
    w.WriteString("");
    w.WriteString("ab");
    DataReader exact(w.Bytes(), static_cast<int64_t>(w.Bytes().size()));
    EXPECT_EQ(exact.ReadString(), "");
    EXPECT_EQ(exact.ReadString(), "ab");

    // The bound is now 9. The second count still fits in bytes 4 to 7, but only one of its two
    // text bytes does, although the buffer holds both.
    DataReader short1(w.Bytes(), static_cast<int64_t>(w.Bytes().size()) - 1);
    EXPECT_EQ(short1.ReadString(), "");
    EXPECT_EQ(ErrorOf([&] { short1.ReadString(); }), "Out of struct bound");

    TableWriter neg;
    neg.WriteInt32(-3);
    neg.WriteInt32(0);
    DataReader r(neg.Bytes(), 8);
    EXPECT_EQ(ErrorOf([&] { r.ReadString(); }), "Negative byte count -3");
}

TEST(DataReader, InvalidUtf8BecomesReplacementCharacters) {
    TableWriter w;
    // 0xFF cannot start a character, and 0xE2 0x82 lacks its third byte. Each fault becomes one
    // U+FFFD (EF BF BD), and reading resumes at the next byte, so 'c' survives. The closing C3 A9
    // is valid and stays.
    const uint8_t bytes[] = {'a', 0xFF, 'b', 0xE2, 0x82, 'c', 0xEF, 0xBB, 0xBF, 0xC3, 0xA9};
    w.WriteInt32(sizeof bytes);
    w.WriteBytes(bytes);
    DataReader r(w.Bytes(), static_cast<int64_t>(w.Bytes().size()));
    // A truncated three-byte sequence is one replacement; the byte-order mark stays.
    EXPECT_EQ(r.ReadString(),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD"
              "c\xEF\xBB\xBF\xC3\xA9");
    // Faults after long runs of ASCII, at and off an eight-byte boundary, and at the very end.
    const std::pair<std::string, std::string> cases[] = {
        {"abcdefgh\xFFij", "abcdefgh\xEF\xBF\xBDij"},
        {"abcdefghijk\xE2\x82", "abcdefghijk\xEF\xBF\xBD"},
        {"abcdefghijklmnop\xC3\xA9q", "abcdefghijklmnop\xC3\xA9q"},
        {"abcdefghijklmno\xC3", "abcdefghijklmno\xEF\xBF\xBD"},
        {"\xC3\xA9"
         "abcdefghijk\xFFl",
         "\xC3\xA9"
         "abcdefghijk\xEF\xBF\xBDl"},
    };
    for (const auto& [in, out] : cases) {
        TableWriter t;
        t.WriteInt32(static_cast<int32_t>(in.size()));
        t.WriteBytes(std::span(reinterpret_cast<const uint8_t*>(in.data()), in.size()));
        DataReader tr(t.Bytes(), static_cast<int64_t>(t.Bytes().size()));
        EXPECT_EQ(tr.ReadString(), out) << in;
    }
}

TEST(DataReader, TagsEndAtTheBoundAndAStoredMinusOneIsAnError) {
    TableWriter w;
    w.WriteTag(1, 0);
    w.WriteByte(1);
    w.WriteByte(2);
    w.WriteByte(3);
    DataReader r(w.Bytes(), static_cast<int64_t>(w.Bytes().size()));
    EXPECT_EQ(r.ReadTag(), Tag(1, 0));
    EXPECT_EQ(r.ReadTag(), -1);  // three bytes left: no tag

    TableWriter m;
    // A stored -1 has the same bits as the end marker, so returning it would look like a normal
    // end. Its upper 16 bits, 65535, are the code in the message.
    m.WriteInt32(-1);
    DataReader r2(m.Bytes(), 4);
    EXPECT_EQ(ErrorOf([&] { r2.ReadTag(); }), "Unknown type code 65535");
}

// Every type code is passed over as one whole value, so the next tag is read where it starts.
TEST(DataReader, SkipValuePassesOverWholeValues) {
    struct Case {
        int32_t code;
        std::function<void(TableWriter&)> value;
    };
    const Case cases[] = {
        {1, [](TableWriter& w) { w.WriteInt32(7); }},
        {2, [](TableWriter& w) { w.WriteInt64(7); }},
        {3, [](TableWriter& w) { w.WriteUInt32(7); }},
        {4, [](TableWriter& w) { w.WriteUInt64(7); }},
        {5, [](TableWriter& w) { w.WriteFloat(7); }},
        {6, [](TableWriter& w) { w.WriteString("seven"); }},
        {7, [](TableWriter& w) { w.WriteBool(true); }},
        {8, [](TableWriter& w) { w.WriteInt32(7); }},
        {9,
         [](TableWriter& w) {
             auto m = w.BeginStruct();
             w.WriteTag(1, 0);
             w.WriteInt32(1);
             w.EndStruct(m);
         }},
        {10,
         [](TableWriter& w) {
             auto m = w.BeginStruct();
             w.EndStruct(m);
         }},
        {11, [](TableWriter& w) { w.WriteHundredths(7); }},
    };
    for (const Case& c : cases) {
        TableWriter w;
        // The tag (1, 5) after the value is a marker: if SkipValue passes over too few or too many
        // bytes, the next read starts in the wrong place.
        w.WriteTag(c.code, 99);
        c.value(w);
        w.WriteTag(1, 5);
        DataReader r(w.Bytes(), static_cast<int64_t>(w.Bytes().size()));
        int32_t tag = r.ReadTag();
        r.SkipValue(tag);
        EXPECT_EQ(r.ReadTag(), Tag(1, 5)) << "code " << c.code;
    }
    // 0 and 12 lie just outside the known codes 1 to 11. ReadTag still returns such tags;
    // SkipValue throws, having no width to skip by.
    for (int32_t code : {0, 12, 0x7FFF}) {
        TableWriter w;
        w.WriteTag(code, 1);
        w.WriteInt32(0);
        DataReader r(w.Bytes(), 8);
        int32_t tag = r.ReadTag();
        EXPECT_EQ(ErrorOf([&] { r.SkipValue(tag); }), "Unknown type code " + std::to_string(code));
    }
    // A skipped value must still fit into its record.
    TableWriter t;
    t.WriteTag(11, 1);
    t.WriteInt32(0);
    DataReader r(t.Bytes(), 8);
    int32_t tag = r.ReadTag();
    EXPECT_EQ(ErrorOf([&] { r.SkipValue(tag); }), "Out of struct bound");
}

namespace {
struct Pair {
    int32_t a = 11;
    int32_t b = 22;
};
// Runs until ReadTag reports the record's end. Each pass must consume exactly one value, so other
// tags go through SkipValue; otherwise the next tag would be read from inside a value.
void FillPair(Pair& p, DataReader& r) {
    for (int32_t t = r.ReadTag(); t != -1; t = r.ReadTag()) {
        if (t == Tag(1, 0))
            p.a = r.ReadInt32();
        else
            r.SkipValue(t);
    }
}
void ReadOnlyFirst(Pair& p, DataReader& r) {
    r.ReadTag();
    p.a = r.ReadInt32();  // leaves the rest of the record unread
}
}  // namespace

TEST(DataReader, NestedRecordsAreBoundedAndEndAtTheirCount) {
    // The filler stops early; the reader still goes on after the record.
    TableWriter w;
    size_t m = w.BeginStruct();
    w.WriteTag(1, 0);
    w.WriteInt32(5);
    w.WriteTag(1, 1);
    w.WriteInt32(6);
    w.EndStruct(m);
    w.WriteInt32(77);
    DataReader r(w.Bytes(), static_cast<int64_t>(w.Bytes().size()));
    // The record holds 16 bytes and the filler uses 8. ReadStruct must move on to the counted end,
    // or the next read would return the second tag instead of 77.
    Pair p = r.ReadStruct<Pair>(&ReadOnlyFirst);
    EXPECT_EQ(p.a, 5);
    EXPECT_EQ(p.b, 22);
    EXPECT_EQ(r.ReadInt32(), 77);

    // A field that runs past the record's count is out of bound even with data after it.
    TableWriter over;
    // Count 6 covers the 4-byte tag and half of the value, so ReadInt32 fails inside the record.
    over.WriteInt32(6);
    over.WriteTag(1, 0);
    over.WriteInt32(5);
    DataReader r2(over.Bytes(), static_cast<int64_t>(over.Bytes().size()));
    EXPECT_EQ(ErrorOf([&] { r2.ReadStruct<Pair>(&FillPair); }), "Out of struct bound");

    // Count 0: defaults. Negative or past the enclosing bound: errors.
    TableWriter zero;
    zero.WriteInt32(0);
    DataReader rz(zero.Bytes(), 4);
    Pair d = rz.ReadStruct<Pair>(&FillPair);
    EXPECT_EQ(d.a, 11);
    EXPECT_EQ(rz.ReadTag(), -1);

    TableWriter neg;
    neg.WriteInt32(-8);
    neg.WriteTag(1, 0);
    neg.WriteInt32(5);
    DataReader rn(neg.Bytes(), static_cast<int64_t>(neg.Bytes().size()));
    EXPECT_EQ(ErrorOf([&] { rn.ReadStruct<Pair>(&FillPair); }), "Negative byte count -8");

    TableWriter big;
    // The count claims 9 bytes but 8 follow. FillPair could finish on those 8, so the error has to
    // come from checking the count against the enclosing bound.
    big.WriteInt32(9);
    big.WriteTag(1, 0);
    big.WriteInt32(5);
    DataReader rb(big.Bytes(), static_cast<int64_t>(big.Bytes().size()));
    EXPECT_EQ(ErrorOf([&] { rb.ReadStruct<Pair>(&FillPair); }), "Out of struct bound");
}
