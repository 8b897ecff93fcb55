// Replay recording, the opening of a replay while it loads, and the replay
// mode: the recorded messages fed back on their clock, filmed by a camera
// that picks machines and views at random, or by a free camera.
#include "control/console.h"

#include "control/game_messages.h"
#include "control/replay_file.h"
#include "foundation/image/texture_manager.h"
#include "foundation/math/math_table.h"
#include "foundation/math/truncation.h"
#include "foundation/platform/bounded_text.h"
#include "foundation/platform/cd_audio.h"
#include "foundation/platform/data_path.h"
#include "foundation/platform/file_utils.h"
#include "foundation/platform/gl_window.h"
#include "foundation/platform/input_devices.h"
#include "foundation/platform/virtual_keys.h"
#include "foundation/text2d/pen_font.h"
#include "foundation/text2d/text_renderer.h"
#include "network/peer_session.h"
#include "shell/data_tables.h"
#include "shell/game_start.h"
#include "shell/interface_mode.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// Recordings are numbered 000 to 999, while playback rotates through 000, 001 and 002.
enum { REPLAY_NAME_COUNT = 1000, REPLAY_ROTATION = 3, REPLAY_NAME_SIZE = 64 };

// --- recording

void Console::startRecording()
{
    // A recording still running is closed first, which leaves replayFile free for the new one.
    if (recording)
        stopRecording();
    char name[REPLAY_NAME_SIZE] = {};
    int number = 0;
    // Takes the lowest number with no file yet. When all are taken the loop ends at 1000 with the
    // last name tried, AutoPlay999, still in the buffer for the message.
    for (; number < REPLAY_NAME_COUNT; number++) {
        snprintf(name, sizeof(name), "AutoPlay\\AutoPlay%03d.dat", number);
        if (!isFileExistBy("%s", name))
            break;
    }
    // A full folder or a read-only disk must not end the match.
    if (number == REPLAY_NAME_COUNT) {
        fprintf(stderr, "can't make file name %s - startRecording()\n", name);
        return;
    }
    makeDataFolder("AutoPlay");
    FILE* file = openDataFile(name, "wb");
    ReplayHeader header = {REPLAY_MAGIC, selectedMap, {}, nextZoneFlag, playType, fragLimit, timeLimit};
    copyBoundedText(header.roomTitle, sizeof(header.roomTitle), roomTitle);
    // The recording state is set only once the header is written, so a failure here leaves
    // recording at 0 and appendReplayRecordBy writes nothing.
    if (!file || !writeReplayHeader(file, header)) {
        if (file)
            fclose(file);
        fprintf(stderr, "can't open file %s - startRecording()\n", name);
        return;
    }
    replayFile = file;
    recording = 1;
    // While recording, this clock stamps each record; during playback the same field holds the
    // clock of the last record read.
    recordClock = 0;
    // Every design reaches the file early: the next own sync asks each peer
    // for its design, and the own design goes out with it.
    for (int slot = 0; slot < PLAYER_SLOT_COUNT; slot++)
        if (pnIsSlotActive(slot))
            slotSendFlags[slot].newlyPresent = 1;
    // Without an own slot playerSlot is -1 and must not be used as an index.
    if (playerSlot != -1) {
        slotSendFlags[playerSlot].syncDue = 1;
        slotSendFlags[playerSlot].designDue = 1;
    }
}

// Closes the file only when it is being recorded. A file open for playback has recording at 0 and
// stays open; closeReplayFile handles that one.
void Console::stopRecording()
{
    if (recording && replayFile) {
        fclose(replayFile);
        replayFile = nullptr;
    }
    recording = 0;
}

void Console::closeReplayFile()
{
    // stopRecording clears replayFile when it closes it, so the test below meets only a file it
    // left open and nothing is closed twice.
    stopRecording();
    if (replayFile)
        fclose(replayFile);
    replayFile = nullptr;
}

void appendReplayRecordBy(Console& console, int sender, const uint8_t* message)
{
    // During playback replayFile is set but recording is 0, so replayed messages are not written
    // into the file being read.
    if (!console.recording || !console.replayFile)
        return;
    ReplayRecord record = {console.recordClock, sender, GAME_MESSAGE_SIZE, {}};
    memcpy(record.message, message, GAME_MESSAGE_SIZE);
    writeReplayRecord(console.replayFile, record);
}

// --- opening a replay

