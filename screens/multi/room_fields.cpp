/*
 * Shows and changes the seven fields of a room's settings for a panel that passes in its frame and
 * its GameSetting. A field's number, 0 to 6, means the same in fieldValue, drawRoomFields and
 * changeRoomField, and also sets its row. Name and limits go through the shared text box:
 * changeRoomField opens it and endRoomFieldEdit stores the text. The other fields step to their
 * next value at a click.
 */
#include "screens/multi/room_fields.h"

#include "foundation/image/texture_manager.h"
#include "foundation/platform/bounded_text.h"
#include "foundation/text2d/text_renderer.h"
#include "screens/menus/panel_drawing.h"
#include "screens/multi/multi_drawing.h"
#include "screens/multi/multi_screen.h"
#include "shell/data_tables.h"
#include "shell/interface_skin.h"
#include "shell/message_table.h"
#include "shell/text_entry.h"

#include <GL/gl.h>
#include <cstdio>

bool roomFieldEditing()
{
    return editingRoomName || editingFragLimit || editingTimeLimit;
}

// Writes a field's value as text. A field whose own box is open gives an empty text, so that
// nothing is drawn under the box.
static void fieldValue(const GameSetting& s, int field, char* out, size_t size)
{
    out[0] = 0;
    switch (field) {
    case 0:
        if (!editingRoomName)
            snprintf(out, size, "%s", s.name);
        break;
    case 1: snprintf(out, size, "%s", tableText(mapDescriptions[0], MAP_DESCRIPTION_SIZE, mapCount, s.map)); break;
    case 2: snprintf(out, size, "%d", s.numOfPlayer); break;
    case 3: snprintf(out, size, "%s", tableText(roomOptionNames[0], LABEL_SIZE, ROOM_OPTION_COUNT, s.customize)); break;
    // The types 0 to 5 that changeRoomField steps through are named by messages 471 to 476.
    case 4: snprintf(out, size, "%s", messageLine(471 + s.type)); break;
    case 5:
        if (!editingFragLimit)
            snprintf(out, size, "%d", s.gameFlag);
        break;
    case 6:
        if (!editingTimeLimit)
            snprintf(out, size, "%d", s.timeFlag);
        break;
    default: break;
    }
}

void drawRoomFields(const ScreenRect& f, const GameSetting& setting, int firstLabel, int hovered)
{
    const RealColor& c = multiHighlightColor;
    char value[MAP_DESCRIPTION_SIZE + 8];
    for (int k = 0; k < ROOM_FIELD_COUNT; k++) {
        setTextColor(c.r, c.g, c.b, c.a);
        // Rows lie 32 apart: field 5 is at top + 50 + 160 = 210 and field 6 at 242, the heights at
        // which changeRoomField opens their boxes. Change them together.
        drawText(f.left + 64, f.top + 50 + 32 * k, messageLine(firstLabel + k));
        fieldValue(setting, k, value, sizeof(value));
        if (hovered == k && !roomFieldEditing())
            drawHoveredValue(f.left + 164, f.top + 50 + 32 * k, value);
        else {
            setTextColor(1, 1, 1, 1);
            drawText(f.left + 164, f.top + 50 + 32 * k, value);
        }
    }
}

void drawRoomMapPreview(int map, const ScreenRect& r, const ScreenRect& previous, bool previousLit,
                        const ScreenRect& next, bool nextLit)
{
    // The texture is looked up only after the map has changed, not on each frame. Code that
    // changes the map must set mapPreviewDirty, as stepRoomMap does.
    if (mapPreviewDirty) {
        const char* name = tableText(mapNames[0], MAP_NAME_SIZE, mapCount, map);
        char picture[80];
        snprintf(picture, sizeof(picture), "stage/%s/%s", name, name);
        // A map outside the table has an empty name and gets -1, as when there is no texture
        // manager. Only the frame and the arrows are drawn then.
        mapPreviewTexture = name[0] && textureManagerPtr ? textureManagerPtr->getIdBy(picture, 0, nullptr) : -1;
        mapPreviewDirty = 0;
    }
    if (mapPreviewTexture >= 0) {
        glEnable(GL_BLEND);
        drawTextureCell(mapPreviewTexture, r.left, r.top, r.right, r.bottom, 0, 0, 1, 1);
    }
    setColor(&primitiveColor, 1, 1, 0, 1);
    drawRect(r.left, r.top, r.right, r.bottom, 0);
    drawSkinPair(drawSkinArrowLeft, previous, previousLit, drawSkinArrowRight, next, nextLit);
}

void stepRoomMap(GameSetting& setting, int step)
{
    // A count of at least 1 keeps the result at 0 when the map table is empty. With 10 maps, a
    // step of 1 from map 9 gives 10 and wraps to 0, and a step of -1 from map 0 wraps to 9.
    int count = mapCount > 0 ? mapCount : 1;
    int map = setting.map + step;
    if (map >= count)
        map = 0;
    else if (map < 0)
        map = count - 1;
    setting.map = (int8_t)map;
    mapPreviewDirty = 1;
}

void changeRoomField(GameSetting& s, const ScreenRect& f, int field)
{
    char number[8];
    switch (field) {
    case 0: editTextField(&editingRoomName, s.name, ROOM_NAME_LENGTH, f.left + 184, f.top + 50); break;
    case 1: stepRoomMap(s, 1); break;
    // Player counts go up by two to 16 and start again at 2: 14 gives 16, then 18 is over the
    // limit and becomes 2.
    case 2: s.numOfPlayer = (int8_t)(s.numOfPlayer + 2 > 16 ? 2 : s.numOfPlayer + 2); break;
    case 3: s.customize = s.customize ? 0 : 1; break;
    case 4: s.type = (int8_t)(s.type + 1 > 5 ? 0 : s.type + 1); break;
    case 5:
        snprintf(number, sizeof(number), "%d", s.gameFlag);
        editTextField(&editingFragLimit, number, LIMIT_LENGTH, f.left + 184, f.top + 210);
        break;
    case 6:
        snprintf(number, sizeof(number), "%d", s.timeFlag);
        editTextField(&editingTimeLimit, number, LIMIT_LENGTH, f.left + 184, f.top + 242);
        break;
    default: break;
    }
}

// Call it once the box has closed, while the edit flags still tell which field textEntryBuffer
// belongs to. An empty name keeps the old one; the limits hand their old value to typedLimit.
void endRoomFieldEdit(GameSetting& s)
{
    if (editingRoomName && textEntryBuffer[0])
        copyBoundedText(s.name, sizeof(s.name), textEntryBuffer);
    if (editingFragLimit)
        s.gameFlag = typedLimit(textEntryBuffer, s.gameFlag);
    if (editingTimeLimit)
        s.timeFlag = typedLimit(textEntryBuffer, s.timeFlag);
    editingRoomName = editingFragLimit = editingTimeLimit = 0;
}
