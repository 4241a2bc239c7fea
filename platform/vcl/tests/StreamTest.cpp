// Streams in memory and in files, copies between them, and the reader and writer of values, collections and
// properties, bad stored data included.
#include <platform/testing/TempFolder.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/SysUtils.h>
#include <platform/vcl/TCollection.h>
#include <platform/vcl/TReader.h>
#include <platform/vcl/TStream.h>
#include <platform/vcl/TWriter.h>
#include <platform/vcl/tests/ExpectRaises.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Copies the stream's whole content from byte 0, wherever its position stands, and leaves that
// position alone. The explicit length keeps zero bytes, which a plain C string would end at.
std::string Bytes(TMemoryStream& stream)
{
    return std::string(static_cast<const char*>(stream.Memory()), size_t(stream.Size()));
}

TEST(MemoryStream, ReadsWritesAndSeeks)
{
    TMemoryStream stream;
    EXPECT_EQ(stream.Write("abcdef", 6), 6);
    EXPECT_EQ(stream.Position(), 6);
    stream.SetPosition(2);
    char buffer[8] = {};
    // From position 2 of 6 bytes only 4 are left, so asking for 8 gives 4.
    EXPECT_EQ(stream.Read(buffer, 8), 4) << "a short read is no error";
    EXPECT_EQ(std::string(buffer, 4), "cdef");
    EXPECT_EQ(stream.Read(buffer, 1), 0) << "at the end";
    // Read answers with the count it managed, while ReadBuffer takes a count that must be met in
    // full and raises when it is not.
    ExpectRaises<EReadError>([&] { stream.ReadBuffer(buffer, 1); }, u"Stream read error");

    // With 6 bytes stored, 2 back from the end is 4, one further is 5, and 3 past the end is 9.
    // The last seek alone does not grow the stream; the write after it does.
    EXPECT_EQ(stream.Seek(-2, soEnd), 4);
    EXPECT_EQ(stream.Seek(1, soCurrent), 5);
    EXPECT_EQ(stream.Seek(3, soEnd), 9) << "past the end";
    stream.WriteBuffer("z", 1);
    // One byte written at 9 makes the size 10 and leaves bytes 6 to 8 as the gap. The length is
    // given because the literal holds zeros.
    EXPECT_EQ(Bytes(stream), std::string("abcdef\0\0\0z", 10)) << "the gap is zeros";

    ExpectRaises<EStreamError>([&] { stream.Seek(-1, soBeginning); }, u"Cannot seek to -1");
    EXPECT_EQ(stream.Position(), 10) << "a refused seek leaves the position";

    stream.SetSize(3);
    EXPECT_EQ(stream.Position(), 3) << "a position past the new end moves to it";
    EXPECT_EQ(Bytes(stream), "abc");
    stream.Clear();
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(stream.Position(), 0);
}

TEST(FileStream, RoundTripsThroughFilesAndCopies)
{
    // Declared before the streams, so the folder is destroyed after them and outlives each file
    // opened in it.
    TempFolder folder;
    const String path = folder.path("data.bin");
    TMemoryStream source;
    source.WriteBuffer("0123456789", 10);
    // The source stands at position 10, its end, after the write above, yet the file gets all ten
    // bytes: saving does not start from the current position.
    source.SaveToFile(path);

    {
        // The inner scope closes this file before the path is opened again below.
        TFileStream file(path, fmOpenRead | fmShareDenyWrite);
        EXPECT_EQ(file.Size(), 10);
        EXPECT_EQ(file.Seek(-4, soEnd), 6);
        char tail[4];
        file.ReadBuffer(tail, 4);
        EXPECT_EQ(std::string(tail, 4), "6789");
        // The two ways to write fail differently: Write reports through its result, and
        // WriteBuffer turns the same failure into an exception.
        EXPECT_EQ(file.Write("x", 1), -1) << "opened for reading only";
        ExpectRaises<EWriteError>([&] { file.WriteBuffer("x", 1); }, u"Stream write error");
    }

    TMemoryStream copy;
    copy.LoadFromFile(path);
    EXPECT_EQ(Bytes(copy), "0123456789");
    EXPECT_EQ(copy.Position(), 0);

    {
        TFileStream file(path, fmOpenReadWrite);
        // Cuts the file to "0123", and the seek to the end then makes the copies below append to
        // those four bytes.
        file.SetSize(4);
        EXPECT_EQ(file.Size(), 4);
        file.Seek(0, soEnd);
        EXPECT_EQ(file.CopyFrom(&source, 0), 10) << "0: the whole source from its start";
        source.SetPosition(7);
        EXPECT_EQ(file.CopyFrom(&source, 2), 2) << "a count: from the source's position";
        source.SetPosition(8);
        // Only "89" is left from position 8, so a count of 3 cannot be met. The final content has
        // no trace of those two bytes, so a copy that fails this way must not write a part.
        ExpectRaises<EReadError>([&] { file.CopyFrom(&source, 3); }, u"Stream read error");
    }
    copy.LoadFromFile(path);
    // Built from "0123" kept by the cut, the ten bytes of the whole copy, and "78" taken from
    // position 7.
    EXPECT_EQ(Bytes(copy), "0123012345678978");
}

