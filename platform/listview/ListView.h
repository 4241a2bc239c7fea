// The "SysListView32" class: items with texts, images, states and an application value (lParam), shown in
// four layouts: icons in a grid (LVS_ICON, the cell set by LVM_SETICONSPACING), small icons in rows, a list in
// columns, and a report with a "SysHeader32" header. Drawn through the canvas on the window's retained surface;
// scrolling uses the window's scroll bars.
//
// Texts are UTF-16. An item whose text is LPSTR_TEXTCALLBACKW or image I_IMAGECALLBACK is asked for them
// (LVN_GETDISPINFOW) only while it is painted, that is only when it is visible. The parent hears, by WM_NOTIFY:
// LVN_ITEMCHANGING (non-zero refuses the change) and LVN_ITEMCHANGED around every state change the user or a
// message makes, LVN_INSERTITEM, LVN_DELETEITEM, LVN_DELETEALLITEMS (non-zero: no LVN_DELETEITEM each),
// LVN_BEGINLABELEDITW (the edit exists, hidden, for LVM_GETEDITCONTROL; non-zero refuses) and LVN_ENDLABELEDITW
// (pszText NULL when cancelled; TRUE keeps the text), LVN_COLUMNCLICK, LVN_BEGINDRAG, LVN_GETINFOTIPW, NM_CLICK,
// NM_RCLICK, NM_DBLCLK, NM_CUSTOMDRAW, and the header's notifications, which pass through the list view (it is the
// header's parent).
//
// Custom draw: each paint asks CDDS_PREERASE (CDRF_SKIPDEFAULT: no background; CDRF_NOTIFYPOSTERASE: asks
// CDDS_POSTERASE after it) and CDDS_PREPAINT (CDRF_SKIPDEFAULT: nothing more; CDRF_NOTIFYITEMDRAW: each visible
// item is asked CDDS_ITEMPREPAINT; CDRF_NOTIFYPOSTPAINT: CDDS_POSTPAINT at the end). An item's answer may skip
// its drawing, take the DC's font and the record's colours (CDRF_NEWFONT), ask each report column
// (CDRF_NOTIFYSUBITEMDRAW: CDDS_ITEMPREPAINT | CDDS_SUBITEM, sub-items from 1), and ask CDDS_ITEMPOSTERASE and
// CDDS_ITEMPOSTPAINT after the item is drawn.
//
// Owner draw (LVS_OWNERDRAWFIXED, report layout): the parent draws each visible row on WM_DRAWITEM (ODT_LISTVIEW,
// the whole row, ODS_SELECTED and ODS_FOCUS) and may set the row height on WM_MEASUREITEM, asked when the font
// is set.
//
// Owner-data mode (LVS_OWNERDATA) is not carried: no caller sets it. GUI thread only; other threads reach the
// control by SendMessageW.
#pragma once

#include <platform/listview/Header.h>
#include <platform/win32/ComboBox.h> // the owner-draw records

constexpr char16_t WC_LISTVIEWW[] = u"SysListView32";

constexpr DWORD LVS_ICON = 0x0000;
constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SMALLICON = 0x0002;
constexpr DWORD LVS_LIST = 0x0003;
constexpr DWORD LVS_TYPEMASK = 0x0003;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr DWORD LVS_SHAREIMAGELISTS = 0x0040;
constexpr DWORD LVS_NOLABELWRAP = 0x0080;
constexpr DWORD LVS_AUTOARRANGE = 0x0100;
constexpr DWORD LVS_EDITLABELS = 0x0200;
constexpr DWORD LVS_OWNERDRAWFIXED = 0x0400;
constexpr UINT ODT_LISTVIEW = 102;
constexpr DWORD LVS_ALIGNTOP = 0x0000;
constexpr DWORD LVS_ALIGNLEFT = 0x0800;
constexpr DWORD LVS_OWNERDATA = 0x1000;
constexpr DWORD LVS_NOSCROLL = 0x2000;
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
constexpr DWORD LVS_NOSORTHEADER = 0x8000;

