// Reading and checking an organiser's show folder, and writing its show.
// See own_show.h; the folder's format is described in the README.
#include "own_show.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>

#include "canvas.h"
#include "platform/screen_layout.h"
#include "player/slide_table_file.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t MAX_LINE = MAX_CAPTION_CHARS;  // characters of a caption line
constexpr std::size_t MAX_LINES = MAX_CAPTION_LINES;

// The comment at the top of the slides.txt the maker writes.
const char SLIDE_TABLE_COMMENT[] =
    "The slide table of this show, written by report-make from captions.txt:\n"
    "edit that file and make the show again rather than this one.\n"
    "Each slide is its photograph, then its five caption lines between bars,\n"
    "as they are drawn. The first slide is shown when the show starts.";
constexpr int MIN_NAME = 3, MAX_NAME = 18;

// The files of the show folder a photograph must not be called.
const char* const artwork_jpegs[] = {"interface", "credit", "qovlogo"};

bool read_file(const fs::path& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// --- characters ------------------------------------------------------------------

// The code points of a UTF-8 line; false when it is not UTF-8.
bool decode_utf8(const std::string& s, std::vector<char32_t>& out) {
  out.clear();
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) return false;
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      unsigned char t = static_cast<unsigned char>(s[i + k]);
      if ((t >> 6) != 2) return false;
      cp = cp << 6 | (t & 0x3F);
    }
    const char32_t least[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

std::string utf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | cp >> 6);
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | cp >> 12);
    s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | cp >> 18);
    s += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

// The characters a caption may hold, as the font draws them: capitals,
// digits, the space, the font's punctuation and the colon (a gap).
bool drawable(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == ':' || (c >= '\'' && c <= '/');
}

// The plain text to write instead of a character the font cannot draw, or
// "" when there is none.
std::string plain_for(char32_t c) {
  // Latin-1 letters, U+00C0 to U+00FF; '?' marks the ones of two letters.
  static const char latin1[] = "AAAAAA?CEEEEIIIIDNOOOOOXOUUUUY??AAAAAA?CEEEEIIIIDNOOOOO?OUUUUY?Y";
  // Latin Extended-A, U+0100 to U+017F.
  static const char extended[] =
      "AAAAAACCCCCCCCDDDDEEEEEEEEEEGGGGGGGGHHHHIIIIIIIIII??JJKKKLLLLLLLLLLNNNNNNNNNOOOOOO??"
      "RRRRRRSSSSSSSSTTTTTTUUUUUUUUUUUUWWYYYZZZZZZS";
  // The rest: typographic marks, and letters written as two.
  static const std::pair<char32_t, const char*> others[] = {
      {0xC6, "AE"},  {0xE6, "AE"},    {0xDE, "TH"},  {0xFE, "TH"},  {0xDF, "SS"},  {0x132, "IJ"}, {0x133, "IJ"},
      {0x152, "OE"}, {0x153, "OE"},   {0x2018, "'"}, {0x2019, "'"}, {0x201A, "'"}, {0x201B, "'"}, {0x2032, "'"},
      {0xB4, "'"},   {'`', "'"},      {'"', "'"},    {0x201C, "'"}, {0x201D, "'"}, {0x201E, "'"}, {0xAB, "'"},
      {0xBB, "'"},   {0x2010, "-"},   {0x2011, "-"}, {0x2012, "-"}, {0x2013, "-"}, {0x2014, "-"}, {0x2015, "-"},
      {0x2212, "-"}, {0x2026, "..."}, {0xA0, " "},   {'\t', " "},   {'&', "AND"},  {'!', "."},    {';', ","},
  };
  for (const auto& o : others)
    if (o.first == c) return o.second;
  if (c >= 0xC0 && c <= 0xFF && latin1[c - 0xC0] != '?') return std::string(1, latin1[c - 0xC0]);
  if (c >= 0x100 && c <= 0x17F && extended[c - 0x100] != '?') return std::string(1, extended[c - 0x100]);
  return "";
}

