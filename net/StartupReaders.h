#pragma once
// The readers of what the start-up stages take from files and from the version-check address:
// "data_version.lua", "data_list.dat" and the check reply. Each takes outside bytes and refuses
// anything that is not of its form with a text naming the cause; none throws.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Result.h"
#include "core/DataUpdateList.h"

// "data_version.lua": "client,data,list,replay" (one line; spaces around fields and a trailing
// line break are ignored). At least four fields.
struct DataVersionFields {
    std::string client;
    std::string data;
    std::string list;
    std::string replay;
};
base::Result<DataVersionFields> ParseDataVersion(std::string_view text);

// "data_list.dat": a JSON object with "data" (name -> MD5 of 32 lower-case hexadecimal digits),
// "root_url", "rep_version", "version", "cversion_max", "cversion_min" (texts; missing texts are
// empty). A name must be a relative file name (no "..", no leading "/" or "~").
base::Result<DataUpdateList> ParseDataList(std::string_view text);
std::string DataListToText(const DataUpdateList& list);

// The HTTP version check's reply.
struct CheckReply {
    int64_t code = 0;
    int64_t client_status = 0;  // not 0: the client must be updated
    int64_t server_status = 0;  // 1 maintenance, 2 a jump to the partition the channel's JumpIP names
    std::string error;
    std::string notice;  // the login notice's address, or empty
    bool hasDataList = false;
    DataUpdateList data_list;
};
// Not JSON, not an object, or a member of the wrong type: an error (counts as no reply). A data
// list that names a file outside its folders is an error too, and `refusedName` (when given) gets
// that name: asking again would only give the same list.
base::Result<CheckReply> ParseCheckReply(std::string_view text, std::string* refusedName = nullptr);

// "host:port" with a port of 1 to 65535 and a host without spaces or colons.
struct HostPort {
    std::string host;
    int32_t port = 0;
};
base::Result<HostPort> ParseHostPort(std::string_view text);
