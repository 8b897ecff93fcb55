/*
 * Drives the pilot selection through its functions, keys and clicks, then reads back the list, the
 * profile files, the dialog state and the start or ending requests. The screen works on globals
 * shared by the whole test program, so the fixture resets them before each test and gives each one
 * its own data directory. Pilots are made through createPilot, which takes its name from
 * textEntryBuffer and its face from chosenFace. Input goes straight to the handlers, which ignore
 * it while panelAnimating is set, so a test that has opened a panel clears that flag before
 * clicking.
 */
#include "foundation/platform/data_path.h"
#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "foundation/platform/platform_events.h"
#include "screens/input/input_dispatch.h"
#include "screens/pilot_select/pilot_ending.h"
#include "screens/pilot_select/pilot_selection.h"
#include "screens/screen_modes.h"
#include "shell/interface_mode.h"
#include "shell/panel_opening.h"
#include "shell/pilot_profiles.h"
#include "shell/text_entry.h"
#include "tests/screens/key_taps.h"
#include "tests/shelldata/shell_fixture.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

class PilotSelect : public ::testing::Test {
protected:
    ShellDataDir dir;

    void SetUp() override
    {
        // A file inside initdata makes sure the directory exists before the index,
        // initdata/vemouser.dat, is written there.
        dir.write("initdata/.keep", "");
        clearPlatformInput();
        initKeyCodes();
        ASSERT_TRUE(initInput());
        memset(userIndexEntries, 0, sizeof(userIndexEntries));
        userIndexCount = 0;
        selectedUser = pilotListTop = pilotCursorRow = 0;
        setPilotSelectRects();
        pilotSelectState = PILOT_LIST;
        panelAnimating = 0;
        textBoxWindow = 0;
        endingActive = 0;
        frameFactor = 1;
        leftClicked = rightClicked = leftHeld = 0;
    }
    void TearDown() override { shutdownInput(); }

    // Numbering restarts at 0 on each call, so a second call repeats names. createPilot adds them
    // all the same: 3 pilots and then 8 more give a list of 11.
    void addPilots(int count)
    {
        for (int i = 0; i < count; i++) {
            snprintf(textEntryBuffer, sizeof(textEntryBuffer), "pilot%d", i);
            chosenFace = i % 3;
            createPilot();
        }
    }

    void press(SDL_Scancode scancode) { tapKey(scancode, handlePilotSelectKeys); }

    // Aims at the middle of the rectangle and calls the handler once. leftClicked is dropped
    // afterwards so that the same click is not handled again later.
    void clickAt(const ScreenRect& r)
    {
        mouseX = (r.left + r.right) / 2;
        mouseY = (r.top + r.bottom) / 2;
        leftClicked = 1;
        handlePilotSelectMouse();
        leftClicked = 0;
    }
};

TEST_F(PilotSelect, NamesAreTakenWithoutRegardToAsciiCaseAndRefusedWhenUnfitForAFile)
{
    snprintf(textEntryBuffer, sizeof(textEntryBuffer), "bob");
    createPilot();
    // Taken and free are not opposites: "a/b" and ".." match no pilot, yet they are not free
    // either. The whole name counts, trailing space included, so "bob " is free beside "bob".
    struct Case {
        const char* name;
        bool taken, free;
    } cases[] = {
        {"bob", true, false}, {"Bob", true, false}, {"BOB", true, false}, {"bob ", false, true},
        {"bo", false, true},  {"bobby", false, true}, {"a/b", false, false}, {"..", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isPilotNameTaken(c.name), c.taken) << c.name;
        EXPECT_EQ(isPilotNameFree(c.name), c.free) << c.name;
    }
}

TEST_F(PilotSelect, CreatingWritesTheProfileAndPutsTheCursorOnTheNewPilot)
{
    addPilots(3);
    EXPECT_EQ(userIndexCount, 3);
    EXPECT_EQ(pilotCursorRow, 2);
    EXPECT_EQ(selectedUser, 2);
    EXPECT_TRUE(dir.exists("save/pilot2.vsg"));
    EXPECT_EQ(userIndexEntries[2].face, 2);
    addPilots(8); // eleven: past nine the cursor stays at row 9
    // The selected pilot is the top of the list plus the cursor row. With eleven pilots the last
    // index is 10, reached as 1 + 9.
    EXPECT_EQ(pilotCursorRow, 9);
    EXPECT_EQ(pilotListTop, 1);
    EXPECT_EQ(selectedUser, 10);
    // With the count cleared, the 11 below can come only from the index read back from disk.
    userIndexCount = 0;
    readProfileIndex();
    EXPECT_EQ(userIndexCount, 11);
}

TEST_F(PilotSelect, AFullListRefusesOneMore)
{
    addPilots(USER_INDEX_CAPACITY);
    ASSERT_EQ(userIndexCount, USER_INDEX_CAPACITY);
    snprintf(textEntryBuffer, sizeof(textEntryBuffer), "extra");
    createPilot();
    EXPECT_EQ(userIndexCount, USER_INDEX_CAPACITY);
    EXPECT_FALSE(dir.exists("save/extra.vsg"));
}

