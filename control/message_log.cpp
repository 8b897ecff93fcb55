// The in-game message log, the centre line and the event texts in both
// languages. Names and chat lines that come from peers only ever fill a %s
// of a fixed format.
#include "control/console.h"

#include "control/cheat_codes.h"
#include "foundation/audio/sound_table.h"
#include "foundation/platform/bounded_text.h"
#include "shell/startup.h"

#include <cstdarg>

enum { TEAM_NAME_SIZE = 16 };

// The event texts, Korean (KS X 1001) then English.
struct EventText {
    // Both forms must take the same arguments in the same order, because callers pick a form by
    // language and pass one argument list to either. In the escaped bytes, a \x escape swallows
    // every hex digit after it, so a literal must be split before a following digit or letter from
    // a to f.
    const char* korean;
    const char* english;
};

static const EventText connectText = {"%s\xB4\xD4\xC0\xCC \xC1\xA2\xBC\xD3\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9.",
                                      "%s has been connected."};
static const EventText leaveText = {
    "%s\xB4\xD4\xC0\xCC \xB0\xD4\xC0\xD3\xC0\xBB \xC1\xBE\xB7\xE1\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9.",
    "%s has left the game."};
static const EventText chatText = {"[%s]%s", "[%s]%s"};
static const EventText joinTeamText = {
    "%s\xB4\xD4\xC0\xCC %s\xC6\xC0\xBF\xA1 \xC7\xD5\xB7\xF9\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9.",
    "%s has joined %s team."};
static const EventText joinBattleText = {
    "%s\xB4\xD4\xC0\xCC \xC0\xFC\xC5\xF5\xBF\xA1 \xC2\xFC\xBF\xA9\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9.",
    "%s has joined the battle."};
static const EventText spectatorText = {
    "%s\xB4\xD4\xC0\xCC \xB0\xD4\xC0\xD3\xC0\xBB \xB1\xB8\xB0\xE6\xB8\xB8 \xC7\xD5\xB4\xCF\xB4\xD9.",
    "%s becomes a spectator"};
static const EventText changeTeamText = {
    "%s\xB4\xD4\xC0\xCC \xC6\xC0\xC0\xBB %s\xC6\xC0\xC0\xB8\xB7\xCE \xB9\xD9\xB2\xE5\xBD\xC0\xB4\xCF\xB4\xD9.",
    "%s has changed team to %s."};
static const EventText serverEndText = {
    "\xBC\xAD\xB9\xF6\xB0\xA1 \xB0\xD4\xC0\xD3\xC0\xBB \xC1\xBE\xB7\xE1\xC7\xD5\xB4\xCF\xB4\xD9.",
    "The server ends the game."};
static const EventText userEndText = {
    "\xBB\xE7\xBF\xEB\xC0\xDA\xB0\xA1 \xB0\xD4\xC0\xD3\xC0\xBB \xC1\xBE\xB7\xE1\xC7\xD5\xB4\xCF\xB4\xD9.",
    "The user ends the game."};
static const EventText fragLimitText = {
    "\xB8\xF1\xC7\xA5\xC6\xC4\xB1\xAB\xBC\xF6 %d\xBF\xA1 \xB4\xD9\xB4\xDE\xBE\xD2\xBD\xC0\xB4\xCF\xB4\xD9.",
    "Frag limit(%d) reached."};
static const EventText timeLimitText = {
    "\xB8\xF1\xC7\xA5\xB0\xD4\xC0\xD3\xBD\xC3\xB0\xA3 %d\xBA\xD0\xBF\xA1 \xB4\xD9\xB4\xDE\xBE\xD2\xBD\xC0\xB4\xCF\xB4\xD9.",
    "Time limit(%d minutes) reached."};
static const EventText cheatText = {
    "%s\xB4\xD4\xC0\xCC \xC4\xA1\xC6\xAE\xC4\xDA\xB5\xE5(%s)\xB8\xA6 \xBB\xE7\xBF\xEB\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9.",
    "%s has used cheat code(%s)."};
static const EventText killText = {"%s\xB4\xD4\xC0\xCC %s\xB4\xD4\xC0\xBB \xC6\xC4\xB1\xAB\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9.",
                                   "%s has crushed %s."};
