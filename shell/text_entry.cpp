#include "shell/text_entry.h"

int textEntryActive;
char textEntryBuffer[1024];
int textEntryLength;
int textEntryMaxLength;
int textEntryPosition[2];
int textBoxWindow;
float inputCooldown;

void pollTextBox()
{
}