std::string code_point_name(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

// `raw` as a line the font can draw: outer spaces gone, lower case made
// capitals. Problems go to `errors`; `what` names the line in them.
std::string drawable_text(const std::string& raw, const std::string& file, int line, const std::string& what,
                          std::vector<SourceError>& errors) {
  std::vector<char32_t> cps;
  if (!decode_utf8(raw, cps)) {
    errors.push_back({file, line, what + " is not UTF-8 text"});
    return "";
  }
  auto outer = [](char32_t c) { return c == ' ' || c == '\t'; };
  while (!cps.empty() && outer(cps.back())) cps.pop_back();
  std::size_t start = 0;
  while (start < cps.size() && outer(cps[start])) ++start;
  cps.erase(cps.begin(), cps.begin() + static_cast<long>(start));

  if (cps.size() > MAX_LINE)
    errors.push_back(
        {file, line, what + " has " + std::to_string(cps.size()) + " characters, at most " + std::to_string(MAX_LINE)});
  std::string text;
  std::vector<char32_t> reported;
  for (char32_t c : cps) {
    if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
    if (drawable(c)) {
      text += static_cast<char>(c);
      continue;
    }
    if (std::find(reported.begin(), reported.end(), c) != reported.end()) continue;
    reported.push_back(c);
    std::string shown = c < 0x20 || c == 0x7F ? code_point_name(c) : "\"" + utf8(c) + "\" (" + code_point_name(c) + ")";
    std::string plain = plain_for(c);
    std::string advice = plain.empty() ? "the font has letters, digits, the space and ' ( ) * + , - . / :"
                                       : "write \"" + plain + "\" instead";
    errors.push_back({file, line, "the font cannot draw " + shown + "; " + advice});
  }
  return text;
}

// --- lines of a text file -----------------------------------------------------------

// The lines of a UTF-8 text file, byte-order mark and line ends removed.
std::vector<std::string> text_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    pos = end + 1;
  }
  return lines;
}

bool blank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

std::string trimmed(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// Reads and fits the photograph at `path`; what is wrong with it, or "".
std::string fitted_photograph(const fs::path& path, RgbPicture& fitted) {
  std::vector<std::uint8_t> bytes;
  if (!fs::is_regular_file(path)) return "is not in the show folder";
  if (!read_file(path, bytes)) return "cannot be read";
  std::string why;
  return fit_photograph(bytes, PHOTO_RECT.width, PHOTO_RECT.height, fitted, why) ? "" : "is " + why;
}

std::string slide_label(std::size_t block) { return "slide " + std::to_string(block + 1); }

}  // namespace

std::string error_text(const SourceError& e) {
  return e.file + (e.line > 0 ? ":" + std::to_string(e.line) : "") + ": " + e.message;
}

std::vector<CaptionBlock> read_captions(const std::string& text, const std::string& file,
                                        std::vector<SourceError>& errors) {
  std::vector<CaptionBlock> blocks;
  const std::vector<std::string> lines = text_lines(text);
  int blanks = 0;  // blank lines seen since the last caption line of the block
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    const int number = static_cast<int>(i) + 1;
    if (!l.empty() && l[0] == '#') continue;
    if (!l.empty() && l[0] == '[') {
      std::string head = trimmed(l);
      if (head.size() < 2 || head.back() != ']') {
        errors.push_back({file, number, "a photograph line is [file name], and this one has no closing ]"});
        head += ']';
      }
      blocks.push_back({head.substr(1, head.size() - 2), number, {}});
      blanks = 0;
      if (blocks.back().photo.empty())
        errors.push_back({file, number, slide_label(blocks.size() - 1) + ": no photograph named between [ and ]"});
      continue;
    }
    if (blocks.empty()) {
      if (!blank(l)) errors.push_back({file, number, "text before the first [photograph] line"});
      continue;
    }
    CaptionBlock& b = blocks.back();
    if (blank(l)) {
      ++blanks;
      continue;
    }
    // Blank lines between caption lines are empty lines of the caption.
    for (; blanks > 0; --blanks) b.lines.push_back("");
    b.lines.push_back(drawable_text(l, file, number, "caption line", errors));
    if (b.lines.size() == MAX_LINES + 1)
      errors.push_back(
          {file, number,
           slide_label(blocks.size() - 1) + " has more than " + std::to_string(MAX_LINES) + " caption lines"});
  }
  if (blocks.empty() || blocks.size() > MAX_SHOW_SLIDES) {
    int at = blocks.size() > MAX_SHOW_SLIDES ? blocks[MAX_SHOW_SLIDES].line : static_cast<int>(lines.size());
    errors.push_back({file, std::max(at, 1),
                      std::to_string(blocks.size()) + " slides, and a show has " + std::to_string(MIN_SHOW_SLIDES) +
                          " to " + std::to_string(MAX_SHOW_SLIDES)});
  }
  return blocks;
}

