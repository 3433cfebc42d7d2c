#pragma once
// Bounded reader of the combined table file ("Config.bin" after LZF decompression): a 14-byte
// header, then tagged little-endian fields. A tag is (type code << 16) | field index.
//
// Every read checks the bound of the record it is in; a broken file gives a TableFormatError,
// never a read outside the data. Unknown fields are skipped whole by their type code, so a newer
// file with extra columns still reads; after a nested record the reader goes on at the record's
// end, whatever its filler consumed.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "base/Fix64.h"

namespace table {

// A table file that cannot be read: "Out of struct bound", a negative count, an unknown type code.
class TableFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Two rows of one table with the same key value.
class DuplicateKeyError : public TableFormatError {
public:
    using TableFormatError::TableFormatError;
};

// Type codes of the table file (the upper 16 bits of a tag). Codes 10 and 11 have no name in it.
enum class FieldType : int32_t {
    None = 0,
    Int32 = 1,
    Int64 = 2,
    UInt32 = 3,
    UInt64 = 4,
    Float = 5,
    String = 6,
    Bool = 7,
    Enum = 8,
    Struct = 9,
};
inline constexpr int32_t kRootRowTypeCode = 10;
inline constexpr int32_t kFix64TypeCode = 11;

class DataReader;

// The filler of one record type: fills `ins` (already holding its defaults) from a reader
// bounded to the record's bytes.
template <class T>
using DeserializeHandler = void (*)(T& ins, DataReader& reader);

// Hundredths as stored in the file to the raw fixed-point value: (v << 12) / 100, the shift
// wrapping in 64 bits, the division truncating toward zero.
constexpr int64_t HundredthsToRaw(int64_t v) { return static_cast<int64_t>(static_cast<uint64_t>(v) << 12) / 100; }

// The stored hundredths that read back as `raw`; for a raw value that no stored number gives,
// the number whose reading is nearest (ties to the smaller).
int64_t RawToHundredths(int64_t raw);

class DataReader {
public:
    static constexpr int32_t CombineFileVersion = 2;

    // Top-level reader over the whole decompressed file, ending at `boundpos`.
    DataReader(std::span<const uint8_t> stream, int64_t boundpos);
    // Nested reader sharing `reader`'s byte source and position, ending at `boundpos`.
    DataReader(DataReader& reader, int64_t boundpos);
    DataReader(const DataReader&) = delete;
    DataReader& operator=(const DataReader&) = delete;

    // Reads the magic text and the format version; false when either is wrong.
    bool ReadHeader();
    // The next tag, or -1 at the end of this reader's data (fewer than 4 bytes left).
    int32_t ReadTag();

    int32_t ReadInt32();
    int64_t ReadInt64();
    uint32_t ReadUInt32();
    uint64_t ReadUInt64();
    float ReadFloat();
    bool ReadBool();
    std::string ReadString();
    template <class T>
    T ReadEnum() {
        return static_cast<T>(ReadInt32());
    }
    Fix64 ReadFix64();

    // One nested record: a fresh T with its defaults, filled by `handler`.
    template <class T>
    T ReadStruct(DeserializeHandler<T> handler) {
        T ins{};
        ReadStructInto(ins, handler);
        return ins;
    }
    // Fills `ins` from one nested record and moves to the record's end.
    template <class T>
    void ReadStructInto(T& ins, DeserializeHandler<T> handler) {
        int64_t end = BeginStruct();
        {
            DataReader nested(*this, end);
            handler(ins, nested);
        }
        m_source->pos = end;
    }

    // Passes over the value of a field whose tag the record does not know.
    void SkipValue(int32_t tag);

    int64_t Position() const { return m_source->pos; }
    int64_t BoundPos() const { return _boundPos; }

private:
    struct Source {
        const uint8_t* data = nullptr;
        int64_t size = 0;
        int64_t pos = 0;
    };

    bool IsDataEnough(int32_t size) const;
    void ConsumeData(int32_t size);
    // Reads a byte count that must fit into this reader's bound; returns the position after it.
    int64_t ReadCount();
    // Reads a nested record's byte count and gives the record's end.
    int64_t BeginStruct();
    template <class T>
    T ReadRaw();

    Source m_own;
    Source* m_source;  // the shared byte source (`_reader`): m_own of the top reader
    int64_t _boundPos = -1;
};

}  // namespace table
