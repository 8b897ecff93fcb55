#pragma once

// The virtual key numbers of `isVirtualKeyDown` and `isVirtualKeyPressed`;
// letters and digits are their upper-case characters.
enum {
    VK_LBUTTON = 0x01,
    VK_RBUTTON = 0x02,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_MULTIPLY = 0x6A,
    VK_ADD = 0x6B,
    VK_SUBTRACT = 0x6D,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70
};
