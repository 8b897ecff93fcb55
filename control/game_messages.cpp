// The game messages between the players of a match: the state of the
// machines driven here, the sync, the design, the queued notices, and the
// handling of what the peers (or a replay) send.
#include "control/game_messages.h"

#include "control/console.h"
#include "control/game_message_codec.h"
#include "foundation/platform/bounded_text.h"
#include "network/peer_session.h"
#include "shell/data_tables.h"
#include "shell/game_start.h"

#include <cstring>

// Called with the raw 64 bytes of a received message once it has passed the checks and before it
// is applied. Messages sent from here do not reach it.
void (*gameMessageObserver)(int sender, const uint8_t* message) = nullptr;

// Added to an actor's age with each accepted state to give its new expiry.
static const float remoteLifetime = 10;
static const float hitFlashTime = 0.5f;

// --- sending

static void sendGameMessage(Console& console, const GameMessage& message)
{
    // The network and the replay get the same encoded bytes, so a replay decodes exactly what the
    // peers were sent, quantisation included.
    uint8_t bytes[GAME_MESSAGE_SIZE];
    encodeGameMessage(message, bytes);
    pnSendPacketData(GAME_MESSAGE_SIZE, bytes);
    console.messageCounters.sentThisFrame++;
    // Only received messages would leave this machine out of its own replay.
    if (console.playerSlot >= 0)
        appendReplayRecordBy(console, console.playerSlot, bytes);
}

// Talking takes the place of the item slot in the message: talk state 1 sends 6 and 2 sends 7. The
// receiver then leaves its selected item alone until a plain slot number arrives again.
static int slotFieldOf(const Actor& actor)
{
    if (actor.talkState == 1)
        return SLOT_FIELD_TALK_ALL;
    if (actor.talkState == 2)
        return SLOT_FIELD_TALK_TEAM;
    return actor.currentSlot;
}

// The bullet that weapon record k last fired, as the peers replay it; a
// bullet that has ended frees the record.
static MessageWeapon weaponOf(Stage& stage, Actor& actor, int k)
{
    // The zeroed record has no WEAPON_BULLET_ACTIVE flag, which the receiver reads as no shot in
    // flight, so the early returns need no further marking.
    MessageWeapon weapon = {};
    int b = actor.weaponBullets[k];
    if (b < 0 || b >= BULLET_COUNT)
        return weapon;
    const Bullet& bullet = stage.bullets[b];
    if (!bullet.active) {
        // Drops the link so that another bullet placed at the same index later is not reported as
        // this weapon's shot.
        actor.weaponBullets[k] = -1;
        return weapon;
    }
    weapon.flags = WEAPON_BULLET_ACTIVE;
    // The new-shot mark is consumed by reading it, so one message per shot carries it. Building a
    // state message just to look at it would lose the mark for the peers.
    if (actor.weaponRecords[k].newShot) {
        weapon.flags |= WEAPON_NEW_SHOT;
        actor.weaponRecords[k].newShot = 0;
    }
    // A hit actor takes precedence over a hit plane. The actor's id is sent rather than its array
    // index, and the flag tells the receiver which meaning target has.
    if (bullet.hitActor >= 0 && bullet.hitActor < ACTOR_COUNT) {
        weapon.flags |= WEAPON_TARGET_ACTOR;
        weapon.target = stage.actors[bullet.hitActor].id;
    } else if (bullet.hitPlane) {
        // The pointer difference is the plane's index in the pool; adding 1 leaves 0 free for no
        // plane. Record 7 is sent as 8, and applyWeapons subtracts the 1 again.
        weapon.target = (int)(bullet.hitPlane - stage.collisionVolume.planePool.records) + 1;
    }
    bool arrived = bullet.age > bullet.travelTime;
    if (arrived)
        weapon.flags |= WEAPON_PAST_IMPACT;
    // Once a shot at a plane has outlasted its travel time the fixed end point is sent; otherwise
    // it is the bullet's current position.
    weapon.point = arrived && bullet.hitPlane ? bullet.end : bullet.position;
    return weapon;
}

