// The in-game menu: the main menu, the team choice and the quit
// confirmation, drawn over the frame as they fade in.
#include "control/console.h"

#include "control/hud.h"
#include "foundation/audio/sound_table.h"
#include "foundation/text2d/text_renderer.h"

// Keys are served once the menu has faded in.
static const float menuFadeLength = 0.25f;

void shownMenuEntriesBy(bool network, bool teamMatch, bool hasTeam, bool shown[MENU_ENTRY_COUNT])
{
    shown[MENU_ENTRY_JOIN] = network || !hasTeam;
    shown[MENU_ENTRY_TEAM] = network && teamMatch;
    // Help and quit always show, so stepping through these entries always finds one.
    shown[MENU_ENTRY_HELP] = true;
    shown[MENU_ENTRY_QUIT] = true;
}

int stepMenuChoiceBy(int choice, int step, const bool shown[MENU_ENTRY_COUNT])
{
    for (int i = 1; i <= MENU_ENTRY_COUNT; i++) {
        // The second modulo is needed because % keeps the sign: from 0 with step -1, -1 becomes 3,
        // the last entry.
        int next = ((choice + step * i) % MENU_ENTRY_COUNT + MENU_ENTRY_COUNT) % MENU_ENTRY_COUNT;
        if (shown[next])
            return next;
    }
    // Reached when no entry is shown; the choice then stays as it was.
    return choice;
}

int firstMenuChoiceBy(const bool shown[MENU_ENTRY_COUNT])
{
    // Starting from the last entry, one step forward wraps round and tests entry 0 first.
    return stepMenuChoiceBy(MENU_ENTRY_COUNT - 1, 1, shown);
}

static void shownEntriesOf(const Console& console, bool shown[MENU_ENTRY_COUNT])
{
    shownMenuEntriesBy(console.playKind == PLAY_NETWORK, console.stage.teamPlay != 0,
                       console.playerDesign.team >= 0, shown);
}

void Console::openMenuBy(int kind, int choice)
{
    menuOpen = 1;
    menuKind = kind;
    menuChoice = choice;
    // Switching pages also comes through here, so the new page fades in again and ignores keys
    // meanwhile.
    menuFadeTime = 0;
    // Without a slot there is nothing to join or choose: only the quit.
    if (playerSlot == -1) {
        menuKind = MENU_CONFIRM_QUIT;
        // Choice 0 is YES on the quit page.
        menuChoice = 0;
        return;
    }
    if (kind == MENU_MAIN) {
        bool shown[MENU_ENTRY_COUNT];
        shownEntriesOf(*this, shown);
        // A hidden or out-of-range choice would leave no row highlighted, so the first shown entry
        // replaces it.
        if (choice < 0 || choice >= MENU_ENTRY_COUNT || !shown[choice])
            menuChoice = firstMenuChoiceBy(shown);
    }
}

static void becomeSpectator(Console& console)
{
    Stage& stage = console.stage;
    stage.removeActorBy(console.playerSlot);
    console.cameraFollowsActor = 0;
    // Off the network the team stays as it is and nobody is told.
    if (console.playKind != PLAY_NETWORK)
        return;
    console.setPlayerTeamBy(-1);
    // The negative team is what lists this slot among the spectators in the score panel.
    stage.actors[console.playerSlot].team = -1;
    console.announceTeamChangeBy(console.playerSlot, -1);
    console.noticeTeamChangeBy(console.playerSlot, -1, console.playerDesign.name);
}

static void selectMainEntry(Console& console)
{
    switch (console.menuChoice) {
    case MENU_ENTRY_JOIN:
        // One entry serves both ways, and the same team test picks its label in drawMainMenu, so
        // the two must change together.
        if (console.playerDesign.team < 0)
            console.joinChosen = 1;
        else
            becomeSpectator(console);
        console.menuOpen = 0;
        break;
    case MENU_ENTRY_TEAM:
        // openMenuBy leaves the menu open on another page, so menuOpen is not cleared here.
        console.openMenuBy(MENU_TEAM, 0);
        break;
    case MENU_ENTRY_HELP:
        console.helpShown = 1;
        console.menuOpen = 0;
        break;
    default:
        console.openMenuBy(MENU_CONFIRM_QUIT, 0);
        break;
    }
}

// The team of team slot 0 (RED) or 1 (BLUE); off-line the player is team 0
// and the chosen slot shows it, the slot that showed it taking the other's
// team.
static int chosenTeamOf(Console& console, int slot)
{
    if (console.playKind == PLAY_NETWORK)
        return console.getTeamIdBy(slot);
    int other = 1 - slot;
    // The other slot must take this slot's team before it is overwritten: teamSlots {0, 3} with
    // slot 1 chosen becomes {3, 0}.
    if (console.teamSlots[other] == 0)
        console.teamSlots[other] = console.teamSlots[slot];
    console.teamSlots[slot] = 0;
    return 0;
}

static void selectTeam(Console& console)
{
    int team = chosenTeamOf(console, console.menuChoice);
    int slot = console.playerSlot;
    Stage& stage = console.stage;
    // The old team is read before setPlayerTeamBy runs, as it decides between a join and a change
    // below.
    int before = stage.actorTypes[slot].team;
    // Choosing the present team costs nothing and just closes the menu.
    if (team != before) {
        Actor& own = stage.actors[slot];
        // Changing sides with a machine in use counts as a death.
        if (own.inUse)
            own.deaths++;
        if (before < 0) {
            console.announceJoinBy(slot, team);
            console.noticeTeamJoinBy(slot, team, console.playerDesign.name);
        } else {
            console.announceTeamChangeBy(slot, team);
            console.noticeTeamChangeBy(slot, team, console.playerDesign.name);
        }
        console.setPlayerTeamBy(team);
        console.joinRequested = 1;
    }
    console.menuOpen = 0;
}

