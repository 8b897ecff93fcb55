/*
 * Prepares the sample data, the six texture pools and the shape pack before each test, and takes
 * the global pointers down again afterwards. Tests reach the pools through the manager, whose pool
 * numbers follow the order of the size table.
 */
#pragma once

#include "foundation/image/texture.h"
#include "foundation/image/texture_manager.h"
#include "foundation/model/shape_manager.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <memory>

static const float noColors[6] = {0, 0, 0, 0, 0, 0};

// The pools as start-up sets them up, over the builder's sample data.
class SampleDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.ready());
        ASSERT_TRUE(buildSampleData(dir.path()));
        // Width, height and number of texture slots for each pool.
        const int sizes[6][3] = {{64, 64, 40}, {128, 64, 40}, {256, 64, 40}, {128, 128, 40}, {256, 128, 80}, {256, 256, 40}};
        for (int i = 0; i < 6; i++) {
            pools[i] = std::make_unique<Texture>();
            pools[i]->initBy(".", sizes[i][2], TEXTURE_FILE_PACK, sizes[i][0], sizes[i][1], 1, 1);
        }
        manager.initBy(pools[0].get(), pools[1].get(), pools[2].get(), pools[3].get(), pools[4].get(), pools[5].get());
        textureManagerPtr = &manager;
        // The shape pack is global and may still be open from earlier use, so it is closed before
        // being opened again.
        closeItemPack(&shapeItems);
        ShapeManager::initItemFile();
    }
    void TearDown() override
    {
        // The pointer refers to a member of this fixture and must not outlive it.
        textureManagerPtr = nullptr;
        closeItemPack(&shapeItems);
    }

    TempDataDir dir;
    // Declared before the pools because members are destroyed in reverse order, so the GL context
    // outlasts the textures.
    OffscreenGL gl{64, 64};
    TerminationTrap trap;
    CapturedReports reports;
    std::unique_ptr<Texture> pools[6];
    TextureManager manager;
};
