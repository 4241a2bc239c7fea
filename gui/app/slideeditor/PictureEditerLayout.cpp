// The slide editor's form: every component with its name, class, place and stored texts, and the bindings of its
// handlers, as a table for the form builder (platform/vcl/FormBuilder.h). Laid out for a client area of 861 x 618.
#include <gui/app/slideeditor/PictureEditer.h>

#include <gui/app/slideeditor/SlideEditorClasses.h>
#include <gui/app/slideeditor/SlideEditorRules.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCheckBox.h>
#include <gui/widgets/TRzColorEdit.h>
#include <gui/widgets/TRzCustomButtonEdit.h>
#include <gui/widgets/TRzCustomComboBox.h>
#include <gui/widgets/TRzCustomGroupBox.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzLabel.h>
#include <gui/widgets/TRzMemo.h>
#include <gui/widgets/TRzPageControl.h>
#include <gui/widgets/TRzSpinEdit.h>
#include <gui/widgets/TRzTabSheet.h>
#include <gui/widgets/TRzToolButton.h>
#include <gui/widgets/TRzTrackBar.h>
#include <gui/widgets/TRzURLLabel.h>
#include <platform/vcl/Dialogs.h>
#include <platform/vcl/FormBuilder.h>
#include <platform/vcl/TPopupMenu.h>
#include <platform/vcl/TTimer.h>

#include <iterator>
#include <vector>

// Describes the slide editor's form as rows of data and has BuildForm make the components from
// them. BuildPictureEditerForm joins three runs: the fixed rows up to the clip art page, the rows
// ResourcePageRows makes for the mask and the frame page, and the fixed rows for the rest. Rows
// refer to each other by name, and each parent is listed above its children. Events also name
// their handler as text, which kHandlers turns into a method. PhotoViewMember gives the form's
// field for a photo view by page tag: 1 clip art, 2 mask, 3 frame.
TFormMember PhotoViewMember(int page_tag);

