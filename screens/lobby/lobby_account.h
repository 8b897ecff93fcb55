#pragma once

#include "network/lobby_records.h"
#include "screens/lobby/online_account.h"
#include "shell/settings.h"

#include <cstdint>

// The online lobby's entry fields and the account of the last log-in. Each
// text keeps at most its field's width less one character.
enum {
    LOGIN_ID_SIZE = 30,
    LOGIN_PASSWORD_SIZE = 12,
};

enum { LOBBY_PAGE_INFO = 0, LOBBY_PAGE_ROOMS = 1, LOBBY_PAGE_CREATE = 2, LOBBY_PAGE_RANKING = 4 };
enum { LOBBY_PAGE_LOGIN = 66, LOBBY_PAGE_NEW_ACCOUNT = 77, LOBBY_PAGE_CONFIRM = 88, LOBBY_PAGE_MENU = 99 };

extern int lobbyPage;
extern char loginId[LOGIN_ID_SIZE];
extern char loginPassword[LOGIN_PASSWORD_SIZE];
extern char passwordConfirm[LOGIN_PASSWORD_SIZE];
extern char currentPasswordEntry[LOGIN_PASSWORD_SIZE];
extern char accountExtraText[ACCOUNT_EXTRA_TEXT_SIZE];
extern char accountPassword[LOGIN_PASSWORD_SIZE];
extern GameSetting lobbyRoomSetup;
extern int loginAwaited, newAccountAwaited;

// A box's text into a field of `size` bytes: cut to size - 1, terminated.
void takeFieldText(char* field, int size, const char* text);

int getRankClassBy(int32_t score);

void loadLobbyFields();
void sendLogin();
// The log-in reply 33: the account becomes this player's; outside values
// that would index or name something are checked first.
void applyAccountCharacter(const AccountReply& reply);
// A design's part and item bytes as the design setters keep them: a part
// wraps into its table of partCounts[i] entries, an item outside the item
// table is none (255). Bytes are read as signed, as the design screen takes
// them.
void checkAccountDesign(LobbyDesign* design, const int* partCounts, int itemCount);
void sendNewAccount();
// 1 when the local check passed and request 28 went out. The server must
// verify the change: the request carries no old password.
int sendAccountChange();
void logOutLobby();
void saveRoomSettings();
// The log-in reply and the new-account reply, read once per frame.
void pollLoginReply();
void pollNewAccountReply();
// The waits of the pages, cleared when a game returns to the menu.
void clearLobbyWaits();
