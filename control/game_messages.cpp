// The game messages between the players of a match. Until they are built
// nothing is sent and every received message is dropped; the notice block
// and the send requests are kept so that the playing frame runs as it will.
#include "control/console.h"

#include "foundation/platform/bounded_text.h"

void Console::processGameMessageBy(int, int, const uint8_t*) {}

void Console::sendSyncBy(int slot)
{
    slotSendFlags[slot].syncDue = 0;
}

void Console::sendDesignBy(int slot)
{
    slotSendFlags[slot].designDue = 0;
}

void Console::sendActorStateBy(int) {}

void Console::sendNotice()
{
    notices = NoticeBlock{};
}

void Console::noticeJoinBy(int slot, const char* name)
{
    notices.join.slot = slot;
    copyBoundedText(notices.join.name, sizeof(notices.join.name), name);
    notices.join.pending = notices.dirty = 1;
}

void Console::noticeLeaveBy(int slot)
{
    notices.leave.slot = slot;
    notices.leave.pending = notices.dirty = 1;
}

void Console::noticeChatBy(int slot, const char* text, int team)
{
    notices.chat.slot = slot;
    copyBoundedText(notices.chat.text, sizeof(notices.chat.text), text);
    notices.chat.team = team;
    notices.chat.pending = notices.dirty = 1;
}

void Console::noticeTeamJoinBy(int slot, int team, const char* name)
{
    notices.teamJoin.slot = slot;
    notices.teamJoin.team = team;
    copyBoundedText(notices.teamJoin.name, sizeof(notices.teamJoin.name), name);
    notices.teamJoin.pending = notices.dirty = 1;
}

void Console::noticeTeamChangeBy(int slot, int team, const char* name)
{
    notices.teamChange.slot = slot;
    notices.teamChange.team = team;
    copyBoundedText(notices.teamChange.name, sizeof(notices.teamChange.name), name);
    notices.teamChange.pending = notices.dirty = 1;
}

void Console::noticeServerEnd()
{
    notices.serverEnd.pending = notices.dirty = 1;
}

void Console::noticeFragLimit()
{
    notices.fragLimit.pending = notices.dirty = 1;
}

void Console::noticeTimeLimit()
{
    notices.timeLimit.pending = notices.dirty = 1;
}

void Console::noticeCheatBy(int slot, int index)
{
    notices.cheat.slot = slot;
    notices.cheat.index = index;
    notices.cheat.pending = notices.dirty = 1;
}

void Console::clearNotices()
{
    notices = NoticeBlock{};
    for (SlotSendFlags& flags : slotSendFlags)
        flags = SlotSendFlags{};
}
