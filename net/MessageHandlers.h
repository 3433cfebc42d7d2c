#pragma once
// What the generated dispatch is made of (protocol/dispatch.txt, protocol/README.md "Dispatch
// manifest"): the base of every manager's generated handler set and the shape of a dispatch row.
// The network manager binds one handler set per manager id and hands each row's message to it.
#include <cstdint>
#include <string_view>

namespace sproto {
class SprotoTypeBase;
}

namespace netdispatch {

// Which part of its message a row's handler takes.
enum class Part : uint8_t {
    Response,  // the reply to a request the client sent (a non-zero session)
    Push,      // the message's request part, sent by the server on its own (session 0)
};

// The base of a generated `<Manager>Handlers` class: it carries the manager's id and name, which
// only that class gives it, so a row's thunk may take a bound set of its id for its class.
class ManagerHandlers {
public:
    virtual ~ManagerHandlers() = default;
    int managerId() const { return m_id; }
    std::string_view managerName() const { return m_name; }

protected:
    ManagerHandlers(int id, std::string_view name) : m_id(id), m_name(name) {}
    ManagerHandlers(const ManagerHandlers&) = default;
    ManagerHandlers& operator=(const ManagerHandlers&) = default;

private:
    int m_id;
    std::string_view m_name;
};

// One row of the manifest, as generated.
struct DispatchRow {
    int32_t tag = 0;
    std::string_view message;    // the schema's message name, e.g. "LoadPlayer"
    std::string_view manager;    // e.g. "PlayerSystem"
    std::string_view operation;  // e.g. "SCLoadPlayer"
    Part part = Part::Response;
    int managerId = 0;
    // Takes the decoded record as the part's class (a part without fields arrives without a
    // record and gets an empty one) and calls the operation on `handlers`, a set of `managerId`.
    void (*call)(ManagerHandlers& handlers, const sproto::SprotoTypeBase* record) = nullptr;
};

}  // namespace netdispatch
