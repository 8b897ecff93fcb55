/*
 * Turns the bytes of a scene file into the player's linked records and frees them again. loadFrom
 * releases the old scene, reads the file and hands its bytes to readSceneFrom, which runs the
 * section readers over one ByteReader in file order; the GL textures are made last. That order
 * matters, because meshes look up textures, nodes look up meshes, and tracks look up nodes and
 * lights by id. A reader that fails returns false and leaves its blocks attached to the player,
 * where freeSceneBlocks finds them, so no reader cleans up after itself.
 */
#include "cutscene/scene_player.h"

#include "cutscene/scene_animation.h"
#include "cutscene/scene_error.h"
#include "cutscene/scene_texture.h"
#include "foundation/platform/byte_io.h"
#include "foundation/platform/data_path.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// Sizes of the file's records.
enum {
    // Each reader has to consume exactly these sizes, or every later section is read from the
    // wrong place. A texture, for example, takes 4 + 4 + 264 + 28 = 300 bytes.
    MAGIC_SIZE = 20,
    TEXTURE_RECORD = 300,
    MESH_RECORD = 136,
    PART_HEADER = 68,
    NODE_RECORD = 176,
    LIGHT_RECORD = 52,
    TRACK_RECORD = 36,
    TRACK_HEADER = 16,
    TRACK_ENTRY = 32,
    POSITION_KEY = 20,
    ROTATION_KEY = 24,
    THIRD_KEY = 20,
    CAPTION_RECORD = 524,
    SOUND_CUE_RECORD = 268,
    // Per vertex: positions, normals, texture coordinates, colours; per face:
    // indices and extras.
    VERTEX_BYTES = 12 + 12 + 8 + 16,
    FACE_BYTES = 12 + 12
};

// Compared with the file as it is spelled here; a changed letter would refuse the files that load
// now.
static const char sceneMagic[] = "scrpit.0.8.alpha";

// Splits the path at either slash and passes each part to isSafeNamePart, including the empty part
// that a doubled or trailing slash leaves. A part of 528 characters or more is refused, since 527
// and the terminator fill the buffer.
bool isSafeScenePath(const char* path)
{
    char part[SCENE_NAME_SIZE * 2];
    size_t length = 0;
    for (const char* c = path;; c++) {
        if (*c && *c != '\\' && *c != '/') {
            if (length + 1 >= sizeof(part))
                return false;
            part[length++] = *c;
            continue;
        }
        part[length] = 0;
        if (!isSafeNamePart(part))
            return false;
        if (!*c)
            return true;
        length = 0;
    }
}

// A count of records that must all be there, each `recordSize` bytes or more.
static int32_t readCount(ByteReader& r, size_t recordSize, int32_t minimum)
{
    // The minimum is 0 or 1 at the callers, so a negative count is refused before the cast to
    // size_t. Dividing the bytes left, instead of multiplying the count, cannot overflow: with 700
    // bytes left and records of 300, a count of 2 passes and 3 fails.
    int32_t count = r.i32();
    if (!r.ok() || count < minimum || (size_t)count > r.remaining() / recordSize)
        return -1;
    return count;
}

// Null means either no records or no memory; allocateSectionBy tells the two apart by the count.
// The last record keeps the null `next` that calloc gave it, which ends the chain.
template <typename T> static T* allocateRecords(int32_t count)
{
    if (count == 0)
        return nullptr;
    T* records = (T*)calloc((size_t)count, sizeof(T));
    for (int32_t i = 0; records && i + 1 < count; i++)
        records[i].next = &records[i + 1];
    return records;
}

// A section's count and its zeroed, chained records.
template <typename T> static bool allocateSectionBy(ByteReader& r, size_t recordSize, int32_t minimum, T** records)
{
    int32_t count = readCount(r, recordSize, minimum);
    if (count < 0)
        return false;
    *records = allocateRecords<T>(count);
    return count == 0 || *records;
}

