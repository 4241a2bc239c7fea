/*
 * Loads the picture editor library and turns its exports into one table of typed function
 * pointers. Layerwell() is the way in: it keeps the finished table in a static and calls Load()
 * only while there is none. Load() is all or nothing: it opens the library, looks up each row's
 * function by name and hands out the table only when no lookup failed. Callers therefore test the
 * table once for null and need not test single entries.
 */
#include <gui/app/editors/LayerwellImports.h>

#include <platform/base/Diagnostics.h>
#include <platform/win32/Modules.h>

#include <memory>

namespace {

constexpr char16_t kLibrary[] = u"Layerwell.dll";

// Ties an export's name to the address of the table field that receives it, so one loop can fill
// fields of different function types. The name has to match the export letter for letter, as
// GetProcAddress is case-sensitive.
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
    // The table lives on the heap, so the field addresses taken below stay valid when the pointer
    // is moved out to the caller.
    auto table = std::make_unique<LayerwellImports>();
    const Import imports[] = {
        {"PEAddLayer", reinterpret_cast<void**>(&table->PEAddLayer)},
        {"PEDeleteLayer", reinterpret_cast<void**>(&table->PEDeleteLayer)},
        {"PESetCurrentLayerData", reinterpret_cast<void**>(&table->PESetCurrentLayerData)},
        {"PEGetCurrentLayerData", reinterpret_cast<void**>(&table->PEGetCurrentLayerData)},
        {"PESetCurrentLayerTransparency", reinterpret_cast<void**>(&table->PESetCurrentLayerTransparency)},
        {"PECreate", reinterpret_cast<void**>(&table->PECreate)},
        {"PEDestroy", reinterpret_cast<void**>(&table->PEDestroy)},
        {"PECreateWindow", reinterpret_cast<void**>(&table->PECreateWindow)},
        {"PERegisterMsgWnd", reinterpret_cast<void**>(&table->PERegisterMsgWnd)},
        {"PESetFileNameCallBack", reinterpret_cast<void**>(&table->PESetFileNameCallBack)},
        {"PESetMedia", reinterpret_cast<void**>(&table->PESetMedia)},
        {"PEGetMedia", reinterpret_cast<void**>(&table->PEGetMedia)},
        {"PEAddFrame", reinterpret_cast<void**>(&table->PEAddFrame)},
        {"PEAddMask", reinterpret_cast<void**>(&table->PEAddMask)},
        {"PEMoveUpLayer", reinterpret_cast<void**>(&table->PEMoveUpLayer)},
        {"PEMoveDownLayer", reinterpret_cast<void**>(&table->PEMoveDownLayer)},
        {"PESetZoom", reinterpret_cast<void**>(&table->PESetZoom)},
        {"PEGetZoom", reinterpret_cast<void**>(&table->PEGetZoom)},
        {"PEMatchDisplayArea", reinterpret_cast<void**>(&table->PEMatchDisplayArea)},
        {"PEGetLayersCount", reinterpret_cast<void**>(&table->PEGetLayersCount)},
        {"PEGetCurrentLayer", reinterpret_cast<void**>(&table->PEGetCurrentLayer)},
        {"PESetCurrentLayer", reinterpret_cast<void**>(&table->PESetCurrentLayer)},
        {"PEGetCurrentLayerTransparency", reinterpret_cast<void**>(&table->PEGetCurrentLayerTransparency)},
        {"PEGetCurrentLayerType", reinterpret_cast<void**>(&table->PEGetCurrentLayerType)},
        {"PERestore", reinterpret_cast<void**>(&table->PERestore)},
        {"PEExportPictureFile", reinterpret_cast<void**>(&table->PEExportPictureFile)},
        {"PESetCutState", reinterpret_cast<void**>(&table->PESetCutState)},
        {"PEEndCutState", reinterpret_cast<void**>(&table->PEEndCutState)},
        {"PEGetSourcePicSize", reinterpret_cast<void**>(&table->PEGetSourcePicSize)},
        {"PECutSetXYRate", reinterpret_cast<void**>(&table->PECutSetXYRate)},
        {"PERestorePos", reinterpret_cast<void**>(&table->PERestorePos)},
        {"PEGetCutPostion", reinterpret_cast<void**>(&table->PEGetCutPostion)},
        {"PESetCutPos", reinterpret_cast<void**>(&table->PESetCutPos)},
        {"PEOutputPictureFile", reinterpret_cast<void**>(&table->PEOutputPictureFile)},
        {"PERotate", reinterpret_cast<void**>(&table->PERotate)},
        {"PEFilterApply", reinterpret_cast<void**>(&table->PEFilterApply)},
        {"PEGetFontCount", reinterpret_cast<void**>(&table->PEGetFontCount)},
        {"PEGetFontName", reinterpret_cast<void**>(&table->PEGetFontName)},
    };
    // Stops at the first missing function, so a failed load reports one name even if several are
    // absent.
    for (const Import& import : imports) {
        *import.slot = reinterpret_cast<void*>(GetProcAddress(module, import.name));
        if (!*import.slot) {
            // The loader's reason is read before FreeLibrary, which could replace the thread's
            // last error.
            Diagnose(DiagnosticLevel::Error, "app/editors", "the picture editor library Layerwell.dll has no %s: %s",
                     import.name, LastModuleError().c_str());
            // Gives back the reference LoadLibraryW took. The half-filled table is freed by its
            // unique_ptr on return, so no pointer into the unloaded library gets out.
            FreeLibrary(module);
            return nullptr;
        }
    }
    // The module handle is deliberately not freed on this path: the pointers in the table are
    // valid only while the library stays loaded.
    return table;
}

} // namespace

const LayerwellImports* Layerwell()
{
    // Stays null after a failed Load(), which is what makes the next call try again. The test
    // below takes no lock, so calls must stay on one thread.
    static std::unique_ptr<LayerwellImports> s_table;
    if (!s_table)
        s_table = Load();
    return s_table.get();
}
