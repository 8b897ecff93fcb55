/*
 * Turns skeletons held in memory into a binary image or into ASE scene text. The two paths share
 * no state. encodeSke writes the key durations and deltas it is given, so a SkeletonSource with
 * keys goes through linkSkeletonKeys first, while encodeAse takes its own source types and writes
 * their keys without linking. In the binary image a header with totals comes first, then all the
 * node records, then all the keys.
 */
#include "tools/writers/skeleton_writer.h"

#include "foundation/platform/byte_io.h"
#include "tools/writers/data_writer.h"

#include <cstdarg>
#include <cstdio>

// Links each node's two tracks separately and in place, so key times and values must be final
// before the call. Changing a key afterwards leaves stale durations and deltas until this runs
// again. A node without keys passes a count of zero.
void linkSkeletonKeys(SkeletonSource& skeleton)
{
    for (SkeletonSourceNode& node : skeleton.nodes) {
        linkPositionKeysBy(node.positionKeys.data(), (int)node.positionKeys.size());
        linkRotationKeysBy(node.rotationKeys.data(), (int)node.rotationKeys.size());
    }
}

static void writeRotation(ByteWriter& out, const Rotation& r)
{
    out.f32(r.angle);
    out.f32(r.x);
    out.f32(r.y);
    out.f32(r.z);
}

// Every node gives a record of the same length. encodeSke multiplies SKELETON_NODE_SIZE into its
// size field, so a field added or dropped here must change that constant too.
static void writeNode(ByteWriter& out, const SkeletonSourceNode& node)
{
    out.text(node.name.c_str(), SKELETON_NODE_NAME_SIZE);
    out.i32(node.parent);
    writeVec3To(out, node.position);
    writeRotation(out, node.rotation);
    out.i32((int32_t)node.positionKeys.size());
    out.i32(0);
    out.i32((int32_t)node.rotationKeys.size());
    out.i32(0);
}

std::vector<uint8_t> encodeSke(const SkeletonSource& skeleton)
{
    // The totals stand in the header, ahead of the records they count, so they are summed in a
    // pass of their own.
    int32_t positionKeys = 0;
    int32_t rotationKeys = 0;
    for (const SkeletonSourceNode& node : skeleton.nodes) {
        positionKeys += (int32_t)node.positionKeys.size();
        rotationKeys += (int32_t)node.rotationKeys.size();
    }
    int32_t nodes = (int32_t)skeleton.nodes.size();
    ByteWriter out;
    out.i32(0);
    // The size covers the node and key records only, not the 36 header bytes written in this
    // function.
    out.i32(SKELETON_NODE_SIZE * nodes + POSITION_KEY_SIZE * positionKeys + ROTATION_KEY_SIZE * rotationKeys);
    out.zeros(8);
    out.i32(nodes);
    out.i32(0);
    out.i32(positionKeys);
    out.i32(rotationKeys);
    out.i32(skeleton.duration);
    for (const SkeletonSourceNode& node : skeleton.nodes)
        writeNode(out, node);
    // Keys carry no node index. Their owner follows from node order and the counts in the node
    // records, with a node's position keys before its rotation keys, so this loop must visit the
    // nodes in the same order as the one above.
    for (const SkeletonSourceNode& node : skeleton.nodes) {
        for (const PositionKey& key : node.positionKeys) {
            out.i32(key.time);
            out.i32(key.duration);
            writeVec3To(out, key.position);
            writeVec3To(out, key.delta);
        }
        for (const RotationKey& key : node.rotationKeys) {
            out.i32(key.time);
            out.i32(key.duration);
            writeRotation(out, key.rotation);
            writeRotation(out, key.delta);
        }
    }
    return out.data;
}

static void appendLine(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));

// vsnprintf keeps at most 255 characters of a line. The line break is appended afterwards, so a
// longer line loses its tail but still ends properly.
static void appendLine(std::string& text, const char* format, ...)
{
    char line[256];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    text += line;
    text += "\r\n";
}

static void encodeAseNode(std::string& text, const AseSourceNode& node)
{
    appendLine(text, "*GEOMOBJECT {");
    appendLine(text, "\t*NODE_NAME \"%s\"", node.name.c_str());
    // A root has an empty parent name and gets no parent line at all, rather than one with an
    // empty name.
    if (!node.parent.empty())
        appendLine(text, "\t*NODE_PARENT \"%s\"", node.parent.c_str());
    appendLine(text, "\t*NODE_TM {");
    appendLine(text, "\t\t*NODE_NAME \"%s\"", node.name.c_str());
    appendLine(text, "\t\t*TM_POS %.6f\t%.6f\t%.6f", node.position.x, node.position.y, node.position.z);
    appendLine(text, "\t\t*TM_ROTAXIS %.6f\t%.6f\t%.6f", node.axis.x, node.axis.y, node.axis.z);
    appendLine(text, "\t\t*TM_ROTANGLE %.6f", node.angle);
    appendLine(text, "\t}");
    appendLine(text, "\t*TM_ANIMATION {");
    appendLine(text, "\t\t*NODE_NAME \"%s\"", node.name.c_str());
    // A track without keys is left out whole, so no empty block appears; the surrounding animation
    // block is written either way.
    if (!node.positionKeys.empty()) {
        appendLine(text, "\t\t*CONTROL_POS_TCB {");
        for (const AsePositionKey& key : node.positionKeys)
            appendLine(text, "\t\t\t*CONTROL_TCB_POS_KEY %d\t%.6f\t%.6f\t%.6f\t0.0\t0.0\t0.0\t0.0\t0.0", key.tick,
                       key.position.x, key.position.y, key.position.z);
        appendLine(text, "\t\t}");
    }
    // The axis comes before the angle here, the reverse of the order writeRotation uses in the
    // binary image.
    if (!node.rotationKeys.empty()) {
        appendLine(text, "\t\t*CONTROL_ROT_TCB {");
        for (const AseRotationKey& key : node.rotationKeys)
            appendLine(text, "\t\t\t*CONTROL_TCB_ROT_KEY %d\t%.6f\t%.6f\t%.6f\t%.6f\t0.0\t0.0\t0.0\t0.0\t0.0", key.tick,
                       key.axis.x, key.axis.y, key.axis.z, key.angle);
        appendLine(text, "\t\t}");
    }
    appendLine(text, "\t}");
    appendLine(text, "}");
}

std::string encodeAse(const AseSource& scene)
{
    std::string text;
    appendLine(text, "*3DSMAX_ASCIIEXPORT\t200");
    appendLine(text, "*SCENE {");
    appendLine(text, "\t*SCENE_FIRSTFRAME 0");
    appendLine(text, "\t*SCENE_LASTFRAME %d", scene.lastFrame);
    appendLine(text, "\t*SCENE_FRAMESPEED %d", scene.frameSpeed);
    appendLine(text, "\t*SCENE_TICKSPERFRAME %d", scene.ticksPerFrame);
    appendLine(text, "}");
    for (const AseSourceNode& node : scene.nodes)
        encodeAseNode(text, node);
    return text;
}
