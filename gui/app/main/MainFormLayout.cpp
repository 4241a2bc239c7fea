// The main window's form: every component with its name, class, place, look and stored texts, and the bindings of
// the handlers that exist so far, as a table for the form builder (platform/vcl/FormBuilder.h). Laid out for a
// client area of 800 x 600; the anchors and aligns keep it right when the window grows to the work area.
#include <gui/app/main/MainForm.h>

#include <gui/app/main/MainFormClasses.h>
#include <gui/app/storyboard/TVistrand.h>

#include <gui/components/FSPhotoView.h>
#include <gui/components/FSThumbnail.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCheckBox.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzLabel.h>
#include <gui/widgets/TRzPageControl.h>
#include <gui/widgets/TRzSpinEdit.h>
#include <gui/widgets/TRzTabSheet.h>

#include <platform/vcl/FormBuilder.h>
#include <platform/vcl/TApplicationEvents.h>
#include <platform/vcl/TImage.h>
#include <platform/vcl/TPopupMenu.h>
#include <platform/vcl/TTimer.h>

namespace {

using F = TfrmMain;

// Decimal 6182733 is 0x5E574D. TColor keeps blue in the highest of its three colour bytes and red
// in the lowest, so this is red 77, green 87, blue 94, darker than kBarColor with its red 107,
// green 118, blue 126. A value copied from a notation that puts red first needs its outer bytes
// exchanged. The form's row sets this as Color, and pnlAlbum takes it too, because it has
// ParentColor and sits directly on the form; a change here recolours both.
constexpr TColor kFormColor = static_cast<TColor>(6182733);
// The bars' own colour, as the skin paints the panels around them; the panels the skin does not name take it.
constexpr TColor kBarColor = static_cast<TColor>(0x7E766B);
// Holding all four sides makes a control grow with its parent and keep the margins its bounds
// leave. pnlAlbum at {11, 70, 780, 515} leaves 9 pixels on the right and 15 below in the 800 x 600
// client area, so a 1280 x 1024 window makes it 1260 x 939. pgc leaves 23 pixels of pnlThumbnail
// free, 780 less 757, exactly the width of TickPanel3, so those two numbers change together.
// pnlIconList has pnlAlbum's bounds but no anchors, so these do not make it grow with the window.
const TAnchors kAllSides{akLeft, akTop, akRight, akBottom};
// Holding the right side but not the left moves a control sideways without widening it. The title
// buttons start at 716, 742 and 768 and are 20 wide, with 6 pixels between them and 12 after the
// last; in a window 1280 wide they start at 1196, 1222 and 1248 with the same gaps. The two view
// buttons in the row below end at 791, which is also pnlAlbum's right edge, and both keep 9 pixels
// from the window's edge, so they stay in line. A button added to either group needs this set as
// well, or its neighbours move away from it.
const TAnchors kTopRight{akTop, akRight};
// Used by the title text, which has to widen with the window while its height stays at 16. It runs
// from 296 to 708, starting 14 pixels after btnHelp ends and stopping 8 pixels before btnTlMin. At
// a window width of 1280 it becomes 892 wide and ends at 1188, still 8 pixels short of btnTlMin,
// which has moved to 1196. Without the right anchor the text would be cut at 708 however wide the
// window is; without the left one it would slide away from the menu buttons.
const TAnchors kLeftTopRight{akLeft, akTop, akRight};
// Keeps BtnBurn in the lower right corner of the preview page at a fixed 40 x 40. The sheet it
// sits on has empty bounds in its row, so the button's place has to be read against pgc's 757 x
// 310: it ends at 743 and 296, which leaves 14 pixels on both sides. When pgc grows by 480 x 424,
// the button moves by the same amounts, to 1183 and 680. If pgc's size in the table changes, this
// button's left and top must change with it to keep the even margin.
const TAnchors kRightBottom{akRight, akBottom};
// Height follows the parent while width stays fixed. RzPanel4 needs that because its parent,
// pnlMotionEffect, changes width as it slides: the content is 240 wide from 23 on, so the parent
// shows all of it at a width of 263 and clips it when narrower. A right anchor would squeeze the
// content during the slide. Inside RzPanel4, lvMotion takes up the extra height: it ends at 236, 4
// pixels above PnlMotionbottom, and with 100 more pixels it is 204 high and ends at 336, again 4
// above the panel, which then starts at 340.
const TAnchors kLeftTopBottom{akLeft, akTop, akBottom};
// Holds the bottom but not the top, so a taller parent moves the control down without stretching
// it. PnlMotionbottom starts at 240 and is 70 high, which fills RzPanel4's 310 to the end. It
// leaves the extra height to lvMotion above it; a top anchor as well would make both grow into the
// same space and overlap. The fixed size also suits its contents, which are placed by plain
// coordinates: its three buttons run from 8 to 232 with 7 pixels between them, leaving 8 at either
// end of the 240.
const TAnchors kLeftBottom{akLeft, akBottom};

// Every panel is drawn by the skin: no border, no text of its own.
const TFormProperty kNoBorder{u"BorderOuter", fsNone};
// Picture tiles: a focus frame would cut across their faces.
const TFormProperty kNoFocus{u"ShowFocus", false};
// Set on all the labels in the table, because the panels and the title strip beneath them are
// painted by the skin. A label that filled its own background would show as a flat rectangle on
// that picture, most visibly the title over ImgTop, which is stretched across the whole strip. A
// label keeps whatever lies behind it, so its text colour has to contrast with the skin: Label1
// sets white itself, and a new label on a dark panel needs its colour considered too.
const TFormProperty kTransparent{u"Transparent", true};
// Lets a label take its size from its text, which is why the rows using it give 0 for width and
// height. The text's length varies with language and font, so a fixed size would cut it or leave a
// gap. Only the left and top of such a row count, and for lblTotalLength and lblAddPhotovideo even
// these are just a start, since their OnResize places them again whenever the text changes size.
// RzLabel2007 goes without it on purpose: sizing itself to a long project path would carry it
// under the title buttons, and the ellipsis needs a fixed width to cut at.
const TFormProperty kAutoSize{u"AutoSize", true};
// Scales a picture to fill its control, for pictures that have to cover a length that varies:
// ImgTop across the window, and the straight edges of the preview frame. The frame's four corners,
// ImgPreviewLT, ImgPreviewRT, ImgPreviewlb and ImgPreviewRB, leave it out, because scaling would
// distort their shape. All the frame's pieces have a placeholder of 12 x 12 in the table, so their
// real places have to be set after the form is built. ImgIPOD uses Center and Proportional in its
// place, which keep the picture's ratio instead of filling the control.
const TFormProperty kStretch{u"Stretch", true};
// Works for controls and menu items alike, since both have a Visible property. Some rows depend on
// it to avoid a clash: btnTlMax and btnTlSize have the same bounds as BtnZoomInOut and would cover
// it, and pnlIconList has the same bounds as pnlAlbum, so code that shows one of these two has to
// hide the other. N1 is hidden together with miOption, because with the entry gone N1 and N2 would
// stand as two separators in a row; to show the entry, show N1 with it.
const TFormProperty kHidden{u"Visible", false};
// Makes a panel take its parent's colour, so it follows when that colour changes. The parent is
// the one named in the row: the form for pnlAlbum, pnlMotionEffect for TickPanel3, RzPanel4 for
// PnlMotionbottom. Setting Color on a control ends this link, so a row gives one or the other;
// PnlPreviewMotion and pnlIconListBar are the panels that name a colour of their own. To recolour
// a whole branch, set the colour on its top panel and give those below it this property.
const TFormProperty kParentColor{u"ParentColor", true};

// clang-format off
const TFormRow kRows[] = {
//   member              name                    class               parent              bounds                 layout          caption
    {{},                 u"frmMain",             u"TForm",           u"",                {0, 0, 800, 600},      {},             u"Tovari",
     {{u"BorderStyle", bsNone}, {u"ClientWidth", 800}, {u"ClientHeight", 600}, {u"Color", kFormColor},
      {u"Font.Name", u"Tahoma"}, {u"Font.Size", 8}, {u"ShowHint", true}, {u"Position", poDesigned}},
     {{u"OnClick", u"ApplyClick"}, {u"OnCreate", u"FormCreate"}, {u"OnShow", u"FormShow"}, {u"OnCloseQuery", u"FormCloseQuery"},
      {u"OnClose", u"FormClose"}, {u"OnDestroy", u"FormDestroy"}, {u"OnDblClick", u"FormDblClick"},
      {u"OnMouseDown", u"FormMouseDown"}, {u"OnResize", u"FormResize"}, {u"OnShortCut", u"FormShortCut"}}},

    // The title strip. The title grows by the open project's path, so it starts right of the menu buttons, not
    // under them, and ends before the title buttons, cut short with an ellipsis where the window is narrow.
    {&F::ImgTop,         u"ImgTop",              u"TImage",          u"",                {0, 0, 800, 34},       alTop,          nullptr,
     {kStretch}, {{u"OnMouseDown", u"ImgTopMouseDown"}, {u"OnDblClick", u"ImgTopDblClick"}}},
    {&F::RzLabel2007,    u"RzLabel2007",         u"TRzLabel",        u"",                {296, 10, 412, 16},    kLeftTopRight,  u"Corvellan Tovari",
     {kTransparent, {u"CondenseCaption", ccAtEnd}}, {{u"OnMouseDown", u"RzLabel2007MouseDown"}}},
    {&F::btnFile,        u"btnFile",             u"TRzBmpButton",    u"",                {150, 6, 64, 22},      {},             u"  File",
     {kNoFocus}, {{u"OnClick", u"btnFileClick"}}},
    {&F::btnHelp,        u"btnHelp",             u"TRzBmpButton",    u"",                {218, 6, 64, 22},      {},             u"  Help",
     {kNoFocus}, {{u"OnClick", u"btnHelpClick"}}},
    {&F::btnTlMin,       u"btnTlMin",            u"TRzBmpButton",    u"",                {716, 7, 20, 20},      kTopRight,      nullptr,
     {kNoFocus, {u"Hint", u"Minimize"}}, {{u"OnClick", u"btnTlMinClick"}}},
    {&F::BtnZoomInOut,   u"BtnZoomInOut",        u"TRzBmpButton",    u"",                {742, 7, 20, 20},      kTopRight,      nullptr,
     {kNoFocus, {u"Hint", u"Maximize"}}, {{u"OnClick", u"BtnZoomInOutClick"}}},
    {&F::btnTlClose,     u"btnTlClose",          u"TRzBmpButton",    u"",                {768, 7, 20, 20},      kTopRight,      nullptr,
     {kNoFocus, {u"Hint", u"Close"}}, {{u"OnClick", u"btnTlCloseClick"}}},
    {&F::btnTlMax,       u"btnTlMax",            u"TRzBmpButton",    u"",                {742, 7, 20, 20},      kTopRight,      nullptr,
     {kNoFocus, kHidden}},
    {&F::btnTlSize,      u"btnTlSize",           u"TRzBmpButton",    u"",                {742, 7, 20, 20},      kTopRight,      nullptr,
     {kNoFocus, kHidden}},

    // The row under the title.
    {&F::btnSlideshows,  u"btnSlideshows",       u"TRzBmpButton",    u"",                {11, 38, 28, 28},      {},             nullptr,
     {kNoFocus, {u"Hint", u"Add Photo/Video..."}}, {{u"OnClick", u"btnAddClipsClick"}}},
    {&F::btnMusic,       u"btnMusic",            u"TRzBmpButton",    u"",                {43, 38, 28, 28},      {},             nullptr,
     {kNoFocus, {u"Hint", u"Add background music"}}, {{u"OnClick", u"BtnAddBgMusicClick"}}},
    {&F::btnStoryBoardView, u"btnStoryBoardView", u"TRzBmpButton",   u"",                {731, 38, 28, 28},     kTopRight,      nullptr,
     {kNoFocus, {u"Hint", u"Storyboard view"}}, {{u"OnClick", u"btnStoryBoardViewClick"}}},
    {&F::btnIconView,    u"btnIconView",         u"TRzBmpButton",    u"",                {763, 38, 28, 28},     kTopRight,      nullptr,
     {kNoFocus, {u"Hint", u"Thumbnail view"}}, {{u"OnClick", u"btnIconViewClick"}}},

    // The storyboard view fills what the thumbnail view takes in its place (see FormResize).
    {&F::pnlAlbum,       u"pnlAlbum",            u"TRzPanel",        u"",                {11, 70, 780, 515},    kAllSides,      u"",
     {kNoBorder, kParentColor}},
    {&F::pnlBottom,      u"pnlBottom",           u"TRzPanel",        u"pnlAlbum",        {0, 310, 780, 205},    alBottom,       u"",
     {kNoBorder}},
    {&F::RzPanel5,       u"RzPanel5",            u"TRzPanel",        u"pnlBottom",       {0, 0, 780, 28},       alTop,          u"",
     {kNoBorder}, {{u"OnResize", u"RzPanel5Resize"}}},
    {&F::btnList,        u"btnList",             u"TRzBmpButton",    u"RzPanel5",        {4, 0, 28, 28},        {},             nullptr,
     {kNoFocus, {u"Hint", u"Add Photo/Video..."}}, {{u"OnClick", u"btnAddClipsClick"}}},
    {&F::BtnAddBgMusic,  u"BtnAddBgMusic",       u"TRzBmpButton",    u"RzPanel5",        {34, 0, 28, 28},       {},             nullptr,
     {kNoFocus, {u"Hint", u"Add background music"}}, {{u"OnClick", u"BtnAddBgMusicClick"}}},
    {&F::btnClipEdt,     u"btnClipEdt",          u"TRzBmpButton",    u"RzPanel5",        {72, 0, 28, 28},       {},             nullptr,
     {kNoFocus, {u"Hint", u"Edit the selected clip"}}, {{u"OnClick", u"btnEditClipsClick"}}},
    {&F::btnRotateLeft,  u"btnRotateLeft",       u"TRzBmpButton",    u"RzPanel5",        {102, 0, 28, 28},      {},             nullptr,
     {kNoFocus, {u"Hint", u"Rotate left 90 degrees"}}, {{u"OnClick", u"btnRotateLeftClick"}}},
    {&F::btnRotateRight, u"btnRotateRight",      u"TRzBmpButton",    u"RzPanel5",        {132, 0, 28, 28},      {},             nullptr,
     {kNoFocus, {u"Hint", u"Rotate right 90 degrees"}}, {{u"OnClick", u"btnRotateRightClick"}}},
    {&F::btnEdtMusic,    u"btnEdtMusic",         u"TRzBmpButton",    u"RzPanel5",        {170, 0, 28, 28},      {},             nullptr,
     {kNoFocus, {u"Hint", u"Edit the selected music"}}, {{u"OnClick", u"btnEdtMusicClick"}}},
    {&F::cbLoopAudio,    u"cbLoopAudio",         u"TRzCheckBox",     u"RzPanel5",        {210, 6, 140, 17},     {},             u"Auto Synchronize",
     {{u"Font.Color", clWhite}}, {{u"OnClick", u"cbLoopAudioClick"}}},
    // Kept at the bar's right end and right of the check box (see RzPanel5Resize).
    {&F::lblTotalLength, u"lblTotalLength",      u"TRzLabel",        u"RzPanel5",        {600, 7, 0, 0},        {},             u"Total Length:00:00:00.00",
     {kTransparent, kAutoSize}, {{u"OnResize", u"lblTotalLengthResize"}}},
    {&F::tlSlideshow,    u"tlSlideshow",         u"TVistrand",       u"pnlBottom",       {0, 28, 780, 177},     alClient,       nullptr,
     {}, {{u"OnClipSelected", u"tlSlideshowClipSelected"}, {u"OnClipMoving", u"tlSlideshowClipMoving"},
          {u"OnClipMoved", u"tlSlideshowClipMoved"}, {u"OnClipDBClk", u"tlSlideshowClipDBClk"},
          {u"OnClipChanged", u"tlSlideshowClipChanged"}, {u"OnClipRBtnClick", u"tlSlideshowClipRBtnClick"},
          {u"OnClipMotionClk", u"tlSlideshowClipMotionClk"}, {u"OnClipKeyDown", u"tlSlideshowClipKeyDown"},
          {u"OnMusicSelected", u"tlSlideshowMusicSelected"}, {u"OnMusicChanged", u"tlSlideshowMusicChanged"},
          {u"OnMusicDBClk", u"tlSlideshowMusicDBClk"}, {u"OnMusicRBtnClk", u"tlSlideshowMusicRBtnClk"},
          {u"OnDropFiles", u"tlSlideshowDropFiles"}}},

    // The preview. The motion panel's strip stays beside the page control; opened, the panel slides over its
    // right part.
    {&F::pnlThumbnail,   u"pnlThumbnail",        u"TRzPanel",        u"pnlAlbum",        {0, 0, 780, 310},      alClient,       u"",
     {kNoBorder}, {{u"OnResize", u"pnlThumbnailResize"}}},
    {&F::pgc,            u"pgc",                 u"TRzPageControl",  u"pnlThumbnail",    {0, 0, 757, 310},      kAllSides,      nullptr,
     {{u"ShowCardFrame", false}, {u"ActivePage", Ref(u"Tb_IPOD")}}},
    {&F::Tb_IPOD,        u"Tb_IPOD",             u"TRzTabSheet",     u"pgc",             {},                    {},             u"iPod",
     {{u"TabVisible", false}}},
    {&F::ImgPreviewLT,   u"ImgPreviewLT",        u"TImage",          u"Tb_IPOD",         {0, 0, 12, 12}},
    {&F::ImgPreviewTop,  u"ImgPreviewTop",       u"TImage",          u"Tb_IPOD",         {0, 0, 12, 12},        {},             nullptr,       {kStretch}},
    {&F::ImgPreviewTop1, u"ImgPreviewTop1",      u"TImage",          u"Tb_IPOD",         {0, 0, 12, 12},        {},             nullptr,       {kStretch}},
    {&F::ImgPreviewRT,   u"ImgPreviewRT",        u"TImage",          u"Tb_IPOD",         {0, 0, 12, 12}},
    {&F::ImgPreviewLeft, u"ImgPreviewLeft",      u"TImage",          u"Tb_IPOD",         {0, 0, 12, 12},        {},             nullptr,       {kStretch}},
    {&F::ImgPreviewLeft1, u"ImgPreviewLeft1",    u"TImage",          u"Tb_IPOD",         {0, 0, 12, 12},        {},             nullptr,       {kStretch}},
    {&F::ImgPreviewRight, u"ImgPreviewRight",    u"TImage",          u"Tb_IPOD",         {0, 0, 12, 12},        {},             nullptr,       {kStretch}},
    {&F::ImgPreviewlb,   u"ImgPreviewlb",        u"TImage",          u"Tb_IPOD",         {0, 0, 12, 12}},
    {&F::ImgPreviewBottom, u"ImgPreviewBottom",  u"TImage",          u"Tb_IPOD",         {0, 0, 12, 12},        {},             nullptr,       {kStretch}},
    {&F::ImgPreviewBottom1, u"ImgPreviewBottom1", u"TImage",         u"Tb_IPOD",         {0, 0, 12, 12},        {},             nullptr,       {kStretch}},
    {&F::ImgPreviewRB,   u"ImgPreviewRB",        u"TImage",          u"Tb_IPOD",         {0, 0, 12, 12}},
    {&F::pnlPreviewWnd,  u"pnlPreviewWnd",       u"TRzPanel",        u"Tb_IPOD",         {0, 0, 302, 260},      {},             u"",           {kNoBorder}},
    // The other devices' preview panels are never shown on this page.
    {&F::pnlPreviewPH,   u"pnlPreviewPH",        u"TRzPanel",        u"Tb_IPOD",         {0, 0, 302, 260},      {},             u"",           {kNoBorder, kHidden}},
    {&F::PnlPreviewPSP,  u"PnlPreviewPSP",       u"TRzPanel",        u"Tb_IPOD",         {0, 0, 302, 260},      {},             u"",           {kNoBorder, kHidden}},
    {&F::ImgIPOD,        u"ImgIPOD",             u"TImage",          u"pnlPreviewWnd",   {0, 0, 302, 260},      alClient,       nullptr,
     {{u"Center", true}, {u"Proportional", true}}},
    {&F::BtnBurn,        u"BtnBurn",             u"TRzBmpButton",    u"Tb_IPOD",         {703, 256, 40, 40},    kRightBottom,   nullptr,
     {kNoFocus, {u"Hint", u"Output"}, {u"Tag", 4}}, {{u"OnClick", u"BtnBurnClick"}}},

    // The motion panel.
    {&F::pnlMotionEffect, u"pnlMotionEffect",    u"TRzPanel",        u"pnlThumbnail",    {702, 0, 78, 310},     alRight,        u"",           {kNoBorder},
     {{u"OnResize", u"pnlMotionEffectResize"}}},
    {&F::TickPanel3,     u"TickPanel3",          u"TRzPanel",        u"pnlMotionEffect", {0, 0, 23, 310},       alLeft,         u"",           {kNoBorder, kParentColor},
     {{u"OnClick", u"TickPanel3Click"}}},
    {&F::btnMotion,      u"btnMotion",           u"TRzBmpButton",    u"pnlMotionEffect", {2, 135, 20, 40},      {},             nullptr,
     {kNoFocus, {u"Hint", u"Motion effects"}, {u"Tag", 1}, {u"GroupIndex", 1}, {u"AllowAllUp", true}},
     {{u"OnClick", u"btnMotionClick"}}},
    {&F::RzPanel4,       u"RzPanel4",            u"TRzPanel",        u"pnlMotionEffect", {23, 0, 240, 310},     kLeftTopBottom, u"",           {kNoBorder}},
    {&F::Label1,         u"Label1",              u"TRzLabel",        u"RzPanel4",        {8, 8, 0, 0},          {},             u"Motion Effects",
     {kTransparent, kAutoSize, {u"Font.Color", clWhite}, {u"Font.Style", TFontStyles{fsBold}}}},
    {&F::btnAutoHide,    u"btnAutoHide",         u"TRzBmpButton",    u"RzPanel4",        {214, 4, 20, 20},      {},             nullptr,
     {kNoFocus, {u"Hint", u"Peg the panel open"}, kHidden}, {{u"OnClick", u"btnAutoHideClick"}}},
    {&F::PnlPreviewMotion, u"PnlPreviewMotion",  u"TRzPanel",        u"RzPanel4",        {53, 28, 134, 100},    {},             u"",
     {kNoBorder, {u"Color", clBlack}}},
    {&F::lvMotion,       u"lvMotion",            u"TFSPhotoView",    u"RzPanel4",        {4, 132, 232, 104},    kLeftTopBottom, nullptr,
     {}, {{u"OnDblClick", u"lvMotionDblClick"}}},
    {&F::PnlMotionbottom, u"PnlMotionbottom",    u"TRzPanel",        u"RzPanel4",        {0, 240, 240, 70},     kLeftBottom,    u"",
     {kNoBorder, kParentColor}},
    {&F::RzLabel2,       u"RzLabel2",            u"TRzLabel",        u"PnlMotionbottom", {8, 10, 0, 0},         {},             u"Duration:",  {kTransparent, kAutoSize}},
    {&F::seDuration,     u"seDuration",          u"TRzSpinEdit",     u"PnlMotionbottom", {70, 6, 50, 21},       {},             nullptr,
     {{u"IntegersOnly", true}, {u"Min", 1}, {u"Max", 600}, {u"Value", 2}}},
    {&F::RzLabel4,       u"RzLabel4",            u"TRzLabel",        u"PnlMotionbottom", {126, 10, 0, 0},       {},             u"Second(s)",  {kTransparent, kAutoSize}},
    {&F::Apply,          u"Apply",               u"TRzBmpButton",    u"PnlMotionbottom", {8, 36, 66, 28},       {},             u"Apply",      {kNoFocus}, {{u"OnClick", u"ApplyClick"}}},
    {&F::BtnRandomize,   u"BtnRandomize",        u"TRzBmpButton",    u"PnlMotionbottom", {81, 36, 78, 28},      {},             u"Randomize",  {kNoFocus}, {{u"OnClick", u"BtnRandomizeClick"}}},
    {&F::btnBatch,       u"btnBatch",            u"TRzBmpButton",    u"PnlMotionbottom", {166, 36, 66, 28},     {},             u"Apply All  ", {kNoFocus}, {{u"OnClick", u"btnBatchClick"}}},

    // The thumbnail view, hidden while the storyboard shows.
    {&F::pnlIconList,    u"pnlIconList",         u"TRzPanel",        u"",                {11, 70, 780, 515},    {},             u"",           {kNoBorder, kHidden}},
    {&F::pnlIconListBar, u"pnlIconListBar",      u"TRzPanel",        u"pnlIconList",     {0, 0, 780, 32},       alTop,          u"",
     {kNoBorder, {u"Color", kBarColor}}},
    {&F::btnList1,       u"btnList1",            u"TRzBmpButton",    u"pnlIconListBar",  {4, 2, 28, 28},        {},             nullptr,
     {kNoFocus, {u"Hint", u"Add Photo/Video..."}}, {{u"OnClick", u"btnAddClipsClick"}}},
    {&F::btnClipEdt1,    u"btnClipEdt1",         u"TRzBmpButton",    u"pnlIconListBar",  {38, 2, 28, 28},       {},             nullptr,
     {kNoFocus, {u"Hint", u"Edit the selected clip"}}, {{u"OnClick", u"btnEditClipsClick"}}},
    {&F::btnL90,         u"btnL90",              u"TRzBmpButton",    u"pnlIconListBar",  {68, 2, 28, 28},       {},             nullptr,
     {kNoFocus, {u"Hint", u"Rotate left 90 degrees"}}, {{u"OnClick", u"btnL90Click"}}},
    {&F::btnR90,         u"btnR90",              u"TRzBmpButton",    u"pnlIconListBar",  {98, 2, 28, 28},       {},             nullptr,
     {kNoFocus, {u"Hint", u"Rotate right 90 degrees"}}, {{u"OnClick", u"btnR90Click"}}},
    {&F::DelClip,        u"DelClip",             u"TRzBmpButton",    u"pnlIconListBar",  {128, 2, 28, 28},      {},             nullptr,
     {kNoFocus, {u"Hint", u"Delete the selected clips"}}, {{u"OnClick", u"DelClipClick"}}},
    {&F::BtnOrderBy,     u"BtnOrderBy",          u"TRzBmpButton",    u"pnlIconListBar",  {162, 2, 48, 28},      {},             u"Sort",
     {kNoFocus, {u"Hint", u"Sort the clips"}}, {{u"OnClick", u"BtnOrderByClick"}}},
    {&F::RzPanel12,      u"RzPanel12",           u"TRzPanel",        u"pnlIconList",     {0, 32, 780, 483},     alClient,       u"",
     {kNoBorder}, {{u"OnResize", u"RzPanel12Resize"}}},
    // The hint's text changes with the language and the skin's font: it stays centred.
    {&F::lblAddPhotovideo, u"lblAddPhotovideo",  u"TRzLabel",        u"RzPanel12",       {0, 0, 0, 0},          {},
     u"This slideshow is empty. Add photos and videos to start.",
     {kTransparent, kAutoSize}, {{u"OnResize", u"lblAddPhotovideoResize"}}},
    {&F::btnAddPhotoVideo, u"btnAddPhotoVideo",  u"TRzBmpButton",    u"RzPanel12",       {0, 0, 160, 28},       {},             u"Add Photo/Video...",
     {kNoFocus}, {{u"OnClick", u"btnAddClipsClick"}}},
    {&F::lvIconList,     u"lvIconList",          u"TFSPhotoView",    u"pnlIconList",     {0, 32, 780, 483},     alClient,       nullptr,
     {{u"PopupMenu", Ref(u"pmIconList")}, {u"MultiSelect", true}, {u"CanChangeOrder", true},
      {u"ThumbnailSize", ts120x90}},
     {{u"OnChange", u"lvIconListChange"}, {u"OnSelectItem", u"lvIconListSelectItem"},
      {u"OnDblClick", u"lvIconListDblClick"}, {u"OnKeyDown", u"lvIconListKeyDown"},
      {u"OnDragOver", u"lvIconListDragOver"}, {u"OnDragDrop", u"lvIconListDragDrop"},
      {u"OnOrderChange", u"lvIconListOrderChange"}}},

    // Timers: the motion panel's slide and auto-close, the play bar's hiding, and one that is never started.
    {&F::Tmr,            u"Tmr",                 u"TTimer",          u"",                {},                    {},             nullptr,
     {{u"Enabled", false}, {u"Interval", 50}}, {{u"OnTimer", u"TmrTimer"}}},
    {&F::TmrClose,       u"TmrClose",            u"TTimer",          u"",                {},                    {},             nullptr,
     {{u"Enabled", false}, {u"Interval", 1000}}, {{u"OnTimer", u"TmrCloseTimer"}}},
    {&F::TmrPlayBarHide, u"TmrPlayBarHide",      u"TTimer",          u"",                {},                    {},             nullptr,
     {{u"Enabled", false}, {u"Interval", 1000}}},
    {&F::SlideTmr,       u"SlideTmr",            u"TTimer",          u"",                {},                    {},             nullptr,
     {{u"Enabled", false}, {u"Interval", 1000}}},
    {&F::ApplicationEvents1, u"ApplicationEvents1", u"TApplicationEvents", u"",          {},                    {},             nullptr,
     {}, {{u"OnException", u"ApplicationEvents1Exception"}}},

    // The menus; "-" makes a separator.
    {&F::pmFile,         u"pmFile",              u"TPopupMenu"},
    {&F::miNew,          u"miNew",               u"TMenuItem",       u"pmFile",          {}, {}, u"&New",       {}, {{u"OnClick", u"miNewClick"}}},
    {&F::Open1,          u"Open1",               u"TMenuItem",       u"pmFile",          {}, {}, u"&Open...",   {}, {{u"OnClick", u"Open1Click"}}},
    {&F::N5,             u"N5",                  u"TMenuItem",       u"pmFile",          {}, {}, u"-"},
    {&F::miSave,         u"miSave",              u"TMenuItem",       u"pmFile",          {}, {}, u"&Save",      {}, {{u"OnClick", u"miSaveClick"}}},
    {&F::miSaveas,       u"miSaveas",            u"TMenuItem",       u"pmFile",          {}, {}, u"Save &as...", {}, {{u"OnClick", u"miSaveasClick"}}},
    {&F::N1,             u"N1",                  u"TMenuItem",       u"pmFile",          {}, {}, u"-",          {kHidden}},
    {&F::miOption,       u"miOption",            u"TMenuItem",       u"pmFile",          {}, {}, u"O&ptions",   {kHidden}, {{u"OnClick", u"miOptionClick"}}},
    {&F::N2,             u"N2",                  u"TMenuItem",       u"pmFile",          {}, {}, u"-"},
    {&F::miExit,         u"miExit",              u"TMenuItem",       u"pmFile",          {}, {}, u"&Exit",      {}, {{u"OnClick", u"miExitClick"}}},

    {&F::pmHelp,         u"pmHelp",              u"TPopupMenu"},
    {&F::miHelp,         u"miHelp",              u"TMenuItem",       u"pmHelp",          {}, {}, u"&Help",      {}, {{u"OnClick", u"miHelpClick"}}},
    {&F::N3,             u"N3",                  u"TMenuItem",       u"pmHelp",          {}, {}, u"-"},
    {&F::miAbout,        u"miAbout",             u"TMenuItem",       u"pmHelp",          {}, {}, u"&About",     {}, {{u"OnClick", u"miAboutClick"}}},

    {&F::pmTimeLineClip, u"pmTimeLineClip",      u"TPopupMenu"},
    {&F::miAddMedia,     u"miAddMedia",          u"TMenuItem",       u"pmTimeLineClip",  {}, {}, u"Add Media Clip", {}, {{u"OnClick", u"miAddMediaClick"}}},
    {&F::N9,             u"N9",                  u"TMenuItem",       u"pmTimeLineClip",  {}, {}, u"-"},
    {&F::miInsertMedia,  u"miInsertMedia",       u"TMenuItem",       u"pmTimeLineClip",  {}, {}, u"Insert Media Clip", {}, {{u"OnClick", u"miInsertMediaClick"}}},
    {&F::miBackgroundcolor, u"miBackgroundcolor", u"TMenuItem",      u"pmTimeLineClip",  {}, {}, u"Background color", {}, {{u"OnClick", u"miBackgroundcolorClick"}}},
    {&F::N10,            u"N10",                 u"TMenuItem",       u"pmTimeLineClip",  {}, {}, u"-"},
    {&F::miDelClip,      u"miDelClip",           u"TMenuItem",       u"pmTimeLineClip",  {}, {}, u"Delete Clip",       {}, {{u"OnClick", u"miDelClipClick"}}},
    {&F::miDeleteMotion, u"miDeleteMotion",      u"TMenuItem",       u"pmTimeLineClip",  {}, {}, u"Delete Motion",     {}, {{u"OnClick", u"miDeleteMotionClick"}}},
    {&F::miDeleteMusic,  u"miDeleteMusic",       u"TMenuItem",       u"pmTimeLineClip",  {}, {}, u"Delete Music",      {}, {{u"OnClick", u"miDeleteMusicClick"}}},
    {&F::N11,            u"N11",                 u"TMenuItem",       u"pmTimeLineClip",  {}, {}, u"-"},
    {&F::miDeleteAllClip, u"miDeleteAllClip",    u"TMenuItem",       u"pmTimeLineClip",  {}, {}, u"Delete All Clip",   {}, {{u"OnClick", u"miDeleteAllClipClick"}}},
    {&F::miDeleteAllMotion, u"miDeleteAllMotion", u"TMenuItem",      u"pmTimeLineClip",  {}, {}, u"Delete All Motion", {}, {{u"OnClick", u"miDeleteAllMotionClick"}}},

    {&F::pmTimeLineMusic, u"pmTimeLineMusic",    u"TPopupMenu"},
    {&F::miAddMusic,     u"miAddMusic",          u"TMenuItem",       u"pmTimeLineMusic", {}, {}, u"Add Music", {}, {{u"OnClick", u"BtnAddBgMusicClick"}}},
    {&F::miInsertMusic,  u"miInsertMusic",       u"TMenuItem",       u"pmTimeLineMusic", {}, {}, u"Insert Music", {}, {{u"OnClick", u"miInsertMusicClick"}}},
    {&F::N7,             u"N7",                  u"TMenuItem",       u"pmTimeLineMusic", {}, {}, u"-"},
    {&F::miEdit,         u"miEdit",              u"TMenuItem",       u"pmTimeLineMusic", {}, {}, u"Edit",              {}, {{u"OnClick", u"miEditClick"}}},
    {&F::miDelete,       u"miDelete",            u"TMenuItem",       u"pmTimeLineMusic", {}, {}, u"Delete",            {}, {{u"OnClick", u"miDeleteClick"}}},
    {&F::N6,             u"N6",                  u"TMenuItem",       u"pmTimeLineMusic", {}, {}, u"-"},
    {&F::miMoveUp,       u"miMoveUp",            u"TMenuItem",       u"pmTimeLineMusic", {}, {}, u"Move Up",           {}, {{u"OnClick", u"miMoveUpClick"}}},
    {&F::miMoveDown,     u"miMoveDown",          u"TMenuItem",       u"pmTimeLineMusic", {}, {}, u"Move Down",         {}, {{u"OnClick", u"miMoveDownClick"}}},

    {&F::pmIconList,     u"pmIconList",          u"TPopupMenu",      u"",                {}, {}, nullptr,       {}, {{u"OnPopup", u"pmIconListPopup"}}},
    {&F::miAddMedia1,    u"miAddMedia1",         u"TMenuItem",       u"pmIconList",      {}, {}, u"Add Photo/Video...", {}, {{u"OnClick", u"btnAddClipsClick"}}},
    {&F::N12,            u"N12",                 u"TMenuItem",       u"pmIconList",      {}, {}, u"-"},
    {&F::miEditClip1,    u"miEditClip1",         u"TMenuItem",       u"pmIconList",      {}, {}, u"Edit Clip",         {}, {{u"OnClick", u"btnEditClipsClick"}}},
    {&F::miDeleteClip1,  u"miDeleteClip1",       u"TMenuItem",       u"pmIconList",      {}, {}, u"Delete Clip",       {}, {{u"OnClick", u"DelClipClick"}}},

    {&F::pmMotion,       u"pmMotion",            u"TPopupMenu"},
    {&F::miApplyAllMotionType, u"miApplyAllMotionType", u"TMenuItem", u"pmMotion",       {}, {}, u"Apply motion to all clips", {}, {{u"OnClick", u"miApplyAllMotionTypeClick"}}},
    {&F::miRandomizeMotion, u"miRandomizeMotion", u"TMenuItem",      u"pmMotion",        {}, {}, u"Randomize motion to all clips", {}, {{u"OnClick", u"miRandomizeMotionClick"}}},
    {&F::ApplyDurationtoAllClips, u"ApplyDurationtoAllClips", u"TMenuItem", u"pmMotion", {}, {}, u"Apply duration to all clips", {}, {{u"OnClick", u"ApplyDurationtoAllClipsClick"}}},

    // Each sort item's tag is its sort key.
    {&F::pmOrderBy,      u"pmOrderBy",           u"TPopupMenu"},
    {&F::mitakeDate,     u"mitakeDate",          u"TMenuItem",       u"pmOrderBy",       {}, {}, u"Date Picture Taken", {{u"Tag", 1}}, {{u"OnClick", u"mitakeDateClick"}}},
    {&F::miUpdateDate,   u"miUpdateDate",        u"TMenuItem",       u"pmOrderBy",       {}, {}, u"Date Modified",      {{u"Tag", 2}}, {{u"OnClick", u"mitakeDateClick"}}},
    {&F::miFileName,     u"miFileName",          u"TMenuItem",       u"pmOrderBy",       {}, {}, u"File Name",          {{u"Tag", 3}}, {{u"OnClick", u"mitakeDateClick"}}},
    {&F::miRandomize,    u"miRandomize",         u"TMenuItem",       u"pmOrderBy",       {}, {}, u"Random",             {{u"Tag", 4}}, {{u"OnClick", u"mitakeDateClick"}}},

    {&F::pmSlideshow,    u"pmSlideshow",         u"TPopupMenu"},
    {&F::miNewSlideshow, u"miNewSlideshow",      u"TMenuItem",       u"pmSlideshow",     {}, {}, u"New Slideshow", {}, {{u"OnClick", u"btnNewSlideshowClick"}}},
    {&F::miDeleteSlideshow, u"miDeleteSlideshow", u"TMenuItem",      u"pmSlideshow",     {}, {}, u"Delete Slideshow"},
    {&F::miProperty,     u"miProperty",          u"TMenuItem",       u"pmSlideshow",     {}, {}, u"Properties..."},
    {&F::miRename,       u"miRename",            u"TMenuItem",       u"pmSlideshow",     {}, {}, u"Rename"},
    {&F::miAddMediaSlide, u"miAddMediaSlide",    u"TMenuItem",       u"pmSlideshow",     {}, {}, u"Add Media..."},
    {&F::miAddBlankSlide, u"miAddBlankSlide",    u"TMenuItem",       u"pmSlideshow",     {}, {}, u"Add Blank Slide"},
};

// Joins the handler names written as text in kRows to the methods they stand for. The compiler
// checks the method pointer here but not the text, so a name must be spelled alike in both tables,
// and a renamed method needs its entry changed as well. One entry can serve several components:
// btnAddClipsClick belongs to four buttons and a menu item, and mitakeDateClick to all four sort
// items, which it can tell apart by their Tag of 1 to 4. A name used for the first time in kRows
// needs an entry here; one already listed can be bound again without another.
const TFormHandler kHandlers[] = {
    {u"FormCreate",                   Handler(&F::FormCreate)},
    {u"FormShow",                     Handler(&F::FormShow)},
    {u"FormCloseQuery",               Handler(&F::FormCloseQuery)},
    {u"FormClose",                    Handler(&F::FormClose)},
    {u"FormDestroy",                  Handler(&F::FormDestroy)},
    {u"FormDblClick",                 Handler(&F::FormDblClick)},
    {u"FormMouseDown",                Handler(&F::FormMouseDown)},
    {u"FormResize",                   Handler(&F::FormResize)},
    {u"FormShortCut",                 Handler(&F::FormShortCut)},
    {u"ImgTopMouseDown",              Handler(&F::ImgTopMouseDown)},
    {u"ImgTopDblClick",               Handler(&F::ImgTopDblClick)},
    {u"RzLabel2007MouseDown",         Handler(&F::RzLabel2007MouseDown)},
    {u"btnFileClick",                 Handler(&F::btnFileClick)},
    {u"btnHelpClick",                 Handler(&F::btnHelpClick)},
    {u"btnTlMinClick",                Handler(&F::btnTlMinClick)},
    {u"BtnZoomInOutClick",            Handler(&F::BtnZoomInOutClick)},
    {u"btnTlCloseClick",              Handler(&F::btnTlCloseClick)},
    {u"RzPanel5Resize",               Handler(&F::RzPanel5Resize)},
    {u"pnlThumbnailResize",           Handler(&F::pnlThumbnailResize)},
    {u"BtnBurnClick",                 Handler(&F::BtnBurnClick)},
    {u"RzPanel12Resize",              Handler(&F::RzPanel12Resize)},
    {u"lblAddPhotovideoResize",       Handler(&F::lblAddPhotovideoResize)},
    {u"lblTotalLengthResize",         Handler(&F::lblTotalLengthResize)},
    {u"ApplicationEvents1Exception",  Handler(&F::ApplicationEvents1Exception)},
    {u"miNewClick",                   Handler(&F::miNewClick)},
    {u"Open1Click",                   Handler(&F::Open1Click)},
    {u"miSaveClick",                  Handler(&F::miSaveClick)},
    {u"miSaveasClick",                Handler(&F::miSaveasClick)},
    {u"miOptionClick",                Handler(&F::miOptionClick)},
    {u"miExitClick",                  Handler(&F::miExitClick)},
    {u"miHelpClick",                  Handler(&F::miHelpClick)},
    {u"btnNewSlideshowClick",         Handler(&F::btnNewSlideshowClick)},
    {u"tlSlideshowClipSelected",       Handler(&F::tlSlideshowClipSelected)},
    {u"tlSlideshowClipMoving",         Handler(&F::tlSlideshowClipMoving)},
    {u"tlSlideshowClipMoved",          Handler(&F::tlSlideshowClipMoved)},
    {u"tlSlideshowClipDBClk",          Handler(&F::tlSlideshowClipDBClk)},
    {u"tlSlideshowClipChanged",        Handler(&F::tlSlideshowClipChanged)},
    {u"tlSlideshowClipRBtnClick",      Handler(&F::tlSlideshowClipRBtnClick)},
    {u"tlSlideshowClipMotionClk",      Handler(&F::tlSlideshowClipMotionClk)},
    {u"tlSlideshowClipKeyDown",        Handler(&F::tlSlideshowClipKeyDown)},
    {u"tlSlideshowMusicSelected",      Handler(&F::tlSlideshowMusicSelected)},
    {u"tlSlideshowMusicChanged",       Handler(&F::tlSlideshowMusicChanged)},
    {u"tlSlideshowMusicDBClk",         Handler(&F::tlSlideshowMusicDBClk)},
    {u"tlSlideshowMusicRBtnClk",       Handler(&F::tlSlideshowMusicRBtnClk)},
    {u"btnIconViewClick",              Handler(&F::btnIconViewClick)},
    {u"btnStoryBoardViewClick",        Handler(&F::btnStoryBoardViewClick)},
    {u"lvIconListChange",              Handler(&F::lvIconListChange)},
    {u"lvIconListSelectItem",          Handler(&F::lvIconListSelectItem)},
    {u"lvIconListDblClick",            Handler(&F::lvIconListDblClick)},
    {u"lvIconListKeyDown",             Handler(&F::lvIconListKeyDown)},
    {u"lvIconListDragOver",            Handler(&F::lvIconListDragOver)},
    {u"lvIconListDragDrop",            Handler(&F::lvIconListDragDrop)},
    {u"lvIconListOrderChange",         Handler(&F::lvIconListOrderChange)},
    {u"pmIconListPopup",               Handler(&F::pmIconListPopup)},
    {u"btnEditClipsClick",             Handler(&F::btnEditClipsClick)},
    {u"DelClipClick",                  Handler(&F::DelClipClick)},
    {u"miDelClipClick",                Handler(&F::miDelClipClick)},
    {u"miDeleteAllClipClick",          Handler(&F::miDeleteAllClipClick)},
    {u"btnRotateLeftClick",            Handler(&F::btnRotateLeftClick)},
    {u"btnRotateRightClick",           Handler(&F::btnRotateRightClick)},
    {u"btnL90Click",                   Handler(&F::btnL90Click)},
    {u"btnR90Click",                   Handler(&F::btnR90Click)},
    {u"BtnOrderByClick",               Handler(&F::BtnOrderByClick)},
    {u"mitakeDateClick",               Handler(&F::mitakeDateClick)},
    {u"btnEdtMusicClick",              Handler(&F::btnEdtMusicClick)},
    {u"miEditClick",                   Handler(&F::miEditClick)},
    {u"miDeleteClick",                 Handler(&F::miDeleteClick)},
    {u"miMoveUpClick",                 Handler(&F::miMoveUpClick)},
    {u"miMoveDownClick",               Handler(&F::miMoveDownClick)},
    {u"miDeleteMusicClick",            Handler(&F::miDeleteMusicClick)},
    {u"cbLoopAudioClick",              Handler(&F::cbLoopAudioClick)},
    {u"ApplyClick",                   Handler(&F::ApplyClick)},
    {u"BtnRandomizeClick",            Handler(&F::BtnRandomizeClick)},
    {u"btnBatchClick",                Handler(&F::btnBatchClick)},
    {u"miApplyAllMotionTypeClick",    Handler(&F::miApplyAllMotionTypeClick)},
    {u"miRandomizeMotionClick",       Handler(&F::miRandomizeMotionClick)},
    {u"ApplyDurationtoAllClipsClick", Handler(&F::ApplyDurationtoAllClipsClick)},
    {u"miDeleteMotionClick",          Handler(&F::miDeleteMotionClick)},
    {u"miDeleteAllMotionClick",       Handler(&F::miDeleteAllMotionClick)},
    {u"lvMotionDblClick",             Handler(&F::lvMotionDblClick)},
    {u"btnMotionClick",               Handler(&F::btnMotionClick)},
    {u"TickPanel3Click",              Handler(&F::TickPanel3Click)},
    {u"btnAutoHideClick",             Handler(&F::btnAutoHideClick)},
    {u"TmrTimer",                     Handler(&F::TmrTimer)},
    {u"TmrCloseTimer",                Handler(&F::TmrCloseTimer)},
    {u"pnlMotionEffectResize",        Handler(&F::pnlMotionEffectResize)},
    {u"btnAddClipsClick",             Handler(&F::btnAddClipsClick)},
    {u"miAddMediaClick",              Handler(&F::miAddMediaClick)},
    {u"miInsertMediaClick",           Handler(&F::miInsertMediaClick)},
    {u"BtnAddBgMusicClick",           Handler(&F::BtnAddBgMusicClick)},
    {u"miInsertMusicClick",           Handler(&F::miInsertMusicClick)},
    {u"tlSlideshowDropFiles",         Handler(&F::tlSlideshowDropFiles)},
    {u"miBackgroundcolorClick",       Handler(&F::miBackgroundcolorClick)},
    {u"miAboutClick",                 Handler(&F::miAboutClick)},
};
// clang-format on

} // namespace

