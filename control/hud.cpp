// The HUD over the playing frame. Until it is built nothing is drawn.
#include "control/hud.h"

#include "control/console.h"

void fillVirtualRectangle(float, float, float, float) {}

void Console::renderActorMarkers() {}

void Console::renderLockMarkers() {}

void Console::renderStatusPanel() {}

void Console::renderScorePanel() {}

void Console::renderStartPrompt() {}

void Console::renderMessageLog() {}

void Console::renderChatInput() {}

void Console::renderFrameRate() {}

void Console::renderHelp() {}

void Console::renderMenu() {}

void Console::renderTeamScore() {}

void Console::renderGameTimer() {}

void Console::renderTopPlayer() {}

void Console::renderNotice() {}

void Console::renderRecordingMark() {}

void Console::renderLevelBadge(int, float, float) {}

void Console::renderHudIcon(float, float, int) {}

void Console::renderMenuFrame(float, float, float, float) {}
