#include "tools/writers/sample_zones.h"


#include "foundation/math/angle.h"
#include "tools/writers/data_writer.h"
#include "tools/writers/hud_cells.h"
#include "tools/writers/mission_text_writer.h"
#include "tools/writers/sample_textures.h"
#include "tools/writers/shape_writer.h"
#include "tools/writers/skeleton_writer.h"
#include "tools/writers/sound_synth.h"
#include "tools/writers/wave_writer.h"
#include "world/zone_object.h"

#include <cmath>
#include <cstring>

const char* const sampleZoneNames[SAMPLE_ZONE_COUNT] = {"Arena", "Canyon", "Harbor", "Fortress"};

// Background kinds and ground layers of each zone: sphere, sky, side, floor.
struct ZoneLook {
    int sphere, sky, side, floor;
    int fog;
    std::vector<int> layerKinds;
};

static const ZoneLook zoneLooks[SAMPLE_ZONE_COUNT] = {
    {2, 0, 0, 0, 0, {GROUND_FLOOR}},
    {1, 2, 0, 0, 1, {GROUND_FLOOR, GROUND_CEILING, GROUND_UNLIT}},
    {0, 1, 1, 2, 0, {GROUND_FLOOR}},
    {0, 0, 2, 1, 1, {GROUND_FLOOR, GROUND_CEILING}},
};

// Cells of 3,000 make layers wide enough that the ground reaches the
// rendering distance from anywhere in the playing area.
enum { LAYER_CELLS = 32, LAYER_CELL_SIZE = 3000, CEILING_ROWS = 8, DOOR_PERIOD = 1000 };

static ObjectInfo object(const char* shape, int flags, Vec3 position)
{
    ObjectInfo info = {};
    snprintf(info.name, sizeof(info.name), "%s", shape);
    info.flags = flags;
    info.position = position;
    info.rotation = {0, 0, 0, 1};
    return info;
}

// Boxes and a tower, a door that opens when a machine comes near, a gate on
// a timer, a glowing lamp, an invisible wall and a hatch.
static std::vector<ObjectInfo> zoneObjects(float spread)
{
    ObjectInfo door = object("BOX", OBJECT_OPENS_NEAR, {0, 50, 6000 * spread});
    door.range = 30;
    door.period = DOOR_PERIOD;
    strcpy(door.animation, "Door");
    ObjectInfo gate = object("BOX", OBJECT_OPENS_TIMED, {-6000 * spread, 50, 0});
    gate.range = 1;
    gate.period = 2 * DOOR_PERIOD;
    strcpy(gate.animation, "Door");
    ObjectInfo lamp = object("QUAD", OBJECT_GLOW | OBJECT_NO_COLLISION, {3000, 400, 3000});
    lamp.glowSize = 200;
    lamp.glowColor = {255, 220, 120, 255};
    const float turn = 0.38268343f; // a quarter turn about y, halved: 45 degrees
    ObjectInfo tower = object("TOWER", 0, {-3000 * spread, 0, -3000 * spread});
    tower.rotation = {0, turn, 0, 0.92387953f};
    // A hatch beside the machines' path that they pass through in less time
    // than its opening run takes, so that it closes behind them.
    ObjectInfo hatch = object("BOX", OBJECT_OPENS_NEAR | OBJECT_NO_COLLISION, {0, 50, 3000});
    hatch.range = 12;
    hatch.period = DOOR_PERIOD;
    strcpy(hatch.animation, "Door");
    return {object("BOX", 0, {2000 * spread, 50, 0}), object("BOX", 0, {2000 * spread, 150, 0}), tower, door, gate,
            lamp, object("BOX", OBJECT_UNLIT_HIDDEN, {0, 50, -4000 * spread}), hatch};
}

static PlayInfo play(int kind, Vec3 position, float angle1, float angle2)
{
    PlayInfo info = {};
    info.kind = kind;
    info.position = position;
    info.angle1 = angle1;
    info.angle2 = angle2;
    return info;
}

static PlayInfo item(int type, int link, int value, Vec3 position)
{
    PlayInfo info = play(PLAY_INFO_ITEM_POINT, position, 0, 45);
    info.itemType = type;
    info.link = link;
    info.value = value;
    return info;
}

