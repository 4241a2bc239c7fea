// The transition window: a small floating window in which the user picks the transition into the next item, its
// rotation, division and duration, previews it in the window, and applies it to one clip or to every clip of the
// album. It is made once with the main window, hidden between uses, and works on the album's items directly; the
// storyboard's marks and the project's changed state are reached through the host the main window hands it.
// GUI thread only.
#pragma once

#include <gui/app/base/PictrelleEvent.h>
#include <gui/app/dialogs/CommParent.h>
#include <platform/win32/Types.h>

#include <cstdint>
#include <functional>

class TFSListItem;
class TFSPhotoView;
class TMedia;
class TMenuItem;
class TPopupMenu;
class TRzBmpButton;
class TRzComboBox;
class TRzLabel;
class TRzPanel;
class TRzSpinEdit;
class TSlide;

// What the window asks of the window that owns it. Every member may be empty: the window then skips that step.
struct TransitionEditHost {
    // The storyboard's transition mark of clip `index`: the transition's identifier and its thumbnail file
    // (empty when there is none).
    std::function<void(int index, int id, const String& thumbnail)> UpdateVideoTransition;
    // The storyboard's transition duration of clip `index`, in 100-nanosecond units.
    std::function<void(int index, INT64 time)> SetVideoTransitionDuration;
    // Brings the storyboard's clip `index` in line with its item.
    std::function<void(int index, TMedia* item)> RefreshClip;
    // The project has changed since it was last saved.
    std::function<void()> MarkChanged;
    // The window the play bar messages go to (none: nothing is posted).
    HWND MainWindow = nullptr;
};

// Posted to the main window when the transition window goes: the play bar may show again, and shows.
constexpr UINT kPlayBarAllowedMessage = 0x2ABB;
constexpr UINT kPlayBarShowMessage = 0x2ABC;

class TfrmTransitionEdit : public TFrmCommParent {
public:
    explicit TfrmTransitionEdit(TComponent* AOwner);
    ~TfrmTransitionEdit() override;

    void SetHost(TransitionEditHost host) { m_host = std::move(host); }

    // The language's captions, the skin, then the frame's layout.
    void FormCreate(TObject* Sender) override;
    // Brings the loaded item's transition into view and gives the list the focus when it can take it.
    void FormShow(TObject* Sender);
    // Losing the focus hides the window and lets the play bar show again.
    void FormDeactivate(TObject* Sender);
    void FormDestroy(TObject* Sender);

    // Takes item `index` of `album` as the one the window edits (null album or an index outside it: no item).
    // An item with a transition puts its duration, rotation, division and identifier into the controls; an item
    // without one leaves the controls as they were.
    void LoadItem(TSlide* album, int index);
    // Writes the window's choice into `item`'s transition when an entry is selected; a null item changes nothing
    // and logs "FMedia is null". Either way the project is marked changed.
    void ApplyToItem(TMedia* item);
    // Plays transition `id` in the preview panel with the division and rotation of the controls. False when the
    // engine did not start it (the engine's event handler is then put back at once).
    bool PreviewTransition(int id);
    // The storyboard's mark of clip `index` shows transition `id` with its thumbnail.
    void UpdateClipMark(int index, int id);

    void FsTransEffectSelectItem(TObject* Sender, TFSListItem* Item, bool Selected);
    void FsTransEffectDblClick(TObject* Sender);
    void cmbDirectionChange(TObject* Sender);
    void ApplyClick(TObject* Sender);
    void btnOKClick(TObject* Sender);
    void BtnRandomizeClick(TObject* Sender);
    void btnBatchClick(TObject* Sender);
    void miRandomizeTransitionClick(TObject* Sender);
    void miApplyAllTransTypeClick(TObject* Sender);
    void ApplyDurationtoAllClips1Click(TObject* Sender);
    void miApplyAllDirectionClick(TObject* Sender);
    void miApplyAllDivisionClick(TObject* Sender);

    // The selected entry of the thumbnail list (from 0), -1 for none.
    int Entry();
    // The number in the division box's text (0 when it holds none).
    int Division();

    TFSPhotoView* FsTransEffect = nullptr;
    TRzPanel* pnlSetting = nullptr;
    TRzPanel* pnlPreview1 = nullptr;
    TRzPanel* pnlPreview = nullptr;
    TRzLabel* RzLabel2 = nullptr;
    TRzSpinEdit* seDuration = nullptr;
    TRzLabel* RzLabel4 = nullptr;
    TRzLabel* RzLabel1 = nullptr;
    TRzComboBox* cmbDirection = nullptr;
    TRzLabel* RzLabel3 = nullptr;
    TRzComboBox* cmbDivision = nullptr;
    TRzBmpButton* Apply = nullptr;
    TRzBmpButton* BtnRandomize = nullptr;
    TRzBmpButton* btnOK = nullptr;
    TRzBmpButton* btnBatch = nullptr;
    TPopupMenu* pmTransition = nullptr;
    TMenuItem* miRandomizeTransition = nullptr;
    TMenuItem* miApplyAllTransType = nullptr;
    TMenuItem* N1 = nullptr;
    TMenuItem* ApplyDurationtoAllClips1 = nullptr;
    TMenuItem* miApplyAllDirection = nullptr;
    TMenuItem* miApplyAllDivision = nullptr;

    TSlide* FAlbum = nullptr;
    int FIndex = -1;
    TMedia* FMedia = nullptr;
    // The engine event component's end handler while a preview of this window holds the slot.
    TPlayEnd FSavedPlayEnd;

private:
    void makeComboBoxes();
    void setComboHandlers(bool attached);
    // The three steps of Apply and OK on the loaded clip.
    void applyToClip();
    // Hides the window and lets the play bar show again.
    void leave();
    void postPlayBarMessages();
    // Puts the end handler a preview replaced back.
    void restorePlayEnd();
    void markChanged();
    // After a command on every item: the project changed when the album has any.
    void markAllChanged();
    // The duration box's whole seconds in 100-nanosecond units.
    INT64 durationTime();
    int itemCount() const;

    TransitionEditHost m_host;
    bool m_previewing = false;
};
