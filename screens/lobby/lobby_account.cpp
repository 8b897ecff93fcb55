/*
 * Holds the online lobby's entry fields and runs log-in, account creation, account change and
 * log-out on them. The log-in and new-account senders copy the fields into a request record, clear
 * the result and set a wait flag; the matching poll acts once the result is no longer zero, then
 * clears both. An accepted log-in passes through applyAccountCharacter, which checks the server's
 * numbers before they become the player's account. The session's password is kept so that a later
 * change can be compared with it, until logOutLobby wipes it.
 */
#include "screens/lobby/lobby_account.h"

#include "control/console.h"
#include "control/player_design.h"
#include "foundation/platform/bounded_text.h"
#include "network/lobby_client.h"
#include "screens/lobby/lobby_join.h"
#include "screens/arm/arm_screen.h"
#include "screens/lobby/pilot_stats.h"
#include "shell/interface_mode.h"
#include "shell/registry_setting.h"
#include "shell/startup.h"
#include "shell/status_message.h"
#include "shell/tunnel.h"

#include <cmath>
#include <cstring>

int lobbyPage = LOBBY_PAGE_LOGIN;
char loginId[LOGIN_ID_SIZE];
char loginPassword[LOGIN_PASSWORD_SIZE];
char passwordConfirm[LOGIN_PASSWORD_SIZE];
char currentPasswordEntry[LOGIN_PASSWORD_SIZE];
char accountExtraText[ACCOUNT_EXTRA_TEXT_SIZE];
char accountPassword[LOGIN_PASSWORD_SIZE];
GameSetting lobbyRoomSetup;
int loginAwaited, newAccountAwaited;

void takeFieldText(char* field, int size, const char* text)
{
    // The whole field is cleared: its bytes go to the server as they stand.
    memset(field, 0, (size_t)size);
    copyBoundedText(field, (size_t)size, text);
}

int getRankClassBy(int32_t score)
{
    // Bounds are inclusive and ascending: 100 is still RANK_CLASS_MIN, 101 is one class higher,
    // and anything above 200000 is RANK_CLASS_MAX. The table's length and those two constants have
    // to change together.
    static const int32_t upperBounds[] = {100,   500,   1000,  2000,  3000,  4000,  5000,   7000,   9000,
                                          12000, 15000, 20000, 30000, 40000, 60000, 80000, 100000, 200000};
    int rankClass = RANK_CLASS_MIN;
    for (int32_t bound : upperBounds) {
        if (score <= bound)
            return rankClass;
        rankClass++;
    }
    return RANK_CLASS_MAX;
}

void loadLobbyFields()
{
    takeFieldText(loginId, sizeof(loginId), registryName);
    takeFieldText(accountExtraText, sizeof(accountExtraText), onlineAccount.text);
    // This discards any unsaved edits to the room setup, so a caller that wants them must call
    // saveRoomSettings first.
    lobbyRoomSetup = registryGameSetting;
}

void sendLogin()
{
    takeFieldText(registryName, sizeof(registryName), loginId);
    // Kept apart from the entry field, which the player may overwrite, for the comparison in
    // sendAccountChange.
    takeFieldText(accountPassword, sizeof(accountPassword), loginPassword);
    loginRecord = LoginRecord();
    takeFieldText(loginRecord.account, sizeof(loginRecord.account), loginId);
    takeFieldText(loginRecord.password, sizeof(loginRecord.password), loginPassword);
    // Cleared before the request goes out, so that an older result can't be taken for this
    // request's answer.
    loginResult = 0;
    loginAwaited = 1;
    sendLobbyRequestBy(14, LOBBY_ONLINE_CHANNEL);
}

