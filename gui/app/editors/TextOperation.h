// The text effect dialog: edits the effects of the picture editor's current text layer while the slide editor
// hosts it: a shadow (faintness, opacity, colour, offset), a halation (value and colour), and the choice between a
// plain text layer ("Customize") and an art text layer whose style is one of the pictures of the program's
// "Resource/Art Word" folder ("Artword"). Every change goes to the picture editor at once. The caller hands in the
// layer's record and transparency, shows the dialog modally and reads the record back: after Cancel it is the
// record as handed in, byte for byte. GUI thread only.
#pragma once

#include <gui/app/dialogs/CommParent.h>
#include <gui/app/editors/LayerwellImports.h>

#include <string>
#include <vector>

class TFSListItem;
class TFSPhotoView;
class TRzCheckBox;
class TRzColorEdit;
class TRzComboBox;
class TRzGroupBox;
class TRzLabel;
class TRzPageControl;
class TRzPanel;
class TRzSpinEdit;
class TRzTabSheet;
class TRzTrackBar;

class TfrmTextOperation : public TFrmCommParent {
public:
    explicit TfrmTextOperation(TComponent* AOwner);
    ~TfrmTextOperation() override;

    // The picture editor instance whose current layer the dialog edits.
    void SetEditorHandle(HPIXEDITOR handle) { m_editor = handle; }
    // Both the working record and the copy Cancel restores become `record`.
    void SetTextData(const PictureTextRec& record);
    // The working record: the last state sent to the picture editor, or the record as handed in after Cancel.
    void GetTextData(PictureTextRec& record) const { record = m_text; }
    // Puts the working record into the controls without sending anything to the picture editor.
    void LoadTextControls();

    void FormCreate(TObject* Sender) override;
    void FormDestroy(TObject* Sender);
    void cmbTypeChange(TObject* Sender);
    void lstvArtWordSelectItem(TObject* Sender, TFSListItem* Item, bool Selected);
    void chxShadowClick(TObject* Sender);
    void chxHalationClick(TObject* Sender);
    void tbFaintnessChange(TObject* Sender);
    void btnOkClick(TObject* Sender);
    void btnCancelClick(TObject* Sender);

    // The art word pictures, in the order of the list's thumbnails.
    const std::vector<std::u16string>& ArtWordPaths() const { return m_paths; }

    // The layer's transparency (0 to 100), sent again with every change.
    int Transparency = 0;
    // The picture editor's exports the dialog calls; the library's own unless a test puts a table of its own.
    // Null (the library missing) leaves the picture editor untouched.
    const LayerwellImports* Imports = nullptr;

    TRzPanel* pnlTop = nullptr;
    TRzLabel* RzLabel1 = nullptr;
    TRzComboBox* cmbType = nullptr;
    TRzPageControl* pgcTextEdit = nullptr;
    TRzTabSheet* tsArtText = nullptr;
    TFSPhotoView* lstvArtWord = nullptr;
    TRzTabSheet* tsCostom = nullptr;
    TRzCheckBox* chxShadow = nullptr;
    TRzGroupBox* grpShadow = nullptr;
    TRzLabel* lblFaintness = nullptr;
    TRzTrackBar* tbFaintness = nullptr;
    TRzLabel* lblOpacity = nullptr;
    TRzSpinEdit* seShadowTrans = nullptr;
    TRzLabel* lblShadowColor = nullptr;
    TRzColorEdit* ceShadowColor = nullptr;
    TRzLabel* LblOffsetX = nullptr;
    TRzSpinEdit* seShadowOffsetX = nullptr;
    TRzLabel* lblOffsetY = nullptr;
    TRzSpinEdit* seShadowOffsetY = nullptr;
    TRzCheckBox* chxHalation = nullptr;
    TRzGroupBox* ccboHalation = nullptr;
    TRzLabel* lblHalationValue = nullptr;
    TRzSpinEdit* seHalationValue = nullptr;
    TRzLabel* lblColor = nullptr;
    TRzColorEdit* ceHalationColor = nullptr;
    TRzBmpButton* btnOk = nullptr;
    TRzBmpButton* btnCancel = nullptr;

private:
    void listArtWords();
    void readControls();
    void applyText();
    void sendLayer();
    void enableShadow(bool on);
    void enableHalation(bool on);
    // The selected picture's file name without its extension; empty when none is selected.
    std::u16string selectedArtWord();

    PictureTextRec m_text{};
    PictureTextRec m_entry{};
    HPIXEDITOR m_editor = nullptr;
    bool m_loading = false;
    std::vector<std::u16string> m_paths;
};
