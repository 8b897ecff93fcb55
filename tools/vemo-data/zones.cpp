// The sample zones, the commands that show a zone file and load a zone, and
// the fuzz seeds of the zone reader.
#include "tools/vemo-data/registry.h"

#include "foundation/math/angle.h"
#include "foundation/math/math_table.h"
#include "foundation/platform/file_utils.h"
#include "tools/writers/sample_zones.h"
#include "tools/writers/world_harness.h"
#include "tools/writers/zone_life_digest.h"
#include "tools/writers/zone_writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

static bool buildZones(const std::string&)
{
    return writeSampleZones();
}

static BuildStep zonesStep(340, "zones", buildZones);

// sizes[0] to sizes[3] belong to sections 1 to 4, so the index is one less than the printed
// section number. Record numbers are the positions in the vectors, starting at 0, which makes
// links between records easy to follow.
static void printSections(const ZoneSource& zone, const int32_t sizes[4])
{
    printf("section 1 objects: size %d, %zu records\n", sizes[0], zone.objects.size());
    for (size_t i = 0; i < zone.objects.size(); i++) {
        const ObjectInfo& o = zone.objects[i];
        printf("  object %zu: %s flags %d range %d period %d animation \"%s\" at (%g, %g, %g) glow %g\n", i, o.name,
               o.flags, o.range, o.period, o.animation, o.position.x, o.position.y, o.position.z, o.glowSize);
    }
    printf("section 2 play info: size %d, %zu records\n", sizes[1], zone.playInfos.size());
    for (size_t i = 0; i < zone.playInfos.size(); i++) {
        const PlayInfo& p = zone.playInfos[i];
        printf("  play info %zu: kind %d item type %d link %d value %d at (%g, %g, %g) angles %g %g\n", i, p.kind,
               p.itemType, p.link, p.value, p.position.x, p.position.y, p.position.z, p.angle1, p.angle2);
    }
    printf("section 3 mission: size %d, %zu commands, %zu way points, %zu triggers\n", sizes[2],
           zone.commands.size(), zone.wayPoints.size(), zone.triggers.size());
    // Shows the code and the first parameter of a command; any further parameters are left out of
    // the listing.
    for (size_t i = 0; i < zone.commands.size(); i++)
        printf("  command %zu: code %d P1 %d\n", i, zone.commands[i].code, zone.commands[i].parameters[0]);
    for (size_t i = 0; i < zone.wayPoints.size(); i++)
        printf("  way point %zu: %d commands at (%g, %g, %g)\n", i, zone.wayPoints[i].commandCount,
               zone.wayPoints[i].position.x, zone.wayPoints[i].position.y, zone.wayPoints[i].position.z);
    for (size_t i = 0; i < zone.triggers.size(); i++) {
        const Trigger& t = zone.triggers[i];
        printf("  trigger %zu: %d way points enabled %d conditions %d time %g radius %g\n", i, t.wayPointCount,
               t.enabled, t.conditions, t.time, t.radius);
    }
    printf("section 4 actors: size %d, %zu types, %zu spawns\n", sizes[3], zone.typeInfos.size(),
           zone.spawns.size());
    for (size_t i = 0; i < zone.typeInfos.size(); i++)
        printf("  type %zu: \"%s\" character %d team %d\n", i, zone.typeInfos[i].name, zone.typeInfos[i].character,
               zone.typeInfos[i].team);
    for (size_t i = 0; i < zone.spawns.size(); i++)
        printf("  spawn %zu: type %d at (%g, %g, %g)\n", i, zone.spawns[i].type, zone.spawns[i].position.x,
               zone.spawns[i].position.y, zone.spawns[i].position.z);
}

