/*
 * Follows missions from the file on disk to the screen: MissionSource records are encoded into
 * initdata/vemo.mis, readMissionIndex loads the list, loadMissionText fetches one body and
 * typeMissionText reveals it step by step. An index has to be read before a body can load, because
 * the body's place in the file is worked out from it. All of them leave their results in globals,
 * which the tests read directly. Damaged and missing files must raise the message box and leave
 * the loaded list alone.
 */
#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "foundation/platform/platform_events.h"
#include "screens/input/input_dispatch.h"
#include "screens/menus/panel_glide.h"
#include "screens/mission/mission_screen.h"
#include "screens/screen_modes.h"
#include "shell/interface_mode.h"
#include "shell/message_table.h"
#include "shell/panel_opening.h"
#include "shell/status_message.h"
#include "tests/screens/key_taps.h"
#include "tests/shelldata/shell_fixture.h"
#include "tools/writers/mission_writer.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

MissionSource mission(const std::string& title, const std::string& body)
{
    // The 7 and the 1 come back as the entry's value and labelIndex, which the layout test checks.
    return {title, "tag", "about " + title, 7, 1, body};
}

// Missions "m<i>" with the bodies "<body> <i>".
std::vector<MissionSource> numberedMissions(int count, const char* body)
{
    // The number in title and body lets a test tell which entry was loaded, as with "body 29".
    std::vector<MissionSource> missions;
    for (int i = 0; i < count; i++) {
        char title[16], text[32];
        snprintf(title, sizeof(title), "m%d", i);
        snprintf(text, sizeof(text), "%s %d", body, i);
        missions.push_back(mission(title, text));
    }
    return missions;
}

// Gives each test an empty index and no pending input. Tests write a mission file first and then
// call the loading functions on it.
class Missions : public ::testing::Test {
protected:
    ShellDataDir dir;

    void SetUp() override
    {
        clearPlatformInput();
        initKeyCodes();
        ASSERT_TRUE(initInput());
        // Message 11 is the text a failed read must put in the status line.
        snprintf(messageTable[11], MESSAGE_LINE_SIZE, "No missions");
        messageBoxShown = 0;
        // Emptied so that a count found later comes from a file read in the same test.
        memset(&missionIndex, 0, sizeof(missionIndex));
        panelAnimating = 0;
        frameFactor = 1;
        leftClicked = rightClicked = 0;
    }
    void TearDown() override { shutdownInput(); }

    // This and writeMissions replace the same file. The loaded index does not follow until
    // readMissionIndex runs again, and the damaged-file cases rely on that.
    void writeFile(const std::vector<uint8_t>& bytes) { dir.write("initdata/vemo.mis", bytes); }
    void writeMissions(const std::vector<MissionSource>& missions) { writeFile(encodeMissionFile(missions).data); }
    // Loads a one-entry file with this body and shows its text.
    void show(const std::string& body)
    {
        writeMissions({mission("one", body)});
        readMissionIndex();
        loadMissionText(0);
    }
    std::string visible() const { return missionVisibleText; }
    // One typewriter step per call.
    void step()
    {
        // Raised for this one call, so that each call yields a step; everything else in these
        // tests runs at 1.
        frameFactor = 1.5f;
        typeMissionText();
        frameFactor = 1;
    }
    void press(SDL_Scancode key) { tapKey(key, handleMissionKeys); }
};

TEST_F(Missions, BodiesLieAfterTheEntriesTheirSizesAndTheGap)
{
    // The 16 bytes at the start, two entries of 244 and two sizes of 4 make 512. A gap of 10 and
    // the 5 bytes of "ABCDE" then put the second body at 527.
    writeMissions({mission("first", "ABCDE"), mission("second", "FGHIJKL")});
    readMissionIndex();
    ASSERT_EQ(missionIndex.count, 2);
    EXPECT_EQ(missionBodyOffset(missionIndex, 1), 527u);
    EXPECT_STREQ(missionIndex.entries[1].title, "second");
    EXPECT_STREQ(missionIndex.entries[1].description, "about second");
    EXPECT_EQ(missionIndex.entries[1].value, 7);
    EXPECT_EQ(missionIndex.entries[1].labelIndex, 1);
    loadMissionText(1);
    EXPECT_EQ(std::string(missionBody.begin(), missionBody.end()), "FGHIJKL");
    EXPECT_EQ(missionSubPage, MISSION_TEXT);
}

