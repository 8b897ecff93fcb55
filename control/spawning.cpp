// Putting machines into the battle: the own machine when the player enters,
// and in a mission the computer machines that respawn.
#include "control/console.h"

#include "foundation/math/math_table.h"

#include <cstring>

enum { ROCKET_ARENA_ITEM = 25, SUDDEN_DEATH_ITEM = 3 };

// Whether a live machine stands on the point, closer than twice its radius.
static bool startPointTaken(const Stage& stage, const Vec3& point)
{
    for (int slot = 0; slot < stage.actorCount; slot++) {
        const Actor& actor = stage.actors[slot];
        if (!actor.inUse || actor.lifeState != ACTOR_ACTIVE)
            continue;
        if ((actor.current.position - point).length() < 2 * actor.radius)
            return true;
    }
    return false;
}

// A random multiplayer start point, or the next free one after it; when all
// are taken, the one after the first choice. Returns the index, -1 for the
// single-player start.
int Console::chooseStartPointBy(Vec3* position, float* pitch, float* heading)
{
    int count = stage.numOfMultiPlayStartPoint;
    if (count <= 0) {
        *position = stage.singlePlayStartPosition;
        *pitch = stage.singlePlayStartAngle1;
        *heading = stage.singlePlayStartAngle2;
        return -1;
    }
    int first = drawRandomModulo(count);
    int chosen = (first + 1) % count;
    int index = first;
    for (int tries = 0; tries < count + 1; tries++) {
        if (!startPointTaken(stage, stage.multiPlayStartPoints[index].position)) {
            chosen = index;
            break;
        }
        index = (index + 1) % count;
    }
    const MultiPlayStartPoint& point = stage.multiPlayStartPoints[chosen];
    *position = point.position;
    *pitch = point.angle1;
    *heading = point.angle2;
    return chosen;
}

// Once per game the own design becomes the own type; the arenas hand out
// their one weapon.
static void applyDesignBy(Stage& stage, int slot, const PlayerDesign& design)
{
    int32_t parts[ACTOR_PART_COUNT] = {design.head, design.chest, design.arm, design.leg, design.booster};
    int32_t items[ACTOR_ITEM_SLOT_COUNT];
    for (int i = 0; i < ACTOR_ITEM_SLOT_COUNT; i++)
        items[i] = design.items[i];
    if (stage.rocketArena || stage.suddenDeath) {
        for (int i = 0; i < ACTOR_ITEM_SLOT_COUNT; i++)
            items[i] = -1;
        items[0] = stage.rocketArena ? ROCKET_ARENA_ITEM : SUDDEN_DEATH_ITEM;
    }
    stage.setActorTypeBy(slot, design.name, design.character, design.team, parts, items);
}

void Console::spawnPlayer()
{
    Actor& own = stage.actors[playerSlot];
    if (!designApplied) {
        applyDesignBy(stage, playerSlot, playerDesign);
        designApplied = 1;
    }
    if (stage.teamPlay) {
        paintTeamTypeBy(playerSlot, playerDesign.team);
    } else if (own.present == 0) {
        for (int part = 0; part < ACTOR_PART_COUNT; part++)
            stage.setActorTypePaintBy(playerSlot, part, playerDesign.hue[part][0], playerDesign.factor1[part][0],
                                      playerDesign.factor2[part][0], playerDesign.hue[part][1],
                                      playerDesign.factor1[part][1], playerDesign.factor2[part][1]);
    }
    Vec3 position;
    float pitch, heading;
    chooseStartPointBy(&position, &pitch, &heading);
    if (own.present == 0) {
        own.rank = playerDesign.lobbyLevel;
        own.points = playerDesign.lobbyScore;
    }
    ActorPlacement start = {playerSlot, AI_CONTROLS, position, pitch, heading};
    stage.spawnPlayerActorBy(playerSlot, -1, playerSlot, start);
    if (stage.suddenDeath) {
        own.stats.maxArmor = 10;
        own.stats.maxShield = 0;
        own.armor = 10;
        own.shield = 0;
        own.ammo[0] = 10;
        for (int kind = 1; kind < AMMO_KIND_COUNT; kind++)
            own.ammo[kind] = 0;
    }
    cameraFollowsActor = 1;
    joinRequested = 0;
}

// The respawn flag is the low byte of the record's control mode, which the
// zone loader sets for every computer machine.
static bool respawns(const ActorSpawnInfo& spawn)
{
    return (spawn.aiMode & 0xFF) == 1;
}

void Console::respawnMissionActors()
{
    Actor* own = ownActor();
    if (!own || own->present != 1 || gameOver)
        return;
    for (int i = 0; i < stage.actorSpawnInfoCount; i++) {
        const ActorSpawnInfo& spawn = stage.actorSpawnInfos[i];
        Actor& actor = stage.actors[i];
        // The own slot is never a computer machine's, whatever the zone says.
        if (i == playerSlot || !respawns(spawn) || (actor.inUse && actor.lifeState != ACTOR_GONE))
            continue;
        bool typeKnown = spawn.type >= 0 && spawn.type < ACTOR_TYPE_COUNT;
        int team = typeKnown ? stage.actorTypes[spawn.type].team : -1;
        if (stage.teamPlay && typeKnown)
            paintTeamTypeBy(spawn.type, team);
        ActorSpawnInfo placed = spawn;
        float pitch, heading;
        chooseStartPointBy(&placed.position, &pitch, &heading);
        int wasPresent = actor.present;
        stage.spawnActorBy(i, placed);
        if (wasPresent == 0)
            announceJoinBy(actor.type, team);
    }
}
