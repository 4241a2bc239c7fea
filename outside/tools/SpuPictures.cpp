// The button pictures of a DVD menu.
#include <outside/tools/SpuPictures.h>

#include <QImage>

#include <cstdio>
#include <cstdlib>

namespace {

// Turns a button plane and a twelve-colour palette into three PNG files and the XML that refers to
// them. WriteSpuPictures colours each plane byte through SpuColour, and SpumuxDocument lists the
// rectangles that ParseSpuButton read. The position of a name here is the picture number that
// selects its palette group. SpumuxDocument spells the same names out itself, so a rename has to
// be made in both places.
constexpr const char* kPictureNames[3] = {"normal.png", "highlight.png", "select.png"};

} // namespace

std::optional<SpuButton> ParseSpuButton(const std::string& text)
{
    SpuButton button{};
    int consumed = 0;
    // %n is not counted among the four conversions. Comparing it with the length rejects trailing
    // text: "10*20-110*60x" converts four numbers but consumes 12 of 13 characters.
    if (std::sscanf(text.c_str(), "%d*%d-%d*%d%n", &button.m_X0, &button.m_Y0, &button.m_X1, &button.m_Y1, &consumed) !=
            4 ||
        static_cast<size_t>(consumed) != text.size())
        return std::nullopt;
    // A negative x1 or y1 fails too, since each must exceed a start that is at least 0.
    if (button.m_X0 < 0 || button.m_Y0 < 0 || button.m_X1 <= button.m_X0 || button.m_Y1 <= button.m_Y0)
        return std::nullopt;
    return button;
}

uint32_t SpuColour(const std::array<uint32_t, 12>& palette, int picture, BYTE value)
{
    // Without this, value 4 in picture 0 would take the first highlight colour, and in picture 2
    // would index entry 12, past the end.
    if (value > 3)
        return 0;
    // Picture 1, value 2 gives entry 6; picture 2, value 3 gives 11, the last. `picture` must be 0
    // to 2.
    return palette[static_cast<size_t>(4 * picture + value)];
}

bool WriteSpuPictures(const BYTE* plane, int width, int height, const std::array<uint32_t, 12>& palette,
                      const std::string& folder, std::string& error)
{
    for (int picture = 0; picture < 3; ++picture) {
        // ARGB32 is not premultiplied, so palette values are stored unchanged.
        QImage image(width, height, QImage::Format_ARGB32);
        if (image.isNull()) {
            error = "no memory for a " + std::to_string(width) + " x " + std::to_string(height) + " picture";
            return false;
        }
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
            // Plane rows are packed, one byte per pixel, whereas image rows are located by
            // scanLine.
            const BYTE* source = plane + static_cast<size_t>(y) * static_cast<size_t>(width);
            for (int x = 0; x < width; ++x)
                row[x] = SpuColour(palette, picture, source[x]);
        }
        const std::string file = folder + "/" + kPictureNames[picture];
        // The first failure ends the run; pictures already written stay in the folder.
        if (!image.save(QString::fromStdString(file), "PNG")) {
            error = "cannot write " + file;
            return false;
        }
    }
    return true;
}

std::string SpumuxDocument(const std::string& folder, const std::vector<SpuButton>& buttons)
{
    std::string document = "<subpictures>\n<stream>\n<spu start=\"00:00:00.00\" force=\"yes\" image=\"" + folder +
                           "/normal.png\" highlight=\"" + folder + "/highlight.png\" select=\"" + folder +
                           "/select.png\">\n";
    for (const SpuButton& button : buttons)
        document += "<button x0=\"" + std::to_string(button.m_X0) + "\" y0=\"" + std::to_string(button.m_Y0) +
                    "\" x1=\"" + std::to_string(button.m_X1) + "\" y1=\"" + std::to_string(button.m_Y1) + "\"/>\n";
    document += "</spu>\n</stream>\n</subpictures>\n";
    return document;
}
