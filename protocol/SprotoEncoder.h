#pragma once
// Writing sproto records. A generated record walks its present fields in ascending tag order
// through a sink; the walk is one generated function, written out in each caller, so what is
// counted cannot disagree with what is written:
//
//   SizeCounter   the bytes of the whole encoding, nested records included (EncodedSize)
//   Encoder       writes the header entries and the data items side by side, in place, into a
//                 buffer of the counted size (EncodeTo)
//   EntryCounter  the entries of the field part, which place the data part, for records whose
//                 count does not follow from their presence bits alone (wire::EntriesOf)
//
// so encoding sizes its buffer once and writes every byte once: nothing is grown, moved or filled
// field by field.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/SprotoMap.h"

namespace sproto {

namespace wire {

// One skip entry covers at most this many absent tags.
inline constexpr int64_t kMaxSkip = 32768;
// Integers from 0 to this are held in their entry.
inline constexpr int64_t kMaxInline = 0x7FFE;

inline bool FitsInt32(int64_t v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}
inline bool IsInline(int64_t v) { return v >= 0 && v <= kMaxInline; }

// Bytes of an integer's data (4 or 8), or of each element of an integer list.
inline size_t IntegerWidth(int64_t v) { return FitsInt32(v) ? 4 : 8; }
inline size_t IntegerListWidth(const std::vector<int64_t>& list) {
    bool narrow = true;
    for (int64_t v : list) narrow &= FitsInt32(v);
    return narrow ? 4 : 8;
}

// Header entries that bring the running tag from just after `last` to `tag`: skips, then the
// field's own.
inline size_t EntriesFor(int64_t last, int tag) {
    int64_t gap = tag - last - 1;
    return 1 + static_cast<size_t>(gap > 0 ? (gap + kMaxSkip - 1) / kMaxSkip : 0);
}

// Bits set in v.
constexpr int CountBits(uint64_t v) {
    v = v - ((v >> 1) & 0x5555555555555555ULL);
    v = (v & 0x3333333333333333ULL) + ((v >> 2) & 0x3333333333333333ULL);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((v * 0x0101010101010101ULL) >> 56);
}

// Header entries of a record whose gaps of tags each take one skip entry: bit i of `written` for
// each field written, bit i of `follows` when field i's tag directly follows field i - 1's (for
// field 0: when its tag is 0). One entry per field, and a skip before each one that does not
// directly follow a written field.
constexpr size_t EntriesOf(uint64_t written, uint64_t follows) {
    uint64_t joined = written & ((written << 1) | 1) & follows;
    return static_cast<size_t>(CountBits(written) + CountBits(written & ~joined));
}

// Little-endian stores.
template <class U>
inline uint8_t* Put(uint8_t* at, U value) {
    if constexpr (std::endian::native == std::endian::big) {
        if constexpr (sizeof value == 2) value = __builtin_bswap16(value);
        if constexpr (sizeof value == 4) value = __builtin_bswap32(value);
        if constexpr (sizeof value == 8) value = __builtin_bswap64(value);
    }
    std::memcpy(at, &value, sizeof value);
    return at + sizeof value;
}
inline uint8_t* PutU16(uint8_t* at, uint16_t v) { return Put(at, v); }
inline uint8_t* PutU32(uint8_t* at, uint32_t v) { return Put(at, v); }

// An empty record: no entries.
inline uint8_t* PutEmptyRecord(uint8_t* at) { return PutU16(at, 0); }
inline constexpr size_t kEmptyRecordSize = 2;

}  // namespace wire

// Counts the entries of a record's field part.
class EntryCounter {
public:
    [[gnu::always_inline]] void WriteInteger(int64_t, int tag) { Entry(tag); }
    [[gnu::always_inline]] void WriteBoolean(bool, int tag) { Entry(tag); }
    [[gnu::always_inline]] void WriteString(std::string_view, int tag) { Entry(tag); }
    template <class R>
    [[gnu::always_inline]] void WriteRecord(const R*, int tag) {
        Entry(tag);
    }
    // Lists and maps without elements are not written.
    template <class List>
    [[gnu::always_inline]] void WriteList(const List& list, int tag) {
        if (!list.empty()) Entry(tag);
    }

