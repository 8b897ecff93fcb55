/*
 * Builds a matching set of machine parts, items and pick-ups out of boxes: the component records,
 * the shapes they name and the skeletons that pose them. A model is a list of SampleNode boxes.
 * From it setModelBy writes the part and pose names into a record, makeSampleComponentShapes
 * encodes the boxes and makeSampleComponentSkeletons the poses, while shapeNameOf and poseNameOf
 * keep the names equal on both sides. The order of the nodes matters throughout, because mount,
 * muzzle and thruster numbers are positions in that list.
 */
#include "tools/writers/sample_components.h"

#include "tools/writers/sample_sounds.h"
#include "tools/writers/shape_writer.h"
#include "tools/writers/skeleton_writer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

// One part of a sample model: a box on a skeleton node. The machine faces
// +z with +y up and +x on its left; positions are units of 1/100 m.
struct SampleNode {
    // The name has to be unique within its model, as it ends the shape's path. `parent` is the
    // position of an earlier node in the list, or −1 for the root, and `position` is measured from
    // that parent.
    const char* name;
    int parent;
    Vec3 position;
    // The three turns below are added to this angle and do not replace it.
    float restTurn;      // degrees about x
    Vec3 boxMin, boxMax; // no shape when both are zero
    const char* texture;
    float turns[3];  // degrees about x added at the pose's three keys
    float slides[3]; // z offsets at the three keys
};

// Key times (ms) of the one-second poses.
static const int overPose[3] = {0, 500, 1000};
// A barrel that slides by {0, -10, 0} is fully back after 150 ms and takes the other 850 ms to
// return.
static const int overShot[3] = {0, 150, 1000}; // recoil, then back in place

// Both the record's parts and the skeleton's nodes are written in the order of `nodes`, so a part
// and its node have the same number. Inserting a node in the middle shifts the numbers after it,
// which the mount enums and the thruster lists would have to follow.
struct SampleModel {
    std::string folder; // of its shapes and its pose in the packs
    const int* keyTimes;
    std::vector<SampleNode> nodes;
};

static const float DEGREES = 3.14159265f / 180;

// Equal corners mean no shape, wherever they lie; a difference along one axis is enough to count
// as a box.
static bool hasShape(const SampleNode& node)
{
    const Vec3& a = node.boxMin;
    const Vec3& b = node.boxMax;
    return a.x != b.x || a.y != b.y || a.z != b.z;
}

// Gives, for example, "PART\HEAD\SCOUT\NECK". The records and the shape pack both take their names
// from here, so a part finds its shape.
static std::string shapeNameOf(const SampleModel& model, const SampleNode& node)
{
    return hasShape(node) ? model.folder + "\\" + node.name : "";
}

static std::string poseNameOf(const SampleModel& model)
{
    return model.folder + "\\POSE";
}

// An angle in radians followed by the axis, here x.
static Rotation turnAboutX(float degrees)
{
    return {degrees * DEGREES, 1, 0, 0};
}

static bool anyOf(const float values[3])
{
    return values[0] != 0 || values[1] != 0 || values[2] != 0;
}

// Turns the node list into a one-second skeleton, whose duration equals the last key time of both
// time tables. Nodes that never move get no keys and keep their rest position and rotation.
static SkeletonSource skeletonOf(const SampleModel& model)
{
    SkeletonSource skeleton;
    skeleton.duration = 1000;
    for (const SampleNode& node : model.nodes) {
        SkeletonSourceNode out = {node.name, node.parent, node.position, turnAboutX(node.restTurn), {}, {}};
        // The keys hold whole angles, not offsets: a nozzle at rest at −90 with turns {0, -15,
        // -30} gets −90, −105 and −120. The loop runs three times or not at all, so one non-zero
        // turn brings all three keys.
        for (int k = 0; k < 3 && anyOf(node.turns); k++) {
            RotationKey key = {};
            key.time = model.keyTimes[k];
            key.rotation = turnAboutX(node.restTurn + node.turns[k]);
            out.rotationKeys.push_back(key);
        }
        for (int k = 0; k < 3 && anyOf(node.slides); k++) {
            PositionKey key = {};
            key.time = model.keyTimes[k];
            // The slide runs along the parent's z axis, since the position is given in the
            // parent's space.
            key.position = node.position + Vec3{0, 0, node.slides[k]};
            out.positionKeys.push_back(key);
        }
        skeleton.nodes.push_back(out);
    }
    // Called once all the nodes and their keys are in place.
    linkSkeletonKeys(skeleton);
    return skeleton;
}

// Variant `variant` of a record's model set takes the model's parts and its
// one pose.
template <int V, int P, int Q>
static void setModelBy(ModelSetInfo<V, P, Q>& set, int variant, const SampleModel& model)
{
    // The record has room for P parts in a variant. A larger model stops the builder at once,
    // since writing on would run past the array.
    if (model.nodes.size() > (size_t)P)
        abort();
    set.partCount[variant] = (int32_t)model.nodes.size();
    // A node without a shape still takes its slot, with an empty name, so that the part numbers
    // stay equal to the node numbers.
    for (size_t i = 0; i < model.nodes.size(); i++) {
        snprintf(set.parts[variant][i].name, UNIT_NAME_SIZE, "%s", shapeNameOf(model, model.nodes[i]).c_str());
        set.parts[variant][i].scale = 1;
    }
    set.poseCount[variant] = 1;
    snprintf(set.poses[variant][0].name, UNIT_NAME_SIZE, "%s", poseNameOf(model).c_str());
}

// Heads: the neck nods over the pitch.
static SampleModel scoutHead()
{
    // NECK is the root and turns from −20 through 0 to 20 degrees. HEAD hangs on it and ANTENNA on
    // HEAD, so both nod along without keys of their own.
    return {"PART\\HEAD\\SCOUT", overPose,
            {{"NECK", -1, {0, 0, 0}, 0, {-15, 0, -15}, {15, 30, 15}, "PANEL_HEAD", {-20, 0, 20}, {}},
             {"HEAD", 0, {0, 30, 0}, 0, {-35, 0, -40}, {35, 45, 45}, "HULL_HEAD", {}, {}},
             {"ANTENNA", 1, {25, 45, -20}, 0, {-3, 0, -3}, {3, 60, 3}, "PANEL_HEAD", {}, {}}}};
}

