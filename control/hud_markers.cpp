// The markers over other machines: team mates, the leader, talkers, names
// and level badges, and the lock-on rings.
#include "control/console.h"

#include "control/hud.h"
#include "foundation/platform/gl_window.h"
#include "foundation/text2d/pen_font.h"
#include "foundation/text2d/text_renderer.h"
#include "shell/game_start.h"

#include <algorithm>
#include <cstring>

// An actor's screen point on the virtual screen.
static void virtualPointOf(const Actor& actor, float* x, float* y)
{
    *x = actor.screenPoint[0] * 640 / std::max(getWindowWidth(), 1);
    *y = actor.screenPoint[1] * 480 / std::max(getWindowHeight(), 1);
}

// The size serves as both screen units and texels, so the icon is not stretched on the virtual
// screen.
static void drawMarkerIcon(const Console& console, float x, float bottom, float size, float s0, float t0)
{
    drawHudCellBy(console.stage.effectTextures[1], 1, x - size / 2, bottom - size, x + size / 2, bottom, s0, t0,
                  s0 + size, t0 + size);
}

void Console::renderActorMarkers()
{
    const Actor* own = ownActor();
    for (int slot = 0; slot < PLAYER_SLOT_COUNT; slot++) {
        const Actor& actor = stage.actors[slot];
        if (slot == playerSlot || actor.lifeState != ACTOR_ACTIVE || actor.onScreen != 1 || actor.markerTime <= 0)
            continue;
        float x, y;
        virtualPointOf(actor, &x, &y);
        setHudColor(1, 1, 1, 1);
        if (own && actor.team == own->team)
            drawMarkerIcon(*this, x, y - 16, 32, 32, 160);
        // A leader without kills gets no icon. The icons share one bottom edge, so the talk icon,
        // drawn last, lies over the others.
        if (rankPlace[slot] == 1 && actor.kills > 0)
            drawMarkerIcon(*this, x, y - 16, 64, 0, 192);
        if (actor.talkState == 1 || actor.talkState == 2)
            drawMarkerIcon(*this, x, y - 16, 32, 0, actor.talkState == 1 ? 128 : 160);
        setTextColor(1, 1, 1, actor.markerTime / 3);
        drawTextCentredBySize((int)x - 100, (int)y - 16, (int)x + 100, actor.name, 8);
        if (gameKind == 2) {
            // Names take 8 units a character, centred on x. For five letters half is 20, so the
            // 24-unit badge runs from x - 44 to x - 20 and touches the name. The bounded length
            // also copes with a name that fills its array.
            float half = (float)(8 * (int)strnlen(actor.name, sizeof(actor.name))) / 2;
            renderLevelBadge(actor.rank, x - half - 24, y - 16);
        }
    }
}

void Console::renderLockMarkers()
{
    for (int slot = 0; slot < PLAYER_SLOT_COUNT; slot++) {
        const Actor& actor = stage.actors[slot];
        // Unlike the name markers, the rings ask for neither an active life state nor marker time.
        if (slot == playerSlot || actor.onScreen != 1)
            continue;
        float x, y;
        virtualPointOf(actor, &x, &y);
        float lock = stage.lockTimers[slot];
        // A running lock timer hides the steady ring of lockOnTime.
        if (lock > 0) {
            float w = actor.lockBlink;
            // The ring grows as it fades: lockBlink 0 gives 64 units at full alpha, 0.1 gives 192
            // at 0.6, and 0.25 gives 384 at 0. A lock timer below 0.25 lowers the alpha as well.
            float size = (5 * 4 * w + 1) * 64;
            setHudColor(1, 1, 1, std::min(1 - 4 * w, 4 * lock));
            drawHudCellBy(stage.effectTextures[1], 1, x - size / 2, y - size / 2, x + size / 2, y + size / 2, 64,
                          128, 128, 192);
        } else if (actor.lockOnTime > 0) {
            setHudColor(1, 1, 1, 1);
            drawHudCellBy(stage.effectTextures[1], 1, x - 32, y - 32, x + 32, y + 32, 192, 192, 256, 256);
        }
    }
}