TEST_F(PilotSelect, FourteenPilotsScrollOnceTheCursorReachesTheLastRow)
{
    addPilots(14);
    // Creating the pilots left the cursor near the end of the list, so the moves need a fresh
    // start at the top.
    pilotListTop = pilotCursorRow = 0;
    // The moves build on each other. Rows 0 to 12 are visible, so with 14 pilots the top goes no
    // further than 1, where row 12 shows the last index, 13. Going up, the cursor first climbs to
    // row 0 and only then does the list scroll back.
    struct Move {
        bool down;
        int times, top, row;
    } moves[] = {
        {true, 12, 0, 12}, {true, 1, 1, 12}, {true, 5, 1, 12}, // the end of the list stops it
        {false, 12, 1, 0}, {false, 1, 0, 0}, {false, 3, 0, 0},
    };
    for (const Move& m : moves) {
        for (int i = 0; i < m.times; i++)
            m.down ? pilotCursorDown() : pilotCursorUp();
        EXPECT_EQ(pilotListTop, m.top);
        EXPECT_EQ(pilotCursorRow, m.row);
        EXPECT_EQ(selectedUser, m.top + m.row);
    }
}

TEST_F(PilotSelect, DeletingShiftsTheListAndRemovesTheProfile)
{
    addPilots(3);
    selectPilotRow(1);
    deletePilot();
    EXPECT_EQ(userIndexCount, 2);
    EXPECT_FALSE(dir.exists("save/pilot1.vsg"));
    EXPECT_TRUE(dir.exists("save/pilot2.vsg"));
    // pilot2 has moved from index 2 down to 1, and the slot it vacated is marked by face -1.
    EXPECT_STREQ(userIndexEntries[1].name, "pilot2");
    EXPECT_EQ(userIndexEntries[2].face, -1);
    selectPilotRow(1); // the last: the cursor moves up
    deletePilot();
    EXPECT_EQ(selectedUser, 0);
    EXPECT_EQ(pilotCursorRow, 0);
}

TEST_F(PilotSelect, DeletingTheLastPilotLeavesAnEmptyListWithoutRewritingTheIndex)
{
    addPilots(1);
    // Creating the pilot has written the index, so these bytes still list pilot0. They are
    // compared after the deletion to show that the emptied list is not saved.
    std::string before = dir.read("initdata/vemouser.dat");
    deletePilot();
    EXPECT_EQ(userIndexCount, 0);
    EXPECT_EQ(selectedUser, 0);
    EXPECT_EQ(pilotListTop, 0);
    EXPECT_FALSE(dir.exists("save/pilot0.vsg"));
    EXPECT_EQ(dir.read("initdata/vemouser.dat"), before);
    deletePilot(); // nothing left: nothing happens
    EXPECT_EQ(userIndexCount, 0);
}

TEST_F(PilotSelect, OnlyTheFirstThreeFacesCanBeChosen)
{
    pilotSelectState = PILOT_FACE_CHOICE;
    for (int face = 0; face < 9; face++) {
        // Resetting to 1 makes a refused face visible: faces 3 to 8 must leave the 1 in place.
        chosenFace = 1;
        clickAt(faceChoiceRects[face]);
        EXPECT_EQ(chosenFace, face < 3 ? face : 1) << face;
    }
    // The arrow keys wrap within the three faces: right from 2 gives 0, left from 0 gives 2.
    struct Key {
        SDL_Scancode key;
        int from, to;
    } keys[] = {{SDL_SCANCODE_RIGHT, 0, 1}, {SDL_SCANCODE_RIGHT, 2, 0}, {SDL_SCANCODE_LEFT, 0, 2},
                {SDL_SCANCODE_LEFT, 1, 0}};
    for (const Key& k : keys) {
        chosenFace = k.from;
        press(k.key);
        EXPECT_EQ(chosenFace, k.to) << k.from;
    }
}

TEST_F(PilotSelect, ConfirmationsAndTheFaceChoiceActByKeys)
{
    addPilots(2);
    // The cases share one list and their order matters. The count goes from 2 to 1 by the deletion
    // and back to 2 by the new pilot. The quit comes last because nothing in the loop clears
    // endingActive again.
    struct Case {
        const char* name;
        int state;
        SDL_Scancode key;
        int wantState, wantCount;
        bool wantEnding;
    } cases[] = {
        {"delete kept by C", PILOT_DELETE_CONFIRM, SDL_SCANCODE_C, PILOT_LIST, 2, false},
        {"delete by O", PILOT_DELETE_CONFIRM, SDL_SCANCODE_O, PILOT_LIST, 1, false},
        {"quit kept by ESCAPE", PILOT_QUIT_CONFIRM, SDL_SCANCODE_ESCAPE, PILOT_LIST, 1, false},
        {"face dropped by C", PILOT_FACE_CHOICE, SDL_SCANCODE_C, PILOT_LIST, 1, false},
        {"face taken by O", PILOT_FACE_CHOICE, SDL_SCANCODE_O, PILOT_LIST, 2, false},
        {"quit by O", PILOT_QUIT_CONFIRM, SDL_SCANCODE_O, PILOT_LIST, 2, true},
    };
    // The pilot made by O in the face choice takes this name.
    snprintf(textEntryBuffer, sizeof(textEntryBuffer), "newcomer");
    for (const Case& c : cases) {
        pilotSelectState = c.state;
        press(c.key);
        EXPECT_EQ(pilotSelectState, c.wantState) << c.name;
        EXPECT_EQ(userIndexCount, c.wantCount) << c.name;
        EXPECT_EQ(endingActive != 0, c.wantEnding) << c.name;
    }
}

