#pragma once

#include <string>

// The lines of the sample help page "Help.txt", with their line ends.
std::string sampleHelpText();
