#pragma once

// The ends of a room join, run when the session poll found the session or
// gave up.
extern int onlineLoggedIn;

void finishLobbyJoin();
void finishMultiJoin();
