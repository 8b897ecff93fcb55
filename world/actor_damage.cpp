// Damage, the cheat effects and the destruction of a machine with the
// attribution of the kill.
#include "world/stage.h"

#include "foundation/audio/sound_table.h"
#include "foundation/math/math_table.h"
#include "foundation/math/truncation.h"

// Turns hits into lost shield and armour, and deaths into effects, scores and points. A hit goes
// through damageActorBy, which scales it by the attacker's pilot and remembers the attacker in
// `lastAttacker`; destroyActorBy later hands that slot to creditKillBy to decide who gains.
// Running out of armour does not destroy the machine here: damageActorBy stops at 0 and leaves the
// call of destroyActorBy to others. Self-destruction takes the same damage route, with the machine
// as its own attacker.
enum { SOUND_PLAYER_DAMAGED = 12, SOUND_PLAYER_DESTROYED = 13 };
enum { DAMAGE_SHIELD_FIRST = 0, DAMAGE_BOTH = 1 };
enum { CHEAT_REPAIR, CHEAT_AMMO, CHEAT_BIG_HEAD, CHEAT_NORMAL_HEAD, CHEAT_SELF_DESTRUCT };
enum { DEBRIS_COUNT = 20 };

static const float SPAWN_GRACE = 2.0f;
static const float HIT_FLASH_TIME = 0.5f;
static const float DEBRIS_SPEED = 5000;
// The single-precision float nearest 0.01, a little below it: a modifier of
// 0 takes 1 off every positive amount.
static const float PERCENT = 0.01f;

static bool isActorSlot(int slot)
{
    return slot >= 0 && slot < ACTOR_COUNT;
}

// The pilot's percentage that a damage kind is scaled by; -1 for none.
static int damageStatOf(int kind)
{
    switch (kind) {
    case 0: case 1: return 0;
    case 2: case 3: case 4: case 7: return 1;
    case 5: case 6: return 2;
    case 8: case 9: return 3;
    default: return -1;
    }
}

// Null for a character outside the profile table; modifiedDamageBy then uses 0 percent, which
// still goes through the scaling and its rounding.
static const int32_t* characterStatsOf(int character)
{
    return character >= 0 && character < CHARACTER_PROFILE_COUNT ? characterProfiles[character].stats : nullptr;
}

int Stage::modifiedDamageBy(int attacker, int amount, int kind) const
{
    int stat = damageStatOf(kind);
    if (stat < 0 || !isActorSlot(attacker) || !actors[attacker].inUse)
        return amount;
    const int32_t* stats = characterStatsOf(actors[attacker].character);
    int percent = stats ? stats[stat] : 0;
    // With percent 20 and amount 50 this is 120 * 50 * PERCENT, just under 60, so 59 is dealt.
    // Kinds without a stat return earlier and keep their exact amount.
    return truncateToInt(((double)percent + 100) * (double)amount * (double)PERCENT);
}

void Stage::damageActorBy(int attacker, int victim, int mode, int amount, int kind)
{
    if (!isActorSlot(victim))
        return;
    Actor& actor = actors[victim];
    // A machine no longer active takes no hits, so its `lastAttacker` stays as it was for the kill
    // credit.
    if (!actor.inUse || actor.lifeState != ACTOR_ACTIVE || actor.age < SPAWN_GRACE || actor.invulnerable == 1)
        return;
    amount = modifiedDamageBy(attacker, amount, kind);
    bool teammate = isActorSlot(attacker) && actors[attacker].team == actor.team;
    // A teammate's hit costs nothing and leaves `lastAttacker` alone, but still flashes and sounds
    // below. Harming oneself counts, though attacker and victim share a team.
    if (!teammate || attacker == victim) {
        if (mode == DAMAGE_SHIELD_FIRST) {
            actor.shield -= amount;
            if (actor.shield < 0) {
                // The shield is negative here, so adding it takes the overflow off the armour:
                // shield 30 and armour 100 hit by 50 become 0 and 80.
                actor.armor += actor.shield;
                actor.shield = 0;
            }
        } else if (mode == DAMAGE_BOTH) {
            actor.armor -= amount;
            actor.shield -= amount;
        }
        if (actor.armor < 0)
            actor.armor = 0;
        if (actor.shield < 0)
            actor.shield = 0;
        actor.lastDamageMode = mode;
        actor.lastAttacker = attacker;
        actor.hitFlag = 1;
    }
    actor.hitFlash = HIT_FLASH_TIME;
    if (victim == playerActor)
        playSoundBy(SOUND_PLAYER_DAMAGED, 100);
}