// The next of the three files that opens with a sound header; each try
// counts as a replay started.
static FILE* openNextReplay(int32_t& counter, ReplayHeader* header)
{
    // The counter lives with the caller and moves on at each try, so the next replay starts with
    // the file after this one. A counter of 4 tries 001, then 002, then 000, and a missing or
    // unsuitable file just uses up its try.
    for (int tries = 0; tries < REPLAY_ROTATION; tries++) {
        char name[REPLAY_NAME_SIZE];
        snprintf(name, sizeof(name), "AutoPlay/AutoPlay%03d.dat", counter % REPLAY_ROTATION);
        counter++;
        FILE* file = openDataFile(name, "rb");
        if (!file)
            continue;
        // The file is returned standing right behind its header, where playBackRecords expects the
        // first record.
        if (readReplayHeader(file, mapCount, header))
            return file;
        fclose(file);
    }
    return nullptr;
}

void Console::loadReplayStepBy(int step)
{
    // Step 0 opens the file and takes over its set-up; the later steps only hand the play type to
    // the stage, and do nothing when no file was opened.
    if (step != 0) {
        if (replayFile)
            stage.setPlayTypeBy(playType);
        return;
    }
    // The set-up of a game clears `recording` but leaves its file alone.
    if (replayFile)
        fclose(replayFile);
    // From here on the handle is for reading; with recording left at 1, appendReplayRecordBy would
    // try to write to it.
    recording = 0;
    ReplayHeader header;
    replayFile = openNextReplay(replayCounter, &header);
    if (!replayFile) {
        // Nothing to show: the replay mode ends at once and the menu stays.
        autoPlayRequested = 0;
        return;
    }
    // readReplayHeader has already held the zone below mapCount and the play type within 0..5, so
    // both can be taken over without another check.
    selectedMap = header.zone;
    copyBoundedText(roomTitle, sizeof(roomTitle), header.roomTitle);
    nextZoneFlag = header.nextZoneFlag;
    playType = header.playType;
    fragLimit = header.fragLimit;
    timeLimit = header.timeLimit;
    // With 0 here the first record is due as soon as the play clock stands at 0 or more.
    recordClock = 0;
}

// --- the replay mode

static const float actorShotTime = 14;
// Seconds a view lasts. A view change draws a new machine as well, so a machine keeps the full 14
// seconds only if the draw picks it again.
static const float viewShotTime = 7;

// Views by a draw of 0..99: the lower bound of each range and its view.
static const int viewDraws[][2] = {{0, 0},  {5, 1},  {35, 2}, {45, 3}, {50, 4},
                                   {55, 5}, {60, 1}, {65, 9}, {70, 8}, {75, 9}};

// The last range whose lower bound is not above r wins, so the table must stay sorted and start at
// 0. A draw of 62 passes the bounds up to 60 and gives view 1, which gets 35 of the 100 draws in
// all: 5..34 and 60..64.
static int viewOfDraw(int r)
{
    int view = 0;
    for (const int* range : viewDraws)
        if (r >= range[0])
            view = range[1];
    return view;
}

// Angles here count 3600 to the full turn, as wrapYaw shows, so the limit is 89 degrees and the
// view stops just short of straight up or down.
static float clampPitch(float pitch)
{
    return std::clamp(pitch, -890.0f, 890.0f);
}

static float wrapYaw(float yaw)
{
    // fmodf keeps the sign of its argument, hence the correction after it: -3650 becomes -50 and
    // then 3550.
    yaw = fmodf(yaw, 3600.0f);
    return yaw < 0 ? yaw + 3600 : yaw;
}

// When both points coincide there is no direction to compute; the last one is returned instead of
// dividing by zero.
static Vec3 unitFrom(const Vec3& from, const Vec3& to, const Vec3& last)
{
    Vec3 d = to - from;
    float length = d.length();
    return length > 0 ? d * (1 / length) : last;
}

static void startAutoPlay(Console& console)
{
    Stage& stage = console.stage;
    console.cameraEye = stage.singlePlayStartPosition;
    console.cameraPitch = stage.singlePlayStartAngle1;
    console.cameraYaw = stage.singlePlayStartAngle2;
    console.views = console.viewPresets;
    console.currentView = 1;
    stage.setViewActorBy(-1);
    console.replayCameraActor = -1;
    console.frameTimer.getFrameTime();
    // readAutoPlayControls measures the cursor from the middle of the window, so it has to start
    // there, or the first frame would read its old place as a movement.
    setCursorPosition(getWindowWidth() / 2, getWindowHeight() / 2);
    playCDTrackBy(1 + drawRandomModulo(2));
    console.autoCameraTimers[0] = console.autoCameraTimers[1] = 0;
}

