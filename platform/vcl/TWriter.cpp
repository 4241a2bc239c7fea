/*
 * Writes typed values to a stream: a tag byte names the kind, then the payload follows.
 * WriteProperties drives the rest: it walks the instance's property table, writes a name and a
 * value per qualifying entry, then passes this writer to DefineProperties, which may call back
 * into DefineProperty and DefineBinaryProperty. Output goes straight to the stream, so calls must
 * come in stream order and each list begun must be ended.
 */
#include <platform/vcl/TWriter.h>

#include <platform/vcl/Exception.h>
#include <platform/vcl/TCollection.h>
#include <platform/vcl/TPersistent.h>
#include <platform/vcl/TStream.h>
#include <platform/win32/Text.h>

#include <limits>
#include <string>

void TWriter::writeValue(TValueType type)
{
    const uint8_t byte = uint8_t(type);
    Stream()->WriteBuffer(&byte, 1);
}

template<typename T>
void TWriter::writeNumber(T value)
{
    // Bytes go out lowest first whatever the host's order; a negative value is sign-extended on
    // the way to uint64_t, so int16_t(-2) becomes FE FF.
    uint8_t bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = uint8_t(uint64_t(value) >> (8 * i));
    Stream()->WriteBuffer(bytes, int(sizeof(T)));
}

void TWriter::WriteInteger(int64_t value)
{
    // 200 exceeds int8_t's 127, so it takes vaInt16 and the bytes C8 00.
    if (value >= std::numeric_limits<int8_t>::min() && value <= std::numeric_limits<int8_t>::max()) {
        writeValue(vaInt8);
        writeNumber(int8_t(value));
    } else if (value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max()) {
        writeValue(vaInt16);
        writeNumber(int16_t(value));
    } else if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
        writeValue(vaInt32);
        writeNumber(int32_t(value));
    } else {
        writeValue(vaInt64);
        writeNumber(value);
    }
}

void TWriter::WriteBoolean(bool value)
{
    writeValue(value ? vaTrue : vaFalse);
}

void TWriter::WriteString(const String& value)
{
    writeValue(vaWString);
    // The length counts UTF-16 units, so a surrogate pair counts as two.
    writeNumber(int32_t(value.size()));
    for (char16_t unit : value)
        writeNumber(uint16_t(unit));
}

void TWriter::WriteListBegin()
{
    writeValue(vaList);
}

void TWriter::WriteListEnd()
{
    writeValue(vaNull);
}

void TWriter::WritePropName(const String& name)
{
    const std::string bytes = ToUtf8(name);
    // The length byte counts UTF-8 bytes, not characters; checking before any write keeps a
    // rejected name out of the stream.
    if (bytes.empty() || bytes.size() > 255)
        throw EWriteError(u"Invalid property name \"" + name + u"\"");
    const uint8_t length = uint8_t(bytes.size());
    Stream()->WriteBuffer(&length, 1);
    Stream()->WriteBuffer(bytes.data(), length);
}

void TWriter::WriteCollection(TCollection* collection)
{
    writeValue(vaCollection);
    for (int i = 0; i < collection->Count(); ++i) {
        WriteListBegin();
        WriteProperties(collection->Items(i));
        // Ends this item's list; the call after the loop ends the collection itself.
        WriteListEnd();
    }
    WriteListEnd();
}

void TWriter::WriteProperties(TPersistent* instance)
{
    if (const TPropertyTable* table = instance->PublishedProperties()) {
        for (const TPropertyTable::Entry* entry : table->Entries()) {
            if (!entry->get || !entry->set || (entry->stored && !entry->stored(*instance)))
                continue;
            const TPropValue value = entry->get(*instance);
            WritePropName(entry->name);
            if (const auto* number = std::get_if<int64_t>(&value))
                WriteInteger(*number);
            else
                WriteString(std::get<String>(value));
        }
    }
    instance->DefineProperties(this);
}

void TWriter::DefineProperty(const String& name, const TReaderProc&, const TWriterProc& write_data, bool has_data)
{
    // Returns before the name goes out, since a name must be followed by its value.
    if (!has_data || !write_data)
        return;
    WritePropName(name);
    write_data(this);
}

void TWriter::DefineBinaryProperty(const String& name, const TStreamProc&, const TStreamProc& write_data, bool has_data)
{
    if (!has_data || !write_data)
        return;
    // The size precedes the data, so the data is gathered in memory first.
    TMemoryStream bytes;
    write_data(&bytes);
    if (bytes.Size() > std::numeric_limits<int32_t>::max())
        throw EWriteError(u"Stream write error");
    WritePropName(name);
    writeValue(vaBinary);
    writeNumber(int32_t(bytes.Size()));
    Stream()->WriteBuffer(bytes.Memory(), int(bytes.Size()));
}