namespace {

using F = TfrmPictureEditer;

// For controls that grow with their parent, since all four margins stay fixed. pnlImageWnd at {8,
// 32, 845, 578} in a client area of 861 x 618 leaves 861 - 8 - 845 = 8 on the right and 618 - 32 -
// 578 = 8 below, so a client area 100 wider makes it 945 wide. Panel1 uses it too: 508 high in a
// parent of 548, it keeps a strip of 40 free below for the zoom bar and the Previous and Next
// buttons.
const TAnchors kAllSides{akLeft, akTop, akRight, akBottom};
// For the zoom bar, which stays in the lower left corner at its own size. It ends at 512 + 30 =
// 542 in a parent 548 high, so 6 stay free below it; when the parent grows by 100, its top moves
// from 512 to 612 and its width stays 220.
const TAnchors kLeftBottom{akLeft, akBottom};
// For the Previous and Next buttons, which follow the lower right corner. Previous ends at 470 +
// 66 = 536 and Next starts at 540, so the gap of 4 between them holds at any form width, because
// both move by the same amount. With only akLeft they would stay in place while the picture area
// widened.
const TAnchors kRightBottom{akRight, akBottom};
// Given to every TRzPanel row, as the panels serve only to arrange other controls. The bounds in
// the tables add up without room for a frame: the tool strip of 30 and the column of 548 make the
// 578 of pnlImageWnd, and across it 609 for the picture and 236 for the column make 845. A new
// panel should take this property too, or its children get less room than their bounds assume.
const TFormProperty kNoBorder{u"BorderOuter", fsNone};
// Given to every TRzBmpButton row, so that no focus mark is drawn on a button after a click. The
// two TRzToolButton rows in the tool strip do not take it; they set ShowCaption instead.
const TFormProperty kNoFocus{u"ShowFocus", false};
// Given to every TRzLabel row, so the parent's background shows behind the text. The TRzURLLabel
// rows for the download links go without it.
const TFormProperty kTransparent{u"Transparent", true};
// Used for pnlRecord alone. Its two labels, the recording note and the running time, need no flag
// of their own, since a child of a hidden panel is not shown; making the panel visible brings both
// up. The matching timer tmRecord also starts switched off, with an interval of 100 milliseconds,
// so it ticks up to ten times a second once it is enabled.
const TFormProperty kHidden{u"Visible", false};
// Every sheet of pcText carries this, so the user sees no tabs and the page can only change
// through code. The ways in are the labels on the home page, which share btnPicEditClick, and the
// way out is the Back button above the pages. A new sheet without it would put a tab above the
// pages. The captions on the sheets are therefore not seen as tabs.
const TFormProperty kHiddenTab{u"TabVisible", false};
// The range of the four track bars that work from 0 to 100: text and clip transparency, brightness
// and contrast. The rows name the two elements one by one, because a property list takes single
// properties, and add their own Position after the range: 100 for the transparency bars, 50 for
// the other two. The spin edits beside brightness and contrast repeat 0, 100 and 50 as plain
// numbers, so a change here has to be made there as well. The zoom bar has its own limits.
const TFormProperty kPercent[] = {{u"Min", 0}, {u"Max", 100}};

// The mask and frame pages are laid out alike: the type list and a hint over the thumbnails, then Apply, Cancel
// and the link to more resources below. Each names its own components and handlers.
struct NamedMember {
    // The form's field the component belongs to, such as &F::RzPanel2. It goes into the first
    // column of the row, which is how other methods later reach the component, as EnableMaskDelete
    // does with btnDelMask.
    TFormMember member;
    // The component's name, which is also what its children put in their parent column:
    // ResourcePageRows passes top.name and bottom.name as parents. In the table it is spelled like
    // the field beside it; keep the two alike when renaming. It points to a string literal, so
    // nothing has to own or free it.
    const char16_t* name;
};

// The entries of kResourcePages are filled by position, so the order of the fields here is part of
// the table. Eight fields in a row share the type NamedMember and the last five share const
// char16_t*, so the compiler would not notice two of them swapped: the result would be a button
// with the wrong name or an event with the wrong handler. When a field is added or moved, both
// entries must change with it.
struct ResourcePage {
    // The tab sheet the page sits on, tsMasks or tsFrames. It is the parent of the top panel, the
    // bottom panel and the photo view, but ResourcePageRows does not make it: its row stands in
    // kRowsBeforeResourcePages, which is why that run has to come first.
    const char16_t* sheet;
    // top and bottom are panels on the sheet. typeLabel, typeList and hint lie on top; apply,
    // cancel and link lie on bottom, with positions counted from their panel's corner. The cancel
    // button is btnDelMask or btnDelFrame: its caption reads Cancel, but its handler is the delete
    // handler, and EnableMaskDelete or EnableFrameDelete switches it. pmOperatePopup copies its
    // enabled state to the matching menu entry.
    NamedMember top, typeLabel, typeList, hint, bottom, apply, cancel, link;
    // Must equal the Tag in the sheet's own row: 2 for tsMasks and 3 for tsFrames, while the clip
    // art row passes 1 for tsClips directly. The labels on the home page carry tags of another
    // numbering, where frame is 5 and clip art is 6, so the two sets must not be mixed.
    int viewTag; // the page's tag, which picks the photo view (PhotoViewMember)
    // Only the name is kept for the photo view, not a NamedMember, because its field comes from
    // PhotoViewMember(viewTag). Name and tag belong together: lstvMask goes with 2 and lstvFrame
    // with 3, as lstvClip goes with 1 in the clip art rows.
    const char16_t* viewName;
    // The text in front of the type list. The label is 70 wide from 8, so it ends at 78, just
    // before the list at 80; a longer text has to fit that width or the list must move.
    const char16_t* typeCaption;
    // The hint tells the user to double click a thumbnail, which is true because the photo view's
    // OnDblClick is bound to onApply. If that binding changes, this text has to change too. The
    // label has 220 x 30 for it.
    const char16_t* hintCaption;
    // Runs when another category is picked in the type list. Like the two names below, it is plain
    // text that has to match an entry of kHandlers letter for letter; the compiler checks only the
    // table's methods, not the names in the rows.
    const char16_t* onTypeChange;
    // Bound twice: to OnClick of the Apply button and to OnDblClick of the photo view. The handler
    // is thus called with either of them as Sender and must not take it for a button. The clip art
    // page does the same by hand with btnAddClipClick.
    const char16_t* onApply;
    // Also bound to the right-click menu's Delete Mask or Delete Frame entry, so the handler can
    // run while another page is open, and its Sender may be a menu item instead of the button.
    const char16_t* onCancel;
};

// clang-format off
const ResourcePage kResourcePages[] = {
    {u"tsMasks",  {&F::RzPanel2, u"RzPanel2"}, {&F::Label2, u"Label2"}, {&F::cbMaskType, u"cbMaskType"},
     {&F::RzLabel2, u"RzLabel2"}, {&F::RzPanel3, u"RzPanel3"}, {&F::btnSetMask, u"btnSetMask"},
     {&F::btnDelMask, u"btnDelMask"}, {&F::RzURLLabel1, u"RzURLLabel1"}, 2, u"lstvMask",
     u"Mask Type:",  u"Double click a thumbnail below to apply mask effect.",
     u"cbMaskTypeChange",  u"btnSetMaskClick",  u"tlbtnDelMaskClick"},
    {u"tsFrames", {&F::RzPanel6, u"RzPanel6"}, {&F::Label3, u"Label3"}, {&F::cbFrameType, u"cbFrameType"},
     {&F::RzLabel3, u"RzLabel3"}, {&F::RzPanel7, u"RzPanel7"}, {&F::btnSetFrame, u"btnSetFrame"},
     {&F::btnDelFrame, u"btnDelFrame"}, {&F::lblSourceLink, u"lblSourceLink"}, 3, u"lstvFrame",
     u"Frame Type:", u"Double click a thumbnail below to apply photo frame.",
     u"cbFrameTypeChange", u"btnSetFrameClick", u"tlbtnDelFrameClick"},
};

// Makes the nine rows of one page, the same for mask and frame except for the names, texts and
// handlers taken from page. The heights fill the sheet: the top panel takes 0 to 70, the photo
// view 70 to 458 and the bottom panel 458 to 518, which is the height of pcText (548 - 30). When
// one of them changes, the others have to follow. The tab sheet itself is not among the rows.
std::vector<TFormRow> ResourcePageRows(const ResourcePage& page)
{
    // The rows go out parents first: top before the label, list and hint that lie on it, bottom
    // before its buttons and link. The photo view is aligned alClient and fills what the alTop and
    // alBottom panels leave, so it alone grows when the form gets higher. A nullptr caption marks
    // the type list and the photo view, which have no caption to set. Both buttons are 66 wide, at
    // 8 and 80, which leaves a gap of 80 - 74 = 6.
    return {
        {page.top.member,       page.top.name,       u"TRzPanel",     page.sheet,       {0, 0, 236, 70},   alTop,    u"", {kNoBorder}},
        {page.typeLabel.member, page.typeLabel.name, u"TRzLabel",     page.top.name,    {8, 8, 70, 14},    {},       page.typeCaption, {kTransparent}},
        {page.typeList.member,  page.typeList.name,  u"TRzComboBox",  page.top.name,    {80, 4, 148, 21},  {},       nullptr,
         {}, {{u"OnChange", page.onTypeChange}}},
        {page.hint.member,      page.hint.name,      u"TRzLabel",     page.top.name,    {8, 34, 220, 30},  {},       page.hintCaption, {kTransparent}},
        {page.bottom.member,    page.bottom.name,    u"TRzPanel",     page.sheet,       {0, 458, 236, 60}, alBottom, u"", {kNoBorder}},
        {page.apply.member,     page.apply.name,     u"TRzBmpButton", page.bottom.name, {8, 6, 66, 26},    {},       u"Apply",
         {kNoFocus}, {{u"OnClick", page.onApply}}},
        {page.cancel.member,    page.cancel.name,    u"TRzBmpButton", page.bottom.name, {80, 6, 66, 26},   {},       u"Cancel",
         {kNoFocus}, {{u"OnClick", page.onCancel}}},
        {page.link.member,      page.link.name,      u"TRzURLLabel",  page.bottom.name, {8, 38, 200, 14},  {},       u"Download free resource",
         {}, {{u"OnClick", u"lblResourceLinkClick"}}},
        {PhotoViewMember(page.viewTag), page.viewName, u"TFSPhotoView", page.sheet,     {0, 70, 236, 388}, alClient, nullptr,
         {}, {{u"OnDblClick", page.onApply}}},
    };
}

// The form, the tool strip, the right-hand column and its pages up to the clip art page.
const TFormRow kRowsBeforeResourcePages[] = {
//   member                 name                        class              parent            bounds                  layout       caption
    {{},                    u"frmPictureEditer",        u"TForm",          u"",              {},                     {},          u"Edit Photo",
     {{u"BorderStyle", bsNone}, {u"ClientWidth", 861}, {u"ClientHeight", 618}, {u"Color", TColor(8878943)},
      {u"Position", poOwnerFormCenter}, {u"Font.Name", u"MS Sans Serif"}},
     {{u"OnShow", u"FormShow"}, {u"OnCloseQuery", u"FormCloseQuery"}, {u"OnDestroy", u"FormDestroy"}}},
    {&F::pnlImageWnd,       u"pnlImageWnd",             u"TRzPanel",       u"",              {8, 32, 845, 578},      kAllSides,   u"",  {kNoBorder}},

    // The tool strip.
    {&F::RzPanel9,          u"RzPanel9",                u"TRzPanel",       u"pnlImageWnd",   {0, 0, 845, 30},        alTop,       u"",  {kNoBorder}},
    {&F::btnSave,           u"btnSave",                 u"TRzToolButton",  u"RzPanel9",      {4, 2, 80, 26},         {},          u"Save",
     {{u"ToolStyle", tsDropDown}, {u"ShowCaption", true}}, {{u"OnClick", u"btnSaveClick"}}},
    {&F::btnRestore,        u"btnRestore",              u"TRzToolButton",  u"RzPanel9",      {90, 2, 80, 26},        {},          u"Restore",
     {{u"Hint", u"Restore"}, {u"ShowCaption", true}}, {{u"OnClick", u"btnRestoreClick"}}},

    // The right-hand column.
    {&F::pnlText,           u"pnlText",                 u"TRzPanel",       u"pnlImageWnd",   {609, 30, 236, 548},    alRight,     u"",  {kNoBorder}},
    {&F::pnlPicEdit,        u"pnlPicEdit",              u"TRzPanel",       u"pnlText",       {0, 0, 236, 30},        alTop,       u"",  {kNoBorder}},
    {&F::btnHomePage,       u"btnHomePage",             u"TRzBmpButton",   u"pnlPicEdit",    {4, 2, 66, 26},         {},          u"Back",
     {kNoFocus}, {{u"OnClick", u"btnHomePageClick"}}},
    {&F::pcText,            u"pcText",                  u"TRzPageControl", u"pnlText",       {0, 30, 236, 518},      alClient,    nullptr,
     {{u"ShowCardFrame", false}, {u"ActivePage", Ref(u"tsHomePage")}}},
    {&F::tsHomePage,        u"tsHomePage",              u"TRzTabSheet",    u"pcText",        {},                     {},          u"Home",        {kHiddenTab}},
    {&F::tsClips,           u"tsClips",                 u"TRzTabSheet",    u"pcText",        {},                     {},          u"Clip Art",    {kHiddenTab, {u"Tag", 1}}},
    {&F::tsText,            u"tsText",                  u"TRzTabSheet",    u"pcText",        {},                     {},          u"Text",        {kHiddenTab}},
    {&F::tsMasks,           u"tsMasks",                 u"TRzTabSheet",    u"pcText",        {},                     {},          u"Mask",        {kHiddenTab, {u"Tag", 2}}},
    {&F::tsFrames,          u"tsFrames",                u"TRzTabSheet",    u"pcText",        {},                     {},          u"Frame",       {kHiddenTab, {u"Tag", 3}}},
    {&F::tsCut,             u"tsCut",                   u"TRzTabSheet",    u"pcText",        {},                     {},          u"Crop",        {kHiddenTab}},
    {&F::tsFilter,          u"tsFilter",                u"TRzTabSheet",    u"pcText",        {},                     {},          u"Photo Effect", {kHiddenTab}},
    {&F::tsMusicPage,       u"tsMusicPage",             u"TRzTabSheet",    u"pcText",        {},                     {},          u"Music",       {kHiddenTab}},

    // The home page.
    {&F::grpeleAdd,         u"grpeleAdd",               u"TRzGroupBox",    u"tsHomePage",    {8, 8, 220, 190},       {},          u"Edit Photo"},
    {&F::lblPageCrop,       u"lblPageCrop",             u"TRzLabel",       u"grpeleAdd",     {40, 30, 150, 16},      {},          u"Crop Photo",
     {kTransparent, {u"Tag", 1}}, {{u"OnClick", u"btnPicEditClick"}}},
    {&F::lblFilter,         u"lblFilter",               u"TRzLabel",       u"grpeleAdd",     {40, 60, 150, 16},      {},          u"Photo Effect",
     {kTransparent, {u"Tag", 2}}, {{u"OnClick", u"btnPicEditClick"}}},
    {&F::lblPageText,       u"lblPageText",             u"TRzLabel",       u"grpeleAdd",     {40, 90, 150, 16},      {},          u"Add Text",
     {kTransparent, {u"Tag", 3}}, {{u"OnClick", u"btnPicEditClick"}}},
    {&F::lblPageFrame,      u"lblPageFrame",            u"TRzLabel",       u"grpeleAdd",     {40, 120, 150, 16},     {},          u"Add Frame",
     {kTransparent, {u"Tag", 5}}, {{u"OnClick", u"btnPicEditClick"}}},
    {&F::lblPageClipart,    u"lblPageClipart",          u"TRzLabel",       u"grpeleAdd",     {40, 150, 150, 16},     {},          u"Add Clipart",
     {kTransparent, {u"Tag", 6}}, {{u"OnClick", u"btnPicEditClick"}}},

    // The text page.
    {&F::RzPanel21,         u"RzPanel21",               u"TRzPanel",       u"tsText",        {0, 0, 236, 518},       alClient,    u"",  {kNoBorder}},
    {&F::lblText,           u"lblText",                 u"TRzLabel",       u"RzPanel21",     {8, 8, 100, 14},        {},          u"Text",          {kTransparent}},
    {&F::mmContent,         u"mmContent",               u"TRzMemo",        u"RzPanel21",     {8, 24, 220, 80},       {},          nullptr,          {{u"WordWrap", true}}},
    {&F::lblFontName,       u"lblFontName",             u"TRzLabel",       u"RzPanel21",     {8, 114, 50, 14},       {},          u"Family",        {kTransparent}},
    {&F::cmbFontName,       u"cmbFontName",             u"TRzComboBox",    u"RzPanel21",     {64, 110, 164, 21},     {},          nullptr,          {}},
    {&F::lblFontSize,       u"lblFontSize",             u"TRzLabel",       u"RzPanel21",     {8, 142, 50, 14},       {},          u"Size",          {kTransparent}},
    {&F::EdtFontSize,       u"EdtFontSize",             u"TRzSpinEdit",    u"RzPanel21",     {64, 138, 60, 21},      {},          nullptr,
     {{u"IntegersOnly", true}, {u"Min", 0}, {u"Max", 100}, {u"Value", 30}}},
    {&F::lblFontColor,      u"lblFontColor",            u"TRzLabel",       u"RzPanel21",     {8, 170, 50, 14},       {},          u"Color",         {kTransparent}},
    {&F::ceFontColor,       u"ceFontColor",             u"TRzColorEdit",   u"RzPanel21",     {64, 166, 100, 21}},
    {&F::lblStytle,         u"lblStytle",               u"TRzLabel",       u"RzPanel21",     {8, 198, 50, 14},       {},          u"Style",         {kTransparent}},
    {&F::btnBold,           u"btnBold",                 u"TRzBmpButton",   u"RzPanel21",     {64, 194, 24, 24},      {},          u"B",
     {kNoFocus}, {{u"OnClick", u"btnBoldClick"}}},
    {&F::btnItalic,         u"btnItalic",               u"TRzBmpButton",   u"RzPanel21",     {92, 194, 24, 24},      {},          u"I",
     {kNoFocus}, {{u"OnClick", u"btnBoldClick"}}},
    {&F::btnUnderline,      u"btnUnderline",            u"TRzBmpButton",   u"RzPanel21",     {120, 194, 24, 24},     {},          u"U",
     {kNoFocus}, {{u"OnClick", u"btnBoldClick"}}},
    {&F::lblTransparent,    u"lblTransparent",          u"TRzLabel",       u"RzPanel21",     {8, 228, 100, 14},      {},          u"Transparency",  {kTransparent}},
    {&F::seFontTrans,       u"seFontTrans",             u"TRzTrackBar",    u"RzPanel21",     {8, 244, 220, 28},      {},          nullptr,
     {kPercent[0], kPercent[1], {u"Position", 100}}, {{u"OnChange", u"seFontTransChange"}}},
    {&F::btnTextAdvance,    u"btnTextAdvance",          u"TRzBmpButton",   u"RzPanel21",     {8, 278, 80, 26},       {},          u"Advanced",
     {kNoFocus}, {{u"OnClick", u"btnTextAdvanceClick"}}},
    {&F::btnAddText,        u"btnAddText",              u"TRzBmpButton",   u"RzPanel21",     {8, 310, 80, 26},       {},          u"Add",
     {kNoFocus}, {{u"OnClick", u"btnAddTextClick"}}},
    {&F::btnDeleteText,     u"btnDeleteText",           u"TRzBmpButton",   u"RzPanel21",     {96, 310, 80, 26},      {},          u"Delete",
     {kNoFocus}, {{u"OnClick", u"btnDeleteTextClick"}}},
    {&F::RzBmpButton2,      u"RzBmpButton2",            u"TRzBmpButton",   u"RzPanel21",     {8, 342, 100, 26},      {},          u"Caption",
     {kNoFocus}, {{u"OnClick", u"RzBmpButton2Click"}}},
    {&F::mbtnDeleteText,    u"mbtnDeleteText",          u"TRzBmpButton",   u"RzPanel21",     {116, 342, 112, 26},    {},          u"Delete Caption",
     {kNoFocus}, {{u"OnClick", u"mbtnDeleteTextClick"}}},

    // The clip art page.
    {&F::RzPanel4,          u"RzPanel4",                u"TRzPanel",       u"tsClips",       {0, 0, 236, 70},        alTop,       u"",  {kNoBorder}},
    {&F::lblType,           u"lblType",                 u"TRzLabel",       u"RzPanel4",      {8, 8, 70, 14},         {},          u"Clip Type:",    {kTransparent}},
    {&F::cmbClipsType,      u"cmbClipsType",            u"TRzComboBox",    u"RzPanel4",      {80, 4, 148, 21},       {},          nullptr,
     {}, {{u"OnChange", u"cmbClipsTypeChange"}}},
    {&F::RzLabel4,          u"RzLabel4",                u"TRzLabel",       u"RzPanel4",      {8, 34, 220, 30},       {},          u"Double click a thumbnail below to add a clipart.", {kTransparent}},
    {&F::RzPanel5,          u"RzPanel5",                u"TRzPanel",       u"tsClips",       {0, 408, 236, 110},     alBottom,    u"",  {kNoBorder}},
    {&F::lblClipOpacity,    u"lblClipOpacity",          u"TRzLabel",       u"RzPanel5",      {8, 8, 100, 14},        {},          u"Transparency",
     {kTransparent, {u"Hint", u"Adjust current layer's opacity"}}},
    {&F::trbClip,           u"trbClip",                 u"TRzTrackBar",    u"RzPanel5",      {8, 24, 220, 28},       {},          nullptr,
     {kPercent[0], kPercent[1], {u"Position", 100}}, {{u"OnChange", u"seFontTransChange"}}},
    {&F::btnAddClip,        u"btnAddClip",              u"TRzBmpButton",   u"RzPanel5",      {8, 56, 66, 26},        {},          u"Add",
     {kNoFocus}, {{u"OnClick", u"btnAddClipClick"}}},
    {&F::btndeleteClips,    u"btndeleteClips",          u"TRzBmpButton",   u"RzPanel5",      {80, 56, 66, 26},       {},          u"Delete",
     {kNoFocus}, {{u"OnClick", u"btnDeleteTextClick"}}},
    {&F::btnOtherClip,      u"btnOtherClip",            u"TRzBmpButton",   u"RzPanel5",      {152, 56, 76, 26},      {},          u"Custom...",
     {kNoFocus}, {{u"OnClick", u"btnOtherClipClick"}}},
    {&F::RzURLLabel2,       u"RzURLLabel2",             u"TRzURLLabel",    u"RzPanel5",      {8, 88, 200, 14},       {},          u"Download free resource",
     {}, {{u"OnClick", u"lblResourceLinkClick"}}},
    {PhotoViewMember(1), u"lstvClip",                u"TFSPhotoView",   u"tsClips",       {0, 70, 236, 338},      alClient,    nullptr,
     {}, {{u"OnDblClick", u"btnAddClipClick"}}},

};

// The crop page and what follows the resource pages.
const TFormRow kRowsAfterResourcePages[] = {
    // The crop page.
    {&F::RzGroupBox1,       u"RzGroupBox1",             u"TRzGroupBox",    u"tsCut",         {4, 4, 228, 56},        {},          u"Cut Ratio"},
    {&F::RzLabel8,          u"RzLabel8",                u"TRzLabel",       u"RzGroupBox1",   {8, 26, 70, 14},        {},          u"Ratio Type:",   {kTransparent}},
    {&F::cboRatio,          u"cboRatio",                u"TRzComboBox",    u"RzGroupBox1",   {80, 22, 140, 21},      {},          nullptr,
     {}, {{u"OnChange", u"cboRatioChange"}}},
    {&F::RzGroupBox2,       u"RzGroupBox2",             u"TRzGroupBox",    u"tsCut",         {4, 64, 228, 140},      {},          u"Cut Position"},
    {&F::lblTop,            u"lblTop",                  u"TRzLabel",       u"RzGroupBox2",   {8, 26, 60, 14},        {},          u"Top:",          {kTransparent}},
    {&F::edtTop,            u"edtTop",                  u"TRzSpinEdit",    u"RzGroupBox2",   {80, 22, 90, 21},       {},          nullptr,
     {{u"IntegersOnly", true}, {u"Min", 0}, {u"Max", 2000}, {u"Tag", 1}}},
    {&F::RzLabel5,          u"RzLabel5",                u"TRzLabel",       u"RzGroupBox2",   {8, 54, 60, 14},        {},          u"Bottom:",       {kTransparent}},
    {&F::edtBottom,         u"edtBottom",               u"TRzSpinEdit",    u"RzGroupBox2",   {80, 50, 90, 21},       {},          nullptr,
     {{u"IntegersOnly", true}, {u"Min", 0}, {u"Max", 2000}, {u"Tag", 2}}},
    {&F::RzLabel6,          u"RzLabel6",                u"TRzLabel",       u"RzGroupBox2",   {8, 82, 60, 14},        {},          u"Left:",         {kTransparent}},
    {&F::edtLeft,           u"edtLeft",                 u"TRzSpinEdit",    u"RzGroupBox2",   {80, 78, 90, 21},       {},          nullptr,
     {{u"IntegersOnly", true}, {u"Min", 0}, {u"Max", 2000}, {u"Tag", 3}}},
    {&F::RzLabel7,          u"RzLabel7",                u"TRzLabel",       u"RzGroupBox2",   {8, 110, 60, 14},       {},          u"Right:",        {kTransparent}},
    {&F::edtRight,          u"edtRight",                u"TRzSpinEdit",    u"RzGroupBox2",   {80, 106, 90, 21},      {},          nullptr,
     {{u"IntegersOnly", true}, {u"Min", 0}, {u"Max", 2000}, {u"Tag", 4}}},
    {&F::RzGroupBox3,       u"RzGroupBox3",             u"TRzGroupBox",    u"tsCut",         {4, 208, 228, 70},      {},          u"Picture Size"},
    {&F::RzLabel9,          u"RzLabel9",                u"TRzLabel",       u"RzGroupBox3",   {8, 24, 100, 14},       {},          u"Original  Size:", {kTransparent}},
    {&F::lblSourceSize,     u"lblSourceSize",           u"TRzLabel",       u"RzGroupBox3",   {110, 24, 110, 14},     {},          u"",              {kTransparent}},
    {&F::lblinfoSize,       u"lblinfoSize",             u"TRzLabel",       u"RzGroupBox3",   {8, 46, 100, 14},       {},          u"Cut Size:",     {kTransparent}},
    {&F::lblCutsize,        u"lblCutsize",              u"TRzLabel",       u"RzGroupBox3",   {110, 46, 110, 14},     {},          u"",              {kTransparent}},
    {&F::btnCutOk,          u"btnCutOk",                u"TRzBmpButton",   u"tsCut",         {40, 290, 66, 28},      {},          u"OK",
     {kNoFocus}, {{u"OnClick", u"btnCutOkClick"}}},
    {&F::btnCutCancel,      u"btnCutCancel",            u"TRzBmpButton",   u"tsCut",         {120, 290, 66, 28},     {},          u"Cancel",
     {kNoFocus}, {{u"OnClick", u"btnCutCancelClick"}}},

    // The photo effect page.
    {&F::RzGroupBox5,       u"RzGroupBox5",             u"TRzGroupBox",    u"tsFilter",      {4, 4, 228, 150},       {},          u"Photo Effect"},
    {&F::RzLabel10,         u"RzLabel10",               u"TRzLabel",       u"RzGroupBox5",   {8, 22, 100, 14},       {},          u"Brightness",    {kTransparent}},
    {&F::tkBrightness,      u"tkBrightness",            u"TRzTrackBar",    u"RzGroupBox5",   {8, 38, 150, 28},       {},          nullptr,
     {kPercent[0], kPercent[1], {u"Position", 50}}, {{u"OnChange", u"tkBrightnessChange"}}},
    {&F::edtBrightness,     u"edtBrightness",           u"TRzSpinEdit",    u"RzGroupBox5",   {164, 40, 56, 21},      {},          nullptr,
     {{u"IntegersOnly", true}, {u"Min", 0}, {u"Max", 100}, {u"Value", 50}}},
    {&F::RzLabel11,         u"RzLabel11",               u"TRzLabel",       u"RzGroupBox5",   {8, 72, 100, 14},       {},          u"Contrast",      {kTransparent}},
    {&F::tkContrast,        u"tkContrast",              u"TRzTrackBar",    u"RzGroupBox5",   {8, 88, 150, 28},       {},          nullptr,
     {kPercent[0], kPercent[1], {u"Position", 50}}, {{u"OnChange", u"tkBrightnessChange"}}},
    {&F::edtConstrast,      u"edtConstrast",            u"TRzSpinEdit",    u"RzGroupBox5",   {164, 90, 56, 21},      {},          nullptr,
     {{u"IntegersOnly", true}, {u"Min", 0}, {u"Max", 100}, {u"Value", 50}}},
    {&F::RzBmpButton3,      u"RzBmpButton3",            u"TRzBmpButton",   u"RzGroupBox5",   {8, 118, 66, 26},       {},          u"Reset",
     {kNoFocus}, {{u"OnClick", u"RzBmpButton3Click"}}},
    {&F::RzGroupBox6,       u"RzGroupBox6",             u"TRzGroupBox",    u"tsFilter",      {4, 160, 228, 70},      {},          u""},
    {&F::chkWood,           u"chkWood",                 u"TRzCheckBox",    u"RzGroupBox6",   {8, 20, 200, 17},       {},          u"Black and White",
     {}, {{u"OnClick", u"chkWoodClick"}}},
    {&F::chkInverst,        u"chkInverst",              u"TRzCheckBox",    u"RzGroupBox6",   {8, 44, 200, 17},       {},          u"Negative",
     {}, {{u"OnClick", u"chkInverstClick"}}},
    {&F::pnlFilterButton,   u"pnlFilterButton",         u"TRzPanel",       u"tsFilter",      {4, 236, 228, 30},      {},          u"",  {kNoBorder}},

    // The music page.
    {&F::RzLabel15,         u"RzLabel15",               u"TRzLabel",       u"tsMusicPage",   {8, 8, 200, 14},        {},          u"Music File Name:", {kTransparent}},
    {&F::EdtClipMusic,      u"EdtClipMusic",            u"TRzButtonEdit",  u"tsMusicPage",   {8, 24, 220, 21},       {},          nullptr,
     {{u"Text", u""}, {u"ReadOnly", true}, {u"HideButtonsOnReadOnly", false}},
     {{u"OnButtonClick", u"EdtClipMusicButtonClick"}}},
    {&F::btnRecordMusic,    u"btnRecordMusic",          u"TRzBmpButton",   u"tsMusicPage",   {8, 52, 66, 26},        {},          u"Record",
     {kNoFocus}, {{u"OnClick", u"btnRecordMusicClick"}}},
    {&F::btnEditMusic,      u"btnEditMusic",            u"TRzBmpButton",   u"tsMusicPage",   {80, 52, 66, 26},       {},          u"Edit",
     {kNoFocus}, {{u"OnClick", u"btnEditMusicClick"}}},
    {&F::btnDelMusic,       u"btnDelMusic",             u"TRzBmpButton",   u"tsMusicPage",   {152, 52, 66, 26},      {},          u"Delete",
     {kNoFocus}, {{u"OnClick", u"btnDelMusicClick"}}},
    {&F::RzGroupBox4,       u"RzGroupBox4",             u"TRzGroupBox",    u"tsMusicPage",   {4, 84, 228, 76},       {},          u"Information"},
    {&F::lbNscBegin,        u"lbNscBegin",              u"TRzLabel",       u"RzGroupBox4",   {8, 24, 100, 14},       {},          u"Video Length",  {kTransparent}},
    {&F::lbVideoLength,     u"lbVideoLength",           u"TRzLabel",       u"RzGroupBox4",   {110, 24, 110, 14},     {},          u"00:00:00.00",   {kTransparent}},
    {&F::lbMscLen,          u"lbMscLen",                u"TRzLabel",       u"RzGroupBox4",   {8, 48, 100, 14},       {},          u"Music Length",  {kTransparent}},
    {&F::lbMscLenV,         u"lbMscLenV",               u"TRzLabel",       u"RzGroupBox4",   {110, 48, 110, 14},     {},          u"00:00:00.00",   {kTransparent}},
    {&F::pnlRecord,         u"pnlRecord",               u"TRzPanel",       u"tsMusicPage",   {4, 166, 228, 50},      {},          u"",  {kNoBorder, kHidden}},
    {&F::RzLabel1,          u"RzLabel1",                u"TRzLabel",       u"pnlRecord",     {8, 8, 200, 14},        {},          u"Recording....", {kTransparent}},
    {&F::lbRecordTime,      u"lbRecordTime",            u"TRzLabel",       u"pnlRecord",     {8, 26, 200, 14},       {},          u"00:00:00.00",   {kTransparent}},

    // The picture and its strip: zoom and the moves to the other items.
    {&F::pnlPictureEdit,    u"pnlPictureEdit",          u"TRzPanel",       u"pnlImageWnd",   {0, 30, 609, 548},      alClient,    u"",  {kNoBorder}},
    {&F::Panel1,            u"Panel1",                  u"TRzPanel",       u"pnlPictureEdit", {0, 0, 609, 508},      kAllSides,   u"",
     {kNoBorder}, {{u"OnResize", u"Panel1Resize"}}},
    {&F::RzPanel1,          u"RzPanel1",                u"TRzPanel",       u"Panel1",        {0, 0, 609, 508},       alClient,    u"",  {kNoBorder}},
    {&F::tkZoom,            u"tkZoom",                  u"TRzTrackBar",    u"pnlPictureEdit", {8, 512, 220, 30},     kLeftBottom, nullptr,
     {{u"Min", kZoomSliderMin}, {u"Max", kZoomSliderMax}, {u"Position", 134}}, {{u"OnChange", u"tkZoomChange"}}},
    {&F::BtnPrevious,       u"BtnPrevious",             u"TRzBmpButton",   u"pnlPictureEdit", {470, 514, 66, 28},    kRightBottom, u"Previous",
     {kNoFocus, {u"Tag", -1}}, {{u"OnClick", u"btnPreviousClick"}}},
    {&F::btnNext,           u"btnNext",                 u"TRzBmpButton",   u"pnlPictureEdit", {540, 514, 66, 28},    kRightBottom, u"Next",
     {kNoFocus, {u"Tag", 1}}, {{u"OnClick", u"btnPreviousClick"}}},

    // The menus; "-" makes a separator.
    {&F::pmSave,            u"pmSave",                  u"TPopupMenu"},
    {&F::pmiSaveAndNext,    u"pmiSaveAndNext",          u"TMenuItem",      u"pmSave",        {}, {}, u"Save And Next", {}, {{u"OnClick", u"pmiSaveAndNextClick"}}},
    {&F::pmiSaveAndExit,    u"pmiSaveAndExit",          u"TMenuItem",      u"pmSave",        {}, {}, u"Save And Exit", {}, {{u"OnClick", u"pmiSaveAndExitClick"}}},
    {&F::pmOperate,         u"pmOperate",               u"TPopupMenu"},
    {&F::mniAddText,        u"mniAddText",              u"TMenuItem",      u"pmOperate",     {}, {}, u"Add Text",      {}, {{u"OnClick", u"btnAddTextClick"}}},
    {&F::N1,               u"N1",                      u"TMenuItem",      u"pmOperate",     {}, {}, u"-"},
    {&F::mniDelLayer,       u"mniDelLayer",             u"TMenuItem",      u"pmOperate",     {}, {}, u"Delete",        {}, {{u"OnClick", u"btnDeleteTextClick"}}},
    {&F::mniDelMask,        u"mniDelMask",              u"TMenuItem",      u"pmOperate",     {}, {}, u"Delete Mask",   {}, {{u"OnClick", u"tlbtnDelMaskClick"}}},
    {&F::mniDelFrame,       u"mniDelFrame",             u"TMenuItem",      u"pmOperate",     {}, {}, u"Delete Frame",  {}, {{u"OnClick", u"tlbtnDelFrameClick"}}},
    {&F::N2,               u"N2",                      u"TMenuItem",      u"pmOperate",     {}, {}, u"-"},
    {&F::miMoveUp,          u"miMoveUp",                u"TMenuItem",      u"pmOperate",     {}, {}, u"Bring to Front", {}, {{u"OnClick", u"miMoveUpClick"}}},
    {&F::miMoveDown,        u"miMoveDown",              u"TMenuItem",      u"pmOperate",     {}, {}, u"Send to Back",  {}, {{u"OnClick", u"miMoveDownClick"}}},
    {&F::pmAddText,         u"pmAddText",               u"TPopupMenu"},
    {&F::miAddFilename,     u"miAddFilename",           u"TMenuItem",      u"pmAddText",     {}, {}, u"Add file name", {}, {{u"OnClick", u"miAddFilenameClick"}}},
    {&F::miAddSlidename,    u"miAddSlidename",          u"TMenuItem",      u"pmAddText",     {}, {}, u"Add slide name", {}, {{u"OnClick", u"miAddSlidenameClick"}}},
    {&F::mi_Addordernumber, u"mi_Addordernumber",       u"TMenuItem",      u"pmAddText",     {}, {}, u"Add slide number", {}, {{u"OnClick", u"mi_AddordernumberClick"}}},
    {&F::mi_TakeTime,       u"mi_TakeTime",             u"TMenuItem",      u"pmAddText",     {}, {}, u"Add photo taken time", {}, {{u"OnClick", u"mi_TakeTimeClick"}}},
    {&F::N3,               u"N3",                      u"TMenuItem",      u"pmAddText",     {}, {}, u"-"},
    {&F::miAddfilenameAll,  u"miAddfilenameAll",        u"TMenuItem",      u"pmAddText",     {}, {}, u"Add file name to all", {}, {{u"OnClick", u"AddfilenameAllClick"}}},
    {&F::miAddSlidenameAll, u"miAddSlidenameAll",       u"TMenuItem",      u"pmAddText",     {}, {}, u"Add slide name to all", {}, {{u"OnClick", u"miAddSlidenameAllClick"}}},
    {&F::mi_Addordernumberforall, u"mi_Addordernumberforall", u"TMenuItem", u"pmAddText",    {}, {}, u"Add slide number to all", {}, {{u"OnClick", u"mi_AddordernumberforallClick"}}},
    {&F::mi_AllTakeTime,    u"mi_AllTakeTime",          u"TMenuItem",      u"pmAddText",     {}, {}, u"Add photo taken time to all", {}, {{u"OnClick", u"mi_AllTakeTimeClick"}}},
    {&F::pm1,               u"pm1",                     u"TPopupMenu"},
    {&F::mi_Deletefilenameforall, u"mi_Deletefilenameforall", u"TMenuItem", u"pm1",          {}, {}, u"Delete file name for all", {}, {{u"OnClick", u"mi_DeletefilenameforallClick"}}},
    {&F::mi_Deleteslidenameforall, u"mi_Deleteslidenameforall", u"TMenuItem", u"pm1",        {}, {}, u"Delete slide name for all", {}, {{u"OnClick", u"mi_DeleteslidenameforallClick"}}},
    {&F::mi_Deleteslidenumberforall, u"mi_Deleteslidenumberforall", u"TMenuItem", u"pm1",    {}, {}, u"Delete slide number for all", {}, {{u"OnClick", u"mi_DeleteslidenumberforallClick"}}},
    {&F::mi_DeleteTakeTimeForAll, u"mi_DeleteTakeTimeForAll", u"TMenuItem", u"pm1",          {}, {}, u"Delete photo taken time For all", {}, {{u"OnClick", u"mi_DeleteTakeTimeForAllClick"}}},

    {&F::dlgSelectImage,    u"dlgSelectImage",          u"TOpenDialog"},
    {&F::dlgOpenMusic,      u"dlgOpenMusic",            u"TOpenDialog"},
    {&F::tmRecord,          u"tmRecord",                u"TTimer",         u"",              {}, {}, nullptr,
     {{u"Enabled", false}, {u"Interval", 100}}, {{u"OnTimer", u"tmRecordTimer"}}},
};

// Joins the handler names used in the rows to the form's methods. Each name a row binds must be
// listed here; the order does not matter. Several names serve more than one component:
// btnPreviousClick is bound to both Previous and Next, which differ by their Tag of -1 and 1;
// btnPicEditClick to the home page labels, told apart by tags 1, 2, 3, 5 and 6; btnDeleteTextClick
// to Delete on the text page, on the clip art page and in the right-click menu. Changing such a
// method changes all its users.
const TFormHandler kHandlers[] = {
    {u"FormShow",                        Handler(&F::FormShow)},
    {u"FormCloseQuery",                  Handler(&F::FormCloseQuery)},
    {u"FormDestroy",                     Handler(&F::FormDestroy)},
    {u"btnSaveClick",                    Handler(&F::btnSaveClick)},
    {u"btnRestoreClick",                 Handler(&F::btnRestoreClick)},
    {u"btnHomePageClick",                Handler(&F::btnHomePageClick)},
    {u"btnPicEditClick",                 Handler(&F::btnPicEditClick)},
    {u"btnBoldClick",                    Handler(&F::btnBoldClick)},
    {u"seFontTransChange",               Handler(&F::seFontTransChange)},
    {u"btnTextAdvanceClick",             Handler(&F::btnTextAdvanceClick)},
    {u"btnAddTextClick",                 Handler(&F::btnAddTextClick)},
    {u"btnDeleteTextClick",              Handler(&F::btnDeleteTextClick)},
    {u"RzBmpButton2Click",               Handler(&F::RzBmpButton2Click)},
    {u"mbtnDeleteTextClick",             Handler(&F::mbtnDeleteTextClick)},
    {u"cmbClipsTypeChange",              Handler(&F::cmbClipsTypeChange)},
    {u"btnAddClipClick",                 Handler(&F::btnAddClipClick)},
    {u"btnOtherClipClick",               Handler(&F::btnOtherClipClick)},
    {u"lblResourceLinkClick",            Handler(&F::lblResourceLinkClick)},
    {u"cbMaskTypeChange",                Handler(&F::cbMaskTypeChange)},
    {u"btnSetMaskClick",                 Handler(&F::btnSetMaskClick)},
    {u"tlbtnDelMaskClick",               Handler(&F::tlbtnDelMaskClick)},
    {u"cbFrameTypeChange",               Handler(&F::cbFrameTypeChange)},
    {u"btnSetFrameClick",                Handler(&F::btnSetFrameClick)},
    {u"tlbtnDelFrameClick",              Handler(&F::tlbtnDelFrameClick)},
    {u"cboRatioChange",                  Handler(&F::cboRatioChange)},
    {u"btnCutOkClick",                   Handler(&F::btnCutOkClick)},
    {u"btnCutCancelClick",               Handler(&F::btnCutCancelClick)},
    {u"tkBrightnessChange",              Handler(&F::tkBrightnessChange)},
    {u"RzBmpButton3Click",               Handler(&F::RzBmpButton3Click)},
    {u"chkWoodClick",                    Handler(&F::chkWoodClick)},
    {u"chkInverstClick",                 Handler(&F::chkInverstClick)},
    {u"EdtClipMusicButtonClick",         Handler(&F::EdtClipMusicButtonClick)},
    {u"btnRecordMusicClick",             Handler(&F::btnRecordMusicClick)},
    {u"btnEditMusicClick",               Handler(&F::btnEditMusicClick)},
    {u"btnDelMusicClick",                Handler(&F::btnDelMusicClick)},
    {u"Panel1Resize",                    Handler(&F::Panel1Resize)},
    {u"tkZoomChange",                    Handler(&F::tkZoomChange)},
    {u"btnPreviousClick",                Handler(&F::btnPreviousClick)},
    {u"pmiSaveAndNextClick",             Handler(&F::pmiSaveAndNextClick)},
    {u"pmiSaveAndExitClick",             Handler(&F::pmiSaveAndExitClick)},
    {u"miMoveUpClick",                   Handler(&F::miMoveUpClick)},
    {u"miMoveDownClick",                 Handler(&F::miMoveDownClick)},
    {u"miAddFilenameClick",              Handler(&F::miAddFilenameClick)},
    {u"miAddSlidenameClick",             Handler(&F::miAddSlidenameClick)},
    {u"mi_AddordernumberClick",          Handler(&F::mi_AddordernumberClick)},
    {u"mi_TakeTimeClick",                Handler(&F::mi_TakeTimeClick)},
    {u"AddfilenameAllClick",             Handler(&F::AddfilenameAllClick)},
    {u"miAddSlidenameAllClick",          Handler(&F::miAddSlidenameAllClick)},
    {u"mi_AddordernumberforallClick",    Handler(&F::mi_AddordernumberforallClick)},
    {u"mi_AllTakeTimeClick",             Handler(&F::mi_AllTakeTimeClick)},
    {u"mi_DeletefilenameforallClick",    Handler(&F::mi_DeletefilenameforallClick)},
    {u"mi_DeleteslidenameforallClick",   Handler(&F::mi_DeleteslidenameforallClick)},
    {u"mi_DeleteslidenumberforallClick", Handler(&F::mi_DeleteslidenumberforallClick)},
    {u"mi_DeleteTakeTimeForAllClick",    Handler(&F::mi_DeleteTakeTimeForAllClick)},
    {u"tmRecordTimer",                   Handler(&F::tmRecordTimer)},
};
// clang-format on

} // namespace

