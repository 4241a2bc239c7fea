#include <gui/app/editors/LayerwellImports.h>

#include <platform/base/Diagnostics.h>
#include <platform/win32/Modules.h>

#include <memory>

namespace {

constexpr char16_t kLibrary[] = u"Layerwell.dll";

struct Import {
    const char* name;
    void** slot;
};

// Null and reported when the library or one of the table's functions is missing.
std::unique_ptr<LayerwellImports> Load()
{
    const HMODULE module = LoadLibraryW(kLibrary);
    if (!module) {
        Diagnose(DiagnosticLevel::Error, "app/editors", "cannot load the picture editor library Layerwell.dll: %s",
                 LastModuleError().c_str());
        return nullptr;
    }
    auto table = std::make_unique<LayerwellImports>();
    const Import imports[] = {
        {"PEAddLayer", reinterpret_cast<void**>(&table->PEAddLayer)},
        {"PEDeleteLayer", reinterpret_cast<void**>(&table->PEDeleteLayer)},
        {"PESetCurrentLayerData", reinterpret_cast<void**>(&table->PESetCurrentLayerData)},
        {"PEGetCurrentLayerData", reinterpret_cast<void**>(&table->PEGetCurrentLayerData)},
        {"PESetCurrentLayerTransparency", reinterpret_cast<void**>(&table->PESetCurrentLayerTransparency)},
    };
    for (const Import& import : imports) {
        *import.slot = reinterpret_cast<void*>(GetProcAddress(module, import.name));
        if (!*import.slot) {
            Diagnose(DiagnosticLevel::Error, "app/editors", "the picture editor library Layerwell.dll has no %s: %s",
                     import.name, LastModuleError().c_str());
            FreeLibrary(module);
            return nullptr;
        }
    }
    return table;
}

} // namespace

const LayerwellImports* Layerwell()
{
    static std::unique_ptr<LayerwellImports> s_table;
    if (!s_table)
        s_table = Load();
    return s_table.get();
}
