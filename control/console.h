#pragma once

#include "control/player_design.h"
#include "foundation/image/texture_manager.h"
#include "foundation/math/vector.h"
#include "foundation/platform/error_reporter.h"
#include "foundation/platform/time_sync.h"
#include "foundation/render/view_volume.h"
#include "world/stage.h"

#include <cstdint>
#include <cstdio>

// The one game object: it owns the world of a match, the game's frame timer
// and its render queue, sets up each game, and runs the in-game modes frame
// by frame for the shell.

enum {
    VIEW_VOLUME_MEMORY_SIZE = 2000000,
    ZONE_STEM_SIZE = 256,
    VIEW_COUNT = 10,
    TEAM_SLOT_COUNT = 5,
    PLAYER_SLOT_COUNT = 16,
    HELP_LINE_COUNT = 30,
    HELP_LINE_SIZE = 64,
    // Characters a help line holds before it continues in the next slot.
    HELP_LINE_LIMIT = 62,
    MESSAGE_LOG_SIZE = 5,
    MESSAGE_TEXT_SIZE = 256,
    NOTICE_NAME_SIZE = 64,
    NOTICE_CHAT_SIZE = 57,
    CHEAT_CODE_COUNT = 5,
    ITEM_PICTURE_COUNT = 32
};

// In-game modes.
enum {
    CONSOLE_LEAVE = 0,
    CONSOLE_LOADING = 1,
    CONSOLE_PLAYING = 2,
    CONSOLE_TEST_DRIVE = 3,
    CONSOLE_AUTO_PLAY = 4
};

// Play kinds.
enum {
    PLAY_SINGLE = 0,
    PLAY_NETWORK = 1,
    PLAY_TEST_DRIVE = 2,
    PLAY_REPLAY = 3
};

// Kinds of the in-game menu.
enum { MENU_MAIN = 0, MENU_TEAM = 1, MENU_CONFIRM_QUIT = 2 };

// The camera views, six parallel arrays indexed by view.
struct CameraViews {
    float pitch[VIEW_COUNT];
    float yaw[VIEW_COUNT];
    float distance[VIEW_COUNT];
    int32_t chase[VIEW_COUNT];
    int32_t absolutePitch[VIEW_COUNT];
    int32_t absoluteYaw[VIEW_COUNT];
};

// Messages sent and received: this frame, summed over the current second,
// and the last second's rates.
struct MessageCounters {
    int32_t sentThisFrame = 0, receivedThisFrame = 0;
    int32_t sentThisSecond = 0, receivedThisSecond = 0;
    float sentPerSecond = 0, receivedPerSecond = 0;
    float secondLength = 0;
};

struct MessageLogEntry {
    int32_t kind = 0; // 0 event, 1 chat without team slot, 2 team slot 1, 3 team slot 0, 4 important
    char text[MESSAGE_TEXT_SIZE] = {};
    float timeLeft = 0;
};

// A ring of which one entry always stays free, and the centre line.
struct MessageLog {
    MessageLogEntry entries[MESSAGE_LOG_SIZE];
    int32_t logHead = 0; // entries written so far
    int32_t logTail = 0; // the oldest live entry
    float logLifetime = 0;
    float centerTimer = 0;
    char centerText[MESSAGE_TEXT_SIZE] = {};
};

struct SlotSendFlags {
    int32_t syncDue = 0;
    int32_t designDue = 0;
    int32_t newlyPresent = 0;
};

// The outgoing notices: one of each kind, a newer one replacing it unsent.
struct NoticeBlock {
    int32_t dirty = 0;
    struct {
        int32_t slot = 0;
        char name[NOTICE_NAME_SIZE] = {};
        int32_t pending = 0;
    } join;
    struct {
        int32_t slot = 0;
        int32_t pending = 0;
    } leave;
    struct {
        int32_t slot = 0;
        char text[NOTICE_CHAT_SIZE] = {};
        int32_t team = -1;
        int32_t pending = 0;
    } chat;
    struct {
        int32_t slot = 0;
        int32_t team = -1;
        char name[NOTICE_NAME_SIZE] = {};
        int32_t pending = 0;
    } teamJoin, teamChange;
    struct {
        int32_t pending = 0;
    } serverEnd, fragLimit, timeLimit;
    struct {
        int32_t slot = 0;
        int32_t index = 0;
        int32_t pending = 0;
    } cheat;
};

// The control values of one frame.
struct ConsoleControls {
    int32_t fixedAltitude = 0;
    int32_t forward = 0, backward = 0, leftStep = 0, rightStep = 0;
    int32_t moveUp = 0, moveDown = 0;
    int32_t fireHeld = 0;
    int32_t firePressed = 0;
    int32_t booster = 0;
    int32_t weaponChoice = -1; // 0..3 hand weapons, 4 right shoulder, 5 left shoulder
    int32_t zoom = 0;
    int32_t score = 0;
    float mouseDY = 0, mouseDX = 0;
    int32_t menuRequest = 0; // also: the game is to be left
    int32_t prevWeapon = 0, nextWeapon = 0;
    int32_t talk = 0, teamTalk = 0;
    int32_t helpKey = 0;
    int32_t menuUp = 0, menuDown = 0, menuSelect = 0, menuBack = 0;
};

