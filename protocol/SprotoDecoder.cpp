/*
 * Holds the decoder's out-of-line parts: the record size, the scalar and list reads, and the
 * throwing helpers. Each read works on the field that the last NextTag made current, so NextTag
 * has to come first. Lists go through Data, which throws for an inline field.
 */
#include "protocol/SprotoDecoder.h"

namespace sproto {
void Decoder::Fail(const char* what) { throw DecodeError(what); }

Decoder::Decoder(std::span<const uint8_t> bytes)
    : m_start(bytes.data()), m_size(bytes.size()), m_at(Open(bytes.data(), bytes.size())) {}

// Walks a cursor of its own from the start, so it can be called in the middle of decoding. A
// record holding just the string "abc" gives 2 + 2 + 4 + 3 = 11.
size_t Decoder::Size() const {
    Cursor c = Open(m_start, m_size);
    for (const uint8_t* e = c.entry; e != c.entriesEnd; e += 2) {
        // Only a zero entry owns a data item; odd entries are skips and other even ones hold their
        // value.
        if (U16(e) != 0) continue;
        if (static_cast<size_t>(c.end - c.data) < 4) Fail("truncated data length");
        size_t length = U32(c.data);
        // Compares with the bytes left before moving the pointer, so a huge length cannot carry it
        // past the buffer.
        if (static_cast<size_t>(c.end - c.data) - 4 < length) Fail("data runs past the end");
        c.data += 4 + length;
    }
    return static_cast<size_t>(c.data - m_start);
}

void Decoder::FailInline() const { throw DecodeError("field " + std::to_string(m_at.tag) + " has no data"); }

// First and Next check no lengths themselves, so this must run over a list before they do.
size_t Decoder::CountItems(Item list) {
    size_t count = 0;
    const uint8_t* at = list.data;
    size_t left = list.size;
    while (left > 0) {
        if (left < 4) Fail("truncated element length");
        size_t length = U32(at);
        if (left - 4 < length) Fail("element runs past the end");
        at += 4 + length;
        left -= 4 + length;
        ++count;
    }
    return count;
}

int64_t Decoder::ReadInteger() { return m_inline ? m_value : ReadDataInteger(); }

void Decoder::FailIntegerSize() const {
    throw DecodeError("integer field " + std::to_string(m_at.tag) + " has " + std::to_string(m_itemSize) + " bytes");
}

bool Decoder::ReadBoolean() {
    if (!m_inline) throw DecodeError("boolean field " + std::to_string(m_at.tag) + " is not inline");
    return m_value != 0;
}

std::string Decoder::ReadString() {
    std::string s;
    Read(s);
    return s;
}

void Decoder::Read(std::vector<int64_t>& out) {
    Item d = Data();
    out.clear();
    // An empty item has no width byte, so this must precede the read of data[0].
    if (d.size == 0) return;
    size_t width = d.data[0];
    if (width != 4 && width != 8) throw DecodeError("integer list width " + std::to_string(width));
    // The width byte is not counted: 9 bytes of width 4 hold 2 integers, and 10 bytes are refused.
    if ((d.size - 1) % width != 0) throw DecodeError("integer list length is not a multiple of its width");
    size_t count = (d.size - 1) / width;
    out.resize(count);
    const uint8_t* at = d.data + 1;
    if (width == 4) {
        for (size_t i = 0; i < count; ++i) out[i] = Integer(at + 4 * i, 4);
    } else {
        for (size_t i = 0; i < count; ++i) out[i] = Integer(at + 8 * i, 8);
    }
}

std::vector<int64_t> Decoder::ReadIntegerList() {
    std::vector<int64_t> list;
    Read(list);
    return list;
}

void Decoder::Read(std::vector<bool>& out) {
    Item d = Data();
    out.assign(d.size, false);
    // One byte per element; any nonzero byte is true.
    for (size_t i = 0; i < d.size; ++i) {
        if (d.data[i] != 0) out[i] = true;
    }
}

std::vector<bool> Decoder::ReadBooleanList() {
    std::vector<bool> list;
    Read(list);
    return list;
}

void Decoder::Read(std::vector<std::string>& out) {
    Item list = Data();
    out.clear();
    out.reserve(CountItems(list));
    // Data is null only at the end: an empty string has size 0 but a set pointer, so it is kept.
    for (Item item = First(list); item.data; item = Next(list, item)) {
        out.emplace_back(reinterpret_cast<const char*>(item.data), item.size);
    }
}

std::vector<std::string> Decoder::ReadStringList() {
    std::vector<std::string> list;
    Read(list);
    return list;
}

}  // namespace sproto
