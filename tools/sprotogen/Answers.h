#pragma once
// The server end of the same messages: one typed answer per message a client sends (every message
// of the schemas but the dispatch manifest's pushes, which only the server sends), for the local
// test server (server/README.md, "Answers").
#include <string>
#include <vector>

#include "Dispatch.h"
#include "Schema.h"
#include "Writer.h"

namespace sprotogen {

// Into <folder>/: Answers.h (the struct AnswerSet of the answers, one std::function per message, their
// slots by message class and a walk of the message classes) and Answers.cpp (the rows: per
// message, how its answer takes the decoded request and gives the response to send).
Outputs GenerateAnswers(const Schema& schema, const std::vector<SchemaFile>& files, const Manifest& manifest,
                        const std::string& folder, const std::string& forward, const std::string& manifestName);

}  // namespace sprotogen
