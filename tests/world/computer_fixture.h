#pragma once

#include "tests/world/world_fixture.h"

#include "tools/writers/sample_zones.h"

// An open zone (only the floor at height 0, no objects, no mission) for
// computer machines: type 0 is the player's on team 1, type 1 a raider of
// team 2, type 2 a wingman of team 1; all carry a gun in hand and a homing
// launcher on the shoulder. The player's machine is in slot 0, far off.
class ComputerFixture : public WorldTest {
protected:
    enum { GUN = 0, HOMING = 10, PLAYER = 0 };

    void SetUp() override
    {
        WorldTest::SetUp();
        if (HasFatalFailure())
            return;
        ZoneSource zone = makeSampleZone(0);
        zone.objects.clear();
        zone.commands.clear();
        zone.wayPoints.clear();
        zone.triggers.clear();
        writeZone(zone);
        world->loadZone("Test");
        const int32_t parts[ACTOR_PART_COUNT] = {0, 0, 0, 0, 0};
        const int32_t items[ACTOR_ITEM_SLOT_COUNT] = {GUN, -1, -1, -1, HOMING, -1};
        stage().setActorTypeBy(0, "Player", -1, 1, parts, items);
        stage().setActorTypeBy(1, "Raider", -1, 2, parts, items);
        stage().setActorTypeBy(2, "Wingman", -1, 1, parts, items);
        stage().spawnPlayerActorBy(PLAYER, -1, PLAYER, {0, AI_CONTROLS, {0, 1000, -20000}, 0, 0});
    }

    Stage& stage() { return *world->stage; }
};