    size_t Entries() const { return m_entries; }

protected:
    [[gnu::always_inline]] void Entry(int tag) {
        m_entries += wire::EntriesFor(m_lastTag, tag);
        m_lastTag = tag;
    }

private:
    size_t m_entries = 0;
    int64_t m_lastTag = -1;
};

// Counts the bytes of a record's whole encoding.
class SizeCounter : private EntryCounter {
public:
    [[gnu::always_inline]] void WriteInteger(int64_t value, int tag) {
        Entry(tag);
        if (!wire::IsInline(value)) m_data += 4 + wire::IntegerWidth(value);
    }
    [[gnu::always_inline]] void WriteBoolean(bool, int tag) { Entry(tag); }
    [[gnu::always_inline]] void WriteString(std::string_view value, int tag) {
        Entry(tag);
        m_data += 4 + value.size();
    }
    template <class R>
    [[gnu::always_inline]] void WriteRecord(const R* record, int tag) {
        Entry(tag);
        m_data += RecordItem(record);
    }
    [[gnu::always_inline]] void WriteList(const std::vector<int64_t>& list, int tag) {
        if (list.empty()) return;
        Entry(tag);
        m_data += 4 + 1 + wire::IntegerListWidth(list) * list.size();
    }
    [[gnu::always_inline]] void WriteList(const std::vector<bool>& list, int tag) {
        if (list.empty()) return;
        Entry(tag);
        m_data += 4 + list.size();
    }
    [[gnu::always_inline]] void WriteList(const std::vector<std::string>& list, int tag) {
        if (list.empty()) return;
        Entry(tag);
        m_data += 4;
        for (const std::string& s : list) m_data += 4 + s.size();
    }
    template <class R>
    [[gnu::always_inline]] void WriteList(const std::vector<std::shared_ptr<R>>& list, int tag) {
        if (list.empty()) return;
        Entry(tag);
        m_data += 4;
        for (const auto& r : list) m_data += RecordItem(r.get());
    }
    template <class K, class R>
    [[gnu::always_inline]] void WriteList(const RecordMap<K, R>& map, int tag) {
        if (map.empty()) return;
        Entry(tag);
        m_data += 4;
        for (const auto& element : map) m_data += RecordItem(element.second.get());
    }

    size_t Size() const { return 2 + 2 * Entries() + m_data; }

private:
    template <class R>
    [[gnu::always_inline]] static size_t RecordItem(const R* record) {
        return 4 + (record ? record->EncodedSize() : wire::kEmptyRecordSize);
    }

