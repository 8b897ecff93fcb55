// Computer control until it is built.
#include "world/stage.h"

void Stage::processActorControlBy(int, float) {}

void Stage::chooseActorItemBy(int) {}

void Stage::chooseActorTargetBy(int) {}
