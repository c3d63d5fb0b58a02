// The run sequence, advanced one presented frame at a time.
#include "app/run.h"

#include <cstdio>

#include "app/catalogue.h"
#include "app/display.h"
#include "app/fade.h"
#include "app/intro.h"
#include "app/window.h"
#include "player/player_controls.h"
#include "player/slide_table.h"
#include "player/slides.h"
#include "render/blit.h"
#include "render/framebuffer.h"
#include "render/logo.h"

namespace {

constexpr std::uint32_t CURSOR_KEY = 0;
constexpr int FADE_STEPS = 8;

void draw_program_cursor(const Run& run) {
  draw_cursor(run.artwork[ART_CURSOR].pixels.get(), framebuffer, cursor_save_under, CURSOR_KEY, run.input.cursor_x,
              run.input.cursor_y);
}

// The first player screen, after the intro: composed and given its cursor,
// then presented by the first iteration of the frame loop. A quit asked for
// before it (a display that let messages through) skips the loop.
void enter_player(Run& run) {
  sample_cursor(run.input);
  show_first_slide(run.art, slide_table, framebuffer);
  draw_program_cursor(run);
  run.phase = run.input.quit_requested == 0 ? RunPhase::player : RunPhase::fade;
  run.frame = 0;
}

// One iteration of the frame loop: the message pump, then the frame drawn
// and presented. False when the pump took a quit message, which ends the
// loop at once, before anything is drawn.
bool frame_loop_iteration(Run& run) {
  win::Message message{};
  while (win::peek_message(&message, run.window, 0, 0, win::PEEK_REMOVE)) {
    if (message.message == win::MSG_QUIT) return false;
    win::translate_message(&message);
    win::dispatch_message(&message);
  }
  // The pointer still holds the position of the last draw.
  restore_cursor(framebuffer, cursor_save_under, run.input.cursor_x, run.input.cursor_y);
  sample_cursor(run.input);
  draw_logo_frame(run.logo_strip, framebuffer, run.anim_tick);
  update_player_controls(run.controls, run.input, run.art, slide_table, framebuffer);
  run.input.click_pending = 0;  // a release no control used in this frame is dropped
  draw_program_cursor(run);
  present_frame(run.display, framebuffer);
  return true;
}

// The end after the fade: console, music, the window's destroy message,
// display objects.
void tear_down(Run& run) {
  ptc::close_console(run.display.console);
  music::music_stop_module(run.music_play_handle);
  music::music_free_module(run.music_module);
  music::music_stop_background_play();
  music::music_close();
  win::post_message(run.window, win::MSG_DESTROY, 0, 0);
  destroy_display(run.display);
  run.phase = RunPhase::ended;
}

// A quit message skips the rest of its iteration, the fade, the console
// close and the music shutdown.
void end_on_quit_message(Run& run) {
  destroy_display(run.display);
  run.phase = RunPhase::ended;
}

}  // namespace

void load_logo_strip(FrameStrip& strip) {
  strip = FrameStrip{};
  strip.width = LOGO_SIZE;
  strip.height = LOGO_SIZE;
  strip.frame_count = 10;
  strip.name_prefix = "images\\01000";
  strip.name_suffix = ".tga";
  load_frame_strip(strip);
}

void start_run(Run& run, win::InstanceHandle instance, int show_command) {
  run = Run{};
  // 1. The music service plays on a thread of its own from here on.
  music::music_startup();
  music::music_init();
  music::music_start_background_play(0);

  // 2-4. The show, the logo animation and its tick.
  build_slide_table();
  run.controls.current_slide = 0;
  load_logo_strip(run.logo_strip);
  run.anim_tick = 0;

  // 5. The artwork, in the catalogue's order.
  load_artwork_catalogue(run.artwork);
  run.art = player_art(run.artwork);

  // 6. The music starts before there is a window.
  run.music_module = music::music_load_module("musik\\report.xm");
  run.music_play_handle = music::music_play_module(run.music_module, 1);

  // 7-9. Pixel format, window, console.
  run.display.format = create_display_pixel_format();
  run.window = create_program_window(instance, show_command, run.input);
  open_display(run.display, run.window);
  run.phase = RunPhase::intro;
}

bool advance_run(Run& run) {
  switch (run.phase) {
    case RunPhase::intro:
      present_intro_frame(run.display, run.artwork[ART_INTRO_LOGO], run.frame);
      if (++run.frame == INTRO_FRAMES) enter_player(run);
      return true;
    case RunPhase::player:
      if (!frame_loop_iteration(run)) {
        end_on_quit_message(run);
        return false;
      }
      if (run.input.quit_requested != 0) run.phase = RunPhase::fade;
      return true;
    case RunPhase::fade:
      // The cursor is left in place and fades with the picture.
      halve_brightness(framebuffer);
      present_frame(run.display, framebuffer);
      if (++run.frame < FADE_STEPS) return true;
      tear_down(run);
      return false;
    case RunPhase::ended:
      break;
  }
  return false;
}

int run_program(Run& run, win::InstanceHandle instance, int show_command) {
  start_run(run, instance, show_command);
  while (advance_run(run)) {
  }
  return run.exit_code;
}

int program_entry(Run& run, win::InstanceHandle instance, int show_command) {
  try {
    return run_program(run, instance, show_command);
  } catch (const ptc::DynamicError& error) {
    // The music has started and the pixel format exists; the format is
    // released, the rest ends with the process.
    if (run.display.format != nullptr) ptc::destroy_pixel_format(run.display.format);
    run.display.format = nullptr;
    std::fprintf(stderr, "%s\n", error.what());
    if (*window_failure_reason() != '\0') std::fprintf(stderr, "%s\n", window_failure_reason());
    return 1;
  }
}
