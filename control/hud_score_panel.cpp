// The score panel: ranked players, by team in team play, then the
// spectators.
#include "control/console.h"

#include "control/hud.h"
#include "foundation/text2d/text_renderer.h"
#include "network/peer_session.h"
#include "shell/game_start.h"

#include <GL/gl.h>

// Lays the score panel out as 16-unit rows under a running y, which each drawn row moves on. A
// row's bar is drawn before its texts so that they lie on top. Players come in the console's
// ranking order, read as it stands, so the ranking must be up to date before the panel is drawn.
static const float scoreRowHeight = 16, scoreFirstRow = 112;

static void drawScoreTexts(Console& console, int slot, float y, bool ranked)
{
    const Actor& actor = console.stage.actors[slot];
    const char* name = console.stage.actorTypes[slot].name;
    char text[64];
    setTextColor(1, 1, 1, 1);
    // Names are right-aligned to end at x 244: a count of 5 gives 40 units and starts at 204.
    int width = countVisibleLatinChars(name) * 8;
    drawTextBySize(244 - width, (int)y, name, 8);
    if (ranked && gameKind == 2) {
        setHudColor(1, 1, 1, 1);
        console.renderLevelBadge(actor.rank, 88, y);
    }
    snprintf(text, sizeof(text), "KILL/DEATH %3d/%3d", actor.kills, actor.deaths);
    drawTextBySize(252, (int)y, text, 8);
    // Negative play time shows as 00:00; 125 seconds read 02:05.
    int seconds = actor.playSeconds < 0 ? 0 : actor.playSeconds;
    snprintf(text, sizeof(text), "TIME %02d:%02d", seconds / 60 % 100, seconds % 60);
    drawTextBySize(432, (int)y, text, 8);
}

static void drawScoreBar(float y, float r, float g, float b, float a)
{
    glColor4f(r, g, b, a);
    // One unit less than the row height leaves a thin gap between bars.
    fillVirtualRectangle(112, y, 528, y + scoreRowHeight - 1);
}

static float drawTeamGroup(Console& console, int teamSlot, float y)
{
    int team = console.getTeamIdBy(teamSlot);
    for (int i = 0; i < console.rankedCount; i++) {
        int slot = console.rankOrder[i];
        // Without the negative test, an unset team slot would match actors whose team is also
        // negative.
        if (team < 0 || console.stage.actors[slot].team != team)
            continue;
        float alpha = slot == console.playerSlot ? 0.5f : 0.2f;
        if (teamSlot == 0)
            drawScoreBar(y, 1, 0, 0, alpha);
        else
            drawScoreBar(y, 0, 0, 1, alpha);
        drawScoreTexts(console, slot, y, true);
        y += scoreRowHeight;
    }
    // The extra row separates this group from the next, even when the group is empty.
    return y + scoreRowHeight;
}

static int teamScoreBy(const Console& console, int teamSlot)
{
    int team = console.getTeamIdBy(teamSlot);
    return team >= 0 && team < TEAM_COUNT ? console.stage.teamScores[team] : 0;
}

void Console::renderScorePanel()
{
    float y = scoreFirstRow;
    if (stage.teamPlay) {
        // The team with the higher score comes first; a tie keeps slot 0 on top.
        int first = teamScoreBy(*this, 1) > teamScoreBy(*this, 0) ? 1 : 0;
        y = drawTeamGroup(*this, first, y);
        y = drawTeamGroup(*this, 1 - first, y);
    } else {
        for (int i = 0; i < rankedCount; i++) {
            int slot = rankOrder[i];
            if (slot == playerSlot)
                drawScoreBar(y, 0, 0, 1, 0.2f);
            else
                drawScoreBar(y, 1, 1, 1, 0.2f);
            drawScoreTexts(*this, slot, y, true);
            y += scoreRowHeight;
        }
    }
    y += scoreRowHeight;
    // Off the network this loop ends before its first pass, so no spectators are listed.
    for (int slot = 0; slot < PLAYER_SLOT_COUNT && playKind == PLAY_NETWORK; slot++) {
        // A used peer slot with a negative team is a spectator.
        if (!peerSlotUsed[slot] || stage.actors[slot].team >= 0)
            continue;
        drawScoreBar(y, 0, 1, 0, slot == playerSlot ? 0.5f : 0.2f);
        drawScoreTexts(*this, slot, y, false);
        y += scoreRowHeight;
    }
}
