// The commands of a way point: orders to the acting machine, spawns and
// removals, triggers, messages, cut-scenes, zone objects and sounds. Every
// index a command names comes from the zone file and is checked here: one
// out of range changes nothing.
#include "world/stage.h"

#include "foundation/audio/sound_table.h"
#include "foundation/platform/data_path.h"

#include <cstring>

// A speed order of 36 gives a maxSpeed of about 1000.
static const float KMH_TO_UNITS = 27.777779f;

// The codes are stored in zone files, so the numbers and their gaps must stay as they are. Codes
// 6, 10 and 11 have no name here; like other unknown codes they reach the default case and change
// nothing.
enum {
    COMMAND_ENABLE = 0,
    COMMAND_DISABLE,
    COMMAND_FIRE,
    COMMAND_HOOK,
    COMMAND_WAIT,
    COMMAND_WAIT_TRIGGER,
    COMMAND_PATH = 7,
    COMMAND_FIRE_ON_TARGET,
    COMMAND_HOOK_ON_TARGET,
    COMMAND_RESET_ORDERS = 12,
    COMMAND_SPEED,
    COMMAND_INVULNERABLE,
    COMMAND_SPAWN,
    COMMAND_DESTROY,
    COMMAND_REMOVE,
    COMMAND_FACE_ACTOR,
    COMMAND_FACE_WAY_POINT,
    COMMAND_USE_ITEM,
    COMMAND_FOLLOW,
    COMMAND_CLEAR_PATH_OF,
    COMMAND_PATH_OF,
    COMMAND_TRACK,
    COMMAND_UNTRACK,
    COMMAND_MESSAGE,
    COMMAND_SCENE,
    COMMAND_ANIMATE,
    COMMAND_SOUND,
    COMMAND_SHOW,
    COMMAND_HIDE
};

// Byte offsets of the text parameters and the parameters P9..P11.
enum { TEXT_AT_4 = 4, TEXT_AT_8 = 8, SCENE_MODE = 8, ANIMATION_PERIOD = 9, ANIMATION_MODE = 10 };

// Bounds the index by the size of the actor array alone. Whether the slot holds a live machine is
// a separate test of inUse.
static bool isSlot(int slot)
{
    return slot >= 0 && slot < ACTOR_COUNT;
}

// An order word naming an actor: a slot, or -1 for none.
static bool isSlotOrNone(int slot)
{
    return slot == -1 || isSlot(slot);
}

// Copies the bits instead of converting the integer: a stored word of 0x3F800000 must read as 1.0,
// not as 1065353216. memcpy does this without breaking the language's aliasing rules.
static float floatParameter(const ActorCommand& command, int index)
{
    float value;
    memcpy(&value, &command.parameters[index], sizeof(value));
    return value;
}

// The text stored in place from byte `offset` of the 48-byte record, when
// it ends inside the record and is a safe single name part.
static const char* commandName(const ActorCommand& command, int offset)
{
    // The parameters start at byte 4 of the record, after the code, so offset 4 is parameters[0]
    // and offset 8 is parameters[1].
    const char* text = (const char*)command.parameters + (offset - 4);
    // A name at byte 4 has 44 bytes of room and one at byte 8 has 40, the ending null included.
    size_t room = ACTOR_COMMAND_SIZE - offset;
    // strnlen returns the full room when it meets no null. That test comes first so that
    // isSafeNamePart never reads past the record.
    if (strnlen(text, room) == room || !isSafeNamePart(text))
        return nullptr;
    return text;
}

// The way point index counts from the trigger's own first way point. isTrigger must be tested
// first, since the later tests index the trigger array.
bool Stage::isWayPointOf(int trigger, int wayPoint) const
{
    return isTrigger(trigger) && triggers[trigger].wayPoints && wayPoint >= 0 &&
           wayPoint < triggers[trigger].wayPointCount;
}

void Stage::onCommandHook(int) {}

// Runs the commands of one way point in their stored order. A bad slot or an unused one is no
// error: commands that act on the world still run, and just the orders to a machine are dropped.
void Stage::processCommandBy(int slot, int trigger, int wayPoint)
{
    if (!isWayPointOf(trigger, wayPoint))
        return;
    const WayPoint& point = triggers[trigger].wayPoints[wayPoint];
    if (point.commandCount <= 0 || !point.commands)
        return;
    Actor* actor = isSlot(slot) && actors[slot].inUse ? &actors[slot] : nullptr;
    // The actor pointer is taken once before the loop, so a REMOVE or SPAWN among these commands
    // does not change which slot record the later ones act on.
    for (int i = 0; i < point.commandCount; i++)
        runCommandBy(actor, trigger, wayPoint, point.commands[i]);
}