// Whole seconds and the fraction are kept apart, the fraction below 1 after every call. A fraction
// of 0.75 and a frame of 1.5 make 2.25: two seconds are added and 0.25 stays. The blinking mark
// relies on this range.
static void advancePlayClock(Console& console)
{
    console.frameSeconds = console.frameTimer.getFrameTime();
    console.playSecondFraction += console.frameSeconds;
    if (console.playSecondFraction >= 1) {
        int whole = truncateToInt(console.playSecondFraction);
        console.playSeconds += whole;
        console.playSecondFraction -= (float)whole;
    }
    if (console.playSeconds % 5 == 0 && getCDAudioState() == 2)
        replayCDTrack();
}

static void readAutoPlayControls(Console& console)
{
    ConsoleControls& c = console.controls;
    // Clearing everything first drops the menuRequest of an earlier frame along with its keys.
    c = ConsoleControls{};
    c.fixedAltitude = isVirtualKeyDown(VK_RBUTTON);
    c.leftStep = isVirtualKeyDown('A');
    c.rightStep = isVirtualKeyDown('D');
    c.forward = isVirtualKeyDown('W');
    c.backward = isVirtualKeyDown('S');
    c.moveUp = isVirtualKeyDown('Q');
    c.moveDown = isVirtualKeyDown('E');
    c.zoom = isVirtualKeyDown(VK_SPACE);
    c.booster = isVirtualKeyDown(VK_SHIFT);
    int w = getWindowWidth(), h = getWindowHeight();
    CursorPosition cursor = getCursorPosition();
    // Offsets from the middle, positive for a cursor below and left of it: in a window 800 wide a
    // cursor at 390 gives 10. Moving the cursor back afterwards makes each frame read just its own
    // movement.
    c.mouseDY = (float)(cursor.y - h / 2);
    c.mouseDX = (float)(w / 2 - cursor.x);
    setCursorPosition(w / 2, h / 2);
    // Escape withdraws the replay request. When the file ends instead, playBackRecords sets
    // menuRequest later in the frame and autoPlayRequested stays at 1.
    if (isVirtualKeyPressed(VK_ESCAPE)) {
        autoPlayRequested = 0;
        c.menuRequest = 1;
    } else {
        autoPlayRequested = 1;
    }
}

// The free camera moves as in the playing frame, but turns at two thirds
// of its rate.
static void steerFreeCamera(Console& console)
{
    // This tests the machine chosen in the previous frame, as chooseShot runs later.
    if (console.replayCameraActor >= 0)
        return;
    console.cameraFollowsActor = 0;
    console.controls.mouseDY *= 50.0f / 75.0f;
    console.controls.mouseDX *= 50.0f / 75.0f;
    console.steerBy();
}

static void zoomBy(const Console& console)
{
    // The angle changes by 180 a second, so the way from 60 to 10 takes about 0.28 seconds;
    // letting go of the space bar brings it back to 60.
    float step = console.frameSeconds * 180;
    float fov = getFieldOfView();
    fov = console.controls.zoom ? std::max(fov - step, 10.0f) : std::min(fov + step, 60.0f);
    setFieldOfViewBy(fov);
}

// The keys change the current view's entry in the console's working copy. The presets stay
// untouched, so the multiply key can restore all views from them at once.
static void adjustView(Console& console)
{
    CameraViews& views = console.views;
    int v = console.currentView;
    float turn = console.frameSeconds * 600;
    if (isVirtualKeyDown(VK_LEFT))
        views.yaw[v] += turn;
    if (isVirtualKeyDown(VK_RIGHT))
        views.yaw[v] -= turn;
    if (isVirtualKeyDown(VK_UP))
        views.pitch[v] += turn;
    if (isVirtualKeyDown(VK_DOWN))
        views.pitch[v] -= turn;
    views.pitch[v] = clampPitch(views.pitch[v]);
    views.yaw[v] = wrapYaw(views.yaw[v]);
    // The time is capped at one second, which keeps the factor at 0.1 or more, so the division
    // below cannot reach zero or turn the distance negative. A frame of 0.1 seconds gives 0.91.
    float nearer = 1 - 0.9f * std::min(console.frameSeconds, 1.0f);
    if (isVirtualKeyDown(VK_ADD))
        views.distance[v] *= nearer;
    if (isVirtualKeyDown(VK_SUBTRACT))
        views.distance[v] /= nearer;
    if (isVirtualKeyDown(VK_MULTIPLY))
        views = console.viewPresets;
    // A toggle must react to the press and not to the held key, or it would flip again on every
    // frame.
    if (isVirtualKeyPressed(VK_DIVIDE)) {
        if (isVirtualKeyDown(VK_SHIFT))
            views.absolutePitch[v] = !views.absolutePitch[v];
        else
            views.absoluteYaw[v] = !views.absoluteYaw[v];
    }
}

