// The HUD's texts over the playing frame: prompts, the message log, the
// chat line, the limits, the team score, the frame rate and the help page.
#include "control/hud.h"

#include "control/console.h"
#include "foundation/math/real_color.h"
#include "foundation/platform/gl_window.h"
#include "foundation/text2d/pen_font.h"
#include "foundation/text2d/text_renderer.h"
#include "shell/text_entry.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

// Builds the HUD's text lines from console and stage state and draws them on the 640x480 virtual
// screen. The counters are worked out first as plain HudCounter values from their arguments alone,
// and renderGameTimer then colours and places them. Functions here set the text colour before they
// draw, since that colour is shared state. They read the log, the mission messages and the clocks
// but assign none of them, so messages must be marked as read elsewhere.
static HudCounter blinkingCounterBy(bool red, float clockFraction)
{
    HudCounter counter = {};
    counter.red = red;
    // A red counter shows during the first half of each clock second: at 0.25 it is drawn, at 0.5
    // it is not.
    counter.visible = !red || clockFraction < 0.5f;
    return counter;
}

HudCounter fragCounterBy(int missing, float clockFraction)
{
    HudCounter counter = blinkingCounterBy(missing < 2, clockFraction);
    // A side past the limit gives a negative number, which is printed with its sign: limit 10 with
    // 12 frags reads "-2", in red.
    snprintf(counter.text, sizeof(counter.text), "%d", missing);
    return counter;
}

HudCounter timeCounterBy(int limitMinutes, int clockSeconds, float clockFraction)
{
    // An overrun clock is held at 0. With a 5 minute limit at clock 290, 10 seconds are left,
    // which reads "00:10" and blinks red.
    int left = std::max(limitMinutes * 60 - clockSeconds, 0);
    HudCounter counter = blinkingCounterBy(left < 11, clockFraction);
    snprintf(counter.text, sizeof(counter.text), "%02d:%02d", left / 60 % 100, left % 60);
    return counter;
}

static void setCounterColor(const HudCounter& counter)
{
    if (counter.red)
        setTextColor(1, 0, 0, 1);
    else
        setTextColor(1, 1, 1, 1);
}

void Console::renderStartPrompt()
{
    setTextColor(1, 1, 1, 1);
    drawTextCentredBySize(0, 360, 640, "Press fire button to start", 16);
}

static const float logKindColors[6][3] = {{0, 1, 0}, {1, 1, 1}, {0.5f, 0.5f, 1},
                                          {1, 0.5f, 0.5f}, {1, 1, 0}, {1, 1, 0}};

// The unread mission message, none when all are read or its text is not
// defined.
static const MissionText* unreadMissionText(const Stage& stage, int* color)
{
    // Equal counts mean that nothing is unread; the read count is not moved here, so the same
    // message is found again next frame.
    if (stage.messageReadCount == stage.messageWriteCount)
        return nullptr;
    const MissionMessage& message = stage.messages[stage.messageReadCount % MISSION_MESSAGE_RING];
    // The text number is checked before it indexes missionTexts; on failure the caller's colour
    // stays untouched and the ordinary log is drawn.
    if (message.text < 0 || message.text >= MISSION_TEXT_COUNT)
        return nullptr;
    *color = message.color;
    return &stage.missionTexts[message.text];
}

void Console::renderMessageLog()
{
    // A show time of 1 or more is fully opaque; below 1 it fades box and text together, so 0.5
    // gives the box alpha 0.25 and the text 0.5.
    float a = std::clamp(logShowTime, 0.0f, 1.0f);
    glColor4f(0, 0, 0, 0.5f * a);
    fillVirtualRectangle(28, 36, 612, 108);
    int color = 0;
    if (const MissionText* text = unreadMissionText(stage, &color)) {
        // A colour outside the palette, either side, is drawn clear.
        if (color >= 0 && color <= 15) {
            const RealColor& c = RealColor::palette[color];
            setTextColor(c.r, c.g, c.b, a);
        } else {
            setTextColor(1, 1, 1, 0);
        }
        for (int k = 0; k < MISSION_TEXT_LINES; k++)
            drawTextBySize(32, 40 + 16 * k, text->lines[k], 8);
        // Mission text and log use the same rows, so an unread mission message takes the log's
        // place.
        return;
    }
    const MessageLog& log = messageLog;
    // Tail and head are running counts, reduced to a slot just when indexing. Tail 7 and head 9
    // draw entries 7 and 8 on rows 0 and 1.
    for (int i = log.logTail, row = 0; i < log.logHead; i++, row++) {
        const MessageLogEntry& entry = log.entries[i % MESSAGE_LOG_SIZE];
        // An unknown kind takes the nearest end of the colour table instead of reading outside it.
        const float* c = logKindColors[std::clamp(entry.kind, 0, 5)];
        setTextColor(c[0], c[1], c[2], a);
        drawTextBySize(32, 40 + 16 * row, entry.text, 8);
    }
}

