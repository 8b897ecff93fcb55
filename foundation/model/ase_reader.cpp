/*
 * Builds a skeleton from an ASE text file in one memory block: the node records first, then the
 * keys in the order their controllers appear. `countAseFrom` sizes the block, then the file is
 * read again from the same position, with `AseReader` carrying the current node and the next free
 * key byte from line to line. Once every node is read, scene transforms become relative to the
 * parents, and each key gets the duration and step to its successor. Key times are converted as
 * they are read, so the scene lines with the frame speed and ticks must come before the keys they
 * apply to.
 */
#include "foundation/model/skeleton.h"

#include "foundation/platform/error_reporter.h"

#include <climits>
#include <cstdlib>
#include <cstring>

// The ASE (ASCII Scene Export) reader: nodes from the GEOMOBJECT blocks, keys
// from their TCB and Bezier controllers, Z-up turned Y-up. A first pass
// counts what the block must hold; the second fills it and never places more
// than was counted.

static ErrorReporter errorReporter("class Skeleton");

enum { ASE_LINE_SIZE = 256, ASE_TOKEN_COUNT = 8 };

// One line in two copies: `strtok` cuts up `tokens`, while `text` stays whole for quoted names
// that may contain spaces. The `token` pointers lead into this same struct, so a plain copy of it
// would still point at the original.
struct AseLine {
    char text[ASE_LINE_SIZE];
    char tokens[ASE_LINE_SIZE];
    const char* token[ASE_TOKEN_COUNT];
    int tokenCount;
};

// Reads and splits the next line. The '*' counts as a separator, so "*TM_POS 1 2 3" yields
// "TM_POS" as token 0 and the numbers from token 1. Tokens after the eighth are dropped, and a
// line longer than the buffer arrives as several lines.
static bool readAseLine(FILE* file, AseLine* line)
{
    if (!fgets(line->text, sizeof(line->text), file))
        return false;
    memcpy(line->tokens, line->text, sizeof(line->tokens));
    line->tokenCount = 0;
    for (char* t = strtok(line->tokens, "* \t\r\n"); t && line->tokenCount < ASE_TOKEN_COUNT;
         t = strtok(nullptr, "* \t\r\n"))
        line->token[line->tokenCount++] = t;
    return true;
}

static bool isKeyword(const AseLine* line, const char* keyword)
{
    return line->tokenCount > 0 && !strcmp(line->token[0], keyword);
}

