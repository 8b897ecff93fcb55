/*
 * Turns a cut-scene description held in memory into the byte image of its file, and builds the
 * simple box and quad meshes that can go into one. encodeSceneFile runs the section writers over a
 * single ByteWriter and notes the size reached before each of them, which gives the section
 * offsets. Sections open with a count where their length varies, and several put fixed-size
 * records first and the data those records announce after them. The order of the calls and loops
 * is therefore the file format itself. Slots without a source value are zeroed to keep each record
 * at its full length.
 */
#include "tools/writers/scene_file_writer.h"

#include "foundation/platform/byte_io.h"
#include "tools/writers/data_writer.h"

// Writes exactly `count` floats whatever the array holds: {1, 2} with a count of 3 gives 1, 2, 0.
// The data behind it thus stays at the offset that the vertex count implies.
static void floatsTo(ByteWriter& out, const std::vector<float>& values, size_t count)
{
    for (size_t i = 0; i < count; i++)
        out.f32(i < values.size() ? values[i] : 0.0f);
}

static void writeTextures(ByteWriter& out, const SceneFileSource& scene)
{
    out.i32((int32_t)scene.textures.size());
    for (const SceneTextureSource& t : scene.textures) {
        out.i32(t.id);
        out.i32(0);
        out.text(t.name.c_str(), 264);
        // Completes a record of 300 bytes: 4 + 4 + 264 + 28.
        out.zeros(24 + 4);
    }
}

// Three passes over the meshes: 136-byte records, 68-byte size records, then the vertex and face
// data. Nothing but its position ties a mesh's entries together, so the passes must keep the same
// order and cannot be merged.
static void writeMeshes(ByteWriter& out, const SceneFileSource& scene)
{
    out.i32((int32_t)scene.meshes.size());
    for (const SceneMeshSource& m : scene.meshes) {
        out.zeros(60);
        out.i32(m.id);
        out.zeros(4);
        out.i32(m.partCount);
        // 72 bytes are written by now (60 + 4 + 4 + 4); the rest fills the record to 136.
        out.zeros(136 - 72);
    }
    for (const SceneMeshSource& m : scene.meshes) {
        out.i32((int32_t)(m.positions.size() / 3));
        out.i32(m.components);
        out.zeros(32);
        // The division drops an unfinished face: 7 indices count as 2 faces, and the loop in the
        // last pass then writes only the first 6.
        out.i32((int32_t)(m.faces.size() / 3));
        out.zeros(20);
        out.i32(m.faceFlags);
    }
    for (const SceneMeshSource& m : scene.meshes) {
        size_t vertices = m.positions.size() / 3, faces = m.faces.size() / 3;
        floatsTo(out, m.positions, vertices * 3);
        floatsTo(out, m.normals, vertices * 3);
        floatsTo(out, m.texCoords, vertices * 2);
        floatsTo(out, m.colours, vertices * 4);
        for (size_t i = 0; i < faces * 3; i++)
            out.i32(m.faces[i]);
        // Twelve zero bytes per face, placed after all the indices of the mesh and not between
        // them.
        out.zeros(faces * 12);
    }
}

static void writeNodes(ByteWriter& out, const SceneFileSource& scene)
{
    out.i32((int32_t)scene.nodes.size());
    for (const SceneNodeSource& n : scene.nodes) {
        out.i32(n.id);
        out.i32(n.visible);
        out.zeros(28);
        // An identity matrix: of the 16 values the diagonal ones are 0, 5, 10 and 15, the
        // multiples of 5.
        for (int i = 0; i < 16; i++)
            out.f32(i % 5 == 0 ? 1.0f : 0.0f);
        out.zeros(176 - 100);
    }
    // The mesh ids follow as a list of their own without a count; its length is the node count
    // written above.
    for (const SceneNodeSource& n : scene.nodes)
        out.i32(n.meshId);
}

