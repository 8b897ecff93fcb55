/*
 * Runs the data tool as a child process and checks its exit status: 0 when help is requested, 2
 * for a missing or unknown command, with the usage text printed in each case.
 */
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(BuilderUsage, HelpIsAnAnswerAndAMistakeIsNot)
{
    struct Case {
        std::vector<std::string> arguments;
        int status;
    } cases[] = {{{"--help"}, 0}, {{"-h"}, 0}, {{}, 2}, {{"no-such-command"}, 2}};
    for (const Case& c : cases) {
        std::vector<std::string> argv = {VEMO_DATA_TOOL};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::string output;
        EXPECT_EQ(runProgram(argv, ".", &output), c.status) << output;
        EXPECT_NE(output.find("vemo-data build DIR"), std::string::npos) << output;
    }
}

} // namespace
