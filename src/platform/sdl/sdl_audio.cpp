// The SDL2 backend's sound: an audio device whose callback, on SDL's own
// audio thread, pulls the music's samples.
//
// Before SDL's audio starts in this process, a child process tries the same
// start and the opening of the device: SDL's sound drivers can crash on an
// odd sound server (SDL 2.26 reads the name of a PulseAudio server's default
// output without checking that there is one) or wait long for one that does
// not answer. Only when the child ends well and soon is the device used here.
#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

#include "platform/backend.h"
#include "platform/sdl/quiet_stderr.h"

namespace {

// How long the trial start of the sound device may take; a sound server
// that answers later than this is not waited for.
constexpr int TRIAL_MILLISECONDS = 3000;

SDL_AudioDeviceID device = 0;
AudioFeed pulled_feed = nullptr;

void fill_audio(void*, Uint8* stream, int length) {
  pulled_feed(reinterpret_cast<std::int16_t*>(stream), length / (AUDIO_CHANNELS * 2));
}

// Opens the default device for the music's sound; 0 when there is none.
SDL_AudioDeviceID open_device() {
  SDL_AudioSpec want{};
  want.freq = AUDIO_SAMPLE_RATE;
  want.format = AUDIO_S16SYS;
  want.channels = AUDIO_CHANNELS;
  want.samples = 2048;
  want.callback = fill_audio;
  return with_quiet_stderr([&] { return SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0); });
}

// Starts SDL's audio and opens the device in a child process; true when
// that ended well within TRIAL_MILLISECONDS, or when no child could be made
// (then the start is tried here as before).
bool sound_device_trial_passes() {
  // A child whose end is ignored (SIGCHLD inherited as ignored) could not be
  // waited for: the default holds for the trial.
  struct sigaction inherited = {}, standard = {};
  standard.sa_handler = SIG_DFL;
  sigaction(SIGCHLD, &standard, &inherited);
  std::fflush(nullptr);  // nothing buffered is written twice
  pid_t child = fork();
  if (child == 0) {
    bool opened = with_quiet_stderr([] { return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; }) && open_device() != 0;
    _exit(opened ? 0 : 1);
  }
  bool passed = child < 0;
  int status = 0;
  for (int waited = 0; child > 0; waited += 10) {
    pid_t ended = waitpid(child, &status, WNOHANG);
    if (ended != 0) {
      passed = ended == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
      break;
    }
    if (waited >= TRIAL_MILLISECONDS) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      break;
    }
    timespec pause{0, 10000000};  // 10 ms
    nanosleep(&pause, nullptr);
  }
  sigaction(SIGCHLD, &inherited, nullptr);
  return passed;
}

}  // namespace

bool backend_open_audio(AudioFeed feed) {
  if (device != 0 || feed == nullptr) return false;
  if (!sound_device_trial_passes()) return false;
  if (with_quiet_stderr([] { return SDL_InitSubSystem(SDL_INIT_AUDIO); }) != 0) return false;
  pulled_feed = feed;
  device = open_device();
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void backend_close_audio() {
  if (device == 0) return;
  SDL_CloseAudioDevice(device);
  device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
