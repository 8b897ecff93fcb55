#include "network/peer_session.h"

int sessionEnded;