constexpr DWORD LVS_EX_GRIDLINES = 0x00000001;
constexpr DWORD LVS_EX_SUBITEMIMAGES = 0x00000002;
constexpr DWORD LVS_EX_CHECKBOXES = 0x00000004;
constexpr DWORD LVS_EX_TRACKSELECT = 0x00000008;
constexpr DWORD LVS_EX_HEADERDRAGDROP = 0x00000010;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x00000020;
constexpr DWORD LVS_EX_ONECLICKACTIVATE = 0x00000040;
constexpr DWORD LVS_EX_TWOCLICKACTIVATE = 0x00000080;
constexpr DWORD LVS_EX_FLATSB = 0x00000100;
constexpr DWORD LVS_EX_INFOTIP = 0x00000400;
constexpr DWORD LVS_EX_UNDERLINEHOT = 0x00000800;
constexpr DWORD LVS_EX_UNDERLINECOLD = 0x00001000;
constexpr DWORD LVS_EX_MULTIWORKAREAS = 0x00002000;
constexpr DWORD LVS_EX_LABELTIP = 0x00004000;
constexpr DWORD LVS_EX_BORDERSELECT = 0x00008000;
constexpr DWORD LVS_EX_DOUBLEBUFFER = 0x00010000;
constexpr DWORD LVS_EX_HIDELABELS = 0x00020000;

constexpr UINT LVM_FIRST = 0x1000;
constexpr UINT LVM_SETBKCOLOR = LVM_FIRST + 1;
constexpr UINT LVM_GETIMAGELIST = LVM_FIRST + 2;
constexpr UINT LVM_SETIMAGELIST = LVM_FIRST + 3;
constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;
constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;
constexpr UINT LVM_GETITEMRECT = LVM_FIRST + 14;
constexpr UINT LVM_GETITEMPOSITION = LVM_FIRST + 16;
constexpr UINT LVM_HITTEST = LVM_FIRST + 18;
constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;
constexpr UINT LVM_SCROLL = LVM_FIRST + 20;
constexpr UINT LVM_REDRAWITEMS = LVM_FIRST + 21;
constexpr UINT LVM_ARRANGE = LVM_FIRST + 22;
constexpr UINT LVM_GETEDITCONTROL = LVM_FIRST + 24;
constexpr UINT LVM_DELETECOLUMN = LVM_FIRST + 28;
constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
constexpr UINT LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;
constexpr UINT LVM_GETHEADER = LVM_FIRST + 31;
constexpr UINT LVM_GETTEXTCOLOR = LVM_FIRST + 35;
constexpr UINT LVM_SETTEXTCOLOR = LVM_FIRST + 36;
constexpr UINT LVM_GETTEXTBKCOLOR = LVM_FIRST + 37;
constexpr UINT LVM_SETTEXTBKCOLOR = LVM_FIRST + 38;
constexpr UINT LVM_GETTOPINDEX = LVM_FIRST + 39;
constexpr UINT LVM_GETCOUNTPERPAGE = LVM_FIRST + 40;
constexpr UINT LVM_GETORIGIN = LVM_FIRST + 41;
constexpr UINT LVM_UPDATE = LVM_FIRST + 42;
constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;
constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44;
constexpr UINT LVM_SETITEMCOUNT = LVM_FIRST + 47;
constexpr UINT LVM_SORTITEMS = LVM_FIRST + 48;
constexpr UINT LVM_GETSELECTEDCOUNT = LVM_FIRST + 50;
constexpr UINT LVM_GETITEMSPACING = LVM_FIRST + 51;
constexpr UINT LVM_SETICONSPACING = LVM_FIRST + 53;
constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;
constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;
constexpr UINT LVM_SUBITEMHITTEST = LVM_FIRST + 57;
constexpr UINT LVM_SETCOLUMNORDERARRAY = LVM_FIRST + 58;
constexpr UINT LVM_GETCOLUMNORDERARRAY = LVM_FIRST + 59;
constexpr UINT LVM_SETWORKAREAS = LVM_FIRST + 65;
constexpr UINT LVM_GETWORKAREAS = LVM_FIRST + 70;
constexpr UINT LVM_SETHOVERTIME = LVM_FIRST + 71;
constexpr UINT LVM_GETHOVERTIME = LVM_FIRST + 72;
constexpr UINT LVM_GETNUMBEROFWORKAREAS = LVM_FIRST + 73;
constexpr UINT LVM_GETITEMW = LVM_FIRST + 75;
constexpr UINT LVM_SETITEMW = LVM_FIRST + 76;
constexpr UINT LVM_INSERTITEMW = LVM_FIRST + 77;
constexpr UINT LVM_FINDITEMW = LVM_FIRST + 83;
constexpr UINT LVM_GETCOLUMNW = LVM_FIRST + 95;
constexpr UINT LVM_SETCOLUMNW = LVM_FIRST + 96;
constexpr UINT LVM_INSERTCOLUMNW = LVM_FIRST + 97;
constexpr UINT LVM_GETITEMTEXTW = LVM_FIRST + 115;
constexpr UINT LVM_SETITEMTEXTW = LVM_FIRST + 116;
constexpr UINT LVM_EDITLABELW = LVM_FIRST + 118;
constexpr UINT LVM_INSERTGROUP = LVM_FIRST + 145;
constexpr UINT LVM_GETGROUPCOUNT = LVM_FIRST + 152;
constexpr UINT LVM_GETGROUPINFOBYINDEX = LVM_FIRST + 153;
constexpr UINT LVM_REMOVEGROUP = LVM_FIRST + 150;
constexpr UINT LVM_ENABLEGROUPVIEW = LVM_FIRST + 157;
constexpr UINT LVM_REMOVEALLGROUPS = LVM_FIRST + 160;
constexpr UINT LVM_HASGROUP = LVM_FIRST + 161;
constexpr UINT LVM_SETINSERTMARK = LVM_FIRST + 166;
constexpr UINT LVM_GETINSERTMARK = LVM_FIRST + 167;
constexpr UINT LVM_INSERTMARKHITTEST = LVM_FIRST + 168;
constexpr UINT LVM_GETINSERTMARKRECT = LVM_FIRST + 169;
constexpr UINT LVM_SETINSERTMARKCOLOR = LVM_FIRST + 170;
constexpr UINT LVM_GETINSERTMARKCOLOR = LVM_FIRST + 171;
constexpr UINT LVM_GETOUTLINECOLOR = LVM_FIRST + 176;
constexpr UINT LVM_SETOUTLINECOLOR = LVM_FIRST + 177;

