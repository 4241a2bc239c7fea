// Memory a test hands to the code under test for reading only. Once sealed, the first write into it stops the
// process on the spot (SIGSEGV), after a line on standard error naming the block and the test's last note, so the
// very frame or call that wrote is named. Checking by comparison after each call reads the whole block every time
// and still misses a write that puts the same bytes back; the seal costs nothing per call and misses nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class ReadOnlyMemory {
public:
    // `num_bytes` (more than 0) filled with `fill`, writable until Seal; the block starts on a page.
    ReadOnlyMemory(size_t num_bytes, uint8_t fill);
    ~ReadOnlyMemory();
    ReadOnlyMemory(const ReadOnlyMemory&) = delete;
    ReadOnlyMemory& operator=(const ReadOnlyMemory&) = delete;

    uint8_t* data() { return m_data; }
    const uint8_t* data() const { return m_data; }
    size_t size() const { return m_size; }

    // Makes the block read-only; a write then ends the process, naming `what` (kept, so a literal) and the note.
    // At most eight blocks are sealed at once.
    void Seal(const char* what);
    void Unseal();

    // What the test is doing now ("row 80 1920x1088 frame 3/25"), said with a caught write; at most 255 bytes are
    // kept. One thread at a time sets it.
    static void SetNote(const std::string& note);

private:
    uint8_t* m_data = nullptr;
    size_t m_size = 0;
    size_t m_mapped = 0;
    int m_slot = -1;
};