// Section 5 is printed without a size, since the sizes array covers the first four sections.
static void printGround(const ZoneSource& zone)
{
    const ZoneGroundLook& g = zone.look;
    printf("section 5 ground: textures \"%s\" distance %g light factors %d\n", g.textureFolder, g.renderingDistance,
           zone.light.endIndex);
    printf("  clear %d (%g %g %g %g) fog %d (%g %g %g %g) %g..%g density %g\n", g.clearColorFlag, g.clearColor[0],
           g.clearColor[1], g.clearColor[2], g.clearColor[3], g.fogFlag, g.fogColor[0], g.fogColor[1], g.fogColor[2],
           g.fogColor[3], g.fogStart, g.fogEnd, g.fogDensity);
    printf("  backgrounds: sphere %d sky %d side %d floor %d\n", g.sphereKind, g.skyKind, g.sideKind, g.floorKind);
    const ZoneGroundArea& a = zone.area;
    printf("  world (%g %g %g)..(%g %g %g) move (%g %g %g)..(%g %g %g)\n", a.worldMin.x, a.worldMin.y, a.worldMin.z,
           a.worldMax.x, a.worldMax.y, a.worldMax.z, a.moveMin.x, a.moveMin.y, a.moveMin.z, a.moveMax.x, a.moveMax.y,
           a.moveMax.z);
    for (size_t i = 0; i < zone.layers.size(); i++) {
        const GroundLayer& l = zone.layers[i].layer;
        printf("  layer %zu: kind %d %dx%d cells of %g at (%g, %g, %g) height scale %g texture %g edge %d\n", i,
               l.kind, l.rows, l.columns, l.cellSize, l.origin.x, l.origin.y, l.origin.z, l.heightScale,
               l.textureSize, l.edgeFlag);
    }
}

// argv[0] is the command's own name, so one argument means argc is 2 and the file is argv[1]. The
// other commands here count the same way.
static int runZoneInfo(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: vemo-data zone-info FILE\n");
        return 2;
    }
    ZoneSource zone;
    int32_t sizes[4];
    readZoneSourceFrom(argv[1], zone, sizes);
    printSections(zone, sizes);
    printGround(zone);
    return 0;
}

static DataCommand zoneInfoCommand("zone-info", "zone-info FILE       list the sections and records of a zone file",
                                   runZoneInfo);

static void printProgress(int code, int value, const char* text)
{
    printf("%d %d %s\n", code, value, text);
}

// The world set up in a data directory, which becomes the current one;
// none (after saying why) when it cannot be.
static std::unique_ptr<WorldHarness> worldIn(const char* dir)
{
    // The change of directory lasts for the rest of the process; no caller changes back. Relative
    // paths from the command line must therefore be made absolute before this call, as
    // runZoneRender does.
    if (chdir(dir) != 0) {
        fprintf(stderr, "vemo-data: cannot enter %s\n", dir);
        return nullptr;
    }
    // Created after the chdir so that anything it opens by a relative path is looked up in the
    // data directory. On failure the unique_ptr destroys it again.
    std::unique_ptr<WorldHarness> world(new WorldHarness);
    if (!world->ready()) {
        fprintf(stderr, "vemo-data: no GL context\n");
        return nullptr;
    }
    return world;
}

static int runZoneLoad(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: vemo-data zone-load DIR ZONE\n");
        return 2;
    }
    std::unique_ptr<WorldHarness> harness = worldIn(argv[1]);
    if (!harness)
        return 1;
    WorldHarness& world = *harness;
    // Set just around the load, so progress lines come from this load and the pointer is cleared
    // again afterwards.
    stageProgressCallback = printProgress;
    world.loadZone(argv[2]);
    stageProgressCallback = nullptr;
    const Stage& s = *world.stage;
    printf("%s: %d objects, %d starts, %d item points, %d commands, %d way points, %d triggers, %d layers\n",
           s.zoneName, s.objectCount, s.numOfMultiPlayStartPoint, s.numOfItemPoint, s.actorCommandCount,
           s.wayPointCount, s.triggerCount, s.groundLayerCount);
    // Nothing after the collision step adds planes, so these are its figures.
    const CollisionVolume& v = s.collisionVolume;
    // Each pair is used/capacity, which shows how near a zone comes to filling a pool.
    printf("collision: planes %d/%d, nodes %d/%d, units %d/%d, blocks %d/%d\n", v.planePool.used,
           v.planePool.capacity, v.nodePool.used, v.nodePool.capacity, v.unitPool.used, v.unitPool.capacity,
           v.blockPool.used, v.blockPool.capacity);
    return 0;
}

