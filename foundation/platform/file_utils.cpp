/*
 * Small helpers that test for files, edit path text, convert between element pointers and indexes,
 * and move bytes stored with a one-bit rotation. The text helpers get no destination size, so the
 * caller must supply enough room. Reading rotates left to undo the right rotation made on writing.
 */
#include "foundation/platform/file_utils.h"

#include "foundation/platform/data_path.h"

#include <cstdarg>
#include <cstring>

enum { PATH_SIZE = 256 };

int isFileExistBy(const char* format, ...)
{
    char path[PATH_SIZE];
    va_list args;
    va_start(args, format);
    vsnprintf(path, sizeof(path), format, args);
    va_end(args);
    // Existing here means that it opens for reading; an unreadable file counts as absent.
    FILE* file = openDataFile(path, "rb");
    if (!file)
        return 0;
    fclose(file);
    return 1;
}

void removeFileExtension(const char* source, char* destination)
{
    const char* dot = strrchr(source, '.');
    size_t length = dot ? (size_t)(dot - source) : strlen(source);
    // memmove allows the source and destination to be the same buffer.
    memmove(destination, source, length);
    destination[length] = 0;
}

int getFileNameFrom(const char* path, char* destination)
{
    const char* slash = strrchr(path, '\\');
    const char* other = strrchr(path, '/');
    if (!slash || (other && other > slash))
        slash = other;
    // Without a separator, or with one only at the very start, the whole path is copied and 0
    // returned.
    if (!slash || slash == path) {
        strcpy(destination, path);
        return 0;
    }
    strcpy(destination, slash + 1);
    // The count includes the terminator: "MAPS\A.DAT" gives "A.DAT" and 6.
    return (int)strlen(destination) + 1;
}

char* normalizeNameBy(char* text)
{
    if (!text)
        return nullptr;
    for (char* c = text; *c; c++) {
        if (*c >= 'a' && *c <= 'z')
            *c = (char)(*c - 'a' + 'A');
        else if (*c == '/')
            *c = '\\';
    }
    return text;
}

int getIndexBy(const void* element, const void* base, int elementSize)
{
    if (!element)
        return -1;
    // Reverses getPtrBy, with -1 standing for null: 36 bytes into 12-byte elements is index 3.
    return (int)(((const char*)element - (const char*)base) / elementSize);
}

void* getPtrBy(int index, void* base, int elementSize)
{
    if (index < 0)
        return nullptr;
    return (char*)base + (size_t)index * elementSize;
}

size_t readRotatedFrom(void* buffer, size_t size, size_t count, FILE* file)
{
    size_t got = fread(buffer, size, count, file);
    unsigned char* bytes = (unsigned char*)buffer;
    for (size_t i = 0; i < size * count; i++)
        bytes[i] = rotateByteLeft(bytes[i]);
    return got;
}

size_t writeRotatedTo(void* buffer, size_t size, size_t count, FILE* file)
{
    unsigned char* bytes = (unsigned char*)buffer;
    for (size_t i = 0; i < size * count; i++)
        bytes[i] = rotateByteRight(bytes[i]);
    size_t written = fwrite(buffer, size, count, file);
    // The buffer was rotated in place for the write, so it is turned back for the caller: 0x03 is
    // stored as 0x81 and becomes 0x03 again.
    for (size_t i = 0; i < size * count; i++)
        bytes[i] = rotateByteLeft(bytes[i]);
    return written;
}
