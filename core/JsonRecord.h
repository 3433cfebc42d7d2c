#pragma once
// A record to and from its JSON text, through the record's field list (a static VisitFields, as
// in core/SaveRecords.h): one object, one member per field in field order; numbers as JSON
// numbers, `LanguageType` as its number, lists as arrays, maps as objects. The local saves and
// the server configuration are read this way.
//
// Reading takes a member that is missing as the field's default and ignores members it does not
// know; anything else that does not fit the record (not JSON, not an object, a member of the
// wrong type, a whole number outside its field's 32 or 64 bits, an unknown language) fails with a
// text that names the member.
#include <string>
#include <string_view>

#include "base/Result.h"

// Turns credential fields into their stored form and back (core/ProtectedText.h is the real one).
class SecretCodec {
public:
    virtual ~SecretCodec() = default;
    virtual base::Result<std::string> Seal(std::string_view field, std::string_view plain) = 0;
    virtual base::Result<std::string> Open(std::string_view field, std::string_view stored) = 0;
    // Whether a stored value is in the sealed form (a plain one is from an older save).
    virtual bool IsSealed(std::string_view stored) const = 0;
};

struct JsonReadReport {
    // A credential was stored in the clear; the record should be written again.
    bool plainSecret = false;
};

// Credentials are written sealed; without a codec, or when sealing fails (logged), they are
// written empty, never in the clear.
template <class Record>
std::string RecordToJson(const Record& record, SecretCodec* codec = nullptr);

// A sealed credential that does not open (another key, damaged) is logged and read as empty.
template <class Record>
base::Result<Record> RecordFromJson(std::string_view text, SecretCodec* codec = nullptr,
                                    JsonReadReport* report = nullptr);