// Collects the rows in one list and makes a single BuildForm call at the end. The order of the
// three runs matters: the first makes the column, the tab sheets and the clip art page, the second
// fills two of those sheets, and the third adds the other pages, the picture area, the menus, the
// dialogs and the timer. Methods that use the components, such as fillFontsAndResourceTypes or
// EnableTextControls, can run only after this.
void BuildPictureEditerForm(TfrmPictureEditer& form)
{
    // The rows in the order the components are made, which is their order on their parents.
    std::vector<TFormRow> rows(std::begin(kRowsBeforeResourcePages), std::end(kRowsBeforeResourcePages));
    // Goes through the table in its order, mask first and then frame. Their sheets already have
    // rows in the first run, so this order does not set the order of the sheets in pcText. Another
    // page of the same layout needs an entry in the table, a sheet row with the matching Tag, and
    // its handlers in kHandlers.
    for (const ResourcePage& page : kResourcePages) {
        // A named vector, because both ends of one and the same container are needed below; two
        // separate calls would give iterators into two different vectors.
        std::vector<TFormRow> page_rows = ResourcePageRows(page);
        // The rows are moved, not copied, as they hold property and event lists of their own.
        // page_rows is left with emptied rows and goes away at the end of the pass, so it must not
        // be read after this line.
        rows.insert(rows.end(), std::make_move_iterator(page_rows.begin()), std::make_move_iterator(page_rows.end()));
    }
    // Copied, because the table is constant and stays as it is for the next form. Its menu items
    // name their menu as parent, and within a menu their row order is the order the user sees,
    // separators included. The four crop fields are told apart by Tag: 1 top, 2 bottom, 3 left and
    // 4 right, each with a range of 0 to 2000.
    rows.insert(rows.end(), std::begin(kRowsAfterResourcePages), std::end(kRowsAfterResourcePages));
    // One call takes all rows, because names reach across the runs: the mask rows name tsMasks
    // from the first run as parent, and pnlPictureEdit in the third names pnlImageWnd from the
    // first. One reference even points forward: pcText gives tsHomePage as its ActivePage, though
    // that sheet's row comes after it. SlideEditorClasses supplies the classes that the rows name
    // as text.
    BuildForm(form, SlideEditorClasses(), rows, kHandlers);
}
