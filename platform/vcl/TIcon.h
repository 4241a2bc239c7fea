// Icons and cursors as graphics: the picture of an HICON, drawn through its mask by TCanvas::Draw. The icon
// owns its handle; its size is the picture's and cannot be changed.
#pragma once

#include <platform/vcl/TGraphic.h>

class TOVARI_EXPORT TIcon : public TGraphic {
public:
    TIcon() = default;
    ~TIcon() override;
    TIcon(const TIcon&) = delete;
    TIcon& operator=(const TIcon&) = delete;

    // Another icon is copied (its own handle); anything else as TPersistent::Assign.
    void Assign(TPersistent* source) override;
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    // EInvalidGraphicOperation: an icon's size is its picture's.
    void SetWidth(int width) override;
    void SetHeight(int height) override;
    // Icons always draw through their mask.
    void SetTransparent(bool) override {}

    HICON Handle() const { return m_handle; }
    // Takes the icon (or a cursor made with CreateIconIndirect); the previous one is destroyed.
    void SetHandle(HICON icon);
    // Gives the handle away: the icon is empty afterwards and the caller destroys the handle.
    HICON ReleaseHandle();
    // A picture of any format the image readers know; pixels less than half opaque become transparent.
    void LoadFromFile(const String& file_name) override;

protected:
    void Draw(TCanvas* canvas, const TRect& rect) override;

private:
    HICON m_handle = nullptr;
    int m_width = 0;
    int m_height = 0;
};
