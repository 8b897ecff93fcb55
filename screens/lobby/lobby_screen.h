#pragma once

#include "foundation/math/real_color.h"
#include "foundation/text2d/interface_primitives.h"
#include "screens/menus/cursor_glide.h"
#include "screens/menus/wall_menu.h"

// The online lobby screen (interface mode 800): the log-in pages, the 3D
// menu of six items and the pages it opens with a camera flight.

extern int lobbyPanelState; // a PanelState of the multiplayer screen
extern float lobbySlideOffset; // the menu's glide: -1400 at entry to -1650
extern float lobbySlideSpeed;
extern int lobbySlideActive;
extern int focusItem; // keyboard focus among a page's buttons, 0 none
// The cursor glide (screens/menus/cursor_glide.h) runs at 0.25.
extern RealColor lobbyHighlightColor, lobbyNormalColor;

// The frame of a page (66, 77, 88, 0, 1, 2 or 4).
const ScreenRect& lobbyPageFrame(int page);

// The camera goals of the pages and the home of the menu, at the camera's
// current depth.
void setLobbyCameraGoals();
void updateLobbyCamera();

// The six-panel menu (page 99) and the same drawing behind an open page.
// The layout in the lobby's colours at a depth; the design screen's
// corridor from the lobby draws it too.
WallMenuLayout lobbyMenuLayout(float depth);
void drawLobbyMenu();
void drawLobbyBackdrop();
void handleLobbyMenuKeys();
void handleLobbyMenuMouse();

// An entry field of the log-in pages: its text, the box that edits it and
// where the box's line is drawn.
struct LobbyField {
    char* text;
    int size;       // the field's bytes; a taken text keeps size - 1
    int boxLength;  // what the box takes
    int masked;     // a password: drawn and typed as '*'
    int x, y;
    int editing = 0;
};

// Opens the field's box on its text.
void openLobbyField(LobbyField& field);
// The field of an open box takes its text and the box closes.
void takeOpenLobbyField(LobbyField* fields, int count);
// Any open box of the fields closes without leaving its text.
void closeLobbyFields(LobbyField* fields, int count);
// The field's box ended by itself this frame: it took the text; the step it
// ended with (20 forward, 10 back, 0 none), or -1 while it is still open or
// was not opened.
int endedLobbyField(LobbyField& field);
// A field's value as drawn: masked ones as one '*' per character.
void drawLobbyFieldValue(const LobbyField& field, int x, int y);
// The TAB key with no box open: +1 forward, -1 backward (a SHIFT held), 0 none.
int tabDirection();
// The focus moved to a button: it is the keyboard's and the cursor glides
// onto it, so that RETURN presses it.
void focusButton(int item, int x, int y);

// A button of the 2D pages, lit while the cursor is on it.
void drawLobbyButton(const ScreenRect& r, int line);

void openLoginPage(); // the log-in page as at entry: the fields reloaded
void runLoginPage();
void handleLoginKeys();
void handleLoginMouse();

void openNewAccountPage();
void runNewAccountPage();
void handleNewAccountKeys();
void handleNewAccountMouse();

void openConfirmPage();
void runConfirmPage();
void handleConfirmMouse();

void openInfoPage();
void runInfoPage();
void handleInfoKeys();
void handleInfoMouse();

// A page's box and corners over its frame.
void drawLobbyPageBox(const ScreenRect& frame);
// A title in the medium font and the highlighted colour.
void drawLobbyTitle(int x, int y, int line);
void drawLobbyLine(float x1, float y, float x2, const RealColor& color);
// A field's box: filled, then outlined.
void drawLobbyFieldBox(const ScreenRect& r, const RealColor& fill, const RealColor& outline);
void setLobbyTextColor(const RealColor& color);