TEST(FileStream, AFileThatCannotBeOpenedNamesItselfAndTheReason)
{
    TempFolder folder;
    const String missing = folder.path("missing.bin");
    const String no_folder = folder.path("none/made.bin");
    struct Case {
        const char* name;
        // The calls are kept as functions so that each one runs only inside ExpectRaises. They
        // capture the paths by reference and must not outlive this test.
        std::function<void()> call;
        String message;
    };
    const Case open_cases[] = {
        {"open a missing file", [&] { TFileStream file(missing, fmOpenRead); },
         u"Cannot open file \"" + missing + u"\". The file does not exist."},
        {"load a missing file", [&] { TMemoryStream().LoadFromFile(missing); },
         u"Cannot open file \"" + missing + u"\". The file does not exist."},
    };
    for (const Case& c : open_cases) {
        SCOPED_TRACE(c.name);
        ExpectRaises<EFOpenError>(c.call, c.message);
    }
    // A table of its own, because the exception type is a template argument of ExpectRaises and
    // cannot vary from row to row.
    const Case create_cases[] = {
        {"create in a missing folder", [&] { TFileStream file(no_folder, fmCreate); },
         u"Cannot create file \"" + no_folder + u"\". The folder does not exist."},
        {"save into a missing folder", [&] { TMemoryStream().SaveToFile(no_folder); },
         u"Cannot create file \"" + no_folder + u"\". The folder does not exist."},
    };
    for (const Case& c : create_cases) {
        SCOPED_TRACE(c.name);
        ExpectRaises<EFCreateError>(c.call, c.message);
    }
    EXPECT_FALSE(FileExists(missing)) << "opening makes nothing";
}

TEST(Filer, ValuesComeBackInTheirSmallestKind)
{
    struct Case {
        int64_t value;
        TValueType kind;
    };
    // The values sit on both sides of each limit: 127 still fits 8 bits and 128 needs 16, 32767 is
    // the last for 16 so 32768 needs 32, and 1 shifted by 31 is one more than the largest 32-bit
    // value.
    const Case cases[] = {
        {0, vaInt8},
        {127, vaInt8},
        {-128, vaInt8},
        {128, vaInt16},
        {-32768, vaInt16},
        {32768, vaInt32},
        {std::numeric_limits<int32_t>::min(), vaInt32},
        {int64_t{1} << 31, vaInt64},
        {std::numeric_limits<int64_t>::min(), vaInt64},
    };
    TMemoryStream stream;
    TWriter writer(&stream);
    for (const Case& c : cases)
        writer.WriteInteger(c.value);
    writer.WriteListBegin();
    writer.WriteBoolean(true);
    writer.WriteString(u"");
    writer.WriteString(u"Caf\u00e9 \U0001F600");
    writer.WriteListEnd();

    stream.SetPosition(0);
    TReader reader(&stream);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // NextValue only looks at the kind: the read that follows still finds the whole value.
        // Reads have to come in the order of the writes, as the stream holds no names here.
        EXPECT_EQ(reader.NextValue(), c.kind);
        EXPECT_EQ(reader.ReadInt64(), c.value);
    }
    reader.ReadListBegin();
    EXPECT_TRUE(reader.ReadBoolean());
    EXPECT_EQ(reader.ReadString(), u"");
    EXPECT_EQ(reader.ReadString(), u"Caf\u00e9 \U0001F600");
    // EndOfList also leaves the marker in place, so ReadListEnd is still needed to step over it.
    // Without that the position would stop short of the size checked below.
    EXPECT_TRUE(reader.EndOfList());
    reader.ReadListEnd();
    EXPECT_EQ(stream.Position(), stream.Size());

    stream.SetPosition(0);
    // Writes over the start of the stream with the same writer, and the same reader then reads it
    // back. ReadInteger must refuse 2147483648, which does not fit 32 bits, rather than cut it;
    // ReadInt64 accepted it above.
    writer.WriteInteger(int64_t{1} << 31);
    stream.SetPosition(0);
    ExpectRaises<EReadError>([&] { reader.ReadInteger(); }, u"Invalid property value");
}

