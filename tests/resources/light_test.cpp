/*
 * Exercises the fixed pool of light factors in memory and as a saved block. New factors take slots
 * in order from 0, endIndex stands one past the last used slot, and both it and firstFreeIndex
 * head the block. The load tests make such a block with the writer or by hand, pass it over as an
 * in-memory stream, and expect either a restored pool or a fatal report.
 */
#include "foundation/model/light.h"
#include "tests/support/test_support.h"
#include "foundation/platform/file_utils.h"
#include "tools/writers/light_writer.h"

#include <gtest/gtest.h>

#include <memory>

TEST(Light, SlotsFillInOrderAndAreReusedAfterClear)
{
    auto light = std::make_unique<Light>();
    EXPECT_EQ(light->changed, 0);
    light->addAmbientFactorBy({1, 2, 3, 4});
    EXPECT_EQ(light->factorPool[0].index, 0);
    EXPECT_EQ(light->factorPool[0].inUse, 1);
    EXPECT_EQ(light->endIndex, 1);
    EXPECT_EQ(light->firstFreeIndex, 1);
    EXPECT_EQ(light->changed, 1);
    // Three adds of different kinds share one run of slots, so the directional light lands in slot
    // 1, the point light in slot 2, and both counters reach 3.
    light->addDirectionalFactorBy({5, 6, 7, 8}, {0, -1, 0});
    light->addPointFactorBy({9, 9, 9, 9}, 250, {1, 2, 3});
    EXPECT_EQ(light->endIndex, 3);
    EXPECT_EQ(light->firstFreeIndex, 3);
    EXPECT_EQ(light->factorPool[1].kind, LIGHT_DIRECTIONAL);
    EXPECT_FLOAT_EQ(light->factorPool[1].direction.y, -1);
    EXPECT_EQ(light->factorPool[2].kind, LIGHT_POINT);
    EXPECT_FLOAT_EQ(light->factorPool[2].range, 250);
    EXPECT_FLOAT_EQ(light->factorPool[2].position.z, 3);
    EXPECT_EQ(light->factorPool[3].inUse, 0); // the stop of the search

    // Clearing resets the counters, so the next add starts over at slot 0 and the point light
    // replaces the ambient one there.
    light->clear();
    EXPECT_EQ(light->endIndex, 0);
    EXPECT_EQ(light->factorPool[1].kind, LIGHT_DIRECTIONAL); // left as it was
    light->addPointFactorBy({1, 1, 1, 1}, 10, {0, 0, 0});
    EXPECT_EQ(light->factorPool[0].kind, LIGHT_POINT);
    EXPECT_EQ(light->endIndex, 1);
    EXPECT_EQ(light->firstFreeIndex, 1);
}

TEST(Light, PoolOverflowIsFatal)
{
    // With the trap in place a fatal end surfaces as a ProgramTerminated exception, which lets the
    // test go on and read the report.
    TerminationTrap trap;
    CapturedReports reports;
    auto light = std::make_unique<Light>();
    for (int i = 0; i < LIGHT_FACTOR_COUNT; i++)
        light->addAmbientFactorBy({1, 1, 1, 1});
    EXPECT_EQ(light->factorPool[1023].index, 1023);
    EXPECT_EQ(light->endIndex, 1024);
    EXPECT_THROW(light->addAmbientFactorBy({1, 1, 1, 1}), ProgramTerminated);
    EXPECT_EQ(reports.last()->text, "factorPool overflow(1024) - addFactorBy()");
}

// The stream reads straight from the vector's memory, so the vector must stay alive and keep its
// size until the stream is closed.
static FILE* blockFile(const std::vector<uint8_t>& bytes)
{
    return fmemopen((void*)bytes.data(), bytes.size(), "rb");
}