// LVM_SETIMAGELIST / LVM_GETIMAGELIST.
constexpr WPARAM LVSIL_NORMAL = 0;
constexpr WPARAM LVSIL_SMALL = 1;
constexpr WPARAM LVSIL_STATE = 2;

constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_IMAGE = 0x0002;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;
constexpr UINT LVIF_INDENT = 0x0010;
constexpr UINT LVIF_GROUPID = 0x0100;

constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVIS_CUT = 0x0004;
constexpr UINT LVIS_DROPHILITED = 0x0008;
constexpr UINT LVIS_ACTIVATING = 0x0020;
constexpr UINT LVIS_OVERLAYMASK = 0x0F00;
constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT index)
{
    return index << 12;
}

constexpr int I_IMAGECALLBACK = -1;
constexpr int I_GROUPIDNONE = -2;
inline const LPWSTR LPSTR_TEXTCALLBACKW = reinterpret_cast<LPWSTR>(static_cast<intptr_t>(-1));

constexpr UINT LVNI_ALL = 0x0000;
constexpr UINT LVNI_FOCUSED = 0x0001;
constexpr UINT LVNI_SELECTED = 0x0002;
constexpr UINT LVNI_CUT = 0x0004;
constexpr UINT LVNI_DROPHILITED = 0x0008;
constexpr UINT LVNI_ABOVE = 0x0100;
constexpr UINT LVNI_BELOW = 0x0200;
constexpr UINT LVNI_TOLEFT = 0x0400;
constexpr UINT LVNI_TORIGHT = 0x0800;

constexpr UINT LVFI_PARAM = 0x0001;
constexpr UINT LVFI_STRING = 0x0002;
constexpr UINT LVFI_PARTIAL = 0x0008;
constexpr UINT LVFI_WRAP = 0x0020;
constexpr UINT LVFI_NEARESTXY = 0x0040;

constexpr int LVIR_BOUNDS = 0;
constexpr int LVIR_ICON = 1;
constexpr int LVIR_LABEL = 2;
constexpr int LVIR_SELECTBOUNDS = 3;

constexpr UINT LVHT_NOWHERE = 0x0001;
constexpr UINT LVHT_ONITEMICON = 0x0002;
constexpr UINT LVHT_ONITEMLABEL = 0x0004;
constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;
constexpr UINT LVHT_ABOVE = 0x0008;
constexpr UINT LVHT_BELOW = 0x0010;
constexpr UINT LVHT_TORIGHT = 0x0020;
constexpr UINT LVHT_TOLEFT = 0x0040;

constexpr WPARAM LVA_DEFAULT = 0x0000;
constexpr WPARAM LVA_ALIGNLEFT = 0x0001;
constexpr WPARAM LVA_ALIGNTOP = 0x0002;
constexpr WPARAM LVA_ALIGNRIGHT = 0x0003;
constexpr WPARAM LVA_ALIGNBOTTOM = 0x0004;
constexpr WPARAM LVA_SNAPTOGRID = 0x0005;

constexpr int LVSCW_AUTOSIZE = -1;
constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;

