#pragma once

#include "tools/writers/scene_file_writer.h"

// The sample cut-scene: a camera flying once around a lit, textured machine
// whose head turns, with an alpha-blended visor, an additive booster glow,
// a caption and a sound cue. 100 frames of 40 ms.
//
// Files, in the data directory: "Scene\Scene\Intro.scp" and, in the scene
// directory "Scene", its textures "machine.bmp", "visor.bmp" with
// "visor_alpha.bmp", "glow.bmp" and the cue "intro.wav". A zone plays it by
// the name "Intro".
SceneFileSource makeSampleScene();
bool writeSampleScene();
