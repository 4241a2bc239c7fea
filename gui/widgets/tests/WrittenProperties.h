// What a form file gets of a persistent: its properties written as the framework writes them, and read back.
#pragma once

#include <platform/vcl/TPersistent.h>
#include <platform/vcl/TReader.h>
#include <platform/vcl/TStream.h>
#include <platform/vcl/TWriter.h>

#include <vector>

// The names of the properties written, in order.
inline std::vector<String> WrittenPropertyNames(TPersistent* instance)
{
    TMemoryStream stream;
    TWriter writer(&stream);
    writer.WriteProperties(instance);
    writer.WriteListEnd();
    stream.SetPosition(0);
    TReader reader(&stream);
    std::vector<String> names;
    while (!reader.EndOfList()) {
        names.push_back(reader.ReadStr());
        reader.SkipValue();
    }
    return names;
}

// Writes `from`'s properties and reads them into `to`.
inline void CopyThroughFormData(TPersistent* from, TPersistent* to)
{
    TMemoryStream stream;
    TWriter writer(&stream);
    writer.WriteProperties(from);
    writer.WriteListEnd();
    stream.SetPosition(0);
    TReader reader(&stream);
    while (!reader.EndOfList())
        reader.ReadProperty(to);
}

inline bool Contains(const std::vector<String>& names, const String& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}
