#pragma once
// Reads one sproto record from bytes. The whole record is checked against the buffer when the
// decoder is made, so no read goes past the end; malformed bytes throw DecodeError. Bytes after the
// complete record (padding, a following record) are not looked at.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/OrderedMap.h"
#include "protocol/SprotoError.h"

namespace sproto {

class Decoder {
public:
    // Nested records deeper than this are refused, so hostile bytes cannot exhaust the stack.
    static constexpr int kMaxDepth = 64;

    explicit Decoder(std::span<const uint8_t> bytes, int depth = 0);

    // Tag of the next present field, or -1 when none is left.
    int64_t NextTag();

    int64_t ReadInteger();
    bool ReadBoolean();
    std::string ReadString();
    std::vector<int64_t> ReadIntegerList();
    std::vector<bool> ReadBooleanList();
    std::vector<std::string> ReadStringList();

    template <class R>
    std::shared_ptr<R> ReadRecord() {
        Decoder nested(Data(), m_depth + 1);
        auto record = std::make_shared<R>();
        record->decode(nested);
        return record;
    }

    template <class R>
    std::vector<std::shared_ptr<R>> ReadRecordList() {
        std::vector<std::shared_ptr<R>> list;
        std::span<const uint8_t> data = Data();
        while (!data.empty()) {
            Decoder nested(NextItem(data), m_depth + 1);
            auto record = std::make_shared<R>();
            record->decode(nested);
            list.push_back(std::move(record));
        }
        return list;
    }

    // Each element goes in under key(element); a repeated key replaces the earlier element's value
    // and keeps its place.
    template <class K, class R, class KeyOf>
    base::OrderedMap<K, std::shared_ptr<R>> ReadMap(KeyOf key) {
        base::OrderedMap<K, std::shared_ptr<R>> map;
        for (auto& record : ReadRecordList<R>()) {
            K k = key(*record);
            map.insert_or_assign(std::move(k), std::move(record));
        }
        return map;
    }

    // Passes over the current field. (Data positions are already known, so there is nothing to do.)
    void Skip() {}

    // Bytes of the whole record: header, field part and data part.
    size_t Size() const { return m_size; }

private:
    // The current field's data item; throws when the field was inline.
    std::span<const uint8_t> Data();
    // Cuts the next 32-bit-length-prefixed item off the front of data.
    static std::span<const uint8_t> NextItem(std::span<const uint8_t>& data);

    std::span<const uint8_t> m_bytes;
    int m_depth;
    size_t m_fieldCount = 0;
    size_t m_entry = 0;        // next header entry
    size_t m_dataAt = 0;       // next data item
    size_t m_size = 0;
    int64_t m_tag = -1;        // running tag
    // The current field.
    bool m_inline = false;
    uint16_t m_value = 0;
    std::span<const uint8_t> m_data;
};

}  // namespace sproto
