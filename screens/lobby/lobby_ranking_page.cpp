/*
 * Shows the ranking a page at a time, in one of several orders, and asks the server for each page.
 * A request moves through three flags: `rankingRequestDue` asks for it, `sendRankingRequest` turns
 * that into `rankingWaiting`, and `awaitRanking` sees `rankingListDone`, copies the received table
 * into `rankingRows` and sets `rankingShown`. `askFor` starts the round again for another page or
 * kind. The page and kind shown before are kept, so that `stopRanking` can go back to them with
 * the rows still in place.
 */
#include "screens/lobby/lobby_ranking_page.h"

#include "foundation/platform/bounded_text.h"
#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "foundation/text2d/text_renderer.h"
#include "network/lobby_client.h"
#include "screens/lobby/lobby_account.h"
#include "screens/lobby/lobby_pages.h"
#include "screens/lobby/lobby_screen.h"
#include "screens/menus/panel_drawing.h"
#include "screens/multi/join_panel.h"
#include "screens/multi/multi_drawing.h"
#include "screens/multi/multi_screen.h"
#include "shell/interface_mode.h"
#include "shell/interface_skin.h"
#include "shell/main_window.h"
#include "shell/message_table.h"
#include "shell/panel_opening.h"

#include <GL/gl.h>
#include <algorithm>
#include <cstdio>

// `rankingPage` counts from 0. The previous pair names the rows last shown and is what a stop
// restores.
int rankingPage, rankingKind, previousRankingPage, previousRankingKind;
// Due: to be sent at the next update. Waiting: sent, with no list taken yet. Shown: the rows may
// be drawn.
int rankingRequestDue, rankingWaiting, rankingShown;
RankingRow rankingRows[RANKING_ROWS];
ScreenRect rankingRects[RANKING_RECTS];
// Makes the first update after an opening ask for the list, and not the opening itself.
static int rankingFirstFrame;

// Indexed by kind, as is `kindLines`; the two must keep the same order.
static const int kindCodes[RANKING_KINDS] = {36, 37, 35, 38};
static const int kindLines[RANKING_KINDS] = {416, 417, 418, 420};

int rankingKindCode(int kind)
{
    // The mask keeps the index within the four entries: 5 would give 1.
    return kindCodes[kind & 3];
}

static void setRankingRects(const ScreenRect& f)
{
    setRect(f.left + 178, f.top + 38, f.left + 230, f.top + 62, &rankingRects[RANKING_PREVIOUS_PAGE]);
    setRect(f.left + 324, f.top + 38, f.left + 376, f.top + 62, &rankingRects[RANKING_NEXT_PAGE]);
    setRect(f.right - 120, f.top + 36, f.right - 20, f.top + 64, &rankingRects[RANKING_NEXT_KIND]);
    for (int k = 0; k < 2; k++)
        setRect(f.left + 125 + 200 * k, f.bottom - 48, f.left + 285 + 200 * k, f.bottom - 16,
                &rankingRects[RANKING_STOP_BUTTON + k]);
    static const int headings[RANKING_KINDS] = {244, 304, 374, 514};
    for (int k = 0; k < RANKING_KINDS; k++)
        setRect(f.left + headings[k], f.top + 80, f.left + headings[k] + 50, f.top + 102,
                &rankingRects[RANKING_FIRST_HEADING + k]);
}

void openRankingPage()
{
    for (RankingRow& row : rankingRows)
        row = RankingRow();
    // The page goes back to the first, but `rankingKind` is kept, so the list reopens in the order
    // last chosen.
    rankingPage = 0;
    rankingRequestDue = rankingWaiting = rankingShown = 0;
    rankingListDone = rankingListEnded = rankingCount = 0;
    previousRankingPage = 0;
    previousRankingKind = rankingKind;
    rankingFirstFrame = 1;
    lobbyPage = LOBBY_PAGE_RANKING;
    lobbyPanelState = PANEL_FLYING_IN;
    setRankingRects(lobbyPageFrame(LOBBY_PAGE_RANKING));
}

// The received places in order, up to the first without a name.
void fillRankingRows()
{
    for (RankingRow& row : rankingRows)
        row = RankingRow();
    // The server's count may exceed the rows there are; the smaller one bounds the copy.
    int count = std::min(rankingCount, (int)RANKING_ROWS);
    for (int n = 0; n < count && rankingTable[n].name[0]; n++) {
        const RankingRecord& record = rankingTable[n];
        RankingRow& row = rankingRows[n];
        // Places count from 1 and run on across pages: the third row of page 0 gets 0 + 1 + 2 = 3.
        row.position = rankingPage * RANKING_ROWS + 1 + n;
        copyBoundedText(row.name, sizeof(row.name), record.name);
        row.value = record.rating;
        std::copy(record.values, record.values + 4, row.values);
        // Kept in range here because the class picks a cell of the emblem picture.
        row.rankClass = std::clamp(record.rankClass, (int32_t)RANK_CLASS_MIN, (int32_t)RANK_CLASS_MAX);
    }
}

