// The program's window and its input: the window procedure reduces keyboard,
// mouse and close requests to two flags, and sample_cursor reads the pointer
// once per frame.
#pragma once

#include <cstdint>

#include "app/input_state.h"
#include "platform/window_system.h"

// Puts the two flags and the pointer back to how a fresh process starts.
void reset_window_state();

// Registers the window class, creates the full-screen window titled
// "WndProc example" and shows it. Throws ptc::DynamicError with "could not
// create window" when no window can be made.
win::WindowHandle create_program_window(win::InstanceHandle instance, int show_command);

// Escape and close requests set quit_requested, a left-button release sets
// click_pending, destroy posts a quit message; the rest goes to the default.
win::LResult window_procedure(win::WindowHandle window, std::uint32_t message, win::WParam wparam, win::LParam lparam);

// Reads the pointer into cursor_x and cursor_y, each clamped as an unsigned
// number (so a negative coordinate clamps to the maximum) from its own query.
void sample_cursor();