TEST_F(Missions, TheTypewriterGivesALineBreakAndADoubleByteCharacterInOneStep)
{
    // The first step shows two bytes, but never half of a double-byte character: "A" comes with
    // the whole pair after it. Later steps add one byte, one pair or a whole line break. The
    // finished flag takes one more step that adds nothing, so "AB\r\nC" is complete after step 3
    // and finished after step 4.
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::string> steps; // what shows after each step
        int finishedAfter;              // steps until the finished flag
    } cases[] = {
        {"a line break", "AB\r\nC", {"AB", "AB\r\n", "AB\r\nC", "AB\r\nC"}, 4},
        {"after a Latin byte", "A\xb0\xa1\xb0\xa2", {"A\xb0\xa1", "A\xb0\xa1\xb0\xa2", "A\xb0\xa1\xb0\xa2"}, 3},
        {"two in a row", "\xb0\xa1\xb0\xa2Z", {"\xb0\xa1", "\xb0\xa1\xb0\xa2", "\xb0\xa1\xb0\xa2Z", "\xb0\xa1\xb0\xa2Z"}, 4},
        {"an empty body", "", {""}, 1},
    };
    for (const Case& c : cases) {
        show(c.body);
        EXPECT_EQ(visible(), "") << c.name << ": nothing before the first step";
        for (size_t i = 0; i < c.steps.size(); i++) {
            step();
            EXPECT_EQ(visible(), c.steps[i]) << c.name << ", step " << i + 1;
            EXPECT_EQ(missionFinished, (int)i + 1 >= c.finishedAfter) << c.name << ", step " << i + 1;
        }
    }
}

TEST_F(Missions, PagesTurnOnlyWithMoreTextAndBackOnlyPastTheFirst)
{
    show(std::string(300, 'x'));
    for (int i = 0; i < 20; i++)
        step();
    // Both turns must be refused here: forward because the flag for more text is not set, back
    // because this is page 0.
    nextMissionPage();
    EXPECT_EQ(missionPageDepth, 0) << "no more-text flag";
    prevMissionPage();
    EXPECT_EQ(missionPageDepth, 0) << "the first page";
    // Set by hand, since the steps so far have not raised it. Turning forward uses the flag up and
    // empties the visible text, and the typewriter starts again from the new page start.
    missionMoreText = 1;
    nextMissionPage();
    EXPECT_EQ(missionPageDepth, 1);
    EXPECT_EQ(missionPageStart, 19) << "from the page start + the visible length - 1";
    EXPECT_EQ(visible(), "");
    EXPECT_EQ(missionMoreText, 0);
    step();
    EXPECT_EQ(visible(), "xx");
    prevMissionPage();
    EXPECT_EQ(missionPageDepth, 0);
    EXPECT_EQ(missionPageStart, 0);
    EXPECT_EQ(visible(), "");
}

TEST_F(Missions, DamagedFilesLoadNothingAndLongBodiesStayInTheirBuffers)
{
    // The 31st entry moves the bodies 248 bytes further, 244 for the entry and 4 for its size. An
    // offset worked out from the 30 kept entries would miss "body 29".
    std::vector<MissionSource> many = numberedMissions(31, "body");
    writeMissions(many);
    readMissionIndex();
    EXPECT_EQ(missionIndex.count, MISSION_CAPACITY) << "31 entries: 30 kept";
    EXPECT_EQ(messageBoxShown, 0);
    loadMissionText(29);
    EXPECT_EQ(std::string(missionBody.begin(), missionBody.end()), "body 29") << "placed by the file's own count";

    std::vector<uint8_t> good = encodeMissionFile({mission("a", "12345"), mission("b", "678")}).data;
    // The sizes follow the entries, so with two entries the size of entry 1 lies at 16 + 488 + 4 =
    // 508.
    auto withSize = [&](int entry, int32_t size) {
        std::vector<uint8_t> bytes = good;
        size_t at = 16 + 244 * 2 + 4 * entry;
        memcpy(&bytes[at], &size, 4);
        return bytes;
    };
    // The entry count is the first four bytes of the file.
    auto withCount = [&](int32_t count) {
        std::vector<uint8_t> bytes = good;
        memcpy(&bytes[0], &count, 4);
        return bytes;
    };
    // Each case spoils one thing in the good file. The narrowest is size 4 for the last body,
    // "678", which reaches one byte past the end. A count of 3 asks for 16 + 3 * 248 = 760 bytes
    // where the file has 530.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } damaged[] = {
        {"a size beyond the file", withSize(1, 4)},
        {"a negative size", withSize(0, -1)},
        {"a huge size", withSize(0, 0x7fffffff)},
        {"a count beyond the file", withCount(3)},
        {"a negative count", withCount(-5)},
        {"a huge count", withCount(0x7fffffff)},
        {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 3)},
        {"cut in the gap", std::vector<uint8_t>(good.begin(), good.begin() + 16 + 248 * 2 + 4)},
    };
    for (const Case& c : damaged) {
        // The good file is loaded before each damaged one, so a list that survives shows its 30
        // entries. The box flag is cleared in between, so that it can only come from the read
        // under test.
        writeMissions(many);
        readMissionIndex();
        writeFile(c.bytes);
        messageBoxShown = 0;
        readMissionIndex();
        EXPECT_EQ(messageBoxShown, 1) << c.name;
        EXPECT_STREQ(statusLine, "No missions") << c.name;
        EXPECT_EQ(missionIndex.count, MISSION_CAPACITY) << c.name << ": the list stays";
        messageBoxShown = 0;
        // The index in memory is still the good one here, so loading a body has to notice the
        // damage in the file by itself.
        loadMissionText(0);
        EXPECT_EQ(messageBoxShown, 1) << c.name << ": nor does a body load";
    }

    // A 3,000-byte body without a break: the visible text stops short of its
    // buffer and asks for the next page; 60 pages keep to the page stack.
    show(std::string(3000, 'y'));
    // The limit of 2000 steps turns a flag that never comes into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 2000 && !missionMoreText; i++)
        step();
    EXPECT_EQ(missionMoreText, 1);
    EXPECT_EQ(visible().size(), (size_t)MISSION_VISIBLE_SIZE - 1);
    show(std::string(3000, 'z'));
    // Two steps give each page some text before it is turned, because the next page start depends
    // on the visible length. The depth must stop at the last place of the page stack, and 60 turns
    // back must stop at the first page.
    for (int page = 0; page < 60; page++) {
        step();
        step();
        missionMoreText = 1;
        nextMissionPage();
    }
    EXPECT_EQ(missionPageDepth, MISSION_PAGE_CAPACITY - 1);
    for (int i = 0; i < 60; i++)
        prevMissionPage();
    EXPECT_EQ(missionPageStart, 0);
}

