// An image list that shows one of its images under the cursor while something is dragged: the image sits in a
// window of its own (layered, transparent to the mouse, never activated) placed so that the image's hot spot
// lies at the point given. One list shows its image at a time, as the framework's drag moves it.
#pragma once

#include <platform/vcl/TCustomImageList.h>

class TOVARI_EXPORT TDragImageList : public TCustomImageList {
public:
    using TCustomImageList::TCustomImageList;
    ~TDragImageList() override;

    int DragIndex() const { return m_dragIndex; }
    TPoint DragHotspot() const { return m_hotSpot; }
    // The image shown and its point that stays under the cursor; false (nothing changed) for an index out of
    // range. While dragging the window shows the new image at once.
    bool SetDragImage(int Index, int HotSpotX, int HotSpotY);

    // Shows the image with its hot spot at (X, Y) of `Window`'s rectangle (null: of the screen). False when a
    // drag image is already showing or the drag index is out of range.
    bool BeginDrag(HWND Window, int X, int Y);
    // Moves the hot spot to (X, Y) of the window given to BeginDrag; false when not dragging.
    bool DragMove(int X, int Y);
    // Takes the image away; false when not dragging.
    bool EndDrag();
    // Hide and show the image while the drag goes on, around a repaint of what lies under it.
    void HideDragImage();
    void ShowDragImage();
    bool Dragging() const { return m_window != nullptr; }
    // The window showing the image while dragging, null otherwise.
    HWND DragImageWindow() const { return m_window; }

    // The list whose image is showing, if any.
    static TDragImageList* Active();

private:
    void paintWindow();
    TPoint windowPlace() const;

    int m_dragIndex = 0;
    TPoint m_hotSpot;
    HWND m_window = nullptr;
    HWND m_lockWindow = nullptr;
    TPoint m_position;
    bool m_hidden = false;
};