// The reporter of the game object's fatal errors.
extern ErrorReporter consoleReporter;

class Console {
public:
    Console();
    virtual ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Set-up and the frame.
    void readHelpText();
    void initGameBy(int isClient, int playKind);
    void setZoneNameBy(const char* stem);
    int processFrame(); // the mode after the frame; 0 leaves the game
    int modeAfterLoading() const;

    // The end of a match and the leaving.
    void checkMatchLimits();
    void repeatEndNotice();
    bool ownSideReachedLimit();
    int runEndCountdown(); // 1 when the rest of the frame's update is skipped
    void rotateZone();
    void serveMenuRequest(bool menuWasOpen);
    void processLeaving();

    // Loading.
    int processLoadingMode();
    int runLoadingStepBy(int step);
    void loadReplayStepBy(int step);

    // Playing.
    int processPlayingMode();
    void startPlaying();
    void prepareGame();
    void startLoadedGame();
    void processControlBy();
    void readMenuControls();
    void readPlayControls();
    void processPlayingBy();
    void processPreparationFrame();
    void takeOwnSlot();
    void enterBattle();
    void spawnPlayer();
    void respawnMissionActors();
    int chooseStartPointBy(Vec3* position, float* pitch, float* heading);
    void paintTeamTypeBy(int type, int team);
    void steerBy();
    void drainNetwork();
    void updateWorld();
    void postKillNotices();
    void updateRankingIfChanged();
    void sendOwnState();
    void placeCamera();
    void placeFollowingCamera();
    void placeChaseCamera(const Actor* killer);
    Vec3 clipEyeBy(const Vec3& pivot, Vec3 eye);
    void placeViewCamera(const Actor& followed);
    void placeFreeCamera();
    void processChat();
    void renderPlayingBy();
    void beginPlayingRender();
    void queueWorld();
    void drawWorldQueue();
    void queueActorPass();
    void renderHud();
    void addGameTotals();

    // Game messages.
    void processGameMessageBy(int senderSlot, int size, const uint8_t* data);
    void sendSyncBy(int slot);
    void sendDesignBy(int slot);
    void sendActorStateBy(int slot);
    void sendNotice();
    void noticeJoinBy(int slot, const char* name);
    void noticeLeaveBy(int slot);
    void noticeChatBy(int slot, const char* text, int team);
    void noticeTeamJoinBy(int slot, int team, const char* name);
    void noticeTeamChangeBy(int slot, int team, const char* name);
    void noticeServerEnd();
    void noticeFragLimit();
    void noticeTimeLimit();
    void noticeCheatBy(int slot, int index);
    void clearNotices();

    // Replay recording and playback.
    void startRecording();
    void stopRecording();
    int processAutoPlayMode();

    // The player's design and the test drive.
    void setPlayerDesignBy(const char* name, int character, int team, int head, int chest, int arm, int leg,
                           int booster, int item0, int item1, int item2, int item3, int item4, int item5);
    void setPlayerNameBy(const char* name);
    void setPlayerCharacterBy(int index);
    void setPlayerTeamBy(int team);
    void setPlayerHeadBy(int index);
    void setPlayerChestBy(int index);
    void setPlayerArmBy(int index);
    void setPlayerLegBy(int index);
    void setPlayerBoosterBy(int index);
    void setPlayerItemBy(int slot, int item);
    void resetPlayerActorBy(int slot);
    void renderPlayerDesignBy(const Vec3& eye, const Vec3& direction, const Vec3& up, int highlight, int width,
                              int height);
    int processTestDriveMode();
    // The Stage's camera matrices into GL and the render queue, which it
    // empties.
    void beginWorldQueue();

