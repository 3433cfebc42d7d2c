#pragma once
// Reads one sproto record and the records nested in it, bounds-checked: a malformed record throws
// DecodeError, never reads past the buffer. Bytes after the complete record (padding, a following
// record) are not looked at.
//
// One decoder reads the whole nesting: a nested record is read by the same decoder, which keeps
// the outer record's place on the stack meanwhile, so nothing is allocated or walked twice to read
// it. Lists and maps are sized once from the wire before their elements are read.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "protocol/SprotoError.h"
#include "protocol/SprotoMap.h"

namespace sproto {

class Decoder {
public:
    // Nested records deeper than this are refused, so hostile bytes cannot exhaust the stack.
    static constexpr int kMaxDepth = 64;

    // Starts at the record at the front of bytes; throws when its header does not fit.
    explicit Decoder(std::span<const uint8_t> bytes);
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Tag of the next present field of the current record, or -1 when none is left.
    int64_t NextTag() {
        while (m_at.entry != m_at.entriesEnd) {
            uint16_t n = U16(m_at.entry);
            m_at.entry += 2;
            if (n & 1) {
                m_at.tag += (n + 1) / 2;
                continue;
            }
            ++m_at.tag;
            if (n == 0) {
                if (static_cast<size_t>(m_at.end - m_at.data) < 4) Fail("truncated data length");
                size_t length = U32(m_at.data);
                if (static_cast<size_t>(m_at.end - m_at.data) - 4 < length) Fail("data runs past the end");
                m_item = m_at.data + 4;
                m_itemSize = length;
                m_at.data += 4 + length;
                m_inline = false;
            } else {
                m_value = static_cast<uint16_t>(n / 2 - 1);
                m_inline = true;
            }
            return m_at.tag;
        }
        return -1;
    }

    // The current field as each kind of value. Reading into a list or map replaces its contents.
    int64_t ReadInteger();
    bool ReadBoolean();
    std::string ReadString();
    std::vector<int64_t> ReadIntegerList();
    std::vector<bool> ReadBooleanList();
    std::vector<std::string> ReadStringList();
    template <class R>
    std::vector<std::shared_ptr<R>> ReadRecordList() {
        std::vector<std::shared_ptr<R>> list;
        Read(list);
        return list;
    }

    void Read(int64_t& out) { out = m_inline ? m_value : ReadDataInteger(); }
    void Read(bool& out) { out = ReadBoolean(); }
    void Read(std::string& out) {
        Item d = Data();
        out.assign(reinterpret_cast<const char*>(d.data), d.size);
    }
    void Read(std::vector<int64_t>& out);
    void Read(std::vector<bool>& out);
    void Read(std::vector<std::string>& out);

    // A nested record: a new one, so that a record kept elsewhere is not changed under its holder.
    template <class R>
    void Read(std::shared_ptr<R>& out) {
        Item item = Data();
        auto record = std::make_shared<R>();
        ReadNested(*record, item);
        out = std::move(record);
    }

    // The records of a list share one allocation (a manager keeping one of them keeps the block).
    template <class R>
    void Read(std::vector<std::shared_ptr<R>>& out) {
        Block<R> block = ReadBlock<R>();
        out.clear();
        out.reserve(block.Size());
        for (size_t i = 0; i < block.Size(); ++i) out.push_back(block.Share(i));
    }

    // Each element goes in under key(element); a repeated key replaces the earlier element's value
    // and keeps its place. The elements share one allocation, as a list's do.
    template <class K, class R, class KeyOf>
    void ReadMap(RecordMap<K, R>& out, KeyOf key) {
        Block<R> block = ReadBlock<R>();
        out.clear();
        out.reserve(block.Size());
        for (size_t i = 0; i < block.Size(); ++i) out.insert_or_assign(K(key(block[i])), block.Share(i));
    }

    // Passes over the current field. (Its data was bounds-checked by NextTag already.)
    void Skip() {}
    // From the current field `tag`, passes over fields with tags below `want`: gives the first tag
    // from `want` on, or -1.
    int64_t SkipBelow(int64_t tag, int64_t want) {
        while (tag >= 0 && tag < want) tag = NextTag();
        return tag;
    }
    // Passes over the record's remaining fields from the current one, `tag`.
    void SkipRest(int64_t tag) {
        while (tag >= 0) tag = NextTag();
    }