static const EventText suicideText = {"%s\xB4\xD4\xC0\xCC \xC0\xDA\xC6\xF8\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9.",
                                      "%s killed himself."};
static const EventText connectionLostText = {
    "\xB3\xD7\xC6\xAE\xBF\xF6\xC5\xA9\xC1\xA2\xBC\xD3\xC0\xCC \xB2\xF7\xBE\xEE\xC1\xAE\xBC\xAD "
    "\xB0\xD4\xC0\xD3\xC0\xBB \xC1\xBE\xB7\xE1\xC7\xD5\xB4\xCF\xB4\xD9.",
    "Network connection lost. The game ends."};

// The row is language - 1 and the column the team slot: language 2 with slot 1 gives "blue". A
// name may take 15 bytes, as the last holds the terminator.
static const char teamNames[2][TEAM_SLOT_COUNT][TEAM_NAME_SIZE] = {
    {"\xC0\xFB\xBB\xF6", "\xC3\xBB\xBB\xF6", "\xB3\xEC\xBB\xF6", "\xB9\xE9\xBB\xF6", "\xC8\xE6\xBB\xF6"},
    {"red", "blue", "green", "white", "black"},
};

// The form of the current language, none for another language.
static const char* textOf(const EventText& text)
{
    // The result depends on the language alone, so a caller that has tested one event text may use
    // another without a second test.
    if (language == 1)
        return text.korean;
    if (language == 2)
        return text.english;
    return nullptr;
}

static bool isPlayerSlot(int slot)
{
    // Guards the indexing of stage.actors and stage.actorTypes; a slot of -1 fails here.
    return slot >= 0 && slot < ACTOR_COUNT;
}

void Console::resetMessagesBy(float lifetime)
{
    // This also clears the centre line and both ring counters, so the lifetime has to be stored
    // after it.
    messageLog = MessageLog{};
    messageLog.logLifetime = lifetime;
    logShowTime = 0;
}

int Console::addMessageBy(int kind, const char* format, ...)
{
    MessageLog& log = messageLog;
    // logHead and logTail only count upwards between resets; the modulo turns them into places in
    // the ring, and the entry written here may be an old one being reused.
    MessageLogEntry& entry = log.entries[log.logHead % MESSAGE_LOG_SIZE];
    entry.kind = kind;
    va_list args;
    va_start(args, format);
    vsnprintf(entry.text, sizeof(entry.text), format, args);
    va_end(args);
    entry.timeLeft = log.logLifetime;
    log.logHead++;
    // Head and tail meeting in the ring means it is full, so the oldest message gives way and at
    // most MESSAGE_LOG_SIZE - 1 stay live. With a size of 4, the fourth message raises logHead to
    // 4, which meets logTail 0, and logTail becomes 1.
    if (log.logHead % MESSAGE_LOG_SIZE == log.logTail % MESSAGE_LOG_SIZE)
        log.logTail++;
    logShowTime = 5;
    // The number of times the ring has been filled from its start, not the place of the new
    // message.
    return log.logHead / MESSAGE_LOG_SIZE;
}

void Console::ageMessagesBy(float seconds)
{
    MessageLog& log = messageLog;
    for (int i = log.logTail; i < log.logHead; i++)
        log.entries[i % MESSAGE_LOG_SIZE].timeLeft -= seconds;
    // Entries given the same lifetime run out oldest first, so looking at the tail is enough. One
    // entry at most leaves per call; several that expire together go over successive calls. The
    // first test keeps an empty log from moving its tail past its head.
    if (log.logTail < log.logHead && log.entries[log.logTail % MESSAGE_LOG_SIZE].timeLeft <= 0)
        log.logTail++;
}

void Console::setCenterMessageBy(const char* text)
{
    // There is a single centre line: a new text replaces the old one and restarts its two seconds,
    // and ageMessagesBy does not touch that timer.
    copyBoundedText(messageLog.centerText, sizeof(messageLog.centerText), text);
    messageLog.centerTimer = 2.0f;
}

// The name of a team in the current language by its team slot, claiming a
// free slot for it; a team that finds no slot is named by its number.
const char* Console::teamNameBy(int team)
{
    int slot = allocTeamSlotBy(team);
    if (slot >= 0 && (language == 1 || language == 2))
        return teamNames[language - 1][slot];
    // Languages other than 1 and 2 also end here. The buffer is a member that the next fallback
    // overwrites, so the name must be used at once, as addMessageBy does by formatting it into its
    // entry.
    snprintf(teamNameFallback, sizeof(teamNameFallback), "%d", team);
    return teamNameFallback;
}

