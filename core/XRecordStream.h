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
// float and double IEEE 754 little-endian; a Decimal its four 32-bit words; a text its UTF-8 byte
// length as a 7-bit variable-length integer and then the bytes; an enumeration its underlying
// integer; a Fix64 its raw 64-bit value (the record of its one field); a nested record (a type
// with VisitFields) inline, with no length or type prefix. Pair{b = 1, a = true} gives
// 01 01 00 00 00.
//
// Lists have no form here: laid out as a record of its own, a list gives its bookkeeping (count,
// version), not its items, and cannot be made again from it; a list field does not compile.
// Texts and nested records are values, so the "missing text" and "missing record" failures of a
// record with references cannot arise.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/Fix64.h"
#include "config/Utf8.h"

namespace xrecord {

// Reading: a stream that ends early, a text longer than the stream, a broken character, length or
// decimal. Writing: a text that is not UTF-8, a lone surrogate character, a broken decimal.
class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A decimal number: (negative ? -1 : 1) * magnitude / 10^scale, with a 96-bit magnitude in three
// words (lo first) and a scale of 0 to 28 (the form Fix64::FromDecimal takes); the words as a
// record holds them, flags = scale << 16 | sign << 31. 1.5 and 1.50 are different words.
struct Decimal {
    uint32_t lo = 0;
    uint32_t mid = 0;
    uint32_t hi = 0;
    uint32_t flags = 0;

