#pragma once
// Base of every generated protocol record: the presence bits (one per field, numbered by declaration
// index and only ever raised), the encodes into a byte vector and the virtual operations.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/SprotoDecoder.h"
#include "protocol/SprotoEncoder.h"

namespace sproto {

template <class Record, class Value, class KeyOf>
class Field;

class SprotoTypeBase {
public:
    virtual ~SprotoTypeBase() = default;

    // The exact one-line text form: every present field as it is, secrets included.
    virtual std::string ToString() const = 0;
    // The text form for logs: the same, with "***" for each field the schema marks secret, at any
    // depth. Records that hold no secret, directly or in a nested record, log their text form.
    virtual std::string LogForm() const { return ToString(); }
    // Whether the schema marks a field of this record secret, at any depth: what decides that its
    // bytes stay out of logs, whatever the values (a secret may itself read "***").
    virtual bool HoldsSecret() const { return false; }
    // Bytes of the record's encoding, nested records included.
    virtual size_t EncodedSize() const = 0;
    // Writes the encoding, EncodedSize() bytes, at out; returns its end.
    virtual uint8_t* EncodeTo(uint8_t* out) const = 0;
    // Reads the fields of one record; tags the record does not declare are skipped.
    virtual void decode(Decoder& decoder) = 0;

    // Appends the record to the stream (one resize); returns its length in bytes.
    int64_t encode(std::vector<uint8_t>& stream) const;
    // The whole record in a fresh stream of its size (unpacked).
    std::vector<uint8_t> encode() const;

protected:
    explicit SprotoTypeBase(int max_field_count) {
        if (max_field_count > 64) m_more.resize(static_cast<size_t>((max_field_count - 1) / 64), 0);
    }
    SprotoTypeBase(const SprotoTypeBase&) = default;
    SprotoTypeBase& operator=(const SprotoTypeBase&) = default;

    void SetField(int bit) {
        if (bit < 64) {
            m_bits |= uint64_t{1} << bit;
        } else {
            SetHighField(bit);
        }
    }
    // Presence bits 0 to 63 as one word.
    uint64_t LowFieldBits() const { return m_bits; }
    bool HasField(int bit) const {
        if (bit < 64) return (m_bits >> bit) & 1;
        size_t word = static_cast<size_t>(bit / 64 - 1);
        return word < m_more.size() && ((m_more[word] >> (bit % 64)) & 1);
    }

private:
    // The generic field walk (protocol/SprotoField.h) reads and raises presence bits too.
    template <class Record, class Value, class KeyOf>
    friend class Field;

    void SetHighField(int bit);

    uint64_t m_bits = 0;
    std::vector<uint64_t> m_more;  // bits 64 and up, for records with that many fields
};

// Pieces of the text form shared by the generated ToString.
namespace text {
void Append(std::string& out, int64_t value);
void Append(std::string& out, bool value);
void Append(std::string& out, std::string_view value);
// A null record prints as an empty one.
void AppendRecord(std::string& out, const SprotoTypeBase* record);
// The same in the log form (secrets masked).
void AppendRecordLog(std::string& out, const SprotoTypeBase* record);
// What the log form writes in place of a secret field's value.
inline constexpr std::string_view kMasked = "***";
}  // namespace text

}  // namespace sproto