// Puts back the speed the machine spawned with and sets each order to none, which is -1 for
// indices because 0 is a valid slot or trigger. The current path is left alone.
static void resetOrders(Actor& actor)
{
    actor.stats.maxSpeed = actor.spawnSpeed;
    actor.orderWait = 0;
    actor.orderWaitTrigger = -1;
    actor.invulnerable = 0;
    actor.orderFaceActor = actor.orderFaceTrigger = actor.orderFaceWayPoint = actor.orderFollowActor = -1;
}

// The commands that act on the acting machine; without one they do nothing.
static void runActorCommand(Stage& stage, Actor& actor, int slot, const ActorCommand& command)
{
    // Integer views of the first two parameters. WAIT and SPEED hold a float in the first one and
    // read it through floatParameter instead.
    int p1 = command.parameters[0], p2 = command.parameters[1];
    switch (command.code) {
    case COMMAND_WAIT: actor.orderWait = floatParameter(command, 0); break;
    case COMMAND_WAIT_TRIGGER:
        // -1 is accepted besides real triggers, so a mission can cancel an earlier wait.
        if (p1 == -1 || stage.isTrigger(p1))
            actor.orderWaitTrigger = p1;
        break;
    case COMMAND_PATH:
        // The pair is checked and stored together, so a path never mixes a new trigger with an old
        // way point.
        if (stage.isWayPointOf(p1, p2)) {
            actor.pathTrigger = p1;
            actor.pathWayPoint = p2;
        }
        break;
    case COMMAND_RESET_ORDERS: resetOrders(actor); break;
    case COMMAND_SPEED: actor.stats.maxSpeed = floatParameter(command, 0) * KMH_TO_UNITS; break;
    case COMMAND_INVULNERABLE: actor.invulnerable = 1; break;
    case COMMAND_FACE_ACTOR:
        if (isSlotOrNone(p1))
            actor.orderFaceActor = p1;
        break;
    case COMMAND_FACE_WAY_POINT:
        // -1 fails this test, so this order cannot be cleared by the command itself; RESET_ORDERS
        // does that.
        if (stage.isWayPointOf(p1, p2)) {
            actor.orderFaceTrigger = p1;
            actor.orderFaceWayPoint = p2;
        }
        break;
    case COMMAND_USE_ITEM:
        // The parameter is an item index, not an item slot: each slot of the machine's type that
        // carries the item is requested. The type is checked because it indexes actorTypes.
        if (actor.type >= 0 && actor.type < ACTOR_TYPE_COUNT)
            for (int itemSlot = 0; itemSlot < ACTOR_ITEM_SLOT_COUNT; itemSlot++)
                if (stage.actorTypes[actor.type].itemIndex[itemSlot] == p1)
                    stage.requestItemBy(slot, itemSlot);
        // Set whether or not a slot matched.
        actor.input.fire = 1;
        break;
    case COMMAND_FOLLOW:
        if (isSlotOrNone(p1))
            actor.orderFollowActor = p1;
        break;
    }
}

