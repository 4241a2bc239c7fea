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

#define TOVARI_VCL_EXCEPTION(name)                                       \
    class TOVARI_EXPORT name : public Exception {                        \
    public:                                                              \
        explicit name(String message) : Exception(std::move(message)) {} \
    }

TOVARI_VCL_EXCEPTION(EConvertError);
TOVARI_VCL_EXCEPTION(EInvalidOperation);
TOVARI_VCL_EXCEPTION(EInvalidGraphic);
TOVARI_VCL_EXCEPTION(EInvalidGraphicOperation);
TOVARI_VCL_EXCEPTION(EThread);
TOVARI_VCL_EXCEPTION(EListError);
TOVARI_VCL_EXCEPTION(EComponentError);
TOVARI_VCL_EXCEPTION(EOutOfResources);
TOVARI_VCL_EXCEPTION(ERegistryException);
TOVARI_VCL_EXCEPTION(EIniFileException);

#undef TOVARI_VCL_EXCEPTION

// A failed system call with its Windows error code.
class TOVARI_EXPORT EOSError : public Exception {
public:
    EOSError(String message, DWORD error_code) : Exception(std::move(message)), ErrorCode(error_code) {}
    DWORD ErrorCode;
};

// Throws EAbort.
[[noreturn]] TOVARI_EXPORT void Abort();
