/*
 * Decodes the table file's primitives on top of one shared cursor. Fixed-width reads go through
 * ReadRaw, which checks the bound, copies the bytes and advances. Strings and nested records start
 * with a byte count from ReadCount. Nested readers move the same cursor as their parent but stop
 * at a tighter bound. ReadHeader has to run first, since tags follow the header directly.
 */
#include "config/DataReader.h"

#include <cstring>
#include <limits>

#include "config/Utf8.h"

namespace table {
namespace {

constexpr char kMagic[] = "TABTOY";

}  // namespace

int64_t RawToHundredths(int64_t raw) {
    // HundredthsToRaw grows by 40 or 41 per step, so the answer lies next to raw * 100 / 4096.
    __int128 guess = static_cast<__int128>(raw) * 100 / 4096;
    int64_t best = 0;
    __int128 bestDistance = -1;
    for (int d = -2; d <= 2; ++d) {
        __int128 c = guess + d;
        if (c < std::numeric_limits<int64_t>::min() || c > std::numeric_limits<int64_t>::max()) continue;
        int64_t v = static_cast<int64_t>(c);
        __int128 distance = static_cast<__int128>(HundredthsToRaw(v)) - raw;
        if (distance < 0) distance = -distance;
        // Candidates ascend, so the strict comparison keeps the smaller one on a tie; -1 means
        // none has been measured yet.
        if (bestDistance < 0 || distance < bestDistance) {
            best = v;
            bestDistance = distance;
        }
    }
    return best;
}

// The bytes are not copied, so they must outlive the reader.
DataReader::DataReader(std::span<const uint8_t> stream, int64_t boundpos)
    : m_own{stream.data(), static_cast<int64_t>(stream.size()), 0}, m_source(&m_own), _boundPos(boundpos) {
    if (boundpos < 0 || boundpos > m_own.size) throw TableFormatError("Out of struct bound");
}

// m_own stays empty here; the source belongs to the top reader, which must outlive this one.
DataReader::DataReader(DataReader& reader, int64_t boundpos) : m_source(reader.m_source), _boundPos(boundpos) {
    // A nested bound never reaches past the enclosing one (BeginStruct checks it).
    if (boundpos < m_source->pos || boundpos > reader._boundPos) throw TableFormatError("Out of struct bound");
}

bool DataReader::IsDataEnough(int32_t size) const { return m_source->pos + static_cast<int64_t>(size) <= _boundPos; }

// Only checks; the caller moves the position itself.
void DataReader::ConsumeData(int32_t size) {
    if (!IsDataEnough(size)) throw TableFormatError("Out of struct bound");
}

template <class T>
T DataReader::ReadRaw() {
    ConsumeData(static_cast<int32_t>(sizeof(T)));
    T v;
    // The file is little-endian, as is every machine we build for.
    std::memcpy(&v, m_source->data + m_source->pos, sizeof(T));
    m_source->pos += static_cast<int64_t>(sizeof(T));
    return v;
}

int32_t DataReader::ReadInt32() { return ReadRaw<int32_t>(); }
int64_t DataReader::ReadInt64() { return ReadRaw<int64_t>(); }
uint32_t DataReader::ReadUInt32() { return ReadRaw<uint32_t>(); }
uint64_t DataReader::ReadUInt64() { return ReadRaw<uint64_t>(); }
float DataReader::ReadFloat() { return ReadRaw<float>(); }
bool DataReader::ReadBool() { return ReadRaw<uint8_t>() != 0; }

// A stored 150 becomes 150 * 4096 / 100 = 6144, which is 1.5 with 12 fraction bits.
Fix64 DataReader::ReadFix64() { return Fix64::FromRaw(HundredthsToRaw(ReadRaw<int64_t>())); }

int64_t DataReader::ReadCount() {
    int32_t n = ReadInt32();
    if (n < 0) throw TableFormatError("Negative byte count " + std::to_string(n));
    ConsumeData(n);
    return n;
}

std::string DataReader::ReadString() {
    int64_t n = ReadCount();
    const char* p = reinterpret_cast<const char*>(m_source->data + m_source->pos);
    m_source->pos += n;
    return Utf8Decode(std::string_view(p, static_cast<size_t>(n)));
}

int64_t DataReader::BeginStruct() {
    int64_t n = ReadCount();
    // The count is already consumed here: a count of 8 stored at position 20 gives the end 32.
    return m_source->pos + n;
}

int32_t DataReader::ReadTag() {
    if (!IsDataEnough(4)) return -1;
    int32_t tag = ReadInt32();
    // -1 marks the end of the data; as a stored tag it is a type code no writer uses.
    if (tag == -1) throw TableFormatError("Unknown type code 65535");
    return tag;
}

void DataReader::SkipValue(int32_t tag) {
    // The unsigned shift keeps the code in 0..65535 even for a negative tag.
    int32_t code = static_cast<int32_t>(static_cast<uint32_t>(tag) >> 16);
    int32_t width = 0;
    switch (code) {
        case 1:
        case 3:
        case 5:
        case 8: width = 4; break;
        case 2:
        case 4:
        case kFix64TypeCode: width = 8; break;
        case 7: width = 1; break;
        case 6:
        case 9:
        case kRootRowTypeCode: {
            int64_t n = ReadCount();
            m_source->pos += n;
            return;
        }
        // Without a known width the next tag cannot be found, so reading stops.
        default: throw TableFormatError("Unknown type code " + std::to_string(code));
    }
    ConsumeData(width);
    m_source->pos += width;
}

// A wrong magic returns before the version is read; data too short for the header throws instead
// of giving false.
bool DataReader::ReadHeader() {
    std::string magic = ReadString();
    if (magic != kMagic) return false;
    return ReadInt32() == CombineFileVersion;
}

}  // namespace table
