// Missing and failing devices with the real program: no display, no sound
// device, a sound server that cannot play or goes away, the display
// destroying the window, and the signals a desktop sends to end a program.
// Each ends with a clear message or carries on quietly; nothing crashes.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "expected_frames.h"
#include "x_session.h"

using namespace std::chrono_literals;

namespace {

// Starts `report` on `x` with the pointer over the photograph, where
// e2e::first_player_screen_shown expects it.
struct PlayerRun {
  PlayerRun(const e2e::XServer& x, std::vector<std::string> env)
      : pointer_placed(e2e::point_at_the_photograph(x)),
        process(e2e::report_binary(), e2e::show_folder(), with_display(x, std::move(env))) {}
  static std::vector<std::string> with_display(const e2e::XServer& x, std::vector<std::string> env) {
    env.push_back("DISPLAY=" + x.display());
    return env;
  }
  bool pointer_placed;
  e2e::Process process;
};

// A PulseAudio server of the test's own in a private folder, with a null
// output or with no output at all, stopped with the value. Root may run
// it too: the daemon warns, and runs.
class SoundServer {
 public:
  explicit SoundServer(bool with_output) {
    char pattern[] = "/tmp/report-e2e-pulse-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    folder_ = pattern;
    std::vector<std::string> arguments{"-n",
                                       "--daemonize=no",
                                       "--exit-idle-time=-1",
                                       "--use-pid-file=no",
                                       "--log-target=stderr",
                                       "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket()};
    if (with_output) arguments.push_back("--load=module-null-sink");
    // Its state and configuration stay in the folder; no display, no bus.
    std::vector<std::string> env{"HOME=" + folder_,
                                 "XDG_RUNTIME_DIR=" + folder_,
                                 "XDG_CONFIG_HOME=" + folder_,
                                 "PULSE_RUNTIME_PATH=" + folder_,
                                 "PULSE_STATE_PATH=" + folder_,
                                 "DISPLAY=",
                                 "DBUS_SESSION_BUS_ADDRESS="};
    server_ = std::make_unique<e2e::Process>("pulseaudio", folder_, env, arguments);
    ready_ = e2e::wait_until([&] { return access(socket().c_str(), F_OK) == 0 || !server_->running(); }, 20s) &&
             server_->running();
  }
  ~SoundServer() {
    server_.reset();
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  SoundServer(const SoundServer&) = delete;
  SoundServer& operator=(const SoundServer&) = delete;

  bool ready() const { return ready_; }
  std::string log() const { return server_ ? server_->error_output() : "no folder for the server"; }
  // What a client needs to play through this server, and only this one.
  std::vector<std::string> client_environment() const {
    return {"SDL_AUDIODRIVER=pulseaudio", "PULSE_SERVER=unix:" + socket()};
  }
  // The number of sound streams playing through the server now; -1 when it
  // could not be asked.
  int playing_streams() const {
    std::string command = "PULSE_SERVER=unix:" + socket() + " pactl list short sink-inputs 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    int lines = 0;
    for (int c; (c = std::fgetc(pipe)) != EOF;) lines += c == '\n';
    return pclose(pipe) == 0 ? lines : -1;
  }
  // The server goes away at once, as when it crashes.
  void kill() {
    server_->signal(SIGKILL);
    server_->wait(10s);
  }
  // The server stops answering but keeps its socket, as when it hangs.
  void hang() { server_->signal(SIGSTOP); }

 private:
  std::string socket() const { return folder_ + "/native"; }
  std::string folder_;
  std::unique_ptr<e2e::Process> server_;
  bool ready_ = false;
};

}  // namespace

TEST(Devices, AnUnreachableDisplayEndsWithCouldNotCreateWindow) {
  e2e::Process report(e2e::report_binary(), e2e::show_folder(),
                      {"DISPLAY=:4711", "WAYLAND_DISPLAY=", "SDL_AUDIODRIVER=dummy"});
  EXPECT_EQ(report.wait(30s), 1);
  EXPECT_EQ(e2e::without_leak_summary(report.error_output()),
            "could not create window\nthe display :4711 could not be reached or refused the connection\n");
}

// Without a sound device (the audio driver SDL picks itself on this machine,
// one that does not exist, or a sound server that is not there) the show
// plays in silence and prints nothing.
struct SoundSetting {
  const char* name;
  std::vector<std::string> env;
};

class NoSoundDevice : public ::testing::TestWithParam<SoundSetting> {};

TEST_P(NoSoundDevice, TheRunGoesOnInSilenceAndSaysNothing) {
  e2e::XServer x;
  ASSERT_TRUE(x.running());
  PlayerRun run(x, GetParam().env);
  ASSERT_TRUE(e2e::first_player_screen_shown(x, run.process));
  ASSERT_TRUE(x.xdotool("key Escape"));
  EXPECT_EQ(run.process.wait(30s), 0);
  EXPECT_EQ(e2e::without_leak_summary(run.process.error_output()), "");
}

INSTANTIATE_TEST_SUITE_P(Drivers, NoSoundDevice,
                         ::testing::Values(SoundSetting{"Default", {"SDL_AUDIODRIVER="}},
                                           SoundSetting{"Unknown", {"SDL_AUDIODRIVER=no_such_driver"}},
                                           SoundSetting{"MissingServer",
                                                        {"SDL_AUDIODRIVER=pulseaudio",
                                                         "PULSE_SERVER=unix:/nonexistent/report-e2e"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A sound server that cannot play (it has no output), that does not answer
// from the start, or that goes away in the player: the show goes on in
// silence, with no message box and no word on standard error, and ends
// normally.
enum class ServerFault { no_output, does_not_answer, goes_away };

std::string fault_name(ServerFault fault) {
  if (fault == ServerFault::no_output) return "NoOutput";
  return fault == ServerFault::does_not_answer ? "DoesNotAnswer" : "GoesAway";
}

class SoundServerFault : public ::testing::TestWithParam<ServerFault> {};

TEST_P(SoundServerFault, TheShowGoesOnInSilence) {
  // The set-up leaves PulseAudio out where PipeWire serves the desktop's sound.
  if (std::system("command -v pulseaudio >/dev/null 2>&1") != 0) GTEST_SKIP() << "pulseaudio is not installed";
  bool goes_away = GetParam() == ServerFault::goes_away;
  SoundServer server(GetParam() != ServerFault::no_output);
  ASSERT_TRUE(server.ready()) << "pulseaudio did not start: " << server.log();
  if (GetParam() == ServerFault::does_not_answer) server.hang();
  e2e::XServer x;
  ASSERT_TRUE(x.running());
  PlayerRun run(x, server.client_environment());
  ASSERT_TRUE(e2e::first_player_screen_shown(x, run.process));
  if (goes_away) {
    // The music plays through the server before it goes.
    ASSERT_TRUE(e2e::wait_until([&] { return server.playing_streams() == 1; }, 10s))
        << "the program plays no sound through the server\n"
        << server.log();
    server.kill();
  } else if (GetParam() == ServerFault::no_output) {
    EXPECT_EQ(server.playing_streams(), 0);
  }
  // Ten moves of the logo, forty frames: the show goes on.
  EXPECT_TRUE(e2e::logo_moves_on(x, 10)) << run.process.error_output();
  EXPECT_EQ(x.window_titles(), std::vector<std::string>{e2e::WINDOW_TITLE}) << "a window besides the program's";
  ASSERT_TRUE(x.xdotool("key Escape"));
  EXPECT_EQ(run.process.wait(30s), 0);
  EXPECT_EQ(e2e::without_leak_summary(run.process.error_output()), "");
}

INSTANTIATE_TEST_SUITE_P(Faults, SoundServerFault,
                         ::testing::Values(ServerFault::no_output, ServerFault::does_not_answer,
                                           ServerFault::goes_away),
                         [](const auto& info) { return fault_name(info.param); });

// Another client destroys the window (as `xdotool windowclose` does): the
// run ends through the window's destroy message, exit code 0, without
// Xlib's error text. During the intro the destroy waits for the first loop
// frame, as every message does. On both display paths.
enum class When { during_the_intro, in_the_player };

class WindowDestroyed : public ::testing::TestWithParam<std::tuple<When, std::string>> {};

TEST_P(WindowDestroyed, EndsTheRunWithExitCodeZero) {
  e2e::XServer x;
  ASSERT_TRUE(x.running());
  PlayerRun run(x, {"SDL_AUDIODRIVER=dummy", "REPORT_RENDERER=" + std::get<1>(GetParam())});
  if (std::get<0>(GetParam()) == When::during_the_intro)
    ASSERT_TRUE(e2e::intro_logo_shown(x, run.process));
  else
    ASSERT_TRUE(e2e::first_player_screen_shown(x, run.process));
  ASSERT_TRUE(x.xdotool("search --name \"WndProc example\" windowclose"));
  EXPECT_EQ(run.process.wait(15s), 0) << run.process.error_output();
  EXPECT_EQ(run.process.error_output().find("X Error"), std::string::npos) << run.process.error_output();
}

INSTANTIATE_TEST_SUITE_P(When, WindowDestroyed,
                         ::testing::Combine(::testing::Values(When::during_the_intro, When::in_the_player),
                                            ::testing::ValuesIn(e2e::display_paths())),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) == When::during_the_intro ? "DuringTheIntro"
                                                                                                : "InThePlayer") +
                                  "_" + std::get<1>(info.param);
                         });

// SIGINT and SIGTERM in the player end the run as a close request does: the
// fade, then exit code 0.
class EndSignal : public ::testing::TestWithParam<int> {};

TEST_P(EndSignal, EndsTheRunLikeACloseRequest) {
  e2e::XServer x;
  ASSERT_TRUE(x.running());
  // A shell that starts the tests in the background leaves SIGINT ignored,
  // and an ignored signal stays ignored in the child; start it with the default.
  struct sigaction inherited = {}, standard = {};
  standard.sa_handler = SIG_DFL;
  sigaction(GetParam(), &standard, &inherited);
  PlayerRun run(x, {"SDL_AUDIODRIVER=dummy"});
  sigaction(GetParam(), &inherited, nullptr);
  ASSERT_TRUE(e2e::first_player_screen_shown(x, run.process));
  run.process.signal(GetParam());
  EXPECT_EQ(run.process.wait(10s), 0) << run.process.error_output();
  EXPECT_EQ(e2e::without_leak_summary(run.process.error_output()), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignal, ::testing::Values(SIGINT, SIGTERM), [](const auto& info) {
  return std::string(info.param == SIGINT ? "Interrupt" : "Terminate");
});
