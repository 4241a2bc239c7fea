// The records the designer and its host exchange, the item kinds and the notifications. Pointer-free records
// keep their stored sizes to the byte.
#pragma once

#include <platform/win32/Types.h>

#include <cstddef>
#include <cstdint>

// Passed by value to CreateMenuDesigner; it holds two window handles, so it has its natural size.
struct MenuDesignerCreateRec {
    HWND NotifyWindow;
    HWND ParentWindow; // NULL: a pop-up window
    int32_t Left;
    int32_t Top;
    int32_t Right;
    int32_t Bottom;
    int32_t PageBuilder; // non-zero: make the page builder instead of a window
};

// The item record of notifications 2030 and 2037 and of PDGetCurrentLayerType.
struct MenuItemRec {
    uint8_t Reserved[4];
    WCHAR Path[260];     // path or text
    int32_t ContentType; // 1 text, 2 picture
    int32_t Kind;
    int32_t SecondKind;
    int32_t FrameNumber;
    int32_t Width;
    int32_t Height;
    int32_t HostItem;
    int32_t X;
    int32_t Y;
};
static_assert(sizeof(MenuItemRec) == 560);
static_assert(offsetof(MenuItemRec, Path) == 4 && offsetof(MenuItemRec, ContentType) == 524);
static_assert(offsetof(MenuItemRec, Kind) == 528 && offsetof(MenuItemRec, FrameNumber) == 536);
static_assert(offsetof(MenuItemRec, HostItem) == 548 && offsetof(MenuItemRec, Y) == 556);

// The picture record EditImage and PDAddShowFrame take by value.
struct MenuImageRec {
    uint8_t Reserved[4];
    WCHAR Path[260];
    int32_t Kind;
    int32_t SecondKind;
    int32_t FrameNumber;
    int32_t Width; // 0: the picture's own size
    int32_t Height;
    int32_t X;
    int32_t Y;
};
static_assert(sizeof(MenuImageRec) == 552);
static_assert(offsetof(MenuImageRec, Kind) == 524 && offsetof(MenuImageRec, Width) == 536);
static_assert(offsetof(MenuImageRec, Y) == 548);

// A text item as the host reads and writes it.
struct MenuTextRec {
    uint8_t Reserved[4];
    WCHAR Text[512];
    WCHAR FontName[100];
    int32_t FontSize;
    uint32_t Color;
    int32_t Bold;
    int32_t Italic;
    int32_t Underline;
    int32_t Strikeout;
    int32_t ShadowOn;
    uint32_t ShadowColor;
    int32_t ShadowOpacity;
    int32_t ShadowSoftness;
    int32_t ShadowOffsetX;
    int32_t ShadowOffsetY;
    int32_t GlowOn;
    uint32_t GlowColor;
    int32_t GlowStrength;
    int32_t Kind;
    int32_t SecondKind;
    int32_t FrameNumber;
    int32_t Width;
    int32_t Height;
    int32_t X;
    int32_t Y;
};
static_assert(sizeof(MenuTextRec) == 1316);
static_assert(offsetof(MenuTextRec, Text) == 4 && offsetof(MenuTextRec, FontName) == 1028);
static_assert(offsetof(MenuTextRec, FontSize) == 1228 && offsetof(MenuTextRec, Strikeout) == 1248);
static_assert(offsetof(MenuTextRec, ShadowOn) == 1252 && offsetof(MenuTextRec, ShadowOffsetY) == 1272);
static_assert(offsetof(MenuTextRec, GlowOn) == 1276 && offsetof(MenuTextRec, GlowStrength) == 1284);
static_assert(offsetof(MenuTextRec, Kind) == 1288 && offsetof(MenuTextRec, Width) == 1300);
static_assert(offsetof(MenuTextRec, Y) == 1312);

// The kinds of designer items; other values are free pictures and texts.
enum MenuItemKind : int32_t {
    kKindPlayButton = 93,
    kKindBackground = 94,
    kKindNextButton = 95,
    kKindPreviousButton = 96,
    kKindFrameName = 97,
    kKindFrame = 98,
    kKindFrameLabel = 99,
};

// The second kind of a template's own texts. The designer draws by second kind, so a title laid over a frame
// or a button (93 to 96) shows over it, as on the page the builder makes.
constexpr int32_t kTemplateTextOrder = kKindFrameName;

constexpr int32_t kContentText = 1;
constexpr int32_t kContentPicture = 2;

inline bool IsButtonKind(int kind)
{
    return kind == kKindPlayButton || kind == kKindNextButton || kind == kKindPreviousButton;
}

// Notifications to the host window (message numbers).
enum MenuNotification : UINT {
    MDN_ITEMCHANGED = 2025,
    MDN_ITEMMOVED = 2026,
    MDN_ITEMDELETED = 2027,
    MDN_ITEMRESIZED = 2028,
    MDN_EDITPICTURE = 2029,
    MDN_ADDITEM = 2030,
    MDN_REFUSED = 2031,
    MDN_MULTISELECT = 2032,
    MDN_TEMPLATESAVED = 2033,
    MDN_CANCOPY = 2035,
    MDN_COPYSTATE = 2036,
    MDN_ADDFRAME = 2037,
    MDN_TEXTCOMMITTED = 2039,
    MDN_LAYERDELETED = 2040,
    MDN_CLICKED = 2041,
    MDN_FONTSIZE = 2042,
    MDN_DROPITEM = 2043,
    MDN_EDITSTART = 2044,
    MDN_EDITNOTHING = 2046,
    MDN_PRESSED = 2047,
};

// Status codes of MDN_REFUSED.
enum MenuRefusal : LPARAM {
    kRefuseOverlap = 0,
    kRefuseButtonDelete = 1,
    kRefuseLastFrame = 2,
    kRefuseTemplateOpen = 3,
    kRefuseOutside = 4,
    kRefuseOverlapPlacing = 5,
    kRefuseOutsidePlacing = 6,
};

// The page every template is laid out on.
constexpr int kPageWidth = 768;
constexpr int kPageHeight = 576;
