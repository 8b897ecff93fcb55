// One frame of a full match's collision queries against a zone-sized volume:
// 100 sphere sweeps of actor moves (radius 500, step 500), 400 bullet lines,
// and the camera's sweep and line, each with the moving doors that it may
// reach gathered as candidates, as the world gathers them. The zone is a
// height field of ground triangles over a 200,000-unit box with object boxes
// on it, built with the loading step's grid (cells of 20,000, inflation 500,
// 16 planes per block, depth 3). Goal: a frame under 1 ms. The build itself
// is timed too (its share of loading a zone). The same frame then runs on
// each sample zone through the Stage.
#include "bench/sample_world.h"
#include "foundation/model/shape.h"
#include "tools/writers/sample_zones.h"
#include "tools/writers/shape_writer.h"
#include "world/collision_candidates.h"
#include "world/collision_ground.h"
#include "world/collision_volume.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

enum { ACTORS = 100, BULLETS = 400, OBJECTS = 40, DOORS = 8, NEAR_DOORS = 16 };

static const Vec3 worldMin = {-100000, -100000, -100000};
static const Vec3 worldMax = {100000, 100000, 100000};

static float groundHeightAt(float x, float z)
{
    return 3000 * sinf(x / 7000) * cosf(z / 9000) + 1500 * sinf(z / 2300);
}

struct SphereQuery {
    Vec3 start, move;
};

struct LineQuery {
    Vec3 from, to;
};

// The pools: the Stage's, or larger for a layer beyond its plane pool.
struct PoolSizes {
    int planes, nodes, blocks;
};

struct Zone {
    std::unique_ptr<CollisionVolume> volume{new CollisionVolume};
    std::vector<Vec3> layer;
    int cells;
    Shape box;
    Matrix4 doorRelative[DOORS], doorInverse[DOORS], doorInverseMotion[DOORS];
    CollisionUnit* doors[DOORS];

    Zone(int layerCells, const PoolSizes& pools) : cells(layerCells)
    {
        volume->initBy(pools.planes, pools.nodes, 1000, pools.blocks, 1000, nullptr, 0);
        float size = (worldMax.x - worldMin.x) / cells;
        for (int r = 0; r <= cells; r++)
            for (int c = 0; c <= cells; c++) {
                float x = worldMin.x + c * size, z = worldMin.z + r * size;
                layer.push_back({x, groundHeightAt(x, z), z});
            }
        std::vector<uint8_t> bytes = encodeShp(makeBoxShape(1000, ""));
        FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
        if (!file)
            abort();
        box.loadShpFormatFrom(file, nullptr, 0, "BOX.SHP");
        fclose(file);
        build();
    }

    static Vec3 objectPositionOf(int i)
    {
        float x = -90000 + 4500.0f * i, z = 60000 * sinf(i * 1.3f);
        return {x, groundHeightAt(x, z) + 1000, z};
    }

    static Matrix4 placementAt(const Vec3& p)
    {
        Matrix4 m;
        setIdentityMatrix(m);
        m[12] = p.x;
        m[13] = p.y;
        m[14] = p.z;
        return m;
    }

    // As the loading step builds a zone: the grid, the floor, the layer row
    // by row, the objects; then the doors start moving.
    void build()
    {
        volume->setBy(worldMin, worldMax, 10, 10, 10, 500, 16, 3);
        addFloorPlanesBy(volume.get(), worldMin, worldMax);
        for (int row = 0; row < cells; row++)
            addLayerRowPlanesBy(volume.get(), COLLISION_LAYER_FLOOR, layer.data(), cells, row);
        for (int i = 0; i < OBJECTS; i++) {
            Matrix4 m = placementAt(objectPositionOf(i));
            CollisionUnit* unit = volume->addShapePlanesBy(i, &box, &m);
            if (i < DOORS)
                openDoorBy(i, unit, m);
        }
    }

    // The door has risen by 500 since it was placed.
    void openDoorBy(int i, CollisionUnit* unit, const Matrix4& placement)
    {
        doors[i] = unit;
        unit->disablePlanes();
        setIdentityMatrix(doorRelative[i]);
        setIdentityMatrix(doorInverse[i]);
        doorRelative[i][13] = 500;
        doorInverse[i][13] = -500;
        Matrix4 motion;
        multiplyMatrixBy(motion, doorRelative[i], placement);
        invertMatrixBy(doorInverseMotion[i], motion);
    }

