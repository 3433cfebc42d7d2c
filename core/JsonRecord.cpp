/*
 * Converts records to JSON text and back without knowing their members. Each record type offers
 * VisitFields, which calls a visitor with the name and a reference for each field; Writer and
 * Reader are the two visitors, and the field's type picks the overload. Nested records, lists and
 * maps come back through Object, which sets the outer state aside meanwhile. Protected texts go
 * through the SecretCodec in both directions. Reading keeps the first error, and RecordFromJson
 * then returns that error instead of a partly filled record.
 */
#include "core/JsonRecord.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "core/SaveRecords.h"
#include "core/ServerConf.h"

namespace {

using Json = nlohmann::ordered_json;

// A float as the shortest decimal that reads back to it, so that 0.1f is written "0.1".
double ShortestDouble(float v) {
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    // The text is parsed again as a double because the JSON value holds doubles: 0.1f widened
    // directly would be written as 0.10000000149011612.
    double d = 0;
    std::from_chars(buffer, end, d);
    return d;
}

class Writer {
public:
    explicit Writer(SecretCodec* codec) : m_codec(codec) {}

    template <class R>
    Json Object(const R& record) {
        // A nested record gets here while the outer object is half filled, so that object is kept
        // and put back once the inner one is done.
        Json saved = m_out;
        m_out = Json::object();
        // VisitFields takes a mutable record because Reader fills it through the same function;
        // Writer's overloads only read, which is what makes the cast acceptable.
        R::VisitFields(*this, const_cast<R&>(record));
        Json done = std::move(m_out);
        m_out = std::move(saved);
        return done;
    }

    // The ordered JSON type keeps insertion order, so members appear in the text in the order
    // VisitFields names them.
    void operator()(const char* name, int32_t& v) { m_out[name] = v; }
    void operator()(const char* name, int64_t& v) { m_out[name] = v; }
    void operator()(const char* name, bool& v) { m_out[name] = v; }
    void operator()(const char* name, float& v) { m_out[name] = ShortestDouble(v); }
    void operator()(const char* name, std::string& v) { m_out[name] = v; }
    void operator()(const char* name, LanguageType& v) { m_out[name] = static_cast<int32_t>(v); }
    // Being no template, this overload is preferred for plain integers; the list template below
    // expects elements that have VisitFields.
    void operator()(const char* name, std::vector<int32_t>& v) { m_out[name] = v; }
    template <class R>
    void operator()(const char* name, std::vector<R>& list) {
        Json array = Json::array();
        for (const R& r : list) array.push_back(Object(r));
        m_out[name] = std::move(array);
    }
    template <class R>
    void operator()(const char* name, base::OrderedMap<std::string, R>& map) {
        // Starting from an explicit object makes an empty map come out as {} and not as null,
        // which Reader would refuse.
        Json object = Json::object();
        for (const auto& [key, r] : map) object[key] = Object(r);
        m_out[name] = std::move(object);
    }
    // When sealing is impossible or fails, an empty text is written under the name and the problem
    // is logged; the clear text never reaches the output.
    void Secret(const char* name, std::string& v) {
        std::string stored;
        if (!v.empty()) {
            if (!m_codec) {
                base::LogError(std::string("No protection for ") + name + ": it is not saved");
            } else if (base::Result<std::string> sealed = m_codec->Seal(name, v); !sealed) {
                base::LogError(std::string("Cannot protect ") + name + ", it is not saved: " + sealed.Error());
            } else {
                stored = std::move(sealed).Value();
            }
        }
        m_out[name] = stored;
    }

private:
    SecretCodec* m_codec;
    Json m_out = Json::object();
};

// A missing member leaves the field as it was, so defaults survive older texts. After the first
// error nothing more is read, and the later calls fall through.
class Reader {
public:
    Reader(SecretCodec* codec, JsonReadReport* report) : m_codec(codec), m_report(report) {}

    // Reads an object into the record; the first problem wins.
    template <class R>
    void Object(const Json& object, R& record, const std::string& where) {
        if (!m_error.empty()) return;
        if (!object.is_object()) {
            Fail(where, "is not an object");
            return;
        }
        // Only a pointer to the current object is held, so the parsed document must outlive the
        // reading. Both it and the path are restored for the fields that follow a nested record.
        const Json* saved = m_object;
        std::string savedWhere = m_where;
        m_object = &object;
        m_where = where;
        R::VisitFields(*this, record);
        m_object = saved;
        m_where = std::move(savedWhere);
    }

