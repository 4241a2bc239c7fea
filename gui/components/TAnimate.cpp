// The painted busy spinner (see TAnimate.h).
#include <gui/components/TAnimate.h>

#include <platform/vcl/Colors.h>
#include <platform/vcl/TTimer.h>

#include <cmath>
#include <numbers>

namespace {

constexpr UINT kFrameMs = 80;

// A spoke's grey: the lit spoke black, the ones behind it fading to the light grey of an idle spoke.
TColor SpokeColor(int behind)
{
    // The grey rises by 24 per spoke: 0, 24, 48 up to 192 for the eighth behind, and the cap holds
    // the ninth to eleventh at 200.
    const int level = std::min(200, behind * 24);
    return TColor(RGB(level, level, level));
}

} // namespace

// The timer gets this control as its owner, which is why the destructor does not delete it.
TAnimate::TAnimate(TComponent* AOwner) : TCustomControl(AOwner), m_timer(New<TTimer>(this))
{
    SetBounds(Left(), Top(), kSide, kSide);
    m_timer->SetInterval(kFrameMs);
    m_timer->SetEnabled(false);
    m_timer->SetOnTimer([this](TObject*) { step(); });
}

TAnimate::~TAnimate() = default;

void TAnimate::SetActive(bool value)
{
    m_active = value;
    m_timer->SetEnabled(value);
}

void TAnimate::step()
{
    m_frame = (m_frame + 1) % kFrames;
    Invalidate();
}

void TAnimate::Paint()
{
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ClientRect());
    const double centre_x = ClientWidth() / 2.0;
    const double centre_y = ClientHeight() / 2.0;
    const double outer = std::min(ClientWidth(), ClientHeight()) / 2.0 - 2;
    const double inner = outer / 2;
    canvas->Pen()->SetWidth(3);
    for (int spoke = 0; spoke < kFrames; ++spoke) {
        // Subtracting a quarter turn puts spoke 0 at the top. As y grows downwards, the spokes
        // then follow clockwise, with spoke 3 pointing right.
        const double angle = 2 * std::numbers::pi * spoke / kFrames - std::numbers::pi / 2;
        // Adding kFrames keeps the remainder from going negative: at frame 0, spoke 1 is 11
        // behind, not -1.
        canvas->Pen()->SetColor(SpokeColor((m_frame - spoke + kFrames) % kFrames));
        canvas->MoveTo(int(std::lround(centre_x + inner * std::cos(angle))),
                       int(std::lround(centre_y + inner * std::sin(angle))));
        canvas->LineTo(int(std::lround(centre_x + outer * std::cos(angle))),
                       int(std::lround(centre_y + outer * std::sin(angle))));
    }
    canvas->Pen()->SetWidth(1);
}
