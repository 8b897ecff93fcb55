#pragma once

#include "network/lobby_records.h"

#include <cstdint>

// The logged-in online account as the screens keep it: its design and the
// items it may choose (an int32 count, then that many item indexes).
enum { ACCOUNT_ITEM_CAPACITY = 32 };

struct OnlineAccount {
    LobbyDesign design;
    int32_t handItemCount = 0;
    int32_t handItems[ACCOUNT_ITEM_CAPACITY] = {};
    int32_t shoulderItemCount = 0;
    int32_t shoulderItems[ACCOUNT_ITEM_CAPACITY] = {};
};

extern OnlineAccount onlineAccount;

// Brings the lobby's camera back to its menu after a screen it opened.
void resetLobbyCamera();
