/*
 * Turns start-up text into checked structures, and writes the data list back as text. The JSON
 * readers parse without exceptions, then take members through TextMember and IntMember, which let
 * a missing member pass but refuse a wrong type. ListFromJson serves both the stand-alone data
 * list and the one inside a check reply. Reading stops at the first error, so a caller gets either
 * a complete structure or one cause.
 */
#include "net/StartupReaders.h"

#include <nlohmann/json.hpp>

#include "base/TextEscape.h"

namespace {

using json = nlohmann::json;

// The result is a view into the caller's buffer and is valid only as long as that buffer.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// Upper-case digits are refused too, so two equal digests are also equal as text.
bool IsMd5(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// A listed name becomes a path inside the download folder: nothing that climbs out of it.
bool IsListedName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.front() == '~' || name.front() == '\\') return false;
    if (name.find('\0') != std::string::npos || name.find('\\') != std::string::npos) return false;
    std::string_view rest = name;
    while (true) {
        // Both "~" and "/" end a part, so "data~../x" splits into "data", ".." and "x" and is
        // refused at the second. An empty part is refused as well, which rules out "a//b" and a
        // trailing separator as in "a/".
        const size_t cut = rest.find_first_of("~/");
        std::string_view part = rest.substr(0, cut);
        if (part.empty() || part == "." || part == "..") return false;
        if (cut == std::string_view::npos) return true;
        rest.remove_prefix(cut + 1);
    }
}

base::Result<std::string> TextMember(const json& object, const char* key) {
    auto it = object.find(key);
    // A JSON null counts as missing, and both give an empty text. Callers cannot tell these from a
    // text that is really empty.
    if (it == object.end() || it->is_null()) return std::string();
    if (!it->is_string()) return base::Result<std::string>::Fail(std::string(key) + ": not a text");
    return it->get<std::string>();
}

base::Result<int64_t> IntMember(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return int64_t{0};
    // A number with a fraction part such as 1.0 and a quoted "1" are both refused; nothing is
    // converted.
    if (!it->is_number_integer()) return base::Result<int64_t>::Fail(std::string(key) + ": not a whole number");
    return it->get<int64_t>();
}

// `refusedName` may be null and is written only when a name is refused, so for other errors it
// keeps what the caller had in it.
base::Result<DataUpdateList> ListFromJson(const json& doc, std::string* refusedName) {
    using R = base::Result<DataUpdateList>;
    if (!doc.is_object()) return R::Fail("the data list is not an object");
    DataUpdateList list;
    for (auto [field, key] : {std::pair{&list.version, "version"}, std::pair{&list.cversion_max, "cversion_max"},
                              std::pair{&list.cversion_min, "cversion_min"},
                              std::pair{&list.rep_version, "rep_version"}, std::pair{&list.root_url, "root_url"}}) {
        base::Result<std::string> text = TextMember(doc, key);
        if (!text) return R::Fail(text.Error());
        *field = *text;
    }
    auto data = doc.find("data");
    if (data != doc.end() && !data->is_null()) {
        if (!data->is_object()) return R::Fail("data: not an object");
        for (auto it = data->begin(); it != data->end(); ++it) {
            if (!it.value().is_string()) return R::Fail("data." + it.key() + ": not a text");
            std::string md5 = it.value().get<std::string>();
            // The digest is checked before the name: an entry wrong in both is reported for its
            // digest and leaves `refusedName` untouched.
            if (!IsMd5(md5)) return R::Fail("data." + it.key() + ": not an MD5 digest");
            if (!IsListedName(it.key())) {
                // The caller gets the raw name, while the error text carries it escaped.
                if (refusedName) *refusedName = it.key();
                return R::Fail("data: the name \"" + base::EscapeText(it.key()) +
                               "\" is not a relative file name inside its folder");
            }
            list.data[it.key()] = md5;
        }
    }
    return list;
}

}  // namespace