    int gatherSphereCandidatesBy(CollisionCandidate* list, const Vec3& start, float reach) const
    {
        int n = 0;
        for (int i = 0; i < DOORS; i++)
            if (reachesShapeBoxBy(doorInverseMotion[i], box.boxMin, box.boxMax, start, reach))
                n = appendCandidateBy(list, n, DOORS, doors[i], &doorRelative[i], &doorInverse[i]);
        return n;
    }

    int gatherLineCandidatesBy(CollisionCandidate* list, const Vec3& from, const Vec3& to) const
    {
        int n = 0;
        for (int i = 0; i < DOORS; i++)
            if (crossesShapeBoxBy(doorInverseMotion[i], box.boxMin, box.boxMax, from, to))
                n = appendCandidateBy(list, n, DOORS, doors[i], &doorRelative[i], &doorInverse[i]);
        return n;
    }

    int moveSphereBy(const SphereQuery& q, const Vec3* slideDirection)
    {
        CollisionCandidate list[DOORS];
        Vec3 move = q.move, end, slide;
        clampMoveIntoBoxBy(&move, q.start, worldMin, worldMax);
        int n = gatherSphereCandidatesBy(list, q.start, 500 + move.length());
        return volume->moveSphereBy(500, q.start, move, 500, 0, &end, &slide, slideDirection, list, n);
    }

    int checkLineBy(const LineQuery& q)
    {
        CollisionCandidate list[DOORS];
        Vec3 hit;
        int n = gatherLineCandidatesBy(list, q.from, q.to);
        return volume->intersectLineBy(q.from, q.to, &hit, list, n) != nullptr;
    }
};

// Actors walking on the ground with gravity, some of them into the doors,
// bullets flying level or a little down, some through the doors, and a
// camera behind one of the actors.
struct FrameQueries {
    SphereQuery actors[ACTORS];
    LineQuery bullets[BULLETS];
    SphereQuery camera;
    LineQuery cameraLine;

    FrameQueries()
    {
        std::mt19937 random(5);
        std::uniform_real_distribution<float> place(-95000, 95000), turn(0, 6.2831853f), speed(20, 80);
        for (SphereQuery& a : actors) {
            float x = place(random), z = place(random), angle = turn(random), v = speed(random);
            a.start = {x, groundHeightAt(x, z) + 500, z};
            a.move = {v * cosf(angle), -30, v * sinf(angle)};
        }
        for (LineQuery& b : bullets) {
            float x = place(random), z = place(random), angle = turn(random);
            b.from = {x, groundHeightAt(x, z) + 900, z};
            b.to = b.from + Vec3{3000 * cosf(angle), -400, 3000 * sinf(angle)};
        }
        for (int i = 0; i < NEAR_DOORS; i++) {
            Vec3 door = Zone::objectPositionOf(i % DOORS);
            actors[i].start = {door.x - 1450, door.y, door.z};
            actors[i].move = {60, -30, 0};
            bullets[i] = {{door.x - 3000, door.y + 600, door.z + 100}, {door.x + 3000, door.y + 500, door.z}};
        }
        const Vec3& eye = actors[NEAR_DOORS].start;
        camera = {eye, {-1200, 800, -600}};
        cameraLine = {eye, eye + camera.move};
    }
};

static int runFrame(Zone& zone, const FrameQueries& q)
{
    int touched = 0;
    for (const SphereQuery& a : q.actors)
        touched += zone.moveSphereBy(a, nullptr);
    for (const LineQuery& b : q.bullets)
        touched += zone.checkLineBy(b);
    touched += zone.moveSphereBy(q.camera, &unitVectorY);
    touched += zone.checkLineBy(q.cameraLine);
    return touched;
}

static const PoolSizes stagePools = {40000, 160000, 10000};
static const PoolSizes largePools = {140000, 900000, 60000};

