#pragma once

#include "foundation/math/vector.h"
#include "foundation/render/unit.h"

#include <cstdint>

// The part and item tables of "Data/Component.dat", the item kinds of
// "Data/Item.dat" and the computer-driven machines of a zone's section 4.
// The files keep 32-bit records; these hold what the program reads of them
// (the name lists beside each model set are never read).

class Shape;

enum ActorPart { ACTOR_HEAD, ACTOR_CHEST, ACTOR_ARM, ACTOR_LEG, ACTOR_BOOSTER, ACTOR_PART_COUNT };

enum {
    ACTOR_ITEM_SLOT_COUNT = 6, // 0..3 in the hands, 4 and 5 on the shoulders
    COMPONENT_TABLE_SIZE = 32, // places of each part and item table
    ITEM_INFO_TABLE_SIZE = 200,
    COMPONENT_NAME_SIZE = 64,
    THRUSTER_PART_COUNT = 16,
    MUZZLE_PART_COUNT = 16,
    ITEM_VARIANT_COUNT = 2, // 0 first-person models, 1 third-person
    AMMO_KIND_COUNT = 4,    // "30MM", "60MM", "E-PACK", "MISSILE"

    ACTOR_HEAD_INFO_SIZE = 1408,
    ACTOR_CHEST_INFO_SIZE = 1412,
    ACTOR_ARM_INFO_SIZE = 2476,
    ACTOR_LEG_INFO_SIZE = 2600,
    ACTOR_BOOSTER_INFO_SIZE = 2084,
    ACTOR_ITEM_INFO_SIZE = 7920,
    ITEM_INFO_SIZE = 144,
    ACTOR_TYPE_INFO_SIZE = 88,
    ACTOR_SPAWN_INFO_SIZE = 92,
    ACTOR_TYPE_INFO_NAME_SIZE = 32
};

// The part and pose lists of one model per variant, as `Unit::loadFrom`
// takes them.
template <int Variants, int Parts, int Poses> struct ModelSetInfo {
    enum { VARIANTS = Variants, PARTS = Parts, POSES = Poses };
    int32_t partCount[Variants];
    UnitPartInfo parts[Variants][Parts];
    int32_t poseCount[Variants];
    UnitPoseInfo poses[Variants][Poses];
};

typedef ModelSetInfo<1, 8, 2> HeadModelSetInfo; // also the chest's
typedef ModelSetInfo<1, 16, 2> LimbModelSetInfo; // arm and leg
typedef ModelSetInfo<1, 12, 2> BoosterModelSetInfo;
typedef ModelSetInfo<2, 12, 2> ItemModelSetInfo;

struct ActorHeadInfo {
    char name[COMPONENT_NAME_SIZE];
    HeadModelSetInfo models;
    float weight;
    float radarRange;
    float lockAngle; // tenths of a degree
    int32_t rating;
    float lockTime; // s
    float lockHoldTime;
};

// The mounts are chest parts whose world matrices carry the other parts.
struct ActorChestInfo {
    char name[COMPONENT_NAME_SIZE];
    HeadModelSetInfo models;
    int32_t armMount;
    int32_t legMount;
    int32_t headMount;
    int32_t boosterMount;
    float capacity;
    int32_t armor;
    int32_t shield;
};

// The mounts are arm parts that carry the item units.
struct ActorArmInfo {
    char name[COMPONENT_NAME_SIZE];
    LimbModelSetInfo models;
    int32_t handMount;
    int32_t slot4Mount;
    int32_t slot5Mount;
    float weight;
    int32_t rating;
    int32_t ammoCapacity[AMMO_KIND_COUNT];
};

struct ActorLegInfo {
    char name[COMPONENT_NAME_SIZE];
    LimbModelSetInfo models;
    int32_t thrusterParts[THRUSTER_PART_COUNT];     // the leg part of each flame
    int32_t thrusterBoostOnly[THRUSTER_PART_COUNT]; // 1: that flame shows only while boosting
    int32_t thrusterCount;
    float weight;
    float throttleRate;
    float acceleration;
    float speedBonus;
    float boostForwardBonus;
    float boostBackwardBonus;
    float boostStrafeBonus;
};

