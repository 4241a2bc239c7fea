/*
 * Parses a folder of .skin text files into one SkinDescription: named colours, fonts and looks,
 * and a module of components for each window's file. ReadSkinDescription hands each file to a
 * Reader, which sends every non-blank line to directive; a line that starts with no known verb is
 * a component, built by entry, checked by check and stored by addToModule. The shared file has to
 * come first because the window files refer to its names, and a name has to be defined above the
 * line that uses it. The current file and line are kept while reading, so that a fault can name
 * its place.
 */
#include "SkinDescription.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <optional>

namespace skin {

namespace {

constexpr char kSharedFile[] = "Shared.skin";

// The keys a style accepts. The required ones must be there once a component's look is merged in,
// and a key in neither list is refused.
struct StyleKeys {
    const char* style;
    QStringList required;
    QStringList optional;
};

// The bitmap button's face keys and its given pictures are checked apart: it takes one set or the other.
const StyleKeys kStyles[] = {
    {"TRzBmpButton",
     {"font"},
     {"face", "size", "base", "behind", "glyph", "flip", "key", "up", "hot", "down", "disabled"}},
    {"TImage", {"picture", "draw"}, {"size", "behind", "glyph"}},
    {"TRzPanel", {"flat", "bg"}, {}},
    {"TRzPanelEx", {"flat", "bg"}, {}},
    {"TRzPageControl", {"flat", "bg"}, {}},
    {"TRzTabSheet", {"bg"}, {}},
    {"TRzGroupBox", {"bg"}, {}},
    {"TRzRichEdit", {"bg"}, {}},
    {"TRzLabel", {"font", "behind"}, {}},
    {"TPlayLine", {"bg", "trim", "size"}, {}},
    {"TImageList", {"face", "size", "base", "behind"}, {"glyph"}},
};
const QStringList kColourKeys = {"bg", "flat", "base", "behind"};
// Values held to safePath. The same list tells entry which keys a component may not repeat when
// its look already has them.
const QStringList kPathKeys = {"face", "picture", "trim", "up", "hot", "down", "disabled"};

// Null for a style outside the table. entry refuses such a style, which is why check can
// dereference the result without a test.
const StyleKeys* styleKeys(const QString& style)
{
    const auto found = std::find_if(std::begin(kStyles), std::end(kStyles),
                                    [&](const StyleKeys& keys) { return style == keys.style; });
    return found == std::end(kStyles) ? nullptr : found;
}

// A path stays inside the skin folder: relative, "/"-separated, no step up.
bool safePath(const QString& path)
{
    // ".." is compared with whole parts: "a..b/c.bmp" passes, while "a/../b.bmp" is refused even
    // though it would end up inside.
    return !path.isEmpty() && !path.startsWith('/') && !path.contains('\\') && !path.split('/').contains("..");
}

// The state of one pass over the folder. Groups and names gathered from one file are needed by the
// next, so a single Reader has to read them all. It fills the description it was given by
// reference, which must outlive it.
class Reader {
public:
    explicit Reader(SkinDescription& description) : m_description(description) {}

    Result<void> readFile(const QString& path, bool shared);
    // A group nobody takes is a leftover whose pictures would be promised to the build but not drawn.
    Result<void> checkAllUsed() const;

private:
    // Names the line being read, so it fits only faults found during readFile; checkAllUsed runs
    // later and reports the place stored with the group.
    Error fault(const QString& what) const
    {
        return Error("read", QString("%1:%2").arg(m_file).arg(m_line).toStdString(), what.toStdString());
    }
    std::optional<QColor> colour(const QString& name) const;
    Result<SkinEntry> entry(const QStringList& words, bool isLook);
    Result<void> check(const SkinEntry& entry, bool complete) const;
    Result<void> addToModule(const SkinEntry& entry);
    Result<void> directive(const QStringList& words, bool shared);

