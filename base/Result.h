#pragma once
// Outcome of an operation that can fail on outside input: a value, or an error text that says what
// failed and why (a file, a row, a reason). Loaders and tools return it instead of throwing;
// exceptions stay for the broken data formats whose readers are specified to throw.
//
//   base::Result<Config> r = LoadSomething(bytes);
//   if (!r) { log(r.Error()); return; }
//   use(*r);
#include <string>
#include <utility>

namespace base {

// Success or an error text (never empty on failure).
class Status {
public:
    Status() = default;
    static Status Fail(std::string error) {
        Status s;
        s.m_error = error.empty() ? std::string("unknown error") : std::move(error);
        return s;
    }
    bool Ok() const { return m_error.empty(); }
    explicit operator bool() const { return Ok(); }
    const std::string& Error() const { return m_error; }

private:
    std::string m_error;
};

// A value, or an error text (never empty on failure). The value is default-constructed on failure.
template <class T>
class Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(const Status& failure) : m_error(failure.Ok() ? std::string("unknown error") : failure.Error()) {}
    static Result Fail(std::string error) { return Result(Status::Fail(std::move(error))); }

    bool Ok() const { return m_error.empty(); }
    explicit operator bool() const { return Ok(); }
    const std::string& Error() const { return m_error; }
    const T& Value() const& { return m_value; }
    T& Value() & { return m_value; }
    T&& Value() && { return std::move(m_value); }
    const T& operator*() const& { return m_value; }
    T& operator*() & { return m_value; }
    const T* operator->() const { return &m_value; }
    T* operator->() { return &m_value; }
    // Last: from here on inside the class, the name is this member.
    ::base::Status Status() const { return Ok() ? ::base::Status() : ::base::Status::Fail(m_error); }

private:
    T m_value{};
    std::string m_error;
};

}  // namespace base
