#pragma once
// What the managers' fuzz targets share: a persistent folder of their own for the run, and the
// record of a dispatch row read from an input as the connection reads it.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <system_error>

#include "engine/Paths.h"
#include "net/dispatch/DispatchTable.h"
#include "protocol/SprotoMessages.h"

namespace fuzzsupport {

// A new folder made from `pattern` ("/tmp/name-XXXXXX") as the persistent data path; removed when
// the run ends.
class PersistentFolder {
public:
    explicit PersistentFolder(std::string pattern) : m_path(std::move(pattern)) {
        if (!mkdtemp(m_path.data())) __builtin_trap();
        engine::Paths::SetPersistentDataPath(m_path);
    }
    ~PersistentFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    PersistentFolder(const PersistentFolder&) = delete;
    PersistentFolder& operator=(const PersistentFolder&) = delete;

private:
    std::string m_path;
};

// The row's record read from `bytes` as the connection reads it (a part without fields arrives
// without one); false when they do not decode. A row whose message the protocol lost traps.
inline bool ReadRowRecord(const netdispatch::DispatchRow& row, std::span<const uint8_t> bytes,
                          std::unique_ptr<sproto::SprotoTypeBase>& record) {
    const sproto::MessageInfo* message = sproto::FindMessage(protocol::MessageTable(), row.tag);
    if (!message) __builtin_trap();
    const sproto::MessagePart& part = row.part == netdispatch::Part::Response ? message->response : message->request;
    if (!part.exists) __builtin_trap();
    record.reset();
    if (!part.hasFields) return true;
    try {
        record = part.make(bytes);
    } catch (const sproto::DecodeError&) {
        return false;
    }
    return true;
}

}  // namespace fuzzsupport
