/*
 * Decodes a stream of tagged values into numbers, strings and object properties. The typed reads
 * take a kind byte through ReadValue, refuse an unexpected one, then take the payload that
 * follows. ReadProperty looks a name up in the object's published table and otherwise runs its
 * DefineProperties, which calls back into DefineProperty or DefineBinaryProperty while m_propName
 * holds the name wanted. ReadCollection feeds each new item through ReadProperty. Lists carry no
 * count, so callers test EndOfList before each element and then take the closing mark with
 * ReadListEnd.
 */
#include <platform/vcl/TReader.h>

#include <platform/vcl/Exception.h>
#include <platform/vcl/SysUtils.h>
#include <platform/vcl/TCollection.h>
#include <platform/vcl/TPersistent.h>
#include <platform/vcl/TStream.h>
#include <platform/win32/Text.h>

#include <limits>
#include <string>

namespace {

[[noreturn]] void InvalidValue()
{
    throw EReadError(u"Invalid property value");
}

} // namespace

template<typename T>
T TReader::readNumber()
{
    uint8_t bytes[sizeof(T)];
    Stream()->ReadBuffer(bytes, int(sizeof(T)));
    // The lowest byte comes first whatever the host's byte order: bytes 34 12 give 0x1234. The
    // final cast restores the sign, so FF read as int8_t is -1.
    uint64_t value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        value |= uint64_t(bytes[i]) << (8 * i);
    return T(value);
}

void TReader::checkAvailable(int64_t bytes)
{
    // A negative stored length is refused here too, before it can become a huge size_t in an
    // allocation.
    if (bytes < 0 || bytes > Stream()->Size() - Stream()->Position())
        throw EReadError(u"Stream read error");
}

TValueType TReader::ReadValue()
{
    const uint8_t byte = readNumber<uint8_t>();
    if (byte > vaDouble)
        InvalidValue();
    return TValueType(byte);
}

TValueType TReader::NextValue()
{
    const TValueType type = ReadValue();
    // The kind is a single byte, so one step back leaves the stream as it was. This needs a stream
    // that can seek.
    Stream()->Seek(-1, soCurrent);
    return type;
}

void TReader::checkValue(TValueType expected)
{
    if (ReadValue() != expected)
        InvalidValue();
}

int64_t TReader::ReadInt64()
{
    switch (ReadValue()) {
    case vaInt8:
        return readNumber<int8_t>();
    case vaInt16:
        return readNumber<int16_t>();
    case vaInt32:
        return readNumber<int32_t>();
    case vaInt64:
        return readNumber<int64_t>();
    default:
        InvalidValue();
    }
}

int TReader::ReadInteger()
{
    const int64_t value = ReadInt64();
    // Narrowing comes after the range test, so a stored 2147483648 raises instead of wrapping to a
    // negative number.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        InvalidValue();
    return int(value);
}

bool TReader::ReadBoolean()
{
    const TValueType type = ReadValue();
    if (type != vaTrue && type != vaFalse)
        InvalidValue();
    return type == vaTrue;
}

String TReader::ReadString()
{
    checkValue(vaWString);
    const int32_t length = readNumber<int32_t>();
    // The length counts UTF-16 units of two bytes. It is widened before doubling, since a large
    // 32-bit length would overflow.
    checkAvailable(int64_t(length) * 2);
    String text(size_t(length), u'\0');
    for (char16_t& unit : text)
        unit = char16_t(readNumber<uint16_t>());
    return text;
}

void TReader::ReadListBegin()
{
    checkValue(vaList);
}

void TReader::ReadListEnd()
{
    checkValue(vaNull);
}

bool TReader::EndOfList()
{
    return NextValue() == vaNull;
}

String TReader::ReadStr()
{
    // Names have no kind byte, only a one-byte length, which limits them to 255 bytes before
    // conversion.
    const uint8_t length = readNumber<uint8_t>();
    std::string bytes(length, '\0');
    Stream()->ReadBuffer(bytes.data(), length);
    return ToUtf16(bytes);
}

