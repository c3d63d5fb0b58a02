// What the files of the SDL2 backend share: the program's one window, the
// watch for its loss, and where the picture lies in it. Nothing outside
// src/platform/sdl includes this.
#pragma once

#include <SDL.h>

// The program's window once backend_open_output made it; nullptr before.
SDL_Window* sdl_window();
// Tells the loss watch that SDL may have put a new native window behind the
// program's window (it does so to give a window an OpenGL renderer).
void sdl_window_recreated();
// True once the display destroyed the program's window under it.
bool sdl_window_lost();
// The frame pixel under a window position: through the picture as last
// drawn, kept within the frame; before the first frame, the window's own
// pixel kept within a 640 x 480 frame.
void sdl_window_to_frame(int x, int y, int* frame_x, int* frame_y);