void Console::announceConnectBy(int slot)
{
    const char* text = textOf(connectText);
    if (text && isPlayerSlot(slot))
        addMessageBy(0, text, stage.actors[slot].name);
    // Outside the test, so the sound plays even when the language has no text or the slot is out
    // of range.
    playSoundBy(10, 100);
}

void Console::announceLeaveBy(int slot)
{
    const char* text = textOf(leaveText);
    if (text && isPlayerSlot(slot))
        addMessageBy(0, text, stage.actors[slot].name);
}

void Console::addChatMessageBy(int slot, const char* text, int team)
{
    const char* format = textOf(chatText);
    if (format && isPlayerSlot(slot)) {
        int teamSlot = getTeamSlotBy(team);
        // The kind follows the sender's team slot: 3 for slot 0, 2 for slot 1, and 1 for any other
        // result.
        int kind = teamSlot == 0 ? 3 : teamSlot == 1 ? 2 : 1;
        addMessageBy(kind, format, stage.actors[slot].name, text);
    }
    playSoundBy(9, 100);
}

void Console::announceJoinBy(int slot, int team)
{
    if (!isPlayerSlot(slot) || !textOf(joinTeamText))
        return;
    const char* name = stage.actorTypes[slot].name;
    // In team play, naming the team may also claim a team slot for it; the other branch leaves the
    // slots alone.
    if (stage.teamPlay)
        addMessageBy(0, textOf(joinTeamText), name, teamNameBy(team));
    else
        addMessageBy(0, textOf(joinBattleText), name);
}

void Console::announceTeamChangeBy(int slot, int team)
{
    if (!isPlayerSlot(slot) || !textOf(changeTeamText))
        return;
    const char* name = stage.actorTypes[slot].name;
    // A negative team stands for a spectator, so no team is named and teamNameBy claims no slot
    // for it.
    if (team < 0)
        addMessageBy(0, textOf(spectatorText), name);
    else
        addMessageBy(0, textOf(changeTeamText), name, teamNameBy(team));
}

void Console::announceServerEnd()
{
    if (const char* text = textOf(serverEndText))
        addMessageBy(4, "%s", text);
    playSoundBy(22, 100);
}

void Console::announceUserEnd()
{
    if (const char* text = textOf(userEndText))
        addMessageBy(4, "%s", text);
    playSoundBy(22, 100);
}

void Console::announceFragLimit()
{
    if (const char* text = textOf(fragLimitText))
        addMessageBy(4, text, matchFragLimit);
    playSoundBy(21, 100);
}

void Console::announceTimeLimit()
{
    // The limit is in minutes, while checkMatchLimits compares the clock with it times 60: a limit
    // of 10 ends the match at 600 and is shown as 10.
    if (const char* text = textOf(timeLimitText))
        addMessageBy(4, text, matchTimeLimit);
    playSoundBy(21, 100);
}

void Console::announceCheatBy(int slot, int index)
{
    const char* text = textOf(cheatText);
    if (text && isPlayerSlot(slot))
        addMessageBy(4, text, stage.actors[slot].name, cheatCodeTextBy(index));
}

void Console::announceKillBy(int victim, int killer)
{
    if (!isPlayerSlot(victim) || !isPlayerSlot(killer) || !textOf(killText))
        return;
    // Kills that involve the own player on either side get kind 4. A playerSlot of -1 matches
    // neither, since both slots have already passed the range test.
    bool own = victim == playerSlot || killer == playerSlot;
    int kind = own ? 4 : 0;
    if (victim == killer)
        addMessageBy(kind, textOf(suicideText), stage.actors[victim].name);
    else
        addMessageBy(kind, textOf(killText), stage.actors[killer].name, stage.actors[victim].name);
}

void Console::announceConnectionLost()
{
    // processLeaving sets leaving right after this call and tests it before, so the message is not
    // repeated every frame while the slot stays lost.
    if (const char* text = textOf(connectionLostText))
        addMessageBy(4, "%s", text);
    playSoundBy(21, 100);
}
