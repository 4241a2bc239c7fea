/*
 * Works out class names from run-time type information and ends objects in two steps.
 */
#include <platform/vcl/TObject.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

TObject::~TObject() = default;

String TObject::ClassName() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                          &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Keeps what follows the last scope mark: "app::TfrmMain" gives "TfrmMain".
    const size_t scope = name.rfind("::");
    if (scope != std::string::npos)
        name = name.substr(scope + 2);
    return String(name.begin(), name.end());
}

void TObject::Free()
{
    BeforeDestruction();
    delete this;
}
