// The five team slots: which team id is shown as red, blue, green, white
// and black, and the colours they paint.
#include "control/console.h"

// Hue in degrees, first and second factor, for both colours of a part.
static const float teamColors[TEAM_SLOT_COUNT][3] = {
    {0, 1, 1}, {240, 1, 1}, {120, 1, 1}, {0, -1, 1}, {0, -1, 0},
};

void Console::initTeamSlots()
{
    // A mission's teams claim their slots as they appear; everywhere else
    // the ids are the slots.
    bool claimed = playKind == PLAY_SINGLE && stage.teamPlay;
    for (int i = 0; i < TEAM_SLOT_COUNT; i++)
        teamSlots[i] = claimed ? -1 : i;
}

int Console::getTeamSlotBy(int team) const
{
    if (team < 0)
        return -1;
    for (int i = 0; i < TEAM_SLOT_COUNT; i++)
        if (teamSlots[i] == team)
            return i;
    return -1;
}

int Console::allocTeamSlotBy(int team)
{
    if (team < 0)
        return -1;
    int slot = getTeamSlotBy(team);
    if (slot != -1)
        return slot;
    for (int i = 0; i < TEAM_SLOT_COUNT; i++)
        if (teamSlots[i] == -1) {
            teamSlots[i] = team;
            return i;
        }
    return -1;
}

int Console::getTeamIdBy(int slot) const
{
    if (slot < 0 || slot >= TEAM_SLOT_COUNT)
        return -1;
    return teamSlots[slot];
}

void Console::paintTeamTypeBy(int type, int team)
{
    int slot = allocTeamSlotBy(team);
    if (slot == -1)
        return;
    const float* color = teamColors[slot];
    for (int part = 0; part < ACTOR_PART_COUNT; part++)
        stage.setActorTypePaintBy(type, part, color[0], color[1], color[2], color[0], color[1], color[2]);
}
