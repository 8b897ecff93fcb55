#pragma once

#include "foundation/math/real_color.h"
#include "foundation/text2d/interface_primitives.h"
#include "network/lobby_records.h"
#include "shell/settings.h"

// The multiplayer screen (interface mode 400): a 3D menu of four wall panels
// and the three 2D panels they open (player set-up, join, create room).

enum MultiSubScreen { MULTI_PLAYER_SETUP = 0, MULTI_JOIN = 1, MULTI_CREATE = 2, MULTI_MENU = 5 };
enum PanelState { PANEL_FLYING_BACK = 0, PANEL_FLYING_IN = 1, PANEL_AT_REST = 2 };

enum {
    PLAYER_SETUP_RECTS = 6,
    JOIN_RECTS = 16,
    CREATE_RECTS = 16, // 14 and 15 are the host-failed prompt's buttons
    PROMPT_RECTS = 2,
    ROOM_NAME_LENGTH = 30,
    PLAYER_NAME_LENGTH = 16,
    LIMIT_LENGTH = 4,
};

extern int multiSubScreen;
extern int panelState;
extern float menuSlideOffset; // -1400 at entry, glides to -1650
extern float menuSlideSpeed;  // distance of the glide already covered
extern int menuSlideActive;

extern ScreenRect playerSetupFrame, joinFrame, createFrame;
extern ScreenRect playerSetupRects[PLAYER_SETUP_RECTS];
extern ScreenRect joinRects[JOIN_RECTS];
extern ScreenRect joinCancelRect;
extern ScreenRect createRects[CREATE_RECTS];
extern ScreenRect promptRects[PROMPT_RECTS];
extern RealColor multiHighlightColor, multiNormalColor;

// Working copies of the player's and the room's settings.
extern char setupName[32];
extern int setupColor, setupCustomize;
extern GameSetting roomSetup;
extern int editingPlayerName, editingRoomName, editingFragLimit, editingTimeLimit;
extern int mapPreviewTexture; // a TextureId
extern int mapPreviewDirty;

extern int supportPromptShown, hostFailedPromptShown, hostInProgress, roomReplyPolling;

// The panels' rectangles from their frames, and the prompts'.
void setMultiRects();
void setPromptRects(); // the two buttons of a prompt box, also the lobby's

// The panel under the cursor among `count` rectangles, -1 none.
int hoveredRect(const ScreenRect* rects, int count);

void updateMultiCamera();
void drawMultiMenu();
void drawMultiBackdrop();
void openMultiPanel(int panel); // the camera flies to its goals
void openPlayerSetup();
void openJoinPanel();
void openCreatePanel();

void loadPlayerSetup();
void savePlayerSetup();
void resetPlayerSetup();
void drawPlayerSetupPanel();
void handlePlayerSetupKeys();
void handlePlayerSetupMouse();

void loadRoomSetup();
void saveRoomSetup();
void drawCreatePanel();
void runCreatePanel(); // the registration reply, each frame of the open panel
void handleCreateKeys();
void handleCreateMouse();
void hostLanGame();
void registerServerRoom();
// The room server's connection with its socket notices; a failure says so
// (message 61 or 62).
bool connectRoomServer();
void startHostedGame(const GameSetting& setting); // the game set-up of a hosted room
// A hosted room's settings as a server lists them: its host the one player.
RoomSettings hostedRoomSettings(const GameSetting& setting);
void startWithoutSession(); // the host-failed prompt's first choice
void saveAndQuit();

void runJoinPanel();
void drawJoinPanel();
void handleJoinKeys();
void handleJoinMouse();

// Opens the text box on a field's text at its place and sets its edit flag.
void editTextField(int* editFlag, const char* text, int maxLength, int x, int y);

// A number typed into a limit's box: its leading decimal digits, held to
// what the setting's byte keeps.
int8_t typedLimit(const char* text, int8_t old);
// An entry of a table by a value from a file, a session or a server: an
// empty text when the value is outside the table.
const char* tableText(const char* table, int rowSize, int count, int index);
