/*
 * The base Assign hands over to the source's AssignTo, whose base version throws, so an
 * unsupported pair ends in an exception instead of recursion.
 */
#include <platform/vcl/TPersistent.h>

#include <platform/vcl/Exception.h>

void TPersistent::Assign(TPersistent* source)
{
    if (source) {
        source->AssignTo(this);
        return;
    }
    throw EConvertError(u"Cannot assign a nil to a " + ClassName());
}

void TPersistent::AssignTo(TPersistent* dest)
{
    throw EConvertError(u"Cannot assign a " + ClassName() + u" to a " + dest->ClassName());
}

void TPersistent::DefineProperties(TFiler*) {}