// One single-player start, sixteen multiplayer starts on a ring, an item
// point of every kind and three warp pairs.
static std::vector<PlayInfo> zonePlayInfo()
{
    std::vector<PlayInfo> infos = {play(PLAY_INFO_SINGLE_START, {0, 0, -8000}, 0, 0)};
    for (int i = 0; i < 16; i++) {
        float angle = (float)i * 6.2831853f / 16;
        infos.push_back(play(PLAY_INFO_MULTI_START, {9000 * sinf(angle), 0, 9000 * cosf(angle)}, -5, i * 22.5f));
    }
    int point = 0;
    for (int type : {0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19})
        infos.push_back(item(type, -1, 0, {-7000.0f + 900 * point++, 0, 4000}));
    for (int pair = 0; pair < 3; pair++) {
        int first = point;
        infos.push_back(item(24 + pair, first + 1, 0, {-5000.0f + 2000 * pair, 0, -5000}));
        infos.push_back(item(34 + pair, first, 10 * pair, {-5000.0f + 2000 * pair, 0, 7000}));
        point += 2;
    }
    return infos;
}

static WayPoint wayPoint(Vec3 position, int commands)
{
    return {position, commands, nullptr};
}

static Trigger trigger(int wayPoints, int conditions, float time, float radius)
{
    return {wayPoints, nullptr, 1, conditions, time, radius, 0};
}

// Trigger 0 fires on the clock: two machines spawn and set off along the
// path of trigger 2, the alarm sounds, the invisible wall goes and command
// warns of them. Trigger 1 fires when the player comes near: the cut-scene
// plays over the world, the wall comes back, the door opens and the scout
// reports. Trigger 2 only holds the path.
static void zoneMission(ZoneSource& zone)
{
    ActorCommand alarm = makeCommand(29, {});
    setCommandText(alarm, 4, "Alarm");
    ActorCommand intro = makeCommand(27, {});
    setCommandText(intro, 4, "Intro");
    intro.parameters[8] = 2;
    ActorCommand open = makeCommand(28, {3});
    setCommandText(open, 8, "Door");
    float period = 1.0f;
    memcpy(&open.parameters[9], &period, sizeof(period));
    open.parameters[10] = 1;
    zone.commands = {makeCommand(15, {1}), makeCommand(15, {2}), makeCommand(23, {1, 2, 0}),
                     makeCommand(23, {2, 2, 0}), alarm, makeCommand(31, {6}), makeCommand(26, {0, 0, 3}),
                     intro, makeCommand(30, {6}), open, makeCommand(26, {1, 1, 5})};
    zone.wayPoints = {wayPoint({0, 0, 0}, 7), wayPoint({0, 0, 8000}, 4), wayPoint({-4000, 0, 4000}, 0),
                      wayPoint({4000, 0, 4000}, 0), wayPoint({0, 0, -4000}, 0)};
    zone.triggers = {trigger(1, TRIGGER_ON_TIME, 5, 0), trigger(1, TRIGGER_ON_PROXIMITY, 0, 20),
                     trigger(3, 0, 0, 0)};
    zone.triggers[2].enabled = 0;
}

MissionTextsSource sampleMissionTexts(int language)
{
    if (language == 1)
        return {{{0, "사령부"}, {1, "정찰병"}},
                {{0, {"적 기계 두 대가 접근하고 있다.", "파괴될 때까지 중앙을 지켜라."}},
                 {1, {"신호기에 도착했다.", "뒤쪽의 벽이 다시 섰다."}}}};
    return {{{0, "Command"}, {1, "Scout"}},
            {{0, {"Two hostile machines are closing in.", "Hold the centre until they are destroyed."}},
             {1, {"You have reached the beacon.", "The wall behind you stands again."}}}};
}

static ActorTypeInfo actorType(const char* name, int character, int team)
{
    ActorTypeInfo info = {};
    info.character = character;
    snprintf(info.name, sizeof(info.name), "%s", name);
    info.team = team;
    for (int32_t& item : info.itemIndex)
        item = -1;
    info.itemIndex[0] = 0;
    return info;
}

static ActorSpawnInfo spawn(int type, Vec3 position, float heading)
{
    ActorSpawnInfo info = {};
    info.type = type;
    info.position = position;
    info.heading = heading;
    info.armor = 100;
    info.shield = 50;
    info.speed = 60;
    info.turnRate = 90;
    info.radarRange = 300;
    info.aimError = 3;
    info.strafeRange = 10;
    info.heightRange = 2;
    info.strafeInterval = 2;
    info.heightInterval = 3;
    info.keepDistance = 2000;
    info.firePause = 1.5f;
    info.fireBurst = 0.5f;
    return info;
}

static void zoneActors(ZoneSource& zone)
{
    // The computer machines fight together, against either sample design's team.
    zone.typeInfos = {actorType("", 0, -1), actorType("Raider", 3, 3), actorType("Guard", 0, 3)};
    zone.spawns = {spawn(0, {0, 0, 0}, 0), spawn(1, {-4000, 0, 4000}, 900), spawn(2, {4000, 0, 4000}, 2700)};
}

