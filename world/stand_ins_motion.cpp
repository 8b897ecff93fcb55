// Actor motion and drawing until they are built.
#include "world/stage.h"

#include "foundation/render/view_volume.h"

void Stage::processActorBy(int, float) {}

void Stage::renderActorsBy(ViewVolume*, int) {}
