#include "control/console.h"

Console::Console() {}

Console::~Console() {}

void Console::initGameBy(int, int) {}

void Console::setZoneNameBy(const char*) {}

int Console::processFrame()
{
    return 0;
}
