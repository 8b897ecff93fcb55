/*
 * Defines the camera goals, homes and poses that the menus share.
 */
#include "screens/menus/menu_camera.h"

float cameraEyeGoal[MENU_CAMERA_GOALS][3], cameraTargetGoal[MENU_CAMERA_GOALS][3];
float cameraEyeHome[3], cameraTargetHome[3];
float panelCameraEye[3], panelCameraTarget[3];