// The sensors mirror each other: the left one starts at x = 52 and extends to +14, the right one
// starts at −52 and extends to −14.
static SampleModel sentryHead()
{
    return {"PART\\HEAD\\SENTRY", overPose,
            {{"NECK", -1, {0, 0, 0}, 0, {-18, 0, -18}, {18, 25, 18}, "PANEL_HEAD", {-25, 0, 25}, {}},
             {"DOME", 0, {0, 25, 0}, 0, {-50, 0, -50}, {50, 35, 50}, "HULL_HEAD", {}, {}},
             {"VISOR", 1, {0, 12, 45}, 0, {-40, 0, 0}, {40, 15, 12}, "PANEL_HEAD", {}, {}},
             {"LSENSOR", 1, {52, 10, 0}, 0, {0, 0, -12}, {14, 20, 12}, "PANEL_HEAD", {}, {}},
             {"RSENSOR", 1, {-52, 10, 0}, 0, {-14, 0, -12}, {0, 20, 12}, "PANEL_HEAD", {}, {}}}};
}

// Chests: part 0 carries the legs, 1 (the torso, leaning over the pitch)
// the booster, 2 the arms and the head.
enum { CHEST_LEG_MOUNT = 0, CHEST_BOOSTER_MOUNT = 1, CHEST_ARM_MOUNT = 2, CHEST_HEAD_MOUNT = 2 };

// COLLAR is a child of TORSO, so the arms and the head mounted on it lean with the torso. PELVIS
// has no turns, which keeps the legs out of that lean.
static SampleModel lightChest()
{
    return {"PART\\CHEST\\LIGHT", overPose,
            {{"PELVIS", -1, {0, -60, 0}, 0, {-55, -25, -40}, {55, 25, 40}, "PANEL_CHEST", {}, {}},
             {"TORSO", 0, {0, 25, 0}, 0, {-75, 0, -50}, {75, 140, 55}, "HULL_CHEST", {-25, 0, 25}, {}},
             {"COLLAR", 1, {0, 140, 0}, 0, {-40, 0, -30}, {40, 15, 30}, "PANEL_CHEST", {}, {}}}};
}

// PLATE comes last, as part 3, so the mount numbers above hold for both chests.
static SampleModel heavyChest()
{
    return {"PART\\CHEST\\HEAVY", overPose,
            {{"PELVIS", -1, {0, -60, 0}, 0, {-70, -30, -50}, {70, 30, 50}, "PANEL_CHEST", {}, {}},
             {"TORSO", 0, {0, 30, 0}, 0, {-95, 0, -65}, {95, 160, 70}, "HULL_CHEST", {-20, 0, 20}, {}},
             {"COLLAR", 1, {0, 160, 0}, 0, {-50, 0, -35}, {50, 20, 35}, "PANEL_CHEST", {}, {}},
             {"PLATE", 1, {0, 60, 70}, 0, {-60, -40, 0}, {60, 50, 15}, "HULL_CHEST", {}, {}}}};
}

// Arms: the upper arms and the shoulder pods raise and lower the weapons
// over the pitch; forearms point forward, and the hand turns back so that
// an item held there faces +z.
enum { ARM_HAND_MOUNT = 5, ARM_SLOT4_MOUNT = 6, ARM_SLOT5_MOUNT = 7 };

// `shoulder` is the distance from the middle to each arm, `thickness` half the width of an upper
// arm and `length` that of each arm segment. With 100, 18 and 100, in the middle of the pose, the
// right elbow is at (-100, -110, 0) and the hand 100 further forward at (-100, -110, 100). The
// nodes must stay in this order: RHAND is 5, RPOD 6 and LPOD 7, as the enum above says.
static SampleModel armModel(const char* folder, float shoulder, float thickness, float length)
{
    float t = thickness, l = length;
    return {folder, overPose,
            {{"YOKE", -1, {0, 0, 0}, 0, {-20, -10, -20}, {20, 10, 20}, "PANEL_ARM", {}, {}},
             {"LUPPER", 0, {shoulder, -10, 0}, 0, {-t, -l, -t}, {t, 10, t}, "HULL_ARM", {-50, 0, 50}, {}},
             {"LFORE", 1, {0, -l, 0}, -90, {-t + 3, -l, -t + 3}, {t - 3, 0, t - 3}, "PANEL_ARM", {}, {}},
             {"RUPPER", 0, {-shoulder, -10, 0}, 0, {-t, -l, -t}, {t, 10, t}, "HULL_ARM", {-50, 0, 50}, {}},
             {"RFORE", 3, {0, -l, 0}, -90, {-t + 3, -l, -t + 3}, {t - 3, 0, t - 3}, "PANEL_ARM", {}, {}},
             {"RHAND", 4, {0, -l, 0}, 90, {-12, -12, 0}, {12, 12, 20}, "PANEL_ARM", {}, {}},
             {"RPOD", 0, {-shoulder + 30, 25, 0}, 0, {-20, 0, -25}, {20, 25, 25}, "HULL_ARM", {-50, 0, 50}, {}},
             {"LPOD", 0, {shoulder - 30, 25, 0}, 0, {-20, 0, -25}, {20, 25, 25}, "HULL_ARM", {-50, 0, 50}, {}}}};
}