    SkinDescription& m_description;
    // Members are checked once, where the group is written, then copied into each module that uses
    // it; their `where` still points at the shared file.
    std::map<QString, std::vector<SkinEntry>> m_groups;
    QString m_file;
    int m_line = 0;
    QString m_openGroup; // the group being written, in the shared file
    // Kept across files, so two windows cannot claim the same module name.
    QSet<QString> m_moduleNames;
    QSet<QString> m_usedGroups;
    std::map<QString, QString> m_groupWhere;
};

Result<void> Reader::checkAllUsed() const
{
    for (const auto& [name, where] : m_groupWhere)
        if (!m_usedGroups.contains(name))
            return Error("read", where.toStdString(), ("the group '" + name + "' is used by no window").toStdString());
    return {};
}

// No value means the name is not defined so far: a font or look written above its colour's line
// fails for this reason.
std::optional<QColor> Reader::colour(const QString& name) const
{
    const auto found = m_description.colours.find(name);
    if (found == m_description.colours.end())
        return std::nullopt;
    return found->second;
}

// "NAME STYLE key=value ..." (or, for a look, the same with the look's name in front).
Result<SkinEntry> Reader::entry(const QStringList& words, bool isLook)
{
    if (words.size() < 2)
        return fault("a component needs a name and a style");
    SkinEntry result;
    result.name = words[0];
    result.style = words[1];
    result.where = QString("%1:%2").arg(m_file).arg(m_line);
    if (!styleKeys(result.style))
        return fault("unknown style '" + result.style + "'");
    std::map<QString, QString> own;
    for (const QString& word : words.mid(2)) {
        const qsizetype equals = word.indexOf('=');
        // Refuses an empty key and an empty value. Since no empty value is ever stored, an empty
        // string from SkinEntry::key can stand for a missing key. Only the first "=" splits, so
        // "a=b=c" is the key "a" with the value "b=c".
        if (equals <= 0 || equals == word.size() - 1)
            return fault("'" + word + "' is not key=value");
        const QString key = word.left(equals);
        if (own.count(key))
            return fault("the key '" + key + "' is written twice");
        own[key] = word.mid(equals + 1);
    }
    // In a look's own line the key "look" stays among the others and check refuses it, as no style
    // lists it; looks therefore cannot build on looks.
    if (const auto look = own.find("look"); look != own.end() && !isLook) {
        const auto found = m_description.looks.find(look->second);
        if (found == m_description.looks.end())
            return fault("unknown look '" + look->second + "'");
        if (found->second.style != result.style)
            return fault("the look '" + look->second + "' is for " + found->second.style + ", not " + result.style);
        // A look's pictures are drawn once for the look, so a component that takes it keeps them.
        for (const QString& key : kPathKeys)
            if (found->second.keys.count(key) && own.count(key))
                return fault("the look '" + look->second + "' already draws " + key);
        // The look's keys go in first and the component's own are written over them: a look with
        // base=slate font=small, taken with font=large, gives base=slate font=large. "look" itself
        // is dropped, or check would refuse it.
        result.keys = found->second.keys;
        own.erase(look);
    }
    for (const auto& [key, value] : own)
        result.keys[key] = value;
    return result;
}

// Every key known to the style and well formed; with `complete` (a component, not a look, which may leave keys
// to the components that take it), every key the style needs present.
Result<void> Reader::check(const SkinEntry& entry, bool complete) const
{
    const StyleKeys& keys = *styleKeys(entry.style);
    for (const QString& key : keys.required)
        if (complete && entry.key(key).isEmpty())
            return fault(entry.style + " '" + entry.name + "' has no " + key);
    // These are the merged keys, so what came from a look is tested again with the component. The
    // values of "glyph" and "draw" are not tested here and pass on as written.
    for (const auto& [key, value] : entry.keys) {
        if (!keys.required.contains(key) && !keys.optional.contains(key))
            return fault(entry.style + " takes no key '" + key + "'");
        if (kColourKeys.contains(key) && !colour(value))
            return fault("unknown colour '" + value + "'");
        if (key == "font" && !m_description.fonts.count(value))
            return fault("unknown font '" + value + "'");
        if (key == "size" && ParseSkinSize(value).isEmpty())
            return fault("the size '" + value + "' is not WIDTHxHEIGHT");
        if (kPathKeys.contains(key) && !safePath(value))
            return fault("the path '" + value + "' leaves the skin folder");
        if (key == "flip" && value != "yes")
            return fault("flip is written 'flip=yes' or not at all");
        if (key == "key" && value != "olive" && value != "magenta")
            return fault("the key colour '" + value + "' is neither olive nor magenta");
    }
    // Decided after the merge, because the face may come from the look: a component that adds "up"
    // to a look with a face is refused here. A look alone is not held to this.
    if (complete && entry.style == "TRzBmpButton") {
        const bool drawn = !entry.key("face").isEmpty();
        const QStringList needed =
            drawn ? QStringList{"size", "base", "behind"} : QStringList{"up", "hot", "down", "disabled"};
        for (const QString& key : needed)
            if (entry.key(key).isEmpty())
                return fault("TRzBmpButton '" + entry.name + "' has no " + key);
        for (const QString& key : drawn ? QStringList{"up", "hot", "down", "disabled"}
                                        : QStringList{"size", "base", "behind", "glyph", "flip", "key"})
            if (!entry.key(key).isEmpty())
                return fault("TRzBmpButton '" + entry.name + "' takes " + key + " only " +
                             (drawn ? "without a face" : "with a face"));
    }
    return {};
}

Result<void> Reader::addToModule(const SkinEntry& entry)
{
    // A group has no module yet, so its members are only stored; the test for clashing names waits
    // until a window uses the group.
    if (!m_openGroup.isEmpty()) {
        m_groups[m_openGroup].push_back(entry);
        return {};
    }
    // A component in the shared file outside any group is refused here too, as no module exists
    // while that file is read.
    if (m_description.modules.empty() || m_description.modules.back().where.section(':', 0, 0) != m_file)
        return fault("a component before the module line");
    SkinModule& module = m_description.modules.back();
    // The applier finds components by name whatever their case, so two names that differ only in case clash.
    for (const SkinEntry& other : module.entries)
        if (other.name.compare(entry.name, Qt::CaseInsensitive) == 0)
            return fault("'" + entry.name + "' is already written at " + other.where);
    module.entries.push_back(entry);
    return {};
}

Result<void> Reader::directive(const QStringList& words, bool shared)
{
    const QString& verb = words[0];
    // Verbs are recognised before components, so a component cannot bear the name of one.
    const bool sharedOnly = verb == "colour" || verb == "font" || verb == "look" || verb == "group" || verb == "end";
    if (sharedOnly && !shared)
        return fault("'" + verb + "' belongs in " + kSharedFile);
    if ((verb == "module" || verb == "use") && shared)
        return fault("'" + verb + "' belongs in a window's file");
    if (verb == "colour") {
        if (words.size() != 5)
            return fault("a colour is 'colour NAME R G B'");
        // "colour slate 47 58 66" has its parts in words 2 to 4 and becomes QColor(47, 58, 66).
        int rgb[3];
        for (int i = 0; i < 3; ++i) {
            bool ok = false;
            rgb[i] = words[i + 2].toInt(&ok);
            if (!ok || rgb[i] < 0 || rgb[i] > 255)
                return fault("'" + words[i + 2] + "' is not a colour part from 0 to 255");
        }
        if (m_description.colours.count(words[1]))
            return fault("the colour '" + words[1] + "' is written twice");
        m_description.colours[words[1]] = QColor(rgb[0], rgb[1], rgb[2]);
        return {};
    }
    if (verb == "font") {
        // Stays false when the word count is wrong, so one test covers a wrong count, a size that
        // is no number and one that is too small.
        bool ok = false;
        const int size = words.size() == 4 ? words[2].toInt(&ok) : 0;
        if (!ok || size < 8)
            return fault("a font is 'font NAME SIZE COLOUR' with a size of 8 points or more");
        const std::optional<QColor> ink = colour(words[3]);
        if (!ink)
            return fault("unknown colour '" + words[3] + "'");
        m_description.fonts[words[1]] = {size, *ink};
        return {};
    }
    if (verb == "look") {
        // Without the verb the words have the form of a component, NAME STYLE key=value, so entry
        // can read both.
        const SkinEntry look = TRY(entry(words.mid(1), true));
        TRY_VOID(check(look, false));
        if (m_description.looks.count(look.name))
            return fault("the look '" + look.name + "' is written twice");
        m_description.looks[look.name] = look;
        return {};
    }
    if (verb == "group") {
        if (words.size() != 2 || !m_openGroup.isEmpty())
            return fault("a group is 'group NAME', closed by 'end' before the next");
        if (m_groupWhere.count(words[1]))
            return fault("the group '" + words[1] + "' is written twice");
        m_openGroup = words[1];
        m_groupWhere[words[1]] = QString("%1:%2").arg(m_file).arg(m_line);
        // Creates the group even if no member follows, so that using an empty group is not
        // reported as unknown.
        m_groups[words[1]];
        return {};
    }
    if (verb == "end") {
        if (m_openGroup.isEmpty())
            return fault("'end' without a group");
        m_openGroup.clear();
        return {};
    }
    if (verb == "module") {
        if (!m_description.modules.empty() && m_description.modules.back().where.section(':', 0, 0) == m_file)
            return fault("one module per file");
        // In "module Main bg=slate" the colour's name is what follows the three characters "bg=".
        if (words.size() != 3 || !words[2].startsWith("bg="))
            return fault("a module is 'module NAME bg=COLOUR'");
        const std::optional<QColor> background = colour(words[2].mid(3));
        if (!background)
            return fault("unknown colour '" + words[2].mid(3) + "'");
        if (m_moduleNames.contains(words[1]))
            return fault("the module '" + words[1] + "' is written twice");
        m_moduleNames.insert(words[1]);
        m_description.modules.push_back({words[1], *background, {}, QString("%1:%2").arg(m_file).arg(m_line)});
        return {};
    }
    if (verb == "use") {
        // A wrong word count ends in the same fault as an unknown name; value(1) then gives an
        // empty string where words[1] could be out of range.
        const auto group = words.size() == 2 ? m_groups.find(words[1]) : m_groups.end();
        if (group == m_groups.end())
            return fault("unknown group '" + words.value(1) + "'");
        m_usedGroups.insert(words[1]);
        // No group is open in a window's file, so each member lands in the current module and is
        // tested for a clash like a component written there.
        for (const SkinEntry& member : group->second)
            TRY_VOID(addToModule(member));
        return {};
    }
    const SkinEntry component = TRY(entry(words, false));
    TRY_VOID(check(component, true));
    return addToModule(component);
}

Result<void> Reader::readFile(const QString& path, bool shared)
{
    QFile file(path);
    m_file = path;
    m_line = 0;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return Error("open", path.toStdString(), file.errorString().toStdString());
    QTextStream in(&file);
    static const QRegularExpression blanks("\\s+");
    while (!in.atEnd()) {
        ++m_line;
        // Everything from the first "#" is a comment, so no value can contain one. Trimming keeps
        // the split from giving an empty first word, which directive would take for the verb or
        // name.
        const QString line = in.readLine().section('#', 0, 0).trimmed();
        if (!line.isEmpty())
            TRY_VOID(directive(line.split(blanks), shared));
    }
    // A group left open would swallow the components of the window files read next.
    if (!m_openGroup.isEmpty())
        return fault("the group '" + m_openGroup + "' has no 'end'");
    if (!shared && (m_description.modules.empty() || m_description.modules.back().where.section(':', 0, 0) != m_file))
        return fault("a window's file needs a module line");
    return {};
}

} // namespace

QString SkinEntry::key(const QString& name) const
{
    const auto found = keys.find(name);
    return found == keys.end() ? QString() : found->second;
}

// An invalid QColor when the entry lacks the key or the colour is not defined.
QColor SkinDescription::colour(const SkinEntry& entry, const QString& key) const
{
    const auto found = colours.find(entry.key(key));
    return found == colours.end() ? QColor() : found->second;
}

SkinFont SkinDescription::font(const SkinEntry& entry) const
{
    const auto found = fonts.find(entry.key("font"));
    return found == fonts.end() ? SkinFont{} : found->second;
}

// Each side is 1 to 9999 without a leading zero: "96x30" gives QSize(96, 30), while "0x30" and
// "12345x30" give QSize(), whose isEmpty() is true.
QSize ParseSkinSize(const QString& text)
{
    static const QRegularExpression form("^([1-9][0-9]{0,3})x([1-9][0-9]{0,3})$");
    const QRegularExpressionMatch match = form.match(text);
    return match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
}

Result<SkinDescription> ReadSkinDescription(const QString& folder)
{
    SkinDescription description;
    Reader reader(description);
    TRY_VOID(reader.readFile(folder + '/' + kSharedFile, true));
    // Sorted by name, so the modules come in the same order on every run.
    for (const QString& name : QDir(folder).entryList({"*.skin"}, QDir::Files, QDir::Name))
        if (name != kSharedFile)
            TRY_VOID(reader.readFile(folder + '/' + name, false));
    // Has to wait for the last window's file, since any of them may be the one that uses a group.
    TRY_VOID(reader.checkAllUsed());
    return description;
}

} // namespace skin
