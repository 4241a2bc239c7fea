// The busy animation of the photo view: there is no system clip to play here, so Active turns a painted
// spinner (twelve spokes, the lit one going round every 80 ms on the tick clock) in the control's Color.
// 32 x 32 pixels. GUI thread.
#pragma once

#include <platform/vcl/TCustomControl.h>

class TTimer;

class TOVARI_EXPORT TAnimate : public TCustomControl {
public:
    explicit TAnimate(TComponent* AOwner);
    ~TAnimate() override;

    bool Active() const { return m_active; }
    // Starts or stops the turning; a stopped spinner keeps its frame.
    void SetActive(bool value);
    int Frame() const { return m_frame; }
    static constexpr int kFrames = 12;
    static constexpr int kSide = 32;

protected:
    void Paint() override;

private:
    void step();

    TTimer* m_timer;
    bool m_active = false;
    int m_frame = 0;
};
