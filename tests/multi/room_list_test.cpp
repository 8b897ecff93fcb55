/*
 * Tests how the join panel fills its room list, moves the selection and starts or refuses a join.
 * Rooms take one of two ways in: records placed in the received table pass through the panel's own
 * filling, or entries are written straight into the list. Searches, clicks and polls are then
 * stepped by hand, with a fake peer link standing in for the network. The state is global, so the
 * fixture clears the lists and cases within a test reset what they reuse.
 */
#include "network/ping_service.h"
#include "tests/multi/multi_fixture.h"

#include <cmath>

namespace {

// Holds the join panel open at rest, with helpers for both ways of getting a room into the list.
class RoomList : public MultiScreen {
protected:
    void SetUp() override
    {
        MultiScreen::SetUp();
        openAtRest(openJoinPanel);
        // Cleared after the panel has opened, so that each test starts from an empty list whatever
        // the opening left there.
        clearRoomList();
        clearPingTables();
        nextRoomRecord = roomsShownCount = 0;
    }

    // Received room k named "room k" at 10.0.0.k, with the given ping.
    void receiveRoom(int k, int ping, const char* name = nullptr)
    {
        RoomRecord& room = roomTable[k];
        room = RoomRecord();
        snprintf(room.name, sizeof(room.name), "%s", name ? name : ("room " + std::to_string(k)).c_str());
        // The remainder keeps the last part of the address between 0 and 249 for any room number.
        snprintf(room.address, sizeof(room.address), "10.0.0.%d", k % 250);
        room.settings.map = (uint8_t)(k % 4);
        room.settings.maxPlayers = 8;
        room.settings.currentPlayers = 1;
        // The ping table is shorter than the room table can be, so rooms past its end get no
        // result.
        if (k < PING_RESULT_COUNT)
            pingResults[k] = ping;
        // The count follows the last call, so rooms have to be received in ascending order.
        roomCount = k + 1;
    }
    // Adds entries until the filling switches its own flag off, which spares the tests from
    // running panel frames.
    void fillAll()
    {
        serverListShown = serverListFilling = 1;
        while (serverListFilling)
            addRoomServerEntry();
    }
    // Room k of the list with its host at `address`, map and play type.
    void listRoom(int k, const char* address, int map, int type)
    {
        RoomListEntry& entry = roomList[k];
        entry = RoomListEntry();
        snprintf(entry.name, sizeof(entry.name), "listed %d", k);
        snprintf(entry.address, sizeof(entry.address), "%s", address);
        entry.map = (int8_t)map;
        entry.playType = (int8_t)type;
        entry.maxPlayers = 8;
        entry.playerCount = 1;
        // The count only grows: writing a lower row again leaves the rows after it listed.
        if (roomListCount <= k)
            roomListCount = k + 1;
    }
};

TEST_F(RoomList, RoomsWithoutAnEchoAndPastTheFirst64AreCountedButNotListed)
{
    // Every third room from room 1 on has ping 0, which stands for no echo. Of the first 64 that
    // is 21 rooms (1, 4, up to 61), so 43 are listed.
    for (int k = 0; k < 70; k++)
        receiveRoom(k, k % 3 == 1 ? 0 : 5 + k);
    fillAll();
    int listed = 0;
    for (int k = 0; k < 64; k++)
        listed += k % 3 != 1;
    EXPECT_EQ(roomListCount, listed);
    EXPECT_EQ(roomsShownCount, 70);
    EXPECT_EQ(nextRoomRecord, 70);
    EXPECT_STREQ(roomList[0].name, "room 0");
    // Room 1 had no echo, so room 2 moves up into the second row and brings its own ping, 5 + 2 =
    // 7.
    EXPECT_STREQ(roomList[1].name, "room 2");
    EXPECT_EQ(roomList[1].ping, 7);
    EXPECT_STREQ(roomList[1].address, "10.0.0.2");
    EXPECT_STREQ(roomList[roomListCount - 1].name, "room 63");
    EXPECT_EQ(serverListRequested + serverListFilling + roomListArrived, 0);
}

TEST_F(RoomList, TheNewestRoomIsSelectedOnTheLastRowOnceTheRowsAreFull)
{
    // Nine rows are visible. Up to nine rooms the selection stays on the first; with 14 the top is
    // 5 and the cursor row 8, which selects room 5 + 8 = 13.
    struct Case {
        int rooms, top, row, selected;
    } cases[] = {{1, 0, 0, 0}, {9, 0, 0, 0}, {10, 1, 8, 9}, {14, 5, 8, 13}};
    for (const Case& c : cases) {
        clearRoomList();
        // The filling moves these onward from where they stand, so each case has to begin from
        // zero.
        roomListCount = roomListTop = roomListCursorRow = selectedRoom = nextRoomRecord = roomsShownCount = 0;
        for (int k = 0; k < c.rooms; k++)
            receiveRoom(k, 3);
        fillAll();
        EXPECT_EQ(roomListTop, c.top) << c.rooms;
        EXPECT_EQ(roomListCursorRow, c.row) << c.rooms;
        EXPECT_EQ(selectedRoom, c.selected) << c.rooms;
    }
}

TEST_F(RoomList, NamesAreCutTo31FromTheServerAndFromASession)
{
    // 45 characters are more than an entry keeps; 31 are left in the list.
    std::string longName(45, 'n');
    receiveRoom(0, 4, longName.c_str());
    fillAll();
    EXPECT_EQ(std::string(roomList[0].name), std::string(31, 'n'));

    PeerSessionInfo found = sessionInfo(1, 2, 8);
    memset(found.name, 's', 60);
    found.name[60] = 0;
    // One word carries two values: map 3 in the low byte and next zone 1 in the byte above. The
    // third word does the same with frag limit 20 above time limit 9.
    found.user[0] = 3 | 1 << 8;
    found.user[1] = 4;
    found.user[2] = 20 << 8 | 9;
    startLanSearch(false);
    network.link().sessions.push_back(found);
    // Cuts the wait down to one unit, so the single panel pass below ends the search and lists the
    // session.
    busyTimer = 1;
    runJoinPanel();
    ASSERT_EQ(roomListCount, 1);
    const RoomListEntry& lan = roomList[0];
    EXPECT_EQ(std::string(lan.name), std::string(31, 's'));
    EXPECT_EQ(lan.map, 3);
    EXPECT_EQ(lan.nextZone, 1);
    EXPECT_EQ(lan.playType, 4);
    EXPECT_EQ(lan.fragLimit, 20);
    EXPECT_EQ(lan.timeLimit, 9);
    EXPECT_EQ(lan.ping, 0);
    EXPECT_TRUE(lan.sessionRef == found.instance);
    EXPECT_EQ(lanListShown, 1);
    EXPECT_EQ(serverListShown, 0);
}

// The search runs 500 - 200 x frameFactor units of frame time, but never
// less than a second, so that a host can answer however slow the frames.
TEST_F(RoomList, ALanSearchLastsAtLeastASecond)
{
    // At factor 2.2 the formula gives 500 - 440 = 60, just the least time; at 4 it would be
    // negative, and 60 is used instead.
    struct Case {
        float factor;
        float ticks;
    } cases[] = {{1, 300}, {2, 100}, {2.2f, 60}, {4, 60}, {12, 60}};
    for (const Case& c : cases) {
        frameFactor = c.factor;
        startLanSearch(false);
        EXPECT_FLOAT_EQ(busyTimer, c.ticks) << c.factor;
        int frames = 0;
        // The limit of 1000 frames lets a search that does not end fail the test instead of
        // hanging it.
        while (lanSearching && frames < 1000) {
            runJoinPanel();
            frames++;
        }
        // Each frame takes the factor off the timer, and a started unit costs a whole frame: 60 /
        // 2.2 is 27.3, so 28 frames.
        EXPECT_EQ(frames, (int)std::ceil(c.ticks / c.factor)) << c.factor;
    }
    frameFactor = 1;
}

// A second click on the armed row joins within 20 frame units; later it
// only arms the row again.
TEST_F(RoomList, ADoubleClickJoinsWithinTwentyUnits)
{
    // The edge lies between 20 and 21 frames: a second click after 20 still joins, one after 21
    // arms the row afresh.
    struct Case {
        int frames;
        bool joins;
    } cases[] = {{0, true}, {19, true}, {20, true}, {21, false}, {40, false}};
    for (const Case& c : cases) {
        roomListCount = 3;
        // A row left armed by the case before would make the first click here count as the second.
        joinLanPending = rowClickArmed = 0;
        // The rows' rectangles begin at index 5, so this is row 1.
        click(joinRects[5 + 1]);
        ASSERT_EQ(rowClickArmed, 1);
        EXPECT_EQ(selectedRoom, 1);
        for (int i = 0; i < c.frames; i++)
            runJoinPanel();
        click(joinRects[5 + 1]);
        EXPECT_EQ(joinLanPending, c.joins ? 1 : 0) << c.frames;
        EXPECT_EQ(rowClickArmed, c.joins ? 0 : 1) << c.frames;
    }
    joinLanPending = rowClickArmed = 0;
    roomListCount = 3;
    click(joinRects[5 + 5]); // a row past the list
    EXPECT_EQ(rowClickArmed, 0);
    EXPECT_EQ(selectedRoom, 1);
}

// The join is polled by a timer, whose messages are sent by hand here. Thirty polls without an
// answer keep it going and the 31st ends it, closing the connection and removing the timer.
TEST_F(RoomList, ThirtyUnansweredPollsGiveUpWithMessage68)
{
    listRoom(0, "127.0.0.1", 1, 0);
    serverListMode = 1;
    press(SDL_SCANCODE_J);
    press(SDL_SCANCODE_SPACE); // the join runs at the next key pass
    ASSERT_EQ(joiningRoom, 1);
    ASSERT_EQ(connectionKind, CONNECTION_TCP);
    EXPECT_EQ(network.link().openedAddress, "127.0.0.1");
    for (int tick = 1; tick <= 30; tick++) {
        mainWndProc(WM_TIMER, JOIN_TIMER, 0);
        ASSERT_EQ(joiningRoom, 1) << tick;
    }
    EXPECT_EQ(messageBoxShown, 0);
    mainWndProc(WM_TIMER, JOIN_TIMER, 0);
    EXPECT_EQ(joiningRoom, 0);
    EXPECT_STREQ(statusLine, "line 68");
    EXPECT_EQ(connectionOpen, 0);
    // killTimer finds nothing to remove, which shows that giving up has already stopped the
    // polling.
    EXPECT_FALSE(killTimer(JOIN_TIMER));
}

// A room from the server is listed without a session reference. The first poll that finds a
// session copies its reference into the entry and joins with it.
TEST_F(RoomList, AFoundRoomIsJoinedWithTheSessionsOwnReference)
{
    listRoom(0, "127.0.0.1", 2, 1);
    roomList[0].fragLimit = 12;
    roomList[0].timeLimit = 7;
    serverListMode = 1;
    joinServerRoom(0);
    PeerSessionInfo found = sessionInfo(9, 1, 8);
    network.link().sessions.push_back(found);
    mainWndProc(WM_TIMER, JOIN_TIMER, 0);
    EXPECT_EQ(joiningRoom, 0);
    EXPECT_TRUE(roomList[0].sessionRef == found.instance);
    EXPECT_TRUE(network.link().joined == found.instance);
    EXPECT_EQ(gameStartPending, 1);
    EXPECT_EQ(sessionRole, 2);
    EXPECT_EQ(selectedMap, 2);
    EXPECT_EQ(playType, 1);
    // The limits 12 and 7 were set on the list entry, so the game's settings are taken from there.
    EXPECT_EQ(serverSetting.gameFlag, 12);
    EXPECT_EQ(serverSetting.timeFlag, 7);
    EXPECT_STREQ(roomTitle, "listed 0");
}

TEST_F(RoomList, OnlyCancelAndCActWhileAJoinPolls)
{
    listRoom(0, "127.0.0.1", 1, 0);
    listRoom(1, "127.0.0.1", 1, 0);
    joinServerRoom(0);
    ASSERT_EQ(joiningRoom, 1);
    // Without the running join these would search, list, join, stop, leave or move the selection.
    for (SDL_Scancode key : {SDL_SCANCODE_I, SDL_SCANCODE_T, SDL_SCANCODE_J, SDL_SCANCODE_S, SDL_SCANCODE_ESCAPE,
                             SDL_SCANCODE_DOWN})
        press(key);
    for (int k : {0, 1, 2, 4, 6, 15})
        click(joinRects[k]);
    rightClick();
    EXPECT_EQ(joiningRoom, 1);
    EXPECT_EQ(lanSearching + serverListRequested + joinLanPending + joinServerPending, 0);
    // Neither the Down key nor the click on row 1 (rectangle 6) has moved the selection.
    EXPECT_EQ(selectedRoom, 0);
    EXPECT_EQ(panelState, PANEL_AT_REST);
    EXPECT_EQ(connectionKind, CONNECTION_TCP);
    press(SDL_SCANCODE_C);
    EXPECT_EQ(joiningRoom, 0);
    EXPECT_EQ(connectionOpen, 0);
    EXPECT_FALSE(killTimer(JOIN_TIMER));

    // Joining the other room shows that a cancelled join leaves the way free for a new one, this
    // time cancelled with the mouse.
    joinServerRoom(1);
    click(joinCancelRect);
    EXPECT_EQ(joiningRoom, 0);
}

// A map or play type outside the tables, or a host that is no dotted
// address, cannot be joined.
TEST_F(RoomList, EntriesThatIndexNothingOrNameNoHostAreRefused)
{
    // The message tells the reason: 53 for a LAN entry with a bad map or play type, 66 for the
    // same in a server room, 63 for a host that is no full dotted address.
    struct Case {
        const char* name;
        bool lan;
        const char* address;
        int map, type, message;
    } cases[] = {
        {"LAN map past the list", true, "", 4, 0, 53},
        {"LAN negative map", true, "", -3, 0, 53},
        {"LAN play type 6", true, "", 0, 6, 53},
        {"room map past the list", false, "127.0.0.1", 60, 0, 66},
        {"room play type -1", false, "127.0.0.1", 1, -1, 66},
        {"room host by name", false, "localhost", 1, 0, 63},
        {"room host cut short", false, "127.0.0", 1, 0, 63},
    };
    for (const Case& c : cases) {
        listRoom(0, c.address, c.map, c.type);
        statusLine[0] = 0;
        // The number of links made must not change, so the refusal has to come before a connection
        // is opened.
        int made = FakePeerLink::made;
        c.lan ? joinLanSessionBy(0) : joinServerRoom(0);
        EXPECT_EQ(statusLine, "line " + std::to_string(c.message)) << c.name;
        EXPECT_EQ(joiningRoom + gameStartPending, 0) << c.name;
        EXPECT_EQ(FakePeerLink::made, made) << c.name;
    }
    // The sample data has four maps, 0 to 3. An index on either side of them gives an empty text
    // instead of reading outside the table.
    EXPECT_STREQ(tableText(mapNames[0], MAP_NAME_SIZE, mapCount, 4), "");
    EXPECT_STREQ(tableText(mapNames[0], MAP_NAME_SIZE, mapCount, -1), "");
    EXPECT_STREQ(tableText(mapNames[0], MAP_NAME_SIZE, mapCount, 3), "Fortress");
}

// The kind of a list's end decides what follows: 1 starts the filling, 3 shows the support prompt,
// 0 gives message 64 and -1 ends quietly. All of them end the request.
TEST_F(RoomList, ListEndsByKindAndAStopOrBack)
{
    struct Case {
        int kind, filling, prompt;
        const char* message;
    } cases[] = {{1, 1, 0, ""}, {3, 0, 1, ""}, {0, 0, 0, "line 64"}, {-1, 0, 0, ""}};
    for (const Case& c : cases) {
        serverListRequested = 1;
        serverListFilling = supportPromptShown = 0;
        roomListArrived = 1;
        listEndKind = c.kind;
        statusLine[0] = 0;
        runJoinPanel();
        EXPECT_EQ(serverListRequested, 0) << c.kind;
        EXPECT_EQ(serverListFilling, c.filling) << c.kind;
        EXPECT_EQ(supportPromptShown, c.prompt) << c.kind;
        EXPECT_STREQ(statusLine, c.message) << c.kind;
    }
    supportPromptShown = serverListFilling = 0;
    serverListRequested = 1;
    // S does not end the request itself. It leaves an end of kind -1, which the next panel pass
    // handles; until then going back is held off.
    press(SDL_SCANCODE_S);
    EXPECT_EQ(roomListArrived, 1);
    EXPECT_EQ(listEndKind, -1);
    rightClick(); // nothing while a list request runs
    EXPECT_EQ(panelState, PANEL_AT_REST);
    runJoinPanel();
    EXPECT_EQ(serverListRequested, 0);
    press(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(panelState, PANEL_FLYING_BACK);
}

TEST_F(RoomList, StepsKeepTheSelectionInTheListAndRepeatWhileHeld)
{
    roomListCount = 12;
    for (int i = 0; i < 10; i++)
        stepSelectionDown();
    // The selection is the top row plus the cursor row, 2 + 8. Once the cursor reaches the last of
    // the nine rows, further steps scroll the list.
    EXPECT_EQ(selectedRoom, 10);
    EXPECT_EQ(roomListTop, 2);
    EXPECT_EQ(roomListCursorRow, 8);
    for (int i = 0; i < 5; i++)
        stepSelectionDown();
    EXPECT_EQ(selectedRoom, 11);
    for (int i = 0; i < 20; i++)
        stepSelectionUp();
    EXPECT_EQ(selectedRoom, 0);
    EXPECT_EQ(roomListTop, 0);

    // The left button held on the lower cell: a step at each fifth tick.
    mouseX = (joinRects[15].left + joinRects[15].right) / 2;
    mouseY = (joinRects[15].top + joinRects[15].bottom) / 2;
    // The click itself makes the first step, from 0 to 1, before any repeating starts.
    leftClicked = 1;
    handleMultiMouse();
    leftClicked = 0;
    EXPECT_EQ(selectedRoom, 1);
    leftHeld = 0x80;
    for (int frame = 0; frame < 20; frame++) {
        // The repeat is timed by these ticks, so they are advanced by hand. Twenty of them give
        // four more steps, from 1 to 5.
        interfaceTicks += 1;
        handleMultiMouse();
    }
    leftHeld = 0;
    EXPECT_EQ(selectedRoom, 5);
}

} // namespace
