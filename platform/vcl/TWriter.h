// Writes values, lists, collections and persistents' properties into a stream in the layout of TFiler.h.
// Every failure of the stream raises EWriteError.
#pragma once

#include <platform/vcl/TFiler.h>

class TCollection;

class TOVARI_EXPORT TWriter : public TFiler {
public:
    using TFiler::TFiler;

    // The smallest of vaInt8, vaInt16, vaInt32 and vaInt64 that holds the value.
    void WriteInteger(int64_t value);
    void WriteBoolean(bool value);
    void WriteString(const String& value);
    void WriteListBegin();
    void WriteListEnd();
    void WritePropName(const String& name);
    // Every item's properties, in the collection's order.
    void WriteCollection(TCollection* collection);
    // The persistent's table properties that can be read and written and are stored now (ordinal values as
    // integers, texts as strings), then what its DefineProperties defines with data; the caller ends the list
    // (WriteListEnd).
    void WriteProperties(TPersistent* instance);

    void DefineProperty(const String& name, const TReaderProc& read_data, const TWriterProc& write_data,
                        bool has_data) override;
    void DefineBinaryProperty(const String& name, const TStreamProc& read_data, const TStreamProc& write_data,
                              bool has_data) override;

private:
    void writeValue(TValueType type);
    template<typename T>
    void writeNumber(T value);
};
