#pragma once

// Set when the session must end (the peer session leaves a running game).
extern int sessionEnded;
