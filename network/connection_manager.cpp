#include "network/connection_manager.h"

// No connection kind exists yet: nothing is open and no session is found.
int pnCloseConnection()
{
    return 0;
}

int pnEnumSessions()
{
    return 1;
}

SessionRecord* pnGetSessionBy(int)
{
    return nullptr;
}
