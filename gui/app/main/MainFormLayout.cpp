// The main window's form: every component with its name, class, place, look and stored texts, and the bindings of
// the handlers that exist so far. Laid out for a client area of 800 x 600; the anchors and aligns keep it right
// when the window grows to the work area.
#include <gui/app/main/MainForm.h>

#include <gui/components/FSPhotoView.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCheckBox.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzLabel.h>
#include <gui/widgets/TRzPageControl.h>
#include <gui/widgets/TRzSpinEdit.h>
#include <gui/widgets/TRzTabSheet.h>

#include <platform/vcl/TApplicationEvents.h>
#include <platform/vcl/TImage.h>
#include <platform/vcl/TPopupMenu.h>
#include <platform/vcl/TTimer.h>

#include <initializer_list>

namespace {

constexpr TColor kFormColor = static_cast<TColor>(6182733);
// The bars' own colour, as the skin paints the panels around them; the panels the skin does not name take it.
constexpr TColor kBarColor = static_cast<TColor>(0x7E766B);
constexpr TAnchors kAllSides{akLeft, akTop, akRight, akBottom};

template<class T>
T* Make(TComponent* owner, TWinControl* parent, const char16_t* name, int left, int top, int width, int height)
{
    T* component = New<T>(owner);
    component->SetName(name);
    component->SetParent(parent);
    component->SetBounds(left, top, width, height);
    return component;
}

TRzPanel* MakePanel(TComponent* owner, TWinControl* parent, const char16_t* name, int left, int top, int width,
                    int height)
{
    TRzPanel* panel = Make<TRzPanel>(owner, parent, name, left, top, width, height);
    panel->SetBorderOuter(fsNone);
    panel->SetCaption(u"");
    return panel;
}

TRzBmpButton* MakeButton(TComponent* owner, TWinControl* parent, const char16_t* name, int left, int top, int width,
                         int height, const String& hint = {})
{
    TRzBmpButton* button = Make<TRzBmpButton>(owner, parent, name, left, top, width, height);
    // Picture tiles: a focus frame would cut across their faces.
    button->SetShowFocus(false);
    button->SetHint(hint);
    return button;
}

TRzLabel* MakeLabel(TComponent* owner, TWinControl* parent, const char16_t* name, int left, int top,
                    const String& caption)
{
    TRzLabel* label = Make<TRzLabel>(owner, parent, name, left, top, 0, 0);
    label->SetTransparent(true);
    label->SetAutoSize(true);
    label->SetCaption(caption);
    return label;
}

TTimer* MakeTimer(TComponent* owner, const char16_t* name, UINT interval_ms)
{
    TTimer* timer = New<TTimer>(owner);
    timer->SetName(name);
    timer->SetEnabled(false);
    timer->SetInterval(interval_ms);
    return timer;
}

TPopupMenu* MakeMenu(TComponent* owner, const char16_t* name)
{
    TPopupMenu* menu = New<TPopupMenu>(owner);
    menu->SetName(name);
    return menu;
}

// An item of `menu` at its end; "-" makes a separator.
TMenuItem* AddItem(TComponent* owner, TPopupMenu* menu, const char16_t* name, const String& caption)
{
    TMenuItem* item = New<TMenuItem>(owner);
    item->SetName(name);
    item->SetCaption(caption);
    menu->Items()->Add(item);
    return item;
}

} // namespace