    void operator()(const char* name, int32_t& v) {
        if (const Json* j = Member(name)) ReadInt(*j, v, Path(name));
    }
    void operator()(const char* name, int64_t& v) {
        if (const Json* j = Member(name)) ReadInt64(*j, v, Path(name));
    }
    void operator()(const char* name, bool& v) {
        const Json* j = Member(name);
        if (!j) return;
        if (!j->is_boolean()) return Fail(Path(name), "is not true or false");
        v = j->get<bool>();
    }
    void operator()(const char* name, float& v) {
        const Json* j = Member(name);
        if (!j) return;
        if (!j->is_number()) return Fail(Path(name), "is not a number");
        const double d = j->get<double>();
        // Checked before narrowing, since converting a double beyond float's range is undefined:
        // 1e39 is refused here.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            return Fail(Path(name), "is out of range");
        v = static_cast<float>(d);
    }
    void operator()(const char* name, std::string& v) {
        const Json* j = Member(name);
        if (!j) return;
        if (!j->is_string()) return Fail(Path(name), "is not a text");
        v = j->get<std::string>();
    }
    void operator()(const char* name, LanguageType& v) {
        int32_t value = static_cast<int32_t>(v);
        (*this)(name, value);
        // Member is asked again because a missing entry leaves the old value in place, and that
        // value is not to be judged as input.
        if (!m_error.empty() || !Member(name)) return;
        if (!IsLanguageType(value)) return Fail(Path(name), "is not a language");
        v = static_cast<LanguageType>(value);
    }
    void operator()(const char* name, std::vector<int32_t>& list) {
        const Json* j = Member(name);
        if (!j) return;
        if (!j->is_array()) return Fail(Path(name), "is not a list");
        // Elements are read into a separate list, which replaces the field only when all of them
        // were good.
        std::vector<int32_t> out(j->size());
        for (size_t i = 0; i < j->size(); ++i) ReadInt((*j)[i], out[i], Path(name) + "[" + std::to_string(i) + "]");
        if (m_error.empty()) list = std::move(out);
    }
    template <class R>
    void operator()(const char* name, std::vector<R>& list) {
        const Json* j = Member(name);
        if (!j) return;
        if (!j->is_array()) return Fail(Path(name), "is not a list");
        std::vector<R> out(j->size());
        for (size_t i = 0; i < j->size(); ++i) Object((*j)[i], out[i], Path(name) + "[" + std::to_string(i) + "]");
        if (m_error.empty()) list = std::move(out);
    }
    template <class R>
    void operator()(const char* name, base::OrderedMap<std::string, R>& map) {
        const Json* j = Member(name);
        if (!j) return;
        if (!j->is_object()) return Fail(Path(name), "is not an object");
        base::OrderedMap<std::string, R> out;
        // The lookup creates a default entry under the key, and Object fills it in place.
        for (const auto& [key, value] : j->items()) Object(value, out[key], Path(name) + "." + key);
        if (m_error.empty()) map = std::move(out);
    }
    void Secret(const char* name, std::string& v) {
        std::string stored;
        (*this)(name, stored);
        if (!m_error.empty() || stored.empty()) return;
        if (!m_codec || !m_codec->IsSealed(stored)) {
            // An older save kept it in the clear; the caller writes it again sealed.
            v = std::move(stored);
            if (m_report) m_report->plainSecret = true;
            return;
        }
        base::Result<std::string> plain = m_codec->Open(name, stored);
        if (!plain) {
            base::LogError(std::string("Cannot read the protected ") + name + ", it is dropped: " + plain.Error());
            // A text that cannot be opened is emptied without setting m_error, so the rest of the
            // record still loads.
            v.clear();
            return;
        }
        v = std::move(plain).Value();
    }

