#pragma once
// What the generated answers (server/answers/Answers.h, from the schemas and protocol/dispatch.txt;
// server/README.md "Answers") are made of: who asks, and the shape of a row, one per message a
// client sends. The test server finds a request's row by its tag and calls the answer set in it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace sproto {
class SprotoTypeBase;
}

namespace server {

struct AnswerSet;

// A request as it arrived: the client's session id (the key of its log-in: UidOf, EditPlayerOf),
// the header's tag and session, and the record's log form (secrets masked). Every answer gets it.
struct Request {
    std::string sid;
    int tag = 0;
    int64_t session = 0;
    std::string text;
};

// What a row sends: the response record, or nullptr for the frame header alone.
using Sent = std::unique_ptr<sproto::SprotoTypeBase>;
// A row's answer bound for a call: it takes the decoded request record (nullptr for a message sent
// without one) as the request's class and gives the response to send.
using BoundAnswer = std::function<Sent(const Request& from, const sproto::SprotoTypeBase* record)>;

struct AnswerRow {
    int tag = 0;
    std::string_view message;  // the schema's message name
    bool request = false;      // the client sends a request record
    bool response = false;     // the server answers with a response (with fields or the header alone)
    // The answer set for this message in `answers`, copied (empty when none is set).
    BoundAnswer (*bind)(const AnswerSet& answers) = nullptr;
};

}  // namespace server