    // Bytes of the record the decoder was made for: header, field part and data part.
    size_t Size() const;

private:
    // The records of one list in one allocation. Share hands out the pointers to them, the last
    // one taking the block's own reference, so that the count moves once per element.
    template <class R>
    class Block {
    public:
        explicit Block(size_t count)
            : m_records(count > 0 ? std::make_shared<R[]>(count) : nullptr), m_at(m_records.get()), m_count(count) {}
        size_t Size() const { return m_count; }
        R& operator[](size_t i) { return m_at[i]; }
        // Each i once, in order.
        std::shared_ptr<R> Share(size_t i) {
            if (i + 1 == m_count) return std::shared_ptr<R>(std::move(m_records), m_at + i);
            return std::shared_ptr<R>(m_records, m_at + i);
        }

    private:
        std::shared_ptr<R[]> m_records;
        R* m_at;
        size_t m_count;
    };

    // The records of the current field, a list of them, sized from the wire and read in one block.
    template <class R>
    Block<R> ReadBlock() {
        Item list = Data();
        Block<R> block(CountItems(list));
        size_t i = 0;
        for (Item item = First(list); item.data; item = Next(list, item), ++i) ReadNested(block[i], item);
        return block;
    }

    // A data item: its bytes, or null data for none.
    struct Item {
        const uint8_t* data = nullptr;
        size_t size = 0;
    };
    // The place in one record.
    struct Cursor {
        const uint8_t* entry = nullptr;       // next header entry
        const uint8_t* entriesEnd = nullptr;  // where the data part begins
        const uint8_t* data = nullptr;        // next data item
        const uint8_t* end = nullptr;         // end of the record's bytes
        int64_t tag = -1;                     // running tag
    };

    // Little-endian loads.
    template <class T>
    static T Load(const uint8_t* p) {
        T v;
        std::memcpy(&v, p, sizeof v);
        if constexpr (std::endian::native == std::endian::big) {
            using U = std::make_unsigned_t<T>;
            if constexpr (sizeof v == 2) v = static_cast<T>(__builtin_bswap16(static_cast<U>(v)));
            if constexpr (sizeof v == 4) v = static_cast<T>(__builtin_bswap32(static_cast<U>(v)));
            if constexpr (sizeof v == 8) v = static_cast<T>(__builtin_bswap64(static_cast<U>(v)));
        }
        return v;
    }
    static uint16_t U16(const uint8_t* p) { return Load<uint16_t>(p); }
    static uint32_t U32(const uint8_t* p) { return Load<uint32_t>(p); }
    // An integer of 4 bytes (sign-extended) or 8.
    static int64_t Integer(const uint8_t* p, size_t width) { return width == 4 ? Load<int32_t>(p) : Load<int64_t>(p); }
    [[noreturn]] static void Fail(const char* what);

    // Places the cursor on the record in bytes [data, data + size); throws when its header does not fit.
    static Cursor Open(const uint8_t* data, size_t size) {
        if (size < 2) Fail("truncated record header");
        size_t fieldCount = U16(data);
        if (2 + 2 * fieldCount > size) Fail("field part runs past the end");
        Cursor c;
        c.entry = data + 2;
        c.entriesEnd = c.data = data + 2 + 2 * fieldCount;
        c.end = data + size;
        return c;
    }
    // The current field's data item; throws when the field was inline.
    Item Data() const {
        if (m_inline) FailInline();
        return Item{m_item, m_itemSize};
    }
    [[noreturn]] void FailInline() const;
    // An integer held in a data item: 4 bytes sign-extended, or 8.
    int64_t ReadDataInteger() const {
        if (m_itemSize != 4 && m_itemSize != 8) FailIntegerSize();
        return Integer(m_item, m_itemSize);
    }
    [[noreturn]] void FailIntegerSize() const;
    // The length-prefixed elements of a list item: how many there are (every length checked),
    // the first and the one after `item` (null data at the end).
    static size_t CountItems(Item list);
    static Item First(Item list) { return Next(list, Item{list.data, 0}); }
    static Item Next(Item list, Item item) {
        const uint8_t* at = item.data + item.size;
        if (at == list.data + list.size) return Item{};
        return Item{at + 4, U32(at)};
    }

    // Reads the record in item into record, then returns to the current one, also when reading
    // throws (a caller may go on past a malformed field).
    template <class R>
    void ReadNested(R& record, Item item) {
        if (m_depth >= kMaxDepth) Fail("records nested too deeply");
        struct Return {
            Decoder& decoder;
            Cursor outer;
            ~Return() {
                decoder.m_at = outer;
                --decoder.m_depth;
            }
        } back{*this, m_at};
        ++m_depth;
        m_at = Open(item.data, item.size);
        record.decode(*this);
    }

    const uint8_t* m_start;  // the outermost record
    size_t m_size;           // of its buffer
    Cursor m_at;
    int m_depth = 0;
    // The current field.
    bool m_inline = false;
    uint16_t m_value = 0;
    const uint8_t* m_item = nullptr;
    size_t m_itemSize = 0;
};

}  // namespace sproto
