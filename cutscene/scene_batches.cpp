/*
 * Sorts mesh faces into what the drawing code walks through: whole-mesh batches for opaque faces,
 * and single faces in the alpha and additive buffers. Both hold pointers into each node's copy, so
 * those arrays must stay in place while the scene is drawn. sortBlendedFacesBy has to run after
 * the nodes are animated, since it reads the moved vertices to order faces from far to near.
 */
#include "cutscene/scene_player.h"

#include "cutscene/scene_error.h"

#include <algorithm>
#include <cstring>

// Odd kinds are drawn with face culling, even ones without. Kinds 1 and 2 are opaque, 3 and 4
// alpha, 5 and 6 additive: flags 5 give 4, flags 64 give 5.
int sceneFaceKindOf(int32_t faceFlags)
{
    switch (faceFlags) {
    case 1:
        return 3;
    case 4:
    case 8:
        return 2;
    case 5:
    case 9:
        return 4;
    case 64:
        return 5;
    case 68:
    case 72:
        return 6;
    default:
        return 1;
    }
}

static SceneTexture* findTextureNamed(SceneTexture* textures, const char* name)
{
    for (SceneTexture* t = textures; t; t = t->next)
        if (!strcmp(t->name, name))
            return t;
    return nullptr;
}

// Faces beyond the buffer's capacity are dropped; the first one is reported.
void ScenePlayer::addBlendedFaceBy(BlendedFaceBuffer* buffer, SceneNode* node, int face, const SceneTexture* texture,
                                   int kind)
{
    if (buffer->count >= SCENE_BLENDED_FACE_LIMIT) {
        if (!overflowReported)
            reportSceneErrorBy(SCENE_ERROR_ALPHA_OVERFLOW, 0, nullptr);
        overflowReported = 1;
        return;
    }
    BlendedFace* f = &buffer->faces[buffer->count++];
    const ScenePart* copy = &node->copy;
    // Only addresses are stored, so later moves of the vertices are seen without filling the
    // buffer again.
    for (int j = 0; j < 3; j++) {
        uint32_t v = node->mesh->part.faces[face * 3 + j];
        f->positions[j] = &copy->positions[v * 3];
        f->texCoords[j] = &copy->texCoords[v * 2];
        f->colours[j] = &copy->colours[v * 4];
        f->normals[j] = &copy->normals[v * 3];
    }
    f->texture = texture;
    f->kind = kind;
    f->visible = &node->visible;
    f->key = 0.0f;
}

static void appendBatchBy(SceneBatchList* list, SceneBatch* batch)
{
    // tail points at the link to fill, so an empty list needs no special case and batches keep the
    // order in which they came.
    SceneBatch** tail = &list->first;
    while (*tail)
        tail = &(*tail)->next;
    *tail = batch;
    list->count++;
}

// A mesh without a material, or whose material names no texture, is drawn
// untextured: its blended faces with no texture, the rest from the plain holder.
void ScenePlayer::sortNodeFacesBy(SceneNode* node)
{
    SceneMesh* mesh = node->mesh;
    const ScenePart* part = &mesh->part;
    SceneTexture* texture = mesh->hasMaterial ? findTextureNamed(textures, mesh->materialName) : nullptr;
    int kind = sceneFaceKindOf(part->faceFlags);
    if (part->faceFlags & 1) {
        for (int face = 0; face < part->faceCount; face++)
            addBlendedFaceBy(&alphaFaces, node, face, texture, kind);
        return;
    }
    if (part->faceFlags & 64) {
        for (int face = 0; face < part->faceCount; face++)
            addBlendedFaceBy(&additiveFaces, node, face, texture, kind);
        return;
    }
    // The batch is part of the node and has a single next link, so a node can be in one list only.
    // With bits 1 and 64 ruled out the kind is 1 or 2, which gives index 0 or 1.
    node->batch = {part, &node->copy, &node->visible, nullptr};
    appendBatchBy(texture ? &texture->batches[kind - 1] : &plainBatches[kind - 1], &node->batch);
}

static SceneVector centroidOf(const BlendedFace* face)
{
    SceneVector sum = {0.0f, 0.0f, 0.0f};
    for (int j = 0; j < 3; j++)
        sum = sceneAdd(sum, {face->positions[j][0], face->positions[j][1], face->positions[j][2]});
    return sceneScale(sum, 1.0f / 3.0f);
}

void sortBlendedFacesBy(BlendedFaceBuffer* buffer, SceneVector eye)
{
    for (int i = 0; i < buffer->count; i++) {
        float key = sceneSquaredDistance(eye, centroidOf(&buffer->faces[i]));
        // A NaN key would break the sort's ordering; such a face goes last.
        buffer->faces[i].key = key == key ? key : -1.0f;
    }
    std::sort(buffer->faces, buffer->faces + buffer->count,
              [](const BlendedFace& a, const BlendedFace& b) { return a.key > b.key; });
    // Copied in sorted order, so slot 2 fills vertices 6 to 8 and drawing finds a face by its slot
    // number alone.
    for (int s = 0; s < buffer->count; s++) {
        const BlendedFace* face = &buffer->faces[s];
        for (int j = 0; j < 3; j++) {
            int v = s * 3 + j;
            memcpy(&buffer->positions[v * 3], face->positions[j], 3 * sizeof(float));
            memcpy(&buffer->texCoords[v * 2], face->texCoords[j], 2 * sizeof(float));
            memcpy(&buffer->colours[v * 4], face->colours[j], 4 * sizeof(float));
            memcpy(&buffer->normals[v * 3], face->normals[j], 3 * sizeof(float));
        }
    }
}