// Builds the state of one actor from its next motion values and sends it. The call also consumes
// one-shot marks (hitFlag here, newShot in weaponOf), so a second call straight after would send a
// message without them.
void Console::sendActorStateBy(int slot)
{
    Actor& actor = stage.actors[slot];
    GameMessage message = {};
    message.type = MESSAGE_ACTOR_STATE;
    ActorStateMessage& state = message.state;
    state.id = actor.id;
    state.alive = actor.lifeState == ACTOR_ACTIVE;
    state.slotField = slotFieldOf(actor);
    state.actorSlot = slot;
    state.fullFlags = actor.fullFlags;
    state.position = actor.next.position;
    state.pitch = actor.next.pitch;
    state.heading = actor.next.heading;
    state.throttle = actor.next.throttle;
    state.strafe = actor.next.strafe;
    state.lift = actor.next.lift;
    state.boostLevel = actor.next.boostLevel;
    state.lean = actor.next.lean;
    // Without a hit the report stays 0, and the receiver falls back on the alive bit.
    if (actor.hitFlag) {
        actor.hitFlag = 0;
        // Armor 0 and attacker 3 give 0x80 + 0x40 + 3 = 0xC3. The mask keeps the attacker to four
        // bits so that it cannot spill into the flags.
        state.hitReport =
            HIT_REPORTED | (actor.armor <= 0 ? HIT_DESTROYED : 0) | (actor.lastAttacker & HIT_ATTACKER_MASK);
    }
    for (int k = 0; k < MESSAGE_WEAPON_COUNT; k++)
        state.weapons[k] = weaponOf(stage, actor, k);
    sendGameMessage(*this, message);
}

void Console::sendSyncBy(int slot)
{
    // Sends nothing unless a sync is due, so it can be called freely; the flag is cleared before
    // sending and one request gives one message.
    if (!slotSendFlags[slot].syncDue)
        return;
    slotSendFlags[slot].syncDue = 0;
    GameMessage message = {};
    message.type = MESSAGE_SYNC;
    SyncMessage& sync = message.sync;
    sync.slot = slot;
    sync.zone = selectedMap;
    sync.clockSeconds = stage.missionClock;
    sync.clockFraction = stage.missionClockFraction;
    for (int i = 0; i < PLAYER_SLOT_COUNT; i++) {
        // A mark is cleared only once its slot goes into the mask; one for an inactive slot stays
        // for a later sync. Slots 2 and 5 together give 4 + 32 = 36.
        if (pnIsSlotActive(i) && slotSendFlags[i].newlyPresent) {
            sync.newlyPresent |= 1u << i;
            slotSendFlags[i].newlyPresent = 0;
        }
    }
    sync.kills = stage.actors[slot].kills;
    sync.deaths = stage.actors[slot].deaths;
    sync.teamScores[0] = stage.teamScores[0];
    sync.teamScores[1] = stage.teamScores[1];
    sendGameMessage(*this, message);
}

void Console::sendDesignBy(int slot)
{
    // Raised when a peer's sync asks for this design or when a newcomer joins; several requests
    // before the next call are answered by one message.
    if (!slotSendFlags[slot].designDue)
        return;
    slotSendFlags[slot].designDue = 0;
    const ActorType& type = stage.actorTypes[slot];
    GameMessage message = {};
    message.type = MESSAGE_DESIGN;
    DesignMessage& design = message.design;
    copyBoundedText(design.name, sizeof(design.name), type.name);
    design.team = type.team;
    design.rank = stage.actors[slot].rank;
    design.slot = slot;
    for (int p = 0; p < MESSAGE_PART_COUNT; p++)
        design.parts[p] = type.partIndex[p];
    for (int i = 0; i < MESSAGE_ITEM_COUNT; i++)
        design.items[i] = type.itemIndex[i];
    for (int p = 0; p < MESSAGE_PART_COUNT; p++) {
        for (int c = 0; c < 2; c++) {
            // Flattens part and colour into one index: part 3, second colour, goes to entry 7.
            // applyDesign undoes this with the same formula.
            design.hue[2 * p + c] = type.paintHue[p][c];
            design.factor1[2 * p + c] = type.paintValueA[p][c];
            design.factor2[2 * p + c] = type.paintValueB[p][c];
        }
    }
    sendGameMessage(*this, message);
}