static DataCommand zoneLoadCommand("zone-load", "zone-load DIR ZONE   load a zone of a data directory", runZoneLoad);

// The picture's path as given from where the command started.
static std::string outsidePathOf(const char* path)
{
    // Has to be called before worldIn, which moves the process to the data directory. An absolute
    // path, or a failed getcwd, gives the path back as it came.
    char here[4096];
    if (path[0] == '/' || !getcwd(here, sizeof(here)))
        return path;
    return std::string(here) + "/" + path;
}

// Zones are drawn, and run with several machines, as a multiplayer game
// loads them: the machines are the ones placed at the starts, none of the
// mission's.
enum {
    // The kind handed to loadZone. startRunBy picks the single player kind for exactly one machine
    // and the multiplayer kind for two or more.
    SINGLE_PLAYER_KIND = 0,
    MULTIPLAYER_KIND = 2,
    SHOWN_MACHINES = 16,
    DEFAULT_RUN_MACHINES = 16,
    // Counted in frames of RUN_FRAME_TIME, so 60 of them make one second between digests.
    DIGEST_FRAMES = 60,
    // 216000 frames, the highest frame number that zone-render accepts.
    RUN_FRAME_LIMIT = 60 * 60 * 60 // an hour of a run
};
// A computer machine this close to the player's counts as following it.
static const float NEAR_PLAYER = 6000;
// Shared by world-run and zone-render's frame form, so frame N means the same moment in both:
// frame 120 is two seconds in.
static const float RUN_FRAME_TIME = 1.0f / 60;

// Where the machines stand are seen from half way between the single start
// and the middle of the multiplayer starts, high above.
static void viewStartsBy(const Stage& s, Vec3* eye, float* heading, float* pitch)
{
    // Averages the starts by adding 1/n of each. With starts at x 1000 and 3000 the middle is 500
    // + 1500 = 2000, and a single start at x 0 puts the eye at x 1000, raised by 5000. With no
    // starts the loop adds nothing and the middle stays at the origin; the caller avoids that
    // case.
    Vec3 middle = {0, 0, 0};
    for (int i = 0; i < s.numOfMultiPlayStartPoint; i++)
        middle = middle + s.multiPlayStartPoints[i].position * (1.0f / s.numOfMultiPlayStartPoint);
    *eye = (middle + s.singlePlayStartPosition) * 0.5f + Vec3{0, 5000, 0};
    // Points from the eye to the middle of the starts, and both angles are taken from it.
    Vec3 d = middle - *eye;
    // About 573 tenths of a degree to a radian. A view along negative z has heading 0, as
    // atan2f(0, positive) is 0; one along positive x gives -900 before normalizeAngle. Looking
    // down 5000 over a level distance of 5000 gives a pitch of -450.
    const float tenthsPerRadian = 1800 / 3.14159265f;
    *heading = normalizeAngle(atan2f(-d.x, -d.z) * tenthsPerRadian);
    *pitch = atan2f(d.y, sqrtf(d.x * d.x + d.z * d.z)) * tenthsPerRadian;
}

// A run as world-run steps it: the random sequence from its start and the
// machines at the zone's starts, turning to each other and firing. The
// player's machine alone plays the zone's mission, which spawns its
// computer-driven machines.
static void startRunBy(WorldHarness& world, const char* zone, int machines)
{
    // The load comes first and the random index is reset after it, so any random numbers drawn
    // while loading cannot shift the run. The spawning then starts from index 0 each time.
    world.loadZone(zone, machines == 1 ? SINGLE_PLAYER_KIND : MULTIPLAYER_KIND);
    randomIndex = 0;
    world.spawnMachinesAtStartsBy(machines);
    world.firing = 1;
}

