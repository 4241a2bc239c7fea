/*
 * Writes a WAV file whose length is unknown until the end. create() opens the file with a header
 * that claims no data, append() adds samples and counts them, and finish() goes back to rewrite
 * the header from that count. The 44 header bytes have a fixed layout, so the rewrite never moves
 * the samples.
 */
#include <outside/sonicle/WaveWriter.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr size_t kHeaderBytes = 44;
// The RIFF sizes are 32-bit: the data chunk ends before the whole file would pass 4 GiB.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - (kHeaderBytes - 8);

// Stores the lowest byte first whatever the machine's order: 44100 (0xAC44) in 4 bytes becomes 44
// AC 00 00.
void putLittle(unsigned char* at, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

void header(unsigned char (&bytes)[kHeaderBytes], int rate, uint32_t data_bytes)
{
    std::memcpy(bytes, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 176400 data bytes give 176436.
    putLittle(bytes + 4, data_bytes + uint32_t(kHeaderBytes - 8), 4);
    std::memcpy(bytes + 8, "WAVEfmt ", 8);
    putLittle(bytes + 16, 16, 4);                 // format chunk size
    putLittle(bytes + 20, 1, 2);                  // PCM
    putLittle(bytes + 22, 1, 2);                  // mono
    putLittle(bytes + 24, uint32_t(rate), 4);     // samples a second
    putLittle(bytes + 28, uint32_t(rate) * 2, 4); // bytes a second
    putLittle(bytes + 32, 2, 2);                  // bytes a sample frame
    putLittle(bytes + 34, 16, 2);                 // bits a sample
    std::memcpy(bytes + 36, "data", 4);
    putLittle(bytes + 40, data_bytes, 4);
}

} // namespace

Result<std::unique_ptr<WaveWriter>> WaveWriter::create(const std::string& native_path, int rate)
{
    std::unique_ptr<WaveWriter> writer(new WaveWriter);
    writer->m_path = native_path;
    writer->m_rate = rate;
    writer->m_file = std::fopen(native_path.c_str(), "wb");
    if (!writer->m_file)
        return Error::fromErrno("create", native_path, errno);
    unsigned char bytes[kHeaderBytes];
    header(bytes, rate, 0);
    // On failure the writer's destructor closes the file.
    if (std::fwrite(bytes, 1, sizeof bytes, writer->m_file) != sizeof bytes)
        return Error::fromErrno("write", native_path, errno);
    return writer;
}

WaveWriter::~WaveWriter()
{
    if (m_file)
        std::fclose(m_file);
}

Result<void> WaveWriter::append(const int16_t* samples, size_t count)
{
    // Checked before writing, so the byte count always fits the header's 32-bit fields.
    if ((m_samples + count) * 2 > kMaxDataBytes)
        return Error("write", m_path, "the file has reached the largest size a WAV file can have");
    // The file holds little-endian samples, as this machine does.
    if (std::fwrite(samples, sizeof(int16_t), count, m_file) != count)
        return Error::fromErrno("write", m_path, errno);
    // Counted once the whole block is written, so the header does not claim a block that failed.
    m_samples += count;
    return {};
}

Result<void> WaveWriter::finish()
{
    if (!m_file)
        return {};
    unsigned char bytes[kHeaderBytes];
    header(bytes, m_rate, uint32_t(m_samples * 2));
    const bool patched = std::fflush(m_file) == 0 && std::fseek(m_file, 0, SEEK_SET) == 0 &&
                         std::fwrite(bytes, 1, sizeof bytes, m_file) == sizeof bytes;
    // Saved because fclose may overwrite errno.
    const int patch_errno = errno;
    const bool closed = std::fclose(m_file) == 0;
    // Keeps the destructor from closing the file twice and makes a second finish() succeed without
    // work.
    m_file = nullptr;
    if (!patched || !closed)
        return Error::fromErrno("complete", m_path, patched ? errno : patch_errno);
    return {};
}