static ZoneSourceLayer layer(int kind, int index)
{
    ZoneSourceLayer source;
    GroundLayer& l = source.layer;
    l = GroundLayer{};
    l.kind = kind;
    float half = LAYER_CELLS * LAYER_CELL_SIZE / 2.0f;
    l.origin = {-half, kind == GROUND_CEILING ? 3000.0f : kind == GROUND_UNLIT ? -500.0f : 0.0f, -half};
    l.rows = l.columns = LAYER_CELLS;
    l.cellSize = LAYER_CELL_SIZE;
    l.heightScale = 4;
    l.textureSize = 4000;
    l.edgeFlag = kind == GROUND_FLOOR;
    for (PackedColor& c : l.edgeColors)
        c = {90, 110, 80, 255};
    // The floor has a hole near its middle; the others are flat. The
    // ceiling is an overhang along the far -z side, holes beyond it, so that
    // the sky shows over the rest of the zone.
    std::vector<std::pair<int, int>> holes;
    if (kind == GROUND_FLOOR)
        holes = {{LAYER_CELLS / 2 + 3, LAYER_CELLS / 2 + 3}};
    if (kind == GROUND_CEILING)
        for (int row = CEILING_ROWS + 1; row <= LAYER_CELLS; row++)
            for (int column = 0; column <= LAYER_CELLS; column++)
                holes.push_back({row, column});
    source.map = makeGroundMap((uint8_t)(10 * index), holes);
    if (kind == GROUND_FLOOR)
        for (int row = 0; row <= LAYER_CELLS; row++)
            for (int column = 0; column <= LAYER_CELLS; column++) {
                uint8_t* pixel = &source.map[row * GROUND_MAP_ROW_BYTES + column * 3];
                if (pixel[0] == pixel[1])
                    pixel[0] = pixel[1] = pixel[2] = (uint8_t)(((row + column) % 8) * 6);
            }
    return source;
}

static void zoneGround(ZoneSource& zone, int index)
{
    const ZoneLook& look = zoneLooks[index];
    ZoneGroundLook& g = zone.look;
    snprintf(g.textureFolder, sizeof(g.textureFolder), "%s", sampleZoneNames[index]);
    g.renderingDistance = 30000;
    g.clearColorFlag = 1;
    const float clear[4] = {0.3f, 0.4f, 0.55f, 1};
    memcpy(g.clearColor, clear, sizeof(clear));
    g.fogFlag = look.fog;
    const float fog[4] = {0.6f, 0.6f, 0.65f, 1};
    memcpy(g.fogColor, fog, sizeof(fog));
    g.fogStart = 8000;
    g.fogEnd = 30000;
    g.fogDensity = 0.5f;
    g.sphereKind = look.sphere;
    g.skyKind = look.sky;
    g.sideKind = look.side;
    g.floorKind = look.floor;
    zone.light.addAmbientFactorBy({70, 70, 80, 255});
    Vec3 sun = {-0.5f, -1, -0.3f};
    sun.normalize();
    zone.light.addDirectionalFactorBy({230, 225, 210, 255}, sun);
    zone.area.worldMin = zone.area.moveMin = {-100000, -100000, -100000};
    zone.area.worldMax = zone.area.moveMax = {100000, 100000, 100000};
    zone.area.moveMin.y = -1000;
    zone.area.areaLimitValue = 1;
    for (size_t i = 0; i < look.layerKinds.size(); i++)
        zone.layers.push_back(layer(look.layerKinds[i], (int)i));
}

ZoneSource makeSampleZone(int index)
{
    ZoneSource zone;
    zone.objects = zoneObjects(1.0f + 0.25f * index);
    zone.playInfos = zonePlayInfo();
    zoneMission(zone);
    zoneActors(zone);
    zoneGround(zone, index);
    return zone;
}

std::vector<std::string> zoneTextureNames(const ZoneSource& zone)
{
    const ZoneGroundLook& g = zone.look;
    std::string folder = std::string(g.textureFolder) + "\\";
    std::vector<std::string> names;
    if (g.sphereKind == 2)
        names.push_back(folder + "SphereFloor");
    if (g.sphereKind == 1 || g.sphereKind == 2)
        for (const char* face : {"SphereCeiling", "SphereEast", "SphereSouth", "SphereWest", "SphereNorth"})
            names.push_back(folder + face);
    if (g.skyKind == 2)
        names.push_back(folder + "SkyInnerLayer");
    if (g.skyKind == 1 || g.skyKind == 2)
        names.push_back(folder + "SkyOuterLayer");
    for (int i = 1; i <= 6 && (g.sideKind == 1 || g.sideKind == 2); i++)
        names.push_back(folder + "SideLayer" + std::to_string(i));
    char frame[16];
    for (int i = 1; i <= 16 && (g.floorKind == 1 || g.floorKind == 2); i++) {
        snprintf(frame, sizeof(frame), "FloorAni%02d", i);
        names.push_back(folder + frame);
    }
    for (size_t i = 0; i < zone.layers.size(); i++)
        names.push_back(folder + "Ground" + std::to_string(i) + "Map");
    return names;
}

