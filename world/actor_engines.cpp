// The booster: its energy, the thruster flames and the engine sounds.
#include "foundation/audio/sound_table.h"
#include "foundation/math/math_table.h"
#include "world/actor_motion.h"
#include "world/stage.h"

#include <algorithm>

enum { FLAME_EFFECT_OFFSET = 5, BOOST_SOUND_OFFSET = 3, FLAME_VARIANTS = 8 };

static const float BOOST_LOW_LEVEL = 0.2f;
static const float BOOST_RECOVERED_LEVEL = 0.5f; // exhaustion lasts until half the energy is back
static const float ENGINE_SOUND_PERIOD = 0.333f;
static const float ENGINE_SOUND_RANGE = 50000;

// Boosting drains the energy only while the machine is driven somewhere;
// after a pause it refills. A time of 0 in the part leaves the energy as it
// is rather than divide by it.
void updateBoostEnergyBy(Actor& actor, float dt)
{
    const ActorInput& in = actor.input;
    const ActorStats& stats = actor.stats;
    bool moving = in.moveForward != 0 || in.moveBackward != 0 || in.strafeLeft != 0 || in.strafeRight != 0;
    if (in.boost && moving) {
        if (stats.boostDuration > 0)
            actor.boostEnergy -= dt / stats.boostDuration;
        if (actor.boostEnergy < 0) {
            actor.boostEnergy = 0;
            actor.boostExhausted = 1;
        }
        actor.rechargeDelay = 0;
    } else {
        if (actor.rechargeDelay < 1 && stats.boostRechargeDelay > 0)
            actor.rechargeDelay = std::min(actor.rechargeDelay + dt / stats.boostRechargeDelay, 1.0f);
        if (actor.rechargeDelay >= 1 && stats.boostRechargeTime > 0)
            actor.boostEnergy = std::min(actor.boostEnergy + dt / stats.boostRechargeTime, 1.0f);
    }
    actor.boostLow = actor.boostEnergy <= BOOST_LOW_LEVEL ? 1 : 0;
    if (actor.boostEnergy >= BOOST_RECOVERED_LEVEL)
        actor.boostExhausted = 0;
}

void Stage::runEnginesBy(int slot, float dt)
{
    Actor& actor = actors[slot];
    actor.thrustSize = std::clamp(actor.next.throttle, 0.5f, 3.0f);
    const ActorType& type = actorTypes[actor.type];
    int legIndex = type.partIndex[ACTOR_LEG], boosterIndex = type.partIndex[ACTOR_BOOSTER];
    // The flames and sounds are the booster's: a machine without one has none.
    if (boosterIndex < 0)
        return;
    const ActorBoosterInfo& booster = boosterInfos[boosterIndex];
    // The view actor's own flames would fill the camera.
    if (slot != viewActor) {
        if (legIndex >= 0) {
            const ActorLegInfo& leg = legInfos[legIndex];
            addThrusterFlamesBy(actor, actor.legUnit, leg.thrusterParts, leg.thrusterBoostOnly, leg.thrusterCount,
                                booster.thrustKind);
        }
        addThrusterFlamesBy(actor, actor.boosterUnit, booster.thrusterParts, booster.thrusterBoostOnly,
                            booster.thrusterCount, booster.thrustKind);
    }
    actor.soundTime += dt;
    if (actor.soundTime > ENGINE_SOUND_PERIOD) {
        playEngineSoundBy(slot, booster.thrustKind);
        actor.soundTime = 0;
    }
}

// One flame per thruster point and frame, carried by its part.
void Stage::addThrusterFlamesBy(Actor& actor, const Unit& unit, const int32_t* parts, const int32_t* boostOnly,
                                int count, int thrustKind)
{
    for (int i = 0; i < count && i < THRUSTER_PART_COUNT; i++) {
        if (boostOnly[i] == 1 && !(actor.current.boostLevel > 0))
            continue;
        if (parts[i] < 0 || parts[i] >= unit.partCount)
            continue;
        const UnitPart& part = unit.parts[parts[i]];
        EffectDesc flame = {};
        flame.type = thrustKind + FLAME_EFFECT_OFFSET;
        flame.variant = drawRandomModulo(FLAME_VARIANTS);
        flame.position = part.center;
        flame.second = {actor.thrustSize, 0, 0};
        flame.matrix = &part.matrix;
        addEffectBy(flame);
    }
}

// The player hears the own engine directly, the others from where they are.
void Stage::playEngineSoundBy(int slot, int thrustKind)
{
    const Actor& actor = actors[slot];
    if (slot == playerActor && (actor.boostLow || actor.boostExhausted))
        playSoundBy(SOUND_BOOST_LOW, 100);
    if (slot == testDriveActor)
        return;
    if (slot == playerActor) {
        if (actor.input.boost)
            playSoundBy(thrustKind + BOOST_SOUND_OFFSET, 80);
        else
            playSoundBy(thrustKind, 40);
        return;
    }
    int sound = actor.next.boostLevel > 0 ? thrustKind + BOOST_SOUND_OFFSET : thrustKind;
    playSoundAtBy(sound, actor.next.position, eye, direction, ENGINE_SOUND_RANGE);
}