// Legs: thighs swing back under full forward drive (pose 0), hang straight
// at 0.5 and swing forward when driving backwards (1).
static SampleModel legModel(const char* folder, float hip, float thigh, float shin, float knee)
{
    // The turns of thigh, shin and foot add up down the chain. For a knee of 25, key 0 gives 30 −
    // 25 − 5 = 0 degrees at the foot, which therefore stays level; a knee of 40 leaves it at −15.
    // `hip` is the distance of each leg from the middle.
    return {folder, overPose,
            {{"HIPBAR", -1, {0, 0, 0}, 0, {-hip - 15, -15, -25}, {hip + 15, 15, 25}, "PANEL_LEG", {}, {}},
             {"LTHIGH", 0, {hip, -15, 0}, 0, {-28, -thigh, -28}, {28, 0, 28}, "HULL_LEG", {30, 0, -30}, {}},
             {"LSHIN", 1, {0, -thigh, 0}, 0, {-24, -shin, -26}, {24, 0, 30}, "HULL_LEG", {-knee, 0, knee}, {}},
             {"LFOOT", 2, {0, -shin, 0}, 0, {-30, -30, -35}, {30, 0, 60}, "PANEL_LEG", {-5, 0, 5}, {}},
             {"RTHIGH", 0, {-hip, -15, 0}, 0, {-28, -thigh, -28}, {28, 0, 28}, "HULL_LEG", {30, 0, -30}, {}},
             {"RSHIN", 4, {0, -thigh, 0}, 0, {-24, -shin, -26}, {24, 0, 30}, "HULL_LEG", {-knee, 0, knee}, {}},
             {"RFOOT", 5, {0, -shin, 0}, 0, {-30, -30, -35}, {30, 0, 60}, "PANEL_LEG", {-5, 0, 5}, {}}}};
}

// Boosters: a pack on the torso's back whose nozzles open over the boost.
// A nozzle's z axis points up, so that its flame (drawn along -z) points
// down.
static SampleNode nozzle(const char* name, Vec3 at, float open)
{
    // The parent is node 0, so a booster has to list its pack first. The box lies along −z, which
    // the rest turn of −90 points down. An `open` of −30 takes the nozzle from −90 over −105 to
    // −120 degrees.
    return {name, 0, at, -90, {-10, -10, -30}, {10, 10, 0}, "PANEL_BOOSTER", {0, open * 0.5f, open}, {}};
}

// The nozzles are parts 1 and 2, the numbers its thruster list in makeSampleComponents uses.
static SampleModel lightBooster()
{
    return {"PART\\BOOSTER\\LIGHT", overPose,
            {{"PACK", -1, {0, 70, -55}, 0, {-45, -50, -30}, {45, 50, 0}, "HULL_BOOSTER", {}, {}},
             nozzle("LNOZZLE", {30, -50, -15}, -30), nozzle("RNOZZLE", {-30, -50, -15}, -30)}};
}

// The wings are added after the nozzles and so become parts 3 and 4, which the thruster list of
// this booster marks as boost-only.
static SampleModel mediumBooster()
{
    SampleModel model = {"PART\\BOOSTER\\MEDIUM", overPose,
                         {{"PACK", -1, {0, 75, -60}, 0, {-55, -55, -35}, {55, 55, 0}, "HULL_BOOSTER", {}, {}},
                          nozzle("LNOZZLE", {35, -55, -18}, -25), nozzle("RNOZZLE", {-35, -55, -18}, -25)}};
    model.nodes.push_back({"LWING", 0, {55, 30, -20}, 0, {0, -10, -40}, {60, 10, 0}, "HULL_BOOSTER", {0, 20, 40}, {}});
    model.nodes.push_back({"RWING", 0, {-55, 30, -20}, 0, {-60, -10, -40}, {0, 10, 0}, "HULL_BOOSTER", {0, 20, 40}, {}});
    return model;
}

// Here parts 3 and 4 are a second pair of nozzles at the top of the pack, which open by 20 degrees
// where the lower pair opens by 35.
static SampleModel heavyBooster()
{
    return {"PART\\BOOSTER\\HEAVY", overPose,
            {{"PACK", -1, {0, 80, -65}, 0, {-70, -60, -45}, {70, 60, 0}, "HULL_BOOSTER", {}, {}},
             nozzle("LNOZZLE", {45, -60, -20}, -35), nozzle("RNOZZLE", {-45, -60, -20}, -35),
             nozzle("LTOP", {50, 40, -30}, -20), nozzle("RTOP", {-50, 40, -30}, -20)}};
}

// The item models, one family per projectile kind and one for equipment.
struct SampleGun {
    const char* folder;
    // Width and height are used as half sizes: the body spans −width to +width and −height to
    // +height, so a width of 10 makes it 20 across. The length is used in full.
    float width, height, length; // of the body
    float barrelLength, barrelRadius;
    int barrels; // none: the body is the muzzle
    // How far a barrel slides back at the second key.
    float recoil;
};

// The equipment model is the last row of the table below and the one row without barrels.
enum { SAMPLE_GUN_COUNT = 11, SAMPLE_EQUIPMENT_GUN = 10 };

// Items refer to a row by its position, so the rows must keep their order. A row can have at most
// 4 barrels, as gunModel has that many names.
static const SampleGun sampleGuns[SAMPLE_GUN_COUNT] = {
    {"ITEM\\SHELL", 10, 12, 50, 60, 4, 1, 10},   {"ITEM\\RAIL", 8, 14, 70, 90, 5, 2, 25},
    {"ITEM\\LASER", 12, 12, 60, 40, 6, 1, 5},    {"ITEM\\ROCKETPOD", 25, 25, 60, 10, 8, 4, 4},
    {"ITEM\\ARC", 14, 10, 55, 30, 7, 3, 6},      {"ITEM\\MISSILE", 20, 20, 80, 15, 10, 2, 8},
    {"ITEM\\HOMING", 22, 18, 70, 12, 9, 3, 6},   {"ITEM\\BEAM", 16, 16, 90, 50, 9, 1, 12},
    {"ITEM\\FLAK", 18, 14, 60, 45, 8, 2, 18},    {"ITEM\\LONGBOW", 8, 10, 80, 120, 4, 1, 30},
    {"ITEM\\DISH", 20, 20, 20, 0, 0, 0, 0},
};

// Node numbers within a gun model; the barrels follow one another from GUN_FIRST_BARREL.
enum { GUN_GRIP, GUN_BODY, GUN_FIRST_BARREL };

