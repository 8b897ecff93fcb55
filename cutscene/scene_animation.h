#pragma once

#include "cutscene/scene_records.h"

// Brings the tracks of a loaded scene to a (fractional) scene frame.

void resetSceneCamera(SceneCamera* camera);
void animateSceneNodesBy(SceneTrack* tracks, SceneCamera* camera, float frame);

// The index of the last key at or below the frame, -1 before the first key.
int findSceneKeyBy(const ScenePositionKey* keys, int count, float frame);
int findSceneKeyBy(const SceneRotationKey* keys, int count, float frame);

void applyPositionKeysBy(int object, SceneTrack* track, float frame);
void applyRotationKeysBy(int object, SceneTrack* track, float frame);

// Transforms the node's vertices into its copy and sets its box and flag.
void cullSceneNodesBy(SceneNode* node, const float matrix[16], const SceneCamera* camera);
// The side planes of the camera never take effect (its view rectangle has no
// size), so a box is hidden only when it lies wholly behind the eye.
int isBoxVisibleBy(SceneVector eye, SceneVector viewDirection, SceneVector boxMinimum, SceneVector boxMaximum);
