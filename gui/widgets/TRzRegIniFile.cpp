/*
 * The setters go through change, which marks the storage for reopening when a value differs;
 * ReferRegIniFile swaps a holder's reference.
 */
#include <gui/widgets/TRzRegIniFile.h>

TRzRegIniFile::TRzRegIniFile(TComponent* AOwner) : TComponent(AOwner) {}

void TRzRegIniFile::SetPath(const String& Value)
{
    change(m_path, Value);
}

void TRzRegIniFile::SetPathType(TRzPathType Value)
{
    change(m_pathType, Value);
}

void TRzRegIniFile::SetRegKey(TRzRegKey Value)
{
    change(m_regKey, Value);
}

void TRzRegIniFile::SetRegAccess(TRzRegAccess Value)
{
    change(m_regAccess, Value);
}

void ReferRegIniFile(TComponent* holder, TRzRegIniFile*& field, TRzRegIniFile* value)
{
    if (field == value)
        return;
    // Either side may be null; the old storage lets go of the holder first.
    if (field)
        field->RemoveFreeNotification(holder);
    field = value;
    if (value)
        value->FreeNotification(holder);
}
