#include "shell/interface_mode.h"

#include "foundation/platform/window.h"

#include <GL/gl.h>

int interfaceMode;
int nextInterfaceMode;
int enteredInterfaceMode;
float frameFactor = 1.0f;

// Until the screens exist every mode is an empty frame.
void runInterfaceFrame()
{
    if (interfaceMode != enteredInterfaceMode)
        enterInterfaceMode();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
    swapWindowBuffers();
}

void enterInterfaceMode()
{
    enteredInterfaceMode = interfaceMode;
}