// A paint value from the server that is not a number falls back to the new
// account's; every factor stays within -1..1, the design screen's range.
static void checkPaint(LobbyDesign* design)
{
    LobbyDesign fallback = newAccountDesign();
    for (int b = 0; b < LOBBY_PAINT_BLOCKS; b++)
        for (int v = 0; v < LOBBY_PAINT_VALUES; v++) {
            float& value = design->paint[b][v];
            // This has to precede the clamp: fmaxf drops a NaN in favour of its other argument, so
            // the value would end up as -1 instead of the fallback.
            if (!std::isfinite(value))
                value = fallback.paint[b][v];
            // Values 0, 3, 6 and so on are hues. They are checked for being finite but not
            // clamped; the two after each are.
            bool hue = v % 3 == 0;
            if (!hue)
                value = fminf(fmaxf(value, -1.0f), 1.0f);
        }
}

void checkAccountDesign(LobbyDesign* design, const int* partCounts, int itemCount)
{
    for (int i = 0; i < LOBBY_DESIGN_PARTS; i++)
        design->parts[i] = (uint8_t)wrapPartIndexBy((int8_t)design->parts[i], partCounts[i]);
    for (int i = 0; i < LOBBY_DESIGN_ITEMS; i++) {
        int item = checkedItemIndexBy((int8_t)design->items[i], itemCount);
        // The empty mark survives the round trip: byte 255 is read as -1, fails the check and is
        // written back as 255.
        design->items[i] = item < 0 ? 255 : (uint8_t)item;
    }
}

// Without the game's tables (none were loaded) nothing of the server's
// choice is kept.
static void checkDesignChoices(LobbyDesign* design)
{
    int partCounts[LOBBY_DESIGN_PARTS] = {};
    int itemCount = 0;
    if (consolePtr) {
        const Stage& stage = consolePtr->stage;
        // The order head, chest, arm, leg, booster must match that of design->parts, since
        // checkAccountDesign pairs them by index alone.
        const int counts[LOBBY_DESIGN_PARTS] = {stage.headInfoCount, stage.chestInfoCount, stage.armInfoCount,
                                                stage.legInfoCount, stage.boosterInfoCount};
        memcpy(partCounts, counts, sizeof(counts));
        itemCount = stage.itemInfoCount;
    }
    checkAccountDesign(design, partCounts, itemCount);
}

void applyAccountCharacter(const AccountReply& reply)
{
    takeFieldText(registryName, sizeof(registryName), reply.account);
    takeFieldText(onlineAccount.text, sizeof(onlineAccount.text), reply.text);
    // The design is copied as received and then corrected in place; both checks must be done
    // before applyOnlineDesign uses it further down.
    onlineAccount.design = reply.design;
    checkPaint(&onlineAccount.design);
    checkDesignChoices(&onlineAccount.design);
    onlineAccount.level = reply.level;
    onlineAccount.games = reply.games;
    onlineAccount.kills = reply.kills;
    onlineAccount.deaths = reply.deaths;
    onlineAccount.score = reply.score;
    // A rating that is NaN or infinite is stored as 0.
    onlineAccount.rating = std::isfinite(reply.rating) ? reply.rating : 0.0f;
    // The entry fields are refilled from registryName and onlineAccount.text, so both must already
    // hold the reply's texts.
    loadLobbyFields();
    pilotStats = PilotStats();
    takeFieldText(pilotStats.name, sizeof(pilotStats.name), registryName);
    pilotStats.level = reply.level;
    pilotStats.score = reply.score;
    pilotStats.games = reply.games;
    pilotStats.kills = reply.kills;
    pilotStats.deaths = reply.deaths;
    applyOnlineDesign();
    // Set last, once account, statistics and design are all in place.
    onlineLoggedIn = 1;
}

void sendNewAccount()
{
    takeFieldText(registryName, sizeof(registryName), loginId);
    // The local account is rebuilt before the answer arrives, with the starting design, because
    // pollNewAccountReply takes over no account data itself.
    onlineAccount = OnlineAccount();
    takeFieldText(onlineAccount.text, sizeof(onlineAccount.text), accountExtraText);
    onlineAccount.design = newAccountDesign();
    newAccountRecord = LoginRecord();
    takeFieldText(newAccountRecord.account, sizeof(newAccountRecord.account), loginId);
    takeFieldText(newAccountRecord.password, sizeof(newAccountRecord.password), loginPassword);
    takeFieldText(newAccountRecord.text, sizeof(newAccountRecord.text), accountExtraText);
    accountCheckResult = 0;
    newAccountAwaited = 1;
    sendLobbyRequestBy(15, LOBBY_ONLINE_CHANNEL);
}

