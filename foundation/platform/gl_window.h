#pragma once

// The game side's view of the window: its size, the game projection and the
// buffer swap. At a game start the shell hands over the main window.

extern int glWindowWidth, glWindowHeight;
extern int glWindowHandle; // non-zero once a window is known
extern int glWindowColorBits, glWindowDepthBits, glWindowFullScreen;
extern int glWindowProjection;
extern float glWindowFieldOfView, glWindowNear, glWindowFar;

// `existingWindow` non-zero: adopt the program's main window (the path the
// game uses); zero: the layer makes a window of its own.
int glWindowInit(const char* title, int width, int height, int colorBits, int depthBits, int fullScreen,
                 int existingWindow);
int glWindowResize(int width, int height);
void glWindowSetDefaults();
int getWindowWidth();
int getWindowHeight();
void swapGLBuffers();
void setProjectionBy(int mode, float widthFactor);
float getFieldOfView();
void setFieldOfViewBy(float degrees);
float getNearPlane();
float getFarPlane();
int setDisplayModeBy(int width, int height, int bits);
int restoreDisplayMode();
int setupPixelFormat();