void TReader::SkipValue()
{
    switch (ReadValue()) {
    case vaInt8:
        Stream()->Seek(1, soCurrent);
        break;
    case vaInt16:
        Stream()->Seek(2, soCurrent);
        break;
    case vaInt32:
        Stream()->Seek(4, soCurrent);
        break;
    case vaInt64:
        Stream()->Seek(8, soCurrent);
        break;
    case vaFalse:
    case vaTrue:
    case vaNull:
        break;
    case vaWString: {
        const int32_t length = readNumber<int32_t>();
        // A seek may go past the end without an error, as in TMemoryStream, so the length is
        // checked first.
        checkAvailable(int64_t(length) * 2);
        Stream()->Seek(int64_t(length) * 2, soCurrent);
        break;
    }
    case vaBinary: {
        const int32_t size = readNumber<int32_t>();
        checkAvailable(size);
        Stream()->Seek(size, soCurrent);
        break;
    }
    case vaList:
        while (!EndOfList())
            SkipValue();
        ReadListEnd();
        break;
    // A collection with one item of one property is stored as vaCollection, vaList, name, value,
    // vaNull, vaNull: the first vaNull ends the item, the second the collection.
    case vaCollection:
        while (!EndOfList()) {
            ReadListBegin();
            while (!EndOfList()) {
                ReadStr();
                SkipValue();
            }
            ReadListEnd();
        }
        ReadListEnd();
        break;
    default:
        InvalidValue();
    }
}

void TReader::ReadCollection(TCollection* collection)
{
    checkValue(vaCollection);
    collection->BeginUpdate();
    try {
        collection->Clear();
        while (!EndOfList()) {
            ReadListBegin();
            TCollectionItem* item = collection->Add();
            while (!EndOfList())
                ReadProperty(item);
            ReadListEnd();
        }
        ReadListEnd();
    } catch (...) {
        // Keeps BeginUpdate and EndUpdate paired when a read fails. The items added so far stay in
        // the collection.
        collection->EndUpdate();
        throw;
    }
    collection->EndUpdate();
}

void TReader::ReadProperty(TPersistent* instance)
{
    const String name = ReadStr();
    const TPropertyTable* table = instance->PublishedProperties();
    const TPropertyTable::Entry* entry = table ? table->Find(name) : nullptr;
    // An entry without a setter is treated like a missing one and goes on to DefineProperties.
    if (entry && entry->set) {
        // The setter takes the kind the getter gives; a stored value of the other kind would reach it unchecked.
        const bool wants_text = entry->get && std::holds_alternative<String>(entry->get(*instance));
        if (wants_text != (NextValue() == vaWString))
            InvalidValue();
        // Booleans reach the setter as 0 or 1. Kinds that are neither text, boolean nor integer
        // are refused by ReadInt64.
        switch (NextValue()) {
        case vaWString:
            entry->set(*instance, ReadString());
            break;
        case vaFalse:
        case vaTrue:
            entry->set(*instance, int64_t(ReadBoolean()));
            break;
        default:
            entry->set(*instance, ReadInt64());
            break;
        }
        return;
    }
    // Points at a local, so it must be null again on both ways out of DefineProperties.
    m_propName = &name;
    m_propFound = false;
    try {
        instance->DefineProperties(this);
    } catch (...) {
        m_propName = nullptr;
        throw;
    }
    m_propName = nullptr;
    if (!m_propFound)
        throw EReadError(u"Property " + name + u" does not exist");
}

void TReader::DefineProperty(const String& name, const TReaderProc& read_data, const TWriterProc&, bool)
{
    // Calls outside ReadProperty, and definitions after the one that matched, do nothing. A
    // definition without a reader does not count as found.
    if (!m_propName || m_propFound || !SameText(*m_propName, name) || !read_data)
        return;
    // If read_data reads nested properties with this reader, m_propName comes back null and
    // m_propFound still true, so the outer DefineProperties ignores its remaining definitions and
    // the outer check passes.
    m_propFound = true;
    read_data(this);
}

void TReader::DefineBinaryProperty(const String& name, const TStreamProc& read_data, const TStreamProc&, bool)
{
    if (!m_propName || m_propFound || !SameText(*m_propName, name) || !read_data)
        return;
    m_propFound = true;
    checkValue(vaBinary);
    const int32_t size = readNumber<int32_t>();
    checkAvailable(size);
    // The callback gets its own copy, filled behind the stream's position so that reading starts
    // at 0. It cannot run into the next property, and the main stream is already past the data
    // however little it reads.
    TMemoryStream bytes;
    bytes.SetSize(size);
    Stream()->ReadBuffer(bytes.Memory(), size);
    read_data(&bytes);
}
