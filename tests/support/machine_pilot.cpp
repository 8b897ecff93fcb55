#include "tests/support/machine_pilot.h"

#include "control/console.h"
#include "control/hud.h"
#include "foundation/math/angle.h"
#include "foundation/platform/gl_window.h"
#include "foundation/platform/platform_events.h"
#include "tests/support/program_driver.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>

static const float radiansToAngle = 1800.0f / 3.14159265f;
// Pixels of cursor offset per tenth of a degree still to turn: low enough
// that the turn never overshoots at any mouse sensitivity.
static const float turnGain = 1.0f / 10;
static const float fightRange = 3000;  // walks in while farther
static const float linedUp = 40;       // fires within 4 degrees

// The cursor set off the window centre, which the game reads as this
// frame's turn and puts back.
static void offsetCursor(int dx, int dy)
{
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = getWindowWidth() / 2 + dx;
    event.motion.y = getWindowHeight() / 2 + dy;
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    handlePlatformEvent(&event);
}

static int cursorPixels(float angle)
{
    float pixels = angle * turnGain;
    if (fabsf(angle) > 5 && fabsf(pixels) < 1)
        pixels = angle > 0 ? 1 : -1;
    return (int)std::clamp(pixels, -60.0f, 60.0f);
}

void MachinePilot::holdForward(bool down)
{
    if (down != forwardHeld)
        sendKey(SDL_SCANCODE_W, down);
    forwardHeld = down;
}

void MachinePilot::holdFire(bool down)
{
    if (down != fireHeld)
        sendMouseButton(SDL_BUTTON_LEFT, down);
    fireHeld = down;
}

void MachinePilot::letGo()
{
    holdForward(false);
    holdFire(false);
}

void MachinePilot::tap(SDL_Scancode key)
{
    sendKey(key, true);
    tapped = key;
}

// The team menu opens at its first row: the arrows choose, RETURN takes it.
void MachinePilot::chooseTeam(Console& game)
{
    if (enterPasses++ % 2)
        return;
    if (game.menuChoice != teamSlot)
        tap(teamSlot == 0 ? SDL_SCANCODE_LEFT : SDL_SCANCODE_RIGHT);
    else
        tap(SDL_SCANCODE_RETURN);
}

// Fire pressed and let go on alternate passes until the machine stands in
// the zone; in team play the fire opens the team menu first.
bool MachinePilot::enter(Console& game)
{
    if (tapped) {
        sendKey((SDL_Scancode)tapped, false);
        tapped = 0;
    }
    if (game.ownActorAlive() && game.cameraFollowsActor) {
        enterPasses = 0;
        return true;
    }
    holdForward(false);
    if (game.menuOpen) {
        holdFire(false);
        if (game.menuKind == MENU_TEAM)
            chooseTeam(game);
        return false;
    }
    holdFire(enterPasses++ % 2 == 0);
    return false;
}

// The heading turns by the cursor's x offset to the left of the centre,
// the pitch by its y offset downwards.
float MachinePilot::turnTowards(Console& game, Vec3 point)
{
    const Actor& own = *game.ownActor();
    Vec3 d = point - own.current.position;
    float heading = atan2f(d.x, d.z) * radiansToAngle;
    float pitch = atan2f(-d.y, sqrtf(d.x * d.x + d.z * d.z)) * radiansToAngle;
    float turn = getAngleDifference(own.current.heading, heading);
    float tilt = getAngleDifference(own.current.pitch, pitch);
    offsetCursor(-cursorPixels(turn), cursorPixels(tilt));
    return fabsf(turn);
}

bool MachinePilot::walkTo(Console& game, Vec3 point, float reach)
{
    if (!enter(game))
        return false;
    holdFire(false);
    Vec3 d = point - game.ownActor()->current.position;
    d.y = 0;
    bool there = d.length() < reach;
    float turn = turnTowards(game, point);
    holdForward(!there && turn < 300);
    return there;
}

static bool isFoe(const Console& game, const Actor& own, const Actor& other)
{
    if (&other == &own || !other.inUse || other.lifeState != ACTOR_ACTIVE)
        return false;
    return !game.stage.teamPlay || other.team != own.team;
}

// The body's middle, where the last posing put it: the position itself is
// at the feet, and shots at the feet end in the ground.
static Vec3 bodyOf(const Actor& actor)
{
    const Matrix4& m = actor.bodyMatrix;
    Vec3 body = {m[12], m[13], m[14]};
    return body.x == 0 && body.y == 0 && body.z == 0 ? actor.current.position : body;
}

static bool outOfAmmunition(const Stage& stage, const Actor& own)
{
    if (own.currentItem < 0 || own.currentItem >= COMPONENT_TABLE_SIZE)
        return false;
    const ActorItemInfo& item = stage.itemInfos[own.currentItem];
    return item.ammoKind >= 0 && item.ammoKind < AMMO_KIND_COUNT &&
           own.ammo[item.ammoKind] < std::max(1, (int)item.ammoPerShot);
}

// The nearest ammunition pick-up that is there to take, or null.
static const ItemPoint* nearestAmmunition(const Stage& stage, const Actor& own)
{
    const ItemPoint* nearest = nullptr;
    float best = 0;
    for (int i = 0; i < stage.numOfItemPoint; i++) {
        const ItemPoint& point = stage.itemPoints[i];
        if (point.state != 0 || point.type < 0 || point.type / 10 != 0)
            continue;
        float distance = (point.position - own.current.position).length();
        if (!nearest || distance < best) {
            nearest = &point;
            best = distance;
        }
    }
    return nearest;
}

void MachinePilot::fight(Console& game)
{
    if (!enter(game))
        return;
    const Actor& own = *game.ownActor();
    if (outOfAmmunition(game.stage, own)) {
        const ItemPoint* pickUp = nearestAmmunition(game.stage, own);
        if (pickUp) {
            walkTo(game, pickUp->position, 0);
            return;
        }
    }
    const Actor* foe = nullptr;
    float nearest = 0;
    for (const Actor& other : game.stage.actors) {
        if (!isFoe(game, own, other))
            continue;
        float distance = (other.current.position - own.current.position).length();
        if (!foe || distance < nearest) {
            foe = &other;
            nearest = distance;
        }
    }
    if (!foe) {
        letGo();
        return;
    }
    float turn = turnTowards(game, bodyOf(*foe));
    holdForward(nearest > fightRange && turn < 300);
    holdFire(turn < linedUp);
    aimedShots += turn < linedUp;
}

void MachinePilot::standBy(Console& game)
{
    if (enter(game))
        letGo();
}

// A key every few passes, so that each lands once the menu has faded in.
bool MachinePilot::quitByMenu(Console& game)
{
    if (tapped) {
        sendKey((SDL_Scancode)tapped, false);
        tapped = 0;
    }
    letGo();
    if (game.leaving)
        return true;
    if (menuPasses++ % 10)
        return false;
    if (!game.menuOpen)
        tap(SDL_SCANCODE_ESCAPE);
    else if (game.menuKind == MENU_MAIN && game.menuChoice != MENU_ENTRY_QUIT)
        tap(SDL_SCANCODE_DOWN);
    else if (game.menuKind == MENU_TEAM)
        tap(SDL_SCANCODE_ESCAPE);
    else
        tap(SDL_SCANCODE_RETURN);
    return false;
}