static SceneVector readVector(ByteReader& r)
{
    float x = r.f32();
    float y = r.f32();
    float z = r.f32();
    return {x, y, z};
}

static void readFloats(ByteReader& r, float* out, size_t count)
{
    for (size_t i = 0; i < count; i++)
        out[i] = r.f32();
}

// The names are checked here because loadTextures later appends them to the scene directory and
// opens the result.
static bool readTextures(ByteReader& r, ScenePlayer* p)
{
    if (!allocateSectionBy(r, TEXTURE_RECORD, 0, &p->textures))
        return false;
    for (SceneTexture* t = p->textures; t; t = t->next) {
        t->id = r.i32();
        r.skip(4);
        r.text(t->name, sizeof(t->name), SCENE_NAME_SIZE);
        r.skip(28);
        if (!isSafeScenePath(t->name))
            return false;
    }
    return r.ok();
}

// Consumes the 68 bytes of PART_HEADER. Negative counts are refused here, which lets
// readPartArrays cast them to size_t.
static bool readPartHeader(ByteReader& r, ScenePart* part)
{
    part->vertexCount = r.i32();
    part->components = r.i32();
    r.skip(32);
    part->faceCount = r.i32();
    r.skip(20);
    part->faceFlags = r.i32();
    // The drawing needs texture coordinates, normals and colours.
    return r.ok() && part->vertexCount >= 0 && part->faceCount >= 0 && (part->components & 7) == 7;
}

// One block for the part's arrays, in the order of the file.
static bool readPartArrays(ByteReader& r, ScenePart* part)
{
    size_t vertices = (size_t)part->vertexCount, faces = (size_t)part->faceCount;
    // The vertices are tested first, so the subtraction for the faces cannot wrap below zero. With
    // 100 bytes left, one vertex takes 48 and the other 52 have room for two faces of 24.
    if (vertices > r.remaining() / VERTEX_BYTES || faces > (r.remaining() - vertices * VERTEX_BYTES) / FACE_BYTES)
        return false;
    // Twelve floats per vertex and three indices per face. The extra byte keeps the size above
    // zero for an empty part, so null can only mean that memory ran out.
    float* block = (float*)calloc(1, vertices * 12 * sizeof(float) + faces * 3 * sizeof(uint32_t) + 1);
    if (!block)
        return false;
    // Stored before anything can fail, because freeSceneBlocks frees the whole block through
    // `positions`; the other pointers lead into it and must not be freed.
    part->positions = block;
    part->normals = part->positions + vertices * 3;
    part->texCoords = part->normals + vertices * 3;
    part->colours = part->texCoords + vertices * 2;
    part->faces = (uint32_t*)(part->colours + vertices * 4);
    readFloats(r, part->positions, vertices * 3);
    readFloats(r, part->normals, vertices * 3);
    readFloats(r, part->texCoords, vertices * 2);
    readFloats(r, part->colours, vertices * 4);
    for (size_t i = 0; i < faces * 3; i++) {
        int32_t index = r.i32();
        // This check is what makes it valid to use a stored index on the vertex arrays without
        // testing it again.
        if (index < 0 || index >= part->vertexCount)
            return false;
        part->faces[i] = (uint32_t)index;
    }
    r.skip(faces * 12);
    return r.ok();
}

// The first record of a section with the id, in file order.
template <typename T> static T* findRecordBy(T* records, int32_t id)
{
    for (T* record = records; record; record = record->next)
        if (record->id == id)
            return record;
    return nullptr;
}

