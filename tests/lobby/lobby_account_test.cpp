/*
 * Checks the account side of the lobby: how entered texts are stored, which requests go to the
 * server and how its log-in reply is taken over. Texts pass through takeFieldText into fixed-size
 * fields, and the send functions build requests from those fields and the pilot's statistics.
 * recordRequests collects the bytes sent inside its block, for comparison with a list written out
 * by hand. In the other direction applyAccountCharacter copies a reply into the globals, checking
 * its design on the way.
 */
#include "screens/lobby/lobby_account.h"
#include "screens/lobby/lobby_join.h"
#include "screens/lobby/pilot_stats.h"
#include "shell/registry_setting.h"
#include "shell/startup.h"
#include "tests/lobby/lobby_test_helpers.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

// Each bound belongs to the lower class: 100 is still class 1 and 101 starts class 2. Negative
// scores share class 1, and scores above 200000 stay in class 19.
TEST(LobbyAccount, RankClassesFollowTheScoreBounds)
{
    struct Case {
        int32_t score;
        int rankClass;
    } cases[] = {{-5, 1}, {0, 1}, {100, 1}, {101, 2}, {500, 2}, {501, 3}, {7000, 8}, {7001, 9},
                 {100000, 17}, {100001, 18}, {200000, 18}, {200001, 19}, {INT32_MAX, 19}};
    for (const Case& c : cases)
        EXPECT_EQ(getRankClassBy(c.score), c.rankClass) << c.score;
}

TEST(LobbyAccount, TakenTextsKeepTheirFieldsTerminated)
{
    std::string longText(80, 'x');
    struct Case {
        char* field;
        int size;
        size_t kept;
    } cases[] = {{loginId, sizeof(loginId), 29},
                 {loginPassword, sizeof(loginPassword), 11},
                 {accountExtraText, sizeof(accountExtraText), 49}};
    // The long text keeps one byte less than the field's size, leaving room for the terminator.
    // The short text must then zero the rest, because remains of the long one would otherwise stay
    // behind "ab".
    for (const Case& c : cases) {
        takeFieldText(c.field, c.size, longText.c_str());
        EXPECT_EQ(strlen(c.field), c.kept);
        takeFieldText(c.field, c.size, "ab");
        EXPECT_STREQ(c.field, "ab");
        for (int i = 2; i < c.size; i++)
            EXPECT_EQ(c.field[i], 0) << "stale byte " << i;
    }
}

// The screen's own requests, as the server sees them.
TEST(LobbyAccount, ScreenRequestsCarryTheirFieldsByteForByte)
{
    TempDataDir dir;
    std::string got = recordRequests(LOBBY_ONLINE_CHANNEL, [] {
        takeFieldText(loginId, sizeof(loginId), "pilot");
        takeFieldText(loginPassword, sizeof(loginPassword), "secret");
        sendLogin();
        // Sending the log-in also makes the entered name and password the current ones; the later
        // requests and the old-password check rely on them.
        EXPECT_STREQ(registryName, "pilot");
        EXPECT_STREQ(accountPassword, "secret");
        takeFieldText(accountExtraText, sizeof(accountExtraText), "hello");
        sendNewAccount();
        pilotStats.score = 150;
        pilotStats.games = 3;
        pilotStats.kills = 4;
        pilotStats.deaths = 2;
        sendPilotInfoAfterGame();
        // The local check refuses a wrong old password and a mismatched
        // confirmation before anything is sent.
        takeFieldText(currentPasswordEntry, sizeof(currentPasswordEntry), "Secret");
        takeFieldText(loginPassword, sizeof(loginPassword), "fresh1");
        takeFieldText(passwordConfirm, sizeof(passwordConfirm), "fresh1");
        // "Secret" differs from the stored "secret" only in case, and that is enough to refuse it.
        EXPECT_EQ(sendAccountChange(), 0);
        takeFieldText(currentPasswordEntry, sizeof(currentPasswordEntry), "secret");
        takeFieldText(passwordConfirm, sizeof(passwordConfirm), "fresh2");
        EXPECT_EQ(sendAccountChange(), 0);
        takeFieldText(passwordConfirm, sizeof(passwordConfirm), "fresh1");
        EXPECT_EQ(sendAccountChange(), 1);
        onlineReportOff = 1; // no farewell of a room: none was made
        // Logging out still sends the pilot's name, then leaves both password fields empty.
        logOutLobby();
        onlineReportOff = 0;
        EXPECT_STREQ(accountPassword, "");
        EXPECT_STREQ(loginPassword, "");
        EXPECT_EQ(onlineLoggedIn, 0);
    }, dir);
    // Five requests in sending order; the two refused changes leave no entry. The second number is
    // the length: for 17 a 30-byte name and five 4-byte integers make 50. Request 28 carries
    // "hello" from the earlier new-account entry, since that field was not touched again.
    std::vector<Expected> want = {
        designBytes(Expected(14, 263).text(0, "pilot").text(30, "secret").text(92, "127.0.0.1"), 108, LobbyDesign()),
        designBytes(Expected(15, 263).text(0, "pilot").text(30, "secret").text(42, "hello").text(92, "127.0.0.1"), 108,
                    newAccountDesign()),
        Expected(17, 50).text(0, "pilot").i32(30, 3).i32(34, 4).i32(38, 2).i32(42, 150).i32(46, 2),
        Expected(28, 92).text(0, "pilot").text(30, "fresh1").text(42, "hello"),
        Expected(25, 30).text(0, "pilot"),
    };
    EXPECT_EQ(got, hexOf(want));
}

