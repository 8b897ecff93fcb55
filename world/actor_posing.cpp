// Posing: the units' poses from the motion, and their part matrices chained
// over the chest's and the arm's mount parts, built on a CPU matrix stack so
// that the world needs no GL context.
#include "foundation/math/matrix_stack.h"
#include "world/actor_motion.h"
#include "world/stage.h"

#include <algorithm>

static const float PER_HALF_TURN = 0.00055555557f; // 1/1800 as a float
static const float RAISE_SLIDE = 600;              // how far aside a first-person item starts
static const float BIG_HEAD_SCALE = 5;

void Stage::poseActorBy(int slot, Unit& inHand)
{
    Actor& actor = actors[slot];
    const ActorMotion& m = actor.current;
    actor.poseBoosterRoll = m.strafe * -200;
    actor.poseBoosterTilt = (m.pitch + 900) * (1 - m.lift) * actor.stats.tiltFactor * PER_HALF_TURN;
    actor.poseLegTurn = m.strafe * 200;
    actor.poseUpper = (m.pitch - m.lean + 900) * PER_HALF_TURN;
    float drive = std::clamp(m.throttle, -1.0f, 1.0f);
    actor.poseLegs = (1 - drive * (m.boostLevel + 1) * 0.5f * (1 - m.lift)) * 0.5f;
    actor.poseBooster = m.boostLevel;

    actor.headUnit.setPoseBy(0, actor.poseUpper);
    actor.chestUnit.setPoseBy(0, actor.poseUpper);
    actor.armUnit.setPoseBy(0, actor.poseUpper);
    actor.legUnit.setPoseBy(0, actor.poseLegs);
    actor.boosterUnit.setPoseBy(0, actor.poseBooster);
    inHand.setPoseBy(0, m.firePhase);
    placeActorUnitsBy(actor, slot);
}

// A turn by no angle leaves the matrix as it is: standing machines skip it.
static void turnBy(MatrixStack& stack, float degrees, float x, float y, float z)
{
    if (degrees != 0)
        stack.rotate(degrees, x, y, z);
}

// A mount the unit does not have (no model bound) carries from the body.
static const Matrix4& mountOf(const Unit& unit, int part, const Matrix4& body)
{
    return part >= 0 && part < unit.partCount ? unit.parts[part].matrix : body;
}

// The first-person item sits where its offset puts it in front of the
// camera, and slides in from the side while it is raised.
static void placeViewItemBy(MatrixStack& stack, const Vec3& offset, float aside)
{
    stack.translate(-offset.x + aside, -offset.y, -offset.z);
}

void Stage::placeActorUnitsBy(Actor& actor, int slot)
{
    const ActorType& type = actorTypes[actor.type];
    int chestIndex = type.partIndex[ACTOR_CHEST], armIndex = type.partIndex[ACTOR_ARM];
    const ActorChestInfo* chest = chestIndex >= 0 ? &chestInfos[chestIndex] : nullptr;
    const ActorArmInfo* arm = armIndex >= 0 ? &armInfos[armIndex] : nullptr;
    const ActorMotion& m = actor.current;

    MatrixStack stack;
    stack.translate(m.position.x, m.position.y, m.position.z);
    turnBy(stack, m.heading * 0.1f, 0, 1, 0);
    turnBy(stack, m.lean * 0.1f, 1, 0, 0);
    actor.bodyMatrix = stack.top();
    actor.chestUnit.computePartMatricesBy(&actor.bodyMatrix);
    const Matrix4& body = actor.bodyMatrix;

    stack.loadMatrix(mountOf(actor.chestUnit, chest ? chest->legMount : -1, body));
    turnBy(stack, actor.poseLegTurn * 0.1f, 0, 1, 0);
    actor.legUnit.computePartMatricesBy(&stack.top());

    stack.loadMatrix(mountOf(actor.chestUnit, chest ? chest->armMount : -1, body));
    actor.armUnit.computePartMatricesBy(&stack.top());

    stack.loadMatrix(mountOf(actor.chestUnit, chest ? chest->headMount : -1, body));
    if (actor.bigHead == 1)
        stack.scale(BIG_HEAD_SCALE, BIG_HEAD_SCALE, BIG_HEAD_SCALE);
    actor.headUnit.computePartMatricesBy(&stack.top());

    stack.loadMatrix(mountOf(actor.chestUnit, chest ? chest->boosterMount : -1, body));
    turnBy(stack, actor.poseBoosterRoll * 0.05f, 0, 0, 1);
    turnBy(stack, actor.poseBoosterTilt * 0.1f, 1, 0, 0);
    actor.boosterUnit.computePartMatricesBy(&stack.top());

    const ActorItemInfo* item = slot == viewActor ? itemInHand(actor) : nullptr;
    int variant = std::clamp(actor.itemVariant, 0, ITEM_VARIANT_COUNT - 1);
    float aside = (1 - actor.raise) * RAISE_SLIDE;

    stack.loadMatrix(mountOf(actor.armUnit, arm ? arm->handMount : -1, body));
    if (item && actor.currentSlot < 4)
        placeViewItemBy(stack, item->viewOffset[variant], -aside);
    actor.handUnit.computePartMatricesBy(&stack.top());

    stack.loadMatrix(mountOf(actor.armUnit, arm ? arm->slot4Mount : -1, body));
    if (item && actor.currentSlot == 4)
        placeViewItemBy(stack, item->viewOffset[variant], -aside);
    actor.slot4Unit.computePartMatricesBy(&stack.top());

    stack.loadMatrix(mountOf(actor.armUnit, arm ? arm->slot5Mount : -1, body));
    if (item && actor.currentSlot == 5)
        placeViewItemBy(stack, item->viewOffset5[variant], aside);
    actor.slot5Unit.computePartMatricesBy(&stack.top());
}

// Brightest at the start of a shot; thrust adds its own.
void updateGlowBy(Actor& actor)
{
    float phase = actor.current.firePhase;
    actor.glow = phase > 0 && phase < 0.5f ? 2 * (0.5f - phase) : 0;
    actor.glow += actor.thrustSize * 0.2f;
}
