// Gives a private X server's screen a mode of any size and refresh rate
// through RandR, as a desktop with such a monitor has: the mode is created,
// added to the first output and set on its CRTC, and the screen takes its
// size. Start the server at the largest size it will be given (Xvfb cannot
// grow its framebuffer).
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <string>

namespace xrandr {

// True when the screen now shows `width` x `height` at `refresh_hz`.
inline bool set_mode(Display* display, int width, int height, double refresh_hz) {
  Window root = DefaultRootWindow(display);
  XRRScreenResources* resources = XRRGetScreenResources(display, root);
  if (resources == nullptr) return false;
  bool done = false;
  if (resources->noutput > 0 && resources->ncrtc > 0) {
    RROutput output = resources->outputs[0];
    RRCrtc crtc = resources->crtcs[0];
    // No blanking: the clock is what makes the refresh rate.
    std::string name = std::to_string(width) + "x" + std::to_string(height) + "@" + std::to_string(refresh_hz);
    XRRModeInfo info{};
    info.width = static_cast<unsigned>(width);
    info.height = static_cast<unsigned>(height);
    info.hTotal = static_cast<unsigned>(width);
    info.vTotal = static_cast<unsigned>(height);
    info.dotClock = static_cast<unsigned long>(refresh_hz * width * height + 0.5);
    info.name = const_cast<char*>(name.c_str());
    info.nameLength = static_cast<unsigned>(name.size());
    RRMode mode = XRRCreateMode(display, root, &info);
    if (mode != 0) {
      XRRAddOutputMode(display, output, mode);
      done = XRRSetCrtcConfig(display, resources, crtc, CurrentTime, 0, 0, mode, RR_Rotate_0, &output, 1) ==
             RRSetConfigSuccess;
      if (done) {
        // About 96 dots per inch.
        XRRSetScreenSize(display, root, width, height, width * 254 / 960, height * 254 / 960);
      }
    }
  }
  XRRFreeScreenResources(resources);
  XSync(display, False);
  // The root window has the screen's size (Xlib's own record of it follows
  // only once the change's event is read).
  Window root_return = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  XGetGeometry(display, root, &root_return, &x, &y, &w, &h, &border, &depth);
  return done && static_cast<int>(w) == width && static_cast<int>(h) == height;
}

}  // namespace xrandr
