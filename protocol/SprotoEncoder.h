#pragma once
// Writing sproto records. A generated record walks its present fields once per purpose, in
// ascending tag order, through one of three sinks with the same calls:
//
//   SizeCounter   the bytes of the whole encoding, nested records included (EncodedSize)
//   EntryCounter  the entries of the record's field part, so the data part's place is known
//   Encoder       writes the header entries and the data items in place, into a buffer the size
//                 counted (EncodeTo)
//
// so encoding a record sizes its buffer once and then writes every byte exactly once, with no
// growing, zero filling or moving of what is written. The three walks are the one generated
// function, so the counts cannot disagree with what is written.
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
    void WriteInteger(int64_t, int tag) { Entry(tag); }
    void WriteBoolean(bool, int tag) { Entry(tag); }
    void WriteString(std::string_view, int tag) { Entry(tag); }
    template <class R>
    void WriteRecord(const R*, int tag) {
        Entry(tag);
    }
    // Lists and maps without elements are not written.
    template <class List>
    void WriteList(const List& list, int tag) {
        if (!list.empty()) Entry(tag);
    }

    size_t Entries() const { return m_entries; }

protected:
    void Entry(int tag) {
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
    void WriteInteger(int64_t value, int tag) {
        Entry(tag);
        if (!wire::IsInline(value)) m_data += 4 + wire::IntegerWidth(value);
    }
    void WriteBoolean(bool, int tag) { Entry(tag); }
    void WriteString(std::string_view value, int tag) {
        Entry(tag);
        m_data += 4 + value.size();
    }
    template <class R>
    void WriteRecord(const R* record, int tag) {
        Entry(tag);
        m_data += RecordItem(record);
    }
    void WriteList(const std::vector<int64_t>& list, int tag) {
        if (list.empty()) return;
        Entry(tag);
        m_data += 4 + 1 + wire::IntegerListWidth(list) * list.size();
    }
    void WriteList(const std::vector<bool>& list, int tag) {
        if (list.empty()) return;
        Entry(tag);
        m_data += 4 + list.size();
    }
    void WriteList(const std::vector<std::string>& list, int tag) {
        if (list.empty()) return;
        Entry(tag);
        m_data += 4;
        for (const std::string& s : list) m_data += 4 + s.size();
    }
    template <class R>
    void WriteList(const std::vector<std::shared_ptr<R>>& list, int tag) {
        if (list.empty()) return;
        Entry(tag);
        m_data += 4;
        for (const auto& r : list) m_data += RecordItem(r.get());
    }
    template <class K, class R>
    void WriteList(const RecordMap<K, R>& map, int tag) {
        if (map.empty()) return;
        Entry(tag);
        m_data += 4;
        for (const auto& element : map) m_data += RecordItem(element.second.get());
    }

    size_t Size() const { return 2 + 2 * Entries() + m_data; }

private:
    template <class R>
    static size_t RecordItem(const R* record) {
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

    void WriteInteger(int64_t value, int tag) {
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
    void WriteBoolean(bool value, int tag) { Entry(tag, value ? 4 : 2); }
    void WriteString(std::string_view value, int tag) {
        Entry(tag, 0);
        m_data = PutBytes(m_data, value);
    }
    // A null record is written as an empty record.
    template <class R>
    void WriteRecord(const R* record, int tag) {
        Entry(tag, 0);
        m_data = PutRecordItem(m_data, record);
    }
    void WriteList(const std::vector<int64_t>& list, int tag);
    void WriteList(const std::vector<bool>& list, int tag);
    void WriteList(const std::vector<std::string>& list, int tag);
    template <class R>
    void WriteList(const std::vector<std::shared_ptr<R>>& list, int tag) {
        if (list.empty()) return;
        uint8_t* item = BeginItem(tag);
        for (const auto& r : list) m_data = PutRecordItem(m_data, r.get());
        EndItem(item);
    }
    // A map travels as the list of its element records, in its order.
    template <class K, class R>
    void WriteList(const RecordMap<K, R>& map, int tag) {
        if (map.empty()) return;
        uint8_t* item = BeginItem(tag);
        for (const auto& element : map) m_data = PutRecordItem(m_data, element.second.get());
        EndItem(item);
    }

    // The end of the record.
    uint8_t* End() const { return m_data; }

private:
    void Entry(int tag, uint16_t value) {
        // A gap of tags becomes skip entries.
        for (int64_t gap = tag - m_lastTag - 1; gap > 0; gap -= wire::kMaxSkip) {
            int64_t step = gap < wire::kMaxSkip ? gap : wire::kMaxSkip;
            m_entry = wire::PutU16(m_entry, static_cast<uint16_t>(2 * step - 1));
        }
        m_entry = wire::PutU16(m_entry, value);
        m_lastTag = tag;
    }
    // A data item whose length is written when it is complete.
    uint8_t* BeginItem(int tag) {
        Entry(tag, 0);
        uint8_t* item = m_data;
        m_data += 4;
        return item;
    }
    void EndItem(uint8_t* item) { wire::PutU32(item, static_cast<uint32_t>(m_data - item - 4)); }

    static uint8_t* PutBytes(uint8_t* at, std::string_view bytes) {
        at = wire::PutU32(at, static_cast<uint32_t>(bytes.size()));
        if (!bytes.empty()) std::memcpy(at, bytes.data(), bytes.size());
        return at + bytes.size();
    }
    template <class R>
    static uint8_t* PutRecordItem(uint8_t* at, const R* record) {
        uint8_t* end = record ? record->EncodeTo(at + 4) : wire::PutEmptyRecord(at + 4);
        wire::PutU32(at, static_cast<uint32_t>(end - at - 4));
        return end;
    }

    uint8_t* m_entry;  // next header entry
    uint8_t* m_data;   // next data byte
    int64_t m_lastTag = -1;
};

}  // namespace sproto