struct ActorBoosterInfo {
    char name[COMPONENT_NAME_SIZE];
    BoosterModelSetInfo models;
    int32_t thrusterParts[THRUSTER_PART_COUNT];
    int32_t thrusterBoostOnly[THRUSTER_PART_COUNT];
    int32_t thrusterCount;
    float weight;
    int32_t thrustKind; // engine sound id; + 3 the boost sound, + 5 the flame effect
    float tiltFactor;
    float boostDuration;
    float boostRechargeTime;
    float boostRechargeDelay;
    float speed;
    float boostForward;
    float boostBackward;
    float boostStrafe;
};

// `models` is held in the hands or on shoulder slot 4, `models5` on slot 5.
// Muzzle entry 0 of each variant is the part that fires.
struct ActorItemInfo {
    char name[COMPONENT_NAME_SIZE]; // may be a path
    ItemModelSetInfo models;
    int32_t muzzleParts[ITEM_VARIANT_COUNT][MUZZLE_PART_COUNT];
    Vec3 viewOffset[ITEM_VARIANT_COUNT]; // first-person placement
    ItemModelSetInfo models5;
    int32_t muzzleParts5[ITEM_VARIANT_COUNT][MUZZLE_PART_COUNT];
    Vec3 viewOffset5[ITEM_VARIANT_COUNT];
    float weight;
    int32_t itemClass;
    int32_t ammoKind; // 0..3, negative none
    int32_t ammoPerShot;
    int32_t roundsPerBurst;
    float roundInterval; // s
    Vec3 barrelStep;     // muzzle offset added per round of a burst
    int32_t damageMode;
    int32_t damage;
    float range;
    float projectileSpeed; // units/s
    float scatter;
    float flashSize;
    float splashRadius;
    int32_t projectileParameter; // only shown by the design screens
    int32_t projectileKind;      // 0..9
    int32_t fireSound;           // -1 none
    int32_t impactSound;
    float burstInterval; // s, one firing animation
    float homing;
    float lockFactor; // 0 or less: no lock-on
    float knockback;
};

// An item point kind, by item point type.
struct ItemInfo {
    char name[COMPONENT_NAME_SIZE]; // empty: no model
    int32_t respawnSound;
    int32_t pickupSound;
    float respawnTime; // s
    char shapeName[COMPONENT_NAME_SIZE];
    Shape* shape; // bound from the actor shapes at load, none without a model
};

// A computer-driven machine of zone section 4. The first int32 of the
// 88-byte record is never read.
struct ActorTypeInfo {
    int32_t character; // 1..9 pilot character, 0 none
    char name[ACTOR_TYPE_INFO_NAME_SIZE];
    int32_t team; // -1 none
    int32_t partIndex[ACTOR_PART_COUNT];
    int32_t itemIndex[ACTOR_ITEM_SLOT_COUNT]; // -1 empty
};

// Where and how a computer-driven machine enters a mission; the three
// fields the 92-byte record marks unused (28, 52, 60) are not kept.
struct ActorSpawnInfo {
    int32_t type;
    Vec3 position;
    float pitch;   // tenths of a degree
    float heading; // tenths of a degree
    int32_t aiMode; // control mode: 0 human, 1 computer, 2 computer with unlimited ammunition
    int32_t armor;
    int32_t shield;
    float speed;      // km/h
    float turnRate;   // degrees per second
    float radarRange; // sight radius, hundreds of world units
    float aimError;   // degrees
    float strafeRange; // hundreds of world units
    float heightRange;
    float strafeInterval; // s
    float heightInterval;
    float keepDistance; // world units
    float firePause;    // s
    float fireBurst;
};