    size_t m_data = 0;
};

// Writes one record at `out`: its entry count, then header entries and data items side by side.
class Encoder {
public:
    Encoder(uint8_t* out, size_t entries)
        : m_entry(wire::PutU16(out, static_cast<uint16_t>(entries))), m_data(m_entry + 2 * entries) {}
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    [[gnu::always_inline]] void WriteInteger(int64_t value, int tag) {
        if (wire::IsInline(value)) {
            Entry(tag, static_cast<uint16_t>((value + 1) * 2));
            return;
        }
        Entry(tag, 0);
        if (wire::FitsInt32(value)) {
            m_data = wire::PutU32(wire::PutU32(m_data, 4), static_cast<uint32_t>(value));
        } else {
            m_data = wire::Put(wire::PutU32(m_data, 8), static_cast<uint64_t>(value));
        }
    }
    [[gnu::always_inline]] void WriteBoolean(bool value, int tag) { Entry(tag, value ? 4 : 2); }
    [[gnu::always_inline]] void WriteString(std::string_view value, int tag) {
        Entry(tag, 0);
        m_data = PutBytes(m_data, value);
    }
    // A null record is written as an empty record.
    template <class R>
    [[gnu::always_inline]] void WriteRecord(const R* record, int tag) {
        Entry(tag, 0);
        m_data = PutRecordItem(m_data, record);
    }
    [[gnu::always_inline]] void WriteList(const std::vector<int64_t>& list, int tag) {
        if (list.empty()) return;
        Entry(tag, 0);
        m_data = PutIntegerList(m_data, list);
    }
    [[gnu::always_inline]] void WriteList(const std::vector<bool>& list, int tag) {
        if (list.empty()) return;
        Entry(tag, 0);
        m_data = PutBooleanList(m_data, list);
    }
    [[gnu::always_inline]] void WriteList(const std::vector<std::string>& list, int tag) {
        if (list.empty()) return;
        Entry(tag, 0);
        m_data = PutStringList(m_data, list);
    }
    template <class R>
    [[gnu::always_inline]] void WriteList(const std::vector<std::shared_ptr<R>>& list, int tag) {
        if (list.empty()) return;
        uint8_t* item = BeginItem(tag);
        for (const auto& r : list) m_data = PutRecordItem(m_data, r.get());
        EndItem(item);
    }
    // A map travels as the list of its element records, in its order.
    template <class K, class R>
    [[gnu::always_inline]] void WriteList(const RecordMap<K, R>& map, int tag) {
        if (map.empty()) return;
        uint8_t* item = BeginItem(tag);
        for (const auto& element : map) m_data = PutRecordItem(m_data, element.second.get());
        EndItem(item);
    }

    // The end of the record.
    uint8_t* End() const { return m_data; }

private:
    // The encoder's state stays in the generated function's registers: everything it writes goes
    // through helpers that take and give back a position, never the encoder itself, since a byte
    // store could otherwise change any of its members as far as the compiler knows.
    [[gnu::always_inline]] void Entry(int tag, uint16_t value) {
        int64_t gap = tag - m_lastTag - 1;
        if (gap > 0) {
            m_entry = gap <= wire::kMaxSkip ? wire::PutU16(m_entry, static_cast<uint16_t>(2 * gap - 1))
                                            : PutSkips(m_entry, gap);
        }
        m_entry = wire::PutU16(m_entry, value);
        m_lastTag = tag;
    }
    // Skip entries for a gap of absent tags.
    static uint8_t* PutSkips(uint8_t* at, int64_t gap);
    // A list's data item, its length included; return its end.
    static uint8_t* PutIntegerList(uint8_t* at, const std::vector<int64_t>& list);
    static uint8_t* PutBooleanList(uint8_t* at, const std::vector<bool>& list);
    static uint8_t* PutStringList(uint8_t* at, const std::vector<std::string>& list);
    // A data item whose length is written when it is complete.
    [[gnu::always_inline]] uint8_t* BeginItem(int tag) {
        Entry(tag, 0);
        uint8_t* item = m_data;
        m_data += 4;
        return item;
    }
    [[gnu::always_inline]] void EndItem(uint8_t* item) { wire::PutU32(item, static_cast<uint32_t>(m_data - item - 4)); }

    [[gnu::always_inline]] static uint8_t* PutBytes(uint8_t* at, std::string_view bytes) {
        at = wire::PutU32(at, static_cast<uint32_t>(bytes.size()));
        if (!bytes.empty()) std::memcpy(at, bytes.data(), bytes.size());
        return at + bytes.size();
    }
    template <class R>
    [[gnu::always_inline]] static uint8_t* PutRecordItem(uint8_t* at, const R* record) {
        uint8_t* end = record ? record->EncodeTo(at + 4) : wire::PutEmptyRecord(at + 4);
        wire::PutU32(at, static_cast<uint32_t>(end - at - 4));
        return end;
    }

    uint8_t* m_entry;  // next header entry
    uint8_t* m_data;   // next data byte
    int64_t m_lastTag = -1;
};

}  // namespace sproto
