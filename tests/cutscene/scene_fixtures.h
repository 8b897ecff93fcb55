#pragma once

#include "cutscene/scene_player.h"
#include "tools/writers/scene_file_writer.h"

#include <memory>
#include <string>

// Scenes for the tests: a camera at (0, 0, z) looking at the origin with y
// up, and a quad of two faces in the plane z = 0 from -1 to 1.

SceneObjectSource sceneCameraAt(float x, float y, float z); // aimed camera; a target must follow
SceneObjectSource sceneTargetAt(float x, float y, float z);
SceneObjectSource sceneNodeObject(int32_t nodeId, int32_t parent = -1);

// One quad mesh (id 1) placed by node 1, which the track animates, seen by
// the camera from (0, 0, 5). Unlit, no textures, frames 0 to 20.
SceneFileSource makeQuadScene(const float rgba[4]);

// Writes the scene as "Scene\Scene\<name>.scp" in the current data
// directory; load it with loadFrom("Scene\<name>.scp", "Scene").
void writeTestScene(const std::string& name, const SceneFileSource& scene);

// A BMP image of 3-byte pixels (blue, green, red) given in the file's row
// order (bottom row first).
std::vector<uint8_t> bitmapOfStoredRows(int width, int height, const std::vector<uint8_t>& bgr);
// A BMP of one colour in the scene directory.
void writeSolidBitmap(const std::string& name, int width, int height, uint8_t blue, uint8_t green, uint8_t red);

std::unique_ptr<ScenePlayer> loadTestScene(const std::string& name);

// The player's data after a read of the image (no GL needed).
std::unique_ptr<ScenePlayer> readTestScene(const SceneFileSource& scene);