// A missing token reads as 0, and so does one that is not a number. A `long` may be wider than
// int, so larger values are held at the int limits.
static int intToken(const AseLine* line, int i)
{
    if (i >= line->tokenCount)
        return 0;
    long value = strtol(line->token[i], nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return (int)value;
}

static float floatToken(const AseLine* line, int i)
{
    return i < line->tokenCount ? strtof(line->token[i], nullptr) : 0.0f;
}

static int32_t clampToInt(int64_t value)
{
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : (int32_t)value;
}

// The text between the first pair of '"', or to the end of the line.
static void quotedNameOf(const AseLine* line, char* name)
{
    // Clearing the whole field ends the name with a zero, as at most one byte less than the field
    // is copied. A line without a quote leaves the name empty.
    memset(name, 0, SKELETON_NODE_NAME_SIZE);
    const char* start = strchr(line->text, '"');
    if (!start)
        return;
    start++;
    size_t length = strcspn(start, "\"\r\n");
    if (length > SKELETON_NODE_NAME_SIZE - 1)
        length = SKELETON_NODE_NAME_SIZE - 1;
    memcpy(name, start, length);
}

struct AseCounts {
    int nodes;
    int positionKeys;
    int rotationKeys;
};

static bool isPositionKeyLine(const AseLine* line)
{
    return isKeyword(line, "CONTROL_TCB_POS_KEY") || isKeyword(line, "CONTROL_BEZIER_POS_KEY");
}

// Counts keys wherever they stand, also in camera blocks and in controllers that the second pass
// passes over. The counts are therefore upper bounds: the block may end up with spare room, but
// not with too little.
static void countAseFrom(FILE* file, AseCounts* counts)
{
    AseLine line;
    memset(counts, 0, sizeof(*counts));
    while (readAseLine(file, &line)) {
        if (isKeyword(&line, "GEOMOBJECT"))
            counts->nodes++;
        else if (isPositionKeyLine(&line))
            counts->positionKeys++;
        else if (isKeyword(&line, "CONTROL_TCB_ROT_KEY"))
            counts->rotationKeys++;
    }
}

// State of the second pass.
struct AseReader {
    FILE* file;
    Skeleton* skeleton;
    AseCounts capacity;
    AseCounts placed;
    // Next free byte behind the node records; position and rotation keys both advance it.
    uint8_t* keyCursor;
    int msPerFrame;
    int ticksPerFrame;
    int lastFrame;
    SkeletonNode* current; // none before the first GEOMOBJECT and inside a CAMERAOBJECT
};

// Converts ticks to milliseconds by whole frames: with 160 ticks per frame and 33 ms per frame,
// 800 ticks give 5 * 33 = 165 and 799 give 132. The product is formed in 64 bits and then held to
// the int range.
static int32_t keyTimeBy(const AseReader* reader, int ticks)
{
    return clampToInt((int64_t)(ticks / reader->ticksPerFrame) * reader->msPerFrame);
}

static void readSceneLine(AseReader* reader, const AseLine* line)
{
    if (isKeyword(line, "SCENE_LASTFRAME")) {
        int frame = intToken(line, 1);
        // The duration is ms per frame (at most 1000) times the last frame.
        if (frame < 0 || frame > INT_MAX / 1000)
            errorReporter.reportTerminationBy("invalid last frame(%d)-loadAseFormatFrom()", frame);
        reader->lastFrame = frame;
    } else if (isKeyword(line, "SCENE_FRAMESPEED")) {
        int speed = intToken(line, 1);
        // The speed divides 1000 below, so zero must not get through.
        if (speed <= 0)
            errorReporter.reportTerminationBy("invalid frame speed(%d)-loadAseFormatFrom()", speed);
        reader->msPerFrame = 1000 / speed;
        // Uses the last frame read so far, so SCENE_LASTFRAME must come before this line. Speed 30
        // with last frame 100 gives 33 * 100 = 3300 ms.
        reader->skeleton->duration = reader->msPerFrame * reader->lastFrame;
    } else if (isKeyword(line, "SCENE_TICKSPERFRAME")) {
        int ticks = intToken(line, 1);
        // `keyTimeBy` divides by this value.
        if (ticks <= 0)
            errorReporter.reportTerminationBy("invalid ticks per frame(%d)-loadAseFormatFrom()", ticks);
        reader->ticksPerFrame = ticks;
    }
}

// Takes the next node record and makes it current. When the counted nodes are used up, no node is
// current and the lines that follow are ignored. Parent -1 marks a root until NODE_PARENT names
// another node.
static void startNode(AseReader* reader)
{
    if (reader->placed.nodes >= reader->capacity.nodes) {
        reader->current = nullptr;
        return;
    }
    SkeletonNode* node = &reader->skeleton->nodes()[reader->placed.nodes++];
    memset(node, 0, sizeof(*node));
    node->parent = -1;
    reader->current = node;
}

// Searches only the nodes before the current one, so a parent has a lower index than its child.
// `makeRestTransformsRelative` depends on that order. The first of several equal names wins, and a
// name not found ends the load.
static void findParentBy(AseReader* reader, const AseLine* line)
{
    char name[SKELETON_NODE_NAME_SIZE];
    quotedNameOf(line, name);
    SkeletonNode* nodes = reader->skeleton->nodes();
    for (SkeletonNode* earlier = nodes; earlier < reader->current; earlier++) {
        if (!strcmp(earlier->name, name)) {
            reader->current->parent = (int32_t)(earlier - nodes);
            return;
        }
    }
    errorReporter.reportTerminationBy("can't find parent part(%s)-loadAseFormatFrom()", name);
}

static void addPositionKeyBy(AseReader* reader, const AseLine* line)
{
    if (reader->placed.positionKeys >= reader->capacity.positionKeys)
        return;
    reader->placed.positionKeys++;
    PositionKey* key = (PositionKey*)reader->keyCursor;
    reader->keyCursor += POSITION_KEY_SIZE;
    key->time = keyTimeBy(reader, intToken(line, 1));
    // Turns Z-up into Y-up: file coordinates (1, 2, 3) become (1, 3, -2).
    key->position = {floatToken(line, 2), floatToken(line, 4), -floatToken(line, 3)};
    reader->current->positionKeyCount++;
}

static void addRotationKeyBy(AseReader* reader, const AseLine* line)
{
    if (reader->placed.rotationKeys >= reader->capacity.rotationKeys)
        return;
    reader->placed.rotationKeys++;
    RotationKey* key = (RotationKey*)reader->keyCursor;
    reader->keyCursor += ROTATION_KEY_SIZE;
    key->time = keyTimeBy(reader, intToken(line, 1));
    // The axis in tokens 2 to 4 takes the same turn as a position, and the angle in token 5 is
    // negated as for TM_ROTANGLE.
    Rotation relative = {-floatToken(line, 5), floatToken(line, 2), floatToken(line, 4), -floatToken(line, 3)};
    SkeletonNode* node = reader->current;
    // From the second key on, a key is relative to the one before.
    if (node->rotationKeyCount > 0)
        composeRotationBy(key->rotation, relative, key[-1].rotation);
    else
        key->rotation = relative;
    node->rotationKeyCount++;
}

// A controller block runs to the line that starts with '}'. A node's keys of
// one kind must lie together, so a second block of a kind it already has
// keys of is passed over.
static void readControllerBy(AseReader* reader, bool rotation)
{
    SkeletonNode* node = reader->current;
    int32_t* count = rotation ? &node->rotationKeyCount : &node->positionKeyCount;
    bool take = *count == 0;
    if (take) {
        // Measured from the node record itself, not from the start of the block, so each node
        // finds its keys from its own address.
        int32_t offset = (int32_t)(reader->keyCursor - (uint8_t*)node);
        if (rotation)
            node->rotationKeyOffset = offset;
        else
            node->positionKeyOffset = offset;
    }
    AseLine line;
    while (readAseLine(reader->file, &line)) {
        if (line.tokenCount > 0 && line.token[0][0] == '}')
            return;
        if (!take)
            continue;
        if (!rotation && isPositionKeyLine(&line))
            addPositionKeyBy(reader, &line);
        else if (rotation && isKeyword(&line, "CONTROL_TCB_ROT_KEY"))
            addRotationKeyBy(reader, &line);
    }
}

// Needs a current node. Controller lines hand the file over to `readControllerBy`, which moves the
// read position past the block.
static void readNodeLine(AseReader* reader, const AseLine* line)
{
    SkeletonNode* node = reader->current;
    if (isKeyword(line, "NODE_NAME"))
        quotedNameOf(line, node->name);
    else if (isKeyword(line, "NODE_PARENT"))
        findParentBy(reader, line);
    else if (isKeyword(line, "TM_POS"))
        node->position = {floatToken(line, 1), floatToken(line, 3), -floatToken(line, 2)};
    else if (isKeyword(line, "TM_ROTAXIS")) {
        // Axis and angle stand on separate lines, so each fills its own part of the rotation.
        node->rotation.x = floatToken(line, 1);
        node->rotation.y = floatToken(line, 3);
        node->rotation.z = -floatToken(line, 2);
    } else if (isKeyword(line, "TM_ROTANGLE"))
        node->rotation.angle = -floatToken(line, 1);
    else if (isKeyword(line, "CONTROL_POS_TCB") || isKeyword(line, "CONTROL_POS_BEZIER"))
        readControllerBy(reader, false);
    else if (isKeyword(line, "CONTROL_ROT_TCB"))
        readControllerBy(reader, true);
}

static void readNodesFrom(AseReader* reader)
{
    AseLine line;
    while (readAseLine(reader->file, &line)) {
        if (isKeyword(&line, "GEOMOBJECT"))
            startNode(reader);
        else if (isKeyword(&line, "CAMERAOBJECT"))
            reader->current = nullptr;
        else if (reader->current)
            readNodeLine(reader, &line);
        // Runs for node lines too, since scene settings are recognised by keyword alone and need
        // no current node.
        readSceneLine(reader, &line);
    }
}

static void restMatrixOf(Matrix4& out, const SkeletonNode* node)
{
    Matrix4 rotation;
    setIdentityMatrix(out);
    // Elements 12 to 14 hold the translation; `makeRestTransformsRelative` takes the position back
    // from the same places.
    out[12] = node->position.x;
    out[13] = node->position.y;
    out[14] = node->position.z;
    multiplyMatrixBy(out, out, getMatrixFromRotation(rotation, node->rotation));
}

// The file gives scene transforms; from the last node to the first (so that
// a parent is still in scene form when its children are done) each becomes
// relative to its parent.
static void makeRestTransformsRelative(Skeleton* skeleton)
{
    SkeletonNode* nodes = skeleton->nodes();
    for (int i = skeleton->nodeCount - 1; i >= 0; i--) {
        if (nodes[i].parent < 0)
            continue;
        Matrix4 parent, child, inverse, local;
        restMatrixOf(parent, &nodes[nodes[i].parent]);
        restMatrixOf(child, &nodes[i]);
        // A parent matrix without an inverse counts as identity, so the child keeps its scene
        // transform.
        if (!invertMatrixBy(inverse, parent))
            setIdentityMatrix(inverse);
        multiplyMatrixBy(local, inverse, child);
        nodes[i].position = {local[12], local[13], local[14]};
        // The translation is already saved; clearing it leaves a pure rotation to convert.
        local[12] = local[13] = local[14] = 0;
        getRotationFromMatrix(nodes[i].rotation, local);
    }
}

static int32_t timeBetween(int32_t from, int32_t to)
{
    return clampToInt((int64_t)to - from);
}

// Stores in each key the time and offset to the next one. Keys at 0 and 165 ms with heights 0 and
// 2 give the first a duration of 165 and a delta of (0, 2, 0). The last key has no successor and
// gets zeros; an empty list is left alone.
void linkPositionKeysBy(PositionKey* keys, int count)
{
    for (int k = 0; k + 1 < count; k++) {
        keys[k].duration = timeBetween(keys[k].time, keys[k + 1].time);
        keys[k].delta = keys[k + 1].position - keys[k].position;
    }
    if (count > 0) {
        keys[count - 1].duration = 0;
        keys[count - 1].delta = {0, 0, 0};
    }
}

void linkRotationKeysBy(RotationKey* keys, int count)
{
    for (int k = 0; k + 1 < count; k++) {
        Matrix4 current, transposed, next, step;
        getMatrixFromRotation(current, keys[k].rotation);
        getMatrixFromRotation(next, keys[k + 1].rotation);
        // The transpose of a rotation matrix is its inverse, so `step` is the rotation that leads
        // from this key to the next.
        multiplyMatrixBy(step, transposeMatrix(transposed, current), next);
        keys[k].duration = timeBetween(keys[k].time, keys[k + 1].time);
        getRotationFromMatrix(keys[k].delta, step);
    }
    if (count > 0) {
        keys[count - 1].duration = 0;
        keys[count - 1].delta = {0, 0, 0, 0};
    }
}

// Replaces the skeleton's contents with those of the file. The old data is released first, so a
// file without a GEOMOBJECT leaves it empty. With a caller's buffer, the nodes and keys are placed
// there.
void Skeleton::loadAseFormatFrom(FILE* file, void* buffer, int bufferSize)
{
    free();
    // The data may begin in the middle of an open file, so the second pass returns here and not to
    // the start of the file.
    long start = ftell(file);
    AseCounts counts;
    countAseFrom(file, &counts);
    if (counts.nodes == 0)
        return;
    int64_t size = (int64_t)SKELETON_NODE_SIZE * counts.nodes + (int64_t)ROTATION_KEY_SIZE * counts.rotationKeys +
                   (int64_t)POSITION_KEY_SIZE * counts.positionKeys;
    if (size > INT_MAX)
        errorReporter.reportTerminationBy("insufficient memory for dataMemory(%lld)-loadFrom()", (long long)size);
    takeDataMemoryBy((int)size, buffer, bufferSize);

    AseReader reader;
    memset(&reader, 0, sizeof(reader));
    reader.file = file;
    reader.skeleton = this;
    reader.capacity = counts;
    // Keys start behind the room for the counted nodes.
    reader.keyCursor = dataMemory + (size_t)SKELETON_NODE_SIZE * counts.nodes;
    // Values in force until the scene lines replace them; 33 ms is 1000 / 30 rounded down.
    reader.msPerFrame = 33;
    reader.ticksPerFrame = 160;
    fseek(file, start, SEEK_SET);
    readNodesFrom(&reader);

    // Takes what was placed, which may be less than what was counted.
    nodeCount = reader.placed.nodes;
    positionKeyCount = reader.placed.positionKeys;
    rotationKeyCount = reader.placed.rotationKeys;
    makeRestTransformsRelative(this);
    for (int i = 0; i < nodeCount; i++) {
        SkeletonNode* node = &nodes()[i];
        linkPositionKeysBy(node->positionKeys(), node->positionKeyCount);
        linkRotationKeysBy(node->rotationKeys(), node->rotationKeyCount);
    }
}
