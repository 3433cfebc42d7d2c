#pragma once
// The publishers' answers as their SDKs send them: one JSON object of named members. Both
// publishers' listeners read their accounts through this, so that no answer, however malformed,
// throws out of a callback of the SDK, and no error quotes the answer (it may hold a token).
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"

namespace publisher {

// The texts of the named members, in the order asked: a text as it stands, null or a missing
// member as the empty text, any other value as its JSON text (a number in decimal). The error of a
// text that is not a JSON object names the reader's reason and the place, never the text.
base::Result<std::vector<std::string>> ReadMembers(std::string_view text, std::initializer_list<std::string_view> keys);

}  // namespace publisher
