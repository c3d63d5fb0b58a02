// What the files of the SDL2 backend share: the program's one window, the
// watch for its loss, the window system's events read once a frame, where
// the picture lies in it, and the OpenGL renderer's partial sends. Nothing
// outside src/platform/sdl includes this but the backend's own test.
#pragma once

#include <SDL.h>

// The program's window once backend_open_output made it; nullptr before.
SDL_Window* sdl_window();
// Tells the loss watch that SDL may have put a new native window behind the
// program's window (it does so to give a window an OpenGL renderer).
void sdl_window_recreated();
// True once the display destroyed the program's window under it.
bool sdl_window_lost();
// Makes SDL read the window system's events into its queue, once a frame:
// the program's message pump asks first where it has one; the present asks
// in every frame, for the frames without (the intro, the fade).
void sdl_read_events();
// A frame's wait is over: the next frame reads the events again.
void sdl_frame_ended();
// The frame pixel under a window position: through the picture as last
// drawn, kept within the frame; before the first frame, the window's own
// pixel, kept within the window.
void sdl_window_to_frame(int x, int y, int* frame_x, int* frame_y);

// Readies partial sends for the OpenGL renderer just made on `window`: true
// where its context is GLX's and the driver copies part of the back buffer
// to the window (GLX_MESA_copy_sub_buffer); false elsewhere.
bool sdl_start_gl_copy(SDL_Window* window);
// Sends `rect` of the back buffer (window pixels, rows from the top, in a
// window `window_height` rows high) to the window; the rendering drawn so
// far is finished first. Does nothing unless sdl_start_gl_copy said true.
void sdl_gl_copy_to_window(const SDL_Rect& rect, int window_height);
// Forgets the partial sends, with the renderer they were made for.
void sdl_stop_gl_copy();
