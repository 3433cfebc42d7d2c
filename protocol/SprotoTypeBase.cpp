#include "protocol/SprotoTypeBase.h"

#include <charconv>

namespace sproto {

SprotoTypeBase::SprotoTypeBase(int max_field_count) {
    if (max_field_count > 64) m_more.resize(static_cast<size_t>((max_field_count - 1) / 64), 0);
}

void SprotoTypeBase::SetHighField(int bit) {
    size_t word = static_cast<size_t>(bit / 64 - 1);
    if (word >= m_more.size()) m_more.resize(word + 1, 0);
    m_more[word] |= uint64_t{1} << (bit % 64);
}

std::vector<uint8_t> SprotoTypeBase::encode() const {
    std::vector<uint8_t> stream;
    encode(stream);
    return stream;
}

namespace text {

void Append(std::string& out, int64_t value) {
    char buf[24];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, result.ptr);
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

}  // namespace text
}  // namespace sproto