// Every record whose turn has come: a record is applied once the clock of
// the one before it has passed. The end of the file or a damaged record
// ends the replay.
static void playBackRecords(Console& console)
{
    // Several records can fall due in one frame. If the last clock read was 2.0 and the play time
    // is 2.1, the next record is applied now; should its own clock be 2.5, the loop stops there
    // until 2.5 is reached. A menu request, such as Escape in this frame, stops it as well.
    while (!console.controls.menuRequest &&
           (float)console.playSeconds + console.playSecondFraction >= console.recordClock) {
        ReplayRecord record;
        if (readReplayRecord(console.replayFile, &record) != REPLAY_RECORD) {
            console.controls.menuRequest = 1;
            break;
        }
        console.recordClock = record.clock;
        // A record of another size arrives here with a zeroed message and its own size.
        console.processGameMessageBy(record.sender, record.size, record.message);
    }
}

static bool isFollowable(const Stage& stage, int slot)
{
    // The range is tested before the array is touched, so -1, meaning no machine, is a valid
    // argument.
    return slot >= 0 && slot < ACTOR_COUNT && stage.actors[slot].inUse;
}

static int drawActor(const Stage& stage)
{
    // A draw that hits an unused slot is not repeated here but gives -1; chooseShot then draws
    // again.
    int slot = drawRandomModulo(stage.actorCount);
    return isFollowable(stage, slot) ? slot : -1;
}

static void chooseShot(Console& console)
{
    const Stage& stage = console.stage;
    // Finding a machine in use also proves that actorCount is above 0 before drawActor draws from
    // it.
    bool anyInUse = false;
    for (int i = 0; i < stage.actorCount; i++)
        anyInUse = anyInUse || stage.actors[i].inUse;
    float* timers = console.autoCameraTimers;
    if (!anyInUse) {
        console.replayCameraActor = -1;
    } else {
        if (!isFollowable(stage, console.replayCameraActor) || timers[0] > actorShotTime) {
            console.replayCameraActor = drawActor(stage);
            timers[0] = 0;
        }
        // Also catches a failed draw just above, giving it a second chance together with a new
        // view. If that fails too, the slot is -1, the free camera films this frame, and the next
        // frame draws again.
        if (!isFollowable(stage, console.replayCameraActor) || timers[1] > viewShotTime) {
            console.replayCameraActor = drawActor(stage);
            console.currentView = viewOfDraw(drawRandomModulo(100));
            timers[1] = 0;
        }
    }
    timers[0] += console.frameSeconds;
    timers[1] += console.frameSeconds;
}

// Runs after the due records are applied and before the camera is placed, so the camera sees the
// positions of this frame.
static void updateReplayWorld(Console& console)
{
    Stage& stage = console.stage;
    float dt = console.frameSeconds;
    stage.processClocksBy(dt);
    stage.processObjectsBy(dt);
    stage.processActorsBy(dt);
    stage.updateBullets(dt);
    stage.updateEffects(dt);
    stage.processItemStateBy(dt);
}

// Two machines in one shot: the eye circles the middle of the followed
// machine and its nearest neighbour, nearer as they draw apart.
static void placeTwoShot(Console& console, const Actor& followed)
{
    const Stage& stage = console.stage;
    const Actor* nearest = nullptr;
    float best = 0;
    for (int i = 0; i < stage.actorCount; i++) {
        const Actor& other = stage.actors[i];
        if (&other == &followed || !other.inUse)
            continue;
        Vec3 d = other.current.position - followed.current.position;
        // Squared distances order the machines just as well and save the root.
        float squared = dotProduct(d, d);
        if (!nearest || squared < best)
            nearest = &other, best = squared;
    }
    Vec3 target;
    if (nearest) {
        target = (followed.current.position + nearest->current.position) * 0.5f;
    } else {
        // With no neighbour, a point five radii from the machine, turned by its heading, stands in
        // for the middle.
        Vec3 offset = {0, 0, 5 * followed.radius};
        offset.rotateBy(2, truncateToInt(100 - followed.current.heading));
        target = followed.current.position + offset;
    }
    Vec3 v = followed.current.position - target;
    float d = v.length();
    // Machines on the same spot leave no direction, so a fixed axis replaces the division by zero.
    Vec3 away = d > 0 ? v * (1 / d) : Vec3{0, 0, 1};
    // The arm runs from the target through the followed machine and three radii beyond it, then
    // turns by an angle that shrinks with distance. For a radius of 100 and a neighbour 1200 away,
    // d is 600, the arm 900 long and the angle 58.
    Vec3 arm = v + away * (3 * followed.radius);
    arm.rotateBy(2, truncateToInt((30000 - d) * 0.002));
    console.cameraEye = target + arm;
    console.cameraDir = unitFrom(console.cameraEye, target, console.cameraDir);
    console.cameraUp = {0, 1, 0};
}

