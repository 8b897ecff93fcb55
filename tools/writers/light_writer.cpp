#include "tools/writers/light_writer.h"

#include "foundation/platform/file_utils.h"
#include "foundation/model/light.h"

static void putVec3(ByteWriter& writer, const Vec3& v)
{
    writer.f32(v.x);
    writer.f32(v.y);
    writer.f32(v.z);
}

void encodeLightBlock(const Light& light, ByteWriter& writer)
{
    ByteWriter plain;
    plain.i32(light.endIndex);
    plain.i32(light.firstFreeIndex);
    for (int i = 0; i < light.endIndex; i++) {
        const LightFactor& f = light.factorPool[i];
        plain.i32(f.index);
        plain.i32(f.inUse);
        plain.i32(f.kind);
        plain.u8(f.color.r);
        plain.u8(f.color.g);
        plain.u8(f.color.b);
        plain.u8(f.color.a);
        putVec3(plain, f.position);
        putVec3(plain, f.direction);
        plain.f32(f.range);
    }
    plain.i32(light.changed);
    for (uint8_t byte : plain.data)
        writer.u8(rotateByteRight(byte));
}
