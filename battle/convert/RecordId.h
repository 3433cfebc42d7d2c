#pragma once
// The record id of a shared battle (the battle type's digit, then the log id; or "&uid&log id" for
// a flagged log) as the request that fetches it, and the replay version gate.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "protocol/SprotoTypeBase.h"

// What a record id asks for: a request and its tag, a red tip's text key, or nothing at all.
struct RecordIdRequest {
    int32_t tag = 0;  // 117, 212 or 1022; 0 without a request
    std::shared_ptr<sproto::SprotoTypeBase> request;
    std::string tip;  // "UI_Videotape2" for an id that names no battle

    bool Empty() const { return tag == 0 && tip.empty(); }
};

class RecordId {
public:
    static constexpr std::string_view kBadIdTip = "UI_Videotape2";

    // Empty text: nothing. "&uid&log": tag 1022 (a uid that is not a 32-bit decimal number, or a
    // missing or empty log part, gives the tip). "4log": tag 212. Another digit: tag 117 with that
    // battle type, shared. Anything else: the tip.
    static RecordIdRequest Parse(std::string_view text);

    // A stored battle runs only with exactly the client's replay version.
    static bool VersionMatches(std::string_view logVersion, std::string_view repVersion) {
        return logVersion == repVersion;
    }
};
