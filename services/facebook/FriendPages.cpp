/*
 * Turns the JSON text of one friends reply into plain structs and hides access tokens in text.
 * ReadFriendsPage parses the text once and walks the tree through small readers, which check a
 * member's kind before copying it out. Nothing is thrown for a missing or mistyped member: the
 * field keeps the value its struct gave it.
 */
#include "services/facebook/FriendPages.h"

#include <nlohmann/json.hpp>

#include "base/TokenMask.h"

namespace facebook {
namespace {

using nlohmann::json;

// The pointer refers into the parsed document, so it must not outlive it. A member holding JSON
// null still gives a non-null pointer; the callers' kind checks turn it away.
const json* Member(const json& object, const char* name) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}
void Read(const json& object, const char* name, std::string& field) {
    if (const json* v = Member(object, name); v && v->is_string()) field = v->get<std::string>();
}
void Read(const json& object, const char* name, int32_t& field) {
    if (const json* v = Member(object, name); v && v->is_number_integer()) {
        const auto n = v->get<int64_t>();
        // Read as 64 bits first so that the range can be tested before narrowing: 3000000000
        // leaves the field unchanged instead of wrapping. A value written as 50.0 is a float to
        // the parser and is skipped above.
        if (n >= INT32_MIN && n <= INT32_MAX) field = static_cast<int32_t>(n);
    }
}
void Read(const json& object, const char* name, bool& field) {
    if (const json* v = Member(object, name); v && v->is_boolean()) field = v->get<bool>();
}
const json* Object(const json& object, const char* name) {
    const json* v = Member(object, name);
    return v && v->is_object() ? v : nullptr;
}

FBFriend ReadFriend(const json& item) {
    FBFriend f;
    Read(item, "id", f.id);
    Read(item, "name", f.name);
    if (const json* picture = Object(item, "picture")) {
        // Set before "data" is looked at: "picture": {} gives a picture without data, while
        // "picture": null gives no picture.
        f.picture.emplace();
        if (const json* data = Object(*picture, "data")) {
            FBPictureData d;
            Read(*data, "height", d.height);
            Read(*data, "is_silhouette", d.is_silhouette);
            Read(*data, "url", d.url);
            Read(*data, "width", d.width);
            f.picture->data = d;
        }
    }
    return f;
}

}  // namespace

FBFriendsCallBack ReadFriendsPage(const std::string& text) {
    FBFriendsCallBack page;
    // With exceptions turned off, malformed text yields a discarded value, which is no object and
    // so leaves through the next check.
    const json doc = json::parse(text, nullptr, false);
    if (!doc.is_object()) return page;
    if (const json* data = Member(doc, "data"); data && data->is_array()) {
        // An empty array thus gives a present, empty list, distinct from no list. An element that
        // is no object still adds a friend, with default fields.
        page.data.emplace();
        for (const json& item : *data) page.data->push_back(ReadFriend(item));
    }
    if (const json* paging = Object(doc, "paging")) {
        FBPaging p;
        Read(*paging, "previous", p.previous);
        Read(*paging, "next", p.next);
        if (const json* cursors = Object(*paging, "cursors")) {
            FBPagingCursors c;
            Read(*cursors, "before", c.before);
            Read(*cursors, "after", c.after);
            p.cursors = c;
        }
        page.paging = p;
    }
    return page;
}

std::string MaskTokens(std::string text) { return base::MaskAccessTokens(std::move(text)); }

}  // namespace facebook
