// Damage by mode, the pilot's modifier, who may hurt whom, and the
// attribution of a kill with its points.
#include "tests/world/combat_fixture.h"

#include "world/character_profile.h"

using ActorDamage = CombatTest;

// The victim starts with 20 shield and 50 armour, 70 in all. In mode 0 a damage of 30 takes the
// shield and then 10 armour, leaving 40; in mode 1 both take the full 30, leaving 0 and 20. Rows
// written as 70 - 59 give the armour left once the shield is used up. Mode 2 removes nothing and
// still counts as a hit.
TEST_F(ActorDamage, ModesModifierAndImmunity)
{
    struct Case {
        const char* name;
        int mode, amount, kind, stat;
        int attackerTeam, victimTeam;
        float victimAge;
        int invulnerable;
        int shield, armor; // after
        bool hit;
    } cases[] = {
        {"mode 0: shield first", 0, 30, -1, 0, 1, 2, 3, 0, 0, 40, true},
        {"mode 1: both", 1, 30, -1, 0, 1, 2, 3, 0, 0, 20, true},
        {"other modes change nothing", 2, 30, -1, 0, 1, 2, 3, 0, 20, 50, true},
        {"kind 3 with stats 20 deals 59", 0, 50, 3, 20, 1, 2, 3, 0, 0, 70 - 59, true},
        {"kind 3 with stats 0 deals 49", 0, 50, 3, 0, 1, 2, 3, 0, 0, 70 - 49, true},
        {"kind 0 with stats 25 deals 49", 0, 40, 0, 25, 1, 2, 3, 0, 0, 70 - 49, true},
        {"kind 10 has no modifier", 0, 40, 10, 25, 1, 2, 3, 0, 0, 70 - 40, true},
        {"team -1 against -1", 0, 30, -1, 0, -1, -1, 3, 0, 20, 50, false},
        {"the same team", 0, 30, -1, 0, 4, 4, 3, 0, 20, 50, false},
        {"under 2 s old", 0, 30, -1, 0, 1, 2, 1.99f, 0, 20, 50, false},
        {"invulnerable", 0, 30, -1, 0, 1, 2, 3, 1, 20, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor& attacker = placeActorBy(1, {0, 0, 0}, c.attackerTeam);
        Actor& victim = placeActorBy(2, {0, 0, 1000}, c.victimTeam);
        attacker.character = 0;
        // With all the stats at zero but one, a modifier can only come from the stat the row
        // names: index 1 for kind 3, index 0 for the others.
        for (int& s : characterProfiles[0].stats)
            s = 0;
        int stat = c.kind == 3 ? 1 : 0;
        characterProfiles[0].stats[stat] = c.stat;
        victim.age = c.victimAge;
        victim.invulnerable = c.invulnerable;
        victim.shield = 20;
        victim.armor = 50;
        victim.hitFlag = 0;
        victim.hitFlash = 0;
        victim.lastAttacker = -1;
        stage().damageActorBy(1, 2, c.mode, c.amount, c.kind);
        EXPECT_EQ(victim.shield, c.shield);
        EXPECT_EQ(victim.armor, c.armor);
        EXPECT_EQ(victim.hitFlag, c.hit ? 1 : 0);
        EXPECT_EQ(victim.lastAttacker, c.hit ? 1 : -1);
        // The flash asks only for age and invulnerability, not for teams. A shot from the same
        // team therefore makes the victim flash, yet sets neither hitFlag nor lastAttacker.
        bool flashes = c.victimAge >= 2 && !c.invulnerable;
        EXPECT_EQ(victim.hitFlash, flashes ? 0.5f : 0);
    }
    // The profiles are shared by the whole program, so the changed stats would carry over into
    // later tests.
    characterProfiles[0] = {};
}

// Points depend on the victim's rank less the killer's: two above gives 20, one above 15, equal
// 10, one below 5 and three below 1. A machine that destroys itself loses a kill and a team point
// and gets no death here; with no attacker only the death is counted.
TEST_F(ActorDamage, DestructionCreditsTheKillByRank)
{
    struct Case {
        const char* name;
        int lastAttacker;
        int victimRank, killerRank;
        int killerKills, killerPoints, victimKills, victimDeaths;
        int killerTeamScore, victimTeamScore;
    } cases[] = {
        {"rank 5 by rank 3", 1, 5, 3, 1, 20, 0, 1, 1, 0},
        {"one rank above", 1, 4, 3, 1, 15, 0, 1, 1, 0},
        {"the same rank", 1, 3, 3, 1, 10, 0, 1, 1, 0},
        {"one rank below", 1, 2, 3, 1, 5, 0, 1, 1, 0},
        {"far below", 1, 0, 3, 1, 1, 0, 1, 1, 0},
        {"by itself", 2, 3, 3, 0, 0, -1, 0, 0, -1},
        {"by nobody", -1, 3, 3, 0, 0, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leftover explosions and debris from the previous case would spoil the exact effect
        // counts below.
        stage().resetEffects();
        Actor& killer = placeActorBy(1, {0, 0, 0}, 1);
        Actor& victim = placeActorBy(2, {0, 0, 1000}, 2);
        for (Actor* a : {&killer, &victim})
            a->kills = a->deaths = a->points = 0;
        memset(stage().teamScores, 0, sizeof(stage().teamScores));
        killer.rank = c.killerRank;
        victim.rank = c.victimRank;
        victim.lastAttacker = c.lastAttacker;
        victim.armor = 0;
        stage().destroyActorBy(2);
        EXPECT_EQ(victim.lifeState, ACTOR_DESTROYED);
        EXPECT_EQ(victim.destroyed, 1);
        EXPECT_EQ(killer.kills, c.killerKills);
        EXPECT_EQ(killer.points, c.killerPoints);
        EXPECT_EQ(victim.kills, c.victimKills);
        EXPECT_EQ(victim.deaths, c.victimDeaths);
        EXPECT_EQ(stage().teamScores[1], c.killerTeamScore);
        EXPECT_EQ(stage().teamScores[2], c.victimTeamScore);
        EXPECT_EQ(countEffectsOf(EFFECT_LARGE_EXPLOSION), 1);
        EXPECT_EQ(countEffectsOf(EFFECT_DEBRIS), 20);
        // No damage once destroyed.
        victim.armor = 10;
        // Mode 1 takes armour directly, so a victim that could still be hurt would drop from 10 to
        // 5.
        stage().damageActorBy(1, 2, 1, 5, -1);
        EXPECT_EQ(victim.armor, 10);
    }
}

// The cheat takes the armour whatever the pilot's stat is, even with shield left, and books the
// death itself. Destroying the machine afterwards goes by the rule for its own kills: one kill
// less and no death. That is why deaths stays at 1 after both calls.
TEST_F(ActorDamage, SelfDestructTakesTheWholeArmourAndCountsOneDeath)
{
    for (int stat : {0, 50}) {
        SCOPED_TRACE(stat);
        Actor& actor = placeActorBy(1, {0, 0, 0}, 3);
        actor.character = 0;
        characterProfiles[0].stats[0] = stat;
        actor.kills = actor.deaths = 0;
        actor.armor = 77;
        actor.shield = 5;
        actor.pendingCheat = 4;
        stage().applyActorCheatBy(1);
        EXPECT_EQ(actor.armor, 0);
        EXPECT_EQ(actor.deaths, 1);
        stage().destroyActorBy(1);
        EXPECT_EQ(actor.kills, -1);
        EXPECT_EQ(actor.deaths, 1);
    }
    characterProfiles[0] = {};
}

TEST_F(ActorDamage, CheatsRestoreAndResize)
{
    Actor& actor = placeActorBy(1, {0, 0, 0});
    actor.armor = actor.shield = 1;
    actor.ammo[2] = 0;
    struct Step {
        int cheat;
    } steps[] = {{0}, {1}, {2}, {3}, {9}};
    // The steps build on each other. Cheat 3 proves something only because 2 has just set bigHead,
    // and 9, which is no cheat, must leave it at 0.
    for (const Step& s : steps) {
        actor.pendingCheat = s.cheat;
        stage().applyActorCheatBy(1);
        if (s.cheat == 0) {
            EXPECT_EQ(actor.armor, actor.stats.maxArmor);
            EXPECT_EQ(actor.shield, actor.stats.maxShield);
        } else if (s.cheat == 1) {
            EXPECT_EQ(actor.ammo[2], actor.stats.maxAmmo[2]);
        } else {
            EXPECT_EQ(actor.bigHead, s.cheat == 2 ? 1 : 0);
        }
    }
}