// The section holds all mesh records, then all part headers, then all vertex and face arrays, then
// one texture id per mesh, hence the four passes. The count is tested against a record and a
// header together, 136 + 68 = 204 bytes per mesh.
static bool readMeshes(ByteReader& r, ScenePlayer* p)
{
    if (!allocateSectionBy(r, MESH_RECORD + PART_HEADER, 1, &p->meshes))
        return false;
    for (SceneMesh* m = p->meshes; m; m = m->next) {
        r.skip(60);
        m->id = r.i32();
        r.skip(4);
        int32_t partCount = r.i32();
        r.skip(MESH_RECORD - 72);
        // SceneMesh has room for a single part, and the passes below read one header and one set
        // of arrays per mesh.
        if (!r.ok() || partCount != 1)
            return false;
    }
    for (SceneMesh* m = p->meshes; m; m = m->next)
        if (!readPartHeader(r, &m->part))
            return false;
    for (SceneMesh* m = p->meshes; m; m = m->next)
        if (!readPartArrays(r, &m->part))
            return false;
    for (SceneMesh* m = p->meshes; m; m = m->next) {
        SceneTexture* texture = findRecordBy(p->textures, r.i32());
        // An unknown texture id is not an error: the mesh keeps hasMaterial 0 and an empty name.
        if (texture) {
            m->hasMaterial = 1;
            memcpy(m->materialName, texture->name, sizeof(m->materialName));
        }
    }
    return r.ok();
}

// The mesh ids follow after all node records. A node whose mesh id is unknown fails the load, so
// copyNodeVertices can follow `mesh` without a null test.
static bool readNodes(ByteReader& r, ScenePlayer* p)
{
    if (!allocateSectionBy(r, NODE_RECORD + 4, 0, &p->nodes))
        return false;
    for (SceneNode* n = p->nodes; n; n = n->next) {
        n->id = r.i32();
        n->visible = r.i32();
        r.skip(NODE_RECORD - 8);
    }
    for (SceneNode* n = p->nodes; n; n = n->next)
        if (!(n->mesh = findRecordBy(p->meshes, r.i32())))
            return false;
    return r.ok();
}

static bool readLights(ByteReader& r, ScenePlayer* p)
{
    if (!allocateSectionBy(r, LIGHT_RECORD, 0, &p->lights))
        return false;
    for (SceneLight* l = p->lights; l; l = l->next) {
        l->kind = r.i32();
        l->id = r.i32();
        l->position = readVector(r);
        l->colour = readVector(r);
        l->cutOff = r.u16();
        r.skip(2);
        l->direction = readVector(r);
        r.skip(4);
    }
    return r.ok();
}

static bool readTrackEntries(ByteReader& r, SceneTrack* track)
{
    // readTracks has already refused a negative objectCount, so the cast keeps its value.
    if ((size_t)track->objectCount > r.remaining() / TRACK_ENTRY)
        return false;
    if (track->objectCount && !(track->entries = (SceneTrackEntry*)calloc(track->objectCount, sizeof(SceneTrackEntry))))
        return false;
    // The parent test leaves -1 as the only choice for object 0, while object 3 may name 0, 1 or
    // 2. A chain of parents therefore cannot form a loop.
    for (int32_t i = 0; i < track->objectCount; i++) {
        SceneTrackEntry* e = &track->entries[i];
        e->parent = r.i32();
        r.skip(4);
        e->positionKeyCount = r.i32();
        e->rotationKeyCount = r.i32();
        e->thirdKeyCount = r.i32();
        r.skip(12);
        // A parent comes before its child.
        if (e->parent < -1 || e->parent >= i || e->positionKeyCount < 0 || e->rotationKeyCount < 0 ||
            e->thirdKeyCount < 0)
            return false;
    }
    return r.ok();
}