void Console::processMenuBy()
{
    menuFadeTime += frameSeconds;
    if (menuFadeTime < menuFadeLength)
        return;
    const ConsoleControls& c = controls;
    if (c.menuUp || c.menuDown || c.menuSelect || c.menuBack)
        playSoundBy(9, 100);
    // Back is tested before the other keys, so it closes any page and wins over a select in the
    // same frame.
    if (c.menuBack) {
        menuOpen = 0;
        return;
    }
    if (menuKind == MENU_MAIN) {
        bool shown[MENU_ENTRY_COUNT];
        shownEntriesOf(*this, shown);
        if (c.menuUp)
            menuChoice = stepMenuChoiceBy(menuChoice, -1, shown);
        if (c.menuDown)
            menuChoice = stepMenuChoiceBy(menuChoice, 1, shown);
        // Select comes after the moves, so a move and a select in one frame act on the new choice.
        if (c.menuSelect)
            selectMainEntry(*this);
        return;
    }
    // The two-way pages do not wrap: up always means the left answer, down the right one.
    if (c.menuUp)
        menuChoice = 0;
    if (c.menuDown)
        menuChoice = 1;
    if (!c.menuSelect)
        return;
    if (menuKind == MENU_TEAM) {
        selectTeam(*this);
        return;
    }
    // YES raises menuRequest for the quit; either answer closes the menu.
    if (menuChoice == 0)
        controls.menuRequest = 1;
    menuOpen = 0;
}

// One framed row of the menu; the chosen text white, the others grey.
static void drawMenuRow(Console& console, float y, const char* text, bool chosen, float alpha)
{
    setHudColor(1, 1, 1, alpha);
    console.renderMenuFrame(224, y, 416, y + 16);
    float grey = chosen ? 1 : 0.5f;
    setTextColor(grey, grey, grey, alpha);
    drawTextBySize(224, (int)y, text, 16);
}

static void drawMenuTitle(Console& console, float y, const char* text, float frameAlpha, float alpha)
{
    setHudColor(0.5f, 0.5f, 0.5f, frameAlpha);
    console.renderMenuFrame(224, y, 416, y + 16);
    setTextColor(1, 1, 1, alpha);
    drawTextBySize(224, (int)y, text, 16);
}

// Both texts start at the same x and their padding spaces set them side by side; they are drawn
// apart because each needs its own colour.
static void drawPairRow(Console& console, float y, const char* left, const char* right, const float leftColor[3],
                        const float rightColor[3], float alpha)
{
    setHudColor(1, 1, 1, alpha);
    console.renderMenuFrame(224, y, 416, y + 16);
    const float grey[3] = {0.5f, 0.5f, 0.5f};
    const float* l = console.menuChoice == 0 ? leftColor : grey;
    const float* r = console.menuChoice == 1 ? rightColor : grey;
    setTextColor(l[0], l[1], l[2], alpha);
    drawTextBySize(224, (int)y, left, 16);
    setTextColor(r[0], r[1], r[2], alpha);
    drawTextBySize(224, (int)y, right, 16);
}

static void drawMainMenu(Console& console, float alpha)
{
    bool shown[MENU_ENTRY_COUNT];
    shownEntriesOf(console, shown);
    bool networkTeams = console.playKind == PLAY_NETWORK && console.stage.teamPlay;
    // A network team match has one row more, so its title starts higher: rows at 180, 240, 300 and
    // 360 instead of 210, 270 and 330.
    float y = networkTeams ? 120 : 150;
    drawMenuTitle(console, y, "        MENU        ", alpha, alpha);
    const char* texts[MENU_ENTRY_COUNT] = {
        console.playerDesign.team < 0 ? "        JOIN        " : "    SPECTATOR   ", "        TEAM        ",
        "        HELP        ", "        QUIT        "};
    for (int entry = 0; entry < MENU_ENTRY_COUNT; entry++) {
        if (!shown[entry])
            continue;
        // The step comes after the hidden test, so hidden entries leave no gap.
        y += 60;
        drawMenuRow(console, y, texts[entry], console.menuChoice == entry, alpha);
    }
}

void Console::renderMenu()
{
    // The factor 4 is 1 / menuFadeLength, so both must change together; a fade time of 0.1 gives
    // alpha 0.4.
    float alpha = menuFadeTime >= menuFadeLength ? 1 : 1 - (menuFadeLength - menuFadeTime) * 4;
    const float white[3] = {1, 1, 1}, lightRed[3] = {1, 0.5f, 0.5f}, lightBlue[3] = {0.5f, 0.5f, 1};
    switch (menuKind) {
    case MENU_MAIN:
        drawMainMenu(*this, alpha);
        break;
    case MENU_TEAM:
        drawMenuTitle(*this, 180, "        TEAM        ", alpha, alpha);
        drawPairRow(*this, 240, "     RED ", "             BLUE   ", lightRed, lightBlue, alpha);
        break;
    default:
        drawMenuTitle(*this, 180, "        QUIT    ", 0.5f * alpha, alpha);
        drawPairRow(*this, 240, "     YES ", "             NO       ", white, white, alpha);
        break;
    }
}
