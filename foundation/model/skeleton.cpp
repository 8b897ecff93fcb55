/*
 * Holds a skeleton's data block, picks the reader for a file and works out node matrices at a
 * moment of the animation. loadFrom() opens the file and hands it to the reader for its extension,
 * which fills the block through takeDataMemoryBy(). getNodeMatrixBy() turns a fraction into a time
 * and composeNodeMatrixBy() blends the keys around it, or uses the rest pose for a node without
 * keys. The result is relative to the parent, so callers must combine the matrices along the
 * hierarchy themselves.
 */
#include "foundation/model/skeleton.h"

#include "foundation/math/matrix_stack.h"
#include "foundation/math/truncation.h"
#include "foundation/model/data_memory.h"
#include "foundation/platform/data_path.h"
#include "foundation/platform/error_reporter.h"
#include "foundation/platform/file_utils.h"

#include <cctype>
#include <cmath>
#include <cstring>

static ErrorReporter errorReporter("class Skeleton");

// GL takes degrees; the system converts with this single-precision factor.
static const float RADIANS_TO_DEGREES = 57.2957763671875f;

Skeleton::Skeleton()
{
    dataMemory = nullptr;
    owns = 0;
    // clear() leaves the duration alone, so it needs its first value here.
    duration = 0;
    clear();
}

Skeleton::~Skeleton()
{
    free();
}

void Skeleton::clear()
{
    dataSize = 0;
    dataMemory = nullptr;
    owns = 0;
    nodeCount = 0;
    positionKeyCount = 0;
    rotationKeyCount = 0;
}

void Skeleton::free()
{
    // A block placed in a caller's buffer is left to the caller. clear() then drops the pointer
    // and the flag, so a second call deletes nothing.
    if (owns)
        delete[] dataMemory;
    clear();
}

void Skeleton::takeDataMemoryBy(int size, void* buffer, int bufferSize)
{
    // The leading :: reaches the shared helper, which this method's own name would otherwise hide.
    // The helper fills owns, which free() goes by.
    dataMemory = ::takeDataMemoryBy(errorReporter, "-loadFrom()", size, buffer, bufferSize, &owns);
    dataSize = size;
}

// The reader is chosen by the first three characters after the last '.' of
// the file name; a '.' in a folder name does not count.
static int formatOfPath(const char* path)
{
    const char* extension = nullptr;
    // Scans backwards and looks at c[-1], so the loop ends before reading in front of the path.
    // "Data\walk.SKE" stops at the dot with the extension "SKE", which is lowered below.
    for (const char* c = path + strlen(path); c > path; c--) {
        if (c[-1] == '/' || c[-1] == '\\')
            break;
        if (c[-1] == '.') {
            extension = c;
            break;
        }
    }
    if (!extension || strlen(extension) < 3)
        return 0;
    char lower[4];
    for (int i = 0; i < 3; i++)
        lower[i] = (char)tolower((unsigned char)extension[i]);
    lower[3] = 0;
    if (!strcmp(lower, "ske"))
        return 1;
    if (!strcmp(lower, "ase"))
        return 2;
    return 0;
}

void Skeleton::loadFrom(const char* path, void* buffer, int bufferSize)
{
    OpenFile open = {openDataFile(path, "rb")};
    if (!open.file)
        errorReporter.reportTerminationBy("can not read file %s-loadFrom()", path);
    switch (formatOfPath(path)) {
    case 1:
        loadSkeFormatFrom(open.file, buffer, bufferSize, path);
        break;
    case 2:
        loadAseFormatFrom(open.file, buffer, bufferSize);
        break;
    default:
        errorReporter.reportTerminationBy("can't figure out what the format of the file(%s) is-loadFrom()", path);
    }
}

int truncateTimeBy(float milliseconds)
{
    return truncateToInt(milliseconds);
}

// Index of the key with the largest time not above t; 0 before the first.
template <typename Key> static int findKeyBy(const Key* keys, int count, int t)
{
    int low = 0;
    int high = count - 1;
    int found = 0;
    while (low <= high) {
        int mid = (low + high) / 2;
        if (keys[mid].time <= t) {
            found = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return found;
}

// Share of the way from a key to the next; 0 before the key or for a key
// without a following one.
static float keyShareBy(int time, int duration, int t)
{
    if (duration < 1 || t <= time)
        return 0;
    // The subtraction is done in 64 bits because the times come from files and their difference
    // may not fit 32. A key at 100 with duration 100 gives 0.5 at t = 150.
    return (float)((int64_t)t - time) / (float)duration;
}

void composeNodeMatrixBy(Matrix4& out, const Matrix4& base, const SkeletonNode* node, int t, float scale)
{
    MatrixStack stack;
    stack.loadMatrix(base);
    if (node->positionKeyCount > 0) {
        const PositionKey* key = &node->positionKeys()[findKeyBy(node->positionKeys(), node->positionKeyCount, t)];
        float f = keyShareBy(key->time, key->duration, t);
        // The translation goes onto the stack before the rotation, so the node turns about its own
        // origin and its position is not rotated by its own turn.
        stack.translate(scale * (key->position.x + f * key->delta.x), scale * (key->position.y + f * key->delta.y),
                        scale * (key->position.z + f * key->delta.z));
    } else {
        stack.translate(scale * node->position.x, scale * node->position.y, scale * node->position.z);
    }
    if (node->rotationKeyCount > 0) {
        const RotationKey* key = &node->rotationKeys()[findKeyBy(node->rotationKeys(), node->rotationKeyCount, t)];
        float f = keyShareBy(key->time, key->duration, t);
        const Rotation& r = key->rotation;
        const Rotation& d = key->delta;
        // The key's absolute rotation comes first, then the matching part of the turn to the next
        // key about that turn's own axis. A share of 0.5 of a 90 degree turn adds 45 degrees.
        stack.rotate(r.angle * RADIANS_TO_DEGREES, r.x, r.y, r.z);
        stack.rotate(f * d.angle * RADIANS_TO_DEGREES, d.x, d.y, d.z);
    } else {
        const Rotation& r = node->rotation;
        stack.rotate(r.angle * RADIANS_TO_DEGREES, r.x, r.y, r.z);
    }
    out = stack.top();
}

void Skeleton::getNodeMatrixBy(Matrix4& out, int node, float fraction) const
{
    if (node < 0 || node >= nodeCount) {
        setIdentityMatrix(out);
        return;
    }
    // The fraction is not limited beforehand, so the time is held to 0..duration afterwards: 1.5
    // of 2000 ms gives 3000, which becomes 2000.
    int t = truncateTimeBy((float)duration * fraction);
    if (t < 0)
        t = 0;
    if (t > duration)
        t = duration;
    const SkeletonNode* n = &nodes()[node];
    // A time before the first position key is raised to it, for the
    // rotation as well.
    if (n->positionKeyCount > 0 && t < n->positionKeys()[0].time)
        t = n->positionKeys()[0].time;
    Matrix4 identity;
    composeNodeMatrixBy(out, setIdentityMatrix(identity), n, t, 1.0f);
}