// --- the notice block

static GameMessage noticeMessage(int type, int slot, int team, const char* text)
{
    // Starts from zero, so a notice type that carries no text or team needs no special handling;
    // the encoder writes only the fields that belong to the type.
    GameMessage message = {};
    message.type = type;
    message.notice.slot = slot;
    message.notice.team = team;
    copyBoundedText(message.notice.text, sizeof(message.notice.text), text);
    return message;
}

// The most urgent pending notice, its flag cleared; false when none is left.
static bool takeNotice(NoticeBlock& n, int playerSlot, GameMessage* out)
{
    // The order of these tests is the priority: the end of the match first, then cheat and chat,
    // then joins, leaves and team changes. Each return clears one flag and builds one message, so
    // the other kinds stay pending for later calls.
    if (n.serverEnd.pending)
        return n.serverEnd.pending = 0, *out = noticeMessage(MESSAGE_SERVER_END, 0, 0, ""), true;
    if (n.fragLimit.pending)
        return n.fragLimit.pending = 0, *out = noticeMessage(MESSAGE_FRAG_LIMIT, 0, 0, ""), true;
    if (n.timeLimit.pending)
        return n.timeLimit.pending = 0, *out = noticeMessage(MESSAGE_TIME_LIMIT, 0, 0, ""), true;
    if (n.cheat.pending) {
        n.cheat.pending = 0;
        *out = noticeMessage(MESSAGE_CHEAT, n.cheat.slot, 0, "");
        out->notice.cheatIndex = n.cheat.index;
        return true;
    }
    if (n.chat.pending)
        return n.chat.pending = 0, *out = noticeMessage(MESSAGE_CHAT, n.chat.slot, n.chat.team, n.chat.text), true;
    if (n.join.pending)
        return n.join.pending = 0, *out = noticeMessage(MESSAGE_JOIN, n.join.slot, 0, n.join.name), true;
    if (n.leave.pending)
        return n.leave.pending = 0, *out = noticeMessage(MESSAGE_LEAVE, n.leave.slot, 0, ""), true;
    if (n.teamJoin.pending) {
        n.teamJoin.pending = 0;
        *out = noticeMessage(MESSAGE_TEAM_JOIN, n.teamJoin.slot, n.teamJoin.team, n.teamJoin.name);
        return true;
    }
    // The slot comes from playerSlot because receivers accept a team change only when its slot
    // equals the sender's.
    if (n.teamChange.pending) {
        n.teamChange.pending = 0;
        *out = noticeMessage(MESSAGE_TEAM_CHANGE, playerSlot, n.teamChange.team, n.teamChange.name);
        return true;
    }
    return false;
}

void Console::sendNotice()
{
    GameMessage message;
    // One notice goes out per call. The dirty mark falls only on a call that finds nothing, so two
    // pending notices take three calls to clear it.
    if (!takeNotice(notices, playerSlot, &message)) {
        notices.dirty = 0;
        return;
    }
    sendGameMessage(*this, message);
}

// There is one entry per kind of notice, not a queue: a second join noted before the first is sent
// overwrites it. The same holds for the other notices with a payload.
void Console::noticeJoinBy(int slot, const char* name)
{
    notices.join.slot = slot;
    copyBoundedText(notices.join.name, sizeof(notices.join.name), name);
    notices.join.pending = notices.dirty = 1;
}

void Console::noticeLeaveBy(int slot)
{
    notices.leave.slot = slot;
    notices.leave.pending = notices.dirty = 1;
}

void Console::noticeChatBy(int slot, const char* text, int team)
{
    notices.chat.slot = slot;
    // The text is copied here, so the caller's buffer need not last until the notice is sent.
    copyBoundedText(notices.chat.text, sizeof(notices.chat.text), text);
    notices.chat.team = team;
    notices.chat.pending = notices.dirty = 1;
}

