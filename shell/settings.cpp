/*
 * Gives the settings shared across the program their single definitions.
 */
#include "shell/settings.h"

PlayerSettings playerSettings;
GameSetting serverSetting;
GraphicSettings graphicSettings;
KeyBindings keyBindings;
