#pragma once
// Access tokens out of log lines: addresses and replies of the social network carry the player's
// token (next-page links hold it as a query parameter, replies as a JSON member).
//
//   base::MaskAccessTokens("https://x/next?access_token=EAAB&limit=20")
//       -> "https://x/next?access_token=***&limit=20"
#include <string>

namespace base {

// The text with every access token's value replaced by "***": "access_token" query parameters
// and "access_token" members of JSON text.
std::string MaskAccessTokens(std::string text);

}  // namespace base