static const char* const effectShapeNames[] = {"Effect\\Shell-Fire",  "Effect\\Shell-Bullet",
                                               "Effect\\Rail-Fire",   "Effect\\Blade-Fire",
                                               "Effect\\Rail-Bullet", "Effect\\Lightning-Bullet",
                                               "Effect\\Missile-Bullet", "Effect\\Homing-Bullet"};

// Flashes are flat sprites, projectiles small boxes, each on an effect texture.
std::vector<PackItem> makeEffectShapes()
{
    std::vector<PackItem> shapes;
    for (int i = 0; i < 8; i++) {
        char texture[16];
        snprintf(texture, sizeof(texture), "Texture\\%02d", i);
        bool flash = strstr(effectShapeNames[i], "Fire") != nullptr;
        shapes.push_back({effectShapeNames[i], encodeShp(flash ? makeQuadShape(40, texture)
                                                              : makeBoxShape(10, texture))});
    }
    return shapes;
}

// A picture per texture name, its colour taken from the name so that
// neighbouring faces differ.
static bool addZoneTexture(const std::string& name, int seed)
{
    uint8_t one[3] = {(uint8_t)(60 + seed * 37 % 160), (uint8_t)(80 + seed * 53 % 150), (uint8_t)(90 + seed * 29 % 140)};
    uint8_t two[3] = {(uint8_t)(one[0] / 2), (uint8_t)(one[1] / 2), (uint8_t)(one[2] / 2)};
    return addSampleTexture(name, 64, 64, drawChecker(64, 64, 8 + seed % 3 * 8, one, two));
}

// Soft round clouds with clear sky between them: the grey levels of an
// "_ALPHA" companion are the inner sky layer's opacity.
static std::vector<unsigned char> drawCloudMask()
{
    enum { SIZE = 64 };
    std::vector<unsigned char> rgba(SIZE * SIZE * 4);
    for (int y = 0; y < SIZE; y++)
        for (int x = 0; x < SIZE; x++) {
            float cloud = sinf((x + 0.5f) * 6.2831853f / 32) * sinf((y + 0.5f) * 6.2831853f / 32);
            unsigned char* p = &rgba[(y * SIZE + x) * 4];
            p[0] = p[1] = p[2] = (uint8_t)(cloud > 0 ? cloud * 255 : 0);
            p[3] = 255;
        }
    return rgba;
}

// The effect textures, drawn in the cells the effects cut from them: [0]
// an 8 x 8 sheet of puffs and flashes with one glow over its last 2 x 2
// cells and 16 small rising puffs in the bottom half of the first half of
// its last row, [2] 4 x 4 explosion frames that grow, [4] eight bands
// bright along their middle for the beams, [5] a row of 8 flame cells per
// booster kind; the others one picture each, [8] the dark surface mark and
// [9] a beam that fades across its width.
enum { EFFECT_TEXTURE_SIZE = 64 };

// The cell of the sheet a pixel lies in: its size and the pixel's offset
// from the cell's centre.
struct SheetCell {
    float size, dx, dy;
    int frame;
};

static SheetCell sheetCellOf(int index, int x, int y)
{
    const int size = EFFECT_TEXTURE_SIZE;
    int cells = index == 0 || index == 4 || index == 5 ? 8 : index == 2 ? 4 : 1;
    int cell = size / cells;
    if (index == 0 && x >= size * 3 / 4 && y >= size * 3 / 4)
        cell = size / 4;
    else if (index == 0 && x < size / 2 && y >= size * 15 / 16)
        cell = size / 16;
    return {(float)cell, (float)(x % cell) + 0.5f - cell / 2.0f, (float)(y % cell) + 0.5f - cell / 2.0f,
            (y / cell) * cells + x / cell};
}

