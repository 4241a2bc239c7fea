/*
 * Wraps POSIX fileno and isatty, answering for NULL and negative descriptors itself.
 */
#include <platform/win32/Console.h>

#include <unistd.h>

int _fileno(FILE* stream)
{
    return stream ? fileno(stream) : -1;
}

int _isatty(int descriptor)
{
    return descriptor >= 0 && isatty(descriptor) == 1 ? 1 : 0;
}
