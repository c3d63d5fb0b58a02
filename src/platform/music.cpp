// Music over the backend: libxmp decodes the module on demand, whenever the
// backend pulls sound (SDL's audio thread, the browser between frames, the
// video writer for each frame). What the feed reads is shared with that
// pull and changed only under the lock. Without a sound output or without a
// loadable module the calls succeed quietly and nothing is heard.
#include "platform/music.h"

#include <xmp.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "platform/backend.h"
#include "platform/file_access.h"

struct music::Module {
  xmp_context context;
};
struct music::PlayHandle {
  Module* module;
};

namespace {

constexpr std::size_t MAX_MODULE_BYTES = 32u << 20;

std::mutex feed_lock;
// What the feed plays; nullptr for silence.
music::Module* playing = nullptr;
music::PlayHandle play_handle{nullptr};
bool sound_open = false;
// The module loaded last and not yet freed: a run that ends on a quit
// message leaves it for the process's end.
music::Module* loaded = nullptr;

void feed(std::int16_t* samples, int frames) {
  std::lock_guard<std::mutex> hold(feed_lock);
  int bytes = frames * AUDIO_CHANNELS * static_cast<int>(sizeof(std::int16_t));
  if (playing == nullptr || xmp_play_buffer(playing->context, samples, bytes, 0) != 0)
    std::memset(samples, 0, static_cast<std::size_t>(bytes));
}

void set_playing(music::Module* module) {
  std::lock_guard<std::mutex> hold(feed_lock);
  playing = module;
}

}  // namespace

void reset_music() {
  set_playing(nullptr);
  if (loaded != nullptr) music::music_free_module(loaded);
  play_handle = music::PlayHandle{nullptr};
  sound_open = false;
}

namespace music {

bool music_startup() { return true; }

bool music_init() { return true; }

bool music_start_background_play(unsigned) {
  if (sound_open) return false;
  sound_open = backend_open_audio(feed);
  return sound_open;
}

Module* music_load_module(const char* path) {
  std::vector<unsigned char> bytes;
  if (!read_file_bytes(path, bytes, MAX_MODULE_BYTES) || bytes.empty()) return nullptr;
  xmp_context context = xmp_create_context();
  if (context == nullptr) return nullptr;
  if (xmp_load_module_from_memory(context, bytes.data(), static_cast<long>(bytes.size())) != 0) {
    xmp_free_context(context);
    return nullptr;
  }
  loaded = new Module{context};
  return loaded;
}

PlayHandle* music_play_module(Module* module, int loop) {
  if (module == nullptr) return nullptr;
  (void)loop;  // the feed always plays on from the module's restart position
  if (xmp_start_player(module->context, AUDIO_SAMPLE_RATE, 0) != 0) return nullptr;
  set_playing(module);
  play_handle.module = module;
  return &play_handle;
}

bool music_stop_module(PlayHandle* handle) {
  if (handle == nullptr || handle->module == nullptr) return false;
  {
    std::lock_guard<std::mutex> hold(feed_lock);
    if (playing == handle->module) playing = nullptr;
  }
  xmp_end_player(handle->module->context);
  handle->module = nullptr;
  return true;
}

bool music_free_module(Module* module) {
  if (module == nullptr) return false;
  {
    std::lock_guard<std::mutex> hold(feed_lock);
    if (playing == module) playing = nullptr;
  }
  xmp_release_module(module->context);
  xmp_free_context(module->context);
  if (loaded == module) loaded = nullptr;
  delete module;
  return true;
}

bool music_stop_background_play() {
  if (!sound_open) return false;
  backend_close_audio();
  sound_open = false;
  return true;
}

bool music_close() { return true; }

}  // namespace music