TEST(LobbyAccount, NoPilotInfoGoesOutWithoutAName)
{
    TempDataDir dir;
    std::string got = recordRequests(LOBBY_ONLINE_CHANNEL, [] {
        registryName[0] = 0;
        sendPilotInfoAfterGame();
        // Raised inside the block and lowered after it, so that it also covers what recordRequests
        // does on its way out.
        onlineReportOff = 1;
    }, dir);
    onlineReportOff = 0;
    EXPECT_EQ(got, hexOf({}));
}

TEST(LobbyAccount, AnAcceptedLogInTakesTheAccountWithCheckedPaint)
{
    AccountReply reply;
    reply.result = 33;
    snprintf(reply.account, sizeof(reply.account), "ace");
    snprintf(reply.text, sizeof(reply.text), "motto");
    reply.design = newAccountDesign();
    // Three kinds of bad paint. NaN fails every ordered comparison, so a plain range check would
    // let it through. It and the infinity are replaced by the new account's value, while the
    // finite 7 is limited to 1.
    reply.design.paint[0][0] = NAN;
    reply.design.paint[1][1] = 7.0f;
    reply.design.paint[2][2] = -INFINITY;
    reply.level = 4;
    reply.games = 9;
    reply.kills = 8;
    reply.deaths = 7;
    reply.score = 600;
    reply.rating = NAN;
    applyAccountCharacter(reply);
    EXPECT_STREQ(registryName, "ace");
    EXPECT_STREQ(loginId, "ace");
    EXPECT_STREQ(accountExtraText, "motto");
    EXPECT_STREQ(pilotStats.name, "ace");
    EXPECT_EQ(pilotStats.score, 600);
    EXPECT_EQ(pilotStats.games, 9);
    EXPECT_EQ(pilotStats.level, 4);
    EXPECT_EQ(onlineLoggedIn, 1);
    LobbyDesign fallback = newAccountDesign();
    EXPECT_EQ(onlineAccount.design.paint[0][0], fallback.paint[0][0]);
    EXPECT_EQ(onlineAccount.design.paint[1][1], 1.0f);
    EXPECT_EQ(onlineAccount.design.paint[2][2], fallback.paint[2][2]);
    // A rating that is not a number becomes 0.
    EXPECT_EQ(onlineAccount.rating, 0.0f);
}

// A part wraps into its table, an item outside the item table is none; the
// log-in without the game's tables keeps nothing of the server's choice, and
// a paint factor keeps the design screen's -1..1.
TEST(LobbyAccount, TheLogInReplysDesignBytesAreCheckedAgainstTheTables)
{
    const uint8_t parts[LOBBY_DESIGN_PARTS] = {1, 5, 255, 2, 3};
    const uint8_t items[LOBBY_DESIGN_ITEMS] = {0, 9, 10, 255, 128, 4};
    LobbyDesign design;
    memcpy(design.parts, parts, sizeof(parts));
    memcpy(design.items, items, sizeof(items));
    const int partCounts[LOBBY_DESIGN_PARTS] = {3, 3, 3, 3, 2};
    LobbyDesign checked = design;
    checkAccountDesign(&checked, partCounts, 10);
    // Part bytes wrap as signed values: 5 in a table of 3 gives 2, and 255 counts as -1 and gives
    // 2, where an unsigned remainder would give 0. The last table has two entries, so 3 becomes 1.
    const uint8_t keptParts[LOBBY_DESIGN_PARTS] = {1, 2, 2, 2, 1};
    // With ten items 9 is the last valid index; 10 and 128 become 255, the mark for no item.
    const uint8_t keptItems[LOBBY_DESIGN_ITEMS] = {0, 9, 255, 255, 255, 4};
    EXPECT_EQ(memcmp(checked.parts, keptParts, sizeof(keptParts)), 0);
    EXPECT_EQ(memcmp(checked.items, keptItems, sizeof(keptItems)), 0);

    AccountReply reply;
    reply.result = 33;
    snprintf(reply.account, sizeof(reply.account), "ace");
    reply.design = design;
    reply.design.paint[0][1] = -0.5f;
    reply.design.paint[0][2] = -3.0f;
    // Without the tables there are no counts to check against, so even part 1 and item 4, which
    // passed above, are replaced. Paint needs no table and is still checked.
    consolePtr = nullptr;
    applyAccountCharacter(reply);
    for (int i = 0; i < LOBBY_DESIGN_PARTS; i++)
        EXPECT_EQ(onlineAccount.design.parts[i], 0) << "part " << i;
    for (int i = 0; i < LOBBY_DESIGN_ITEMS; i++)
        EXPECT_EQ(onlineAccount.design.items[i], 255) << "item " << i;
    EXPECT_EQ(onlineAccount.design.paint[0][1], -0.5f);
    EXPECT_EQ(onlineAccount.design.paint[0][2], -1.0f);
}

} // namespace
