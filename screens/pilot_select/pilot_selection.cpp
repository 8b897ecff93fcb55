#include "screens/pilot_select/pilot_selection.h"

int32_t selectedUser;
