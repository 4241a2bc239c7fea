// The pictures the forms store, compiled into the program: the dialog frame's icon, the message box's and the
// output options dialog's buttons and separators, and the program's window icon at the sizes desktops ask for.
#include "Embedded.h"
#include "Look.h"
#include "ProgramIcon.h"
#include "SkinFaces.h"

#include <array>

namespace {

constexpr int kTitleIcon = 17;
constexpr QSize kDialogButton{66, 28};
constexpr QSize kTitleClose{20, 20};
constexpr QSize kSeparator{360, 2};
// The output options dialog keeps its own colour: it is not skinned.
const QColor kOptionsDialog{0xAF, 0xB4, 0xAD};

// Named as the state properties of a bitmap button's bitmaps.
constexpr std::array<const char*, 4> kStateNames = {"Up", "Hot", "Down", "Disabled"};

// The four state pictures of one button: "Tovari/<form>_<button>_<state>.bmp", 24-bit, olive around the face.
void addButton(Pictures& pictures, const QString& form, const QString& button, const skin::Face& face)
{
    for (size_t i = 0; i < kStateNames.size(); ++i)
        pictures.push_back({"Tovari/" + form + '_' + button + '_' + kStateNames[i] + ".bmp",
                            skin::drawFace(face, skin::kFaceStates[i]).convertToFormat(QImage::Format_RGB888)});
}

// An etched line: a shadow over a highlight, so it reads on any grey.
QImage separator()
{
    QImage image(kSeparator, QImage::Format_RGB888);
    QPainter p(&image);
    p.fillRect(QRect(0, 0, kSeparator.width(), 1), kOptionsDialog.darker(135));
    p.fillRect(QRect(0, 1, kSeparator.width(), 1), kOptionsDialog.lighter(118));
    return image;
}

} // namespace

Pictures formPictures()
{
    Pictures pictures;
    pictures.push_back({"Tovari/FrmCommParent_Image2007.png", programIcon(kTitleIcon)});

    // The message box's buttons sit on its light panel; the widget writes their captions.
    const skin::Face panelButton{kDialogButton, look::kButton, look::kPanel, skin::Glyph::None, {}, skin::kOlive};
    for (const char* button : {"btnOk", "btnYes1", "btnNo1", "btnYes2", "btnNo2", "btnCancel2"})
        addButton(pictures, "FrmGenerateMsgbox", button, panelButton);

    const skin::Face dialogButton{kDialogButton, look::kButton, kOptionsDialog, skin::Glyph::None, {}, skin::kOlive};
    addButton(pictures, "FrmOutputOption", "btnOk", dialogButton);
    addButton(pictures, "FrmOutputOption", "btnCancel", dialogButton);
    addButton(pictures, "FrmOutputOption", "btnTlClose",
              skin::Face{kTitleClose, look::kSlateLight, kOptionsDialog, skin::Glyph::Close, {}, skin::kOlive});
    pictures.push_back({"Tovari/FrmOutputOption_Image1.bmp", separator()});
    pictures.push_back({"Tovari/FrmOutputOption_Image3.bmp", separator()});
    return pictures;
}

Pictures windowIconPictures()
{
    Pictures pictures;
    for (const int side : kWindowIconSides)
        pictures.push_back({QString("Tovari/ProgramIcon_%1.png").arg(side), programIcon(side)});
    return pictures;
}
