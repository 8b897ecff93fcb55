/*
 * Sets up the game object once, resets it for each game and passes every frame to the function of
 * the current mode. The constructor loads the tables and texts that outlast a single game, while
 * initGameBy clears the state of a match and picks the first mode from the play kind. From then on
 * processFrame drives everything: each mode function returns the mode for the next frame, and
 * consoleMode carries it there. CONSOLE_LEAVE ends the cycle and closes the replay file.
 */
#include "control/console.h"

#include "foundation/platform/bounded_text.h"
#include "foundation/platform/data_path.h"
#include "foundation/platform/gl_window.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

ErrorReporter consoleReporter("class Console");

// The ten camera views: pitch, yaw, distance, chase, absolute pitch and yaw.
static const struct {
    float pitch, yaw, distance;
    int32_t chase, absolutePitch, absoluteYaw;
} viewTable[VIEW_COUNT] = {
    {0, 0, 1800, 1, 0, 0},    {0, 0, 10, 0, 0, 0},     {0, 0, 1800, 0, 0, 0},  {0, 0, 3000, 0, 0, 0},
    {0, 900, 1800, 0, 1, 0},  {0, -900, 1800, 0, 1, 0}, {900, 0, 1800, 0, 0, 0}, {-900, 0, 1800, 0, 0, 0},
    {0, 1800, 1800, 0, 1, 0}, {0, 0, 1800, 0, 1, 1},
};

Console::Console()
{
    frameTimer.clear();
    // The array has no initializer in the class, and -1 stands for a picture not loaded yet.
    std::fill(std::begin(itemPictures), std::end(itemPictures), -1);
    viewVolume.initBy(10000, 1000, 20000, 4000, 400, 10000, viewVolumeMemory, VIEW_VOLUME_MEMORY_SIZE);
    stage.initBy("Stage", "Map", "Texture", "Shape", "Skeleton", "Actor", "Bullet", "Effect", "Scene");
    stage.loadActorComponentInfoFrom("Data/Component.dat");
    stage.loadItemInfoFrom("Data/Item.dat");
    // The table holds one row per view, while CameraViews holds one array per value, so the rows
    // are turned into columns here.
    for (int i = 0; i < VIEW_COUNT; i++) {
        viewPresets.pitch[i] = viewTable[i].pitch;
        viewPresets.yaw[i] = viewTable[i].yaw;
        viewPresets.distance[i] = viewTable[i].distance;
        viewPresets.chase[i] = viewTable[i].chase;
        viewPresets.absolutePitch[i] = viewTable[i].absolutePitch;
        viewPresets.absoluteYaw[i] = viewTable[i].absoluteYaw;
    }
    views = viewPresets;
    readHelpText();
}

// The members go in reverse order of declaration: the stage, the render
// queue, then the frame timer.
Console::~Console()
{
    // Covers an object destroyed in mid-game, before a frame in CONSOLE_LEAVE has closed the file.
    if (replayFile)
        fclose(replayFile);
}

// Walks the bytes once, with slot and length marking where the next character goes. A line of 100
// characters takes two slots, 62 and then 38; an empty line takes one blank slot. Text beyond the
// last slot is dropped.
void parseHelpTextBy(const char* bytes, size_t size, char lines[HELP_LINE_COUNT][HELP_LINE_SIZE])
{
    for (int i = 0; i < HELP_LINE_COUNT; i++)
        lines[i][0] = 0;
    int slot = 0, length = 0;
    // A line that exactly fills its slot has its line end still to come;
    // that line end opens no slot of its own.
    bool justFilled = false;
    for (size_t i = 0; i < size && slot < HELP_LINE_COUNT; i++) {
        char c = bytes[i];
        // Only a carriage return right before a line feed is dropped; a lone one is kept as text.
        if (c == '\r' && i + 1 < size && bytes[i + 1] == '\n')
            continue;
        if (c == '\n') {
            if (!justFilled) {
                lines[slot][length] = 0;
                slot++;
            }
            length = 0;
            justFilled = false;
            continue;
        }
        lines[slot][length++] = c;
        justFilled = false;
        // At 62 the terminator goes to index 62, still inside the 64 bytes of the slot.
        if (length == HELP_LINE_LIMIT) {
            lines[slot][length] = 0;
            slot++;
            length = 0;
            justFilled = true;
        }
    }
    // Text that ends without a line feed still has its last line open, and the buffer may hold
    // older characters behind it.
    if (length > 0 && slot < HELP_LINE_COUNT)
        lines[slot][length] = 0;
}

