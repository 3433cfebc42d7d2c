#pragma once
// The dispatch manifest (protocol/dispatch.txt): which manager handles each incoming message, under
// which operation name, and which part of the message it takes. Read against the resolved schema;
// every refusal names the manifest line.
#include <map>
#include <string>
#include <vector>

#include "Schema.h"
#include "Writer.h"

namespace sprotogen {

struct DispatchEntry {
    int line = 0;
    int tag = 0;
    std::string manager;
    std::string operation;
    bool response = true;  // the reply to a client request; false: the push of the request part
    const Type* message = nullptr;
    const Type* part = nullptr;  // the message's request or response record
    int managerId = 0;
};

struct Manifest {
    std::vector<DispatchEntry> rows;    // in the file's order
    std::vector<std::string> managers;  // by id: the order of each manager's first row
};

// Refuses a malformed line, an unknown message tag, a part the message does not have, a tag
// given twice and an operation name given twice for one manager.
Manifest ParseManifest(const Schema& schema, const std::string& text, const std::string& displayName);

// Into <folder>/: DispatchTable.{h,cpp}, <Manager>Handlers.h per manager and Probes.h (the tests'
// recording handler sets). `forward` is the schema set's forward header.
Outputs GenerateDispatch(const std::vector<SchemaFile>& files, const Manifest& manifest, const std::string& folder,
                         const std::string& forward, const std::string& manifestName);

}  // namespace sprotogen
