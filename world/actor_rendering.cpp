// Drawing the machines: the world pass draws every actor but the viewed
// one, the pass after the depth clear only the viewed actor's item in hand,
// so the first-person weapon is never hidden by the world.
#include "foundation/math/truncation.h"
#include "foundation/render/view_volume.h"
#include "world/actor_motion.h"
#include "world/stage.h"

#include <algorithm>
#include <cmath>

enum { RENDER_TEST_ON = 1 };

void Stage::renderActorsBy(ViewVolume* viewVolume, int pass)
{
    for (int slot = 0; slot < actorCount; slot++)
        if (actors[slot].inUse)
            renderActorBy(slot, viewVolume, pass);
}

// A new machine brightens over its first second and fades back over the
// second (the two seconds it cannot be damaged); later firing and boosting
// brighten it and a hit flushes it red.
bool computeActorTintBy(Actor& actor)
{
    if (actor.age < 1) {
        uint8_t v = (uint8_t)truncateToInt(actor.age * 255);
        actor.tint = {v, v, v, v};
        return true;
    }
    if (actor.age < 2) {
        uint8_t v = (uint8_t)truncateToInt((actor.age - 1) * 255);
        uint8_t c = (uint8_t)(256 - v);
        actor.tint = {c, c, c, 255};
        return true;
    }
    if (!(actor.glow > 0) && !(actor.hitFlash > 0))
        return false;
    int g = actor.glow > 0 ? truncateToInt(actor.glow * 255) : 0;
    int h = actor.hitFlash > 0 ? truncateToInt(actor.hitFlash * 255) : 0;
    uint8_t red = (uint8_t)std::min(g + h, 255);
    uint8_t other = (uint8_t)std::min(g + h / 2, 255);
    actor.tint = {red, other, other, 255};
    return true;
}

void Stage::renderActorBy(int slot, ViewVolume* viewVolume, int pass)
{
    Actor& actor = actors[slot];
    if (actor.lifeState != ACTOR_ACTIVE || actor.hidden == 1)
        return;
    float reach = renderingDistance + actor.radius;
    Vec3 d = actor.current.position - eye;
    if (fabsf(d.x) > reach || fabsf(d.y) > reach || fabsf(d.z) > reach)
        return;
    const PackedColor* tint = computeActorTintBy(actor) ? &actor.tint : nullptr;
    if (slot == viewActor) {
        if (pass == 1)
            unitInHand(actor).renderBy(viewVolume, &defaultLight, tint, RENDER_TEST_ON);
        return;
    }
    if (pass != 0)
        return;
    Unit* units[] = {&actor.headUnit, &actor.chestUnit,  &actor.armUnit,   &actor.legUnit,
                     &actor.boosterUnit, &actor.slot4Unit, &actor.slot5Unit, &actor.handUnit};
    for (Unit* unit : units)
        unit->renderBy(viewVolume, &defaultLight, tint, RENDER_TEST_ON);
}
