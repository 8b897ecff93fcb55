#pragma once

#include <string>
#include <vector>

// The preview picture of a map for the room settings: a 256 x 256 RGBA view
// from above in the map's own colours with its name, rows top-down.
// False when the label font cannot be loaded.
bool drawMapPreview(int mapIndex, const std::string& mapName, std::vector<unsigned char>& rgba);
