// Errors as values inside our own code: what was tried, on what, and why it failed.
//
// Exported Windows-shaped functions still return BOOL/HRESULT/handles and set GetLastError; Result is for the
// C++ code between those boundaries. The text of an Error is built from its three parts:
//   Error{"open", "/home/a/x.jpg", "permission denied"}.message() == "Cannot open '/home/a/x.jpg': permission denied"
#pragma once

#include <platform/base/Export.h>

#include <string>
#include <utility>
#include <variant>

class TOVARI_EXPORT Error {
public:
    Error() = default;
    Error(std::string operation, std::string subject, std::string cause, long code = 0)
        : m_operation(std::move(operation)), m_subject(std::move(subject)), m_cause(std::move(cause)), m_code(code)
    {
    }

    // An Error for an errno value; the cause is strerror's text.
    static Error fromErrno(std::string operation, std::string subject, int errno_value);

    const std::string& operation() const { return m_operation; }
    const std::string& subject() const { return m_subject; }
    const std::string& cause() const { return m_cause; }
    // The library's own code when there is one (errno, AVERROR, HRESULT, Windows error); 0 otherwise.
    long code() const { return m_code; }

    std::string message() const;

private:
    std::string m_operation;
    std::string m_subject;
    std::string m_cause;
    long m_code = 0;
};

template<typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::move(value)) {}
    Result(Error error) : m_state(std::move(error)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(m_state); }
    const T& value() const& { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }

    const Error& error() const { return std::get<1>(m_state); }

private:
    std::variant<T, Error> m_state;
};

template<>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)), m_failed(true) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return m_error; }

private:
    Error m_error;
    bool m_failed = false;
};

// Propagates a failed Result from the enclosing function: TRY(expr) yields the value of a Result<T>.
#define TRY(expr)                          \
    ({                                     \
        auto _tovari_result = (expr);      \
        if (!_tovari_result.ok())          \
            return _tovari_result.error(); \
        std::move(_tovari_result).value(); \
    })
#define TRY_VOID(expr)                     \
    do {                                   \
        auto _tovari_result = (expr);      \
        if (!_tovari_result.ok())          \
            return _tovari_result.error(); \
    } while (0)