    // The message log and the event texts.
    void resetMessagesBy(float lifetime);
    int addMessageBy(int kind, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void ageMessagesBy(float seconds);
    void setCenterMessageBy(const char* text);
    void announceConnectBy(int slot);
    void announceLeaveBy(int slot);
    void addChatMessageBy(int slot, const char* text, int team);
    void announceJoinBy(int slot, int team);
    void announceTeamChangeBy(int slot, int team);
    void announceServerEnd();
    void announceUserEnd();
    void announceFragLimit();
    void announceTimeLimit();
    void announceCheatBy(int slot, int index);
    void announceKillBy(int victim, int killer);
    void announceConnectionLost();
    const char* teamNameBy(int team);

    // The HUD and the in-game menu.
    void renderActorMarkers();
    void renderLockMarkers();
    void renderStatusPanel();
    void renderScorePanel();
    void renderStartPrompt();
    void renderMessageLog();
    void renderChatInput();
    void renderFrameRate();
    void renderHelp();
    void renderMenu();
    void renderTeamScore();
    void renderGameTimer();
    void renderTopPlayer();
    void renderNotice();
    void renderRecordingMark();
    void renderLevelBadge(int level, float x, float y);
    void renderHudIcon(float x, float y, int index);
    void renderMenuFrame(float x1, float y1, float x2, float y2);
    void openMenuBy(int kind, int choice);
    void processMenuBy();

    // Team slots, ranking and cheat codes.
    void initTeamSlots();
    int getTeamSlotBy(int team) const;
    int allocTeamSlotBy(int team);
    int getTeamIdBy(int slot) const;
    void updateRanking();
    void resetScores();
    Actor* getTopActorPtr();
    int findCheatCodeBy(int slot, const char* line);

    // The own actor, none without an own slot.
    Actor* ownActor();
    bool ownActorAlive();

    int32_t isClient = -1;
    int32_t playKind = -1;
    TimeSync frameTimer;
    float frameSeconds = 0;
    ViewVolume viewVolume;
    alignas(8) uint8_t viewVolumeMemory[VIEW_VOLUME_MEMORY_SIZE] = {};
    char zoneStem[ZONE_STEM_SIZE] = {};
    Stage stage;
    int32_t loaded = 0;
    TextureId crosshairTexture = -1;
    int32_t cameraFollowsActor = 0;
    Vec3 cameraEye = {0, 0, 0}, cameraDir = {0, 0, -1}, cameraUp = {0, 1, 0};
    float cameraPitch = 0, cameraYaw = 0;
    CameraViews viewPresets = {};
    CameraViews views = {};
    int32_t currentView = 1;
    Vec3 chaseTarget = {0, 0, 0};
    int32_t consoleMode = CONSOLE_LEAVE;
    int32_t loadingStep = 0;
    int32_t framesInMode = 0;
    int32_t playSeconds = 0;
    float playSecondFraction = 0;
    float autoCameraTimers[2] = {}; // the followed actor's and the view's
    float logShowTime = 0;
    float onlineReportTimer = 0;
    float syncTimer = 0;
    int32_t replayCameraActor = -1;
    float stateSendTimer = 0;
    MessageCounters messageCounters;
    float menuFadeTime = 0;
    int32_t helpShown = 0, menuOpen = 0, menuKind = 0, menuChoice = 0;
    int32_t joinRequested = 0;
    FILE* replayFile = nullptr;
    int32_t recording = 0;
    float recordClock = 0;
    int32_t chatState = 0; // 1 typing to all, 2 to the own team
    float chatTimer = 0;
    int32_t teamSlots[TEAM_SLOT_COUNT] = {};
    float lostTimer = 0;
    int32_t gameOver = 0;
    float endCountdown = 0;
    int32_t endedByTime = 0; // which limit notice the host repeats
    int32_t leaving = 0;
    float leaveTimer = 0;
    int32_t missionWon = 0;
    int32_t matchFragLimit = 0, matchTimeLimit = 0;
    int32_t playerSlot = 0;
    int32_t designApplied = 0;
    int32_t joinChosen = 0;
    PlayerDesign playerDesign;
    int32_t selectedView = 1;
    int32_t rankOrder[PLAYER_SLOT_COUNT] = {};
    int32_t rankPlace[PLAYER_SLOT_COUNT] = {};
    int32_t rankedCount = 0, ownPlace = -1;
    MessageLog messageLog;
    SlotSendFlags slotSendFlags[PLAYER_SLOT_COUNT];
    NoticeBlock notices;
    int32_t frameMouseX = 0, frameMouseY = 0;
    ConsoleControls controls;
    char helpText[HELP_LINE_COUNT][HELP_LINE_SIZE] = {};
    // Replays started since the program began; each opens the next of three
    // files.
    int32_t replayCounter = 0;

    // The free camera's step of the frame, for its sweep.
    Vec3 freeCameraStep = {0, 0, 0};
    // The way from a fallen player's killer to the wreck, kept while the
    // two meet.
    Vec3 chaseAway = {0, 0, 1};
    // A client's seconds without the host's sync before it has a zone.
    float zoneWaitTimer = 0;
    // Whether Escape was pressed during the current loading step.
    int32_t loadingEscape = 0;
    // The status panel's weapon pictures by item, loaded when first shown.
    TextureId itemPictures[ITEM_PICTURE_COUNT];
    // The name of a team that holds no team slot.
    char teamNameFallback[16] = {};

    // Game messages and replays.
    void closeReplayFile();
};

// The help text from its file into the 30 slots: a line longer than the slot
// continues in the next; the line end takes no slot of its own.
void parseHelpTextBy(const char* bytes, size_t size, char lines[HELP_LINE_COUNT][HELP_LINE_SIZE]);
