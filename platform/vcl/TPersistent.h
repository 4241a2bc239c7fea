// Objects that copy themselves from others of a kind they know (Assign, AssignTo) and may publish properties
// by name (see PropertyTable.h).
#pragma once

#include <platform/vcl/PropertyTable.h>
#include <platform/vcl/TObject.h>

class TFiler;

class TOVARI_EXPORT TPersistent : public TObject {
public:
    // Copies `source` into this object: a class that knows the source's kind overrides Assign; otherwise the
    // source's AssignTo is asked. EConvertError ("Cannot assign a <source class> to a <class>") when neither
    // knows how; a null source is named "nil".
    virtual void Assign(TPersistent* source);
    // The table of properties published by name; the base has none.
    virtual const TPropertyTable* PublishedProperties() const { return nullptr; }

protected:
    virtual void AssignTo(TPersistent* dest);
    // Data streamed beyond the table's properties: calls Filer->DefineProperty or DefineBinaryProperty for
    // each (see TFiler). The base defines none.
    virtual void DefineProperties(TFiler* Filer);
    virtual TPersistent* GetOwner() const { return nullptr; }

private:
    friend class TReader;
    friend class TWriter;
};