// First-person models carry a sight; the third-person ones do not.
static SampleModel gunModel(const SampleGun& gun, bool firstPerson)
{
    float w = gun.width, h = gun.height, l = gun.length;
    SampleModel model = {std::string(gun.folder) + (firstPerson ? "\\FP" : "\\TP"), overShot,
                         {{"GRIP", -1, {0, 0, 0}, 0, {-8, -25, -10}, {8, 0, 12}, "PANEL", {}, {}},
                          {"BODY", 0, {0, 5, -15}, 0, {-w, -h, 0}, {w, h, l}, "HULL", {}, {}}}};
    // Only the middle key is set, so the body turns to −20 degrees at 150 ms and is back at rest
    // at 1000 ms.
    if (gun.barrels == 0) // equipment swivels once per use
        model.nodes[GUN_BODY].turns[1] = -20;
    for (int i = 0; i < gun.barrels; i++) {
        static const char* names[4] = {"BARREL0", "BARREL1", "BARREL2", "BARREL3"};
        // Spreads the barrels evenly around the middle, 2.5 radii apart. Two barrels of radius 5
        // sit at −6.25 and 6.25, four of radius 8 at −30, −10, 10 and 30.
        float x = (i - (gun.barrels - 1) * 0.5f) * (gun.barrelRadius * 2.5f);
        float r = gun.barrelRadius;
        model.nodes.push_back({names[i], GUN_BODY, {x, 0, l}, 0, {-r, -r, 0}, {r, r, gun.barrelLength}, "PANEL",
                               {}, {0, -gun.recoil, 0}});
    }
    // The sight is added last, so the body and the barrels have the same numbers in both variants
    // and muzzleOf fits either.
    if (firstPerson)
        model.nodes.push_back({"SIGHT", GUN_BODY, {0, h, l * 0.3f}, 0, {-4, 0, -6}, {4, 8, 6}, "PANEL", {}, {}});
    return model;
}

// Barrel 0 has the lowest x, and the others follow from it in steps towards +x, which is what
// itemOf's barrelStep describes.
static int muzzleOf(const SampleGun& gun)
{
    return gun.barrels > 0 ? GUN_FIRST_BARREL : GUN_BODY;
}

// Lists the models whose shapes and poses go into the packs: 11 machine parts and two variants of
// each of the 11 guns, 33 in all. makeSampleComponents builds the arms and legs again for its
// records, so folders and measures must be the same in both places.
static std::vector<SampleModel> sampleModels()
{
    std::vector<SampleModel> models = {scoutHead(),
                                       sentryHead(),
                                       lightChest(),
                                       heavyChest(),
                                       armModel("PART\\ARM\\STANDARD", 100, 18, 100),
                                       armModel("PART\\ARM\\HEAVY", 120, 26, 110),
                                       legModel("PART\\LEG\\BIPED", 45, 180, 180, 25),
                                       legModel("PART\\LEG\\STRIDER", 55, 200, 165, 40),
                                       lightBooster(),
                                       mediumBooster(),
                                       heavyBooster()};
    for (const SampleGun& gun : sampleGuns) {
        models.push_back(gunModel(gun, true));
        models.push_back(gunModel(gun, false));
    }
    return models;
}

// Only variant 0 of the model set is filled; the rest of the record starts as zeros.
static ActorHeadInfo headOf(const char* name, const SampleModel& model, float weight, float radar, float lockAngle,
                            int rating, float lockTime, float hold)
{
    ActorHeadInfo head = {};
    snprintf(head.name, sizeof(head.name), "%s", name);
    setModelBy(head.models, 0, model);
    head.weight = weight;
    head.radarRange = radar;
    head.lockAngle = lockAngle;
    head.rating = rating;
    head.lockTime = lockTime;
    head.lockHoldTime = hold;
    return head;
}

// Both chests use the same mount numbers, so a new chest model must begin with the same three
// nodes: pelvis, torso and collar.
static ActorChestInfo chestOf(const char* name, const SampleModel& model, float capacity, int armor, int shield)
{
    ActorChestInfo chest = {};
    snprintf(chest.name, sizeof(chest.name), "%s", name);
    setModelBy(chest.models, 0, model);
    chest.armMount = CHEST_ARM_MOUNT;
    chest.legMount = CHEST_LEG_MOUNT;
    chest.headMount = CHEST_HEAD_MOUNT;
    chest.boosterMount = CHEST_BOOSTER_MOUNT;
    chest.capacity = capacity;
    chest.armor = armor;
    chest.shield = shield;
    return chest;
}

// `ammo` is a reference to a whole array, so a list with too many capacities does not compile. Its
// positions are the ammunition kinds that the items name in ammoKind.
static ActorArmInfo armOf(const char* name, const SampleModel& model, float weight, int rating,
                          const int32_t (&ammo)[AMMO_KIND_COUNT])
{
    ActorArmInfo arm = {};
    snprintf(arm.name, sizeof(arm.name), "%s", name);
    setModelBy(arm.models, 0, model);
    arm.handMount = ARM_HAND_MOUNT;
    arm.slot4Mount = ARM_SLOT4_MOUNT;
    arm.slot5Mount = ARM_SLOT5_MOUNT;
    arm.weight = weight;
    arm.rating = rating;
    for (int k = 0; k < AMMO_KIND_COUNT; k++)
        arm.ammoCapacity[k] = ammo[k];
    return arm;
}

// Entry i of `parts` goes with entry i of `boostOnly`, and `count` says how many of the four are
// in use. The part numbers are node positions in the leg or booster model.
struct SampleThrusters {
    int count;
    int32_t parts[4];
    int32_t boostOnly[4];
};

// A template, because leg and booster records are different types that share these three member
// names.
template <typename Record> static void setThrustersBy(Record& record, const SampleThrusters& thrusters)
{
    record.thrusterCount = thrusters.count;
    for (int i = 0; i < thrusters.count; i++) {
        record.thrusterParts[i] = thrusters.parts[i];
        record.thrusterBoostOnly[i] = thrusters.boostOnly[i];
    }
}

// All members are floats and are filled from plain lists, so two values in the wrong order would
// still compile.
struct SampleLegValues {
    float weight, throttleRate, acceleration, speedBonus, boostForwardBonus, boostBackwardBonus, boostStrafeBonus;
};

static ActorLegInfo legOf(const char* name, const SampleModel& model, const SampleThrusters& thrusters,
                          const SampleLegValues& v)
{
    ActorLegInfo leg = {};
    snprintf(leg.name, sizeof(leg.name), "%s", name);
    setModelBy(leg.models, 0, model);
    setThrustersBy(leg, thrusters);
    leg.weight = v.weight;
    leg.throttleRate = v.throttleRate;
    leg.acceleration = v.acceleration;
    leg.speedBonus = v.speedBonus;
    leg.boostForwardBonus = v.boostForwardBonus;
    leg.boostBackwardBonus = v.boostBackwardBonus;
    leg.boostStrafeBonus = v.boostStrafeBonus;
    return leg;
}

