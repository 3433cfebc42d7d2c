#include "services/publisher/AnswerText.h"

#include <nlohmann/json.hpp>

namespace publisher {

namespace {

// A member as text: a text as it stands, null as nothing, anything else as the reader prints it
// (bytes that are not UTF-8 replaced, so that no answer makes the printing fail).
std::string TextOf(const nlohmann::json& value) {
    if (value.is_null()) return {};
    if (value.is_string()) return value.get<std::string>();
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

base::Result<std::vector<std::string>> ReadMembers(std::string_view text,
                                                   std::initializer_list<std::string_view> keys) {
    using Out = base::Result<std::vector<std::string>>;
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The reader's own message quotes what it read last: only the place is kept.
        return Out::Fail("not JSON (a syntax error at byte " + std::to_string(e.byte) + ")");
    } catch (const nlohmann::json::exception&) {
        // A number too large for any type is reported apart from syntax errors, and would
        // otherwise end the process from inside the publisher's callback.
        return Out::Fail("not JSON (a number out of range)");
    }
    if (!json.is_object()) return Out::Fail(std::string("not a JSON object but ") + json.type_name());
    std::vector<std::string> out;
    out.reserve(keys.size());
    for (std::string_view key : keys) {
        auto it = json.find(key);
        out.push_back(it == json.end() ? std::string() : TextOf(*it));
    }
    return out;
}

}  // namespace publisher
