// The skin description: the hand-written files under resources/skin that say, window by window, which colour,
// font and picture every skinned component takes. The generator reads them once, checks every line, and draws
// Res_iPod/Skin.xml and its pictures from the result; the skin's own tests read them for what Skin.xml cannot
// say (the colour each text sits on).
//
// One shared file, "Shared.skin", holds the palette, the fonts, the component looks and the groups of components
// several windows share; every other "*.skin" file is one window. A line is a directive, blank or a "#" comment:
//
//   colour NAME R G B               a named colour of the palette, in RGB
//   font NAME SIZE COLOUR           a font: its size in points and a colour of the palette
//   look NAME STYLE key=value ...   the keys a component of that style takes unless it says otherwise
//   group NAME ... end              components written once and taken into a window with "use NAME"
//   module NAME bg=COLOUR           (a window file's first directive) the window's object name and colour
//   use GROUP                       the group's components, in their order
//   NAME STYLE key=value ...        one component: its name on the window, its class, its keys (with
//                                   look=LOOK first taking that look's keys)
//
// The keys each style takes, every one required unless marked optional:
//   TRzBmpButton  font, and either face=STEM size=WxH base behind [glyph] [flip] [key=olive|magenta] (the four
//                 pictures STEM_Up.bmp, STEM_Hot.bmp, STEM_Down.bmp, STEM_Dis.bmp are drawn) or up, hot, down,
//                 disabled (pictures drawn elsewhere, by their paths); flip=yes mirrors the face left to right
//   TImage        picture=PATH draw=RECIPE [size=WxH] [behind] [glyph] (a title's sign), the recipes of
//                 SkinPictures.h
//   TRzPanel, TRzPanelEx, TRzPageControl        flat, bg
//   TRzTabSheet, TRzGroupBox, TRzRichEdit       bg
//   TRzLabel      font, behind (the colour the text sits on)
//   TPlayLine     bg, trim=STEM size=WxH (the bar's width and height; SkinPictures.h names its pictures)
//   TImageList    face=STEM size=WxH base behind [glyph]
// Colours are palette names; paths are relative to Res_iPod and use "/".
#pragma once

#include <platform/base/Result.h>

#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace skin {

struct SkinFont {
    int size = 0; // points
    QColor colour;
};

// One component of a window, its look's keys merged under its own.
struct SkinEntry {
    QString name;
    QString style;
    std::map<QString, QString> keys;
    QString where; // "file:line" of the line that wrote it

    QString key(const QString& name) const;
};

struct SkinModule {
    QString name;
    QColor background;
    std::vector<SkinEntry> entries;
    QString where;
};

struct SkinDescription {
    std::map<QString, QColor> colours;
    std::map<QString, SkinFont> fonts;
    std::map<QString, SkinEntry> looks; // a look that names pictures is drawn whether a window takes it or not
    std::vector<SkinModule> modules;    // in the order of their files' names

    // The palette colour or font an entry's key names; the reader has checked that it exists.
    QColor colour(const SkinEntry& entry, const QString& key) const;
    SkinFont font(const SkinEntry& entry) const;
};

// Reads "Shared.skin" and every other "*.skin" file of `folder`. The first fault found fails it with
// "Cannot read '<file>:<line>': <what is wrong>".
Result<SkinDescription> ReadSkinDescription(const QString& folder);

// "WxH" as a size; an empty size when the text is not two positive whole numbers.
QSize ParseSkinSize(const QString& text);

} // namespace skin