// The lists in makeSampleComponents fill these in order, and thrustKind takes one of the
// SOUND_ENGINE values there.
struct SampleBoosterValues {
    float weight;
    int thrustKind;
    float tiltFactor, boostDuration, boostRechargeTime, boostRechargeDelay, speed, boostForward, boostBackward,
        boostStrafe;
};

// The thruster list and the model must come from the same booster, since the part numbers are not
// compared with the model's node count.
static ActorBoosterInfo boosterOf(const char* name, const SampleModel& model, const SampleThrusters& thrusters,
                                  const SampleBoosterValues& v)
{
    ActorBoosterInfo booster = {};
    snprintf(booster.name, sizeof(booster.name), "%s", name);
    setModelBy(booster.models, 0, model);
    setThrustersBy(booster, thrusters);
    booster.weight = v.weight;
    booster.thrustKind = v.thrustKind;
    booster.tiltFactor = v.tiltFactor;
    booster.boostDuration = v.boostDuration;
    booster.boostRechargeTime = v.boostRechargeTime;
    booster.boostRechargeDelay = v.boostRechargeDelay;
    booster.speed = v.speed;
    booster.boostForward = v.boostForward;
    booster.boostBackward = v.boostBackward;
    booster.boostStrafe = v.boostStrafe;
    return booster;
}

enum { HAND_WEAPON = 0, SHOULDER_WEAPON = 1 };
enum { DAMAGE_SHIELD_FIRST = 0, DAMAGE_BOTH = 1 };

struct SampleItem {
    const char* name;
    // An index into sampleGuns. It equals projectileKind in the weapon rows; the radar dish uses
    // gun 10 with kind 0.
    int gun; // model family; for weapons the projectile kind
    int projectileKind;
    // The weapons use ammunition kinds 0 to 3, matching the four capacities passed to armOf. The
    // dish has kind −1 and takes 0 per shot.
    int itemClass, ammoKind, ammoPerShot, roundsPerBurst;
    // roundInterval is 0 where a burst has a single round, and also in the two flak rows, whose 6
    // and 8 rounds have no time between them.
    float roundInterval, burstInterval;
    // The laser, arc and beam families, which all use ammunition kind 2, have DAMAGE_SHIELD_FIRST;
    // the other rows have DAMAGE_BOTH.
    int damageMode, damage;
    // Speed is 0 for the rail, arc, beam and longbow families and for the dish.
    float range, speed, scatter, flashSize, splashRadius;
    // The dish has −1 for both sounds.
    int fireSound, impactSound;
    // homing and lockFactor are non-zero only in the two rows of the homing family.
    float homing, lockFactor, knockback, weight;
};

