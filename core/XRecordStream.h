#pragma once
// The binary record layout of XUtility::Serialize / Deserialize. A record lists its fields once in
// a static VisitFields (the convention of core/SaveRecords.h):
//
//     struct Pair {
//         int32_t b = 0;
//         bool a = false;
//         template <class V> static void VisitFields(V& v, Pair& r) { v("b", r.b); v("a", r.a); }
//     };
//
// The fields are written in ascending ordinal order of their names, each by its declared type:
// bool 1 byte; char16_t its UTF-8 form (1 to 3 bytes); 8/16/32/64-bit integers little-endian;
// float and double IEEE 754 little-endian; a text its UTF-8 byte length as a 7-bit variable-length
// integer and then the bytes; an enumeration its underlying integer; a nested record (a type with
// VisitFields) inline, with no length or type prefix. Pair{b = 1, a = true} gives 01 01 00 00 00.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace xrecord {

// A stream that ends early, a text longer than the stream or not UTF-8.
class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An in-memory stream with a position (the reader's cursor; the writer appends).
struct MemoryStream {
    std::vector<uint8_t> bytes;
    size_t position = 0;
};

class Writer {
public:
    explicit Writer(std::vector<uint8_t>& out) : m_out(out) {}

    template <class T>
    void Write(const T& value) {
        using U = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<U, bool>) {
            m_out.push_back(value ? 1 : 0);
        } else if constexpr (std::is_same_v<U, char16_t>) {
            WriteChar(value);
        } else if constexpr (std::is_enum_v<U>) {
            Write(static_cast<std::underlying_type_t<U>>(value));
        } else if constexpr (std::is_integral_v<U>) {
            WriteLittle(static_cast<std::make_unsigned_t<U>>(value));
        } else if constexpr (std::is_same_v<U, float>) {
            WriteLittle(std::bit_cast<uint32_t>(value));
        } else if constexpr (std::is_same_v<U, double>) {
            WriteLittle(std::bit_cast<uint64_t>(value));
        } else if constexpr (std::is_same_v<U, std::string>) {
            WriteLength(value.size());
            m_out.insert(m_out.end(), value.begin(), value.end());
        } else {
            WriteRecord(const_cast<U&>(value));
        }
    }

private:
    template <class R>
    void WriteRecord(R& record) {
        std::vector<std::pair<std::string_view, std::function<void()>>> fields;
        auto visit = [&](std::string_view name, auto& field) {
            fields.emplace_back(name, [this, &field] { Write(field); });
        };
        R::VisitFields(visit, record);
        std::stable_sort(fields.begin(), fields.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
        for (auto& f : fields) f.second();
    }
    template <class U>
    void WriteLittle(U v) {
        for (size_t i = 0; i < sizeof(U); ++i) m_out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void WriteLength(size_t n) {
        uint32_t v = static_cast<uint32_t>(n);
        while (v >= 0x80) {
            m_out.push_back(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        m_out.push_back(static_cast<uint8_t>(v));
    }
    void WriteChar(char16_t c) {
        if (c < 0x80) {
            m_out.push_back(static_cast<uint8_t>(c));
        } else if (c < 0x800) {
            m_out.push_back(static_cast<uint8_t>(0xC0 | (c >> 6)));
            m_out.push_back(static_cast<uint8_t>(0x80 | (c & 0x3F)));
        } else {
            m_out.push_back(static_cast<uint8_t>(0xE0 | (c >> 12)));
            m_out.push_back(static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F)));
            m_out.push_back(static_cast<uint8_t>(0x80 | (c & 0x3F)));
        }
    }

    std::vector<uint8_t>& m_out;
};

class Reader {
public:
    explicit Reader(MemoryStream& stream) : m_s(stream) {}

    template <class T>
    void Read(T& value) {
        using U = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<U, bool>) {
            value = Byte() != 0;
        } else if constexpr (std::is_same_v<U, char16_t>) {
            value = ReadChar();
        } else if constexpr (std::is_enum_v<U>) {
            std::underlying_type_t<U> raw{};
            Read(raw);
            value = static_cast<U>(raw);
        } else if constexpr (std::is_integral_v<U>) {
            value = static_cast<U>(ReadLittle<std::make_unsigned_t<U>>());
        } else if constexpr (std::is_same_v<U, float>) {
            value = std::bit_cast<float>(ReadLittle<uint32_t>());
        } else if constexpr (std::is_same_v<U, double>) {
            value = std::bit_cast<double>(ReadLittle<uint64_t>());
        } else if constexpr (std::is_same_v<U, std::string>) {
            const size_t n = ReadLength();
            Need(n);
            value.assign(reinterpret_cast<const char*>(m_s.bytes.data() + m_s.position), n);
            m_s.position += n;
        } else {
            std::vector<std::pair<std::string_view, std::function<void()>>> fields;
            auto visit = [&](std::string_view name, auto& field) {
                fields.emplace_back(name, [this, &field] { Read(field); });
            };
            U::VisitFields(visit, value);
            std::stable_sort(fields.begin(), fields.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
            for (auto& f : fields) f.second();
        }
    }

private:
    void Need(size_t n) const {
        if (m_s.position > m_s.bytes.size() || m_s.bytes.size() - m_s.position < n)
            throw RecordError("record stream ends early");
    }
    uint8_t Byte() {
        Need(1);
        return m_s.bytes[m_s.position++];
    }
    template <class U>
    U ReadLittle() {
        Need(sizeof(U));
        U v = 0;
        for (size_t i = 0; i < sizeof(U); ++i) v |= static_cast<U>(static_cast<U>(m_s.bytes[m_s.position + i]) << (8 * i));
        m_s.position += sizeof(U);
        return v;
    }
    size_t ReadLength() {
        uint32_t v = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            const uint8_t b = Byte();
            v |= static_cast<uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        throw RecordError("record stream holds a broken text length");
    }
    char16_t ReadChar() {
        const uint8_t b0 = Byte();
        if (b0 < 0x80) return b0;
        if ((b0 & 0xE0) == 0xC0) return static_cast<char16_t>(((b0 & 0x1F) << 6) | Continuation());
        if ((b0 & 0xF0) == 0xE0) {
            const uint32_t hi = Continuation();
            return static_cast<char16_t>(((b0 & 0x0F) << 12) | (hi << 6) | Continuation());
        }
        throw RecordError("record stream holds a broken character");
    }
    uint32_t Continuation() {
        const uint8_t b = Byte();
        if ((b & 0xC0) != 0x80) throw RecordError("record stream holds a broken character");
        return b & 0x3F;
    }

    MemoryStream& m_s;
};

}  // namespace xrecord