// A column of a list: properties by name, and a width below 0 (an automatic width) also stored as "WidthType".
class TColumn : public TCollectionItem {
public:
    using TCollectionItem::TCollectionItem;
    String Caption;
    int64_t Width = 50;
    // Set only by the "WidthType" reader below, so 0 after a load means the property was not in
    // the stream.
    int64_t WidthTypeRead = 0;

    const TPropertyTable* PublishedProperties() const override
    {
        // One static table serves all columns, so its functions get the object as an argument and
        // cast it down. The setters use std::get, which throws when the variant holds another
        // type, so a value's kind has to be checked before a setter runs. Index has no setter and
        // can only be read.
        static const TPropertyTable table(
            nullptr,
            {
                {u"Caption", [](const TPersistent& o) -> TPropValue { return static_cast<const TColumn&>(o).Caption; },
                 [](TPersistent& o, const TPropValue& v) { static_cast<TColumn&>(o).Caption = std::get<String>(v); }},
                {u"Width", [](const TPersistent& o) -> TPropValue { return static_cast<const TColumn&>(o).Width; },
                 [](TPersistent& o, const TPropValue& v) { static_cast<TColumn&>(o).Width = std::get<int64_t>(v); }},
                {u"Index",
                 [](const TPersistent& o) -> TPropValue { return int64_t{static_cast<const TColumn&>(o).Index()}; },
                 nullptr},
            });
        return &table;
    }

protected:
    void DefineProperties(TFiler* filer) override
    {
        // One definition serves both directions: the first function reads, the second writes, and
        // the last argument says whether there is anything to write. A width of 50 stores no
        // "WidthType", while -2 stores it beside the plain Width.
        filer->DefineProperty(
            u"WidthType", [this](TReader* reader) { WidthTypeRead = reader->ReadInteger(); },
            [this](TWriter* writer) { writer->WriteInteger(Width); }, Width < 0);
    }
};

// A view with its columns and a block of item bytes stored as one binary property.
class TView : public TPersistent {
public:
    // The collection is told to make TColumn items, and the unchecked cast in Column depends on
    // that.
    TOwnedCollection Columns{this, TCollection::ItemClassOf<TColumn>()};
    std::string ItemData;
    // Stays -1 until the binary reader runs, which tells "never read" from "read with no bytes".
    int64_t ItemDataSizeSeen = -1;
    bool Visible = false;

    TColumn* Column(int index) { return static_cast<TColumn*>(Columns.Items(index)); }
    const TPropertyTable* PublishedProperties() const override
    {
        static const TPropertyTable table(nullptr, {
                                                       {u"Visible",
                                                        [](const TPersistent& o) -> TPropValue {
                                                            // A flag travels as an integer, 0 or 1, and the
                                                            // setter takes any value other than 0 as true.
                                                            return int64_t{static_cast<const TView&>(o).Visible};
                                                        },
                                                        [](TPersistent& o, const TPropValue& v) {
                                                            static_cast<TView&>(o).Visible = std::get<int64_t>(v) != 0;
                                                        }},
                                                   });
        return &table;
    }

protected:
    void DefineProperties(TFiler* filer) override
    {
        filer->DefineBinaryProperty(
            u"ItemData",
            [this](TStream* stream) {
                // Reads all it is given: the stream must hold this property's bytes only.
                ItemDataSizeSeen = stream->Size();
                // The string gets its full length first, since ReadBuffer fills bytes that must
                // already exist.
                ItemData.assign(size_t(stream->Size()), '\0');
                stream->ReadBuffer(ItemData.data(), int(ItemData.size()));
            },
            [this](TStream* stream) { stream->WriteBuffer(ItemData.data(), int(ItemData.size())); }, !ItemData.empty());
        // An empty collection is left out of the stream, just as empty item data is. Reading fills
        // the existing Columns object in place and does not make a new one.
        filer->DefineProperty(
            u"Columns", [this](TReader* reader) { reader->ReadCollection(&Columns); },
            [this](TWriter* writer) { writer->WriteCollection(&Columns); }, Columns.Count() > 0);
    }
};

// Gives a view that uses each kind of storage once: a table property, binary data, a collection,
// and one column of two that also stores "WidthType".
void FillView(TView& view)
{
    view.Visible = true;
    // Three raw bytes and " items" make 9. The count is needed because the second byte is zero and
    // would end the text there.
    view.ItemData = std::string("\x01\x00\xFF items", 9);
    auto* name = static_cast<TColumn*>(view.Columns.Add());
    name->Caption = u"Name";
    auto* size = static_cast<TColumn*>(view.Columns.Add());
    size->Caption = u"Size";
    size->Width = -2;
}

