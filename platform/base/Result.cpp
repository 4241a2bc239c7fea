/*
 * Makes an Error from an errno value and joins its parts into one sentence, leaving out an empty
 * subject or cause with its punctuation.
 */
#include <platform/base/Result.h>

#include <cstring>

Error Error::fromErrno(std::string operation, std::string subject, int errno_value)
{
    return Error(std::move(operation), std::move(subject), std::strerror(errno_value), errno_value);
}

std::string Error::message() const
{
    std::string text = "Cannot " + m_operation;
    if (!m_subject.empty())
        text += " '" + m_subject + "'";
    if (!m_cause.empty())
        text += ": " + m_cause;
    return text;
}
