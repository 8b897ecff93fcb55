#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// Little-endian field-by-field access to file images. Formats are laid out for
// 32-bit records, so nothing is ever read into a struct. A read past the end
// fails the reader (and yields zeros); callers check `ok()` once per record.

class ByteReader {
public:
    ByteReader(const void* data, size_t size) : base((const uint8_t*)data), size(size) {}

    bool ok() const { return !failed; }
    size_t position() const { return pos; }
    size_t remaining() const { return size - pos; }
    bool has(size_t count) const { return !failed && count <= size - pos; }
    void fail() { failed = true; }

    uint8_t u8();
    int8_t i8() { return (int8_t)u8(); }
    uint16_t u16();
    int16_t i16() { return (int16_t)u16(); }
    uint32_t u32();
    int32_t i32() { return (int32_t)u32(); }
    float f32();
    double f64();
    bool bytes(void* out, size_t count);
    bool skip(size_t count);
    bool seek(size_t offset);
    // A fixed text field of `fieldSize` bytes copied into `out` (of `outSize`
    // bytes), bounded and always terminated.
    bool text(char* out, size_t outSize, size_t fieldSize);

private:
    const uint8_t* base;
    size_t size;
    size_t pos = 0;
    bool failed = false;
};

class ByteWriter {
public:
    std::vector<uint8_t> data;

    void u8(uint8_t v) { data.push_back(v); }
    void i8(int8_t v) { u8((uint8_t)v); }
    void u16(uint16_t v);
    void i16(int16_t v) { u16((uint16_t)v); }
    void u32(uint32_t v);
    void i32(int32_t v) { u32((uint32_t)v); }
    void f32(float v);
    void f64(double v);
    void bytes(const void* in, size_t count);
    void zeros(size_t count) { data.insert(data.end(), count, 0); }
    // A text in a fixed field of `fieldSize` bytes, cut to leave room for its
    // terminator and zero padded.
    void text(const char* in, size_t fieldSize);
    size_t size() const { return data.size(); }
};
