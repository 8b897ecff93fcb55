#pragma once

// The lobby client: what the shell's window procedure calls and reads.
extern int roomReplyResult, onlineReplyResult;
extern int roomListState, onlineRoomListState;
extern int rankingListEnded;
extern int lobbyReportOff;

void sendLobbyRequestBy(int type, int channel);
void receiveLobbyReply();
void disconnectLobbyServer();
void abortLobbyConnection();
