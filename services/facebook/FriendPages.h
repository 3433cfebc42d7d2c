#pragma once
// One page of the friends reply, read from its JSON text by member name (a member of the wrong
// kind or a missing one leaves the field's default), and the masking of the access tokens that
// its next-page links carry before any of it reaches a log line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace facebook {

struct FBPictureData {
    int32_t height = 0;
    bool is_silhouette = false;
    std::string url;
    int32_t width = 0;
};
struct FBPicture {
    std::optional<FBPictureData> data;
};
struct FBFriend {
    std::string id;
    std::string name;
    std::optional<FBPicture> picture;
};
struct FBPagingCursors {
    std::string before;
    std::string after;
};
struct FBPaging {
    std::optional<FBPagingCursors> cursors;
    std::string previous;
    std::string next;
};
struct FBFriendsCallBack {
    std::optional<std::vector<FBFriend>> data;
    std::optional<FBPaging> paging;
};

// Text that is no JSON object reads as a page without a list and without paging.
FBFriendsCallBack ReadFriendsPage(const std::string& json);

// The text with every access token's value replaced by "***": "access_token" query parameters
// of the links and "access_token" members of JSON text.
std::string MaskTokens(std::string text);

}  // namespace facebook
