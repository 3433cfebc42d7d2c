#include "services/android/AndroidJava.h"

#include "services/android/AndroidDevice.h"

namespace android {

Failure::Failure(std::string kind, std::string message, std::string trace)
    : m_kind(std::move(kind)), m_message(std::move(message)), m_trace(std::move(trace)) {
    m_description = m_kind + ": " + m_message;
    if (!m_trace.empty()) m_description += "\n" + m_trace;
}

const std::string& Object::ClassName() const {
    static const std::string none;
    return m_state ? m_state->className : none;
}

int64_t Object::Id() const { return m_state ? m_state->id : 0; }

Value Object::Call(std::string_view method, const Args& args) const {
    if (!m_state)
        throw Failure("NullReferenceException", "a method called on a null object: " + std::string(method),
                      "  at AndroidJavaObject.Call");
    return Device::Current().Invoke(*this, method, args);
}

Value Object::CallStatic(std::string_view method, const Args& args) const {
    if (!m_state)
        throw Failure("NullReferenceException", "a static method called on a null object: " + std::string(method),
                      "  at AndroidJavaObject.CallStatic");
    return Device::Current().InvokeStatic(m_state->className, method, args);
}

ClassHandle::ClassHandle(std::string_view className) : m_device(&Device::Current()), m_className(className) {
    m_device->OpenClass(className);
}

ClassHandle::~ClassHandle() { m_device->ReleaseClass(); }

Value ClassHandle::CallStatic(std::string_view method, const Args& args) const {
    return m_device->InvokeStatic(m_className, method, args);
}

Value ClassHandle::GetStatic(std::string_view field) const { return m_device->GetStatic(m_className, field); }

std::string Describe(const Value& value) {
    struct Text {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const Object& o) const {
            return o.IsNull() ? "null" : o.ClassName() + "#" + std::to_string(o.Id());
        }
        std::string operator()(const Runnable&) const { return "runnable"; }
    };
    return std::visit(Text{}, value);
}

}  // namespace android