static void writeLights(ByteWriter& out, const SceneFileSource& scene)
{
    out.i32((int32_t)scene.lights.size());
    for (const SceneLightSource& l : scene.lights) {
        out.i32(l.kind);
        out.i32(l.id);
        for (float v : l.position)
            out.f32(v);
        for (float v : l.colour)
            out.f32(v);
        out.u16(l.cutOff);
        // Pads the 2-byte cut-off to 4 bytes, so that the direction starts on a multiple of 4
        // within the 52-byte record.
        out.zeros(2);
        for (float v : l.direction)
            out.f32(v);
        out.zeros(4);
    }
}

static void writeVector(ByteWriter& out, const float v[3])
{
    out.f32(v[0]);
    out.f32(v[1]);
    out.f32(v[2]);
}

// Writes the track records, then one 32-byte record per object with its key counts, then the keys
// themselves, then the object properties. The counts must come first, since nothing in the key
// data marks where one object's keys end. `layout` must not be null here; encodeSceneFile sees to
// that.
static void writeTracks(ByteWriter& out, const SceneFileSource& scene, SceneFileLayout* layout)
{
    out.i32((int32_t)scene.tracks.size());
    out.zeros(scene.tracks.size() * 36);
    for (const SceneTrackSource& t : scene.tracks) {
        out.i32((int32_t)t.objects.size());
        out.i32(t.lastFrame);
        out.zeros(8);
    }
    for (const SceneTrackSource& t : scene.tracks) {
        for (const SceneObjectSource& o : t.objects) {
            out.i32(o.parent);
            out.zeros(4);
            out.i32((int32_t)o.positionKeys.size());
            out.i32((int32_t)o.rotationKeys.size());
            out.i32(o.thirdKeyCount);
            out.zeros(12);
        }
    }
    for (const SceneTrackSource& t : scene.tracks) {
        for (const SceneObjectSource& o : t.objects) {
            for (const ScenePositionKeySource& k : o.positionKeys) {
                out.i32(k.frame);
                out.zeros(4);
                out.f32(k.x);
                out.f32(k.y);
                out.f32(k.z);
            }
            for (const SceneRotationKeySource& k : o.rotationKeys) {
                out.i32(k.frame);
                out.zeros(4);
                out.f32(k.angle);
                out.f32(k.x);
                out.f32(k.y);
                out.f32(k.z);
            }
            // For the third kind of key the source has only a count, so the keys are blank records
            // of 20 bytes: a count of 3 gives 60 zero bytes.
            out.zeros((size_t)o.thirdKeyCount * 20);
        }
    }
    // The start of the properties depends on all the key counts before it, so it can only be noted
    // here, in the middle of the section.
    layout->trackObjects = out.size();
    // Within a track the properties are stored by column: all kinds, all base positions, all start
    // positions, all rotations, then the ids.
    for (const SceneTrackSource& t : scene.tracks) {
        for (const SceneObjectSource& o : t.objects)
            out.i32(o.kind);
        for (const SceneObjectSource& o : t.objects)
            writeVector(out, o.basePosition);
        for (const SceneObjectSource& o : t.objects)
            writeVector(out, o.startPosition);
        for (const SceneObjectSource& o : t.objects) {
            writeVector(out, o.baseRotation);
            out.f32(o.baseRotation[3]);
        }
        // Objects outside kinds 0 to 7 leave no gap in the id column: kinds 1, 9, 2 give two ids,
        // for the first and third object. The kinds must be known before this column can be read.
        for (const SceneObjectSource& o : t.objects)
            if (o.kind >= 0 && o.kind <= 7)
                out.i32(o.id);
    }
}

static void writeSettings(ByteWriter& out, const SceneFileSource& scene)
{
    out.f32(scene.frameCount);
    out.i32(scene.frameTime);
    for (float v : scene.colours)
        out.f32(v);
    out.i32(scene.lighting);
    out.f32(scene.fieldOfView);
    out.zeros(4 + 12 + 4);
}

static void writeCaptions(ByteWriter& out, const SceneFileSource& scene)
{
    out.i32((int32_t)scene.captions.size());
    for (const SceneCaptionSource& c : scene.captions) {
        out.f32(c.startFrame);
        out.f32(c.endFrame);
        out.text(c.line1.c_str(), 256);
        out.text(c.line2.c_str(), 256);
        out.zeros(4);
    }
}

