#pragma once

#include "tests/support/test_support.h"

#include <string>

// The text of the fatal report that `run` ends with, or "" when it returns.
template <typename Run> std::string fatalTextOf(Run run)
{
    CapturedReports reports;
    TerminationTrap trap;
    try {
        run();
    } catch (const ProgramTerminated&) {
        return reports.last() ? reports.last()->text : "(no report)";
    }
    return "";
}
