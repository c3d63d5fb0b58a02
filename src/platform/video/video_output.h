// The video writer's side of the backend (platform/backend.h), linked into
// report-video in place of the desktop's: no window, no sound device, no
// waiting. Every presented frame goes to the encoder (video_encoder.h) with
// the 800 stereo samples the music's feed gives for it, so that the sound
// starts with the first frame and keeps step with the picture. Time is the
// frames presented, 1/60 s each: the frame clock presents every frame at
// once. There is no input and no pointer.
//
// The program opens the video before its run and completes it after; a
// process that ends any other way (report_fatal, a failed write) removes
// the unfinished file first, with the reason on standard error.
#pragma once

#include <string>

#include "platform/video/video_encoder.h"

// Opens the video at `path` (video_encoder.h); the run that follows is
// written into it. Messages call the file `name`, as the user named it
// (`path` may be made absolute, to stay the same file whatever the current
// folder). False, with `why` in a user's words, when it cannot be opened.
bool begin_video_output(const std::string& path, const std::string& name, const VideoSettings& settings,
                        std::string* why);

// The number of frames the run will present, for the progress line that is
// shown from now on where standard error is a terminal.
void expect_video_frames(long long total);

// After the run: encodes the rest and puts the file in place. False, with
// `why`, when it could not be completed; nothing is left then.
bool end_video_output(std::string* why);

// The frames written so far.
long long video_frames_written();