static bool writePictureBy(WorldHarness& world, const std::string& picture)
{
    if (world.gl.writeFramePng(picture))
        return true;
    fprintf(stderr, "vemo-data: cannot write %s\n", picture.c_str());
    return false;
}

// Frame `frames` of a run, seen from behind the player's machine.
static int renderRunFrameBy(WorldHarness& world, const char* zone, int frames, int machines,
                            const std::string& picture)
{
    // Steps the world with the same start and frame time as world-run, so a frame seen in its
    // digests can be drawn by number if the machine count is the same too. With 0 frames the loop
    // is skipped and the world is drawn as spawned.
    startRunBy(world, zone, machines);
    for (int i = 0; i < frames; i++)
        world.stepWorldBy(RUN_FRAME_TIME);
    const Stage& s = *world.stage;
    // The camera is the stage's own, as the last step left it, not one chosen on the command line.
    world.renderFrame(s.eye, s.direction);
    if (!writePictureBy(world, picture))
        return 1;
    printf("%s: frame %d of %d machines  shots %d hits %d kills %d  bullets %d effects %d\n", s.zoneName, frames,
           machines, world.combat.shots, world.combat.hits, world.combat.kills, s.bulletCount, s.effectCount);
    return 0;
}

// A whole number within low..high, the whole text and nothing else.
static bool wholeNumberOf(const char* text, long low, long high, int* out)
{
    // end == text catches text without digits and *end catches a tail such as "12x". A number too
    // large for long is clamped by strtol and then fails the range test. Leading spaces are
    // accepted, as strtol skips them. *out is written on success alone, so a default in it
    // survives a refusal; low and high must fit an int.
    char* end = nullptr;
    long value = strtol(text, &end, 10);
    if (end == text || *end || value < low || value > high)
        return false;
    *out = (int)value;
    return true;
}

// Returns the exit code as well, so a caller can print the usage and leave in one statement.
static int zoneRenderUsage()
{
    fprintf(stderr, "usage: vemo-data zone-render DIR ZONE OUT.png [x y z heading pitch | frame N [MACHINES]]\n");
    return 2;
}

