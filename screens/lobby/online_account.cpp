/*
 * Defines the one online account that the lobby's screens share.
 */
#include "screens/lobby/online_account.h"

OnlineAccount onlineAccount;