// Rows 3 and 25 are the items forced by sudden death and rocket arena.
static const SampleItem sampleItems[] = {
    {"ITEM\\MG-10", 0, 0, HAND_WEAPON, 0, 1, 1, 0, 0.1f, DAMAGE_BOTH, 8, 20000, 30000, 40, 80, 0,
     SOUND_FIRE_MACHINEGUN, SOUND_IMPACT_BULLET, 0, 0, 0, 6},
    {"ITEM\\MG-22 TWIN", 0, 0, HAND_WEAPON, 0, 1, 2, 0.05f, 0.15f, DAMAGE_BOTH, 8, 20000, 30000, 60, 80, 0,
     SOUND_FIRE_MACHINEGUN, SOUND_IMPACT_BULLET, 0, 0, 0, 9},
    {"ITEM\\AC-40 AUTOCANNON", 0, 0, HAND_WEAPON, 1, 1, 1, 0, 0.3f, DAMAGE_BOTH, 25, 25000, 20000, 20, 120, 150,
     SOUND_FIRE_CANNON, SOUND_IMPACT_SHELL, 0, 0, 5, 14},
    {"ITEM\\RG-1 RAILGUN", 1, 1, HAND_WEAPON, 0, 5, 1, 0, 1.5f, DAMAGE_BOTH, 120, 60000, 0, 0, 60, 0,
     SOUND_FIRE_LASER, SOUND_IMPACT_BEAM, 0, 0, 20, 16},
    {"ITEM\\RG-2 HEAVY RAIL", 1, 1, HAND_WEAPON, 1, 2, 1, 0, 2.0f, DAMAGE_BOTH, 180, 70000, 0, 0, 80, 0,
     SOUND_FIRE_LASER, SOUND_IMPACT_BEAM, 0, 0, 40, 22},
    {"ITEM\\LS-5 LASER", 2, 2, HAND_WEAPON, 2, 2, 1, 0, 0.25f, DAMAGE_SHIELD_FIRST, 18, 30000, 40000, 10, 60, 0,
     SOUND_FIRE_LASER, SOUND_IMPACT_ENERGY, 0, 0, 0, 8},
    {"ITEM\\LS-7 PULSE", 2, 2, HAND_WEAPON, 2, 1, 3, 0.08f, 0.6f, DAMAGE_SHIELD_FIRST, 12, 30000, 40000, 20, 60,
     0, SOUND_FIRE_LASER, SOUND_IMPACT_ENERGY, 0, 0, 0, 10},
    {"ITEM\\RP-4 ROCKET POD", 3, 3, SHOULDER_WEAPON, 3, 1, 4, 0.1f, 1.2f, DAMAGE_BOTH, 30, 30000, 8000, 100, 100,
     400, SOUND_FIRE_ROCKET, SOUND_IMPACT_ROCKET, 0, 0, 10, 18},
    {"ITEM\\AR-3 ARC CASTER", 4, 4, HAND_WEAPON, 2, 3, 1, 0, 0.5f, DAMAGE_SHIELD_FIRST, 35, 15000, 0, 0, 90, 0,
     SOUND_FIRE_BEAM, SOUND_IMPACT_ENERGY, 0, 0, 0, 12},
    {"ITEM\\MS-1 MISSILE", 5, 5, SHOULDER_WEAPON, 3, 1, 1, 0, 1.5f, DAMAGE_BOTH, 90, 50000, 6000, 0, 150, 800,
     SOUND_FIRE_MISSILE, SOUND_IMPACT_MISSILE, 0, 0, 30, 20},
    {"ITEM\\HM-2 HOMING", 6, 6, SHOULDER_WEAPON, 3, 1, 2, 0.2f, 2.0f, DAMAGE_BOTH, 60, 50000, 5000, 0, 120, 500,
     SOUND_FIRE_MISSILE, SOUND_IMPACT_MISSILE, 1.0f, 1.0f, 20, 22},
    {"ITEM\\BM-9 BEAM", 7, 7, SHOULDER_WEAPON, 2, 4, 1, 0, 1.0f, DAMAGE_SHIELD_FIRST, 70, 40000, 0, 0, 40, 0,
     SOUND_FIRE_BEAM, SOUND_IMPACT_BEAM, 0, 0, 0, 24},
    {"ITEM\\FK-8 FLAK", 8, 8, HAND_WEAPON, 1, 1, 6, 0, 0.8f, DAMAGE_BOTH, 10, 12000, 15000, 300, 100, 0,
     SOUND_FIRE_CANNON, SOUND_IMPACT_SHELL, 0, 0, 8, 15},
    {"ITEM\\LB-1 LONGBOW", 9, 9, HAND_WEAPON, 0, 4, 1, 0, 2.5f, DAMAGE_BOTH, 150, 90000, 0, 0, 50, 0,
     SOUND_FIRE_CANNON, SOUND_IMPACT_BULLET, 0, 0, 15, 18},
    {"ITEM\\MG-30 STORM", 0, 0, HAND_WEAPON, 0, 1, 3, 0.03f, 0.12f, DAMAGE_BOTH, 6, 18000, 32000, 90, 70, 0,
     SOUND_FIRE_MACHINEGUN, SOUND_IMPACT_BULLET, 0, 0, 0, 11},
    {"ITEM\\HC-60 HOWITZER", 0, 0, SHOULDER_WEAPON, 1, 2, 1, 0, 1.8f, DAMAGE_BOTH, 70, 40000, 9000, 30, 160, 600,
     SOUND_FIRE_CANNON, SOUND_IMPACT_SHELL, 0, 0, 25, 26},
    {"ITEM\\PL-3 PLASMA", 2, 2, HAND_WEAPON, 2, 4, 1, 0, 0.7f, DAMAGE_SHIELD_FIRST, 45, 25000, 15000, 10, 120,
     300, SOUND_FIRE_LASER, SOUND_IMPACT_ENERGY, 0, 0, 5, 13},
    {"ITEM\\RP-6 SALVO", 3, 3, SHOULDER_WEAPON, 3, 1, 6, 0.08f, 1.6f, DAMAGE_BOTH, 25, 30000, 8000, 140, 100,
     400, SOUND_FIRE_ROCKET, SOUND_IMPACT_ROCKET, 0, 0, 10, 24},
    {"ITEM\\AR-5 STORMCALLER", 4, 4, SHOULDER_WEAPON, 2, 5, 1, 0, 0.9f, DAMAGE_SHIELD_FIRST, 60, 20000, 0, 0,
     120, 0, SOUND_FIRE_BEAM, SOUND_IMPACT_ENERGY, 0, 0, 0, 20},
    {"ITEM\\MS-2 TWIN MISSILE", 5, 5, SHOULDER_WEAPON, 3, 1, 2, 0.25f, 2.0f, DAMAGE_BOTH, 80, 50000, 6000, 0,
     150, 800, SOUND_FIRE_MISSILE, SOUND_IMPACT_MISSILE, 0, 0, 30, 26},
    {"ITEM\\HM-4 SWARM", 6, 6, SHOULDER_WEAPON, 3, 1, 4, 0.15f, 2.5f, DAMAGE_BOTH, 35, 45000, 5500, 0, 100, 300,
     SOUND_FIRE_MISSILE, SOUND_IMPACT_MISSILE, 0.8f, 0.7f, 10, 25},
    {"ITEM\\BM-3 LANCE", 7, 7, HAND_WEAPON, 2, 3, 1, 0, 0.8f, DAMAGE_SHIELD_FIRST, 50, 30000, 0, 0, 30, 0,
     SOUND_FIRE_BEAM, SOUND_IMPACT_BEAM, 0, 0, 0, 17},
    {"ITEM\\FK-12 SCATTER", 8, 8, HAND_WEAPON, 1, 2, 8, 0, 1.0f, DAMAGE_BOTH, 9, 10000, 14000, 400, 110, 0,
     SOUND_FIRE_CANNON, SOUND_IMPACT_SHELL, 0, 0, 10, 19},
    {"ITEM\\LB-3 PIERCER", 9, 9, SHOULDER_WEAPON, 0, 6, 1, 0, 3.0f, DAMAGE_BOTH, 200, 100000, 0, 0, 60, 0,
     SOUND_FIRE_CANNON, SOUND_IMPACT_BULLET, 0, 0, 30, 28},
    // Equipment fires nothing: each use only runs its animation.
    {"ITEM\\RD-1 RADAR DISH", SAMPLE_EQUIPMENT_GUN, 0, SHOULDER_WEAPON, -1, 0, 1, 0, 1.0f, DAMAGE_BOTH, 0, 0, 0, 0,
     0, 0, -1, -1, 0, 0, 0, 7},
    {"ITEM\\RL-1 ROCKET LAUNCHER", 5, 5, HAND_WEAPON, 3, 1, 1, 0, 1.0f, DAMAGE_BOTH, 100, 50000, 7000, 0, 150,
     700, SOUND_FIRE_ROCKET, SOUND_IMPACT_ROCKET, 0, 0, 40, 15},
};

// First-person models sit this far from their mounts, towards the middle
// of the view: the hand and slot 4 on the right (-x), slot 5 on the left.
static const Vec3 handViewOffset = {-70, 40, -30};
// The hand's offset mirrored in x.
static const Vec3 slot5ViewOffset = {70, 40, -30};