static void sendRankingRequest()
{
    // Kind and first place must be in the query before request 21 goes out. Page 0 asks from place
    // 1.
    rankingQuery.categoryCode = rankingKindCode(rankingKind);
    rankingQuery.firstRank = rankingPage * RANKING_ROWS + 1;
    sendLobbyRequestBy(21, LOBBY_ONLINE_CHANNEL);
    rankingRequestDue = 0;
    busyTimer = 1000;
    rankingWaiting = 1;
}

static void awaitRanking()
{
    // The done flag is cleared once used, so that the same list is not taken twice.
    if (rankingListDone) {
        fillRankingRows();
        rankingWaiting = 0;
        rankingShown = 1;
        rankingListDone = 0;
        // The list now shown becomes the one a later stop returns to.
        previousRankingKind = rankingKind;
        previousRankingPage = rankingPage;
    }
    // The timer just drives the pulse of the waiting text: below 0 it starts again at 1000, and
    // the wait itself has no time limit here.
    busyTimer -= frameFactor;
    if (busyTimer < 0)
        busyTimer = 1000;
}

// --- drawing

static void drawPageArrows(const ScreenRect& f, int hovered)
{
    drawSkinPair(drawSkinArrowLeft, rankingRects[RANKING_PREVIOUS_PAGE], hovered == RANKING_PREVIOUS_PAGE,
                 drawSkinArrowRight, rankingRects[RANKING_NEXT_PAGE], hovered == RANKING_NEXT_PAGE);
    bindInterfaceSkin(1);
    drawSkinButton(f.left + 230, f.top + 36, f.left + 326, f.top + 64, 0);
    glDisable(GL_TEXTURE_2D);
    char places[32];
    // On page 0 this reads "1 ~ 10". It follows the page asked for, so it changes before the rows
    // arrive.
    snprintf(places, sizeof(places), "%d ~ %d", rankingPage * RANKING_ROWS + 1, rankingPage * RANKING_ROWS + 10);
    const RealColor& c = lobbyHighlightColor;
    setTextColor(c.r, c.g, c.b, c.a);
    drawTextCentred(f.left + 230, f.top + 44, f.left + 326, places);
}

static void drawKindChoice(const ScreenRect& f, int hovered)
{
    const RealColor& c = lobbyHighlightColor;
    setTextColor(c.r, c.g, c.b, c.a);
    drawTextCentred(f.right - 120, f.top + 16, f.right - 20, messageLine(412));
    drawLabelledButton(rankingRects[RANKING_NEXT_KIND], hovered == RANKING_NEXT_KIND, 1, kindLines[rankingKind & 3],
                       false, 0.6f);
}

static void drawHeadings(const ScreenRect& f)
{
    const RealColor& c = lobbyHighlightColor;
    setTextColor(c.r, c.g, c.b, c.a);
    static const int columns[4][2] = {{24, 413}, {72, 414}, {204, 415}, {244, 416}};
    for (const auto& column : columns)
        drawText(f.left + column[0], f.top + 82, messageLine(column[1]));
    for (int k = 0; k < 4; k++)
        drawText(f.left + 304 + 70 * k, f.top + 82, messageLine(417 + k));
    setColor(&primitiveColor, c.r, c.g, c.b, c.a);
    drawLine(f.left, f.top + 74, f.right, f.top + 74);
    drawLine(f.left, f.top + 110, f.right, f.top + 110);
    drawLine(f.left, f.bottom - 64, f.right, f.bottom - 64);
}

// Emblem cells of 24 x 16 texels, ten a row, below the small font's glyphs.
static void drawEmblem(int x, int y, int rankClass)
{
    // Classes count from 1, cells from 0. Class 13 is cell 12: column 2 of the second row, so u =
    // 0.1875 and v = 0.9375.
    int cell = std::clamp(rankClass, (int)RANK_CLASS_MIN, (int)RANK_CLASS_MAX) - 1;
    float u = 0.09375f * (cell % 10), v = 0.875f + 0.0625f * (cell / 10);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawTextureCell(fontEnglish8, x, y, x + 24, y + 16, u, v, u + 0.09375f, v + 0.0625f);
}

static void setValueColor(bool chosen)
{
    if (chosen)
        setTextColor(1, 1, 0, 1);
    else
        setTextColor(1, 1, 1, 1);
}

static void drawRow(const ScreenRect& f, int y, const RankingRow& row)
{
    char text[32];
    setTextColor(1, 1, 1, 1);
    snprintf(text, sizeof(text), "%d", row.position);
    drawText(f.left + 24, y, text);
    drawText(f.left + 72, y, row.name);
    drawEmblem(f.left + 210, y, row.rankClass);
    // The column the list is sorted by is yellow: kind 0 marks this value, kinds 1 and 2 the first
    // two of the four after it.
    setValueColor(rankingKind == 0);
    snprintf(text, sizeof(text), "%3.2f", row.value);
    drawText(f.left + 244, y, text);
    for (int k = 0; k < 4; k++) {
        setValueColor(k < 2 && rankingKind == k + 1);
        snprintf(text, sizeof(text), "%d", row.values[k]);
        drawText(f.left + 304 + 70 * k, y, text);
    }
}

