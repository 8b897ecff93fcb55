#include "shell/settings.h"

PlayerSettings playerSettings;
GameSetting serverSetting;
SoundSettings soundSettings;
GraphicSettings graphicSettings;
KeyBindings keyBindings;
