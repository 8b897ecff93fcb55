// Whole world frames of a full house on a sample zone: the world update in
// the game's order and the render submission into the ViewVolume, per
// frame, with no drawing. Each part of the world measures its own load as a
// benchmark function of its own here, on the same set-up.
#include "bench/sample_world.h"

#include "foundation/math/math_table.h"

#include <benchmark/benchmark.h>

static const float FRAME_TIME = 1.0f / 60;

// The machines spread from the starts and walking their scripts for a
// second, so that the frames measured are ones of a match in progress.
static WorldHarness& worldInMatchBy(int machines)
{
    WorldHarness& world = *sampleWorld().world;
    world.loadZone("Arena", 2);
    randomIndex = 0;
    world.spawnMachinesAtStartsBy(machines);
    for (int i = 0; i < 60; i++)
        world.stepWorldBy(FRAME_TIME);
    return world;
}

// What the world pass and the pass after the depth clear queue of the
// machines.
static void submitActorsBy(WorldHarness& world)
{
    Stage& s = *world.stage;
    world.viewVolume.setMatrixBy(&s.projection, &s.modelView);
    world.viewVolume.beginFrame();
    s.renderActorsBy(&world.viewVolume, 0);
    world.viewVolume.beginFrame();
    s.renderActorsBy(&world.viewVolume, 1);
}

// 100 machines walking, sliding along walls and each other and posing.
// Goal: 1 ms a frame.
static void BM_WorldFrameWalking(benchmark::State& state)
{
    WorldHarness& world = worldInMatchBy(ACTOR_COUNT);
    for (auto _ : state) {
        world.stepWorldBy(FRAME_TIME);
        submitActorsBy(world);
    }
    state.counters["machines"] = (double)world.stage->actorCount;
}
BENCHMARK(BM_WorldFrameWalking)->Unit(benchmark::kMicrosecond);

// Shots into the sky from the machines in turn for every free bullet slot.
static void fillBulletPoolBy(Stage& s)
{
    for (int k = 0; s.bulletFirstFree < BULLET_COUNT; k++) {
        const Actor& shooter = s.actors[k % s.actorCount];
        ShotOrder order = {0, shooter.currentItem, shooter.current.position + Vec3{0, 500, 0}, -1, {0, 1, 0}, nullptr};
        if (s.addBulletBy(-1, k % s.actorCount, -1, order, 1) < 0)
            return;
    }
}

// A full match: 100 machines turning to the nearest enemy and firing, the
// bullet pool (400) and the effect pool (1,000) full; the whole world pass
// queued. Nobody is destroyed, so the house stays full; the shots fly
// slowly and shots into the sky take the slots left, so that the bullet
// pool stays full. Goal: 2 ms a frame.
static void BM_WorldFrameFullMatch(benchmark::State& state)
{
    WorldHarness& world = worldInMatchBy(ACTOR_COUNT);
    Stage& s = *world.stage;
    for (int slot = 0; slot < s.actorCount; slot++)
        s.actors[slot].invulnerable = 1;
    float speeds[COMPONENT_TABLE_SIZE];
    for (int item = 0; item < s.itemInfoCount; item++) {
        speeds[item] = s.itemInfos[item].projectileSpeed;
        if (speeds[item] > 0)
            s.itemInfos[item].projectileSpeed = 2000;
    }
    world.firing = 1;
    for (int i = 0; i < 60; i++)
        world.stepWorldBy(FRAME_TIME);
    double bullets = 0, effects = 0;
    for (auto _ : state) {
        fillBulletPoolBy(s);
        world.stepWorldBy(FRAME_TIME);
        world.viewVolume.setMatrixBy(&s.projection, &s.modelView);
        world.viewVolume.beginFrame();
        s.renderObjectsBy(&world.viewVolume);
        s.renderActorsBy(&world.viewVolume, 0);
        s.renderBullets(&world.viewVolume);
        s.renderEffects(&world.viewVolume);
        s.renderItemsBy(&world.viewVolume);
        bullets += s.bulletCount;
        effects += s.effectCount;
    }
    double frames = (double)state.iterations();
    state.counters["bullets"] = bullets / frames;
    state.counters["effects"] = effects / frames;
    state.counters["shots/frame"] = (double)world.combat.shots / (double)world.frame;
    for (int item = 0; item < s.itemInfoCount; item++)
        s.itemInfos[item].projectileSpeed = speeds[item];
    world.firing = 0;
}
BENCHMARK(BM_WorldFrameFullMatch)->Unit(benchmark::kMicrosecond);