// Handles the commands that need no acting machine and passes the rest on. The actor may be null;
// trigger and wayPoint serve to name the place in error reports.
void Stage::runCommandBy(Actor* actor, int trigger, int wayPoint, const ActorCommand& command)
{
    const int32_t* p = command.parameters;
    int p1 = p[0];
    switch (command.code) {
    case COMMAND_ENABLE:
        if (isTrigger(p1))
            triggers[p1].enabled = 1;
        break;
    case COMMAND_DISABLE:
        if (isTrigger(p1))
            triggers[p1].enabled = 0;
        break;
    case COMMAND_FIRE:
        // Raises the flag and nothing more. The named trigger's commands do not run inside this
        // call, so triggers that fire each other cannot recurse here.
        if (isTrigger(p1))
            triggers[p1].fired = 1;
        break;
    case COMMAND_HOOK:
        if (isTrigger(p1))
            onCommandHook(p1);
        break;
    case COMMAND_FIRE_ON_TARGET:
        // Both conditions concern the acting machine: without one, or while it has no target, the
        // trigger is left as it was.
        if (actor && actor->target >= 0 && isTrigger(p1))
            triggers[p1].fired = 1;
        break;
    case COMMAND_HOOK_ON_TARGET:
        if (actor && actor->target >= 0 && isTrigger(p1))
            onCommandHook(p1);
        break;
    case COMMAND_SPAWN:
        // One number is both the actor slot and the spawn record, so it must pass both limits:
        // record 3 spawns into slot 3.
        if (isSlot(p1) && p1 < actorSpawnInfoCount)
            spawnActorBy(p1, actorSpawnInfos[p1]);
        break;
    case COMMAND_DESTROY:
        // Zero armour leaves the slot in use, so the actor update can carry out the destruction.
        // REMOVE takes the machine away directly.
        if (isSlot(p1) && actors[p1].inUse)
            actors[p1].armor = 0;
        break;
    case COMMAND_REMOVE: removeActorBy(p1); break;
    case COMMAND_CLEAR_PATH_OF:
        if (isSlot(p1))
            actors[p1].pathTrigger = actors[p1].pathWayPoint = -1;
        break;
    case COMMAND_PATH_OF:
        // The first parameter names the machine; the trigger and way point follow in the second
        // and third.
        if (isSlot(p1) && isWayPointOf(p[1], p[2])) {
            actors[p1].pathTrigger = p[1];
            actors[p1].pathWayPoint = p[2];
        }
        break;
    case COMMAND_TRACK:
        if (isSlotOrNone(p1))
            setTrackedActorBy(p1, p[1], p[2]);
        break;
    case COMMAND_UNTRACK: setTrackedActorBy(-1, -1, 0); break;
    case COMMAND_MESSAGE:
        // Being in range is not enough: the zone's text file must have defined the speaker and the
        // text. The speaker is checked here but does not enter the ring, which keeps a text and a
        // colour.
        if (p1 < 0 || p1 >= SPEAKER_ENTRY_COUNT || !speakers[p1].defined)
            stageErrorReporter.reportTerminationBy(
                "invalid speaker (%d) in command MESSAGE (T%d:W%d) - processCommandBy()", p1, trigger, wayPoint);
        if (p[1] < 0 || p[1] >= MISSION_TEXT_COUNT || !missionTexts[p[1]].defined)
            stageErrorReporter.reportTerminationBy(
                "invalid text (%d) in command MESSAGE (T%d:W%d) - processCommandBy()", p[1], trigger, wayPoint);
        addMessageBy(p[1], p[2]);
        break;
    case COMMAND_SCENE:
    case COMMAND_ANIMATE:
    case COMMAND_SOUND:
    case COMMAND_SHOW:
    case COMMAND_HIDE: runObjectCommandBy(command); break;
    default:
        // Pointer subtraction recovers the slot number, which holds because the actor points into
        // the actors array.
        if (actor)
            runActorCommand(*this, *actor, (int)(actor - actors), command);
    }
}

// The commands that name a file or a zone object.
void Stage::runObjectCommandBy(const ActorCommand& command)
{
    int object = command.parameters[0];
    // Worked out for each code but used by ANIMATE, SHOW and HIDE alone. SCENE and SOUND have text
    // bytes in the first parameter, so the number means nothing there.
    bool isObject = object >= 0 && object < objectCount;
    char path[STAGE_NAME_SIZE * 2 + 64];
    const char* name;
    switch (command.code) {
    case COMMAND_SCENE:
        // A null name, from text that is unended or refused, skips the command.
        if ((name = commandName(command, TEXT_AT_4))) {
            snprintf(path, sizeof(path), "%s/%s.scp", directories[SCENE_DIRECTORY], name);
            startSceneBy(path, command.parameters[SCENE_MODE]);
        }
        break;
    case COMMAND_ANIMATE:
        // The tests run left to right, and the path buffer is read after animationPathBy has
        // reported success. The name starts at byte 8 because the object index takes the first
        // four parameter bytes.
        if (isObject && (name = commandName(command, TEXT_AT_8)) && animationPathBy(path, name))
            setObjectAnimationBy(object, path, floatParameter(command, ANIMATION_PERIOD),
                                 command.parameters[ANIMATION_MODE]);
        break;
    case COMMAND_SOUND:
        if ((name = commandName(command, TEXT_AT_4))) {
            snprintf(path, sizeof(path), "%s/Sound/%s.wav", zoneName, name);
            playSoundFileBy(path, 100);
        }
        break;
    case COMMAND_SHOW:
        if (isObject)
            showObjectBy(object);
        break;
    case COMMAND_HIDE:
        if (isObject)
            hideObjectBy(object);
        break;
    }
}
