// The program's window and its input: the window procedure reduces keyboard,
// mouse and close requests to the two flags of the run's InputState, and
// sample_cursor reads the pointer into it once per frame.
#pragma once

#include <cstdint>

#include "platform/window_system.h"
#include "player/input_state.h"

// Registers the window class, creates the full-screen window titled
// "WndProc example" and shows it; its window procedure writes to `input`
// from then on. Throws ptc::DynamicError with "could not create window"
// when no window can be made.
win::WindowHandle create_program_window(win::InstanceHandle instance, int show_command, InputState& input);

// Escape and close requests set quit_requested, a left-button release sets
// click_pending, destroy posts a quit message; the rest goes to the default.
win::LResult window_procedure(win::WindowHandle window, std::uint32_t message, win::WParam wparam, win::LParam lparam);

// Reads the pointer into cursor_x and cursor_y of `input`, each clamped as an
// unsigned number (so a negative coordinate clamps to the maximum) from its
// own query.
void sample_cursor(InputState& input);
