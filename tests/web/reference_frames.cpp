// Writes the reference model's frames that the browser tests (tests/web)
// hold the page's frames to, for the built-in show in SHOW_FOLDER, into
// OUT_FOLDER, each 640 x 480 pixels 0x00RRGGBB, little-endian, rows top first:
//   intro.bin    the first intro frame
//   player.bin   the first player frame, the pointer at REST
//   fwd.bin      the frame of a click on fwd, the pointer resting there
//   help.bin     the frame of a click on help, likewise
// The pointer positions are those of tests/web/player_test.js.
// Usage: web_reference_frames SHOW_FOLDER OUT_FOLDER
#include <cstdio>
#include <string>
#include <vector>

#include "support/show_model.h"

namespace {

constexpr int CLICK_FRAME = 400;  // a player frame, well after the intro

struct Reference {
  const char* name;
  int pointer_x, pointer_y;
  bool click;
};
// REST, and the middle of the fwd and help zones.
const Reference REFERENCES[] = {
    {"player", 100, 100, false},
    {"fwd", 383, 340, true},
    {"help", 380, 439, true},
};

bool write_frame(const std::string& path, const model::Frame& frame) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  bool written = std::fwrite(frame.data(), sizeof frame[0], frame.size(), file) == frame.size();
  return std::fclose(file) == 0 && written;
}

// Frame `n` of a run with the pointer at (x, y) from the start and, when
// `click`, a left-button release at CLICK_FRAME.
model::Frame frame_of_run(const std::string& show, int x, int y, bool click, int n) {
  std::vector<fake::InputEvent> script;
  fake::InputEvent pointer{};
  pointer.kind = fake::InputEvent::pointer;
  pointer.x = x;
  pointer.y = y;
  script.push_back(pointer);
  if (click) {
    fake::InputEvent release{};
    release.kind = fake::InputEvent::left_release;
    release.frame = CLICK_FRAME;
    script.push_back(release);
  }
  model::ExpectedRun run(model::pictures_from(show), model::builtin_slides(), script);
  const model::Frame* frame = nullptr;
  for (int i = 0; i <= n; ++i) frame = run.next();
  return *frame;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: web_reference_frames SHOW_FOLDER OUT_FOLDER\n");
    return 2;
  }
  const std::string show = argv[1], out = argv[2];
  bool ok = write_frame(out + "/intro.bin", frame_of_run(show, 0, 0, false, 0));
  for (const Reference& r : REFERENCES)
    ok = ok && write_frame(out + "/" + r.name + ".bin",
                           frame_of_run(show, r.pointer_x, r.pointer_y, r.click, r.click ? CLICK_FRAME : 300));
  if (!ok) std::fprintf(stderr, "web_reference_frames: could not write into %s\n", out.c_str());
  return ok ? 0 : 1;
}
