// The engine's album preview as the main window drives it: one narrow interface, so that the window's play
// state machine runs against the engine in the program and against a recording double in tests.
//
// GUI thread only, as the engine's preview calls are.
#pragma once

#include <platform/win32/Types.h>

#include <memory>

class PreviewEngine {
public:
    virtual ~PreviewEngine() = default;
    // The panel the engine draws its frames into (its back buffer shows them): 1, or 0 for no window.
    virtual int SetPlayWindowTo(HWND Window) = 0;
    // Checks and times the project for a preview: nonzero when it is ready.
    virtual int PlayDisk() = 0;
    // Previews album (type 0) or menu (type 1) `Index`: 1 started.
    virtual int GotoSlide(int Type, int Index) = 0;
    virtual int Play() = 0;
    virtual int Pause() = 0;
    // Stops and releases the preview graph.
    virtual int Stop() = 0;
};

// The engine's own preview (engine/Pictrelle.h).
std::shared_ptr<PreviewEngine> EnginePreview();