static bool readTrackKeys(ByteReader& r, SceneTrack* track)
{
    // Keys are smaller in memory than in the file, since some file bytes are skipped, so two sums
    // are kept. Two position keys, one rotation key and one third key take 40 + 24 + 20 = 84 bytes
    // in the file, but 32 + 20 = 52 in memory. The sums are 64-bit because a count times its
    // record size can exceed 32 bits. Testing the file sum first also bounds the allocation.
    uint64_t fileBytes = 0, memoryBytes = 0;
    for (int32_t i = 0; i < track->objectCount; i++) {
        const SceneTrackEntry* e = &track->entries[i];
        fileBytes += (uint64_t)e->positionKeyCount * POSITION_KEY + (uint64_t)e->rotationKeyCount * ROTATION_KEY +
                     (uint64_t)e->thirdKeyCount * THIRD_KEY;
        memoryBytes += (uint64_t)e->positionKeyCount * sizeof(ScenePositionKey) +
                       (uint64_t)e->rotationKeyCount * sizeof(SceneRotationKey);
    }
    if (fileBytes > r.remaining() || !(track->keyBlock = calloc(1, (size_t)memoryBytes + 1)))
        return false;
    uint8_t* next = (uint8_t*)track->keyBlock;
    for (int32_t i = 0; i < track->objectCount; i++) {
        SceneTrackEntry* e = &track->entries[i];
        // Each object takes its position keys and then its rotation keys from the shared block, so
        // these pointers must not be freed one by one.
        e->positionKeys = (ScenePositionKey*)next;
        next += e->positionKeyCount * sizeof(ScenePositionKey);
        e->rotationKeys = (SceneRotationKey*)next;
        next += e->rotationKeyCount * sizeof(SceneRotationKey);
        for (int32_t k = 0; k < e->positionKeyCount; k++) {
            e->positionKeys[k].frame = r.i32();
            r.skip(4);
            e->positionKeys[k].value = readVector(r);
        }
        for (int32_t k = 0; k < e->rotationKeyCount; k++) {
            e->rotationKeys[k].frame = r.i32();
            r.skip(4);
            e->rotationKeys[k].angle = r.f32();
            e->rotationKeys[k].direction = readVector(r);
        }
        // Third keys have no place in memory, but their bytes must be passed over to reach the
        // next object's keys.
        r.skip((size_t)e->thirdKeyCount * THIRD_KEY);
    }
    return r.ok();
}

// Kinds 0 to 7 carry an id; a kind that aims at the next object needs one.
static bool linkTrackObjectBy(ByteReader& r, ScenePlayer* p, SceneTrack* track, int32_t i)
{
    // A kind outside 0 to 7 has no id in the file, so this return must come before the read;
    // otherwise the ids of all later objects would shift.
    int32_t kind = track->kinds[i];
    if (kind < 0 || kind > 7)
        return true;
    int32_t id = r.i32();
    // The last object has no next one to aim at: in a track of three, an aimed camera or a spot at
    // index 2 fails the load.
    if ((kind == SCENE_OBJECT_AIMED_CAMERA || kind == SCENE_OBJECT_SPOT) && i + 1 >= track->objectCount)
        return false;
    switch (kind) {
    case SCENE_OBJECT_NODE:
        track->objects[i] = findRecordBy(p->nodes, id);
        return track->objects[i] != nullptr;
    case SCENE_OBJECT_LIGHT:
    case SCENE_OBJECT_SPOT:
        track->objects[i] = findRecordBy(p->lights, id);
        return track->objects[i] != nullptr;
    // The player has one camera, so the id that was read is ignored.
    case SCENE_OBJECT_CAMERA:
    case SCENE_OBJECT_AIMED_CAMERA:
        track->objects[i] = &p->camera;
        return true;
    // Kinds 0, 4 and 7 have their id consumed but stay without an object.
    default:
        return true;
    }
}

