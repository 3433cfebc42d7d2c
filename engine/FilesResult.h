#pragma once
// Outcome of a file operation: a value, or an error text that names the path and the reason.
// File operations never throw; callers decide whether a failure is worth a log line.
#include <string>
#include <utility>

namespace engine {

// Success or an error text (never empty on failure).
class FileStatus {
public:
    FileStatus() = default;
    static FileStatus Fail(std::string error) {
        FileStatus s;
        s.m_error = error.empty() ? std::string("unknown file error") : std::move(error);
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
class FileResult {
public:
    FileResult(T value) : m_value(std::move(value)) {}
    FileResult(const FileStatus& failure)
        : m_error(failure.Ok() ? std::string("unknown file error") : failure.Error()) {}
    static FileResult Fail(std::string error) { return FileResult(FileStatus::Fail(std::move(error))); }

    bool Ok() const { return m_error.empty(); }
    explicit operator bool() const { return Ok(); }
    const std::string& Error() const { return m_error; }
    const T& Value() const& { return m_value; }
    T& Value() & { return m_value; }
    T&& Value() && { return std::move(m_value); }
    const T& operator*() const& { return m_value; }
    const T* operator->() const { return &m_value; }
    FileStatus Status() const { return Ok() ? FileStatus() : FileStatus::Fail(m_error); }

private:
    T m_value{};
    std::string m_error;
};

}  // namespace engine
