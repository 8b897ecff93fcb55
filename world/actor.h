#pragma once

#include "foundation/math/matrix.h"
#include "foundation/math/packed_color.h"
#include "foundation/math/vector.h"
#include "foundation/render/unit.h"
#include "world/actor_info.h"
#include "world/character_profile.h"

#include <cstdint>

// One walking machine of the world, with the motion, firing, control and
// model state its update, posing and the game control share. Positions are
// in units of 1/100 m, angles in tenths of a degree, times in seconds.

enum {
    ACTOR_COUNT = 100,
    ACTOR_NAME_SIZE = 64,
    TEAM_COUNT = 100,
    WEAPON_RECORD_COUNT = 5,
    ACTOR_PICKUP_TEXT_SIZE = 64,
    // Reserved data memory of the eight units.
    HEAD_UNIT_MEMORY = 2000,
    CHEST_UNIT_MEMORY = 2000,
    ARM_UNIT_MEMORY = 4000,
    LEG_UNIT_MEMORY = 4000,
    BOOSTER_UNIT_MEMORY = 3000,
    ITEM_UNIT_MEMORY = 6000
};

enum ActorLifeState { ACTOR_FREE = 0, ACTOR_ACTIVE = 1, ACTOR_DESTROYED = 2, ACTOR_GONE = 3 };

enum ActorAiMode { AI_CONTROLS = 0, AI_COMPUTER = 1, AI_COMPUTER_UNLIMITED = 2 };

// A pose in motion.
struct ActorMotion {
    Vec3 position;
    float pitch;   // kept within -890..890
    float heading; // 0..3600
    float throttle; // -1..1, beyond 1 while boosting
    float strafe;
    float lift;       // 0..1, ramps while the lift control is held
    float lean;       // body lean for posing
    float boostLevel; // 0..1, ramps while boost is held
    float firePhase;  // 0..1 of the firing animation
};

// The values of `ActorMotion` a game message carries: all but `firePhase`.
struct ActorRemoteMotion {
    Vec3 position;
    float pitch, heading, throttle, strafe, lift, lean, boostLevel;
};

// The firing state of one weapon as a game message carries it.
struct WeaponRecord {
    int32_t active;
    int32_t newShot;
    int32_t targetId;   // -1 none
    int32_t planeIndex; // collision plane the shot hit, -1 none
    int32_t held;
    Vec3 aim; // the shot's end point
};

struct ShotOrder {
    int32_t remote; // 1: replayed from a game message
    int32_t item;
    Vec3 muzzle;
    int32_t planeIndex; // -1 for local shots
    Vec3 direction;     // unit direction for local shots, aim point for remote ones
    const Matrix4* muzzleMatrix;
};

// What an actor is built from.
struct ActorPlacement {
    int32_t type;
    int32_t aiMode;
    Vec3 position;
    float pitch;
    float heading;
};

// The control block, written by the game control or the computer control.
struct ActorInput {
    float moveForward, moveBackward;
    float strafeLeft; // towards local +x
    float strafeRight;
    float pitchDelta, headingDelta; // to add this frame
    int32_t fire, lift, boost;      // held
    int32_t itemRequest;            // slot 0..5, -1 none
    int32_t previousItem, nextItem; // 1 on a press
};

enum ActorFullFlag {
    FULL_ARMOR = 0x01,
    FULL_ARMOR_EXTRA = 0x02,
    FULL_SHIELD = 0x04,
    FULL_SHIELD_EXTRA = 0x08,
    FULL_AMMO = 0x10 // shifted left by the ammunition kind
};

// Machine values derived from the parts and the pilot.
struct ActorStats {
    float radarRangeSquared;
    float lockAngle; // half-angle of the lock-on cone
    int32_t headRating;
    float lockTime;
    float lockHoldTime;
    float maxLoad;
    float totalWeight;
    int32_t maxArmor, maxShield;
    int32_t armRating;
    int32_t maxAmmo[AMMO_KIND_COUNT];
    float throttleRate; // per s
    float acceleration; // units/s²
    float tiltFactor;
    float boostDuration, boostRechargeTime, boostRechargeDelay;
    float maxSpeed; // units/s
    float boostForward, boostBackward, boostLeft, boostRight; // multiples of maxSpeed
};

struct Actor {
    ActorStats stats;

    // Computer control parameters.
    float spawnSpeed;
    float aiTurnRate;
    int32_t aiAimError;
    float aiStrafeRange, aiHeightRange;
    float aiStrafeInterval, aiHeightInterval;
    float aiKeepDistance;
    float aiFirePause, aiFireBurst;

