// Composition of a slide on the player screen, and the first player screen.
#include "player/slides.h"

#include "image/image.h"
#include "platform/screen_layout.h"
#include "render/blit.h"
#include "render/text.h"

static_assert(sizeof(Slide::caption_lines) / sizeof(Slide::caption_lines[0]) == CAPTION_LINES,
              "a slide has a caption line for each line of the caption area");

void compose_slide(const Slide& slide, const std::uint32_t* background, std::uint32_t* frame, const std::uint32_t* font,
                   const std::uint32_t* corner_sprite) {
  // The photograph is read and decoded on every call and released at the end.
  Image photo;
  const ScreenRect& caption = CAPTION_RECT;
  const ScreenRect& area = PHOTO_RECT;
  load_image_checked(slide.photo_path, photo, area.width, area.height);

  copy_region(background, frame, caption.x, caption.y, caption.width, caption.height);
  for (int i = 0; i < CAPTION_LINES; ++i)
    draw_text(font, frame, slide.caption_lines[i], caption.x, caption.y + CAPTION_LINE_STEP * i);
  blit_opaque(photo.pixels.get(), frame, area.width, area.height, area.x, area.y);
  draw_corner_sprite(frame, corner_sprite);
}

void show_first_slide(const PlayerArt& art, const SlideTable& slides, std::uint32_t* frame) {
  copy_screen(art.background, frame);
  compose_slide(*slides.entries[0], art.background, frame, art.font, art.corner);
}