// The player's machine at the start and 99 computer machines of the zone's
// spawn records at the other starts, with the mission's paths to walk: on
// two sides they fight, on one they walk the paths. Nobody can be
// destroyed, so that the house stays full however long the measurement
// runs; the shots, hits and effects all happen.
static WorldHarness& computerMatchBy(int sides)
{
    WorldHarness& world = *sampleWorld().world;
    world.loadZone("Arena", 0);
    randomIndex = 0;
    world.spawnMachinesAtStartsBy(ACTOR_COUNT);
    Stage& s = *world.stage;
    for (int slot = 1; slot < ACTOR_COUNT; slot++) {
        ActorSpawnInfo spawn = s.actorSpawnInfos[1 + slot % (s.actorSpawnInfoCount - 1)];
        spawn.position = s.actors[slot].current.position;
        spawn.heading = s.actors[slot].current.heading;
        s.spawnActorBy(slot, spawn);
    }
    for (int slot = 0; slot < ACTOR_COUNT; slot++) {
        s.actors[slot].team = 2 + slot % sides;
        s.actors[slot].invulnerable = 1;
    }
    for (int i = 0; i < 60; i++)
        world.stepWorldBy(FRAME_TIME);
    return world;
}

// 100 computer machines finding targets, walking paths, circling and
// firing, with their bullets and effects. Goal: 2 ms a frame.
static void BM_WorldFrameComputerMatch(benchmark::State& state)
{
    WorldHarness& world = computerMatchBy((int)state.range(0));
    Stage& s = *world.stage;
    for (auto _ : state) {
        world.stepWorldBy(FRAME_TIME);
        submitActorsBy(world);
        s.renderBullets(&world.viewVolume);
        s.renderEffects(&world.viewVolume);
    }
    int targets = 0, paths = 0;
    for (int slot = 1; slot < s.actorCount; slot++) {
        targets += s.actors[slot].target >= 0;
        paths += s.actors[slot].pathTrigger >= 0;
    }
    state.counters["machines"] = (double)s.actorCount;
    state.counters["with a target"] = targets;
    state.counters["on a path"] = paths;
    state.counters["bullets"] = (double)s.bulletCount;
    state.counters["effects"] = (double)s.effectCount;
}
BENCHMARK(BM_WorldFrameComputerMatch)->ArgName("sides")->Arg(2)->Arg(1)->Unit(benchmark::kMicrosecond);

// The worst path search: 1,000 way points, every one a candidate, as a
// machine without a path runs it every frame. 100 of them fit in a frame's
// budget when one takes well under 10 us.
static void BM_PathSearchOfAThousandWayPoints(benchmark::State& state)
{
    Stage& s = *sampleWorld().world->stage;
    s.triggerCount = TRIGGER_COUNT;
    s.wayPointCount = WAY_POINT_COUNT;
    for (int k = 0; k < WAY_POINT_COUNT; k++)
        s.wayPoints[k] = {{(float)(k % 40) * 5000 - 100000, 0, (float)(k / 40) * 5000 + 10000}, 0, nullptr};
    const int perTrigger = WAY_POINT_COUNT / TRIGGER_COUNT;
    for (int t = 0; t < TRIGGER_COUNT; t++)
        s.triggers[t] = Trigger{perTrigger, &s.wayPoints[t * perTrigger], 0, 0, 0, 0, 0};
    Actor& actor = s.actors[1];
    actor.current.position = {0, 0, 0};
    for (auto _ : state) {
        actor.lastPathTrigger = -1;
        s.chooseActorTargetBy(1);
        benchmark::DoNotOptimize(actor.pathWayPoint);
    }
}
BENCHMARK(BM_PathSearchOfAThousandWayPoints)->Unit(benchmark::kMicrosecond);