    // Identity; the group from `rank` to `playFraction` outlives respawns.
    char name[ACTOR_NAME_SIZE];
    int32_t present;
    int32_t rank;
    int32_t kills, deaths, points;
    int32_t savedKills, savedDeaths, savedPoints;
    int32_t playSeconds;
    float playFraction;
    int32_t id;
    int32_t inUse;
    int32_t type;
    int32_t controller; // the actor is driven here when this is the player actor's slot
    int32_t character;
    int32_t team;
    int32_t aiMode;

    // Life.
    float age, expiry;
    int32_t armor, shield;
    int32_t ammo[AMMO_KIND_COUNT];
    int32_t currentSlot, handSlot, currentItem;
    int32_t lifeState;
    float stateTime;

    ActorMotion current, next;
    ActorRemoteMotion remoteTarget;

    Vec3 aiGoal;
    float aiPitch, aiHeading;

    // Firing.
    int32_t remoteFresh;
    int32_t fireStart, burstRounds;
    float burstTime;
    WeaponRecord weaponRecords[WEAPON_RECORD_COUNT];
    ShotOrder shotOrders[WEAPON_RECORD_COUNT];
    int32_t weaponBullets[WEAPON_RECORD_COUNT];

    // Movement and posing.
    Vec3 velocity, displacement;
    float poseBoosterRoll, poseBoosterTilt, poseLegTurn, poseUpper, poseLegs, poseBooster;
    Matrix4 bodyMatrix; // the body's world matrix of the last posing
    float radius;

    int32_t talkState; // 1 typing to all, 2 to the own team
    int32_t fullFlags;

    ActorInput input;

    // Item switching and equipment.
    int32_t switching;
    float raise;
    int32_t pendingSlot;
    int32_t itemVariant; // 0 first-person models, 1 third-person
    float thrustSize, soundTime;
    float boostEnergy, rechargeDelay;
    int32_t boostExhausted, boostLow;
    int32_t lastDamageMode, lastAttacker;
    int32_t currentAmmoKind;
    int32_t pendingCheat;
    int32_t bigHead;
    float glow;
    PackedColor tint;
    char pickupText[ACTOR_PICKUP_TEXT_SIZE];
    float pickupTime;

    // Models, each over its own reserved memory.
    Unit headUnit;
    alignas(8) uint8_t headUnitMemory[HEAD_UNIT_MEMORY];
    Unit chestUnit;
    alignas(8) uint8_t chestUnitMemory[CHEST_UNIT_MEMORY];
    Unit armUnit;
    alignas(8) uint8_t armUnitMemory[ARM_UNIT_MEMORY];
    Unit legUnit;
    alignas(8) uint8_t legUnitMemory[LEG_UNIT_MEMORY];
    Unit boosterUnit;
    alignas(8) uint8_t boosterUnitMemory[BOOSTER_UNIT_MEMORY];
    Unit handUnit; // the item of hand slots 0..3
    alignas(8) uint8_t handUnitMemory[ITEM_UNIT_MEMORY];
    Unit slot4Unit;
    alignas(8) uint8_t slot4UnitMemory[ITEM_UNIT_MEMORY];
    Unit slot5Unit;
    alignas(8) uint8_t slot5UnitMemory[ITEM_UNIT_MEMORY];

    // Screen data of the frame's camera.
    float screenPoint[3];
    float markerCorners[6];
    int32_t onScreen;
    float viewCosine;
    float lockOnTime;
    float lockBlink;
    float markerTime;

    // Computer control.
    int32_t aiStatus;
    int32_t pathTrigger, pathWayPoint, pathReverse;
    float orderWait;
    int32_t orderWaitTrigger;
    int32_t invulnerable;
    int32_t orderFaceActor, orderFaceTrigger, orderFaceWayPoint, orderFollowActor;
    int32_t target;
    float targetCheckTime, firePauseTime, fireBurstTime, strafeTime, heightTime;
    float wanderTime;
    float pathSearchRadius;

    // Flags and timers.
    int32_t hidden;
    int32_t threatened;
    float threatWarningTime;
    int32_t hitFlag;
    float hitFlash;
    float targetLockTime;
    Vec3 knockback;
    int32_t destroyed;
    float stuckTime;
    int32_t lastPathTrigger;
    Vec3 stuckTravel;
};

// The five part records of one machine.
struct ActorParts {
    const ActorHeadInfo* head;
    const ActorChestInfo* chest;
    const ActorArmInfo* arm;
    const ActorLegInfo* leg;
    const ActorBoosterInfo* booster;
};

// The derived values of a machine flown by a pilot of these percent stats
// (none: all zero); the rocket arena slows it.
ActorStats computeActorStatsBy(const ActorParts& parts, const int32_t* pilotStats, int rocketArena);
