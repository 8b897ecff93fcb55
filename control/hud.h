#pragma once

#include "foundation/image/texture_manager.h"

// A filled box on the 640x480 virtual screen, drawn in window pixels.
void fillVirtualRectangle(float x1, float y1, float x2, float y2);

// The colour of the HUD's textured pieces drawn next (white at first).
void setHudColor(float r, float g, float b, float a);

// A part of a 256x256 HUD atlas, texels (s0, t0)..(s1, t1) from the
// top-left, over a virtual or window rectangle (y from the top).
void drawHudCellBy(TextureId texture, int virtualSpace, float x1, float y1, float x2, float y2, float s0, float t0,
                   float s1, float t1);

// Alpha blending on for the HUD's translucent pieces.
void beginHudBlend();

// A HUD counter: its text, whether it warns in red, and whether it shows in
// this instant of its blink.
struct HudCounter {
    char text[16];
    int red;
    int visible;
};

// The frags still missing to the limit; fewer than 2 blink red with the
// mission clock's fraction of a second.
HudCounter fragCounterBy(int missing, float clockFraction);

// The time left of a limit in minutes at the mission clock's seconds, 00:00
// once the clock has passed it; below 11 seconds it blinks red.
HudCounter timeCounterBy(int limitMinutes, int clockSeconds, float clockFraction);

// The main menu's entries: join or spectator, team, help, quit.
enum { MENU_ENTRY_JOIN = 0, MENU_ENTRY_TEAM = 1, MENU_ENTRY_HELP = 2, MENU_ENTRY_QUIT = 3, MENU_ENTRY_COUNT = 4 };

// Which main-menu entries show: the join entry in a network match or before
// the player has a team, the team entry in a network team match.
void shownMenuEntriesBy(bool network, bool teamMatch, bool hasTeam, bool shown[MENU_ENTRY_COUNT]);

// The shown entry before (-1) or after (1) `choice`, wrapping.
int stepMenuChoiceBy(int choice, int step, const bool shown[MENU_ENTRY_COUNT]);

// The first shown entry.
int firstMenuChoiceBy(const bool shown[MENU_ENTRY_COUNT]);
