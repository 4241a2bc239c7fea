#include <platform/vcl/Exception.h>

#include <platform/win32/Text.h>

Exception::Exception(String message) : Message(std::move(message)) {}

const char* Exception::what() const noexcept
{
    // The message may change after the throw (handlers add to it), so the UTF-8 copy is made on each call.
    m_utf8 = ToUtf8(Message);
    return m_utf8.c_str();
}

EDOMParseError::EDOMParseError(String reason, String url)
    : Exception(u"Cannot read the XML document '" + url + u"': " + reason),
      Reason(std::move(reason)),
      URL(std::move(url))
{
}

EAbort::EAbort() : Exception(u"Operation aborted") {}

void Abort()
{
    throw EAbort();
}
