#pragma once

// The interface's sound effects by index: 0 menu select, 1 menu cancel,
// 2 menu move, 3 tunnel select, 4 tunnel in, 5 tunnel out, 6 error,
// 7 negative, 8 arm equip, 9 arm equip slide. Silent without a sound device.
void playInterfaceSound(int index);