static std::vector<unsigned char> drawEffectTexture(int index)
{
    const int size = EFFECT_TEXTURE_SIZE;
    std::vector<unsigned char> rgba(size * size * 4);
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            SheetCell c = sheetCellOf(index, x, y);
            float radius = c.size / 2.0f * (index == 2 ? 0.4f + 0.6f * c.frame / 15 : 1.0f);
            bool band = index == 4 || index == 9;
            float fall = band ? 1 - fabsf(c.dy) / radius : 1 - sqrtf(c.dx * c.dx + c.dy * c.dy) / radius;
            unsigned char* p = &rgba[(y * size + x) * 4];
            bool mark = index == 8;
            p[0] = mark ? 40 : 255;
            p[1] = mark ? 35 : (uint8_t)(index == 5 ? 80 + (y * 8 / size) * 20 : 120 + index * 12);
            p[2] = mark ? 30 : (uint8_t)(index * 25);
            p[3] = (uint8_t)(fall > 0 ? fall * 255 : 0);
        }
    return rgba;
}

// A HUD texture: the effect picture spread over the atlas, the HUD's cells
// painted over it.
static std::vector<unsigned char> drawHudTexture(int index)
{
    const int size = HUD_TEXTURE_SIZE, scale = (int)HUD_TEXTURE_SIZE / (int)EFFECT_TEXTURE_SIZE;
    std::vector<unsigned char> effect = drawEffectTexture(index), rgba((size_t)size * size * 4);
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++)
            for (int c = 0; c < 4; c++)
                rgba[((size_t)y * size + x) * 4 + c] =
                    effect[((size_t)(y / scale) * EFFECT_TEXTURE_SIZE + x / scale) * 4 + c];
    paintHudCellsBy(index, rgba);
    return rgba;
}

static SkeletonSource doorSkeleton()
{
    SkeletonSource s;
    s.duration = DOOR_PERIOD;
    SkeletonSourceNode node = {"DOOR", -1, {0, 0, 0}, {0, 1, 0, 0}, {}, {}};
    PositionKey closed = {}, open = {};
    open.time = DOOR_PERIOD;
    open.position = {0, 300, 0};
    node.positionKeys = {closed, open};
    s.nodes = {node};
    linkSkeletonKeys(s);
    return s;
}

static bool writeZoneFiles(int index, const ZoneSource& zone)
{
    std::string name = sampleZoneNames[index];
    std::string upper = name;
    for (char& c : upper)
        c = (char)toupper((unsigned char)c);
    addSamplePackItem("Data\\Skeleton.dat", "Stage\\" + upper + "\\Door", encodeSke(doorSkeleton()));
    SynthRecipe alarm = {SYNTH_SQUARE, 880, 660, 0.6f, 0.5f, 0.01f, 0.3f, (uint32_t)index + 1};
    if (!writeWaveFile(name + "\\Sound\\Alarm.wav", synthesizeSound(alarm), 1, SYNTH_RATE, 16))
        return false;
    MissionTextsSource korean;
    if (!convertMissionTextsToKsx1001(sampleMissionTexts(1), korean))
        return false;
    std::string english = encodeMissionTexts(sampleMissionTexts(2)), kor = encodeMissionTexts(korean);
    if (!writeDataFile("Map\\" + name + "-messages-eng.txt", english.data(), english.size()) ||
        !writeDataFile("Map\\" + name + "-messages-kor.txt", kor.data(), kor.size()))
        return false;
    std::vector<uint8_t> bytes = encodeZoneFile(zone);
    return writeDataFile("Map\\" + name + ".bfd", bytes.data(), bytes.size());
}

bool writeSampleZones()
{
    for (int i = 0; i < 10; i++) {
        char name[16];
        snprintf(name, sizeof(name), "Texture\\%02d", i);
        int size = isHudTexture(i) ? (int)HUD_TEXTURE_SIZE : (int)EFFECT_TEXTURE_SIZE;
        std::vector<unsigned char> picture = isHudTexture(i) ? drawHudTexture(i) : drawEffectTexture(i);
        if (!addSampleTextureWithAlpha(name, size, size, picture))
            return false;
    }
    for (PackItem& shape : makeEffectShapes())
        addSamplePackItem("Data\\Shape.dat", shape.name, std::move(shape.bytes));
    for (int i = 0; i < SAMPLE_ZONE_COUNT; i++) {
        ZoneSource zone = makeSampleZone(i);
        int seed = 0;
        for (const std::string& texture : zoneTextureNames(zone))
            if (!addZoneTexture(texture, i * 40 + seed++))
                return false;
        std::string clouds = std::string(zone.look.textureFolder) + "\\SkyInnerLayer_ALPHA";
        if (zone.look.skyKind == 2 && !addSampleTexture(clouds, 64, 64, drawCloudMask()))
            return false;
        if (!writeZoneFiles(i, zone))
            return false;
    }
    return true;
}