// Builds the window from kRows, where the order of rows has a meaning. A parent stands before the
// rows that name it, as pnlAlbum, pnlBottom, RzPanel5 and then its buttons do. Of two overlapping
// siblings the later lies on top, which lets pnlMotionEffect slide over pgc. Menu entries follow
// the order of their rows. Only a property given through Ref may point ahead: pgc names Tb_IPOD,
// and lvIconList names pmIconList, before those rows come. All four timers are built disabled, so
// none ticks until code starts it. Code that uses the component members has to run after this.
void TfrmMain::CreateComponents()
{
    // Every row but the first begins with the member that is to hold its component; the first
    // describes the form, which already exists as *this and so has no member. The class names are
    // plain text too, and MainFormClasses() is what gives them a meaning here. A new component
    // therefore takes a member in the class, a row placed after its parent's, a class that
    // MainFormClasses() knows, and, for an event with a new handler, an entry in kHandlers. The
    // member and its name in the row are written separately and have to be kept in step by hand.
    BuildForm(*this, MainFormClasses(), kRows, kHandlers);
}

// Runs when the hint on the empty thumbnail view changes size, which its automatic sizing causes
// whenever the text or font changes. The panel's own OnResize does not fire then, as the panel has
// kept its size, so without this the hint would stay where the old text put it. A hint 300 wide is
// centred in 780 at 240; widened to 340 it needs 220, and left at 240 it would sit 20 pixels too
// far right.
void TfrmMain::lblAddPhotovideoResize(TObject*)
{
    // The layout is left to the panel's handler so that one place decides it, whether the panel or
    // the label changed. The panel goes in as the sender, just as when it is resized itself, so
    // the handler sees no difference between the two. RzPanel12Resize runs here inside the label's
    // own resize event: it may move the label, but if it changed the label's size or text it would
    // bring the call back here.
    RzPanel12Resize(RzPanel12);
}

// Does for the total length what the handler above does for the hint. The label is built at 600 in
// a bar 780 wide and sizes itself to its text, so a longer caption in another language or a larger
// font grows to the right from a fixed left edge. A label that ends at the bar's right end and
// becomes 20 pixels wider would have its last 20 pixels cut off unless its left moves back by 20.
// The bar itself does not change size then, so its own event gives no chance to correct this.
void TfrmMain::lblTotalLengthResize(TObject*)
{
    // Reuses the bar's layout, which also has to mind cbLoopAudio: the check box spans 210 to 350,
    // so on a narrow bar the label's left edge is limited by it as well as by the right end.
    // Keeping both limits in RzPanel5Resize means a change to the bar's contents is made once and
    // holds for either cause. As with the hint, that handler may move this label but must leave
    // its size alone while it is called from here.
    RzPanel5Resize(RzPanel5);
}
