#pragma once

#include "foundation/text2d/interface_primitives.h"
#include "shell/settings.h"

// The seven fields of a room's settings as the create panels show and change
// them: name, map, players, customize, type, frag limit, time limit. The
// three text boxes share the multiplayer screen's edit flags.

enum { ROOM_FIELD_COUNT = 7 };

bool roomFieldEditing();
void stepRoomMap(GameSetting& setting, int step); // wraps around the map table
// A click on field 0..6 of the panel at `frame`: a box opens or the value
// steps.
void changeRoomField(GameSetting& setting, const ScreenRect& frame, int field);
// The open box has closed: its text goes into its field.
void endRoomFieldEdit(GameSetting& setting);
// Labels from `firstLabel` at left + 64, values at left + 164; the hovered
// field's value is lit unless a box is open.
void drawRoomFields(const ScreenRect& frame, const GameSetting& setting, int firstLabel, int hovered);
// The map's picture in its frame and the two arrows beside it.
void drawRoomMapPreview(int map, const ScreenRect& preview, const ScreenRect& previous, bool previousLit,
                        const ScreenRect& next, bool nextLit);
