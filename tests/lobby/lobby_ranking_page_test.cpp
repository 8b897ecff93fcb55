/*
 * Drives the ranking page by hand, frame by frame, with its state in globals shared by page and
 * tests. An update with a request due asks for a kind and page and starts the wait; arrive() then
 * plants a reply in rankingTable, and the next update turns it into rows. Clicks and keys go
 * straight to the page's handlers, and the tests read back page, kind, due and waiting flags. One
 * test records the bytes sent to a real server instead.
 */
#include "screens/lobby/lobby_ranking_page.h"
#include "tests/lobby/lobby_pages_fixture.h"
#include "tests/lobby/lobby_test_helpers.h"

namespace {

class LobbyRanking : public LobbyPages {
protected:
    void SetUp() override
    {
        LobbyPages::SetUp();
        // The tests change this global, so it goes back to kind 0 before the page opens.
        rankingKind = 0;
        openPage(openRankingPage);
    }
    // The reply of `count` places has come in whole.
    void arrive(int count)
    {
        clearRankingList();
        for (int n = 0; n < count; n++) {
            RankingRecord& r = rankingTable[n];
            snprintf(r.name, sizeof(r.name), "pilot %d", n);
            // Place and column can be read off each value: place 1 holds 100 to 103, so a mixed-up
            // row or column shows.
            for (int k = 0; k < 4; k++)
                r.values[k] = 100 * n + k;
            r.rating = 1.5f + n;
            r.rankClass = 1 + n;
        }
        rankingCount = count;
        rankingListDone = 1;
    }
    void press(SDL_Scancode key) { pressOn(key, handleRankingKeys); }
    void click(int rect) { clickOn(rankingRects[rect], handleRankingMouse); }
    // The page after its first frame's request was answered.
    void shown(int count = 3)
    {
        // The order matters: the first update asks, arrive() supplies the answer, and the second
        // update takes it and ends the wait.
        updateRankingPage();
        arrive(count);
        updateRankingPage();
    }
};

TEST_F(LobbyRanking, EachKindAndPageIsAskedForWithItsCodeAndFirstPlace)
{
    TempDataDir server;
    std::string got = recordRequests(LOBBY_ONLINE_CHANNEL, [] {
        updateRankingPage();
        EXPECT_EQ(rankingWaiting, 1);
        // No reply comes here; setting rankingRequestDue makes the next update ask again although
        // the former request is still awaited. The first place is 10 * page + 1, so page 99 asks
        // from 991.
        for (int kind : {1, 2, 3}) {
            rankingKind = kind;
            rankingPage = kind == 3 ? 99 : kind;
            rankingRequestDue = 1;
            updateRankingPage();
        }
        // Keeps the disconnect that ends the recording from adding a farewell to the four expected
        // requests.
        onlineReportOff = 1;
    }, server);
    EXPECT_EQ(got, hexOf({Expected(21, 8).i32(0, 36).i32(4, 1), Expected(21, 8).i32(0, 37).i32(4, 11),
                          Expected(21, 8).i32(0, 35).i32(4, 21), Expected(21, 8).i32(0, 38).i32(4, 991)}));
}

// The rows take the received places in order up to the first without a
// name, numbered from the page's first place.
TEST_F(LobbyRanking, RowsAreFilledFromTheReply)
{
    rankingPage = 4;
    rankingRequestDue = 1;
    updateRankingPage();
    arrive(4);
    // The count says 4, but the nameless third place ends the list: row 3 stays empty although its
    // place has a name.
    rankingTable[2].name[0] = 0;
    // A class above the range comes out as 19, the highest.
    rankingTable[1].rankClass = 40;
    updateRankingPage();
    EXPECT_EQ(rankingWaiting, 0);
    EXPECT_EQ(rankingShown, 1);
    EXPECT_EQ(previousRankingPage, 4);
    EXPECT_EQ(rankingRows[0].position, 41);
    EXPECT_EQ(rankingRows[1].position, 42);
    EXPECT_STREQ(rankingRows[1].name, "pilot 1");
    EXPECT_EQ(rankingRows[1].values[0], 100);
    EXPECT_EQ(rankingRows[1].values[3], 103);
    EXPECT_FLOAT_EQ(rankingRows[1].value, 2.5f);
    EXPECT_EQ(rankingRows[1].rankClass, 19);
    EXPECT_EQ(rankingRows[2].name[0], 0);
    EXPECT_EQ(rankingRows[3].name[0], 0);
}

TEST_F(LobbyRanking, PagesStayWithinZeroToNinetyNine)
{
    shown();
    struct Case {
        // At either end a click leaves the page alone and raises no request: 98 goes to 99 with
        // one due, 99 stays with none.
        int from, rect, to, due;
    } cases[] = {{0, RANKING_PREVIOUS_PAGE, 0, 0}, {0, RANKING_NEXT_PAGE, 1, 1}, {98, RANKING_NEXT_PAGE, 99, 1},
                 {99, RANKING_NEXT_PAGE, 99, 0},   {99, RANKING_PREVIOUS_PAGE, 98, 1}};
    for (const Case& c : cases) {
        rankingPage = c.from;
        rankingRequestDue = 0;
        click(c.rect);
        EXPECT_EQ(rankingPage, c.to) << c.from;
        EXPECT_EQ(rankingRequestDue, c.due) << c.from;
    }
}

TEST_F(LobbyRanking, KindsCycleOrAreChosenByTheirHeadings)
{
    shown();
    struct Case {
        int rect, kind;
    } cases[] = {{RANKING_NEXT_KIND, 1}, {RANKING_NEXT_KIND, 2}, {RANKING_NEXT_KIND, 3}, {RANKING_NEXT_KIND, 0},
                 {RANKING_FIRST_HEADING + 2, 2}, {RANKING_FIRST_HEADING + 3, 3}, {RANKING_FIRST_HEADING, 0}};
    // The kind is not reset between cases, so the first four clicks walk 0, 1, 2, 3 and wrap to 0;
    // the headings then jump straight to their kind.
    for (const Case& c : cases) {
        int former = rankingKind;
        // No update runs between the clicks, so the flag is set by hand to prove that the click
        // itself hides the old rows.
        rankingShown = 1;
        click(c.rect);
        EXPECT_EQ(rankingKind, c.kind) << c.rect;
        EXPECT_EQ(previousRankingKind, former) << c.rect;
        EXPECT_EQ(rankingRequestDue, 1);
        EXPECT_EQ(rankingShown, 0);
    }
    EXPECT_EQ(rankingKindCode(0), 36);
    EXPECT_EQ(rankingKindCode(1), 37);
    EXPECT_EQ(rankingKindCode(2), 35);
    EXPECT_EQ(rankingKindCode(3), 38);
}

// While a request is awaited nothing changes the page or kind, C and a
// right click stay, ESCAPE leaves and a stop shows the former ranking again.
TEST_F(LobbyRanking, WhileWaitingOnlyStopAndEscapeAct)
{
    shown();
    click(RANKING_NEXT_PAGE);
    EXPECT_EQ(rankingPage, 1);
    // The click just marks the request as due; this update sends it and starts the wait.
    updateRankingPage();
    ASSERT_EQ(rankingWaiting, 1);
    for (int rect : std::initializer_list<int>{RANKING_PREVIOUS_PAGE, RANKING_NEXT_PAGE, RANKING_NEXT_KIND, RANKING_FIRST_HEADING + 3,
                     RANKING_BACK_BUTTON})
        click(rect);
    rightClickOn(handleRankingMouse);
    press(SDL_SCANCODE_C);
    EXPECT_EQ(rankingPage, 1);
    EXPECT_EQ(rankingKind, 0);
    EXPECT_EQ(lobbyPanelState, PANEL_AT_REST);

    click(RANKING_STOP_BUTTON);
    EXPECT_EQ(rankingWaiting, 0);
    EXPECT_EQ(rankingShown, 1);
    // The stop also takes the page number back, from the unanswered 1 to the 0 whose rows are
    // shown.
    EXPECT_EQ(rankingPage, 0);

    press(SDL_SCANCODE_ESCAPE); // not waiting: ESCAPE stays
    EXPECT_EQ(lobbyPanelState, PANEL_AT_REST);
    // Each stop ends the wait, so a click and an update are needed to start another before the
    // next key is tried.
    click(RANKING_NEXT_PAGE);
    updateRankingPage();
    press(SDL_SCANCODE_S);
    EXPECT_EQ(rankingWaiting, 0);
    EXPECT_EQ(rankingPage, 0);
    click(RANKING_NEXT_PAGE);
    updateRankingPage();
    press(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(lobbyPanelState, PANEL_FLYING_BACK);
}

TEST_F(LobbyRanking, CAndARightClickLeaveOnlyWhenNothingIsAwaited)
{
    struct Case {
        bool key;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        // Opened anew for each case, since leaving sets the panel flying back.
        openPage(openRankingPage);
        shown();
        c.key ? press(SDL_SCANCODE_C) : rightClickOn(handleRankingMouse);
        EXPECT_EQ(lobbyPanelState, PANEL_FLYING_BACK) << c.key;
    }
}

} // namespace