TEST(Light, BlockRoundTrip)
{
    auto light = std::make_unique<Light>();
    light->addAmbientFactorBy({1, 2, 3, 4});
    // index and inUse start at 0 here, so the two values of 1 read back below are not the
    // caller's.
    LightFactor positional = {};
    positional.kind = LIGHT_POSITIONAL;
    positional.color = {200, 150, 100, 255};
    positional.position = {1.5f, -2.5f, 3.25f};
    positional.range = 400;
    light->addFactorBy(positional);
    ByteWriter writer;
    encodeLightBlock(*light, writer);
    EXPECT_EQ(writer.size(), 100u); // 4 + 4 + 2 x 44 + 4
    EXPECT_NE(writer.data[0], 2);   // stored rotated

    auto loaded = std::make_unique<Light>();
    FILE* file = blockFile(writer.data);
    loaded->loadFrom(file);
    EXPECT_EQ(ftell(file), 100);
    fclose(file);
    EXPECT_EQ(loaded->endIndex, 2);
    EXPECT_EQ(loaded->firstFreeIndex, 2);
    EXPECT_EQ(loaded->changed, 1);
    const LightFactor& f = loaded->factorPool[1];
    EXPECT_EQ(f.index, 1);
    EXPECT_EQ(f.inUse, 1);
    EXPECT_EQ(f.kind, LIGHT_POSITIONAL);
    EXPECT_EQ(f.color.g, 150);
    EXPECT_FLOAT_EQ(f.position.y, -2.5f);
    EXPECT_FLOAT_EQ(f.range, 400);
    EXPECT_EQ(loaded->factorPool[0].color.a, 4);
}

// Builds a block as it lies on disk: the integers first, then extra zero bytes, with each byte
// rotated. Zero bytes stay zero under rotation.
static std::vector<uint8_t> rotatedInts(std::initializer_list<int32_t> values, size_t extra)
{
    ByteWriter plain;
    for (int32_t v : values)
        plain.i32(v);
    plain.zeros(extra);
    std::vector<uint8_t> out;
    for (uint8_t b : plain.data)
        out.push_back(rotateByteRight(b));
    return out;
}

TEST(Light, DamagedBlockIsFatal)
{
    TerminationTrap trap;
    CapturedReports reports;
    // The block starts with endIndex and then firstFreeIndex, but the report prints them the other
    // way round: {1, 2} gives (2/1). The first four cases carry a body of full length, so only the
    // header can be at fault. With {2, 2} the body needs 2 x 44 + 4 = 92 bytes and gets 60.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* text;
    } cases[] = {
        {"end beyond the pool", rotatedInts({1025, 0}, 44 * 1025 + 4), "invalid light block(0/1025) - loadFrom()"},
        {"negative end", rotatedInts({-1, -1}, 4), "invalid light block(-1/-1) - loadFrom()"},
        {"first free past the end", rotatedInts({1, 2}, 48), "invalid light block(2/1) - loadFrom()"},
        {"negative first free", rotatedInts({1, -3}, 48), "invalid light block(-3/1) - loadFrom()"},
        {"factors cut short", rotatedInts({2, 2}, 60), "can't read light block - loadFrom()"},
        {"no changed flag", rotatedInts({1, 1}, 44), "can't read light block - loadFrom()"},
    };
    for (const Case& c : cases) {
        auto light = std::make_unique<Light>();
        FILE* file = blockFile(c.bytes);
        EXPECT_THROW(light->loadFrom(file), ProgramTerminated) << c.what;
        fclose(file);
        EXPECT_EQ(reports.last()->text, c.text) << c.what;
        EXPECT_EQ(reports.last()->caption.find("Error in class Light"), 0u) << c.what;
    }
    // A completely full pool is still valid: 1024 is the highest endIndex accepted, one less than
    // the first case above.
    auto full = std::make_unique<Light>();
    std::vector<uint8_t> bytes = rotatedInts({1024, 1024}, 44 * 1024 + 4);
    FILE* file = blockFile(bytes);
    full->loadFrom(file);
    fclose(file);
    EXPECT_EQ(full->endIndex, 1024);
}
