// A storage component that names an ini file or a registry key for the components that refer to it. Nothing in
// the program reads or writes through one, so it holds the names only. GUI thread only.
#pragma once

#include <gui/widgets/WidgetTypes.h>

#include <platform/vcl/TComponent.h>

class TRzRegIniFile : public TComponent {
public:
    explicit TRzRegIniFile(TComponent* AOwner);

    const String& Path() const { return m_path; }
    virtual void SetPath(const String& Value);
    TRzPathType PathType() const { return m_pathType; }
    virtual void SetPathType(TRzPathType Value);
    TRzRegKey RegKey() const { return m_regKey; }
    virtual void SetRegKey(TRzRegKey Value);
    TRzRegAccess RegAccess() const { return m_regAccess; }
    virtual void SetRegAccess(TRzRegAccess Value);
    // Whether the next use opens the file or key again (a setting changed since the last one).
    bool Reopen() const { return m_reopen; }

private:
    template<typename T>
    void change(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        m_reopen = true;
    }

    String m_path;
    TRzPathType m_pathType = ptIniFile;
    TRzRegKey m_regKey = hkeyCurrentUser;
    TRzRegAccess m_regAccess{keyAllAccess};
    bool m_reopen = true;
};

// Points `field` of `holder` at `value`, moving the free notification from the old storage to the new one.
void ReferRegIniFile(TComponent* holder, TRzRegIniFile*& field, TRzRegIniFile* value);
