// The in-game message log and the event texts. Until they are built no
// event is logged.
#include "control/console.h"

void Console::resetMessagesBy(float lifetime)
{
    messageLog = MessageLog{};
    messageLog.logLifetime = lifetime;
    logShowTime = 0;
}

int Console::addMessageBy(int, const char*, ...)
{
    return messageLog.logHead / MESSAGE_LOG_SIZE;
}

void Console::ageMessagesBy(float) {}

void Console::setCenterMessageBy(const char*) {}

void Console::announceConnectBy(int) {}

void Console::announceLeaveBy(int) {}

void Console::addChatMessageBy(int, const char*, int) {}

void Console::announceJoinBy(int, int) {}

void Console::announceTeamChangeBy(int, int) {}

void Console::announceServerEnd() {}

void Console::announceUserEnd() {}

void Console::announceFragLimit() {}

void Console::announceTimeLimit() {}

void Console::announceCheatBy(int, int) {}

void Console::announceKillBy(int, int) {}

void Console::announceConnectionLost() {}
