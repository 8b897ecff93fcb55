#include "control/console.h"

Console::Console() {}

Console::~Console() {}

void Console::initGameBy(int, int) {}

int Console::processFrame()
{
    return 0;
}
