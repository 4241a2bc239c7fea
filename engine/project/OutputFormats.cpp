// The output format table.
#include <engine/project/OutputFormats.h>

// Maps a format, norm and aspect to an encoded and a displayed frame size through one constant
// table. A lookup scans from the top and stops at the first match, so the order of the rows
// decides between duplicates. The size globals beside the table start at 0 and hold the values of
// one project at a time.
int g_MpegEncWidth = 0;
int g_MpegEncHeight = 0;
int g_MenuEncWidth = 0;
int g_MenuEncHeight = 0;
int g_MenuFormat = 0;

namespace {

// Rows 25 to 27 repeat rows 22 to 24, so a lookup never reaches them; they stay for the table's users that
// count rows.
constexpr OutputFormatRow kRows[] = {
    {1, 2, 2, 352, 240, 320, 240},      {1, 2, 3, 352, 240, 424, 240},      {1, 1, 2, 352, 288, 384, 288},
    {1, 1, 3, 352, 288, 512, 288},      {101, 2, 2, 704, 480, 640, 480},    {101, 2, 3, 704, 480, 852, 480},
    {101, 1, 2, 704, 576, 768, 576},    {101, 1, 3, 704, 576, 1024, 576},   {8, 2, 2, 720, 480, 640, 480},
    {8, 2, 3, 720, 480, 852, 480},      {8, 1, 2, 720, 576, 768, 576},      {8, 1, 3, 720, 576, 1024, 576},
    {4, 2, 2, 480, 480, 640, 480},      {4, 2, 3, 480, 480, 852, 480},      {4, 1, 2, 480, 576, 768, 576},
    {4, 1, 3, 480, 576, 1024, 576},     {104, 2, 2, 704, 480, 640, 480},    {104, 2, 3, 704, 480, 852, 480},
    {104, 1, 2, 704, 576, 768, 576},    {104, 1, 3, 704, 576, 1024, 576},   {10, 2, 1, 640, 480, 640, 480},
    {10, 2, 2, 640, 480, 640, 480},     {11, 2, 3, 704, 480, 852, 480},     {11, 2, 2, 640, 480, 640, 480},
    {11, 2, 1, 640, 480, 640, 480},     {11, 2, 3, 704, 480, 852, 480},     {11, 2, 2, 640, 480, 640, 480},
    {11, 2, 1, 640, 480, 640, 480},     {12, 2, 3, 1280, 720, 1280, 720},   {12, 1, 3, 1280, 720, 1280, 720},
    {13, 2, 3, 1280, 720, 1280, 720},   {13, 1, 3, 1280, 720, 1280, 720},   {14, 2, 3, 1920, 1088, 1920, 1080},
    {14, 1, 3, 1920, 1088, 1920, 1080}, {15, 2, 3, 1920, 1088, 1920, 1080}, {15, 1, 3, 1920, 1088, 1920, 1080},
};
// Adding or dropping a row stops the build here, so the row count cannot change unnoticed.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == 36);

} // namespace

std::span<const OutputFormatRow> OutputFormatTable()
{
    return kRows;
}

const OutputFormatRow* FindOutputFormat(int format, int norm, int aspect)
{
    // The table has rows for norms 1 and 2 alone. Format 8 with norm 3 and aspect 2 therefore
    // finds {8, 1, 2}: encoded at 720 x 576, shown at 768 x 576.
    if (norm == 3)
        norm = 1;
    for (const OutputFormatRow& row : kRows) {
        if (row.m_Format == format && row.m_Norm == norm && row.m_Aspect == aspect)
            return &row;
    }
    return nullptr;
}