static void reportPools(benchmark::State& state, const CollisionVolume& v)
{
    state.counters["planes"] = v.planePool.used;
    state.counters["nodes"] = v.nodePool.used;
    state.counters["blocks"] = v.blockPool.used;
}

// 64 x 64 cells: about the largest square layer of this relief that the
// Stage's pools hold (its 10,000 blocks run out first); 255 x 255, the
// largest a zone file allows, needs pools of its own.
static PoolSizes poolsFor(int cells)
{
    return cells > 64 ? largePools : stagePools;
}

static void BM_CollisionFrame(benchmark::State& state)
{
    int cells = (int)state.range(0);
    Zone zone(cells, poolsFor(cells));
    FrameQueries queries;
    int touched = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(touched = runFrame(zone, queries));
    state.counters["touched"] = touched;
    reportPools(state, *zone.volume);
}
BENCHMARK(BM_CollisionFrame)->Arg(64)->Arg(255)->Unit(benchmark::kMicrosecond);

static void BM_CollisionBuild(benchmark::State& state)
{
    int cells = (int)state.range(0);
    Zone zone(cells, poolsFor(cells));
    for (auto _ : state)
        zone.build();
    reportPools(state, *zone.volume);
}
BENCHMARK(BM_CollisionBuild)->Arg(64)->Arg(255)->Unit(benchmark::kMillisecond);

// The same frame of queries on each sample zone as loaded by the loading
// steps, through the Stage: its layers, floor and objects, with the objects'
// candidates as the Stage gathers them.
struct SampleZoneQueries {
    SphereQuery actors[ACTORS];
    LineQuery bullets[BULLETS];
    SphereQuery camera;
    LineQuery cameraLine;

    explicit SampleZoneQueries(Stage& stage)
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> place(-15000, 15000), turn(0, 6.2831853f), speed(20, 80);
        for (SphereQuery& a : actors) {
            float angle = turn(random), v = speed(random);
            a.start = groundBelow(stage, place(random), place(random)) + Vec3{0, 510, 0};
            a.move = {v * cosf(angle), -30, v * sinf(angle)};
        }
        for (LineQuery& b : bullets) {
            float angle = turn(random);
            b.from = groundBelow(stage, place(random), place(random)) + Vec3{0, 900, 0};
            b.to = b.from + Vec3{3000 * cosf(angle), -1200, 3000 * sinf(angle)};
        }
        Vec3 eye = groundBelow(stage, 0, -8000) + Vec3{0, 700, 0};
        camera = {eye, {-1200, 800, -600}};
        cameraLine = {eye, eye + camera.move};
    }

    // Under the ceilings, which face down and let a line from above pass.
    static Vec3 groundBelow(Stage& stage, float x, float z)
    {
        Vec3 hit = {x, 0, z};
        stage.checkLineBy({x, 2500, z}, {x, -5000, z}, &hit);
        return hit;
    }
};

static int runStageFrame(Stage& stage, const SampleZoneQueries& q)
{
    Vec3 end, slide, hit;
    int touched = 0;
    for (const SphereQuery& a : q.actors)
        touched += stage.moveSphereBy(500, a.start, a.move, 500, 0, &end, &slide, nullptr);
    for (const LineQuery& b : q.bullets)
        touched += stage.checkLineBy(b.from, b.to, &hit) != nullptr;
    touched += stage.moveSphereBy(500, q.camera.start, q.camera.move, 500, 0, &end, &slide, &unitVectorY);
    touched += stage.checkLineBy(q.cameraLine.from, q.cameraLine.to, &hit) != nullptr;
    return touched;
}

static void BM_SampleZoneCollisionFrame(benchmark::State& state)
{
    WorldHarness& world = *sampleWorld().world;
    const char* name = sampleZoneNames[state.range(0)];
    world.loadZone(name);
    Stage& stage = *world.stage;
    SampleZoneQueries queries(stage);
    int touched = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(touched = runStageFrame(stage, queries));
    state.counters["touched"] = touched;
    reportPools(state, stage.collisionVolume);
    state.SetLabel(name);
}
BENCHMARK(BM_SampleZoneCollisionFrame)->DenseRange(0, SAMPLE_ZONE_COUNT - 1)->Unit(benchmark::kMicrosecond);