static bool readTrackObjects(ByteReader& r, ScenePlayer* p, SceneTrack* track)
{
    size_t count = (size_t)track->objectCount;
    // Covers the kind, two vectors and a rotation, 44 bytes per object. The ids after them depend
    // on the kinds and are left to the r.ok() test in the last loop.
    if (count > r.remaining() / (4 + 12 + 12 + 16))
        return false;
    size_t vectors = count * sizeof(SceneVector);
    size_t block = 2 * vectors + count * (sizeof(SceneQuaternion) + sizeof(SceneRotation)) + count * sizeof(void*) +
                   count * sizeof(int32_t);
    uint8_t* next = (uint8_t*)calloc(1, block + 1);
    if (!next)
        return false;
    // The arrays before `objects` take 12 + 12 + 16 + 16 = 56 bytes per object, a multiple of 8,
    // which keeps the pointers aligned on a 64-bit build. The 4-byte kinds come last, since an odd
    // number of them in front would break that. `rotations` is not in the file and stays zero
    // here.
    track->basePositions = (SceneVector*)next;
    track->positions = (SceneVector*)(next += vectors);
    track->rotations = (SceneQuaternion*)(next += vectors);
    track->baseRotations = (SceneRotation*)(next += count * sizeof(SceneQuaternion));
    track->objects = (void**)(next += count * sizeof(SceneRotation));
    track->kinds = (int32_t*)(next + count * sizeof(void*));
    for (size_t i = 0; i < count; i++)
        track->kinds[i] = r.i32();
    for (size_t i = 0; i < count; i++)
        track->basePositions[i] = readVector(r);
    for (size_t i = 0; i < count; i++)
        track->positions[i] = readVector(r);
    for (size_t i = 0; i < count; i++) {
        SceneVector direction = readVector(r);
        track->baseRotations[i] = {direction.x, direction.y, direction.z, r.f32()};
    }
    // Linking needs a loop of its own because the ids come after all the arrays, and the kinds
    // decide which objects have one.
    for (int32_t i = 0; i < track->objectCount; i++)
        if (!linkTrackObjectBy(r, p, track, i) || !r.ok())
            return false;
    return r.ok();
}

// Entries of every track, then the keys of every track, then the object
// arrays of every track.
static bool readTracks(ByteReader& r, ScenePlayer* p)
{
    // At least one track is required. The skipped records and the headers form two separate runs
    // in the file, but are counted together as 52 bytes per track.
    if (!allocateSectionBy(r, TRACK_RECORD + TRACK_HEADER, 1, &p->tracks))
        return false;
    for (SceneTrack* t = p->tracks; t; t = t->next)
        r.skip(TRACK_RECORD);
    for (SceneTrack* t = p->tracks; t; t = t->next) {
        t->objectCount = r.i32();
        t->lastFrame = r.i32();
        r.skip(8);
        if (!r.ok() || t->objectCount < 0)
            return false;
    }
    for (SceneTrack* t = p->tracks; t; t = t->next)
        if (!readTrackEntries(r, t))
            return false;
    for (SceneTrack* t = p->tracks; t; t = t->next)
        if (!readTrackKeys(r, t))
            return false;
    for (SceneTrack* t = p->tracks; t; t = t->next)
        if (!readTrackObjects(r, p, t))
            return false;
    return true;
}

// A frame count that is not a number fails both comparisons and is refused with the infinite ones;
// zero is accepted.
static bool readSettings(ByteReader& r, ScenePlayer* p)
{
    p->frameCount = r.f32();
    p->frameTime = r.i32();
    readFloats(r, p->colours, 12);
    p->lighting = r.i32();
    p->fieldOfView = r.f32();
    r.skip(20);
    // The frame time divides the play clock; an infinite (or absurd) frame
    // count would play for ever.
    bool countUsable = p->frameCount >= 0.0f && p->frameCount <= SCENE_FRAME_LIMIT;
    return r.ok() && p->frameTime > 0 && countUsable;
}

static bool readCaptions(ByteReader& r, ScenePlayer* p)
{
    if (!allocateSectionBy(r, CAPTION_RECORD, 0, &p->captions))
        return false;
    for (SceneCaption* c = p->captions; c; c = c->next) {
        c->startFrame = r.f32();
        c->endFrame = r.f32();
        r.text(c->line1, sizeof(c->line1), SCENE_TEXT_SIZE);
        r.text(c->line2, sizeof(c->line2), SCENE_TEXT_SIZE);
        r.skip(4);
    }
    return r.ok();
}

