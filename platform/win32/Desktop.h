// The desktop services behind one backend: the file, colour and folder dialogs, opening documents and
// addresses, the beep, and the choice made in a popup menu (for the VCL). The Qt bridge installs Qt's
// non-native dialogs, QDesktopServices and QMenu on the GUI thread; tests install a script (the GUI test kit's
// ScriptedDesktop). Without a backend every dialog is cancelled, nothing opens and the beep is silent.
#pragma once

#include <platform/win32/Window.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct OPENFILENAMEW {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCWSTR lpstrFilter;
    LPWSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPWSTR lpstrFile;
    DWORD nMaxFile;
    LPWSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCWSTR lpstrInitialDir;
    LPCWSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCWSTR lpstrDefExt;
    LPARAM lCustData;
    void* lpfnHook;
    LPCWSTR lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
};

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

struct CHOOSECOLORW {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;
    COLORREF* lpCustColors;
    DWORD Flags;
    LPARAM lCustData;
    void* lpfnHook;
    LPCWSTR lpTemplateName;
};
constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;

struct ITEMIDLIST;
typedef ITEMIDLIST* PIDLIST_ABSOLUTE;
typedef const ITEMIDLIST* PCIDLIST_ABSOLUTE;
// The folder picker's callback: told BFFM_INITIALIZED (with BROWSEINFOW::lParam as `data`) before the picker
// shows, it may send `hwnd` BFFM_SETSELECTIONW (wParam TRUE, lParam a UTF-16 path) to open the picker there.
typedef int (*BFFCALLBACK)(HWND hwnd, UINT message, LPARAM lParam, LPARAM data);
constexpr UINT BFFM_INITIALIZED = 1;
constexpr UINT BFFM_SETSELECTIONW = WM_USER + 103;
struct BROWSEINFOW {
    HWND hwndOwner;
    PCIDLIST_ABSOLUTE pidlRoot;
    LPWSTR pszDisplayName;
    LPCWSTR lpszTitle;
    UINT ulFlags;
    BFFCALLBACK lpfn;
    LPARAM lParam;
    int iImage;
};

struct SHELLEXECUTEINFOW {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCWSTR lpVerb;
    LPCWSTR lpFile;
    LPCWSTR lpParameters;
    LPCWSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    void* lpIDList;
    LPCWSTR lpClass;
    HKEY hkeyClass;
    DWORD dwHotKey;
    HANDLE hIconOrMonitor;
    HANDLE hProcess;
};

constexpr UINT MB_OK_BEEP = 0x00000000;
constexpr UINT SE_ERR_NOASSOC = 31;

extern "C" {
// The backend's dialog. The chosen file goes to lpstrFile (with several chosen under OFN_ALLOWMULTISELECT:
// the folder, then each name, each ended by a 0 and the list by a second 0); a name without an extension gets
// lpstrDefExt. FALSE when cancelled (CommDlgExtendedError 0) or when lpstrFile is too small
// (FNERR_BUFFERTOOSMALL). Blocks, delivering messages, on the GUI thread.
TOVARI_EXPORT BOOL GetOpenFileNameW(OPENFILENAMEW* request);
TOVARI_EXPORT BOOL GetSaveFileNameW(OPENFILENAMEW* request);
TOVARI_EXPORT DWORD CommDlgExtendedError();
// rgbResult in and out (with CC_RGBINIT), the 16 custom colours in and out.
TOVARI_EXPORT BOOL ChooseColorW(CHOOSECOLORW* request);
// A folder list the caller frees with CoTaskMemFree, read by SHGetPathFromIDListW; NULL when cancelled.
TOVARI_EXPORT PIDLIST_ABSOLUTE SHBrowseForFolderW(BROWSEINFOW* request);
TOVARI_EXPORT BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE list, LPWSTR path);
// "open" (or no verb) of an address, a document or a folder with the desktop's program for it. Returns a
// value above 32 on success, SE_ERR_NOASSOC when nothing opened it.
TOVARI_EXPORT HINSTANCE ShellExecuteW(HWND hwnd, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                                      int show);
TOVARI_EXPORT BOOL ShellExecuteExW(SHELLEXECUTEINFOW* request);
TOVARI_EXPORT BOOL MessageBeep(UINT type);
}

struct FileDialogRequest {
    bool save = false;
    HWND owner = nullptr;
    std::u16string title;
    std::u16string folder;
    std::u16string fileName;
    std::u16string defaultExtension;
    // (description, patterns such as "*.jpg;*.png"), and the one chosen first (0-based).
    std::vector<std::pair<std::u16string, std::u16string>> filters;
    int filterIndex = 0;
    bool multiSelect = false;
    bool overwritePrompt = false;
    bool fileMustExist = false;
};
struct FileDialogAnswer {
    std::vector<std::u16string> paths; // empty: cancelled
    int filterIndex = 0;
};
// Where a popup menu stands against its point: its left edge, centre or right edge there.
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;

struct PopupMenuItem {
    int id = 0;
    std::u16string caption; // "-" for a separator
    bool enabled = true;
    bool checked = false;
    // The item's picture: rows of 0xAARRGGBB pixels `imageWidth` wide, alpha 0 where it is transparent; empty
    // for none.
    std::vector<uint32_t> image = {};
    int imageWidth = 0;
};

class DesktopBackend {
public:
    virtual ~DesktopBackend() = default;
    virtual FileDialogAnswer chooseFile(const FileDialogRequest& request) = 0;
    // The colour, or none when cancelled; `custom` in and out.
    virtual std::optional<COLORREF> chooseColor(HWND owner, COLORREF initial, COLORREF custom[16], bool full_open) = 0;
    // The folder, or none when cancelled; the picker opens at `start_folder` (empty: the backend's choice).
    virtual std::optional<std::u16string> chooseFolder(HWND owner, const std::u16string& title,
                                                       const std::u16string& start_folder) = 0;
    // An address ("http://...", "mailto:..."), a document or a folder; false when nothing opened it.
    virtual bool open(const std::u16string& target) = 0;
    virtual void beep(UINT type) = 0;
    // The id of the item chosen in a popup menu at the screen point, placed by `align` (TPM_*), 0 for none.
    virtual int choosePopupMenuItem(HWND owner, const std::vector<PopupMenuItem>& items, POINT screen, UINT align) = 0;
};

// Installs the backend (null removes it); returns the one it replaces. Any thread; install before use.
TOVARI_EXPORT std::shared_ptr<DesktopBackend> SetDesktopBackend(std::shared_ptr<DesktopBackend> backend);
TOVARI_EXPORT std::shared_ptr<DesktopBackend> GetDesktopBackend();
// The VCL's popup menus ask here.
TOVARI_EXPORT int ChoosePopupMenuItem(HWND owner, const std::vector<PopupMenuItem>& items, POINT screen,
                                      UINT align = TPM_LEFTALIGN);