void read_show_texts(const std::string& text, const std::string& file, ShowTexts& texts,
                     std::vector<SourceError>& errors) {
  bool seen_title = false, seen_subtitle = false;
  const std::vector<std::string> lines = text_lines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    const int number = static_cast<int>(i) + 1;
    if ((!l.empty() && l[0] == '#') || blank(l)) continue;
    std::size_t colon = l.find(':');
    std::string key = colon == std::string::npos ? "" : trimmed(l.substr(0, colon));
    std::string value = colon == std::string::npos ? "" : l.substr(colon + 1);
    if (key == "title" || key == "subtitle") {
      bool& seen = key == "title" ? seen_title : seen_subtitle;
      if (seen) errors.push_back({file, number, key + " is given twice"});
      seen = true;
      (key == "title" ? texts.title : texts.subtitle) = drawable_text(value, file, number, key, errors);
    } else if (key == "credit") {
      std::size_t slash = value.find(" / ");
      if (slash == std::string::npos) {
        errors.push_back({file, number, "a credit is written \"credit: ROLE / NAME\""});
        continue;
      }
      Credit c{drawable_text(value.substr(0, slash), file, number, "credit role", errors),
               drawable_text(value.substr(slash + 3), file, number, "credit name", errors)};
      if (texts.credits.size() == MAX_CREDITS)
        errors.push_back({file, number, "more than " + std::to_string(MAX_CREDITS) + " credits"});
      texts.credits.push_back(c);
    } else {
      errors.push_back({file, number, "expected \"title:\", \"subtitle:\" or \"credit:\""});
    }
  }
}

std::string filled_caption_line(const std::string& line) {
  if (line.size() >= MAX_LINE) return line;
  std::size_t pad = MAX_LINE - line.size();
  return std::string(pad / 2, ' ') + line + std::string(pad - pad / 2, ' ');
}

std::string photo_name_for(const std::string& source, std::vector<std::string>& taken) {
  std::string stem = fs::path(source).stem().string();
  std::string name;
  for (char ch : stem) {
    char c = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
    bool kept = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (kept)
      name += c;
    else if (!name.empty() && name.back() != '_')
      name += '_';
  }
  auto shorten = [](std::string s, std::size_t n) {
    if (s.size() > n) s.resize(n);
    while (!s.empty() && s.back() == '_') s.pop_back();
    return s;
  };
  while (!name.empty() && name.back() == '_') name.pop_back();
  // A long name loses its leading words, which in a camera's names are the
  // ones all photographs share ("img_20240612_153012" becomes "20240612_153012").
  for (std::size_t cut; name.size() > MAX_NAME && (cut = name.find('_')) != std::string::npos;) name.erase(0, cut + 1);
  if (name.size() > MAX_NAME) name.erase(0, name.size() - MAX_NAME);
  if (name.size() < MIN_NAME) name = shorten("photo_" + name, MAX_NAME);
  std::string candidate = name;
  for (int n = 2; std::find(taken.begin(), taken.end(), candidate) != taken.end(); ++n) {
    std::string tail = "_" + std::to_string(n);
    candidate = shorten(name, MAX_NAME - tail.size()) + tail;
  }
  taken.push_back(candidate);
  return candidate;
}

