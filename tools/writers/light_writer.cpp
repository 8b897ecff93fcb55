/*
 * Serialises a light into a plain buffer first and rotates the bytes in a second pass, so the
 * field order stays readable apart from the encoding.
 */
#include "tools/writers/light_writer.h"

#include "foundation/platform/file_utils.h"
#include "foundation/model/light.h"
#include "tools/writers/data_writer.h"

void encodeLightBlock(const Light& light, ByteWriter& writer)
{
    ByteWriter plain;
    plain.i32(light.endIndex);
    plain.i32(light.firstFreeIndex);
    // Entries not in use are written too, which keeps each factor at its pool position.
    for (int i = 0; i < light.endIndex; i++) {
        const LightFactor& f = light.factorPool[i];
        plain.i32(f.index);
        plain.i32(f.inUse);
        plain.i32(f.kind);
        plain.u8(f.color.r);
        plain.u8(f.color.g);
        plain.u8(f.color.b);
        plain.u8(f.color.a);
        writeVec3To(plain, f.position);
        writeVec3To(plain, f.direction);
        plain.f32(f.range);
    }
    plain.i32(light.changed);
    for (uint8_t byte : plain.data)
        writer.u8(rotateByteRight(byte));
}
