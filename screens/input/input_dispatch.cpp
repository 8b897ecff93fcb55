#include "screens/input/input_dispatch.h"

int mouseX = 310, mouseY = 230;
int mouseWheel;

void pollMouse()
{
}