void Console::noticeTeamJoinBy(int slot, int team, const char* name)
{
    notices.teamJoin.slot = slot;
    notices.teamJoin.team = team;
    copyBoundedText(notices.teamJoin.name, sizeof(notices.teamJoin.name), name);
    notices.teamJoin.pending = notices.dirty = 1;
}

void Console::noticeTeamChangeBy(int slot, int team, const char* name)
{
    notices.teamChange.slot = slot;
    notices.teamChange.team = team;
    copyBoundedText(notices.teamChange.name, sizeof(notices.teamChange.name), name);
    notices.teamChange.pending = notices.dirty = 1;
}

void Console::noticeServerEnd()
{
    // This notice has no payload, so raising it again before it is sent changes nothing.
    notices.serverEnd.pending = notices.dirty = 1;
}

void Console::noticeFragLimit()
{
    notices.fragLimit.pending = notices.dirty = 1;
}

void Console::noticeTimeLimit()
{
    notices.timeLimit.pending = notices.dirty = 1;
}

// The peers already announce a cheat they are told of, so it is sent too.
void Console::noticeCheatBy(int slot, int index)
{
    notices.cheat.slot = slot;
    notices.cheat.index = index;
    notices.cheat.pending = notices.dirty = 1;
}

// Forgets the per-slot send flags along with the notices, so syncs and designs that were due are
// dropped too.
void Console::clearNotices()
{
    notices = NoticeBlock{};
    for (SlotSendFlags& flags : slotSendFlags)
        flags = SlotSendFlags{};
}

// --- receiving

// A peer speaks only for itself: for its own slot and its own machine, and
// for the match as a whole only as the host. In a network match nothing
// comes from the own slot; a replay takes every recorded sender.
static bool isBelievable(const Console& console, int sender, const GameMessage& m)
{
    if (console.playKind == PLAY_NETWORK && sender == console.playerSlot)
        return false;
    switch (m.type) {
    case MESSAGE_ACTOR_STATE:
        // Since the sender has been range-checked by the caller, this equality also makes the slot
        // a valid index for the code that applies the message.
        return m.state.actorSlot == sender;
    case MESSAGE_SYNC:
        // Any peer may send a sync for its own slot; applySync takes the clock, zone and team
        // scores from slot 0 alone.
        return m.sync.slot == sender;
    case MESSAGE_DESIGN:
        return m.design.slot == sender;
    case MESSAGE_SERVER_END:
    case MESSAGE_FRAG_LIMIT:
    case MESSAGE_TIME_LIMIT:
        // Slot 0 is the host.
        return sender == 0;
    default:
        return m.notice.slot == sender;
    }
}

static bool isIndexBelow(int index, int count)
{
    // -1 stands for none and passes even when the table is empty.
    return index >= -1 && index < count;
}

// A replayed shot may name only the planes this zone holds.
static bool weaponsFit(const Stage& stage, const ActorStateMessage& state)
{
    for (const MessageWeapon& weapon : state.weapons) {
        // An inactive weapon is not tested because applyWeapons ignores its target, and an actor
        // id is not a plane index.
        bool planeShot = (weapon.flags & WEAPON_BULLET_ACTIVE) && !(weapon.flags & WEAPON_TARGET_ACTOR);
        // With 12 planes in use, target 12 means index 11 and passes, while 13 is refused. Target
        // 0 becomes -1, no plane. One bad weapon rejects the whole message.
        if (planeShot && !isIndexBelow(weapon.target - 1, stage.collisionVolume.planePool.used))
            return false;
    }
    return true;
}

static bool designFits(const Stage& stage, const DesignMessage& design)
{
    // Must stay in the order of design.parts: head, chest, arm, leg, booster.
    const int counts[MESSAGE_PART_COUNT] = {stage.headInfoCount, stage.chestInfoCount, stage.armInfoCount,
                                            stage.legInfoCount, stage.boosterInfoCount};
    for (int p = 0; p < MESSAGE_PART_COUNT; p++)
        if (!isIndexBelow(design.parts[p], counts[p]))
            return false;
    for (int item : design.items)
        if (!isIndexBelow(item, stage.itemInfoCount))
            return false;
    return true;
}

