/*
 * Draws one frame of a scene: drawBy poses the tracks, sorts the blended faces, starts a due
 * sound, sets projection, camera and lights, and then draws textured meshes, plain meshes, alpha
 * faces and additive faces in that order. Posing must come first, as the sorting, the visible
 * flags and the view all depend on it. During a draw cullState and lastTexture mirror the GL state
 * to save needless changes.
 */
#include "cutscene/scene_player.h"

#include "cutscene/scene_animation.h"
#include "foundation/platform/gl_window.h"
#include "foundation/platform/sound_file_channel.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <cstdio>

void ScenePlayer::setProjectionBy(int x, int y, int width, int height)
{
    if (lighting) {
        glEnable(GL_LIGHTING);
        glEnable(GL_COLOR_MATERIAL);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        // Vertex colours drive ambient and diffuse; this colour is added as emission and so shows
        // even where no light falls.
        const GLfloat emission[4] = {colours[0], colours[1], colours[2], 1.0f};
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
    } else {
        glDisable(GL_COLOR_MATERIAL);
        glDisable(GL_LIGHTING);
    }
    glViewport(x, y, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The scene's aspect is fixed, whatever the viewport.
    gluPerspective(fieldOfView, 1.33333, 1.0, 10000.0);
    // Left on the model view, because drawBy pushes and loads that matrix next.
    glMatrixMode(GL_MODELVIEW);
}

// GL accepts cut-offs of 0 to 90 degrees and 180.
static float spotCutOffOf(uint16_t halfDegrees)
{
    // 60 becomes 30 degrees, 360 becomes 180, and 200 would be 100 and is held at 90.
    float degrees = halfDegrees * 0.5f;
    return degrees > 90.0f && degrees != 180.0f ? 90.0f : degrees;
}

// GL transforms positions and spot directions by the model view current at the call, so this has
// to follow gluLookAt. Lights past SCENE_GL_LIGHTS are left out.
void setSceneLightsBy(const SceneLight* first)
{
    int i = 0;
    for (const SceneLight* light = first; light && i < SCENE_GL_LIGHTS; light = light->next, i++) {
        GLenum id = GL_LIGHT0 + i;
        const GLfloat position[4] = {light->position.x, light->position.y, light->position.z, 1.0f};
        const GLfloat colour[4] = {light->colour.x, light->colour.y, light->colour.z, 1.0f};
        glLightfv(id, GL_POSITION, position);
        glLightfv(id, GL_DIFFUSE, colour);
        // The first light sets the global ambient to black and leaves its own ambient term alone;
        // later lights use their colour for ambient as well.
        if (i == 0) {
            const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
        } else {
            glLightfv(id, GL_AMBIENT, colour);
        }
        if (light->kind == 2) {
            const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            const GLfloat direction[3] = {light->direction.x, light->direction.y, light->direction.z};
            glLightfv(id, GL_SPECULAR, white);
            glLightf(id, GL_SPOT_EXPONENT, 128.0f);
            glLightf(id, GL_SPOT_CUTOFF, spotCutOffOf(light->cutOff));
            glLightfv(id, GL_SPOT_DIRECTION, direction);
        } else {
            // A GL light that a spot used before must shine all round again.
            glLightf(id, GL_SPOT_CUTOFF, 180.0f);
        }
        glEnable(id);
    }
    // Lights of an earlier scene or of the world must not shine here.
    for (; i < SCENE_GL_LIGHTS; i++)
        glDisable(GL_LIGHT0 + i);
}

void ScenePlayer::setCullingBy(int kind)
{
    int culled = kind & 1;
    // cullState starts a draw at -1, which equals neither 0 nor 1, so the first call sets GL
    // whatever the kind.
    if (cullState == culled)
        return;
    if (culled)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    cullState = culled;
}

void ScenePlayer::drawBatchesBy(const SceneBatchList lists[2], int textured)
{
    for (int k = 0; k < 2; k++) {
        for (const SceneBatch* batch = lists[k].first; batch; batch = batch->next) {
            // The flag is read through its pointer, so it is the one culling set for this frame.
            if (!*batch->visible || !batch->part->faceCount)
                continue;
            setCullingBy(k + 1);
            const ScenePart* copy = batch->copy;
            glVertexPointer(3, GL_FLOAT, 0, copy->positions);
            glColorPointer(4, GL_FLOAT, 0, copy->colours);
            glNormalPointer(GL_FLOAT, 0, copy->normals);
            if (textured)
                glTexCoordPointer(2, GL_FLOAT, 0, copy->texCoords);
            glDrawElements(GL_TRIANGLES, batch->part->faceCount * 3, GL_UNSIGNED_INT, batch->part->faces);
        }
    }
}

int ScenePlayer::drawTexturedMeshesBy(SceneTexture* texture)
{
    glBindTexture(GL_TEXTURE_2D, texture->glName);
    drawBatchesBy(texture->batches, 1);
    return (int)texture->glName;
}

int ScenePlayer::drawPlainMeshesBy(const SceneBatchList lists[2])
{
    drawBatchesBy(lists, 0);
    // No texture was bound here, and -1 makes the next blended face bind its own, even if that is
    // 0.
    return -1;
}

// `culledKind` and the two-sided kind after it are this buffer's kinds.
void ScenePlayer::drawBlendedFacesBy(const BlendedFaceBuffer* buffer, int culledKind)
{
    glVertexPointer(3, GL_FLOAT, 0, buffer->positions);
    glTexCoordPointer(2, GL_FLOAT, 0, buffer->texCoords);
    glColorPointer(4, GL_FLOAT, 0, buffer->colours);
    glNormalPointer(GL_FLOAT, 0, buffer->normals);
    for (int s = 0; s < buffer->count; s++) {
        const BlendedFace* face = &buffer->faces[s];
        if (!*face->visible || (face->kind != culledKind && face->kind != culledKind + 1))
            continue;
        int texture = face->texture ? (int)face->texture->glName : 0;
        if (texture != lastTexture) {
            glBindTexture(GL_TEXTURE_2D, (GLuint)texture);
            lastTexture = texture;
        }
        setCullingBy(face->kind);
        // Faces go out one by one because texture and culling may change from one to the next in
        // depth order. Slot 7 uses vertices 21 to 23; 16-bit indices suffice for up to 21845
        // slots.
        const GLushort indices[3] = {(GLushort)(s * 3), (GLushort)(s * 3 + 1), (GLushort)(s * 3 + 2)};
        glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, indices);
    }
}