    // mantissa / 10^scale; nothing for a scale outside 0 to 28.
    static std::optional<Decimal> FromMantissa(int64_t mantissa, int32_t scale) {
        if (scale < 0 || scale > 28) return std::nullopt;
        const uint64_t magnitude = mantissa < 0 ? 0 - static_cast<uint64_t>(mantissa) : static_cast<uint64_t>(mantissa);
        Decimal d;
        d.lo = static_cast<uint32_t>(magnitude);
        d.mid = static_cast<uint32_t>(magnitude >> 32);
        d.flags = static_cast<uint32_t>(scale) << 16 | (mantissa < 0 ? 0x80000000u : 0u);
        return d;
    }
    int32_t Scale() const { return static_cast<int32_t>((flags >> 16) & 0xFF); }
    bool IsNegative() const { return (flags & 0x80000000u) != 0; }
    // Only the scale (at most 28) and the sign may be set in the flags.
    bool IsValid() const { return (flags & 0x7F00FFFFu) == 0 && Scale() <= 28; }
    // The value as Fix64 (Fix64::FromDecimal); nothing when the signed mantissa does not fit 64
    // bits or the words are broken.
    std::optional<Fix64> ToFix64() const {
        if (!IsValid() || hi != 0) return std::nullopt;
        const uint64_t magnitude = static_cast<uint64_t>(mid) << 32 | lo;
        const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + (IsNegative() ? 1 : 0);
        if (magnitude > limit) return std::nullopt;
        const int64_t mantissa = IsNegative() ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
        return Fix64::FromDecimal(mantissa, Scale());
    }
    bool operator==(const Decimal&) const = default;
};

namespace detail {

// Hands VisitFields nothing: only asks whether a type has a field list.
struct FieldProbe {
    template <class F>
    void operator()(std::string_view, F&) const {}
};
template <class U>
concept Record = requires(U& r, FieldProbe& p) {
    U::VisitFields(p, r);
};
template <class U>
concept List = requires(const U& u) {
    u.begin();
    u.end();
    u.size();
};
template <class>
inline constexpr bool kNoForm = false;

}  // namespace detail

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
        } else if constexpr (std::is_same_v<U, Decimal>) {
            if (!value.IsValid()) throw RecordError("record holds a broken decimal");
            WriteLittle(value.lo);
            WriteLittle(value.mid);
            WriteLittle(value.hi);
            WriteLittle(value.flags);
        } else if constexpr (std::is_same_v<U, Fix64>) {
            WriteLittle(static_cast<uint64_t>(value.RawValue()));
        } else if constexpr (std::is_same_v<U, std::string>) {
            // The reader would turn broken bytes into U+FFFD: refuse them rather than change the text.
            if (table::Utf8Decode(value) != value) throw RecordError("record holds a text that is not UTF-8");
            if (value.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
                throw RecordError("record holds a text longer than 2 GiB");
            WriteLength(value.size());
            m_out.insert(m_out.end(), value.begin(), value.end());
        } else if constexpr (detail::Record<U>) {
            WriteRecord(const_cast<U&>(value));
        } else if constexpr (detail::List<U>) {
            static_assert(detail::kNoForm<U>, "a list field has no record form (see the top of XRecordStream.h)");
        } else {
            static_assert(detail::kNoForm<U>,
                          "a record field is a number, bool, char16_t, text, Decimal, Fix64, "
                          "enumeration or a record with VisitFields");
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
        if (c >= 0xD800 && c <= 0xDFFF) throw RecordError("record holds half of a surrogate pair as a character");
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
        } else if constexpr (std::is_same_v<U, Decimal>) {
            Decimal d;
            d.lo = ReadLittle<uint32_t>();
            d.mid = ReadLittle<uint32_t>();
            d.hi = ReadLittle<uint32_t>();
            d.flags = ReadLittle<uint32_t>();
            if (!d.IsValid()) throw RecordError("record stream holds a broken decimal");
            value = d;
        } else if constexpr (std::is_same_v<U, Fix64>) {
            value = Fix64::FromRaw(static_cast<int64_t>(ReadLittle<uint64_t>()));
        } else if constexpr (std::is_same_v<U, std::string>) {
            const size_t n = ReadLength();
            Need(n);
            // Broken bytes become U+FFFD, as the runtime's reader decodes them.
            value =
                table::Utf8Decode(std::string_view(reinterpret_cast<const char*>(m_s.bytes.data() + m_s.position), n));
            m_s.position += n;
        } else if constexpr (detail::List<U>) {
            static_assert(detail::kNoForm<U>, "a list field has no record form (see the top of XRecordStream.h)");
        } else {
            static_assert(detail::Record<U>,
                          "a record field is a number, bool, char16_t, text, Decimal, Fix64, "
                          "enumeration or a record with VisitFields");
            std::vector<std::pair<std::string_view, std::function<void()>>> fields;
            auto visit = [&](std::string_view name, auto& field) {
                fields.emplace_back(name, [this, &field] { Read(field); });
            };
            U::VisitFields(visit, value);
            std::stable_sort(fields.begin(), fields.end(),
                             [](const auto& l, const auto& r) { return l.first < r.first; });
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
        for (size_t i = 0; i < sizeof(U); ++i)
            v |= static_cast<U>(static_cast<U>(m_s.bytes[m_s.position + i]) << (8 * i));
        m_s.position += sizeof(U);
        return v;
    }
    // At most five bytes, and within the signed 32-bit range.
    size_t ReadLength() {
        uint64_t v = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            const uint8_t b = Byte();
            v |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) {
                if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) break;
                return static_cast<size_t>(v);
            }
        }
        throw RecordError("record stream holds a broken text length");
    }
    // The shortest form only, and no half of a surrogate pair.
    char16_t ReadChar() {
        const uint8_t b0 = Byte();
        uint32_t c = 0;
        if (b0 < 0x80) {
            c = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            c = ((b0 & 0x1Fu) << 6) | Continuation();
            if (c < 0x80) c = 0xD800;
        } else if ((b0 & 0xF0) == 0xE0) {
            const uint32_t hi = Continuation();
            c = ((b0 & 0x0Fu) << 12) | (hi << 6) | Continuation();
            if (c < 0x800) c = 0xD800;
        } else {
            c = 0xD800;
        }
        if (c >= 0xD800 && c <= 0xDFFF) throw RecordError("record stream holds a broken character");
        return static_cast<char16_t>(c);
    }
    uint32_t Continuation() {
        const uint8_t b = Byte();
        if ((b & 0xC0) != 0x80) throw RecordError("record stream holds a broken character");
        return b & 0x3F;
    }

    MemoryStream& m_s;
};

}  // namespace xrecord