void TfrmMain::CreateComponents()
{
    SetName(u"frmMain");
    SetBorderStyle(bsNone);
    SetCaption(u"Tovari");
    SetBounds(0, 0, 800, 600);
    SetClientWidth(800);
    SetClientHeight(600);
    SetColor(kFormColor);
    Font()->SetName(u"Tahoma");
    Font()->SetSize(8);
    SetShowHint(true);
    SetPosition(poDesigned);
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    OnShow = [this](TObject* sender) { FormShow(sender); };
    OnCloseQuery = [this](TObject* sender, bool& can_close) { FormCloseQuery(sender, can_close); };
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
    OnDestroy = [this](TObject* sender) { FormDestroy(sender); };
    OnDblClick = [this](TObject* sender) { FormDblClick(sender); };
    OnMouseDown = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
        FormMouseDown(sender, button, shift, x, y);
    };
    OnResize = [this](TObject* sender) { FormResize(sender); };
    OnShortCut = [this](TMessage& message, bool& handled) { FormShortCut(message, handled); };

    // The title strip.
    ImgTop = Make<TImage>(this, this, u"ImgTop", 0, 0, 800, 34);
    ImgTop->SetAlign(alTop);
    ImgTop->SetStretch(true);
    ImgTop->OnMouseDown = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
        ImgTopMouseDown(sender, button, shift, x, y);
    };
    ImgTop->OnDblClick = [this](TObject* sender) { ImgTopDblClick(sender); };
    // The title grows by the open project's path, so it starts right of the menu buttons, not under them.
    RzLabel2007 = MakeLabel(this, this, u"RzLabel2007", 296, 10, u"Corvellan Tovari");
    RzLabel2007->OnMouseDown = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
        RzLabel2007MouseDown(sender, button, shift, x, y);
    };
    btnFile = MakeButton(this, this, u"btnFile", 150, 6, 64, 22);
    btnFile->SetCaption(u"  File");
    btnFile->OnClick = [this](TObject* sender) { btnFileClick(sender); };
    btnHelp = MakeButton(this, this, u"btnHelp", 218, 6, 64, 22);
    btnHelp->SetCaption(u"  Help");
    btnHelp->OnClick = [this](TObject* sender) { btnHelpClick(sender); };
    btnTlMin = MakeButton(this, this, u"btnTlMin", 716, 7, 20, 20, u"Minimize");
    btnTlMin->OnClick = [this](TObject* sender) { btnTlMinClick(sender); };
    BtnZoomInOut = MakeButton(this, this, u"BtnZoomInOut", 742, 7, 20, 20, u"Maximize");
    BtnZoomInOut->OnClick = [this](TObject* sender) { BtnZoomInOutClick(sender); };
    btnTlClose = MakeButton(this, this, u"btnTlClose", 768, 7, 20, 20, u"Close");
    btnTlClose->OnClick = [this](TObject* sender) { btnTlCloseClick(sender); };
    btnTlMax = MakeButton(this, this, u"btnTlMax", 742, 7, 20, 20);
    btnTlMax->SetVisible(false);
    btnTlSize = MakeButton(this, this, u"btnTlSize", 742, 7, 20, 20);
    btnTlSize->SetVisible(false);
    for (TControl* control :
         {static_cast<TControl*>(btnTlMin), static_cast<TControl*>(BtnZoomInOut), static_cast<TControl*>(btnTlClose),
          static_cast<TControl*>(btnTlMax), static_cast<TControl*>(btnTlSize)})
        control->SetAnchors({akTop, akRight});

    // The row under the title.
    btnSlideshows = MakeButton(this, this, u"btnSlideshows", 11, 38, 28, 28, u"Add Photo/Video...");
    btnMusic = MakeButton(this, this, u"btnMusic", 43, 38, 28, 28, u"Add background music");
    btnStoryBoardView = MakeButton(this, this, u"btnStoryBoardView", 731, 38, 28, 28, u"Storyboard view");
    btnStoryBoardView->SetAnchors({akTop, akRight});
    btnIconView = MakeButton(this, this, u"btnIconView", 763, 38, 28, 28, u"Thumbnail view");
    btnIconView->SetAnchors({akTop, akRight});

    // The storyboard view fills what the thumbnail view takes in its place (see FormResize).
    pnlAlbum = MakePanel(this, this, u"pnlAlbum", 11, 70, 780, 515);
    pnlAlbum->SetParentColor(true);
    pnlAlbum->SetAnchors(kAllSides);

    pnlBottom = MakePanel(this, pnlAlbum, u"pnlBottom", 0, 310, 780, 205);
    pnlBottom->SetAlign(alBottom);
    RzPanel5 = MakePanel(this, pnlBottom, u"RzPanel5", 0, 0, 780, 28);
    RzPanel5->SetAlign(alTop);
    RzPanel5->OnResize = [this](TObject* sender) { RzPanel5Resize(sender); };
    btnList = MakeButton(this, RzPanel5, u"btnList", 4, 0, 28, 28, u"Add Photo/Video...");
    BtnAddBgMusic = MakeButton(this, RzPanel5, u"BtnAddBgMusic", 34, 0, 28, 28, u"Add background music");
    btnClipEdt = MakeButton(this, RzPanel5, u"btnClipEdt", 72, 0, 28, 28, u"Edit the selected clip");
    btnRotateLeft = MakeButton(this, RzPanel5, u"btnRotateLeft", 102, 0, 28, 28, u"Rotate left 90 degrees");
    btnRotateRight = MakeButton(this, RzPanel5, u"btnRotateRight", 132, 0, 28, 28, u"Rotate right 90 degrees");
    btnEdtMusic = MakeButton(this, RzPanel5, u"btnEdtMusic", 170, 0, 28, 28, u"Edit the selected music");
    cbLoopAudio = Make<TRzCheckBox>(this, RzPanel5, u"cbLoopAudio", 210, 6, 140, 17);
    cbLoopAudio->SetCaption(u"Auto Synchronize");
    cbLoopAudio->Font()->SetColor(clWhite);
    lblTotalLength = MakeLabel(this, RzPanel5, u"lblTotalLength", 600, 7, u"Total Length:00:00:00.00");
    lblTotalLength->SetAnchors({akTop, akRight});

    pnlThumbnail = MakePanel(this, pnlAlbum, u"pnlThumbnail", 0, 0, 780, 310);
    pnlThumbnail->SetAlign(alClient);
    // The motion panel's strip stays beside the page control; opened, the panel slides over its right part.
    pgc = Make<TRzPageControl>(this, pnlThumbnail, u"pgc", 0, 0, 757, 310);
    pgc->SetAnchors(kAllSides);
    pgc->SetShowCardFrame(false);
    Tb_IPOD = New<TRzTabSheet>(this);
    Tb_IPOD->SetName(u"Tb_IPOD");
    Tb_IPOD->SetPageControl(pgc);
    Tb_IPOD->SetCaption(u"iPod");
    Tb_IPOD->SetTabVisible(false);
    pgc->SetActivePage(Tb_IPOD);
    ImgPreviewLT = Make<TImage>(this, Tb_IPOD, u"ImgPreviewLT", 0, 0, 12, 12);
    ImgPreviewTop = Make<TImage>(this, Tb_IPOD, u"ImgPreviewTop", 0, 0, 12, 12);
    ImgPreviewTop1 = Make<TImage>(this, Tb_IPOD, u"ImgPreviewTop1", 0, 0, 12, 12);
    ImgPreviewRT = Make<TImage>(this, Tb_IPOD, u"ImgPreviewRT", 0, 0, 12, 12);
    ImgPreviewLeft = Make<TImage>(this, Tb_IPOD, u"ImgPreviewLeft", 0, 0, 12, 12);
    ImgPreviewLeft1 = Make<TImage>(this, Tb_IPOD, u"ImgPreviewLeft1", 0, 0, 12, 12);
    ImgPreviewRight = Make<TImage>(this, Tb_IPOD, u"ImgPreviewRight", 0, 0, 12, 12);
    ImgPreviewlb = Make<TImage>(this, Tb_IPOD, u"ImgPreviewlb", 0, 0, 12, 12);
    ImgPreviewBottom = Make<TImage>(this, Tb_IPOD, u"ImgPreviewBottom", 0, 0, 12, 12);
    ImgPreviewBottom1 = Make<TImage>(this, Tb_IPOD, u"ImgPreviewBottom1", 0, 0, 12, 12);
    ImgPreviewRB = Make<TImage>(this, Tb_IPOD, u"ImgPreviewRB", 0, 0, 12, 12);
    for (TImage* edge : {ImgPreviewTop, ImgPreviewTop1, ImgPreviewLeft, ImgPreviewLeft1, ImgPreviewRight,
                         ImgPreviewBottom, ImgPreviewBottom1})
        edge->SetStretch(true);
    pnlPreviewWnd = MakePanel(this, Tb_IPOD, u"pnlPreviewWnd", 0, 0, 302, 260);
    // The other devices' preview panels are never shown on this page.
    pnlPreviewPH = MakePanel(this, Tb_IPOD, u"pnlPreviewPH", 0, 0, 302, 260);
    pnlPreviewPH->SetVisible(false);
    PnlPreviewPSP = MakePanel(this, Tb_IPOD, u"PnlPreviewPSP", 0, 0, 302, 260);
    PnlPreviewPSP->SetVisible(false);
    ImgIPOD = Make<TImage>(this, pnlPreviewWnd, u"ImgIPOD", 0, 0, 302, 260);
    ImgIPOD->SetAlign(alClient);
    ImgIPOD->SetCenter(true);
    ImgIPOD->SetProportional(true);
    BtnBurn = MakeButton(this, Tb_IPOD, u"BtnBurn", 703, 256, 40, 40, u"Output");
    BtnBurn->SetAnchors({akRight, akBottom});
    BtnBurn->OnClick = [this](TObject* sender) { BtnBurnClick(sender); };

    pnlMotionEffect = MakePanel(this, pnlThumbnail, u"pnlMotionEffect", 702, 0, 78, 310);
    pnlMotionEffect->SetAlign(alRight);
    TickPanel3 = MakePanel(this, pnlMotionEffect, u"TickPanel3", 0, 0, 23, 310);
    TickPanel3->SetAlign(alLeft);
    TickPanel3->SetParentColor(true);
    btnMotion = MakeButton(this, pnlMotionEffect, u"btnMotion", 2, 135, 20, 40, u"Motion effects");
    btnMotion->SetTag(1);
    RzPanel4 = MakePanel(this, pnlMotionEffect, u"RzPanel4", 23, 0, 240, 310);
    RzPanel4->SetAnchors({akLeft, akTop, akBottom});
    Label1 = MakeLabel(this, RzPanel4, u"Label1", 8, 8, u"Motion Effects");
    Label1->Font()->SetColor(clWhite);
    Label1->Font()->SetStyle({fsBold});
    btnAutoHide = MakeButton(this, RzPanel4, u"btnAutoHide", 214, 4, 20, 20, u"Peg the panel open");
    btnAutoHide->SetVisible(false);
    PnlPreviewMotion = MakePanel(this, RzPanel4, u"PnlPreviewMotion", 53, 28, 134, 100);
    PnlPreviewMotion->SetColor(clBlack);
    lvMotion = Make<TFSPhotoView>(this, RzPanel4, u"lvMotion", 4, 132, 232, 104);
    lvMotion->SetAnchors({akLeft, akTop, akBottom});
    PnlMotionbottom = MakePanel(this, RzPanel4, u"PnlMotionbottom", 0, 240, 240, 70);
    PnlMotionbottom->SetAnchors({akLeft, akBottom});
    PnlMotionbottom->SetParentColor(true);
    RzLabel2 = MakeLabel(this, PnlMotionbottom, u"RzLabel2", 8, 10, u"Duration:");
    seDuration = Make<TRzSpinEdit>(this, PnlMotionbottom, u"seDuration", 70, 6, 50, 21);
    seDuration->SetIntegersOnly(true);
    seDuration->SetMin(1);
    seDuration->SetMax(600);
    seDuration->SetValue(2);
    RzLabel4 = MakeLabel(this, PnlMotionbottom, u"RzLabel4", 126, 10, u"Second(s)");
    Apply = MakeButton(this, PnlMotionbottom, u"Apply", 8, 36, 66, 28);
    Apply->SetCaption(u"Apply");
    BtnRandomize = MakeButton(this, PnlMotionbottom, u"BtnRandomize", 87, 36, 66, 28);
    BtnRandomize->SetCaption(u"Randomize");
    btnBatch = MakeButton(this, PnlMotionbottom, u"btnBatch", 166, 36, 66, 28);
    btnBatch->SetCaption(u"Apply All  ");

    // The thumbnail view, hidden while the storyboard shows.
    pnlIconList = MakePanel(this, this, u"pnlIconList", 11, 70, 780, 515);
    pnlIconList->SetVisible(false);
    pnlIconListBar = MakePanel(this, pnlIconList, u"pnlIconListBar", 0, 0, 780, 32);
    pnlIconListBar->SetAlign(alTop);
    pnlIconListBar->SetColor(kBarColor);
    btnList1 = MakeButton(this, pnlIconListBar, u"btnList1", 4, 2, 28, 28, u"Add Photo/Video...");
    btnClipEdt1 = MakeButton(this, pnlIconListBar, u"btnClipEdt1", 38, 2, 28, 28, u"Edit the selected clip");
    btnL90 = MakeButton(this, pnlIconListBar, u"btnL90", 68, 2, 28, 28, u"Rotate left 90 degrees");
    btnR90 = MakeButton(this, pnlIconListBar, u"btnR90", 98, 2, 28, 28, u"Rotate right 90 degrees");
    DelClip = MakeButton(this, pnlIconListBar, u"DelClip", 128, 2, 28, 28, u"Delete the selected clips");
    BtnOrderBy = MakeButton(this, pnlIconListBar, u"BtnOrderBy", 162, 2, 48, 28, u"Sort the clips");
    BtnOrderBy->SetCaption(u"Sort");
    RzPanel12 = MakePanel(this, pnlIconList, u"RzPanel12", 0, 32, 780, 483);
    RzPanel12->SetAlign(alClient);
    lblAddPhotovideo = MakeLabel(this, RzPanel12, u"lblAddPhotovideo", 0, 0,
                                 u"This slideshow is empty. Add photos and videos to start.");
    btnAddPhotoVideo = MakeButton(this, RzPanel12, u"btnAddPhotoVideo", 0, 0, 160, 28);
    btnAddPhotoVideo->SetCaption(u"Add Photo/Video...");
    RzPanel12->OnResize = [this](TObject* sender) { RzPanel12Resize(sender); };
    // The hint's text changes with the language and the skin's font: it stays centred.
    lblAddPhotovideo->OnResize = [this](TObject*) { RzPanel12Resize(RzPanel12); };
    lvIconList = Make<TFSPhotoView>(this, pnlIconList, u"lvIconList", 0, 32, 780, 483);
    lvIconList->SetAlign(alClient);

    Tmr = MakeTimer(this, u"Tmr", 50);
    TmrClose = MakeTimer(this, u"TmrClose", 1000);
    TmrPlayBarHide = MakeTimer(this, u"TmrPlayBarHide", 1000);
    SlideTmr = MakeTimer(this, u"SlideTmr", 1000);

    ApplicationEvents1 = New<TApplicationEvents>(this);
    ApplicationEvents1->SetName(u"ApplicationEvents1");
    ApplicationEvents1->OnException = [this](TObject* sender, const Exception& error) {
        ApplicationEvents1Exception(sender, error);
    };

    pmFile = MakeMenu(this, u"pmFile");
    miNew = AddItem(this, pmFile, u"miNew", u"&New");
    miNew->OnClick = [this](TObject* sender) { miNewClick(sender); };
    Open1 = AddItem(this, pmFile, u"Open1", u"&Open...");
    Open1->OnClick = [this](TObject* sender) { Open1Click(sender); };
    N5 = AddItem(this, pmFile, u"N5", u"-");
    miSave = AddItem(this, pmFile, u"miSave", u"&Save");
    miSave->OnClick = [this](TObject* sender) { miSaveClick(sender); };
    miSaveas = AddItem(this, pmFile, u"miSaveas", u"Save &as...");
    miSaveas->OnClick = [this](TObject* sender) { miSaveasClick(sender); };
    N1 = AddItem(this, pmFile, u"N1", u"-");
    N1->SetVisible(false);
    miOption = AddItem(this, pmFile, u"miOption", u"O&ptions");
    miOption->SetVisible(false);
    miOption->OnClick = [this](TObject* sender) { miOptionClick(sender); };
    N2 = AddItem(this, pmFile, u"N2", u"-");
    miExit = AddItem(this, pmFile, u"miExit", u"&Exit");
    miExit->OnClick = [this](TObject* sender) { miExitClick(sender); };

    pmHelp = MakeMenu(this, u"pmHelp");
    miHelp = AddItem(this, pmHelp, u"miHelp", u"&Help");
    miHelp->OnClick = [this](TObject* sender) { miHelpClick(sender); };
    N3 = AddItem(this, pmHelp, u"N3", u"-");
    miAbout = AddItem(this, pmHelp, u"miAbout", u"&About");

    pmTimeLineClip = MakeMenu(this, u"pmTimeLineClip");
    miAddMedia = AddItem(this, pmTimeLineClip, u"miAddMedia", u"Add Media Clip");
    N9 = AddItem(this, pmTimeLineClip, u"N9", u"-");
    miInsertMedia = AddItem(this, pmTimeLineClip, u"miInsertMedia", u"Insert Media Clip");
    miBackgroundcolor = AddItem(this, pmTimeLineClip, u"miBackgroundcolor", u"Background color");
    N10 = AddItem(this, pmTimeLineClip, u"N10", u"-");
    miDelClip = AddItem(this, pmTimeLineClip, u"miDelClip", u"Delete Clip");
    miDeleteMotion = AddItem(this, pmTimeLineClip, u"miDeleteMotion", u"Delete Motion");
    miDeleteMusic = AddItem(this, pmTimeLineClip, u"miDeleteMusic", u"Delete Music");
    N11 = AddItem(this, pmTimeLineClip, u"N11", u"-");
    miDeleteAllClip = AddItem(this, pmTimeLineClip, u"miDeleteAllClip", u"Delete All Clip");
    miDeleteAllMotion = AddItem(this, pmTimeLineClip, u"miDeleteAllMotion", u"Delete All Motion");

    pmTimeLineMusic = MakeMenu(this, u"pmTimeLineMusic");
    miAddMusic = AddItem(this, pmTimeLineMusic, u"miAddMusic", u"Add Music");
    miInsertMusic = AddItem(this, pmTimeLineMusic, u"miInsertMusic", u"Insert Music");
    N7 = AddItem(this, pmTimeLineMusic, u"N7", u"-");
    miEdit = AddItem(this, pmTimeLineMusic, u"miEdit", u"Edit");
    miDelete = AddItem(this, pmTimeLineMusic, u"miDelete", u"Delete");
    N6 = AddItem(this, pmTimeLineMusic, u"N6", u"-");
    miMoveUp = AddItem(this, pmTimeLineMusic, u"miMoveUp", u"Move Up");
    miMoveDown = AddItem(this, pmTimeLineMusic, u"miMoveDown", u"Move Down");

    pmIconList = MakeMenu(this, u"pmIconList");
    miAddMedia1 = AddItem(this, pmIconList, u"miAddMedia1", u"Add Photo/Video...");
    N12 = AddItem(this, pmIconList, u"N12", u"-");
    miEditClip1 = AddItem(this, pmIconList, u"miEditClip1", u"Edit Clip");
    miDeleteClip1 = AddItem(this, pmIconList, u"miDeleteClip1", u"Delete Clip");
    lvIconList->SetPopupMenu(pmIconList);

    pmMotion = MakeMenu(this, u"pmMotion");
    miApplyAllMotionType = AddItem(this, pmMotion, u"miApplyAllMotionType", u"Apply motion to all clips");
    miRandomizeMotion = AddItem(this, pmMotion, u"miRandomizeMotion", u"Randomize motion to all clips");
    ApplyDurationtoAllClips = AddItem(this, pmMotion, u"ApplyDurationtoAllClips", u"Apply duration to all clips");

    // Each sort item's tag is its sort key.
    pmOrderBy = MakeMenu(this, u"pmOrderBy");
    mitakeDate = AddItem(this, pmOrderBy, u"mitakeDate", u"Date Picture Taken");
    mitakeDate->SetTag(1);
    miUpdateDate = AddItem(this, pmOrderBy, u"miUpdateDate", u"Date Modified");
    miUpdateDate->SetTag(2);
    miFileName = AddItem(this, pmOrderBy, u"miFileName", u"File Name");
    miFileName->SetTag(3);
    miRandomize = AddItem(this, pmOrderBy, u"miRandomize", u"Random");
    miRandomize->SetTag(4);

    pmSlideshow = MakeMenu(this, u"pmSlideshow");
    miNewSlideshow = AddItem(this, pmSlideshow, u"miNewSlideshow", u"New Slideshow");
    miNewSlideshow->OnClick = [this](TObject* sender) { btnNewSlideshowClick(sender); };
    miDeleteSlideshow = AddItem(this, pmSlideshow, u"miDeleteSlideshow", u"Delete Slideshow");
    miProperty = AddItem(this, pmSlideshow, u"miProperty", u"Properties...");
    miRename = AddItem(this, pmSlideshow, u"miRename", u"Rename");
    miAddMediaSlide = AddItem(this, pmSlideshow, u"miAddMediaSlide", u"Add Media...");
    miAddBlankSlide = AddItem(this, pmSlideshow, u"miAddBlankSlide", u"Add Blank Slide");

    pnlThumbnail->OnResize = [this](TObject* sender) { pnlThumbnailResize(sender); };
}