void ScenePlayer::drawAlphaFacesBy(const BlendedFaceBuffer* buffer)
{
    drawBlendedFacesBy(buffer, 3);
}

void ScenePlayer::drawAdditiveFacesBy(const BlendedFaceBuffer* buffer)
{
    drawBlendedFacesBy(buffer, 5);
}

const SceneSoundCue* ScenePlayer::processSoundCueBy(float frame, float previousFrame)
{
    for (const SceneSoundCue* cue = soundCues; cue; cue = cue->next) {
        // A cue starts when the frame crosses its start: a step from 9.5 to 10.2 plays one set at
        // 10, and the next call, coming from 10.2, does not repeat it. A jump past endFrame skips
        // it.
        if (previousFrame < cue->startFrame && cue->startFrame <= frame && frame <= cue->endFrame) {
            // The 2 is for the backslash and the ending zero.
            char path[sizeof(directory) + SCENE_TEXT_SIZE + 2];
            snprintf(path, sizeof(path), "%s\\%s", directory, cue->wave);
            playSoundFileAsync(path);
            return cue;
        }
    }
    return nullptr;
}

static void setClientArrays(bool enabled)
{
    const GLenum arrays[4] = {GL_COLOR_ARRAY, GL_VERTEX_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_NORMAL_ARRAY};
    for (GLenum array : arrays) {
        if (enabled)
            glEnableClientState(array);
        else
            glDisableClientState(array);
    }
}

void ScenePlayer::drawBy(float frame, float previousFrame, int x, int y, int width, int height)
{
    if (!loaded)
        return;
    setClientArrays(true);
    float lastFrame = (float)tracks->lastFrame;
    // Past the end the last pose is held, while the sound cues still get the unclamped frame.
    currentFrame = frame > lastFrame ? lastFrame : frame;
    animateSceneNodesBy(tracks, &camera, currentFrame);
    sortBlendedFacesBy(&alphaFaces, camera.eye);
    sortBlendedFacesBy(&additiveFaces, camera.eye);
    processSoundCueBy(frame, previousFrame);
    setProjectionBy(x, y, width, height);

    glPushMatrix();
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    gluLookAt(camera.eye.x, camera.eye.y, camera.eye.z, camera.target.x, camera.target.y, camera.target.z,
              camera.up.x, camera.up.y, camera.up.z);
    setSceneLightsBy(lights);

    // Other drawing may have changed culling and texture since the last call, so nothing is
    // assumed about them.
    cullState = -1;
    lastTexture = -1;
    for (SceneTexture* texture = textures; texture; texture = texture->next)
        lastTexture = drawTexturedMeshesBy(texture);
    glDisable(GL_TEXTURE_2D);
    // Plain meshes set no texture coordinates, so the array must be off or GL would read the
    // pointer left by an earlier draw.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    lastTexture = drawPlainMeshesBy(plainBatches);

    // Blended faces are sorted among themselves and drawn over everything.
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawAlphaFacesBy(&alphaFaces);
    // The result is source + destination * source alpha: 0.2 over 0.6 with alpha 0.5 gives 0.5.
    glBlendFunc(GL_ONE, GL_SRC_ALPHA);
    drawAdditiveFacesBy(&additiveFaces);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);

    glPopMatrix();
    glFlush();
    // The arrays point into scene data that a release frees, and the window
    // layer's projection is no longer the one it set.
    setClientArrays(false);
    glWindowProjection = -1;
}
