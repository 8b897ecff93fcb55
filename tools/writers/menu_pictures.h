#pragma once

#include <string>
#include <vector>

// The interface pictures of the loading and title screens, the tunnel and
// the menus, drawn at build time: 256 x 256 RGBA, rows top-down.
enum { MENU_PICTURE_SIZE = 256 };

struct MenuPicture {
    std::string name; // as the program names it, e.g. "iftex/spiral1"
    std::vector<unsigned char> rgba;
};

// Every picture above; false when the label font cannot be loaded.
bool drawMenuPictures(std::vector<MenuPicture>& pictures);