int sendAccountChange()
{
    // The current password must match the session's, and the new one must match its repetition.
    // Otherwise 0 is returned and nothing is sent or changed.
    if (strcmp(currentPasswordEntry, accountPassword) != 0 || strcmp(loginPassword, passwordConfirm) != 0)
        return 0;
    accountChangeRecord = AccountChangeRecord();
    takeFieldText(accountChangeRecord.account, sizeof(accountChangeRecord.account), loginId);
    takeFieldText(accountChangeRecord.password, sizeof(accountChangeRecord.password), loginPassword);
    takeFieldText(accountChangeRecord.text, sizeof(accountChangeRecord.text), accountExtraText);
    sendLobbyRequestBy(28, LOBBY_ONLINE_CHANNEL);
    // From here on the next change is compared with the new password.
    takeFieldText(accountPassword, sizeof(accountPassword), loginPassword);
    return 1;
}

void logOutLobby()
{
    takeFieldText(logoutRecord, sizeof(logoutRecord), registryName);
    sendLobbyRequestBy(25, LOBBY_ONLINE_CHANNEL);
    setTransition(4);
    nextInterfaceMode = 300;
    // The disconnect has to follow the log-out request, which needs the connection.
    disconnectLobbyServer();
    onlineLoggedIn = 0;
    // The password of the session goes with it, and the requests that
    // carried it.
    loginRecord = LoginRecord();
    newAccountRecord = LoginRecord();
    accountChangeRecord = AccountChangeRecord();
    memset(accountPassword, 0, sizeof(accountPassword));
    memset(loginPassword, 0, sizeof(loginPassword));
    memset(passwordConfirm, 0, sizeof(passwordConfirm));
    memset(currentPasswordEntry, 0, sizeof(currentPasswordEntry));
}

void saveRoomSettings()
{
    // The globals are set first because writeCharacterRegistry takes no arguments and is called
    // for what they hold.
    takeFieldText(registryName, sizeof(registryName), loginId);
    takeFieldText(onlineAccount.text, sizeof(onlineAccount.text), accountExtraText);
    registryGameSetting = lobbyRoomSetup;
    writeCharacterRegistry();
}

void pollLoginReply()
{
    // A result that arrives when nothing is awaited is left alone; the next sendLogin clears it.
    if (!loginAwaited || loginResult == 0)
        return;
    // Message numbers are not result codes: 31 and 32 happen to agree, but result 34 shows message
    // 35, and message 34 belongs to the new-account reply.
    switch (loginResult) {
    case 31: showStatusMessage(31); break;
    case 32: showStatusMessage(32); break;
    case 33:
        lobbyPage = LOBBY_PAGE_MENU;
        // Must come before applyAccountCharacter, which reloads lobbyRoomSetup from the registry
        // setting and would otherwise lose the player's edits.
        saveRoomSettings();
        applyAccountCharacter(accountReply);
        break;
    case 34: showStatusMessage(35); break;
    default: break;
    }
    // Any non-zero result ends the wait, including one without a case above, so the player can try
    // again.
    loginAwaited = 0;
    loginResult = 0;
}

void pollNewAccountReply()
{
    if (!newAccountAwaited || accountCheckResult == 0)
        return;
    if (accountCheckResult == 30)
        showStatusMessage(34);
    else if (accountCheckResult == 33) {
        // Unlike a log-in, this neither applies an account reply nor sets onlineLoggedIn;
        // sendNewAccount has already filled the local account.
        lobbyPage = LOBBY_PAGE_MENU;
        saveRoomSettings();
    }
    newAccountAwaited = 0;
    accountCheckResult = 0;
}

void clearLobbyWaits()
{
    // Only the waits are dropped. A result still stored is ignored by the polls and cleared by the
    // next send.
    loginAwaited = 0;
    newAccountAwaited = 0;
}