bool load_own_show(const std::string& folder, OwnShow& show, std::vector<SourceError>& errors) {
  const std::size_t errors_before = errors.size();
  const fs::path dir(folder);
  const std::string captions_file = (dir / "captions.txt").string();
  std::vector<std::uint8_t> bytes;
  if (!read_file(captions_file, bytes)) {
    errors.push_back({captions_file, 0, "cannot be read: a show folder holds captions.txt and the photographs"});
    return false;
  }
  std::vector<CaptionBlock> blocks = read_captions(std::string(bytes.begin(), bytes.end()), captions_file, errors);

  // The photographs, each read and fitted once however many slides show it.
  std::vector<std::string> taken(std::begin(artwork_jpegs), std::end(artwork_jpegs));
  std::map<std::string, std::size_t> photo_of_source;
  std::vector<std::size_t> photo_of_block;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const CaptionBlock& block = blocks[b];
    auto known = photo_of_source.find(block.photo);
    if (known != photo_of_source.end()) {
      photo_of_block.push_back(known->second);
      continue;
    }
    photo_of_block.push_back(show.photos.size());
    RgbPicture fitted;
    std::string problem = block.photo.empty() ? "" : fitted_photograph(dir / block.photo, fitted);
    if (!problem.empty())
      errors.push_back({captions_file, block.line, slide_label(b) + ": \"" + block.photo + "\" " + problem});
    photo_of_source[block.photo] = show.photos.size();
    show.photos.push_back(std::move(fitted));
    show.photo_names.push_back(photo_name_for(block.photo, taken));
  }

  show.texts = ShowTexts{};
  show.texts.title = "A REPORT";
  show.texts.subtitle = "IN " + std::to_string(blocks.size()) + (blocks.size() == 1 ? " PICTURE" : " PICTURES");
  const fs::path show_file = dir / "show.txt";
  if (fs::exists(show_file)) {
    if (read_file(show_file, bytes))
      read_show_texts(std::string(bytes.begin(), bytes.end()), show_file.string(), show.texts, errors);
    else
      errors.push_back({show_file.string(), 0, "cannot be read"});
  }
  show.texts.intro_lines = {show.texts.subtitle};

  const fs::path intro_file = dir / "intro.jpg";
  show.has_intro = fs::exists(intro_file);
  if (show.has_intro) {
    std::string why;
    if (!read_file(intro_file, bytes))
      errors.push_back({intro_file.string(), 0, "cannot be read"});
    else if (!fit_photograph(bytes, SCREEN_WIDTH, SCREEN_HEIGHT, show.intro, why))
      errors.push_back({intro_file.string(), 0, "is " + why});
  }

  if (errors.size() != errors_before) {
    // In the order of the files as they were read, and of the lines in each.
    std::vector<std::string> files;
    auto rank = [&files](const SourceError& e) {
      auto at = std::find(files.begin(), files.end(), e.file);
      return at - files.begin();
    };
    for (auto e = errors.begin() + static_cast<std::ptrdiff_t>(errors_before); e != errors.end(); ++e)
      if (std::find(files.begin(), files.end(), e->file) == files.end()) files.push_back(e->file);
    std::stable_sort(errors.begin() + static_cast<std::ptrdiff_t>(errors_before), errors.end(),
                     [&rank](const SourceError& a, const SourceError& b) {
                       return rank(a) != rank(b) ? rank(a) < rank(b) : a.line < b.line;
                     });
    return false;
  }
  show.slides.assign(blocks.size(), SlideText{});
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    SlideText& slide = show.slides[b];
    slide.photo_path = "images/" + show.photo_names[photo_of_block[b]] + ".jpg";
    for (std::size_t i = 0; i < blocks[b].lines.size(); ++i)
      slide.caption_lines[i] = blocks[b].lines[i].empty() ? "" : filled_caption_line(blocks[b].lines[i]);
  }
  return true;
}

void write_own_show(const OwnShow& show, const std::string& show_dir) {
  const std::string table = slide_table_text(show.slides, SLIDE_TABLE_COMMENT);
  write_file(show_dir + "/" + SLIDE_TABLE_FILE, std::vector<std::uint8_t>(table.begin(), table.end()));
  const std::string images = show_dir + "/images";
  fs::create_directories(images);
  fs::create_directories(show_dir + "/musik");
  write_file(show_dir + "/musik/report.xm", make_module());
  make_artwork(images, show.texts, !show.has_intro);
  if (show.has_intro) write_jpeg(images + "/qovlogo.jpg", SCREEN_WIDTH, SCREEN_HEIGHT, show.intro.rgb, 92);
  for (std::size_t i = 0; i < show.photos.size(); ++i)
    write_jpeg(images + "/" + show.photo_names[i] + ".jpg", PHOTO_RECT.width, PHOTO_RECT.height, show.photos[i].rgb,
               90);
}
