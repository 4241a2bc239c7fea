// Lists of strings with an object beside each: the abstract TStrings (what a memo's or a combo box's lines
// are) and the stored, optionally sorted TStringList. "name=value" lines make a small dictionary (Names,
// Values). Text joins the lines with CR LF and splits at CR, LF or CR LF. Objects are not owned.
//
// An index out of range raises EListError ("List index out of bounds (<index>)").
#pragma once

#include <platform/vcl/TPersistent.h>

#include <vector>

class TOVARI_EXPORT TStrings : public TPersistent {
public:
    virtual int Count() const = 0;
    virtual String Strings(int index) const = 0;
    virtual void SetStrings(int index, const String& text) = 0;
    virtual TObject* Objects(int index) const = 0;
    virtual void SetObjects(int index, TObject* object) = 0;
    virtual void Insert(int index, const String& text) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    String operator[](int index) const { return Strings(index); }

    // Returns the index the string got.
    virtual int Add(const String& text);
    int AddObject(const String& text, TObject* object);
    void InsertObject(int index, const String& text, TObject* object);
    void AddStrings(const TStrings& strings);
    void Assign(TPersistent* source) override;
    // -1 when absent. Case-insensitive unless the list says otherwise.
    virtual int IndexOf(const String& text) const;
    int IndexOfName(const String& name) const;
    int IndexOfObject(const TObject* object) const;
    String Names(int index) const;
    String ValueFromIndex(int index) const;
    String Values(const String& name) const;
    // An empty value removes the line.
    void SetValues(const String& name, const String& value);
    String Text() const;
    void SetText(const String& text);
    bool Equals(const TStrings& other) const;

    // Changes made between BeginUpdate and the matching EndUpdate fire one OnChange at the end.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return m_updateCount; }

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    virtual bool SameStrings(const String& a, const String& b) const;
    // Called as the outermost BeginUpdate starts (true) and its EndUpdate ends (false, before OnChange): a list
    // kept elsewhere may gather the changes and apply them at once.
    virtual void SetUpdateState(bool Updating);
    void Changing();
    void Changed();
    [[noreturn]] static void IndexError(int index);

private:
    int m_updateCount = 0;
    bool m_changedWhileUpdating = false;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TOVARI_EXPORT TStringList : public TStrings {
public:
    int Count() const override { return int(m_items.size()); }
    String Strings(int index) const override;
    void SetStrings(int index, const String& text) override;
    TObject* Objects(int index) const override;
    void SetObjects(int index, TObject* object) override;
    // EListError ("Operation not allowed on sorted list") on a sorted list.
    void Insert(int index, const String& text) override;
    void Delete(int index) override;
    void Clear() override;
    // A sorted list puts the string in its place (duplicates by Duplicates: dupError raises EListError
    // "String list does not allow duplicates").
    int Add(const String& text) override;
    int IndexOf(const String& text) const override;
    // In a sorted list: whether the string is there, and its index or where it would go.
    bool Find(const String& text, int& index) const;
    void Exchange(int a, int b);
    void Sort();

    bool Sorted() const { return m_sorted; }
    void SetSorted(bool value);
    bool CaseSensitive() const { return m_caseSensitive; }
    void SetCaseSensitive(bool value);
    TDuplicates Duplicates() const { return m_duplicates; }
    void SetDuplicates(TDuplicates value) { m_duplicates = value; }

protected:
    bool SameStrings(const String& a, const String& b) const override;

private:
    struct Item {
        String text;
        TObject* object = nullptr;
    };
    int compare(const String& a, const String& b) const;
    void check(int index) const;

    std::vector<Item> m_items;
    bool m_sorted = false;
    bool m_caseSensitive = false;
    TDuplicates m_duplicates = dupIgnore;
};