static void writeSoundCues(ByteWriter& out, const SceneFileSource& scene)
{
    out.i32((int32_t)scene.soundCues.size());
    for (const SceneSoundCueSource& c : scene.soundCues) {
        out.f32(c.startFrame);
        out.f32(c.endFrame);
        out.text(c.wave.c_str(), 256);
        out.zeros(4);
    }
}

std::vector<uint8_t> encodeSceneFile(const SceneFileSource& scene, SceneFileLayout* layout)
{
    SceneFileLayout local;
    // Gives the offsets somewhere to go when the caller does not want them, so the code below
    // needs no null checks.
    if (!layout)
        layout = &local;
    ByteWriter out;
    out.text("scrpit.0.8.alpha", 20);
    layout->textures = out.size();
    writeTextures(out, scene);
    layout->meshes = out.size();
    writeMeshes(out, scene);
    layout->meshTextures = out.size();
    // One texture id per mesh without a count; the list is as long as the mesh count of the
    // section before.
    for (const SceneMeshSource& m : scene.meshes)
        out.i32(m.textureId);
    layout->nodes = out.size();
    writeNodes(out, scene);
    layout->lights = out.size();
    writeLights(out, scene);
    layout->tracks = out.size();
    writeTracks(out, scene, layout);
    layout->settings = out.size();
    writeSettings(out, scene);
    layout->captions = out.size();
    writeCaptions(out, scene);
    layout->soundCues = out.size();
    writeSoundCues(out, scene);
    return out.data;
}

bool writeSceneFile(const std::string& name, const SceneFileSource& scene)
{
    std::vector<uint8_t> bytes = encodeSceneFile(scene);
    return writeDataFile(name, bytes.data(), bytes.size());
}

// Appends to all four vertex arrays at once, which keeps them the same length and lets one index
// address the same vertex in each.
static void addVertex(SceneMeshSource& m, const float p[3], const float n[3], float u, float v, const float rgba[4])
{
    m.positions.insert(m.positions.end(), p, p + 3);
    m.normals.insert(m.normals.end(), n, n + 3);
    m.texCoords.push_back(u);
    m.texCoords.push_back(v);
    m.colours.insert(m.colours.end(), rgba, rgba + 4);
}

// Four corners counter-clockwise seen from outside: two faces.
static void addSide(SceneMeshSource& m, const float corners[4][3], const float normal[3], const float rgba[4])
{
    static const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Must be taken before the corners are added. For the second side of a box it is 4, and the
    // faces become 4, 5, 6 and 4, 6, 7.
    int32_t first = (int32_t)(m.positions.size() / 3);
    for (int i = 0; i < 4; i++)
        addVertex(m, corners[i], normal, uv[i][0], uv[i][1], rgba);
    const int32_t faces[6] = {first, first + 1, first + 2, first, first + 2, first + 3};
    m.faces.insert(m.faces.end(), faces, faces + 6);
}

// Corners are not shared between sides, because each side needs its own normal: 24 vertices and 36
// indices. `low` must be below `high` on every axis; swapping one axis would turn the faces inward
// while the normals stay as they are.
SceneMeshSource makeSceneBoxMesh(int32_t id, const float low[3], const float high[3], const float rgba[4])
{
    SceneMeshSource m;
    m.id = id;
    const float x0 = low[0], y0 = low[1], z0 = low[2], x1 = high[0], y1 = high[1], z1 = high[2];
    const float sides[6][4][3] = {
        {{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}, // +z
        {{x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}}, // -z
        {{x1, y0, z1}, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}}, // +x
        {{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}}, // -x
        {{x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0}}, // +y
        {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}, // -y
    };
    const float normals[6][3] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (int s = 0; s < 6; s++)
        addSide(m, sides[s], normals[s], rgba);
    return m;
}

// Expects x0 < x1 and y0 < y1; with one pair swapped the corners run clockwise seen from +z,
// against the normal.
SceneMeshSource makeSceneQuadMesh(int32_t id, float x0, float y0, float x1, float y1, const float rgba[4])
{
    SceneMeshSource m;
    m.id = id;
    const float corners[4][3] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    const float normal[3] = {0, 0, 1};
    addSide(m, corners, normal, rgba);
    return m;
}
