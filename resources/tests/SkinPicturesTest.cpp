// The skin's pictures drawn from small descriptions: every picture in 24 bits at its described size, a face's
// four states under one stem, the dialog frame's pieces at the sizes the frame layout needs, and each drawing
// fault of a description named with its file and line.
#include <platform/testing/GuiTestKit.h>
#include <tools/resgen/SkinFaces.h>
#include <tools/resgen/SkinPictures.h>
#include <tools/resgen/SkinXml.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace {

constexpr char kShared[] = "colour slate 77 87 94\n"
                           "colour white 255 255 255\n"
                           "font body 9 white\n";

class SkinPictures : public ::testing::Test {
protected:
    // The faces' glyphs and words are drawn with fonts, which need the application object.
    static void SetUpTestSuite() { testkit::EnsureGuiApplication(); }

    // Draws the pictures of one window file over the shared file above.
    Result<std::vector<skin::SkinPicture>> draw(const std::string& window)
    {
        for (const auto& [name, text] : {std::pair{"Shared.skin", std::string(kShared)}, std::pair{"W.skin", window}}) {
            QFile file(m_folder.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text.data(), static_cast<qint64>(text.size()));
        }
        Result<skin::SkinDescription> description = skin::ReadSkinDescription(m_folder.path());
        if (!description)
            return description.error();
        return skin::DrawSkinPictures(description.value());
    }

    QTemporaryDir m_folder;
};

} // namespace

TEST_F(SkinPictures, DrawsEachPictureOnceAtItsSize)
{
    const Result<std::vector<skin::SkinPicture>> pictures =
        draw("module W bg=slate\n"
             "a TRzBmpButton font=body face=F/A size=30x20 base=slate behind=slate glyph=play\n"
             "b TRzBmpButton font=body face=F/A size=30x20 base=slate behind=slate glyph=play\n"
             "t TImage picture=T/Top.bmp draw=title size=200x34\n"
             "l TImage picture=D/PLB.bmp draw=frame-lb behind=white\n"
             "r TImage picture=D/PRB.bmp draw=frame-rb behind=white\n"
             "p TPlayLine bg=white trim=B/Bar size=300x36\n");
    ASSERT_TRUE(pictures) << pictures.error().message();
    const std::vector<skin::SkinPicture>& drawn = pictures.value();
    // One face of four states, shared by both buttons; the title; two corners; the bar's eight pictures.
    ASSERT_EQ(drawn.size(), 4u + 1u + 2u + skin::kTrimParts);
    for (int state = 0; state < 4; ++state) {
        EXPECT_EQ(drawn[state].path, skin::FacePath("F/A", state));
        EXPECT_EQ(drawn[state].image.size(), QSize(30, 20));
        EXPECT_EQ(drawn[state].key, skin::kOlive);
    }
    EXPECT_EQ(drawn[4].image.size(), QSize(200, 34));
    // The bottom-left corner stands one pixel left of the window, so it is one column wider than its mirror.
    EXPECT_EQ(drawn[5].image.width(), drawn[6].image.width() + 1);
    EXPECT_EQ(drawn[5].image.height(), drawn[6].image.height());
    EXPECT_EQ(drawn[7 + 3].image.width(), 300);
    for (const skin::SkinPicture& picture : drawn)
        EXPECT_FALSE(picture.image.hasAlphaChannel()) << picture.path.toStdString();
}

TEST_F(SkinPictures, MirrorsAFlippedFace)
{
    const Result<std::vector<skin::SkinPicture>> pictures =
        draw("module W bg=slate\n"
             "r TRzBmpButton font=body face=F/R size=28x28 base=slate behind=slate glyph=rotate\n"
             "l TRzBmpButton font=body face=F/L size=28x28 base=slate behind=slate glyph=rotate flip=yes\n");
    ASSERT_TRUE(pictures) << pictures.error().message();
    const std::vector<skin::SkinPicture>& drawn = pictures.value();
    ASSERT_EQ(drawn.size(), 8u);
    for (int state = 0; state < 4; ++state)
        EXPECT_EQ(drawn[4 + state].image, drawn[state].image.mirrored(true, false)) << state;
}

TEST_F(SkinPictures, NamesTheEntryOfEveryDrawingFault)
{
    struct Case {
        const char* name;
        const char* line; // the window file's third line
        const char* cause;
    };
    const Case cases[] = {
        {"unknown recipe", "i TImage picture=X.bmp draw=swirl", "unknown recipe 'swirl'"},
        {"title without size", "i TImage picture=X.bmp draw=title", "the title needs a size"},
        {"glyph off a title", "i TImage picture=X.bmp draw=frame-top glyph=output", "only a title carries a glyph"},
        {"unknown title glyph", "i TImage picture=X.bmp draw=title size=90x30 glyph=swirl", "unknown glyph 'swirl'"},
        {"corner without behind", "i TImage picture=X.bmp draw=frame-lb", "needs behind colour"},
        {"edge with behind", "i TImage picture=X.bmp draw=frame-top behind=white", "takes no behind colour"},
        {"unknown glyph", "b TRzBmpButton font=body face=F/B size=9x9 base=slate behind=slate glyph=swirl",
         "unknown glyph 'swirl'"},
        {"magenta on another button", "b TRzBmpButton font=body face=F/B size=9x9 base=slate behind=slate key=magenta",
         "only btnHomePage"},
        {"olive on btnHomePage", "btnHomePage TRzBmpButton font=body face=F/B size=9x9 base=slate behind=slate",
         "only btnHomePage"},
        {"one path drawn two ways", "b TRzBmpButton font=body face=F/A size=9x9 base=white behind=slate",
         "drawn differently"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<std::vector<skin::SkinPicture>> pictures =
            draw(std::string("module W bg=slate\n"
                             "a TRzBmpButton font=body face=F/A size=9x9 base=slate behind=slate\n") +
                 c.line + "\n");
        ASSERT_FALSE(pictures);
        const std::string message = pictures.error().message();
        EXPECT_NE(message.find("W.skin:3'"), std::string::npos) << message;
        EXPECT_NE(message.find(c.cause), std::string::npos) << message;
    }
}
