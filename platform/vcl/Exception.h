// The framework's exceptions. Each carries its message as UTF-16 text in `Message`; what() gives it in UTF-8.
//
// Where the framework enters from a window message, a timer or a posted call, an exception is caught: EAbort
// silently, any other Exception through the application's exception handling (see TApplication).
#pragma once

#include <platform/vcl/VclTypes.h>

#include <exception>
#include <string>

class TOVARI_EXPORT Exception : public std::exception {
public:
    explicit Exception(String message);
    const char* what() const noexcept override;

    String Message;

private:
    mutable std::string m_utf8;
};

// The silent exception: it ends what is being done, and no one is told.
class TOVARI_EXPORT EAbort : public Exception {
public:
    EAbort();
    explicit EAbort(String message) : Exception(std::move(message)) {}
};

#define TOVARI_VCL_EXCEPTION(name, base)                            \
    class TOVARI_EXPORT name : public base {                        \
    public:                                                         \
        explicit name(String message) : base(std::move(message)) {} \
    }

TOVARI_VCL_EXCEPTION(EConvertError, Exception);
TOVARI_VCL_EXCEPTION(EInvalidOperation, Exception);
TOVARI_VCL_EXCEPTION(EInvalidGraphic, Exception);
TOVARI_VCL_EXCEPTION(EInvalidGraphicOperation, Exception);
TOVARI_VCL_EXCEPTION(EThread, Exception);
TOVARI_VCL_EXCEPTION(EListError, Exception);
TOVARI_VCL_EXCEPTION(EComponentError, Exception);
TOVARI_VCL_EXCEPTION(EOutOfResources, Exception);
TOVARI_VCL_EXCEPTION(ERegistryException, Exception);
TOVARI_VCL_EXCEPTION(EIniFileException, Exception);
TOVARI_VCL_EXCEPTION(EResNotFound, Exception);
// Streams: a file that cannot be made or opened; a short read or write, or stored values that make no sense.
TOVARI_VCL_EXCEPTION(EStreamError, Exception);
TOVARI_VCL_EXCEPTION(EFCreateError, EStreamError);
TOVARI_VCL_EXCEPTION(EFOpenError, EStreamError);
TOVARI_VCL_EXCEPTION(EFilerError, EStreamError);
TOVARI_VCL_EXCEPTION(EReadError, EFilerError);
TOVARI_VCL_EXCEPTION(EWriteError, EFilerError);
// An object asked for an interface, or a document for a root element, that it does not have.
TOVARI_VCL_EXCEPTION(EIntfCastError, Exception);

#undef TOVARI_VCL_EXCEPTION

// A failed system call with its Windows error code.
class TOVARI_EXPORT EOSError : public Exception {
public:
    EOSError(String message, DWORD error_code) : Exception(std::move(message)), ErrorCode(error_code) {}
    DWORD ErrorCode;
};

// An XML document that cannot be read: the parser's reason and the file it was reading. The message joins both.
class TOVARI_EXPORT EDOMParseError : public Exception {
public:
    EDOMParseError(String reason, String url);
    String Reason;
    String URL;
};

// Throws EAbort.
[[noreturn]] TOVARI_EXPORT void Abort();