static int runZoneRender(int argc, char** argv)
{
    // argv[4] is looked at only when argc is at least 6, so the comparison never meets a missing
    // argument. "frame" without a number has argc 5, does not count as a run and is refused by the
    // next test.
    bool run = argc >= 6 && !strcmp(argv[4], "frame");
    // A run has argc 6, or 7 with MACHINES. Otherwise argc is 4 for the default view or 9 with the
    // five camera numbers.
    if (run ? argc > 7 : argc != 4 && argc != 9)
        return zoneRenderUsage();
    int frames = 0, machines = SHOWN_MACHINES;
    // Checked before the world is built, so a bad number costs no loading. Without MACHINES the
    // count stays at SHOWN_MACHINES.
    if (run && (!wholeNumberOf(argv[5], 0, RUN_FRAME_LIMIT, &frames) ||
                (argc == 7 && !wholeNumberOf(argv[6], 1, ACTOR_COUNT, &machines))))
        return zoneRenderUsage();
    // Resolved here because worldIn is about to change the current directory.
    std::string picture = outsidePathOf(argv[3]);
    std::unique_ptr<WorldHarness> harness = worldIn(argv[1]);
    if (!harness)
        return 1;
    WorldHarness& world = *harness;
    if (run)
        return renderRunFrameBy(world, argv[2], frames, machines, picture);
    world.loadZone(argv[2], MULTIPLAYER_KIND);
    world.spawnMachinesAtStartsBy(SHOWN_MACHINES);
    world.stepWorldBy(0); // poses them where they stand
    const Stage& s = *world.stage;
    // The view is settled in three stages, each replacing the one before: the single player start,
    // the high view of the multiplayer starts if there are some, and the camera from the command
    // line.
    Vec3 eye = world.startEye();
    // Angle2 is the heading and angle1 the pitch, against the order of their numbers.
    float heading = s.singlePlayStartAngle2, pitch = s.singlePlayStartAngle1;
    if (s.numOfMultiPlayStartPoint > 0)
        viewStartsBy(s, &eye, &heading, &pitch);
    if (argc == 9) {
        // strtof gives 0 for text that does not begin with a number, so these five values are not
        // checked as strictly as the frame number.
        eye = {strtof(argv[4], nullptr), strtof(argv[5], nullptr), strtof(argv[6], nullptr)};
        heading = strtof(argv[7], nullptr);
        pitch = strtof(argv[8], nullptr);
    }
    // The objects' colours of the first frame: the zone's shading and no
    // dynamic lights yet.
    world.stage->updateLightFactors();
    world.stage->processObjectsBy(0);
    // viewDirectionOf takes the pitch first, while the command line and the printed line put the
    // heading first.
    world.renderFrame(eye, viewDirectionOf(pitch, heading));
    if (!writePictureBy(world, picture))
        return 1;
    // Printed in the order the command takes its camera numbers, so a view can be copied, adjusted
    // and passed back in.
    printf("%s: from (%g, %g, %g) heading %g pitch %g\n", s.zoneName, eye.x, eye.y, eye.z, heading, pitch);
    return 0;
}

static DataCommand zoneRenderCommand("zone-render",
                                     "zone-render DIR ZONE OUT.png [x y z heading pitch | frame N [MACHINES]]   draw a"
                                     " zone at 640x480 with machines at its starts (angles in tenths of a degree), or"
                                     " frame N of a world-run from behind the player",
                                     runZoneRender);

// The computer machines: how many there are, how many have the player's
// machine as their target, how many are near it, and what is left of it.
static void printControlSummaryBy(const Stage& s)
{
    // Slot 0 is the player's machine, so the count starts at slot 1.
    int computers = 0, onPlayer = 0, near = 0;
    const Actor& player = s.actors[0];
    for (int slot = 1; slot < s.actorCount; slot++) {
        const Actor& actor = s.actors[slot];
        // Passes over free slots, machines that are not active, and those in the AI_CONTROLS mode;
        // what remains counts as computer-driven.
        if (!actor.inUse || actor.lifeState != ACTOR_ACTIVE || actor.aiMode == AI_CONTROLS)
            continue;
        computers++;
        // The comparison adds 1 or 0. Target 0 is the player's slot.
        onPlayer += actor.target == 0;
        near += (actor.current.position - player.current.position).length() < NEAR_PLAYER;
    }
    // Without computer machines the line is left out, so such a run prints one line per digest
    // instead of two.
    if (computers == 0)
        return;
    printf("           computer %3d  on the player %3d  near it %3d  player armour %d shield %d\n", computers,
           onPlayer, near, player.armor, player.shield);
}

// seconds is just printed; the frame, the counts and the digest are read from the world as it
// stands. Unlike the summary after it, the active count includes the player's slot.
static void printDigestBy(const WorldHarness& world, float seconds)
{
    const Stage& s = *world.stage;
    int active = 0;
    for (int slot = 0; slot < s.actorCount; slot++)
        active += s.actors[slot].inUse && s.actors[slot].lifeState == ACTOR_ACTIVE;
    const Vec3& p = s.actors[0].current.position;
    const CombatCounts& c = world.combat;
    // Fixed column widths keep the lines aligned, so the output of two runs can be compared line
    // by line. The cast gives the hash the type that %llx expects.
    printf("%7.2f s  frame %6d  actors %3d active %3d  player (%.1f, %.1f, %.1f)  shots %5d hits %5d kills %3d  "
           "bullets %3d effects %4d  digest %016llx\n",
           seconds, world.frame, s.actorCount, active, p.x, p.y, p.z, c.shots, c.hits, c.kills, s.bulletCount,
           s.effectCount, (unsigned long long)world.digestWorld().hash);
    printControlSummaryBy(s);
}

