// What TReader and TWriter share: the stream, the kinds of stored values, and the hook through which a
// persistent streams data that is no property of its table (DefineProperties).
//
// The layout is this program's own; nothing stored by another program is read. A property list is a run of
// (name, value) pairs ended by vaNull; a list is vaList, values, vaNull; a collection is vaCollection, then per
// item a property list opened by vaList, then vaNull. Numbers are little-endian; texts are UTF-16 with their
// length in units; names are 8-bit with a one-byte length.
#pragma once

#include <platform/vcl/TObject.h>

#include <functional>

class TPersistent;
class TReader;
class TStream;
class TWriter;

// The kinds written here are vaNull, vaList, vaInt8 to vaInt64, vaFalse, vaTrue, vaWString, vaBinary and
// vaCollection; the others keep their places and are refused when read.
enum TValueType {
    vaNull,
    vaList,
    vaInt8,
    vaInt16,
    vaInt32,
    vaExtended,
    vaString,
    vaIdent,
    vaFalse,
    vaTrue,
    vaBinary,
    vaSet,
    vaLString,
    vaNil,
    vaCollection,
    vaSingle,
    vaCurrency,
    vaDate,
    vaWString,
    vaInt64,
    vaUTF8String,
    vaDouble,
};

using TReaderProc = std::function<void(TReader* reader)>;
using TWriterProc = std::function<void(TWriter* writer)>;
using TStreamProc = std::function<void(TStream* stream)>;

class TOVARI_EXPORT TFiler : public TObject {
public:
    // `stream` is not owned and must outlive the filer.
    explicit TFiler(TStream* stream) : m_stream(stream) {}

    TStream* Stream() const { return m_stream; }
    // The persistent whose values count as defaults when writing; never set by this framework's own streaming,
    // which writes no inherited forms.
    TPersistent* Ancestor() const { return m_ancestor; }
    void SetAncestor(TPersistent* ancestor) { m_ancestor = ancestor; }

    // Called from a persistent's DefineProperties: a property named `name` read by `read_data` and, when
    // `has_data`, written by `write_data` (values through the reader and writer). A binary property gets a
    // stream of its own bytes: the reader's holds exactly what was written, so a reader cannot run into the
    // next property.
    virtual void DefineProperty(const String& name, const TReaderProc& read_data, const TWriterProc& write_data,
                                bool has_data) = 0;
    virtual void DefineBinaryProperty(const String& name, const TStreamProc& read_data, const TStreamProc& write_data,
                                      bool has_data) = 0;

private:
    TStream* m_stream;
    TPersistent* m_ancestor = nullptr;
};