TEST_F(PilotSelect, TheListKeysOpenTheirDialogs)
{
    struct Case {
        SDL_Scancode key;
        int pilots, wantState;
    } cases[] = {
        {SDL_SCANCODE_D, 1, PILOT_DELETE_CONFIRM}, {SDL_SCANCODE_DELETE, 1, PILOT_DELETE_CONFIRM},
        {SDL_SCANCODE_O, 1, PILOT_QUIT_CONFIRM},   {SDL_SCANCODE_ESCAPE, 1, PILOT_QUIT_CONFIRM},
        {SDL_SCANCODE_I, 1, PILOT_STARTING},       {SDL_SCANCODE_I, 0, PILOT_NAME_ENTRY},
        {SDL_SCANCODE_N, 1, PILOT_NAME_ENTRY},
    };
    for (const Case& c : cases) {
        userIndexCount = c.pilots;
        pilotSelectState = PILOT_LIST;
        panelAnimating = 0;
        press(c.key);
        EXPECT_EQ(pilotSelectState, c.wantState) << c.key;
        // The cases that end in the name entry leave a text box and active text entry behind. Both
        // are undone and the keyboard device is made again, so that the next key meets the same
        // conditions.
        destroyTextBox();
        textEntryActive = 0;
        createKeyboardDevice();
    }
}

TEST_F(PilotSelect, NothingRespondsWhileAPanelOpens)
{
    userIndexCount = 1;
    panelAnimating = 1;
    // Without the panel opening, O would lead to PILOT_QUIT_CONFIRM, so an unchanged state shows
    // that the key was ignored.
    press(SDL_SCANCODE_O);
    clickAt(pilotListRects[3]);
    EXPECT_EQ(pilotSelectState, PILOT_LIST);
}

TEST_F(PilotSelect, TheMouseEndsTheNameEntryAndClosesTheHiddenBox)
{
    addPilots(1);
    // All four cases close the box and end the entry. A refused name raises the notice but stays
    // in the buffer, while Cancel empties it. "PILOT0" counts as taken because pilot0 exists and
    // case is ignored.
    struct Case {
        const char* name;
        const char* typed;
        int button; // 0 OK, 1 Cancel
        bool notice;
        const char* left;
    } cases[] = {
        {"a free name", "Alice", 0, false, "Alice"},
        {"a taken name", "PILOT0", 0, true, "PILOT0"},
        {"an unfit name", "a/b", 0, true, "a/b"},
        {"cancel", "Alice", 1, false, ""},
    };
    for (const Case& c : cases) {
        openPilotNameEntry();
        panelAnimating = 0;
        snprintf(textEntryBuffer, sizeof(textEntryBuffer), "%s", c.typed);
        clickAt(nameEntryRects[c.button]);
        EXPECT_EQ(textEntryActive, 0) << c.name;
        EXPECT_EQ(textBoxWindow, 0) << c.name;
        EXPECT_EQ(nameTakenNotice != 0, c.notice) << c.name;
        EXPECT_STREQ(textEntryBuffer, c.left) << c.name;
    }
}

TEST_F(PilotSelect, AnEmptyNameKeepsTheEntryOpen)
{
    openPilotNameEntry();
    panelAnimating = 0;
    clickAt(nameEntryRects[0]);
    EXPECT_EQ(textEntryActive, 1);
    EXPECT_EQ(pilotSelectState, PILOT_NAME_ENTRY);
    // The entry is still open here, and SetUp only zeroes textBoxWindow without destroying the
    // box.
    destroyTextBox();
}

TEST_F(PilotSelect, ADoubleClickOnTheCursorRowStarts)
{
    addPilots(3);
    // Creating three pilots left the cursor on row 2. Moving it away makes the first click below a
    // mere selection; only the second one hits the cursor row and starts.
    selectPilotRow(0);
    clickAt(pilotRowRects[2]);
    EXPECT_EQ(selectedUser, 2);
    EXPECT_EQ(pilotSelectState, PILOT_LIST);
    clickAt(pilotRowRects[2]);
    EXPECT_EQ(pilotSelectState, PILOT_STARTING);
    EXPECT_EQ(startRequested, 1);
    // Back to the list state, so that the click on an empty row is judged by the list and not by
    // the start already under way.
    pilotSelectState = PILOT_LIST;
    clickAt(pilotRowRects[5]); // no pilot there
    EXPECT_EQ(selectedUser, 2);
}

} // namespace
