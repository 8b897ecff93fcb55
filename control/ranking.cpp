// The ranking of the players by kills, then deaths, then slot.
#include "control/console.h"

// Whether `a` ranks before `b`; the lower slot wins a tie, by the scan order.
static bool ranksBefore(const Actor& a, const Actor& b)
{
    if (a.kills != b.kills)
        return a.kills > b.kills;
    return a.deaths < b.deaths;
}

void Console::updateRanking()
{
    for (int i = 0; i < PLAYER_SLOT_COUNT; i++)
        rankOrder[i] = rankPlace[i] = -1;
    rankedCount = 0;
    bool ranked[PLAYER_SLOT_COUNT] = {};
    for (int place = 0; place < PLAYER_SLOT_COUNT; place++) {
        int best = -1;
        for (int slot = 0; slot < PLAYER_SLOT_COUNT; slot++) {
            const Actor& actor = stage.actors[slot];
            if (ranked[slot] || actor.team < 0)
                continue;
            if (best == -1 || ranksBefore(actor, stage.actors[best]))
                best = slot;
        }
        if (best == -1)
            break;
        ranked[best] = true;
        rankOrder[rankedCount++] = best;
    }
    for (int i = 0; i < rankedCount; i++) {
        const Actor& actor = stage.actors[rankOrder[i]];
        int place = i + 1;
        if (i > 0) {
            const Actor& before = stage.actors[rankOrder[i - 1]];
            if (actor.kills == before.kills && actor.deaths == before.deaths)
                place = rankPlace[rankOrder[i - 1]];
        }
        rankPlace[rankOrder[i]] = place;
    }
    if (playerSlot >= 0 && playerSlot < PLAYER_SLOT_COUNT)
        ownPlace = rankPlace[playerSlot];
}

void Console::resetScores()
{
    for (int slot = 0; slot < PLAYER_SLOT_COUNT; slot++) {
        Actor& actor = stage.actors[slot];
        actor.present = 0;
        actor.kills = actor.deaths = 0;
        actor.savedKills = actor.savedDeaths = 0;
        actor.playSeconds = 0;
        actor.playFraction = 0;
    }
    stage.clearActorFlags();
    updateRanking();
}

// The leader: the first place, or in team play the first ranked player of
// the leading team. Without a leader the own actor, and none without an own
// slot.
Actor* Console::getTopActorPtr()
{
    if (!stage.teamPlay) {
        if (rankedCount > 0)
            return &stage.actors[rankOrder[0]];
        return ownActor();
    }
    int leadingSlot = stage.teamScores[0] < stage.teamScores[1] ? 1 : 0;
    for (int i = 0; i < rankedCount; i++) {
        Actor& actor = stage.actors[rankOrder[i]];
        if (allocTeamSlotBy(actor.team) == leadingSlot)
            return &actor;
    }
    return ownActor();
}
