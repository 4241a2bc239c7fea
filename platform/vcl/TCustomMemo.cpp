#include <platform/vcl/TCustomMemo.h>

#include <platform/win32/Edit.h>
#include <platform/win32/Input.h>

#include <optional>
#include <vector>

namespace {

// A memo's lines: its text cut where TStrings cuts text (CR, LF or CR LF). Nothing is kept between calls but
// the lines being changed inside BeginUpdate and EndUpdate. The program's changes of lines leave Modified, the
// user's mark, as it was.
class TMemoStrings final : public TStrings {
public:
    explicit TMemoStrings(TCustomMemo& memo) : m_memo(memo) {}

    int Count() const override { return int(lines().size()); }
    String Strings(int index) const override
    {
        const std::vector<String> all = lines();
        check(index, int(all.size()));
        return all[size_t(index)];
    }
    void SetStrings(int index, const String& text) override
    {
        edit([&](std::vector<String>& all) {
            check(index, int(all.size()));
            all[size_t(index)] = text;
        });
    }
    // A memo's lines carry no objects.
    TObject* Objects(int) const override { return nullptr; }
    void SetObjects(int, TObject*) override {}
    void Insert(int index, const String& text) override
    {
        if (!m_pending && index == Count() && appendInPlace(text))
            return;
        edit([&](std::vector<String>& all) {
            check(index, int(all.size()) + 1);
            all.insert(all.begin() + index, text);
        });
    }
    void Delete(int index) override
    {
        edit([&](std::vector<String>& all) {
            check(index, int(all.size()));
            all.erase(all.begin() + index);
        });
    }
    void Clear() override
    {
        edit([](std::vector<String>& all) { all.clear(); });
    }

protected:
    void SetUpdateState(bool Updating) override
    {
        if (Updating) {
            m_pending = lines();
            m_pendingChanged = false;
            return;
        }
        std::optional<std::vector<String>> pending = std::move(m_pending);
        m_pending.reset();
        if (pending && m_pendingChanged)
            write(*pending);
    }

private:
    static void check(int index, int count)
    {
        if (index < 0 || index >= count)
            IndexError(index);
    }

    std::vector<String> lines() const
    {
        if (m_pending)
            return *m_pending;
        TStringList cut;
        cut.SetText(m_memo.Text());
        std::vector<String> all;
        all.reserve(size_t(cut.Count()));
        for (int i = 0; i < cut.Count(); ++i)
            all.push_back(cut[i]);
        return all;
    }

    // A line added at the end goes into the window where it ends, as typed there, so that filling a memo line
    // by line does not make the window take all of its text again for each line. Not where typing would
    // differ from new text (a length limit, a forced case, a last line that is empty).
    bool appendInPlace(const String& text)
    {
        const String& all = m_memo.Text();
        if (!m_memo.HandleAllocated() || text.empty() || m_memo.MaxLength() != 0 || m_memo.CharCase() != ecNormal ||
            (!all.empty() && (all.back() == u'\r' || all.back() == u'\n')))
            return false;
        Changing();
        const HWND hwnd = m_memo.Handle();
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        const auto length = LPARAM(all.size());
        const String added = all.empty() ? text : u"\r\n" + text;
        const bool modified = m_memo.Modified();
        SendMessageW(hwnd, EM_SETSEL, WPARAM(length), length);
        SendMessageW(hwnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(added.c_str()));
        SendMessageW(hwnd, EM_SETSEL, start, LPARAM(end));
        m_memo.SetModified(modified);
        Changed();
        return true;
    }

    template<typename Change>
    void edit(Change change)
    {
        Changing();
        std::vector<String> all = lines();
        change(all);
        if (m_pending) {
            m_pending = std::move(all);
            m_pendingChanged = true;
        } else {
            write(all);
        }
        Changed();
    }

    // Line breaks between the lines; a last line that is empty gets its own break, so that it is read back.
    void write(const std::vector<String>& all)
    {
        String text;
        for (size_t i = 0; i < all.size(); ++i) {
            if (i > 0)
                text += u"\r\n";
            text += all[i];
        }
        if (!all.empty() && all.back().empty())
            text += u"\r\n";
        const bool modified = m_memo.Modified();
        m_memo.SetText(text);
        m_memo.SetModified(modified);
    }

    TCustomMemo& m_memo;
    std::optional<std::vector<String>> m_pending;
    bool m_pendingChanged = false;
};

constexpr DWORD kAlignmentStyles[] = {ES_LEFT, ES_RIGHT, ES_CENTER};

} // namespace

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), m_lines(std::make_unique<TMemoStrings>(*this))
{
    m_controlStyle.Exclude(csFixedHeight);
    SetBounds(0, 0, 185, 89);
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::SetScrollBars(TScrollStyle value)
{
    recreateOnChange(m_scrollBars, value);
}

void TCustomMemo::SetWordWrap(bool value)
{
    recreateOnChange(m_wordWrap, value);
}

void TCustomMemo::SetAlignment(TAlignment value)
{
    recreateOnChange(m_alignment, value);
}

void TCustomMemo::CreateParams(TCreateParams& Params)
{
    TCustomEdit::CreateParams(Params);
    const bool horizontal = m_scrollBars == ssHorizontal || m_scrollBars == ssBoth;
    Params.Style |= ES_MULTILINE | kAlignmentStyles[m_alignment];
    if (horizontal)
        Params.Style |= WS_HSCROLL;
    if (m_scrollBars == ssVertical || m_scrollBars == ssBoth)
        Params.Style |= WS_VSCROLL;
    if (m_wordWrap && !horizontal)
        Params.Style &= ~DWORD(ES_AUTOHSCROLL);
}

void TCustomMemo::Dispatch(TMessage& Message)
{
    TCustomEdit::Dispatch(Message);
    if (Message.Msg == WM_GETDLGCODE) {
        Message.Result &= ~(DLGC_WANTTAB | DLGC_WANTALLKEYS);
        if (m_wantTabs)
            Message.Result |= DLGC_WANTTAB;
        if (m_wantReturns)
            Message.Result |= DLGC_WANTALLKEYS;
    }
}

void TCustomMemo::KeyPress(char16_t& Key)
{
    TCustomEdit::KeyPress(Key);
    // The form did not take the key (no default button, no other control): the memo still keeps it out.
    if ((Key == u'\r' && !m_wantReturns) || (Key == u'\t' && !m_wantTabs))
        Key = 0;
}
