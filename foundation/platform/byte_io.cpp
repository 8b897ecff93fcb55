/*
 * Reads and writes file images byte by byte, building wider numbers with shifts so that the host's
 * byte order does not matter. Floating-point values travel as their bit patterns through u32.
 * After a failure has() refuses further reads and the position stays put, so errors carry through
 * to the end of a record.
 */
#include "foundation/platform/byte_io.h"

uint8_t ByteReader::u8()
{
    if (!has(1)) {
        failed = true;
        return 0;
    }
    return base[pos++];
}

uint16_t ByteReader::u16()
{
    if (!has(2)) {
        failed = true;
        return 0;
    }
    // The low byte comes first: 0x34 0x12 reads as 0x1234.
    uint16_t v = (uint16_t)(base[pos] | (base[pos + 1] << 8));
    pos += 2;
    return v;
}

uint32_t ByteReader::u32()
{
    if (!has(4)) {
        failed = true;
        return 0;
    }
    // The casts keep the shift by 24 unsigned; a byte promoted to int could reach the sign bit.
    uint32_t v = (uint32_t)base[pos] | ((uint32_t)base[pos + 1] << 8) | ((uint32_t)base[pos + 2] << 16) |
                 ((uint32_t)base[pos + 3] << 24);
    pos += 4;
    return v;
}

float ByteReader::f32()
{
    uint32_t bits = u32();
    float v;
    memcpy(&v, &bits, 4);
    return v;
}

double ByteReader::f64()
{
    uint64_t low = u32();
    uint64_t high = u32();
    uint64_t bits = low | (high << 32);
    double v;
    memcpy(&v, &bits, 8);
    return v;
}

bool ByteReader::bytes(void* out, size_t count)
{
    if (!has(count)) {
        failed = true;
        memset(out, 0, count);
        return false;
    }
    memcpy(out, base + pos, count);
    pos += count;
    return true;
}

bool ByteReader::skip(size_t count)
{
    if (!has(count)) {
        failed = true;
        return false;
    }
    pos += count;
    return true;
}

bool ByteReader::seek(size_t offset)
{
    // An offset equal to the size is valid and leaves nothing to read. Seeking does not revive a
    // failed reader.
    if (failed || offset > size) {
        failed = true;
        return false;
    }
    pos = offset;
    return true;
}

bool ByteReader::text(char* out, size_t outSize, size_t fieldSize)
{
    if (outSize == 0)
        return skip(fieldSize);
    out[0] = 0;
    if (!has(fieldSize)) {
        failed = true;
        return false;
    }
    size_t n = 0;
    while (n < fieldSize && n + 1 < outSize && base[pos + n]) {
        out[n] = (char)base[pos + n];
        n++;
    }
    out[n] = 0;
    // The whole field is consumed wherever the text ended: "AB" in an 8-byte field still moves 8
    // bytes.
    pos += fieldSize;
    return true;
}

void ByteWriter::u16(uint16_t v)
{
    data.push_back((uint8_t)v);
    data.push_back((uint8_t)(v >> 8));
}

void ByteWriter::u32(uint32_t v)
{
    for (int i = 0; i < 4; i++)
        data.push_back((uint8_t)(v >> (8 * i)));
}

void ByteWriter::f32(float v)
{
    uint32_t bits;
    memcpy(&bits, &v, 4);
    u32(bits);
}

void ByteWriter::f64(double v)
{
    uint64_t bits;
    memcpy(&bits, &v, 8);
    u32((uint32_t)bits);
    u32((uint32_t)(bits >> 32));
}

void ByteWriter::bytes(const void* in, size_t count)
{
    const uint8_t* p = (const uint8_t*)in;
    data.insert(data.end(), p, p + count);
}

void ByteWriter::text(const char* in, size_t fieldSize)
{
    // A null text becomes all zeros. In a field of 4, "ABCDE" is stored as "ABC" and one zero.
    size_t n = (in && fieldSize) ? strnlen(in, fieldSize - 1) : 0;
    bytes(in, n);
    zeros(fieldSize - n);
}
