/*
 * Reads a binary skeleton from the current position of an open file into a single block: a header,
 * then the node records, then the keys. The header's counts size the block, so it is taken once
 * and the records are decoded straight into their final places. Nodes must be read before keys,
 * because their key counts decide where each run of keys begins. The record readers return false
 * on short or inconsistent input, and the loader turns that into a terminating report.
 */
#include "foundation/model/skeleton.h"

#include "foundation/model/model_file.h"
#include "foundation/platform/byte_io.h"
#include "foundation/platform/error_reporter.h"

// The binary ske reader. Nothing of the file is trusted: the counts must
// agree with each other and with the bytes really there, and every parent
// must come before its child, before anything is placed in the block.

static ErrorReporter errorReporter("class Skeleton");

// Callers carry on without a return after this call, so it must not come back.
[[noreturn]] static void reportDamaged(const char* sourceName)
{
    errorReporter.reportTerminationBy("can not read file %s-loadFrom()", sourceName ? sourceName : "");
}

static Rotation readRotation(ByteReader& reader)
{
    // The file stores the angle before the axis. Separate statements fix the order of the reads.
    Rotation r;
    r.angle = reader.f32();
    r.x = reader.f32();
    r.y = reader.f32();
    r.z = reader.f32();
    return r;
}

static bool readNodeFrom(FILE* file, SkeletonNode* node, int index)
{
    uint8_t record[SKELETON_NODE_SIZE];
    if (fread(record, 1, sizeof(record), file) != sizeof(record))
        return false;
    ByteReader reader(record, sizeof(record));
    reader.text(node->name, sizeof(node->name), SKELETON_NODE_NAME_SIZE);
    node->parent = reader.i32();
    node->position = readVec3From(reader);
    node->rotation = readRotation(reader);
    node->positionKeyCount = reader.i32();
    // Skips the stored position key pointer. The one for the rotation keys fills the last four
    // bytes of the record and is left unread; readKeysFrom() sets both offsets.
    reader.skip(4);
    node->rotationKeyCount = reader.i32();
    node->positionKeyOffset = 0;
    node->rotationKeyOffset = 0;
    // With parent < index, node 0 can only be a root and cycles are impossible, so one forward
    // pass always meets a parent before its children.
    return reader.ok() && node->parent >= -1 && node->parent < index && node->positionKeyCount >= 0 &&
           node->rotationKeyCount >= 0;
}

static bool readPositionKeyFrom(FILE* file, PositionKey* key)
{
    uint8_t record[POSITION_KEY_SIZE];
    if (fread(record, 1, sizeof(record), file) != sizeof(record))
        return false;
    ByteReader reader(record, sizeof(record));
    // The stored duration and delta are taken as they are; this reader does not recompute them
    // from neighbouring keys.
    key->time = reader.i32();
    key->duration = reader.i32();
    key->position = readVec3From(reader);
    key->delta = readVec3From(reader);
    return reader.ok();
}

static bool readRotationKeyFrom(FILE* file, RotationKey* key)
{
    uint8_t record[ROTATION_KEY_SIZE];
    if (fread(record, 1, sizeof(record), file) != sizeof(record))
        return false;
    ByteReader reader(record, sizeof(record));
    key->time = reader.i32();
    key->duration = reader.i32();
    key->rotation = readRotation(reader);
    key->delta = readRotation(reader);
    return reader.ok();
}

// Places each node's keys right behind the previous ones and reads them; the
// node counts must add up to the header's totals, which sized the block.
static bool readKeysFrom(FILE* file, Skeleton* skeleton)
{
    uint8_t* cursor = skeleton->dataMemory + (size_t)SKELETON_NODE_SIZE * skeleton->nodeCount;
    int64_t positionKeys = 0;
    int64_t rotationKeys = 0;
    for (int i = 0; i < skeleton->nodeCount; i++) {
        SkeletonNode* node = &skeleton->nodes()[i];
        positionKeys += node->positionKeyCount;
        rotationKeys += node->rotationKeyCount;
        // The check precedes the reads because the block has room only for the header's totals.
        // The 64-bit sums cannot overflow on large counts from the file.
        if (positionKeys > skeleton->positionKeyCount || rotationKeys > skeleton->rotationKeyCount)
            return false;
        // Offsets count from the node's own record. With 2 nodes the keys start at byte 224; if
        // node 0 has 3 position keys and no rotation keys, its offsets are 224 and 320, and node
        // 1's position keys lie at 320 - 112 = 208 from node 1.
        node->positionKeyOffset = (int32_t)(cursor - (uint8_t*)node);
        for (int k = 0; k < node->positionKeyCount; k++, cursor += POSITION_KEY_SIZE)
            if (!readPositionKeyFrom(file, (PositionKey*)cursor))
                return false;
        node->rotationKeyOffset = (int32_t)(cursor - (uint8_t*)node);
        for (int k = 0; k < node->rotationKeyCount; k++, cursor += ROTATION_KEY_SIZE)
            if (!readRotationKeyFrom(file, (RotationKey*)cursor))
                return false;
    }
    // Too few keys are refused as well, since the end of the block would otherwise stay unfilled.
    return positionKeys == skeleton->positionKeyCount && rotationKeys == skeleton->rotationKeyCount;
}

void Skeleton::loadSkeFormatFrom(FILE* file, void* buffer, int bufferSize, const char* sourceName)
{
    free();
    // Measured before the header is read, which is why the header size is subtracted again in the
    // check below.
    long available = bytesLeftIn(file);
    uint8_t header[SKELETON_HEADER_SIZE];
    if (available < SKELETON_HEADER_SIZE || fread(header, 1, sizeof(header), file) != sizeof(header))
        reportDamaged(sourceName);
    ByteReader reader(header, sizeof(header));
    reader.skip(4);
    int32_t fileDataSize = reader.i32();
    reader.skip(8);
    int32_t nodes = reader.i32();
    reader.skip(4);
    int32_t positionKeys = reader.i32();
    int32_t rotationKeys = reader.i32();
    int32_t fileDuration = reader.i32();
    // A negative duration would make the units' time wrap divide by zero or
    // worse; the sizes must describe exactly the bytes that follow.
    int64_t size = (int64_t)SKELETON_NODE_SIZE * nodes + (int64_t)POSITION_KEY_SIZE * positionKeys +
                   (int64_t)ROTATION_KEY_SIZE * rotationKeys;
    // Negative counts are refused on their own because they could cancel out in the sum. 2 nodes,
    // 3 position keys and 1 rotation key need 224 + 96 + 40 = 360 bytes. Equality with the 32-bit
    // field also means the size fits the int passed on below. More bytes may follow, as in a pack.
    if (nodes < 0 || positionKeys < 0 || rotationKeys < 0 || fileDuration < 0 ||
        size != fileDataSize || size > available - SKELETON_HEADER_SIZE)
        reportDamaged(sourceName);

    takeDataMemoryBy((int)size, buffer, bufferSize);
    // The totals must be in place before readKeysFrom(), which takes its limits and the start of
    // the keys from the skeleton.
    nodeCount = nodes;
    positionKeyCount = positionKeys;
    rotationKeyCount = rotationKeys;
    duration = fileDuration;
    for (int i = 0; i < nodes; i++)
        if (!readNodeFrom(file, &this->nodes()[i], i))
            reportDamaged(sourceName);
    if (!readKeysFrom(file, this))
        reportDamaged(sourceName);
}
