#pragma once

#include <cstdint>

extern int32_t selectedUser; // index of the selected pilot in the pilot list
