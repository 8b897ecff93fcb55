#pragma once

// The interface camera's flights in the 3D menus: every coordinate moves 0.1
// x frameFactor of its remaining distance each frame.
// One goal per panel: the lobby's six-item menu flies to five of them.
enum { MENU_CAMERA_GOALS = 5 };

extern float cameraEyeGoal[MENU_CAMERA_GOALS][3], cameraTargetGoal[MENU_CAMERA_GOALS][3];
extern float cameraEyeHome[3], cameraTargetHome[3]; // where a flight back ends
// The pose reached at a panel; the machine design screen comes back to it.
extern float panelCameraEye[3], panelCameraTarget[3];
