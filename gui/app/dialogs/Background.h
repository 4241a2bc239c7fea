// The background colour dialog: the solid colour of an album's first background. Modal, freed after use.
//
// GUI thread only.
#pragma once

#include <gui/app/dialogs/CommParent.h>

#include <engine/records/ProjectRecords.h>

#include <functional>

class TRzBmpButton;
class TRzColorEdit;
class TRzLabel;
class TRzPanel;

class TFrmBackground : public TFrmCommParent {
public:
    explicit TFrmBackground(TComponent* AOwner);

    void FormCreate(TObject* Sender) override;
    void FormDestroy(TObject* Sender);
    // The ground becomes a solid colour (type 11) of the chosen colour, opaque, 800 x 600; the project is marked
    // changed; the dialog closes with OK.
    void btnOkClick(TObject* Sender);
    // Closes with Cancel; nothing changes.
    void btnCancelClick(TObject* Sender);

    TRzPanel* RzPanel1 = nullptr;
    TRzLabel* RzLabel1 = nullptr;
    TRzColorEdit* cmbBgColor = nullptr;
    TRzBmpButton* btnOk = nullptr;
    TRzBmpButton* btnCancel = nullptr;

    // The album's first background the dialog edits (not owned), and what marks the project changed.
    GroundRec* FGround = nullptr;
    std::function<void()> FMarkChanged;
};

// The ground's type for a solid colour, and the size OK gives it.
constexpr int kGroundSolidColor = 11;
constexpr int kSolidGroundWidth = 800;
constexpr int kSolidGroundHeight = 600;

// Shows the dialog modally over `Ground` with its colour 1 as the start: true when the user pressed OK (the
// ground then changed and `MarkChanged` ran), false on Cancel or close (nothing changed).
bool ShowBackgroundDialog(GroundRec& Ground, std::function<void()> MarkChanged);