    const std::string& Error() const { return m_error; }

private:
    // Null stands for both an absent member and an earlier error, so callers need one test. A
    // member that is present with the JSON value null is returned and then fails the caller's type
    // check.
    const Json* Member(const char* name) const {
        if (!m_error.empty() || !m_object) return nullptr;
        auto it = m_object->find(name);
        return it == m_object->end() ? nullptr : &*it;
    }
    std::string Path(const char* name) const { return m_where.empty() ? std::string(name) : m_where + "." + name; }
    void Fail(const std::string& where, const char* why) {
        if (!m_error.empty()) return;
        // A nested fault reads like: member "items[2].id" is outside 32 bits. An empty path means
        // the whole document.
        m_error = where.empty() ? std::string("the text ") + why : "member \"" + where + "\" " + why;
    }
    void ReadInt(const Json& j, int32_t& v, const std::string& where) {
        if (!m_error.empty()) return;
        if (j.is_number_integer()) {
            // Unsigned values are compared as such, because 18446744073709551615 read as a signed
            // number would become -1 and pass the range test.
            if (j.is_number_unsigned() ? j.get<uint64_t>() > uint64_t{INT32_MAX}
                                       : (j.get<int64_t>() < INT32_MIN || j.get<int64_t>() > INT32_MAX))
                return Fail(where, "is outside 32 bits");
            v = static_cast<int32_t>(j.get<int64_t>());
            return;
        }
        if (j.is_number_float()) {
            const double d = j.get<double>();
            // A number written with a fraction is accepted when that fraction is zero: 3.0 gives
            // 3, while 3.5 is refused.
            if (d != std::trunc(d)) return Fail(where, "is not a whole number");
            if (!(d >= INT32_MIN && d <= INT32_MAX)) return Fail(where, "is outside 32 bits");
            v = static_cast<int32_t>(d);
            return;
        }
        Fail(where, "is not a whole number");
    }

    void ReadInt64(const Json& j, int64_t& v, const std::string& where) {
        if (!m_error.empty()) return;
        if (j.is_number_integer()) {
            // A signed value fits by its type, so only the unsigned form needs a bound.
            if (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t{INT64_MAX})
                return Fail(where, "is outside 64 bits");
            v = j.get<int64_t>();
            return;
        }
        if (j.is_number_float()) {
            const double d = j.get<double>();
            if (d != std::trunc(d)) return Fail(where, "is not a whole number");
            // 2^63 is the first double past the range: the bound is exclusive.
            if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return Fail(where, "is outside 64 bits");
            v = static_cast<int64_t>(d);
            return;
        }
        Fail(where, "is not a whole number");
    }

    SecretCodec* m_codec;
    JsonReadReport* m_report;
    const Json* m_object = nullptr;
    std::string m_where;
    std::string m_error;
};

}  // namespace

template <class R>
std::string RecordToJson(const R& record, SecretCodec* codec) {
    Writer writer(codec);
    // Texts come from outside (a server's mail title, a player's name) and need not be UTF-8: a
    // bad sequence is written as U+FFFD instead of stopping the save; valid texts are unchanged.
    return writer.Object(record).dump(-1, ' ', false, Json::error_handler_t::replace);
}

template <class R>
base::Result<R> RecordFromJson(std::string_view text, SecretCodec* codec, JsonReadReport* report) {
    // Exceptions are turned off for the parse; malformed text gives a discarded value, tested
    // next.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) return base::Status::Fail("not JSON");
    R record;
    Reader reader(codec, report);
    // Members the record does not name are ignored, since Reader only looks up the names
    // VisitFields gives it.
    reader.Object(doc, record, "");
    if (!reader.Error().empty()) return base::Status::Fail(reader.Error());
    return record;
}

// The two templates are defined only in this source, so a record type used elsewhere needs its
// line below or the program will not link.
#define JSON_RECORD(R)                                            \
    template std::string RecordToJson<R>(const R&, SecretCodec*); \
    template base::Result<R> RecordFromJson<R>(std::string_view, SecretCodec*, JsonReadReport*);
JSON_RECORD(SettingDevice)
JSON_RECORD(SettingSave)
JSON_RECORD(SettingData)
JSON_RECORD(RtsCameraSave)
JSON_RECORD(MailsSave)
JSON_RECORD(EndlessCardSet)
JSON_RECORD(ServerConfFile)
#undef JSON_RECORD
