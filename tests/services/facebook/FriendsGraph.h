#pragma once
// What the friend-list tests serve in place of the Graph API: the friends query the client sends
// and a picture small enough to be only its PNG header.
#include <string>

namespace fbtest {

inline constexpr const char* kFriendsPath = "/me/friends?limit=20&fields=id,name,picture";

// A PNG header of 2 by 3 pixels: enough for a picture.
inline std::string Png() {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    bytes += std::string("\0\0\0\x0dIHDR", 8);
    bytes += std::string("\0\0\0\x02\0\0\0\x03", 8);
    return bytes;
}

}  // namespace fbtest
