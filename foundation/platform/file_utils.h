#pragma once

#include <cstddef>
#include <cstdio>

// Small file and path helpers shared by the engine.

int isFileExistBy(const char* format, ...) __attribute__((format(printf, 1, 2)));
void removeFileExtension(const char* source, char* destination);
int getFileNameFrom(const char* path, char* destination);
char* normalizeNameBy(char* text);
int getIndexBy(const void* element, const void* base, int elementSize);
void* getPtrBy(int index, void* base, int elementSize);

// Closes the file also when a fatal report unwinds (tests trap it).
struct OpenFile {
    FILE* file;
    ~OpenFile()
    {
        if (file)
            fclose(file);
    }
};

// Data files whose bytes are stored rotated right by one bit.
size_t readRotatedFrom(void* buffer, size_t size, size_t count, FILE* file);
size_t writeRotatedTo(void* buffer, size_t size, size_t count, FILE* file);

inline unsigned char rotateByteLeft(unsigned char b) { return (unsigned char)((b << 1) | (b >> 7)); }
inline unsigned char rotateByteRight(unsigned char b) { return (unsigned char)((b >> 1) | (b << 7)); }
