#pragma once

#include "tests/world/world_fixture.h"
#include "tools/writers/sample_components.h"

#include "foundation/math/math_table.h"

// The world of a built sample data set with machines placed by hand: every
// machine is driven here (slot 0 is the player's) unless a test says not,
// past its spawn grace, on open ground with nothing in the way.
class CombatTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        if (HasFatalFailure())
            return;
        stage().playerActor = 0;
        stage().viewActor = -1;
        stage().renderingDistance = 100000;
        randomIndex = 0;
    }

    Stage& stage() { return *world->stage; }

    // A machine of the first sample design holding `item` in its hand.
    Actor& placeActorBy(int slot, const Vec3& at, int team = -1, int item = 0)
    {
        const SampleDesign& d = sampleDesigns[0];
        int32_t items[ACTOR_ITEM_SLOT_COUNT] = {item, -1, -1, -1, -1, -1};
        stage().setActorTypeBy(slot % ACTOR_TYPE_COUNT, d.name, d.character, team, d.parts, items);
        ActorPlacement placement = {slot % ACTOR_TYPE_COUNT, AI_CONTROLS, at, 0, 0};
        EXPECT_EQ(stage().allocActorBy(slot, -1, 0, placement), slot);
        Actor& actor = stage().actors[slot];
        actor.age = 3;
        actor.raise = 1;
        actor.switching = 0;
        actor.pendingSlot = actor.currentSlot;
        poseItemBy(slot);
        return actor;
    }

    // The item model where the machine stands, facing +z.
    void poseItemBy(int slot)
    {
        Actor& actor = stage().actors[slot];
        Matrix4 base;
        setIdentityMatrix(base);
        base[12] = actor.current.position.x;
        base[13] = actor.current.position.y;
        base[14] = actor.current.position.z;
        actor.handUnit.setPoseBy(0, 0);
        actor.handUnit.computePartMatricesBy(&base);
    }

    // Item 0 made into a test weapon: an instant shot of kind 0 by default.
    ActorItemInfo& weapon()
    {
        ActorItemInfo& item = stage().itemInfos[0];
        item.ammoKind = 0;
        item.ammoPerShot = 1;
        item.roundsPerBurst = 1;
        item.roundInterval = 0;
        item.burstInterval = 0.5f;
        item.barrelStep = {0, 0, 0};
        item.damageMode = 0;
        item.damage = 10;
        item.range = 10000;
        item.projectileSpeed = 0;
        item.scatter = 0;
        item.flashSize = 10;
        item.splashRadius = 0;
        item.projectileKind = 0;
        item.fireSound = -1;
        item.impactSound = -1;
        item.homing = 0;
        item.lockFactor = 0;
        item.knockback = 0;
        return item;
    }

    ShotOrder localShot(const Vec3& from, const Vec3& direction) { return {0, 0, from, -1, direction, nullptr}; }

    int countEffectsOf(int type)
    {
        int n = 0;
        for (int i = 0; i < stage().effectCount; i++)
            n += stage().effects[i].active && stage().effects[i].type == type;
        return n;
    }
};

// The queue of one frame seen from 2,000 units behind the origin, looking
// along +z.
inline void beginQueueBy(WorldHarness& world)
{
    Stage& stage = *world.stage;
    stage.setCameraBy({0, 0, -2000}, {0, 0, 1}, {0, 1, 0}, 60, 640, 480, 10, 200000, 0);
    world.viewVolume.setMatrixBy(&stage.projection, &stage.modelView);
    world.viewVolume.beginFrame();
}

// What the effects and bullets put into the queue this frame.
inline int queuedPrimitivesOf(WorldHarness& world)
{
    beginQueueBy(world);
    world.stage->renderBullets(&world.viewVolume);
    world.stage->renderEffects(&world.viewVolume);
    return world.viewVolume.quadCount + world.viewVolume.triangleCount + world.viewVolume.linkCount;
}