// The world stepped at a fixed frame time from a fixed random index, so two
// runs print the same digests.
static int runWorldRun(int argc, char** argv)
{
    if (argc != 4 && argc != 5) {
        fprintf(stderr, "usage: vemo-data world-run DIR ZONE SECONDS [MACHINES]\n");
        return 2;
    }
    float seconds = strtof(argv[3], nullptr);
    // atoi gives 0 for text that is no number, which the range test below refuses.
    int machines = argc == 5 ? atoi(argv[4]) : DEFAULT_RUN_MACHINES;
    // Written as !(seconds >= 0) so that NaN is refused as well; seconds < 0 would be false for it
    // and let it through.
    if (!(seconds >= 0) || machines < 1 || machines > ACTOR_COUNT) {
        fprintf(stderr, "vemo-data: SECONDS must be 0 or more and MACHINES 1..%d\n", ACTOR_COUNT);
        return 2;
    }
    std::unique_ptr<WorldHarness> harness = worldIn(argv[1]);
    if (!harness)
        return 1;
    WorldHarness& world = *harness;
    startRunBy(world, argv[2], machines);
    // Rounded, not cut, because 1/60 is not exact in a float and a quotient just under a whole
    // number would lose a frame. 2.5 seconds make 150 frames.
    int frames = (int)lroundf(seconds / RUN_FRAME_TIME);
    // The state before the first step, at frame 0. For a run of 0 seconds it is the sole digest.
    printDigestBy(world, 0);
    ZoneLifeWatch watch;
    // Started after the machines are spawned and before the first step, so the watch begins from
    // the run's opening state.
    startZoneLifeWatchBy(*world.stage, watch);
    // Counts from 1 so that i * RUN_FRAME_TIME is the time after the step just made.
    for (int i = 1; i <= frames; i++) {
        world.stepWorldBy(RUN_FRAME_TIME);
        // fputs writes the description as it is, so a percent sign in it has no effect and no line
        // ending is added.
        fputs(describeZoneLifeBy(*world.stage, watch, i * RUN_FRAME_TIME).c_str(), stdout);
        // One digest a second and one for the last frame: 150 frames print at 60, 120 and 150.
        // With 120 frames the last is also a full second, and the single condition prints it once.
        if (i % DIGEST_FRAMES == 0 || i == frames)
            printDigestBy(world, i * RUN_FRAME_TIME);
    }
    return 0;
}

static DataCommand worldRunCommand("world-run",
                                   "world-run DIR ZONE SECONDS [MACHINES]   step firing machines at a zone's starts and"
                                   " print shots, hits, kills and state digests every second",
                                   runWorldRun);

// Makes three seeds from sample zone 0: the whole zone, a zone with its objects and otherwise just
// what a new ZoneSource holds, and the beginning of the whole one.
static bool writeZoneSeeds(const std::string& folder)
{
    ZoneSource small;
    small.objects = makeSampleZone(0).objects;
    std::vector<uint8_t> arena = encodeZoneFile(makeSampleZone(0));
    // Keeps the first third, rounded down, so the file stops while later parts of the zone are
    // still to come; 1000 bytes would leave 333.
    std::vector<uint8_t> cut(arena.begin(), arena.begin() + arena.size() / 3);
    return writeSeedFile(folder, "arena.bfd", arena) && writeSeedFile(folder, "objects.bfd", encodeZoneFile(small)) &&
           writeSeedFile(folder, "cut.bfd", cut);
}

static FuzzCorpus zoneSeeds("zone_file", writeZoneSeeds);
