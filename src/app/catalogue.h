// The 21 artwork files the player needs, loaded once at start-up in this
// order, and the player's view of them.
#pragma once

#include <array>

#include "image/image.h"
#include "player/player_art.h"

// Named by what each picture is for; the file names do not always say it
// (play's idle image is play_click.tga, its autoplay image play.tga).
enum ArtworkIndex {
  ART_INTRO_LOGO,     // images\qovlogo.jpg, 640 x 480
  ART_CURSOR,         // images\souris.tga, 11 x 19
  ART_FONT,           // images\fonte.tga, 320 wide
  ART_BACKGROUND,     // images\interface.jpg, 640 x 480
  ART_CORNER,         // images\bout.tga, 15 x 25
  ART_CREDITS,        // images\credit.jpg, 198 x 265
  ART_PLAY_IDLE,      // images\play_click.tga
  ART_PLAY_HOVER,     // images\play_over.tga
  ART_PLAY_AUTOPLAY,  // images\play.tga
  ART_FWD_IDLE,       // images\fwd_click.tga
  ART_FWD_HOVER,      // images\fwd_over.tga
  ART_FWD_UNDRAWN,    // images\fwd.tga: loaded, never drawn
  ART_HELP_IDLE,      // images\help.tga
  ART_HELP_HOVER,     // images\help_over.tga
  ART_HELP_UNDRAWN,   // images\help_click.tga: loaded, never drawn
  ART_RWD_IDLE,       // images\rwd_click.tga
  ART_RWD_HOVER,      // images\rwd_over.tga
  ART_RWD_UNDRAWN,    // images\rwd.tga: loaded, never drawn
  ART_STOP_IDLE,      // images\stop.tga
  ART_STOP_HOVER,     // images\stop_over.tga
  ART_STOP_UNDRAWN,   // images\stop_click.tga: loaded, never drawn
  ARTWORK_COUNT
};

struct ArtworkFile {
  const char* path;
  int width;   // the size it is drawn at; 0 for a file that is never drawn
  int height;  // for the font, the least height
};

extern const ArtworkFile artwork_files[ARTWORK_COUNT];

// One record per file; the run keeps them from start-up to the end.
using Artwork = std::array<Image, ARTWORK_COUNT>;

// Loads the 21 files in order into `artwork`. A file that cannot be loaded
// ends the program with "could not load image"; one that is drawn at a fixed
// size and is not a 32-bit picture of that size ends it with "unsupported format".
void load_artwork_catalogue(Artwork& artwork);

// The pictures the player draws, from the loaded `artwork`.
PlayerArt player_art(const Artwork& artwork);