// What the world must hold for the message to apply.
static bool fitsWorld(const Console& console, const GameMessage& m)
{
    // Indexes the stage by slots from the message, so it must run after decodeGameMessage and
    // isBelievable have bounded them.
    const Stage& stage = console.stage;
    switch (m.type) {
    case MESSAGE_ACTOR_STATE: {
        const Actor& actor = stage.actors[m.state.actorSlot];
        // An actor controlled from this machine is never overwritten by a received state.
        bool drivenHere = actor.inUse && actor.controller == stage.playerActor;
        return !drivenHere && weaponsFit(stage, m.state);
    }
    case MESSAGE_SYNC:
        // The decoder has already refused negative zones, so this completes the range check that
        // indexing mapNames needs.
        return m.sync.zone < mapCount;
    case MESSAGE_DESIGN:
        return designFits(stage, m.design);
    default:
        return true;
    }
}

static void applyWeapons(Actor& actor, const ActorStateMessage& state)
{
    for (int k = 0; k < MESSAGE_WEAPON_COUNT; k++) {
        const MessageWeapon& weapon = state.weapons[k];
        WeaponRecord& record = actor.weaponRecords[k];
        // Clearing active is enough; the rest of the record keeps its old values.
        if (!(weapon.flags & WEAPON_BULLET_ACTIVE)) {
            record.active = 0;
            continue;
        }
        record.active = 1;
        record.newShot = (weapon.flags & WEAPON_NEW_SHOT) != 0;
        bool atActor = (weapon.flags & WEAPON_TARGET_ACTOR) != 0;
        // At most one of targetId and planeIndex is set and the other is -1. A plane target of 8
        // gives planeIndex 7; a target of 0 leaves both at -1, a shot at neither.
        record.targetId = atActor ? weapon.target : -1;
        record.planeIndex = atActor ? -1 : weapon.target - 1;
        record.held = (weapon.flags & WEAPON_PAST_IMPACT) != 0;
        record.aim = weapon.point;
    }
}

static void applyActorState(Console& console, int sender, const ActorStateMessage& state)
{
    Stage& stage = console.stage;
    int s = state.actorSlot;
    // A state can arrive before the sender's design, and without a type in use there is nothing to
    // build the actor from. The state is dropped, and later ones are taken once applyDesign has
    // put the type in use.
    if (!stage.actorTypes[s].inUse) {
        // Its design has not arrived: the next own sync asks for it.
        console.slotSendFlags[s].newlyPresent = 1;
        if (console.playerSlot != -1)
            console.slotSendFlags[console.playerSlot].syncDue = 1;
        return;
    }
    Actor& actor = stage.actors[s];
    // A different id in the same slot means a new actor, so the old one is removed first and the
    // test below can allocate its successor from this same message.
    if (actor.inUse && actor.id != state.id)
        stage.removeActorBy(s);
    if (!actor.inUse && state.alive)
        stage.allocActorBy(s, state.id, sender,
                           ActorPlacement{s, AI_CONTROLS, state.position, state.pitch, state.heading});
    // Covers a dead state for an actor that is not here, as well as an allocation that produced
    // none.
    if (!actor.inUse)
        return;
    // Each accepted state renews the lease: at age 42 the expiry becomes 52.
    actor.expiry = actor.age + remoteLifetime;
    actor.remoteFresh = 1;
    actor.fullFlags = state.fullFlags;
    if (state.slotField == SLOT_FIELD_TALK_ALL || state.slotField == SLOT_FIELD_TALK_TEAM) {
        actor.talkState = state.slotField == SLOT_FIELD_TALK_ALL ? 1 : 2;
    } else {
        actor.talkState = 0;
        stage.selectItemBy(s, state.slotField);
    }
    // The received motion is stored as a target beside the actor's own motion instead of replacing
    // it.
    ActorRemoteMotion& target = actor.remoteTarget;
    target.position = state.position;
    target.pitch = state.pitch;
    target.heading = state.heading;
    target.throttle = state.throttle;
    target.strafe = state.strafe;
    target.lift = state.lift;
    target.boostLevel = state.boostLevel;
    target.lean = state.lean;
    // When a hit is reported its destroyed bit decides, otherwise the alive bit does. 0xC3 means
    // destroyed by attacker 3; 0x82 means hit by attacker 2 but not destroyed, whatever the alive
    // bit says.
    bool destroyed = state.hitReport & HIT_REPORTED ? (state.hitReport & HIT_DESTROYED) != 0 : !state.alive;
    if (state.hitReport & HIT_REPORTED)
        actor.lastAttacker = state.hitReport & HIT_ATTACKER_MASK;
    // The armor test makes this happen once: further dead states find armor at 0 and do not
    // restart the flash.
    if (destroyed && actor.armor > 0) {
        actor.armor = 0;
        actor.hitFlash = hitFlashTime;
    }
    applyWeapons(actor, state);
}

