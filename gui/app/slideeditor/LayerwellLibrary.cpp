/*
 * Loads the picture editor library and looks up its functions by name, filling one table for the
 * process. Layerwell runs Load on its first call and keeps the outcome; Load calls Bind for each
 * function and gives up at the first one missing, so callers get either a complete table or null.
 */
#include <gui/app/slideeditor/LayerwellLibrary.h>

#include <platform/base/Diagnostics.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Text.h>

#include <mutex>
#include <optional>

namespace {

struct Loaded {
    LayerwellLibrary table{};
    std::u16string error;
    bool ok = false;
};

// The slot's own type decides the cast, so the signature declared in the table must match the
// export; nothing checks this at run time.
template<typename Function>
bool Bind(HMODULE module, const char* name, Function& slot, std::u16string& error)
{
    const FARPROC address = GetProcAddress(module, name);
    if (!address) {
        error = u"Layerwell.dll has no function " + ToUtf16(name);
        return false;
    }
    slot = reinterpret_cast<Function>(address);
    return true;
}

Loaded Load()
{
    Loaded loaded;
    // Kept loaded for the life of the process: editors made from it may outlive any one window.
    const HMODULE module = LoadLibraryW(u"Layerwell.dll");
    if (!module) {
        loaded.error = u"Cannot load Layerwell.dll: " + ToUtf16(LastModuleError());
        Diagnose(DiagnosticLevel::Error, "app/slideeditor", "%s", ToUtf8(loaded.error).c_str());
        return loaded;
    }
    LayerwellLibrary& t = loaded.table;
    std::u16string& e = loaded.error;
// Makes the exported name and the table's field the same word, so the two cannot drift apart.
#define BIND(name) Bind(module, #name, t.name, e)
    // The && chain stops at the first failure, so the error names that function and later slots
    // stay null.
    loaded.ok = BIND(PECreate) && BIND(PEDestroy) && BIND(PECreateWindow) && BIND(PERegisterMsgWnd) &&
                BIND(PESetFileNameCallBack) && BIND(PESetMedia) && BIND(PEGetMedia) && BIND(PEAddLayer) &&
                BIND(PEDeleteLayer) && BIND(PESetCurrentLayerData) && BIND(PEGetCurrentLayerData) && BIND(PEAddFrame) &&
                BIND(PEAddMask) && BIND(PEMoveUpLayer) && BIND(PEMoveDownLayer) && BIND(PESetZoom) && BIND(PEGetZoom) &&
                BIND(PEMatchDisplayArea) && BIND(PEGetLayersCount) && BIND(PEGetCurrentLayer) &&
                BIND(PESetCurrentLayer) && BIND(PESetCurrentLayerTransparency) && BIND(PEGetCurrentLayerTransparency) &&
                BIND(PEGetCurrentLayerType) && BIND(PERestore) && BIND(PEExportPictureFile) && BIND(PESetCutState) &&
                BIND(PEEndCutState) && BIND(PEGetSourcePicSize) && BIND(PECutSetXYRate) && BIND(PERestorePos) &&
                BIND(PEGetCutPostion) && BIND(PESetCutPos) && BIND(PEOutputPictureFile) && BIND(PERotate) &&
                BIND(PEFilterApply) && BIND(PEGetFontCount) && BIND(PEGetFontName);
#undef BIND
    if (!loaded.ok)
        Diagnose(DiagnosticLevel::Error, "app/slideeditor", "%s", ToUtf8(loaded.error).c_str());
    return loaded;
}

} // namespace

const LayerwellLibrary* Layerwell(std::u16string* error)
{
    // Initialised once, even when several threads call together. A failure is kept too: later
    // calls return null with the same error and do not try again.
    static const Loaded loaded = Load();
    if (error)
        *error = loaded.error;
    return loaded.ok ? &loaded.table : nullptr;
}