constexpr UINT LVCF_FMT = 0x0001;
constexpr UINT LVCF_WIDTH = 0x0002;
constexpr UINT LVCF_TEXT = 0x0004;
constexpr UINT LVCF_SUBITEM = 0x0008;
constexpr UINT LVCF_IMAGE = 0x0010;
constexpr UINT LVCF_ORDER = 0x0020;

constexpr int LVCFMT_LEFT = 0x0000;
constexpr int LVCFMT_RIGHT = 0x0001;
constexpr int LVCFMT_CENTER = 0x0002;
constexpr int LVCFMT_JUSTIFYMASK = 0x0003;
constexpr int LVCFMT_IMAGE = 0x0800;
constexpr int LVCFMT_BITMAP_ON_RIGHT = 0x1000;
constexpr int LVCFMT_COL_HAS_IMAGES = 0x8000;

constexpr DWORD LVIM_AFTER = 0x00000001;

constexpr UINT LVGF_HEADER = 0x0001;
constexpr UINT LVGF_FOOTER = 0x0002;
constexpr UINT LVGF_STATE = 0x0004;
constexpr UINT LVGF_ALIGN = 0x0008;
constexpr UINT LVGF_GROUPID = 0x0010;
constexpr UINT LVGA_HEADER_LEFT = 0x0001;
constexpr UINT LVGA_HEADER_CENTER = 0x0002;
constexpr UINT LVGA_HEADER_RIGHT = 0x0004;
constexpr UINT LVGA_FOOTER_LEFT = 0x0008;
constexpr UINT LVGA_FOOTER_CENTER = 0x0010;
constexpr UINT LVGA_FOOTER_RIGHT = 0x0020;

constexpr UINT LVN_FIRST = 0u - 100u;
constexpr UINT LVN_ITEMCHANGING = LVN_FIRST - 0;
constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
constexpr UINT LVN_INSERTITEM = LVN_FIRST - 2;
constexpr UINT LVN_DELETEITEM = LVN_FIRST - 3;
constexpr UINT LVN_DELETEALLITEMS = LVN_FIRST - 4;
constexpr UINT LVN_COLUMNCLICK = LVN_FIRST - 8;
constexpr UINT LVN_BEGINDRAG = LVN_FIRST - 9;
constexpr UINT LVN_BEGINRDRAG = LVN_FIRST - 11;
constexpr UINT LVN_ODCACHEHINT = LVN_FIRST - 13;
constexpr UINT LVN_ITEMACTIVATE = LVN_FIRST - 14;
constexpr UINT LVN_ODSTATECHANGED = LVN_FIRST - 15;
constexpr UINT LVN_KEYDOWN = LVN_FIRST - 55;
constexpr UINT LVN_GETINFOTIPW = LVN_FIRST - 58;
constexpr UINT LVN_BEGINLABELEDITW = LVN_FIRST - 75;
constexpr UINT LVN_ENDLABELEDITW = LVN_FIRST - 76;
constexpr UINT LVN_GETDISPINFOW = LVN_FIRST - 77;
constexpr UINT LVN_ODFINDITEMW = LVN_FIRST - 79;

struct LVITEMW {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
    int iGroupId;
    UINT cColumns;
    UINT* puColumns;
};

struct LVCOLUMNW {
    UINT mask;
    int fmt;
    int cx;
    LPWSTR pszText;
    int cchTextMax;
    int iSubItem;
    int iImage;
    int iOrder;
};

struct LVFINDINFOW {
    UINT flags;
    LPCWSTR psz;
    LPARAM lParam;
    POINT pt;
    UINT vkDirection;
};

struct LVHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
    int iSubItem;
};

struct LVINSERTMARK {
    UINT cbSize;
    DWORD dwFlags;
    int iItem;
    DWORD dwReserved;
};
static_assert(sizeof(LVINSERTMARK) == 16);

struct LVGROUP {
    UINT cbSize;
    UINT mask;
    LPWSTR pszHeader;
    int cchHeader;
    LPWSTR pszFooter;
    int cchFooter;
    int iGroupId;
    UINT stateMask;
    UINT state;
    UINT uAlign;
};

struct NMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};

struct NMLVDISPINFOW {
    NMHDR hdr;
    LVITEMW item;
};

struct NMLVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText;
    COLORREF clrTextBk;
    int iSubItem;
};

struct NMLVGETINFOTIPW {
    NMHDR hdr;
    DWORD dwFlags;
    LPWSTR pszText;
    int cchTextMax;
    int iItem;
    int iSubItem;
    LPARAM lParam;
};

// LVM_SORTITEMS: the two items' lParam values and the caller's value; negative, zero or positive.
typedef int (*PFNLVCOMPARE)(LPARAM first, LPARAM second, LPARAM sort);
