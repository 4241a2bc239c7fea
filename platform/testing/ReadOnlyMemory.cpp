// Sealed blocks are pages without write access; a write faults, and the fault handler says which block was
// written, then hands the fault on to the handler it replaced (the default one ends the process).
#include <platform/testing/ReadOnlyMemory.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// A null `what` marks a free slot. `end` is one past the last mapped byte, so the range covers
// whole pages, padding included.
struct SealedBlock {
    const uint8_t* first = nullptr;
    const uint8_t* end = nullptr;
    const char* what = nullptr;
};

// Read by the fault handler: plain arrays, no allocation there.
std::array<SealedBlock, 8> s_sealed{};
char s_note[256] = "";
struct sigaction s_previous {};
bool s_handlerInstalled = false;

// Runs inside the signal handler, so it calls write(), which is async-signal-safe, and not stdio,
// which may lock or allocate.
void Say(const char* text)
{
    const ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
    static_cast<void>(ignored);
}

void OnFault(int, siginfo_t* info, void*)
{
    const auto* address = static_cast<const uint8_t*>(info->si_addr);
    // A fault outside the sealed ranges prints nothing but still goes on to the previous handler.
    for (const SealedBlock& block : s_sealed) {
        if (block.what && address >= block.first && address < block.end) {
            Say("a write into the read-only ");
            Say(block.what);
            Say(" at ");
            Say(s_note);
            Say("\n");
            break;
        }
    }
    // The faulting write runs again, under the handler this one replaced.
    sigaction(SIGSEGV, &s_previous, nullptr);
}

void InstallHandler()
{
    if (s_handlerInstalled)
        return;
    struct sigaction action {};
    action.sa_sigaction = OnFault;
    // Without this flag the handler is not promised its siginfo_t, and si_addr could not be read.
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    if (sigaction(SIGSEGV, &action, &s_previous) != 0) {
        ADD_FAILURE() << "cannot watch for writes into read-only memory: " << std::strerror(errno);
        return;
    }
    s_handlerInstalled = true;
}

} // namespace

ReadOnlyMemory::ReadOnlyMemory(size_t num_bytes, uint8_t fill) : m_size(num_bytes)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // Whole pages, since mprotect works on nothing smaller: with 4096-byte pages 1 gives 4096 and
    // 4097 gives 8192. Zero counts as 1, because mmap rejects an empty length.
    m_mapped = (std::max<size_t>(num_bytes, 1) + page - 1) / page * page;
    void* mapped = mmap(nullptr, m_mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        ADD_FAILURE() << "cannot map " << m_mapped << " bytes for read-only memory: " << std::strerror(errno);
        m_size = m_mapped = 0;
        return;
    }
    m_data = static_cast<uint8_t*>(mapped);
    std::memset(m_data, fill, m_size);
}

ReadOnlyMemory::~ReadOnlyMemory()
{
    // Frees the table slot too, so a later mapping at this address is not reported under the old
    // name.
    Unseal();
    if (m_data)
        munmap(m_data, m_mapped);
}

void ReadOnlyMemory::Seal(const char* what)
{
    // A second Seal changes nothing: the first name stays until Unseal.
    if (!m_data || m_slot >= 0)
        return;
    const auto free_slot = std::find_if(s_sealed.begin(), s_sealed.end(), [](const SealedBlock& b) { return !b.what; });
    if (free_slot == s_sealed.end()) {
        ADD_FAILURE() << "more than " << s_sealed.size() << " read-only blocks sealed at once: " << what;
        return;
    }
    // Handler and table entry come before mprotect, so the first write that faults can already be
    // named.
    InstallHandler();
    *free_slot = {m_data, m_data + m_mapped, what};
    m_slot = static_cast<int>(free_slot - s_sealed.begin());
    if (mprotect(m_data, m_mapped, PROT_READ) != 0)
        ADD_FAILURE() << "cannot make the " << what << " read-only: " << std::strerror(errno);
}

void ReadOnlyMemory::Unseal()
{
    if (m_slot < 0)
        return;
    mprotect(m_data, m_mapped, PROT_READ | PROT_WRITE);
    s_sealed[static_cast<size_t>(m_slot)] = {};
    m_slot = -1;
}

void ReadOnlyMemory::SetNote(const std::string& note)
{
    // One byte is held back for the terminator: a 300-byte note keeps 255.
    const size_t length = std::min(note.size(), sizeof s_note - 1);
    std::memcpy(s_note, note.data(), length);
    s_note[length] = '\0';
}
