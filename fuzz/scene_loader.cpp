// The cut-scene loader over arbitrary bytes, then a few frames of its
// animation and sorting, which walk everything the loader linked.
#include "cutscene/scene_animation.h"
#include "cutscene/scene_player.h"
#include "fuzz/support/work_folder.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    enterFuzzWorkFolder(); // a full blended-face buffer writes "error.txt"
    static ScenePlayer* player = new ScenePlayer();
    try {
        if (player->readSceneFrom(data, size) == SCENE_READ_OK) {
            const float frames[] = {0.0f, 2.5f, 1e9f, -3.0f};
            for (float frame : frames) {
                animateSceneNodesBy(player->tracks, &player->camera, frame);
                sortBlendedFacesBy(&player->alphaFaces, player->camera.eye);
                sortBlendedFacesBy(&player->additiveFaces, player->camera.eye);
            }
        }
    } catch (const FuzzTerminated&) {
    }
    player->release();
    clearFuzzWorkFolder();
    return 0;
}
