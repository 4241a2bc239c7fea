/*
 * Keeps the colour lines in a string list, rewriting each value in one fixed form on assignment,
 * and holds a link to a TRzRegIniFile that is cleared when either side goes away.
 */
#include <gui/widgets/TRzCustomColors.h>

#include <gui/widgets/TRzRegIniFile.h>

#include <platform/vcl/SysUtils.h>

TRzCustomColors::TRzCustomColors(TComponent* AOwner) : TComponent(AOwner)
{
    InitColors();
}

TRzCustomColors::~TRzCustomColors()
{
    SetRegIniFile(nullptr);
}

void TRzCustomColors::InitColors()
{
    m_colors.Clear();
    for (char16_t letter = u'A'; letter <= u'P'; ++letter)
        m_colors.Add(String(u"Color") + letter + u"=FFFFFF");
}

void TRzCustomColors::SetColors(TStrings* Value)
{
    m_colors.Assign(Value);
    for (int i = 0; i < m_colors.Count(); ++i) {
        const String name = m_colors.Names(i);
        // The "$" makes StrToInt read hex, and the mask drops anything above 24 bits: "1123456" is
        // stored as "123456", and "12" as "000012".
        const int value = StrToInt(u"$" + m_colors.ValueFromIndex(i)) & 0xFFFFFF;
        m_colors.SetStrings(i, name + u"=" + Format(u"%.6x", {value}));
    }
}

void TRzCustomColors::SetRegIniFile(TRzRegIniFile* Value)
{
    ReferRegIniFile(this, m_regIniFile, Value);
}

void TRzCustomColors::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == m_regIniFile)
        m_regIniFile = nullptr;
}