void Console::renderChatInput()
{
    glColor4f(0, 0, 0, 0.5f);
    fillVirtualRectangle(80, 344, 560, 392);
    // The two extra bytes leave room for the cursor and the terminator.
    char line[TEXT_ENTRY_SIZE + 2];
    snprintf(line, sizeof(line), playSecondFraction >= 0.5f ? "%s_" : "%s", textEntryBuffer);
    setTextColor(1, 1, 1, 1);
    drawTextBySize(96, 360, line, 8);
}

void Console::renderFrameRate()
{
    renderHudIcon(473, 8, 3);
    char text[32];
    snprintf(text, sizeof(text), "%4.1f", frameTimer.framesPerSecond);
    setTextColor(1, 1, 1, 1);
    drawTextBySize(497, 8, text, 16);
}

void Console::renderHelp()
{
    glColor4f(0, 0, 0, 0.5f);
    fillVirtualRectangle(0, 0, 640, 480);
    setTextColor(1, 1, 1, 1);
    for (int k = 0; k < HELP_LINE_COUNT; k++)
        drawTextBySize(192, 16 * k, helpText[k], 8);
}

static int teamScoreOf(const Console& console, int teamSlot)
{
    // A team slot without a valid team counts as score 0, which also keeps the index inside
    // teamScores.
    int team = console.getTeamIdBy(teamSlot);
    return team >= 0 && team < TEAM_COUNT ? console.stage.teamScores[team] : 0;
}

void Console::renderTeamScore()
{
    const float left = 320 - 39, right = 320;
    glColor4f(1, 0.5f, 0.5f, 0.5f);
    fillVirtualRectangle(left, 6, right, 26);
    glColor4f(0, 0.5f, 1, 0.5f);
    fillVirtualRectangle(right, 6, right + 39, 26);
    char text[16];
    setTextColor(1, 1, 1, 1);
    snprintf(text, sizeof(text), "%d", teamScoreOf(*this, 0));
    drawTextCentredBySize(301 - 20, 9, 301 + 20, text, 16);
    snprintf(text, sizeof(text), "%d", teamScoreOf(*this, 1));
    drawTextCentredBySize(339 - 20, 9, 339 + 20, text, 16);
    int ownSlot = getTeamSlotBy(playerDesign.team);
    // A player in neither team slot gets no frame around a score.
    if (ownSlot != 0 && ownSlot != 1)
        return;
    // The pen works in window pixels, so the box is scaled here. In a 1280x960 window, slot 1 is
    // framed from x 640 to 718 and y 12 to 52.
    float sx = getWindowWidth() / 640.0f, sy = getWindowHeight() / 480.0f;
    float x1 = ownSlot == 0 ? left : right;
    glColor4f(1, 1, 1, 1);
    penDrawRectangle((int)(x1 * sx), (int)(6 * sy), (int)((x1 + 39) * sx), (int)(26 * sy));
}

// The frags the leading side still lacks: the higher team score in team
// play, else the first-placed player's kills.
static int missingFragsOf(Console& console)
{
    int best = 0;
    if (console.stage.teamPlay) {
        // The rankedCount test below comes before the top player is fetched; with nobody ranked,
        // best stays 0 and the whole limit is missing.
        best = std::max(teamScoreOf(console, 0), teamScoreOf(console, 1));
    } else if (Actor* top = console.rankedCount > 0 ? console.getTopActorPtr() : nullptr) {
        best = top->kills;
    }
    return console.matchFragLimit - best;
}

void Console::renderGameTimer()
{
    float fraction = stage.missionClockFraction;
    if (matchFragLimit > 0) {
        HudCounter frags = fragCounterBy(missingFragsOf(*this), fraction);
        int length = (int)strlen(frags.text);
        // Icon and number move left by 13 units per character, so the number ends at x 273: "5"
        // starts at 260, "12" at 247.
        renderHudIcon((float)(249 - 13 * length), 8, 1);
        setCounterColor(frags);
        // The icon stays while the number blinks.
        if (frags.visible)
            drawTextBySize(273 - 13 * length, 8, frags.text, 16);
    }
    if (matchTimeLimit > 0) {
        HudCounter time = timeCounterBy(matchTimeLimit, stage.missionClock, fraction);
        renderHudIcon(367, 8, 2);
        setCounterColor(time);
        if (time.visible)
            drawTextBySize(391, 8, time.text, 16);
    }
}

void Console::renderTopPlayer()
{
    Actor* top = getTopActorPtr();
    if (!top)
        return;
    char text[ACTOR_NAME_SIZE + 16];
    snprintf(text, sizeof(text), "Top Player: %s", top->name);
    setTextColor(1, 1, 1, 1);
    drawTextCentredBySize(0, 360, 640, text, 16);
}

void Console::renderNotice()
{
    // The notice, the start prompt and the top player line share row 360, so two of them in one
    // frame would overlap.
    setTextColor(1, 1, 0, 1);
    drawTextCentredBySize(0, 360, 640, messageLog.centerText, 16);
}

void Console::renderRecordingMark()
{
    if (playSecondFraction >= 0.5f)
        return;
    char text[48];
    snprintf(text, sizeof(text), "RECORDING (%4.1f)", recordClock);
    setTextColor(1, 0, 0, 1);
    drawTextCentredBySize(0, 240, 640, text, 16);
}
