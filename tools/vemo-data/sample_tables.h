#pragma once

#include "tools/writers/shell_tables_writer.h"

#include <vector>

// The maps of the sample data, in the order of "mapinfo.dat".
const std::vector<MapInfoEntry>& sampleMapList();