static void applySync(Console& console, int sender, const SyncMessage& sync)
{
    Stage& stage = console.stage;
    // Only the host sets the match clock and the zone; a sync from another slot contributes its
    // tallies and its design requests.
    if (sender == 0) {
        stage.missionClock = sync.clockSeconds;
        stage.missionClockFraction = sync.clockFraction;
        if (sync.zone != selectedMap) {
            // A replay cannot reload in the middle: the recording ends here.
            if (console.playKind == PLAY_REPLAY) {
                // The early return also leaves the tallies of this sync unapplied.
                console.controls.menuRequest = 1;
                return;
            }
            selectedMap = sync.zone;
            console.setZoneNameBy(mapNames[sync.zone]);
            // Switching to loading mode does not end the function: the design requests and scores
            // below are still taken.
            console.consoleMode = CONSOLE_LOADING;
            console.framesInMode = 0;
        }
    }
    int own = console.playerSlot;
    // Bit own of the mask asks for this machine's design; a mask of 36 asks slots 2 and 5. The
    // test for -1 must come first, as a shift by a negative count is undefined.
    if (own != -1 && (sync.newlyPresent >> own & 1))
        console.slotSendFlags[own].designDue = 1;
    stage.actors[sync.slot].kills = sync.kills;
    stage.actors[sync.slot].deaths = sync.deaths;
    if (sender == 0) {
        stage.teamScores[0] = sync.teamScores[0];
        stage.teamScores[1] = sync.teamScores[1];
    }
}

static void applyDesign(Console& console, const DesignMessage& design)
{
    Stage& stage = console.stage;
    int s = design.slot;
    // Name, team, parts, items and paint are all set before the type is put in use at the end, so
    // no half-built type becomes active.
    stage.setActorTypeNameBy(s, design.name);
    stage.setActorTypeTeamBy(s, design.team);
    stage.setActorTypeHeadInfoBy(s, design.parts[0]);
    stage.setActorTypeChestInfoBy(s, design.parts[1]);
    stage.setActorTypeArmInfoBy(s, design.parts[2]);
    stage.setActorTypeLegInfoBy(s, design.parts[3]);
    stage.setActorTypeBoosterInfoBy(s, design.parts[4]);
    for (int i = 0; i < MESSAGE_ITEM_COUNT; i++)
        stage.setActorTypeItemInfoBy(s, i, design.items[i]);
    stage.actors[s].rank = design.rank;
    for (int p = 0; p < MESSAGE_PART_COUNT; p++) {
        // Regroups the three arrays into one run per part: the three values of the first colour,
        // then those of the second. Part 1 takes entries 2 and 3.
        const int8_t paint[6] = {design.hue[2 * p],     design.factor1[2 * p],     design.factor2[2 * p],
                                 design.hue[2 * p + 1], design.factor1[2 * p + 1], design.factor2[2 * p + 1]};
        stage.setActorTypePackedPaintBy(s, p, paint);
    }
    // A team of -1 leaves the type as it was, so a spectator's design does not bring it into use.
    if (stage.actorTypes[s].team >= 0)
        stage.useActorType(s);
}

// The name is held twice, by the actor type and by the actor; setting both here keeps them the
// same.
static void nameSlotBy(Stage& stage, int slot, const char* name)
{
    stage.setActorTypeNameBy(slot, name);
    copyBoundedText(stage.actors[slot].name, sizeof(stage.actors[slot].name), name);
}

