// Reads what TWriter wrote (layout in TFiler.h). A value of another kind than the one asked for raises
// EReadError ("Invalid property value"); a stream that ends early, or a length that runs past its end,
// EReadError ("Stream read error"); a property the object does not have, EReadError ("Property <name> does not
// exist").
#pragma once

#include <platform/vcl/TFiler.h>

class TCollection;

class TOVARI_EXPORT TReader : public TFiler {
public:
    using TFiler::TFiler;

    // Any integer kind; EReadError when the value does not fit 32 bits.
    int ReadInteger();
    int64_t ReadInt64();
    bool ReadBoolean();
    String ReadString();
    void ReadListBegin();
    void ReadListEnd();
    // Whether the next value is the end of a list (vaNull), without reading it.
    bool EndOfList();
    // The kind of the next value, read or left in the stream.
    TValueType ReadValue();
    TValueType NextValue();
    // A property name.
    String ReadStr();
    // Passes over the next value, whatever it is (lists and collections whole).
    void SkipValue();
    // Clears the collection, then adds one item per stored item and reads its properties, inside one update.
    void ReadCollection(TCollection* collection);
    // One (name, value) pair into the persistent: a property of its table, else one its DefineProperties
    // defines.
    void ReadProperty(TPersistent* instance);

    void DefineProperty(const String& name, const TReaderProc& read_data, const TWriterProc& write_data,
                        bool has_data) override;
    void DefineBinaryProperty(const String& name, const TStreamProc& read_data, const TStreamProc& write_data,
                              bool has_data) override;

private:
    template<typename T>
    T readNumber();
    void checkValue(TValueType expected);
    // Bytes still in the stream, to refuse a stored length before allocating for it.
    void checkAvailable(int64_t bytes);

    // While ReadProperty asks DefineProperties: the name read and whether a definition took it.
    const String* m_propName = nullptr;
    bool m_propFound = false;
};
