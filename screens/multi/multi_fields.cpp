/*
 * Starts the editing of a text field, reads typed limits and looks up names in fixed-size tables.
 */
#include "screens/multi/multi_screen.h"

#include "foundation/platform/input_devices.h"
#include "shell/text_entry.h"

#include <cctype>
#include <cstdio>
#include <cstring>

void editTextField(int* editFlag, const char* text, int maxLength, int x, int y)
{
    releaseKeyboardDevice();
    textEntryActive = 1;
    beginTextEntry(maxLength);
    snprintf(textEntryBuffer, sizeof(textEntryBuffer), "%s", text);
    inputCooldown = 5;
    textEntryPosition[0] = x;
    textEntryPosition[1] = y;
    *editFlag = 1;
    // Measured from the buffer, not from `text`, because the copy may have been cut to fit.
    textEntryLength = (int)strlen(textEntryBuffer);
    openTextBox(maxLength);
}

// The byte keeps 0..127; a longer number than the box takes cannot come.
int8_t typedLimit(const char* text, int8_t old)
{
    // Empty input keeps the old limit.
    if (!text[0])
        return old;
    int value = 0;
    // Stops at the first non-digit or once past 127, so the sum cannot overflow: "12a" gives 12,
    // and "999" gives 127.
    for (const char* p = text; isdigit((unsigned char)*p) && value <= 127; p++)
        value = value * 10 + (*p - '0');
    return (int8_t)(value > 127 ? 127 : value);
}

const char* tableText(const char* table, int rowSize, int count, int index)
{
    return index >= 0 && index < count ? table + (size_t)index * rowSize : "";
}
