#include "tests/control/console_fixture.h"

#include "control/cheat_codes.h"
#include "shell/startup.h"
#include "shell/text_entry.h"

#include <string>

namespace {

// A closed chat line goes out as a chat notice to all or to the own team;
// a line to all that is a cheat code goes out as the cheat instead; a line
// longer than a notice holds is cut to it.
TEST_F(ConsoleTest, AChatLineGoesOutAsChatOrAsACheat)
{
    language = 2;
    const std::string cheat = cheatCodeTextBy(2);
    const std::string longLine(200, 'L');
    const struct {
        const char* name;
        int chatState;
        std::string line;
        int chat, cheatIndex, team;
        std::string sent;
    } cases[] = {
        {"to all", 1, "hello", 1, -1, -1, "hello"},
        {"a cheat code", 1, cheat, 0, 2, -1, ""},
        {"a cheat code to the team", 2, cheat, 1, -1, 4, cheat},
        {"too long", 1, longLine, 1, -1, -1, std::string(NOTICE_CHAT_SIZE - 1, 'L')},
        {"empty", 1, "", 0, -1, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        console.reset(new Console);
        Console& game = *console;
        game.initGameBy(0, PLAY_NETWORK);
        game.playerDesign.team = 4;
        game.stage.actors[0].talkState = c.chatState;
        game.stage.actors[0].pendingCheat = -1;
        game.chatState = c.chatState;
        textEntryActive = 0;
        memset(textEntryBuffer, 0, sizeof(textEntryBuffer));
        memcpy(textEntryBuffer, c.line.data(), c.line.size());
        game.processChat();
        EXPECT_EQ(game.chatState, 0);
        EXPECT_EQ(game.stage.actors[0].talkState, 0);
        EXPECT_EQ(game.notices.chat.pending, c.chat);
        EXPECT_EQ(game.notices.cheat.pending, c.cheatIndex >= 0 ? 1 : 0);
        EXPECT_EQ(game.stage.actors[0].pendingCheat, c.cheatIndex);
        if (c.chat) {
            EXPECT_EQ(std::string(game.notices.chat.text), c.sent);
            EXPECT_EQ(game.notices.chat.team, c.team);
        }
    }
}

// The talk keys open the text box and show the talk state to the others.
TEST_F(ConsoleTest, TheTalkKeysOpenALineToAllOrToTheTeam)
{
    for (int teamTalk : {0, 1}) {
        SCOPED_TRACE(teamTalk);
        console->initGameBy(0, PLAY_NETWORK);
        console->controls = ConsoleControls{};
        console->controls.talk = !teamTalk;
        console->controls.teamTalk = teamTalk;
        console->processChat();
        EXPECT_EQ(console->chatState, teamTalk ? 2 : 1);
        EXPECT_EQ(console->stage.actors[0].talkState, teamTalk ? 2 : 1);
        EXPECT_EQ(textEntryActive, 1);
        EXPECT_EQ(textEntryMaxLength, 56);
        EXPECT_EQ(console->chatTimer, 1);
        destroyTextBox();
        textEntryActive = 0;
    }
}

} // namespace