// Builds both variants of the item's gun and copies the remaining values from the table row.
// `s.gun` must be a valid row of sampleGuns, as it is used without a check.
static ActorItemInfo itemOf(const SampleItem& s)
{
    const SampleGun& gun = sampleGuns[s.gun];
    ActorItemInfo item = {};
    snprintf(item.name, sizeof(item.name), "%s", s.name);
    for (int variant = 0; variant < ITEM_VARIANT_COUNT; variant++) {
        // Variant 0 is the first-person model with the sight; the other one is the third-person
        // model.
        SampleModel model = gunModel(gun, variant == 0);
        setModelBy(item.models, variant, model);
        // The models5 set gets the same model again, so both sets also share the muzzle number. Of
        // the two, only the view offset differs.
        setModelBy(item.models5, variant, model);
        item.muzzleParts[variant][0] = muzzleOf(gun);
        item.muzzleParts5[variant][0] = muzzleOf(gun);
    }
    // Only the first-person variant has an offset; the third-person one stays at zero.
    item.viewOffset[0] = handViewOffset;
    item.viewOffset5[0] = slot5ViewOffset;
    item.weight = s.weight;
    item.itemClass = s.itemClass;
    item.ammoKind = s.ammoKind;
    item.ammoPerShot = s.ammoPerShot;
    item.roundsPerBurst = s.roundsPerBurst;
    item.roundInterval = s.roundInterval;
    // The same 2.5 radii that gunModel puts between barrels, so the two must be changed together.
    // The twin rail with radius 5 gets a step of 12.5; guns with one barrel or none get zero.
    item.barrelStep = gun.barrels > 1 ? Vec3{gun.barrelRadius * 2.5f, 0, 0} : Vec3{0, 0, 0};
    item.damageMode = s.damageMode;
    item.damage = s.damage;
    item.range = s.range;
    item.projectileSpeed = s.speed;
    item.scatter = s.scatter;
    item.flashSize = s.flashSize;
    item.splashRadius = s.splashRadius;
    item.projectileKind = s.projectileKind;
    item.fireSound = s.fireSound;
    item.impactSound = s.impactSound;
    item.burstInterval = s.burstInterval;
    item.homing = s.homing;
    item.lockFactor = s.lockFactor;
    item.knockback = s.knockback;
    return item;
}

// A scout with a machine gun and homing missiles, a heavy with a railgun,
// a laser, rockets and the radar dish.
const SampleDesign sampleDesigns[SAMPLE_DESIGN_COUNT] = {
    {"Scout", 0, 1, {0, 0, 0, 0, 0}, {0, -1, -1, -1, 10, -1}},
    {"Heavy", 6, 2, {1, 1, 1, 1, 2}, {3, 5, -1, -1, 7, 24}},
};

// Fills the component lists in a fixed order. sampleDesigns picks its parts and items by position,
// so entries can be appended, but moving one changes the designs.
ComponentSet makeSampleComponents()
{
    ComponentSet set;
    set.heads = {headOf("HD-1 SCOUT", scoutHead(), 8, 30000, 150, 3, 1.5f, 3),
                 headOf("HD-2 SENTRY", sentryHead(), 14, 45000, 100, 5, 1.0f, 4)};
    set.chests = {chestOf("CH-1 LIGHT", lightChest(), 90, 400, 200),
                  chestOf("CH-2 HEAVY", heavyChest(), 140, 650, 300)};
    // The arguments of armModel repeat those in sampleModels. The records keep only the names and
    // the number of parts, while the boxes in the pack come from the other list.
    set.arms = {armOf("AR-1 STANDARD", armModel("PART\\ARM\\STANDARD", 100, 18, 100), 20, 3, {400, 120, 200, 40}),
                armOf("AR-2 HEAVY", armModel("PART\\ARM\\HEAVY", 120, 26, 110), 32, 5, {600, 200, 300, 60})};
    // Parts 2 and 5 are the shins and parts 3 and 6 the feet of legModel. The strider uses all
    // four, with the feet marked as boost-only.
    set.legs = {legOf("LG-1 BIPED", legModel("PART\\LEG\\BIPED", 45, 180, 180, 25), {2, {2, 5}, {0, 0}},
                      {30, 2.0f, 2.5f, 0, 0, 0, 0}),
                legOf("LG-2 STRIDER", legModel("PART\\LEG\\STRIDER", 55, 200, 165, 40), {4, {2, 5, 3, 6}, {0, 0, 1, 1}},
                      {24, 3.0f, 3.0f, 0.15f, 0.1f, 0.1f, 0.2f})};
    // Parts 1 and 2 are the lower nozzles in each booster. Parts 3 and 4, the wings of the medium
    // one and the top nozzles of the heavy one, are boost-only.
    set.boosters = {
        boosterOf("BS-1 LIGHT", lightBooster(), {2, {1, 2}, {0, 0}},
                  {10, SOUND_ENGINE_LIGHT, 0.8f, 3, 4, 1, 1400, 3000, 1500, 2000}),
        boosterOf("BS-2 MEDIUM", mediumBooster(), {4, {1, 2, 3, 4}, {0, 0, 1, 1}},
                  {16, SOUND_ENGINE_MEDIUM, 1.0f, 4, 5, 1, 1300, 3600, 1800, 2400}),
        boosterOf("BS-3 HEAVY", heavyBooster(), {4, {1, 2, 3, 4}, {0, 0, 1, 1}},
                  {24, SOUND_ENGINE_HEAVY, 1.2f, 5, 6, 1.5f, 1100, 4200, 2000, 2600}),
    };
    // Items keep the order of the table, so the row numbers named there are also the indices into
    // set.items.
    for (const SampleItem& item : sampleItems)
        set.items.push_back(itemOf(item));
    return set;
}

struct SampleKind {
    // The position of this kind in the vector that makeSampleItemKinds returns, and the source of
    // the shape's size in itemKindShapes.
    int type;
    const char* name;
    // Several rows may name the same shape, as the warps do; it is then encoded once.
    const char* shape;
    int pickupSound;
    // 0 for the warps.
    float respawnTime;
};

