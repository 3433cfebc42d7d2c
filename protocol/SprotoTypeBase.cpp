/*
 * Encodes records into byte vectors and builds the pieces of their text form. Both encodes rest on
 * the virtual pair EncodedSize and EncodeTo, which must agree on the length. The text helpers
 * append to the caller's string, nested records through ToString or LogForm.
 */
#include "protocol/SprotoTypeBase.h"

#include <cassert>
#include <charconv>

namespace sproto {

void SprotoTypeBase::SetHighField(int bit) {
    // Bit 130 lands in m_more[1], since 130 / 64 - 1 = 1, at position 130 % 64 = 2.
    size_t word = static_cast<size_t>(bit / 64 - 1);
    if (word >= m_more.size()) m_more.resize(word + 1, 0);
    m_more[word] |= uint64_t{1} << (bit % 64);
}

int64_t SprotoTypeBase::encode(std::vector<uint8_t>& stream) const {
    size_t size = EncodedSize();
    size_t at = stream.size();
    stream.resize(at + size);
    [[maybe_unused]] uint8_t* end = EncodeTo(stream.data() + at);
    assert(end == stream.data() + at + size);
    return static_cast<int64_t>(size);
}

std::vector<uint8_t> SprotoTypeBase::encode() const {
    std::vector<uint8_t> stream;
    encode(stream);
    return stream;
}

namespace text {

void Append(std::string& out, int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot fail.
    char buf[24];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    // By length: the form taking two pointers goes through the string's general replace.
    out.append(buf, static_cast<size_t>(result.ptr - buf));
}

void Append(std::string& out, bool value) { out += value ? "True" : "False"; }

void Append(std::string& out, std::string_view value) { out += value; }

void AppendRecord(std::string& out, const SprotoTypeBase* record) {
    if (record) {
        out += record->ToString();
    } else {
        out += "{}";
    }
}

void AppendRecordLog(std::string& out, const SprotoTypeBase* record) {
    if (record) {
        out += record->LogForm();
    } else {
        out += "{}";
    }
}

}  // namespace text
}  // namespace sproto
