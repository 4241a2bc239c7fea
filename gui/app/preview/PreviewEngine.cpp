/*
 * Provides the PreviewEngine that forwards to the engine's global functions and returns their
 * results unchanged.
 */
#include <gui/app/preview/PreviewEngine.h>

#include <engine/Pictrelle.h>

namespace {

class EngineCalls final : public PreviewEngine {
public:
    // The leading :: selects the engine's function; without it the method would call itself.
    int SetPlayWindowTo(HWND Window) override { return ::SetPlayWindowTo(Window); }
    int PlayDisk() override { return ::PlayDisk(); }
    int GotoSlide(int Type, int Index) override { return ::GotoSlide(Type, Index); }
    int Play() override { return DirectShowPlay(); }
    int Pause() override { return DirectShowPause(); }
    int Stop() override { return DirectShowStop(); }
};

} // namespace

std::shared_ptr<PreviewEngine> EnginePreview()
{
    return std::make_shared<EngineCalls>();
}