TEST_F(Missions, TheListOpensATextAndTheTextReturnsToTheList)
{
    writeMissions(numberedMissions(10, "text"));
    enterMissionScreen();
    EXPECT_EQ(interfaceMode, 900);
    EXPECT_EQ(missionState, GLIDE_IN);
    ASSERT_EQ(missionIndex.count, 10);
    press(SDL_SCANCODE_A);
    EXPECT_EQ(missionSubPage, MISSION_LIST) << "no input while the camera glides";
    // Set by hand, as no camera moves in this test.
    missionState = GLIDE_SHOWN;

    // A click on a row selects it when it has an entry; a held DOWN moves once
    // and then every four frame units, up to the last entry.
    mouseX = missionListRects[3].left + 5;
    mouseY = missionListRects[3].top + 5;
    leftClicked = 1;
    handleMissionMouse();
    leftClicked = 0;
    EXPECT_EQ(missionSelected, 3);
    // The event is sent directly because press() lets the key go after one handler call, and the
    // repeat needs it down across frames.
    SDL_Event down = {};
    down.type = SDL_KEYDOWN;
    down.key.keysym.scancode = SDL_SCANCODE_DOWN;
    handlePlatformEvent(&down);
    // From row 3 to the last entry, 9, takes six moves, the first at once and the others four
    // units apart. 60 frames leave plenty over to show that the selection stops there, as row 7 of
    // a list scrolled to 2.
    for (int frame = 0; frame < 60; frame++) {
        handleMissionKeys();
        beginInputFrame();
    }
    down.type = SDL_KEYUP;
    handlePlatformEvent(&down);
    EXPECT_EQ(missionSelected, 9);
    EXPECT_EQ(missionListTop, 2);
    EXPECT_EQ(missionListRow, 7);

    press(SDL_SCANCODE_RETURN);
    ASSERT_EQ(missionSubPage, MISSION_TEXT);
    EXPECT_EQ(std::string(missionBody.begin(), missionBody.end()), "text 9");
    press(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(missionSubPage, MISSION_LIST);
    press(SDL_SCANCODE_C);
    EXPECT_EQ(missionState, GLIDE_OUT);
}

TEST_F(Missions, AMissingFileKeepsTheList)
{
    writeMissions({mission("kept", "x")});
    readMissionIndex();
    // Removed after a good read, so the second read finds no file while the index still holds the
    // entry.
    remove((dir.path() + "/initdata/vemo.mis").c_str());
    readMissionIndex();
    EXPECT_EQ(messageBoxShown, 1);
    EXPECT_EQ(missionIndex.count, 1);
    EXPECT_STREQ(missionIndex.entries[0].title, "kept");
}

} // namespace
