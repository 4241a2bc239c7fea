/*
 * Answers message boxes from a script, an installed backend or the box's own default button, and
 * keeps a record of the latest ones. MessageBoxW tries the three in that order, while MessageBoxA
 * only converts its strings and forwards to it. Script, backend and record live in one state
 * object behind one mutex, which is released while the backend runs. The script comes from the
 * environment at the first box unless SetMessageBoxAnswers has set one before.
 */
#include <platform/base/Diagnostics.h>
#include <platform/win32/MessageBox.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

namespace {

// Bounds the record when nobody collects it: the 101st box pushes out the oldest.
constexpr size_t kKeptBoxes = 100;

// Whether a backend is installed, readable without the state's lock.
std::atomic<bool> s_hasBackend{false};

struct AnswerName {
    const char* m_name;
    int m_answer;
};
constexpr AnswerName kAnswerNames[] = {{"OK", IDOK},       {"CANCEL", IDCANCEL}, {"ABORT", IDABORT},
                                       {"RETRY", IDRETRY}, {"IGNORE", IDIGNORE}, {"YES", IDYES},
                                       {"NO", IDNO}};

struct MessageBoxState {
    std::mutex m_lock;
    bool m_scriptSet = false;
    std::deque<int> m_answers;
    MessageBoxBackend m_backend;
    std::deque<ShownMessageBox> m_shown;
};

MessageBoxState& State()
{
    // Never deleted, so a box raised from a static destructor or a late thread still finds a live
    // state.
    static auto* state = new MessageBoxState;
    return *state;
}

const char* NameOf(int answer)
{
    // The fallback string keeps the result printable with %s for an id outside the table.
    for (const AnswerName& entry : kAnswerNames) {
        if (entry.m_answer == answer)
            return entry.m_name;
    }
    return "?";
}

} // namespace

std::vector<int> MessageBoxButtons(UINT type)
{
    // Icon, default-button and modality bits are masked off first. MB_OK and unknown types share
    // the last case, so the list has at least one button and front() on it is valid.
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {IDOK};
    }
}

int MessageBoxDefaultAnswer(UINT type)
{
    const std::vector<int> buttons = MessageBoxButtons(type);
    // The MB_DEFBUTTON bits hold the index from bit 8 up. MB_YESNO | MB_DEFBUTTON2 is 0x104, index
    // 1, so IDNO; with MB_DEFBUTTON3 index 2 is past the two buttons and the first, IDYES, is
    // taken.
    const size_t index = (type & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

namespace {

// Under the state lock.
void ParseScriptLocked(MessageBoxState& state, std::string_view script)
{
    // Set even for an empty script, which is what stops TakeScriptedAnswer from reading the
    // environment again.
    state.m_scriptSet = true;
    state.m_answers.clear();
    // Takes one word per pass, dropping white space and upper-casing it. "yes, maybe,,NO" queues
    // IDYES and IDNO, warns about MAYBE and passes over the empty word.
    while (!script.empty()) {
        const size_t comma = script.find(',');
        std::string word(script.substr(0, comma));
        script = comma == std::string_view::npos ? std::string_view() : script.substr(comma + 1);
        word.erase(std::remove_if(word.begin(), word.end(), [](unsigned char c) { return std::isspace(c); }),
                   word.end());
        std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::toupper(c); });
        if (word.empty())
            continue;
        const auto* found = std::find_if(std::begin(kAnswerNames), std::end(kAnswerNames),
                                         [&](const AnswerName& entry) { return word == entry.m_name; });
        if (found == std::end(kAnswerNames)) {
            Diagnose(DiagnosticLevel::Warning, "win32",
                     "message box answers: unknown answer '%s' skipped (expected OK, CANCEL, ABORT, RETRY, IGNORE, "
                     "YES or NO)",
                     word.c_str());
            continue;
        }
        state.m_answers.push_back(found->m_answer);
    }
}

// The next scripted answer for a box of `type`, if there is one.
std::optional<int> TakeScriptedAnswer(const MessageBoxRequest& request)
{
    MessageBoxState& state = State();
    std::lock_guard guard(state.m_lock);
    if (!state.m_scriptSet) {
        const char* script = std::getenv("TOVARI_MSGBOX_ANSWERS");
        ParseScriptLocked(state, script ? script : "");
    }
    if (state.m_answers.empty())
        return std::nullopt;
    const int answer = state.m_answers.front();
    // The answer is used up even when it does not fit the box, so later answers stay in step with
    // later boxes. A scripted YES for an MB_OKCANCEL box gives IDOK.
    state.m_answers.pop_front();
    const std::vector<int> buttons = MessageBoxButtons(request.type);
    if (std::find(buttons.begin(), buttons.end(), answer) == buttons.end()) {
        const int fallback = MessageBoxDefaultAnswer(request.type);
        Diagnose(DiagnosticLevel::Warning, "win32",
                 "message box \"%s\": scripted answer %s is not one of its buttons; answering %s",
                 ToUtf8(request.caption).c_str(), NameOf(answer), NameOf(fallback));
        return fallback;
    }
    return answer;
}

} // namespace

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    // Null strings become empty here, as a std::u16string must not be built from a null pointer.
    const MessageBoxRequest request{owner, text ? text : u"", caption ? caption : u"", type};
    std::optional<int> answer = TakeScriptedAnswer(request);
    bool shown_by_backend = false;
    if (!answer) {
        // The backend is copied under the lock and called without it. It may run a nested event
        // loop that shows another box, and that box needs the same mutex.
        MessageBoxBackend backend;
        {
            std::lock_guard guard(State().m_lock);
            backend = State().m_backend;
        }
        if (backend) {
            answer = backend(request);
            shown_by_backend = answer.has_value();
        }
    }
    if (!answer)
        answer = MessageBoxDefaultAnswer(type);
    if (!shown_by_backend) {
        std::fprintf(stderr, "MessageBox \"%s\": %s -> %s\n", ToUtf8(request.caption).c_str(),
                     ToUtf8(request.text).c_str(), NameOf(*answer));
    }
    MessageBoxState& state = State();
    std::lock_guard guard(state.m_lock);
    // Recorded once the answer is known, so a box opened while another is still showing comes
    // before it in the record.
    state.m_shown.push_back(ShownMessageBox{request.caption, request.text, type, *answer});
    if (state.m_shown.size() > kKeptBoxes)
        state.m_shown.pop_front();
    return *answer;
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    const std::u16string wide_text = ToUtf16(text ? text : "");
    const std::u16string wide_caption = ToUtf16(caption ? caption : "");
    return MessageBoxW(owner, wide_text.c_str(), wide_caption.c_str(), type);
}

void SetMessageBoxBackend(MessageBoxBackend backend)
{
    std::lock_guard guard(State().m_lock);
    // Must precede the move, which leaves `backend` in an unspecified state.
    s_hasBackend = static_cast<bool>(backend);
    State().m_backend = std::move(backend);
}

bool HasMessageBoxBackend()
{
    return s_hasBackend.load();
}

void SetMessageBoxAnswers(std::string_view script)
{
    std::lock_guard guard(State().m_lock);
    ParseScriptLocked(State(), script);
}

std::vector<ShownMessageBox> TakeShownMessageBoxes()
{
    std::lock_guard guard(State().m_lock);
    // Copied and cleared under one lock, so a box recorded by another thread is neither lost nor
    // returned twice.
    std::vector<ShownMessageBox> shown(State().m_shown.begin(), State().m_shown.end());
    State().m_shown.clear();
    return shown;
}
