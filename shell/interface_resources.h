#pragma once

#include "foundation/image/texture_manager.h"

// The interface's textures, named at the loading screen and kept for the
// screens that draw them, and the tables filled there.
extern TextureId titlePicture;       // "iftex/vemo_title"
extern TextureId titleQuadrants[8];  // "iftex/m_intro1".."4", "iftex/m2_intro1".."4"
extern TextureId cornerTexture, boxScreenTexture;
extern TextureId menuPictures[8];    // mainmenu01, arenamenu01, ctrlmenu01, laddermenu01, then the 02s
extern TextureId gameConnectTexture, optionTexture, interfaceMouseTexture, menu34Texture, characterTexture;

extern int loadSteps; // progress-bar steps done

void loadInterfaceTextures();
void loadInterfaceTables();
void clearSessionSlots();