void Console::readHelpText()
{
    std::vector<unsigned char> bytes;
    // A failed read leaves no bytes, which the parser turns into 30 empty lines.
    if (!readWholeFile("Help.txt", bytes))
        bytes.clear();
    parseHelpTextBy((const char*)bytes.data(), bytes.size(), helpText);
}

void Console::initGameBy(int client, int kind)
{
    isClient = client;
    playKind = kind;
    loaded = 0;
    stage.resetActorSlots();
    stage.resetForLoading();
    // A test drive skips the loading mode, so its actor and the bounds of its world are set here.
    if (kind == PLAY_TEST_DRIVE) {
        stage.setTestDriveActorBy(0);
        stage.playerActor = 0;
        stage.worldMin = stage.moveMin = {-100000, -100000, -100000};
        stage.worldMax = stage.moveMax = {100000, 100000, 100000};
        stage.areaLimitValue = 1;
    }
    cameraFollowsActor = 0;
    cameraEye = {0, 0, 0};
    cameraDir = {0, 0, -1};
    cameraUp = {0, 1, 0};
    cameraPitch = cameraYaw = 0;
    // Only a replay starts in the loading mode; single and network games start in CONSOLE_PLAYING
    // with loaded still 0.
    if (kind == PLAY_TEST_DRIVE)
        consoleMode = CONSOLE_TEST_DRIVE;
    else if (kind == PLAY_REPLAY)
        consoleMode = CONSOLE_LOADING;
    else
        consoleMode = CONSOLE_PLAYING;
    framesInMode = 0;
    playSeconds = 0;
    playSecondFraction = 0;
    logShowTime = 0;
    onlineReportTimer = 300;
    syncTimer = 3;
    helpShown = menuOpen = menuKind = menuChoice = 0;
    menuFadeTime = 0;
    joinRequested = 0;
    recording = 0;
    recordClock = 0;
    chatState = 0;
    chatTimer = 0;
    initTeamSlots();
    lostTimer = 0;
    gameOver = 0;
    endCountdown = 0;
    leaving = 0;
    leaveTimer = 0;
    missionWon = 0;
    matchFragLimit = matchTimeLimit = 0;
    // A fresh value rather than zeros, because weaponChoice means no choice at -1 and the first
    // hand weapon at 0.
    controls = ConsoleControls{};
    clearNotices();
    playerSlot = 0;
    designApplied = 0;
    joinChosen = 0;
    zoneWaitTimer = 0;
    loadingEscape = 0;
}

void Console::setZoneNameBy(const char* stem)
{
    copyBoundedText(zoneStem, sizeof(zoneStem), stem);
    // The stage gets the stored copy, so both hold the same name even if the bound cut it.
    stage.setZoneNameBy(zoneStem);
}

int Console::modeAfterLoading() const
{
    switch (playKind) {
    case PLAY_TEST_DRIVE:
        return CONSOLE_TEST_DRIVE;
    case PLAY_REPLAY:
        return CONSOLE_AUTO_PLAY;
    default:
        return CONSOLE_PLAYING;
    }
}

int Console::processFrame()
{
    switch (consoleMode) {
    case CONSOLE_LOADING:
        consoleMode = processLoadingMode();
        break;
    case CONSOLE_PLAYING: {
        int mode = processPlayingMode();
        // Tested after the mode has run, so a frame that sets loaded is already shown, and one
        // still unloaded is not swapped here.
        if (loaded)
            swapGLBuffers();
        consoleMode = mode;
        break;
    }
    case CONSOLE_TEST_DRIVE:
        consoleMode = processTestDriveMode();
        swapGLBuffers();
        break;
    case CONSOLE_AUTO_PLAY:
        consoleMode = processAutoPlayMode();
        swapGLBuffers();
        break;
    default:
        break;
    }
    // A game that ends leaves no recording or replay open.
    if (consoleMode == CONSOLE_LEAVE)
        closeReplayFile();
    return consoleMode;
}

Actor* Console::ownActor()
{
    // Guards the index: a playerSlot outside 0 to 15 means no own actor, and callers must expect
    // null.
    if (playerSlot < 0 || playerSlot >= PLAYER_SLOT_COUNT)
        return nullptr;
    return &stage.actors[playerSlot];
}

bool Console::ownActorAlive()
{
    Actor* actor = ownActor();
    return actor && actor->inUse && actor->lifeState == ACTOR_ACTIVE;
}
