#pragma once

#include <cstddef>
#include <cstring>

// Copies a text into a field of `size` bytes, cut to fit and always terminated.
inline void copyBoundedText(char* out, size_t size, const char* in)
{
    if (size == 0)
        return;
    size_t length = strnlen(in, size - 1);
    memcpy(out, in, length);
    out[length] = 0;
}
