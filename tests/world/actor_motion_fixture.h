#pragma once

#include "foundation/render/view_volume.h"
#include "tests/world/collision_fixtures.h"
#include "tests/world/world_fixture.h"
#include "world/actor_motion.h"

#include <cmath>

// Machines of the first sample parts in an empty world whose collision
// volume holds only the planes a test adds: a floor and walls.
class ActorMotionTest : public WorldTest {
protected:
    enum { GUN = 0 };
    static constexpr float DT = 1.0f / 64; // exact in binary, so times add up exactly

    void SetUp() override
    {
        WorldTest::SetUp();
        if (HasFatalFailure())
            return;
        const int32_t parts[ACTOR_PART_COUNT] = {0, 0, 0, 0, 0};
        const int32_t items[ACTOR_ITEM_SLOT_COUNT] = {GUN, -1, -1, -1, -1, -1};
        s().setActorTypeBy(0, "Test", -1, 1, parts, items);
        setWorldBox({-50000, -50000, -50000}, {50000, 50000, 50000});
        for (ActorInput& input : held)
            input = none();
    }

    Stage& s() { return *world->stage; }

    void setWorldBox(const Vec3& lo, const Vec3& hi)
    {
        s().worldMin = s().moveMin = lo;
        s().worldMax = s().moveMax = hi;
        s().collisionVolume.setBy(lo, hi, 4, 4, 4, 500, 16, 3);
    }

    // A floor at height y over the whole box, facing up.
    void addFloor(float y)
    {
        const Vec3 lo = s().worldMin, hi = s().worldMax;
        addQuadBy(s().collisionVolume, {lo.x, y, lo.z}, {lo.x, y, hi.z}, {hi.x, y, hi.z}, {hi.x, y, lo.z});
    }

    // A wall square to z at z, facing -z (towards a machine coming along +z).
    void addWallAcrossZ(float z)
    {
        const Vec3 lo = s().worldMin, hi = s().worldMax;
        addQuadBy(s().collisionVolume, {lo.x, lo.y, z}, {lo.x, hi.y, z}, {hi.x, hi.y, z}, {hi.x, lo.y, z});
    }

    // The player's machine in slot 0 (driven here), or another one.
    Actor& spawn(int slot, const Vec3& at, float heading = 0, int controller = 0)
    {
        ActorPlacement placement = {0, AI_CONTROLS, at, 0, heading};
        if (slot == 0)
            s().spawnPlayerActorBy(0, -1, 0, placement);
        else
            s().allocActorBy(slot, -1, controller, placement);
        return s().actors[slot];
    }

    // The camera at a point looking along +z, and an empty queue.
    void lookFrom(const Vec3& eye)
    {
        s().setCameraBy(eye, {0, 0, 1}, unitVectorY, 60, 640, 480, 10, 100000, 0);
        world->viewVolume.setMatrixBy(&s().projection, &s().modelView);
        world->viewVolume.beginFrame();
    }

    // Frames of the actor loop with the same controls held by every slot given.
    void run(float seconds, float dt = DT)
    {
        int frames = (int)lroundf(seconds / dt);
        for (int i = 0; i < frames; i++) {
            for (int slot = 0; slot < s().actorCount; slot++)
                if (s().actors[slot].inUse)
                    s().setActorInputBy(slot, held[slot]);
            s().processActorsBy(dt);
        }
    }

    static ActorInput none()
    {
        ActorInput input = {};
        input.itemRequest = -1;
        return input;
    }
    static ActorInput forward(int boost = 0)
    {
        ActorInput input = none();
        input.moveForward = 1;
        input.boost = boost;
        return input;
    }

    ActorInput held[ACTOR_COUNT];
};