// A cue's wave is a path relative to the scene directory, so it gets the same check as a texture
// name.
static bool readSoundCues(ByteReader& r, ScenePlayer* p)
{
    if (!allocateSectionBy(r, SOUND_CUE_RECORD, 0, &p->soundCues))
        return false;
    for (SceneSoundCue* c = p->soundCues; c; c = c->next) {
        c->startFrame = r.f32();
        c->endFrame = r.f32();
        r.text(c->wave, sizeof(c->wave), SCENE_TEXT_SIZE);
        r.skip(4);
        if (!isSafeScenePath(c->wave))
            return false;
    }
    return r.ok();
}

// Every node draws its own copy of its mesh's vertices.
static bool copyNodeVertices(SceneNode* node)
{
    // `faces` is not copied and stays null in the copy; the indices remain in the mesh's part.
    // Texture coordinates come before normals here, unlike in the mesh's block, so the arrays are
    // copied one at a time.
    const ScenePart* source = &node->mesh->part;
    ScenePart* copy = &node->copy;
    size_t vertices = (size_t)source->vertexCount;
    float* block = (float*)calloc(1, vertices * 12 * sizeof(float) + 1);
    if (!block)
        return false;
    copy->vertexCount = source->vertexCount;
    copy->components = source->components;
    copy->faceCount = source->faceCount;
    copy->faceFlags = source->faceFlags;
    copy->positions = block;
    copy->texCoords = copy->positions + vertices * 3;
    copy->normals = copy->texCoords + vertices * 2;
    copy->colours = copy->normals + vertices * 3;
    memcpy(copy->positions, source->positions, vertices * 3 * sizeof(float));
    memcpy(copy->texCoords, source->texCoords, vertices * 2 * sizeof(float));
    memcpy(copy->normals, source->normals, vertices * 3 * sizeof(float));
    memcpy(copy->colours, source->colours, vertices * 4 * sizeof(float));
    return true;
}

// Replaces the scene's blocks but neither deletes GL texture names nor sets `loaded`; loadFrom
// does both around this call.
SceneReadResult ScenePlayer::readSceneFrom(const uint8_t* data, size_t size)
{
    freeSceneBlocks();
    clearScene();
    // The spare zero byte ends the string even if the file fills all 20 bytes or is shorter. The
    // comparison stops at the first zero, so bytes after the magic's terminator do not matter.
    char magic[MAGIC_SIZE + 1] = {};
    if (size)
        memcpy(magic, data, size < (size_t)MAGIC_SIZE ? size : (size_t)MAGIC_SIZE);
    if (strcmp(magic, sceneMagic))
        return SCENE_READ_NOT_SCENE;
    ByteReader r(data, size);
    r.skip(MAGIC_SIZE);
    bool ok = r.ok() && readTextures(r, this) && readMeshes(r, this) && readNodes(r, this) && readLights(r, this) &&
              readTracks(r, this) && readSettings(r, this) && readCaptions(r, this) && readSoundCues(r, this);
    // Runs only when all sections have been read. The vertices are copied before the faces are
    // sorted, because blended faces point into the node's copy.
    for (SceneNode* n = nodes; ok && n; n = n->next) {
        ok = copyNodeVertices(n);
        if (ok)
            sortNodeFacesBy(n);
    }
    if (ok)
        return SCENE_READ_OK;
    freeSceneBlocks();
    clearScene();
    return SCENE_READ_DAMAGED;
}

// Needs a current GL context. The name is stored in the record before the image is loaded, so
// release can delete it even if loading fails. The path buffer fits the longest directory and name
// together with the separator.
void ScenePlayer::loadTextures()
{
    for (SceneTexture* t = textures; t; t = t->next) {
        GLuint name = 0;
        glGenTextures(1, &name);
        t->glName = name;
        char path[sizeof(directory) + SCENE_NAME_SIZE + 2];
        snprintf(path, sizeof(path), "%s\\%s", directory, t->name);
        loadSceneTextureBy(path, name, 0);
    }
}

