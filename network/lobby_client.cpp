#include "network/lobby_client.h"

int roomReplyResult, onlineReplyResult;
int roomListState, onlineRoomListState;
int rankingListEnded;
int lobbyReportOff;

// No lobby connection can be opened yet, so every request finds none.
void sendLobbyRequestBy(int, int) {}

void receiveLobbyReply() {}

void disconnectLobbyServer() {}

void abortLobbyConnection() {}
