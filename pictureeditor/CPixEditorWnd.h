// The editor object behind every export: the "PixEditor" window over one picture document, its view, the
// selection frame and crop mode, and the messages to the host. The window's owning thread only.
#pragma once

#include <pictureeditor/CDocumentData.h>
#include <pictureeditor/CropRectangle.h>
#include <pictureeditor/PixEditMessages.h>
#include <pictureeditor/SelectionFrame.h>
#include <pictureeditor/View.h>

#include <editorwindow/W32Wnd.h>

class CPixEditorWnd : public W32Wnd {
public:
    CPixEditorWnd();
    ~CPixEditorWnd() override;

    BOOL HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result, int reserved) override;

    HWND CreateEditorWindow(HWND parent, int x, int y, int width, int height);
    CDocumentData& Document() { return m_document; }
    View& GetView() { return m_view; }

    void SetMessageWindow(HWND window) { m_messageWindow = window; }
    void SetFileNameCallBack(PEFileNameCallBack callback) { m_callback = callback; }
    LRESULT Notify(int code, LPARAM value) const;

    // The exports' work.
    void SetMedia(MediaRec* media, const WCHAR* picture_file, int frame_index);
    MediaRec* GetMedia();
    void AddLayer(int kind, const void* record);
    void DeleteLayer(int index);
    int SetCurrentLayer(int index);
    void SetCurrentLayerData(const PictureTextRec* record);
    void GetCurrentLayerData(PictureTextRec* record) const;
    void SetFrame(const WCHAR* path);
    void SetMask(const WCHAR* path);
    int MoveLayer(bool up);
    void SetZoom(double zoom);
    double MatchDisplayArea();
    int SetOpacity(int opacity);
    int CurrentLayerType(int index) const;
    void Restore();
    void ApplyFilters(const FilterList* list);

    // Crop mode.
    LRESULT EnterCrop();
    LRESULT EndCrop(int apply);
    int SetCropRatio(double ratio);
    int RestoreCrop();
    LRESULT SetCutPos(int side, int value);
    void GetCutPosition(float margins[4]);
    bool InCropMode() const { return m_cropMode; }
    const CropRectangle& Crop() const { return m_crop; }

    void Repaint() const;
    void PaintNow();

    // The library's own module, under which its cursors 101 to 116 load with LoadCursorW.
    static HINSTANCE CursorModule();

private:
    // After a frame or mask change: base, caches and display again, then the host is told.
    void Recompose(int code, LPARAM value);
    void Paint(HDC target);
    void PaintCrop(HDC target);
    void FitFrame();
    void ApplyFrameToLayer(bool render);
    void RecreateBackBuffer();
    void LayoutCrop();
    void PrepareCropPictures();
    void OnButtonDown(POINT point);
    void OnMouseMove(POINT point, WPARAM keys);
    void OnButtonUp(POINT point);
    void OnCropMouse(UINT message, POINT point);
    void OnScroll(bool horizontal, WPARAM wParam, LPARAM lParam);
    LRESULT OnDrop(LPARAM lParam);
    void SelectAt(POINT window_point);
    void SetCursorResource(int resource) const;

    HWND m_messageWindow = nullptr;
    HDC m_backBuffer = nullptr;
    HBITMAP m_backBitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    RECT m_placement{}; // x, y, width, height as given to PECreateWindow
    bool m_buttonDown = false;
    bool m_changedByDrag = false;
    bool m_panning = false;
    int m_cropHandle = 0;
    POINT m_lastPoint{};
    CDocumentData m_document;
    SelectionFrame m_frame;
    bool m_cachesStale = false;
    bool m_cropMode = false;
    CropRect m_cropOnEntry;
    Picture m_cropPicture;
    Picture m_cropClean;
    CropRectangle m_crop;
    View m_view;
    PEFileNameCallBack m_callback = nullptr;
};
