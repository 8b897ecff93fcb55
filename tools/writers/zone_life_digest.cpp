/*
 * Turns the differences between two looks at a Stage into text lines, and feeds the same areas of
 * its state into a WorldDigest. A ZoneLifeWatch carries the values last seen: startZoneLifeWatchBy
 * has to fill it first, then each describeZoneLifeBy call compares against it and stores the new
 * values. appendZoneLifeDigestBy needs no watch and reads the Stage alone.
 */
#include "tools/writers/zone_life_digest.h"

#include <cstdio>

void startZoneLifeWatchBy(const Stage& stage, ZoneLifeWatch& watch)
{
    watch.messageWriteCount = stage.messageWriteCount;
    // Covers the whole pool, not just objectCount slots, so a slot that comes into use later still
    // has a starting value from the stage.
    for (int slot = 0; slot < OBJECT_POOL_SIZE; slot++)
        watch.animationSpeeds[slot] = stage.objectPool[slot].animationSpeed;
    for (int point = 0; point < ITEM_POINT_COUNT; point++)
        watch.itemStates[point] = stage.itemPoints[point].state;
}

static void appendLine(std::string& out, float time, const char* format, int a, int b = 0)
{
    char line[160];
    int length = snprintf(line, sizeof(line), "%8.2f ", time);
    snprintf(line + length, sizeof(line) - length, format, a, b);
    out += line;
    out += '\n';
}

static void describeMessages(const Stage& s, ZoneLifeWatch& watch, float time, std::string& out)
{
    // The count keeps rising while the slot wraps: with a ring of R entries, message R lands in
    // slot 0 again.
    for (int n = watch.messageWriteCount; n < s.messageWriteCount; n++) {
        const MissionMessage& m = s.messages[n % MISSION_MESSAGE_RING];
        appendLine(out, time, "message text %d colour %d", m.text, m.color);
        if (m.text >= 0 && m.text < MISSION_TEXT_COUNT)
            for (const char* line : s.missionTexts[m.text].lines)
                if (line[0])
                    out += std::string("         | ") + line + "\n";
    }
    watch.messageWriteCount = s.messageWriteCount;
}

static void describeObjects(const Stage& s, ZoneLifeWatch& watch, float time, std::string& out)
{
    // Only a change of sign counts as an event. A speed going from 0 or -1 to 1 opens, 1 to 2 is
    // silent, and 1 to 0 stops; an animationTime of 0.5 is then printed as 50%.
    for (int slot = 0; slot < s.objectCount; slot++) {
        float speed = s.objectPool[slot].animationSpeed;
        float before = watch.animationSpeeds[slot];
        if (speed > 0 && before <= 0)
            appendLine(out, time, "object %d opens", slot);
        else if (speed < 0 && before >= 0)
            appendLine(out, time, "object %d closes", slot);
        else if (speed == 0 && before != 0)
            appendLine(out, time, "object %d stops at %d%%", slot, (int)(s.objectPool[slot].animationTime * 100));
        watch.animationSpeeds[slot] = speed;
    }
}

static void describeItems(const Stage& s, ZoneLifeWatch& watch, float time, std::string& out)
{
    for (int point = 0; point < s.numOfItemPoint; point++) {
        int state = s.itemPoints[point].state;
        if (state != watch.itemStates[point])
            appendLine(out, time, state ? "item point %d (type %d) taken" : "item point %d (type %d) respawns", point,
                       s.itemPoints[point].type);
        watch.itemStates[point] = state;
    }
}

std::string describeZoneLifeBy(const Stage& stage, ZoneLifeWatch& watch, float time)
{
    std::string out;
    // Triggers have no copy in the watch, so a flag still set at the next call is reported again.
    for (int i = 0; i < stage.triggerCount; i++)
        if (stage.triggerFired[i])
            appendLine(out, time, "trigger %d fired", i);
    describeMessages(stage, watch, time, out);
    describeObjects(stage, watch, time, out);
    describeItems(stage, watch, time, out);
    return out;
}

void appendZoneLifeDigestBy(WorldDigest& digest, const Stage& stage)
{
    // The hash depends on order: moving, adding or dropping a field here changes the digest of an
    // unchanged world.
    digest.addInt(stage.missionClock);
    digest.addFloat(stage.missionClockFraction);
    for (int i = 0; i < stage.triggerCount; i++) {
        digest.addInt(stage.triggers[i].enabled);
        digest.addInt(stage.triggers[i].fired);
    }
    digest.addInt(stage.messageWriteCount);
    digest.addInt(stage.messageReadCount);
    for (int slot = 0; slot < stage.objectCount; slot++) {
        const ZoneObject& object = stage.objectPool[slot];
        digest.addInt(object.active);
        digest.addInt(object.moving);
        digest.addFloat(object.animationTime);
        digest.addFloat(object.animationSpeed);
    }
    for (int point = 0; point < stage.numOfItemPoint; point++) {
        digest.addInt(stage.itemPoints[point].state);
        digest.addFloat(stage.itemPoints[point].timer);
    }
}
