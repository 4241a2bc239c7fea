// The main window without its life, for the benchmarks: no project is made, opened or saved by the window.
#pragma once

#include <gui/app/main/MainForm.h>

class TBenchMain : public TfrmMain {
public:
    explicit TBenchMain(TComponent* AOwner) : TfrmMain(AOwner)
    {
        OnCreate = nullptr;
        OnShow = nullptr;
        OnCloseQuery = nullptr;
        OnClose = nullptr;
        OnDestroy = nullptr;
    }
};