static void placeReplayCamera(Console& console)
{
    int followedSlot = console.replayCameraActor;
    console.cameraFollowsActor = followedSlot >= 0;
    if (followedSlot < 0) {
        console.placeFreeCamera();
    } else {
        const Actor& followed = console.stage.actors[followedSlot];
        int v = console.currentView;
        // View 1 is tested first, so its chase flag has no effect here.
        if (v == 1) {
            placeTwoShot(console, followed);
        } else if (console.views.chase[v]) {
            // The target closes half of its gap on each frame, 80 becoming 40 and then 20. The eye
            // is not moved in this branch: the camera stays where it was and only turns after the
            // machine.
            console.chaseTarget = console.chaseTarget + (followed.current.position - console.chaseTarget) * 0.5f;
            console.cameraDir = unitFrom(console.cameraEye, console.chaseTarget, console.cameraDir);
            console.cameraUp = {0, 1, 0};
        } else {
            console.placeViewCamera(followed);
        }
    }
    console.stage.setCameraBy(console.cameraEye, console.cameraDir, console.cameraUp, getFieldOfView(),
                              getWindowWidth(), getWindowHeight(), getNearPlane(), getFarPlane(),
                              console.frameSeconds);
    // Once this is above 0, processAutoPlayMode no longer calls startAutoPlay.
    console.framesInMode++;
}

static void renderReplayWorld(Console& console)
{
    Stage& stage = console.stage;
    ViewVolume& viewVolume = console.viewVolume;
    textureManagerPtr->resetFrameCounters();
    // The clear values must be set before glClear, which uses them.
    glClearDepth(getFarPlane());
    if (stage.clearColorEnabled) {
        glClearColor(stage.clearColor[0], stage.clearColor[1], stage.clearColor[2], 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    setProjectionBy(1, 1);
    console.beginWorldQueue();
    stage.renderBackgroundBy(stage.farPlane);
    stage.processRenderingBy(&viewVolume, stage.farPlane);
    stage.renderObjectsBy(&viewVolume);
    stage.renderActorsBy(&viewVolume, -1);
    stage.renderBullets(&viewVolume);
    stage.renderEffects(&viewVolume);
    stage.renderItemsBy(&viewVolume);
    // Fog is enabled just for the drawing of the view volume and switched off right after it, or
    // the marks drawn later would be fogged too.
    if (stage.fogEnabled) {
        stage.setFogBy(stage.fogColor, stage.fogStart, stage.fogEnd, stage.fogDensity);
        glEnable(GL_FOG);
    }
    viewVolume.renderBy(RENDER_NORMAL, 0);
    glDisable(GL_FOG);
    setProjectionBy(0, 1);
}

// The followed machine's name, and "AUTO PLAY" blinking once a second.
static void renderReplayMarks(const Console& console)
{
    int w = getWindowWidth(), h = getWindowHeight();
    if (console.replayCameraActor >= 0) {
        setTextColor(0, 1, 0, 0.75f);
        drawTextCentredBySize(0, h * 3 / 4, w, console.stage.actors[console.replayCameraActor].name, 8);
    }
    // The fraction runs from 0 to 1 in each second, so the mark shows for the first half.
    if (console.playSecondFraction < 0.5f) {
        static const char mark[] = "AUTO PLAY";
        glColor4f(1, 0, 0, 0.75f);
        penDrawText(w - 11 - penGetTextWidth(mark, 0), 14, 0, "%s", mark);
    }
}

// Plays one frame and returns the mode to go on with. Controls come before the records because
// they clear menuRequest, which playBackRecords may then set. The final frame is still drawn
// before the file is closed, and with replayFile null a further call leaves at once.
int Console::processAutoPlayMode()
{
    // No file opened: the menu stays, with no replay requested.
    if (!replayFile)
        return CONSOLE_LEAVE;
    if (framesInMode == 0)
        startAutoPlay(*this);
    advancePlayClock(*this);
    readAutoPlayControls(*this);
    steerFreeCamera(*this);
    zoomBy(*this);
    adjustView(*this);
    playBackRecords(*this);
    chooseShot(*this);
    updateReplayWorld(*this);
    placeReplayCamera(*this);
    renderReplayWorld(*this);
    renderReplayMarks(*this);
    if (!controls.menuRequest)
        return CONSOLE_AUTO_PLAY;
    closeReplayFile();
    return CONSOLE_LEAVE;
}