static void applyTeamNotice(Console& console, int type, const NoticeMessage& notice)
{
    Stage& stage = console.stage;
    int s = notice.slot;
    stage.setActorTypeTeamBy(s, notice.team);
    if (stage.teamPlay)
        console.paintTeamTypeBy(s, notice.team);
    // Name and team are in place before the announcement, which is given only the slot and the
    // team.
    nameSlotBy(stage, s, notice.text);
    if (type == MESSAGE_TEAM_JOIN)
        console.announceJoinBy(s, notice.team);
    else
        console.announceTeamChangeBy(s, notice.team);
    Actor& actor = stage.actors[s];
    // Moving to team -1 takes a machine that is present out of the match and counts as a death.
    if (notice.team < 0 && actor.present == 1) {
        stage.removeActorBy(s);
        actor.deaths++;
    }
}

static void applyNotice(Console& console, int type, const NoticeMessage& notice)
{
    Stage& stage = console.stage;
    int s = notice.slot;
    switch (type) {
    case MESSAGE_SERVER_END:
        console.announceServerEnd();
        // A repeated notice is announced again but does not restart the timer, so the departure is
        // not put off.
        if (!console.leaving) {
            console.leaving = 1;
            console.leaveTimer = 3;
        }
        break;
    case MESSAGE_FRAG_LIMIT:
    case MESSAGE_TIME_LIMIT:
        // The host repeats the notice while its count-down runs.
        if (console.gameOver)
            break;
        if (type == MESSAGE_FRAG_LIMIT)
            console.announceFragLimit();
        else
            console.announceTimeLimit();
        console.gameOver = 1;
        console.endCountdown = 10;
        break;
    case MESSAGE_CHEAT:
        console.announceCheatBy(s, notice.cheatIndex);
        break;
    case MESSAGE_CHAT:
        console.addChatMessageBy(s, notice.text, notice.team);
        break;
    case MESSAGE_JOIN:
        // The slot's previous type stays out of use until the newcomer's design arrives; states
        // that come before it are dropped by applyActorState.
        stage.unuseActorType(s);
        stage.setActorTypeNameBy(s, notice.text);
        stage.resetActorStatsBy(s);
        copyBoundedText(stage.actors[s].name, sizeof(stage.actors[s].name), notice.text);
        // The newcomer gets this machine's design.
        if (console.playerSlot != -1)
            console.slotSendFlags[console.playerSlot].designDue = 1;
        console.announceConnectBy(s);
        break;
    case MESSAGE_LEAVE:
        // Announced first, while the slot still has its name; the calls below reset the slot and
        // empty the name.
        console.announceLeaveBy(s);
        stage.unuseActorType(s);
        stage.resetActorStatsBy(s);
        nameSlotBy(stage, s, "");
        stage.removeActorBy(s);
        break;
    default:
        applyTeamNotice(console, type, notice);
        break;
    }
}

void Console::processGameMessageBy(int senderSlot, int size, const uint8_t* data)
{
    // The checks run from cheap to dependent: ranges, then decoding, then whether the sender may
    // say this, then whether the world can hold it. Each relies on the ones before it, and a
    // failure drops the message without touching the game.
    GameMessage m;
    if (senderSlot < 0 || senderSlot >= PLAYER_SLOT_COUNT || size != GAME_MESSAGE_SIZE ||
        !decodeGameMessage(data, (size_t)size, &m) || !isBelievable(*this, senderSlot, m) || !fitsWorld(*this, m))
        return;
    // Recorded after the checks and before the message takes effect, so refused messages never
    // enter the replay.
    appendReplayRecordBy(*this, senderSlot, data);
    if (gameMessageObserver)
        gameMessageObserver(senderSlot, data);
    switch (m.type) {
    case MESSAGE_ACTOR_STATE:
        applyActorState(*this, senderSlot, m.state);
        break;
    case MESSAGE_SYNC:
        applySync(*this, senderSlot, m.sync);
        break;
    case MESSAGE_DESIGN:
        applyDesign(*this, m.design);
        break;
    default:
        applyNotice(*this, m.type, m.notice);
        break;
    }
}
