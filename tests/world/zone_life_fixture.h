#pragma once

#include "tests/world/world_fixture.h"

#include "tools/writers/sample_components.h"
#include "tools/writers/sample_zones.h"

#include <cstring>

// Zones written for a case: the sample zone with its mission or play info
// replaced (a mission over "Arena", whose door animation the packs hold). A mission has one way point per trigger, at the origin, with
// its commands.
struct MissionTrigger {
    int enabled;
    int conditions;
    float time;
    float radius; // hundreds of units
    std::vector<ActorCommand> commands;
};

class ZoneLifeTest : public WorldTest {
protected:
    void loadMission(const std::vector<MissionTrigger>& mission)
    {
        ZoneSource zone = makeSampleZone(0);
        zone.commands.clear();
        zone.wayPoints.clear();
        zone.triggers.clear();
        for (const MissionTrigger& t : mission) {
            zone.commands.insert(zone.commands.end(), t.commands.begin(), t.commands.end());
            zone.wayPoints.push_back({{0, 0, 0}, (int32_t)t.commands.size(), nullptr});
            zone.triggers.push_back({1, nullptr, t.enabled, t.conditions, t.time, t.radius, 0});
        }
        writeZone(encodeZoneFile(zone), "Arena");
        world->loadZone("Arena");
    }

    void loadPlayInfo(const std::vector<PlayInfo>& infos, int playType = PLAY_DEATH_MATCH)
    {
        ZoneSource zone = makeSampleZone(0);
        zone.playInfos = infos;
        writeZone(zone);
        world->stage->setPlayTypeBy(playType);
        world->loadZone("Test");
    }

    // The player's machine in slot 0 at `position`, as the game spawns it.
    void spawnPlayerAt(const Vec3& position)
    {
        Stage& s = *world->stage;
        const SampleDesign& d = sampleDesigns[0];
        s.setActorTypeBy(0, d.name, d.character, d.team, d.parts, d.items);
        s.spawnPlayerActorBy(0, -1, 0, {0, AI_CONTROLS, position, 0, 0});
    }
};

inline PlayInfo itemAt(int type, const Vec3& position, int link = -1, int value = 0, float angle2 = 0)
{
    PlayInfo info = {};
    info.kind = PLAY_INFO_ITEM_POINT;
    info.itemType = type;
    info.link = link;
    info.value = value;
    info.position = position;
    info.angle2 = angle2;
    return info;
}

inline ActorCommand floatCommand(int code, float value)
{
    ActorCommand command = makeCommand(code, {});
    memcpy(&command.parameters[0], &value, sizeof(value));
    return command;
}