void ScenePlayer::loadFrom(const char* fileName, const char* sceneDirectory)
{
    release();
    snprintf(directory, sizeof(directory), "%s", sceneDirectory);
    clearScene();
    char path[sizeof(directory) * 2 + 2];
    // snprintf returns the length the full path would have had, so a path that was cut short is
    // refused here and never opened.
    int length = snprintf(path, sizeof(path), "%s\\%s", directory, fileName);
    std::vector<uint8_t> file;
    if (length >= (int)sizeof(path) || !isSafeScenePath(path) || !readWholeFile(path, file)) {
        reportSceneErrorBy(SCENE_ERROR_FILE_ACCESS, 0, path);
        return;
    }
    SceneReadResult result = readSceneFrom(file.data(), file.size());
    if (result == SCENE_READ_DAMAGED)
        reportSceneErrorBy(SCENE_ERROR_FILE_DATA, 0, path);
    if (result != SCENE_READ_OK)
        return;
    // Loaded before the textures, so that release frees everything whatever
    // a texture does.
    loaded = 1;
    loadTextures();
}

// The GL names are deleted first, because they are kept in the records that freeSceneBlocks frees.
// Textures without a name are passed over, so an empty player makes no GL call. It can be called
// repeatedly, since the lists are empty afterwards.
void ScenePlayer::release()
{
    loaded = 0;
    for (SceneTexture* t = textures; t; t = t->next) {
        if (t->glName) {
            GLuint name = t->glName;
            glDeleteTextures(1, &name);
        }
    }
    freeSceneBlocks();
    clearScene();
}

// The blocks owned by the records go first, as the `next` chains lie inside the section blocks
// freed after them. This also works on a half-read scene: records start zeroed, and free accepts
// null. Clearing the heads keeps a second call from freeing anything twice.
void ScenePlayer::freeSceneBlocks()
{
    for (SceneMesh* m = meshes; m; m = m->next)
        free(m->part.positions);
    for (SceneNode* n = nodes; n; n = n->next)
        free(n->copy.positions);
    for (SceneTrack* t = tracks; t; t = t->next) {
        free(t->entries);
        free(t->basePositions);
        free(t->keyBlock);
    }
    free(textures);
    free(meshes);
    free(nodes);
    free(lights);
    free(tracks);
    free(captions);
    free(soundCues);
    textures = nullptr;
    meshes = nullptr;
    nodes = nullptr;
    lights = nullptr;
    tracks = nullptr;
    captions = nullptr;
    soundCues = nullptr;
}

// Resets the values but not the section heads or the directory, so blocks still attached are not
// lost. After freeSceneBlocks it also empties the batch lists and face buffers, which would
// otherwise point into freed nodes.
void ScenePlayer::clearScene()
{
    resetSceneCamera(&camera);
    memset(plainBatches, 0, sizeof(plainBatches));
    alphaFaces.count = 0;
    additiveFaces.count = 0;
    overflowReported = 0;
    frameCount = 0.0f;
    frameTime = 0;
    memset(colours, 0, sizeof(colours));
    lighting = 0;
    fieldOfView = 0.0f;
    currentFrame = 0.0f;
    cullState = -1;
    lastTexture = -1;
}

// The heads must be null from the start, because the first loadFrom calls release, which walks
// them.
ScenePlayer::ScenePlayer()
    : loaded(0), textures(nullptr), meshes(nullptr), nodes(nullptr), lights(nullptr), tracks(nullptr),
      captions(nullptr), soundCues(nullptr)
{
    directory[0] = 0;
    clearScene();
}

ScenePlayer::~ScenePlayer()
{
    release();
}