void Stage::applyActorCheatBy(int slot)
{
    if (!isActorSlot(slot))
        return;
    Actor& actor = actors[slot];
    switch (actor.pendingCheat) {
    case CHEAT_REPAIR:
        actor.armor = actor.stats.maxArmor;
        actor.shield = actor.stats.maxShield;
        break;
    case CHEAT_AMMO:
        for (int k = 0; k < AMMO_KIND_COUNT; k++)
            actor.ammo[k] = actor.stats.maxAmmo[k];
        break;
    case CHEAT_BIG_HEAD:
        actor.bigHead = 1;
        break;
    case CHEAT_NORMAL_HEAD:
        actor.bigHead = 0;
        break;
    case CHEAT_SELF_DESTRUCT:
        // No pilot modifier: the whole armour goes, so the death it counts
        // really happens.
        actor.deaths += 1;
        // Kind -1 has no stat, so the amount stays exact; scaled at 0 percent, armour 100 would
        // lose only 99.
        damageActorBy(slot, slot, DAMAGE_BOTH, actor.armor, -1);
        break;
    default:
        break;
    }
}

// Points for a kill by how far the victim ranks above the attacker.
static int killPointsFor(int rankDifference)
{
    if (rankDifference >= 2)
        return 20;
    if (rankDifference == 1)
        return 15;
    if (rankDifference == 0)
        return 10;
    if (rankDifference == -1)
        return 5;
    return 1;
}

void Stage::addTeamScoreBy(int team, int change)
{
    if (team >= 0 && team < TEAM_COUNT)
        teamScores[team] += change;
}

void Stage::throwDebrisBy(const Actor& actor)
{
    // The slot is found by pointer difference, so `actor` must be an element of `actors`, not a
    // copy.
    EffectDesc blast = {EFFECT_LARGE_EXPLOSION, (int32_t)(&actor - actors), actor.current.position,
                        actor.next.position, nullptr, nullptr, nullptr, 0};
    addEffectBy(blast);
    EffectDesc debris = {EFFECT_DEBRIS, actor.type, actor.current.position, {0, 0, 0}, nullptr, nullptr, nullptr, 0};
    for (int i = 0; i < DEBRIS_COUNT; i++) {
        Vec3 velocity = {0, 0, DEBRIS_SPEED};
        // Angles are tenths of a degree, so 3600 is a full turn; rotation changes only the
        // direction, and each piece keeps DEBRIS_SPEED.
        velocity.rotateBy(1, drawRandomModulo(3600));
        velocity.rotateBy(2, drawRandomModulo(3600));
        debris.second = velocity;
        addEffectBy(debris);
    }
}

void Stage::creditKillBy(int slot)
{
    Actor& victim = actors[slot];
    int attacker = victim.lastAttacker;
    // A self-kill costs a kill and a team point and returns before the death count; the
    // self-destruct cheat has already added that death itself.
    if (attacker == slot) {
        victim.kills -= 1;
        addTeamScoreBy(victim.team, -1);
        return;
    }
    // An attacker that is no slot earns nobody anything, yet the victim's death still counts.
    if (isActorSlot(attacker)) {
        Actor& killer = actors[attacker];
        killer.kills += 1;
        addTeamScoreBy(killer.team, 1);
        killer.points += killPointsFor(victim.rank - killer.rank);
    }
    victim.deaths += 1;
}

// Call once per death: `lifeState` is not checked, so a second call would score the kill again.
void Stage::destroyActorBy(int slot)
{
    if (!isActorSlot(slot))
        return;
    Actor& actor = actors[slot];
    throwDebrisBy(actor);
    if (slot == playerActor && isActorSlot(actor.lastAttacker) && actor.lastAttacker != slot)
        playSoundBy(SOUND_PLAYER_DESTROYED, 100);
    actor.lifeState = ACTOR_DESTROYED;
    actor.stateTime = 0;
    teamChanged = 1;
    creditKillBy(slot);
    actor.destroyed = 1;
}