static void drawRankingPage()
{
    const ScreenRect& f = lobbyPageFrame(LOBBY_PAGE_RANKING);
    int hovered = hoveredRect(rankingRects, RANKING_RECTS);
    drawPanelBox(f, 1);
    const RealColor& c = lobbyHighlightColor;
    setTextColor(c.r, c.g, c.b, c.a);
    drawTextMedium(f.left + 16, f.top + 16, messageLine(411));
    drawPageArrows(f, hovered);
    drawKindChoice(f, hovered);
    drawHeadings(f);
    // Rows are hidden while a request runs, and end at the first without a name, as
    // `fillRankingRows` leaves them.
    if (rankingShown)
        for (int n = 0; n < RANKING_ROWS && rankingRows[n].name[0]; n++)
            drawRow(f, f.top + 120 + 22 * n, rankingRows[n]);
    // Lights up during a wait alone, since a click on it does nothing at other times.
    drawLabelledButton(rankingRects[RANKING_STOP_BUTTON], rankingWaiting && hovered == RANKING_STOP_BUTTON, 1, 421,
                       false);
    drawLabelledButton(rankingRects[RANKING_BACK_BUTTON], hovered == RANKING_BACK_BUTTON, 1, 422, false);
    if (rankingWaiting) {
        // Alpha climbs in tenths from 0.1 to 1 as the timer falls, then drops back. At 1000 the
        // step is 333 % 10 = 3, which gives 0.7.
        setTextColor(0, 1, 0, 1 - 0.1f * ((int)(busyTimer / 3) % 10));
        drawTextCentred(f.left, f.top + 200, f.right, messageLine(423));
    }
}

void updateRankingPage()
{
    // The three tests follow on from each other, so the first frame sets the request, sends it and
    // begins to wait in a single call.
    if (rankingFirstFrame) {
        rankingFirstFrame = 0;
        rankingRequestDue = 1;
    }
    if (rankingRequestDue)
        sendRankingRequest();
    if (rankingWaiting)
        awaitRanking();
}

void runRankingPage()
{
    updateRankingPage();
    drawRankingPage();
}

// --- input

static void backFromRanking()
{
    lobbyPanelState = PANEL_FLYING_BACK;
}

static void stopRanking()
{
    // `rankingRows` still holds the earlier list, as it is refilled when a new one is complete.
    // Restoring page and kind makes the headings agree with it again. If the very first request is
    // stopped, the rows are empty.
    rankingKind = previousRankingKind;
    rankingPage = previousRankingPage;
    rankingWaiting = 0;
    rankingShown = 1;
    rankingListDone = 0;
}

// The shown page and kind are remembered, for a stop of the new request.
static void askFor(int page, int kind)
{
    previousRankingPage = rankingPage;
    previousRankingKind = rankingKind;
    rankingPage = page;
    rankingKind = kind;
    rankingRequestDue = 1;
    // The old list's flags and count go too, or `awaitRanking` could take them for the answer to
    // the new request.
    rankingShown = rankingListDone = rankingListEnded = rankingCount = 0;
}

static void clickWhileShown(int hit)
{
    // The tests on the page keep it from 0 to RANKING_PAGES - 1; an arrow at either end does
    // nothing. Changing the kind keeps the page, and the kind button wraps from 3 to 0.
    if (hit == RANKING_PREVIOUS_PAGE && rankingPage > 0)
        askFor(rankingPage - 1, rankingKind);
    else if (hit == RANKING_NEXT_PAGE && rankingPage < RANKING_PAGES - 1)
        askFor(rankingPage + 1, rankingKind);
    else if (hit == RANKING_NEXT_KIND)
        askFor(rankingPage, (rankingKind + 1) % RANKING_KINDS);
    else if (hit >= RANKING_FIRST_HEADING && hit < RANKING_FIRST_HEADING + RANKING_KINDS)
        askFor(rankingPage, hit - RANKING_FIRST_HEADING);
    else if (hit == RANKING_BACK_BUTTON)
        backFromRanking();
}

void handleRankingMouse()
{
    if (lobbyPanelState != PANEL_AT_REST || panelAnimating)
        return;
    if (rightClicked) {
        // A right click during a wait is swallowed; the stop button ends the wait first.
        if (!rankingWaiting)
            backFromRanking();
        return;
    }
    if (!leftClicked)
        return;
    int hit = hoveredRect(rankingRects, RANKING_RECTS);
    // During a wait the stop button is the one thing that answers a click, so no second request
    // can start.
    if (!rankingWaiting)
        clickWhileShown(hit);
    else if (hit == RANKING_STOP_BUTTON)
        stopRanking();
}

void handleRankingKeys()
{
    if (lobbyPanelState != PANEL_AT_REST || panelAnimating)
        return;
    // The keys follow the same split: S stops a wait and Escape leaves during one, while C leaves
    // once nothing is awaited.
    if (rankingWaiting) {
        if (isKeyPressed(keyS))
            stopRanking();
        else if (isKeyPressed(keyEscape))
            backFromRanking();
    } else if (isKeyPressed(keyC)) {
        rankingWaiting = rankingShown = rankingListDone = 0;
        backFromRanking();
    }
}