// " 1.2, 3,4 ,5\r\n" gives "1.2", "3", "4" and "5". An empty field, as in "1,,3,4", is accepted
// and stays empty. Fields after the fourth are not returned, but a control character in one still
// fails the whole text.
base::Result<DataVersionFields> ParseDataVersion(std::string_view text) {
    using R = base::Result<DataVersionFields>;
    text = Trim(text);
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t cut = text.find(',', start);
        fields.emplace_back(
            Trim(text.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start)));
        if (cut == std::string_view::npos) break;
        start = cut + 1;
    }
    if (fields.size() < 4) return R::Fail("data_version.lua: fewer than four fields");
    // Trim has removed tabs and line breaks only at the ends of a field, so this catches those
    // left inside, such as a second line of text.
    for (const std::string& f : fields)
        for (char c : f)
            if (static_cast<unsigned char>(c) < 0x20) return R::Fail("data_version.lua: a control character");
    return DataVersionFields{fields[0], fields[1], fields[2], fields[3]};
}

base::Result<DataUpdateList> ParseDataList(std::string_view text) {
    // The last argument turns parse exceptions off; bad input comes back as a discarded value
    // instead.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) return base::Result<DataUpdateList>::Fail("the data list is not JSON");
    return ListFromJson(doc, nullptr);
}

std::string DataListToText(const DataUpdateList& list) {
    nlohmann::ordered_json doc;
    // Made an object up front: with no entries, a default value would be written as null instead
    // of {}.
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    for (const auto& [name, md5] : list.data) data[name] = md5;
    doc["data"] = data;
    doc["root_url"] = list.root_url;
    doc["rep_version"] = list.rep_version;
    doc["version"] = list.version;
    doc["cversion_max"] = list.cversion_max;
    doc["cversion_min"] = list.cversion_min;
    return doc.dump(1) + "\n";
}

base::Result<CheckReply> ParseCheckReply(std::string_view text, std::string* refusedName) {
    using R = base::Result<CheckReply>;
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) return R::Fail("the check reply is not JSON");
    if (!doc.is_object()) return R::Fail("the check reply is not an object");
    CheckReply reply;
    for (auto [field, key] : {std::pair{&reply.code, "code"}, std::pair{&reply.client_status, "client_status"},
                              std::pair{&reply.server_status, "server_status"}}) {
        base::Result<int64_t> n = IntMember(doc, key);
        if (!n) return R::Fail(n.Error());
        *field = *n;
    }
    for (auto [field, key] : {std::pair{&reply.error, "error"}, std::pair{&reply.notice, "notice"}}) {
        base::Result<std::string> t = TextMember(doc, key);
        if (!t) return R::Fail(t.Error());
        *field = *t;
    }
    auto list = doc.find("data_list");
    if (list != doc.end() && !list->is_null()) {
        base::Result<DataUpdateList> parsed = ListFromJson(*list, refusedName);
        if (!parsed) return R::Fail("data_list: " + parsed.Error());
        // Tells a reply without a list from one whose list is empty: "data_list": {} sets this, a
        // null or missing member does not.
        reply.hasDataList = true;
        reply.data_list = std::move(parsed).Value();
    }
    return reply;
}

base::Result<HostPort> ParseHostPort(std::string_view text) {
    using R = base::Result<HostPort>;
    text = Trim(text);
    // Splits at the last colon, so "a:b:80" gives the host "a:b", which the colon check below then
    // refuses.
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return R::Fail("no port in \"host:port\"");
    std::string_view host = text.substr(0, colon), port = text.substr(colon + 1);
    if (host.empty()) return R::Fail("no host in \"host:port\"");
    for (char c : host)
        if (c == ':' || static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return R::Fail("a host with a space, colon or control character");
    // At most five digits keep the value at 99999 or less, so the sum below cannot overflow.
    // Leading zeros count as digits: "00080" is port 80, but "000080" is refused.
    if (port.empty() || port.size() > 5) return R::Fail("the port is not a number of 1 to 65535");
    int32_t value = 0;
    for (char c : port) {
        if (c < '0' || c > '9') return R::Fail("the port is not a number of 1 to 65535");
        value = value * 10 + (c - '0');
    }
    // Five digits can still give 0 or 65536 to 99999, which are refused here.
    if (value < 1 || value > 65535) return R::Fail("the port is not a number of 1 to 65535");
    return HostPort{std::string(host), value};
}