// The types leave gaps at 6 to 9, 20 to 23 and 27 to 33. Where rows share a shape, the first of
// them sets its size.
static const SampleKind sampleKinds[] = {
    {0, "30MM CELL", "ITEM\\PICKUP\\AMMO-SMALL", SOUND_PICKUP_AMMO, 10},
    {1, "30MM CELLS", "ITEM\\PICKUP\\AMMO-30MM", SOUND_PICKUP_AMMO, 20},
    {2, "60MM CELLS", "ITEM\\PICKUP\\AMMO-60MM", SOUND_PICKUP_AMMO, 20},
    {3, "E-PACK CELLS", "ITEM\\PICKUP\\AMMO-EPACK", SOUND_PICKUP_AMMO, 20},
    {4, "MISSILE CELLS", "ITEM\\PICKUP\\AMMO-MISSILE", SOUND_PICKUP_AMMO, 25},
    {5, "MISSILE CELLS S", "ITEM\\PICKUP\\AMMO-MISSILE-S", SOUND_PICKUP_AMMO, 15},
    {10, "ARMOR 10", "ITEM\\PICKUP\\ARMOR-S", SOUND_PICKUP_ARMOR, 20},
    {11, "ARMOR 25", "ITEM\\PICKUP\\ARMOR-M", SOUND_PICKUP_ARMOR, 25},
    {12, "ARMOR 50", "ITEM\\PICKUP\\ARMOR-L", SOUND_PICKUP_ARMOR, 30},
    {13, "ARMOR 100", "ITEM\\PICKUP\\ARMOR-XL", SOUND_PICKUP_ARMOR, 40},
    {14, "EXTENDED ARMOR", "ITEM\\PICKUP\\ARMOR-EXT", SOUND_PICKUP_ARMOR, 60},
    {15, "SHIELD 10", "ITEM\\PICKUP\\SHIELD-S", SOUND_PICKUP_SHIELD, 20},
    {16, "SHIELD 25", "ITEM\\PICKUP\\SHIELD-M", SOUND_PICKUP_SHIELD, 25},
    {17, "SHIELD 50", "ITEM\\PICKUP\\SHIELD-L", SOUND_PICKUP_SHIELD, 30},
    {18, "SHIELD 100", "ITEM\\PICKUP\\SHIELD-XL", SOUND_PICKUP_SHIELD, 40},
    {19, "EXTENDED SHIELD", "ITEM\\PICKUP\\SHIELD-EXT", SOUND_PICKUP_SHIELD, 60},
    {24, "WARP GATE", "ITEM\\PICKUP\\WARP", SOUND_WARP, 0},
    {25, "WARP GATE", "ITEM\\PICKUP\\WARP", SOUND_WARP, 0},
    {26, "WARP GATE", "ITEM\\PICKUP\\WARP", SOUND_WARP, 0},
    {34, "WARP PAD", "ITEM\\PICKUP\\WARP-PAD", SOUND_WARP, 0},
    {35, "WARP PAD", "ITEM\\PICKUP\\WARP-PAD", SOUND_WARP, 0},
    {36, "WARP PAD", "ITEM\\PICKUP\\WARP-PAD", SOUND_WARP, 0},
};

// The result is indexed by type, so SAMPLE_ITEM_KIND_COUNT must be greater than 36, the highest
// type in the table. Types without a row keep an empty name.
std::vector<ItemInfo> makeSampleItemKinds()
{
    std::vector<ItemInfo> kinds(SAMPLE_ITEM_KIND_COUNT);
    for (ItemInfo& kind : kinds) {
        kind = {};
        // −1 keeps an unused type from naming sound 0; the rows below replace it.
        kind.respawnSound = -1;
        kind.pickupSound = -1;
    }
    for (const SampleKind& s : sampleKinds) {
        ItemInfo& kind = kinds[s.type];
        snprintf(kind.name, sizeof(kind.name), "%s", s.name);
        snprintf(kind.shapeName, sizeof(kind.shapeName), "%s", s.shape);
        kind.respawnSound = SOUND_ITEM_RESPAWN;
        kind.pickupSound = s.pickupSound;
        kind.respawnTime = s.respawnTime;
    }
    return kinds;
}

// Pick-ups sit on the ground around their point: crates for ammunition,
// plates for armour, cubes for shields, flat pads for warps.
static std::vector<PackItem> itemKindShapes()
{
    std::vector<PackItem> shapes;
    for (const SampleKind& s : sampleKinds) {
        // The three warp gates share one shape and so do the three pads, so the 22 rows yield 18
        // shapes. A second entry of the same name would clash in a pack.
        bool present = false;
        for (const PackItem& item : shapes)
            present = present || item.name == s.shape;
        if (present)
            continue;
        // The tens digit groups the types: 0 is ammunition, 1 covers types 10 to 19, and 2 and 3
        // are the warps.
        int category = s.type / 10;
        // Half the width, growing with the last digit: type 3 gives 70, so a crate 140 wide and 70
        // high. Type 12 gives 60, so a box 120 wide but only 24 high after the factor of 0.4.
        float size = 40 + 10 * (s.type % 10);
        Vec3 min = {-size, 0, -size}, max = {size, size, size};
        if (category == 1)
            max.y = size * 0.4f;
        // Warps are 10 high whatever their size; type 24 is 160 wide.
        if (category >= 2)
            max.y = 10;
        shapes.push_back({s.shape, encodeShp(makeBoxShapeFrom(min, max, category == 0 ? "PANEL" : "HULL"))});
    }
    return shapes;
}

// Returns the pick-up shapes followed by one box for each node that has a shape. The names stay
// distinct, because each model has its own folder and no node name occurs twice in a model.
std::vector<PackItem> makeSampleComponentShapes()
{
    std::vector<PackItem> shapes = itemKindShapes();
    for (const SampleModel& model : sampleModels())
        for (const SampleNode& node : model.nodes)
            if (hasShape(node))
                shapes.push_back({shapeNameOf(model, node), encodeShp(makeBoxShapeFrom(node.boxMin, node.boxMax,
                                                                                       node.texture))});
    return shapes;
}

// One pose for each model, under the name setModelBy wrote into the records. Both variants of a
// gun have their own, since their folders differ.
std::vector<PackItem> makeSampleComponentSkeletons()
{
    std::vector<PackItem> skeletons;
    for (const SampleModel& model : sampleModels())
        skeletons.push_back({poseNameOf(model), encodeSke(skeletonOf(model))});
    return skeletons;
}
