#include "tests/control/console_fixture.h"

#include <cstdio>
#include <string>

namespace {

struct HelpCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines; // the slots that hold text, from slot 0; the rest are empty
};

std::string numberedLines(int count)
{
    std::string text;
    for (int i = 0; i < count; i++)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

std::vector<std::string> numberedSlots(int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; i++)
        lines.push_back("line " + std::to_string(i));
    return lines;
}

// Only the line end goes: every character of the text stays, a line longer
// than a slot goes on in the next, and a line that fills its slot exactly
// leaves no empty slot behind.
TEST(HelpText, LinesFillTheSlotsAndOnlyTheLineEndGoes)
{
    const std::string seventy(70, 'S'), exact(62, 'E');
    const HelpCase cases[] = {
        {"31 lines keep the first 30", numberedLines(31), numberedSlots(30)},
        {"70 characters", seventy + "\nnext\n", {std::string(62, 'S'), std::string(8, 'S'), "next"}},
        {"exactly 62", exact + "\nnext\n", {exact, "next"}},
        {"exactly 62 in CRLF", exact + "\r\nnext\r\n", {exact, "next"}},
        {"124 in two slots", std::string(124, 'D') + "\nnext", {std::string(62, 'D'), std::string(62, 'D'), "next"}},
        {"CRLF", "one\r\ntwo\r\n", {"one", "two"}},
        {"empty lines stay", "a\n\nb\n", {"a", "", "b"}},
        {"no line end at the end", "last", {"last"}},
        {"empty file", "", {}},
    };
    for (const HelpCase& c : cases) {
        SCOPED_TRACE(c.name);
        char lines[HELP_LINE_COUNT][HELP_LINE_SIZE];
        memset(lines, 'x', sizeof(lines));
        parseHelpTextBy(c.text.data(), c.text.size(), lines);
        for (int i = 0; i < HELP_LINE_COUNT; i++) {
            std::string expected = i < (int)c.lines.size() ? c.lines[i] : "";
            EXPECT_EQ(std::string(lines[i]), expected) << "slot " << i;
        }
    }
}

TEST_F(ConsoleTest, TheHelpPageComesFromHelpTxtAndIsEmptyWithoutIt)
{
    EXPECT_STREQ(console->helpText[0], "KEYS");
    EXPECT_STREQ(console->helpText[1], "");
    EXPECT_STRNE(console->helpText[2], "");
    ASSERT_EQ(rename("Help.txt", "Help.off"), 0);
    console.reset(new Console);
    rename("Help.off", "Help.txt");
    for (const char* line : console->helpText)
        EXPECT_STREQ(line, "");
}

} // namespace