TEST(Filer, APersistentWithItsCollectionAndBinaryDataComesBack)
{
    TView original;
    FillView(original);
    TMemoryStream stream;
    stream.WriteComponent(&original);

    TView copy;
    // Three items stand in the copy beforehand, so a read that appended would end with five and
    // one that only overwrote would leave three.
    copy.Columns.Add();
    copy.Columns.Add();
    copy.Columns.Add();
    stream.SetPosition(0);
    stream.ReadComponent(&copy);
    EXPECT_EQ(stream.Position(), stream.Size());

    EXPECT_TRUE(copy.Visible);
    EXPECT_EQ(copy.ItemData, original.ItemData);
    EXPECT_EQ(copy.ItemDataSizeSeen, 9);
    // An assertion that stops the test, because the checks below index both columns.
    ASSERT_EQ(copy.Columns.Count(), 2) << "reading replaces the items";
    EXPECT_EQ(copy.Column(0)->Caption, u"Name");
    EXPECT_EQ(copy.Column(0)->Width, 50);
    EXPECT_EQ(copy.Column(0)->WidthTypeRead, 0) << "written only with data";
    EXPECT_EQ(copy.Column(1)->Caption, u"Size");
    EXPECT_EQ(copy.Column(1)->Width, -2);
    EXPECT_EQ(copy.Column(1)->WidthTypeRead, -2);

    TView empty;
    TMemoryStream nothing;
    nothing.WriteComponent(&empty);
    nothing.SetPosition(0);
    TReader reader(&nothing);
    // The stream starts directly with a property name, so one name and one value take the reader
    // past "Visible" to the end marker.
    reader.ReadStr();
    reader.SkipValue();
    EXPECT_TRUE(reader.EndOfList()) << "only the table's property: no empty binary data, no empty collection";
}

TEST(Filer, BadStoredDataRaisesAReadError)
{
    TView original;
    FillView(original);
    TMemoryStream good;
    good.WriteComponent(&original);
    const std::string bytes = Bytes(good);

    // Tries each shorter length, from an empty stream to one that lacks only its last byte. Even
    // that last one must raise, as the end marker of the property list is then gone.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        TMemoryStream stream;
        stream.WriteBuffer(bytes.data(), int(cut));
        stream.SetPosition(0);
        // A new view for each cut, so what a failed read had already set cannot affect the next
        // one.
        TView view;
        EXPECT_THROW(stream.ReadComponent(&view), EReadError);
    }

    // Builds a stream as ReadComponent expects it: a well-formed name, then whatever bytes the
    // caller writes as the value, then the end marker, rewound to the start. Only the value can be
    // wrong, so the message checked belongs to it.
    auto with_property = [](const std::string& name, const std::function<void(TMemoryStream&)>& value) {
        auto stream = std::make_unique<TMemoryStream>();
        TWriter writer(stream.get());
        writer.WritePropName(ToUtf16(name));
        value(*stream);
        writer.WriteListEnd();
        stream->SetPosition(0);
        return stream;
    };
    auto raw = [](std::string data) {
        // Captures the bytes by value, because the returned function runs after the parameter is
        // gone.
        return [data](TMemoryStream& s) { s.WriteBuffer(data.data(), int(data.size())); };
    };
    struct Case {
        const char* name;
        std::unique_ptr<TMemoryStream> stream;
        String message;
    };
    Case cases[] = {
        {"unknown property", with_property("Colour", [](TMemoryStream& s) { TWriter(&s).WriteInteger(1); }),
         u"Property Colour does not exist"},
        {"text for a number", with_property("Visible", [](TMemoryStream& s) { TWriter(&s).WriteString(u"1"); }),
         u"Invalid property value"},
        {"unknown kind of value", with_property("Visible", raw("\xC8")), u"Invalid property value"},
        {"text longer than the stream", with_property("Visible", raw(std::string("\x12\xFF\xFF\xFF\x7F", 5))),
         u"Invalid property value"},
        {"binary data longer than the stream", with_property("ItemData", raw(std::string("\x0A\x00\x00\x00\x40", 5))),
         u"Stream read error"},
        {"a list where a collection belongs", with_property("Columns", raw(std::string("\x01\x00", 2))),
         u"Invalid property value"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        TView view;
        ExpectRaises<EReadError>([&] { c.stream->ReadComponent(&view); }, c.message);
    }

    // The same bytes as in the text row of the table, but read directly as text. There the
    // property answers with "Invalid property value"; here the length has to be found too great
    // for the stream.
    TMemoryStream huge_text;
    huge_text.WriteBuffer("\x12\xFF\xFF\xFF\x7F", 5);
    huge_text.SetPosition(0);
    ExpectRaises<EReadError>([&] { TReader(&huge_text).ReadString(); }, u"Stream read error");
}

} // namespace
