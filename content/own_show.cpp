// Reading and checking an organiser's show folder, and writing its show.
// See own_show.h; the folder's format is described in the README.
#include "own_show.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include "canvas.h"
#include "layout/screen_layout.h"
#include "player/slide_table_file.h"

namespace fs = std::filesystem;

namespace {

// Compared with the count of code points in drawable_text and with the byte length in
// filled_caption_line; the two agree because only ASCII characters reach a caption's text.
constexpr std::size_t MAX_LINE = MAX_CAPTION_CHARS;  // characters of a caption line
constexpr std::size_t MAX_LINES = MAX_CAPTION_LINES;

// The comment at the top of the slides.txt the maker writes.
const char SLIDE_TABLE_COMMENT[] =
    "The slide table of this show, written by report-make from captions.txt:\n"
    "edit that file and make the show again rather than this one.\n"
    "Each slide is its photograph, then its five caption lines between bars,\n"
    "as they are drawn. The first slide is shown when the show starts.";
// Bounds on the stem that photo_name_for makes: a longer one loses leading words, a shorter one
// gets the prefix "photo_".
constexpr int MIN_NAME = 3, MAX_NAME = 18;

// The files of the show folder a photograph must not be called.
const char* const artwork_jpegs[] = {"interface", "credit", "qovlogo"};

// Wraps read_photo_file and drops its reason, so callers word their own message; it also reads
// captions.txt, show.txt and intro.jpg as plain bytes.
bool read_file(const fs::path& path, std::vector<std::uint8_t>& bytes) {
  std::string why;
  return read_photo_file(path.string(), bytes, why);
}

// --- characters ------------------------------------------------------------------

// The code points of a UTF-8 line; false when it is not UTF-8.
bool decode_utf8(const std::string& s, std::vector<char32_t>& out) {
  // Cleared first; on false it holds the code points decoded before the bad byte, which
  // drawable_text discards.
  out.clear();
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // Continuation bytes from the lead byte: 0xxxxxxx gives 0, 110xxxxx 1, 1110xxxx 2, 11110xxx 3;
    // a stray continuation byte or 0xF8 and above gives -1. For 0xC3, 0xC3 >> 5 is 6, so one byte
    // follows.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // Rejects a sequence cut short by the end of the line.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) return false;
    // Keeps the lead byte's payload bits: 0x3F >> 1 is 0x1F for two-byte forms, 0x0F for three,
    // 0x07 for four. For C3 A9 this gives 3, and the loop makes 3 << 6 | 0x29 = 0xE9.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      unsigned char t = static_cast<unsigned char>(s[i + k]);
      // Every following byte must have the form 10xxxxxx.
      if ((t >> 6) != 2) return false;
      cp = cp << 6 | (t & 0x3F);
    }
    // Refuses overlong forms (C0 80 decodes to 0, below 0x80 for one extra byte), values past
    // U+10FFFF and the UTF-16 surrogate range.
    const char32_t least[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

// The inverse of decode_utf8 for one code point, used only to quote an undrawable character in a
// message; its input always comes from decode_utf8, so it stays within U+10FFFF.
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

// The characters a caption may hold: the ones the player takes in a slide
// table (capitals, digits, the space, the font's punctuation and the colon).
bool drawable(char32_t c) { return c < 0x80 && caption_character(static_cast<char>(c)); }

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
  // These entries are looked up before the two tables, so a code point that also falls inside a
  // table's range gets the text given here.
  for (const auto& o : others)
    if (o.first == c) return o.second;
  // The table is indexed from U+00C0; '?' means no single letter, and the search falls through to
  // "".
  if (c >= 0xC0 && c <= 0xFF && latin1[c - 0xC0] != '?') return std::string(1, latin1[c - 0xC0]);
  if (c >= 0x100 && c <= 0x17F && extended[c - 0x100] != '?') return std::string(1, extended[c - 0x100]);
  // An empty answer makes drawable_text give the font's general list of characters instead.
  return "";
}

// At least four hex digits: 0x2014 gives "U+2014", 0x1F600 gives "U+1F600".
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
  // A line that is not UTF-8 gets one error and empty text, so no per-character errors follow for
  // it.
  if (!decode_utf8(raw, cps)) {
    errors.push_back({file, line, what + " is not UTF-8 text"});
    return "";
  }
  auto outer = [](char32_t c) { return c == ' ' || c == '\t'; };
  while (!cps.empty() && outer(cps.back())) cps.pop_back();
  // Only space and tab count as outer, so a no-break space at either end stays and is reported as
  // undrawable.
  std::size_t start = 0;
  while (start < cps.size() && outer(cps[start])) ++start;
  cps.erase(cps.begin(), cps.begin() + static_cast<long>(start));

  // Reported, but the line is not shortened here; the full text is still returned.
  if (cps.size() > MAX_LINE)
    errors.push_back(
        {file, line, what + " has " + std::to_string(cps.size()) + " characters, at most " + std::to_string(MAX_LINE)});
  std::string text;
  std::vector<char32_t> reported;
  for (char32_t c : cps) {
    // Only ASCII lower case is raised; a letter such as U+00E9 goes on to plain_for.
    if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
    if (drawable(c)) {
      text += static_cast<char>(c);
      continue;
    }
    // Each undrawable character is reported once per line however often it appears, and it is left
    // out of the text.
    if (std::find(reported.begin(), reported.end(), c) != reported.end()) continue;
    reported.push_back(c);
    // Control characters and DEL are shown by code point alone, since quoting them prints nothing
    // visible; an inner tab reads "U+0009".
    std::string shown = c < 0x20 || c == 0x7F ? code_point_name(c) : "\"" + utf8(c) + "\" (" + code_point_name(c) + ")";
    std::string plain = plain_for(c);
    std::string advice = plain.empty() ? "the font has letters, digits, the space and ' ( ) * + , - . / :"
                                       : "write \"" + plain + "\" instead";
    errors.push_back({file, line, "the font cannot draw " + shown + "; " + advice});
  }
  return text;
}

// A warning for a caption line with a colon, which the font draws as a gap:
// what the line will look like, and the full stop to write for a time.
void note_colons(const std::string& text, const std::string& file, int line, std::vector<SourceError>& problems) {
  // Worked cases: "10:30" shows as "10 30", every colon sits between digits, so it advises
  // "10.30"; in "NOTE: X" the colon follows 'E', so the general advice is given. The entry is a
  // warning.
  if (text.find(':') == std::string::npos) return;
  std::string shown = text, written = text;
  bool times = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != ':') continue;
    shown[i] = ' ';
    written[i] = '.';
    auto digit = [&text](std::size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    // Stays true only if every colon in the line sits between two digits.
    times = times && i > 0 && digit(i - 1) && digit(i + 1);
  }
  std::string message = "the font has no colon: \"" + text + "\" shows as \"" + shown + "\"";
  message += times ? "; write \"" + written + "\" for a dot" : "; write a full stop or a comma for a mark";
  problems.push_back({file, line, message, true});
}

// --- lines of a text file -----------------------------------------------------------

// The lines of a UTF-8 text file, byte-order mark and line ends removed.
std::vector<std::string> text_lines(const std::string& text) {
  std::vector<std::string> lines;
  // Skipping the mark does not change numbering: callers number lines by index plus one.
  std::size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    // A final newline adds no empty line, since the loop stops at pos == size; "a\r\nb\n" gives
    // {"a", "b"} and an empty text gives none.
    pos = end + 1;
  }
  return lines;
}

// True for an empty line too.
bool blank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

std::string trimmed(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  // Strips only spaces and tabs from both ends.
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// Reads and fits the photograph at `path`; what is wrong with it, or "".
std::string fitted_photograph(const fs::path& path, RgbPicture& fitted) {
  std::vector<std::uint8_t> bytes;
  std::error_code error;
  // fs::status follows links, so a link to a photograph is read as the photograph.
  const fs::file_status status = fs::status(path, error);
  if (!fs::exists(status)) return "is not in the folder";
  if (fs::is_directory(status)) return "is a folder, not a photograph";
  std::string why;
  if (!read_photo_file(path.string(), bytes, why)) return "cannot be read: " + why;
  // Each answer completes a sentence begun with the photograph's quoted name in make_show_files.
  return fit_photograph(bytes, PHOTO_RECT.width, PHOTO_RECT.height, fitted, why) ? "" : "is " + why;
}

// Counted from one, as the organiser sees the slides.
std::string slide_label(std::size_t block) { return "slide " + std::to_string(block + 1); }

}  // namespace

std::string error_text(const SourceError& e) {
  return e.file + (e.line > 0 ? ":" + std::to_string(e.line) : "") + ": " + (e.warning ? "warning: " : "") + e.message;
}

void sort_problems(std::vector<SourceError>& problems, std::size_t first) {
  std::vector<std::string> files;
  for (std::size_t i = first; i < problems.size(); ++i)
    if (std::find(files.begin(), files.end(), problems[i].file) == files.end()) files.push_back(problems[i].file);
  auto rank = [&files](const SourceError& e) { return std::find(files.begin(), files.end(), e.file) - files.begin(); };
  std::stable_sort(problems.begin() + static_cast<std::ptrdiff_t>(first), problems.end(),
                   [&rank](const SourceError& a, const SourceError& b) {
                     return rank(a) != rank(b) ? rank(a) < rank(b) : a.line < b.line;
                   });
}

std::vector<CaptionBlock> read_captions(const std::string& text, const std::string& file,
                                        std::vector<SourceError>& errors) {
  std::vector<CaptionBlock> blocks;
  const std::vector<std::string> lines = text_lines(text);
  // Held back until a caption line follows, so blank lines right after a photograph line and at
  // the end of a block never become caption lines.
  int blanks = 0;  // blank lines seen since the last caption line of the block
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    const int number = static_cast<int>(i) + 1;
    // A '#' counts only in the first column; one after leading spaces is a caption line and is
    // reported as undrawable.
    if (!l.empty() && l[0] == '#') {
      // Inside the blocks a hashtag written as a caption would vanish unseen.
      if (!blocks.empty())
        errors.push_back({file, number,
                          "\"" + trimmed(l) + "\" starts with # and is a comment: it is not shown (the font has no #)",
                          true});
      continue;
    }
    if (!l.empty() && l[0] == '[') {
      std::string head = trimmed(l);
      // With no closing bracket a ']' is appended, so "[beach.jpg" still names "beach.jpg"; a lone
      // "[" becomes "[]" and is also reported as naming no photograph.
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
      // Blank lines before the first photograph line are allowed.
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
    // The text is kept even when it had errors, so later lines keep their places in the block.
    b.lines.push_back(drawable_text(l, file, number, "caption line", errors));
    note_colons(b.lines.back(), file, number, errors);
    // Equal to one past the limit, so a block is reported once, at its first line too many, while
    // the extra lines are still kept.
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
  // Blocks are returned whatever the errors; the caller decides whether to go on.
  return blocks;
}

void read_show_texts(const std::string& text, const std::string& file, ShowTexts& texts,
                     std::vector<SourceError>& errors) {
  bool seen_title = false, seen_subtitle = false;
  const std::vector<std::string> lines = text_lines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    const int number = static_cast<int>(i) + 1;
    // As in captions.txt, '#' marks a comment only in the first column.
    if ((!l.empty() && l[0] == '#') || blank(l)) continue;
    std::size_t colon = l.find(':');
    // Split at the first colon, so a value may itself hold colons; only the key is trimmed here,
    // since drawable_text trims the value. A line with no colon has key "" and is reported.
    std::string key = colon == std::string::npos ? "" : trimmed(l.substr(0, colon));
    std::string value = colon == std::string::npos ? "" : l.substr(colon + 1);
    if (key == "title" || key == "subtitle") {
      bool& seen = key == "title" ? seen_title : seen_subtitle;
      // A second title or subtitle is reported, yet it still replaces the first.
      if (seen) errors.push_back({file, number, key + " is given twice"});
      seen = true;
      (key == "title" ? texts.title : texts.subtitle) = drawable_text(value, file, number, key, errors);
    } else if (key == "credit") {
      // The separator needs its spaces: "ROLE/NAME" is rejected.
      std::size_t slash = value.find(" / ");
      if (slash == std::string::npos) {
        errors.push_back({file, number, "a credit is written \"credit: ROLE / NAME\""});
        continue;
      }
      Credit c{drawable_text(value.substr(0, slash), file, number, "credit role", errors),
               drawable_text(value.substr(slash + 3), file, number, "credit name", errors)};
      // Checked before each push, so every credit past the limit is reported, and each is still
      // kept.
      if (texts.credits.size() == MAX_CREDITS)
        errors.push_back({file, number, "more than " + std::to_string(MAX_CREDITS) + " credits"});
      texts.credits.push_back(c);
    } else {
      errors.push_back({file, number, "expected \"title:\", \"subtitle:\" or \"credit:\""});
    }
  }
}

// Centres a line with spaces, the odd one on the right: a pad of 7 puts 3 spaces before and 4
// after. A line already at or over the width comes back unchanged.
std::string filled_caption_line(const std::string& line) {
  if (line.size() >= MAX_LINE) return line;
  std::size_t pad = MAX_LINE - line.size();
  return std::string(pad / 2, ' ') + line + std::string(pad - pad / 2, ' ');
}

std::string photo_name_for(const std::string& source, std::vector<std::string>& taken) {
  std::string stem = fs::path(source).stem().string();
  std::string name;
  for (char ch : stem) {
    // ASCII letters and digits are kept, lowered; every run of other bytes, including those of
    // non-ASCII characters, becomes one '_', never a leading one. "IMG 2024-06.JPG" gives
    // "img_2024_06".
    char c = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
    bool kept = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (kept)
      name += c;
    else if (!name.empty() && name.back() != '_')
      name += '_';
  }
  // Also drops underscores left at the end by the cut, so no name ends in one.
  auto shorten = [](std::string s, std::size_t n) {
    if (s.size() > n) s.resize(n);
    while (!s.empty() && s.back() == '_') s.pop_back();
    return s;
  };
  while (!name.empty() && name.back() == '_') name.pop_back();
  // A long name loses its leading words, which in a camera's names are the
  // ones all photographs share ("img_20240612_153012" becomes "20240612_153012").
  for (std::size_t cut; name.size() > MAX_NAME && (cut = name.find('_')) != std::string::npos;) name.erase(0, cut + 1);
  // A name still too long with no '_' left keeps its last MAX_NAME characters.
  if (name.size() > MAX_NAME) name.erase(0, name.size() - MAX_NAME);
  // "a.jpg" gives "photo_a"; a stem with nothing kept gives "photo_", which shorten turns into
  // "photo".
  if (name.size() < MIN_NAME) name = shorten("photo_" + name, MAX_NAME);
  std::string candidate = name;
  // Repeats get "_2", "_3" and so on, the stem cut so the whole stays within MAX_NAME: a second
  // "beach" becomes "beach_2". Since `taken` starts with the artwork names, "credit.jpg" becomes
  // "credit_2".
  for (int n = 2; std::find(taken.begin(), taken.end(), candidate) != taken.end(); ++n) {
    std::string tail = "_" + std::to_string(n);
    candidate = shorten(name, MAX_NAME - tail.size()) + tail;
  }
  // Recorded so that later calls with the same list see it as taken.
  taken.push_back(candidate);
  return candidate;
}

bool read_show_source(const std::string& folder, OwnShow& show, std::vector<SourceError>& problems) {
  const fs::path dir(folder);
  const std::string captions_file = (dir / "captions.txt").string();
  std::vector<std::uint8_t> bytes;
  // The only hard failure; every other problem goes to `problems` and the function still returns
  // true.
  if (!read_file(captions_file, bytes)) {
    problems.push_back({captions_file, 0,
                        "cannot be read: a show's folder holds captions.txt beside the photographs "
                        "(report-make --init writes one to start from)"});
    return false;
  }
  // Reset only after captions.txt was read, so a false return leaves `show` as it was.
  show = OwnShow{};
  show.blocks = read_captions(std::string(bytes.begin(), bytes.end()), captions_file, problems);

  // Each photograph is fitted once however many slides show it.
  std::map<std::string, std::size_t> photo_of_source;
  for (const CaptionBlock& block : show.blocks) {
    // A repeated photograph finds its earlier index: blocks [a], [b], [a] give sources {a, b} and
    // photo_of_block {0, 1, 0}.
    auto known = photo_of_source.emplace(block.photo, show.photo_sources.size());
    if (known.second) show.photo_sources.push_back(block.photo);
    show.photo_of_block.push_back(known.first->second);
  }
  // The artwork's file names are taken first, so no photograph overwrites them in images/.
  std::vector<std::string> taken(std::begin(artwork_jpegs), std::end(artwork_jpegs));
  for (const std::string& source : show.photo_sources) show.photo_names.push_back(photo_name_for(source, taken));

  const std::size_t count = show.blocks.size();
  show.texts.title = "A REPORT";
  // A default that show.txt may replace; it counts slides, not distinct photographs: one slide
  // gives "IN 1 PICTURE", twelve "IN 12 PICTURES".
  show.texts.subtitle = "IN " + std::to_string(count) + (count == 1 ? " PICTURE" : " PICTURES");
  const fs::path show_file = dir / "show.txt";
  // show.txt is optional; without it the defaults stand and nothing is reported.
  if (fs::exists(show_file)) {
    if (read_file(show_file, bytes))
      read_show_texts(std::string(bytes.begin(), bytes.end()), show_file.string(), show.texts, problems);
    else
      problems.push_back({show_file.string(), 0, "cannot be read"});
  }
  // Set after show.txt is read, so its subtitle is the one used.
  show.texts.intro_lines = {show.texts.subtitle};
  // Only the file's presence is noted here; make_intro reads and fits it.
  show.has_intro = fs::exists(dir / "intro.jpg");
  return true;
}

namespace {

// The pieces of work of make_show_files, the longest first so that the
// threads end close together.
struct MakeWork {
  // The members are references into the caller's objects, so a MakeWork lives only within one
  // make_show_files call.
  const std::string& folder;
  OwnShow& show;
  const std::string& show_dir;
  const MakeWatch& watch;
  std::vector<std::string> photo_problems;  // for each photograph, "" when it fitted
  std::string intro_problem;
  std::string failure;  // a file that could not be written
  std::size_t fitted = 0;
  std::mutex lock;

  // Pieces 0 to 2 are the intro, the artwork and the music; piece 3 + k fits photograph k.
  std::size_t pieces() const { return 3 + show.photo_sources.size(); }

  // An exception ends only its own piece; the first message is kept under the lock and the other
  // pieces still run.
  void do_piece(std::size_t piece) {
    try {
      if (piece == 0) {
        make_intro();
      } else if (piece == 1) {
        make_artwork(show_dir + "/images", show.texts, false);
      } else if (piece == 2) {
        write_file(show_dir + "/musik/report.xm", make_module());
      } else {
        fit(piece - 3);
      }
    } catch (const std::exception& e) {
      std::lock_guard<std::mutex> hold(lock);
      if (failure.empty()) failure = e.what();
    }
  }

  // Only this piece writes intro_problem and show.intro, so it needs no lock. Without intro.jpg a
  // picture is drawn from the texts; with it, the photograph is fitted to the whole screen.
  void make_intro() {
    if (!show.has_intro) {
      make_intro_picture(show_dir + "/images", show.texts);
      return;
    }
    std::vector<std::uint8_t> bytes;
    std::string why;
    const fs::path file = fs::path(folder) / "intro.jpg";
    if (!read_file(file, bytes))
      intro_problem = "cannot be read";
    else if (!fit_photograph(bytes, SCREEN_WIDTH, SCREEN_HEIGHT, show.intro, why))
      intro_problem = "is " + why;
    else
      write_jpeg(show_dir + "/images/qovlogo.jpg", SCREEN_WIDTH, SCREEN_HEIGHT, show.intro.rgb, 92);
  }

  // Each photograph index belongs to exactly one piece, so its problem and picture are written
  // without the lock; only the shared counter and the callback are locked, so the callback is
  // called one at a time with counts rising by one.
  void fit(std::size_t photo) {
    const std::string& source = show.photo_sources[photo];
    // An empty source is skipped, as read_captions has reported it, but it still counts as fitted.
    if (!source.empty()) photo_problems[photo] = fitted_photograph(fs::path(folder) / source, show.photos[photo]);
    if (!source.empty() && photo_problems[photo].empty())
      write_jpeg(show_dir + "/images/" + show.photo_names[photo] + ".jpg", PHOTO_RECT.width, PHOTO_RECT.height,
                 show.photos[photo].rgb, 90);
    std::lock_guard<std::mutex> hold(lock);
    ++fitted;
    if (watch.fitted) watch.fitted(fitted, show.photo_sources.size());
  }
};

}  // namespace

bool make_show_files(const std::string& folder, OwnShow& show, const std::string& show_dir,
                     std::vector<SourceError>& problems, const MakeWatch& watch, std::string& failure) {
  std::error_code error;
  // The folders exist before any piece writes into them.
  fs::create_directories(fs::path(show_dir) / "images", error);
  if (!error) fs::create_directories(fs::path(show_dir) / "musik", error);
  if (error) {
    failure = show_dir + ": " + error.message();
    return false;
  }
  MakeWork work{folder, show, show_dir, watch, {}, "", "", 0, {}};
  // Sized before the threads start, so that no thread ever resizes them.
  work.photo_problems.assign(show.photo_sources.size(), "");
  show.photos.assign(show.photo_sources.size(), RgbPicture{});

  std::atomic<std::size_t> next{0};
  std::atomic<bool> stopped{false};
  auto worker = [&] {
    // next++ hands each piece index to exactly one thread. A stop is polled before each piece;
    // pieces already running finish.
    for (std::size_t piece; !stopped && (piece = next++) < work.pieces();) {
      if (watch.stopped && watch.stopped()) {
        stopped = true;
        break;
      }
      work.do_piece(piece);
    }
  };
  // Two threads for each processor: a machine busy with other programs gives
  // each thread its share, and an idle one loses nothing by it.
  unsigned threads = watch.threads != 0 ? watch.threads : std::max(1u, 2 * std::thread::hardware_concurrency());
  std::vector<std::thread> helpers;
  // threads - 1 helpers plus the calling thread; with no count known, std::max gives 1 and only
  // the calling thread works.
  for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(worker);
  worker();
  // Joined before any result is read.
  for (std::thread& helper : helpers) helper.join();
  // Asked once more, so a stop that came after the last piece still returns false, with `failure`
  // left untouched.
  if (stopped || (watch.stopped && watch.stopped())) return false;

  // The problems of the photographs, each at the first block that shows it.
  const std::string captions_file = (fs::path(folder) / "captions.txt").string();
  for (std::size_t b = 0; b < show.blocks.size(); ++b) {
    const std::size_t photo = show.photo_of_block[b];
    std::string& problem = work.photo_problems[photo];
    // Each photograph's problem is reported at the first slide showing it, then cleared so later
    // slides do not repeat it.
    if (problem.empty()) continue;
    problems.push_back(
        {captions_file, show.blocks[b].line, slide_label(b) + ": \"" + show.photo_sources[photo] + "\" " + problem});
    problem.clear();
  }
  if (!work.intro_problem.empty())
    problems.push_back({(fs::path(folder) / "intro.jpg").string(), 0, work.intro_problem});
  // Only an exception makes the result false; problems with photographs do not.
  failure = work.failure;
  return failure.empty();
}

std::vector<SlideText> show_slides(const OwnShow& show) {
  // One slide per block, each pointing at its photograph through photo_of_block.
  std::vector<SlideText> slides(show.blocks.size());
  for (std::size_t b = 0; b < show.blocks.size(); ++b) {
    SlideText& slide = slides[b];
    slide.photo_path = "images/" + show.photo_names[show.photo_of_block[b]] + ".jpg";
    slide.line = show.blocks[b].line;
    const std::vector<std::string>& lines = show.blocks[b].lines;
    // Lines past MAX_LINES are dropped; empty lines stay "" instead of being filled with spaces.
    for (std::size_t i = 0; i < lines.size() && i < MAX_LINES; ++i)
      slide.caption_lines[i] = lines[i].empty() ? "" : filled_caption_line(lines[i]);
  }
  return slides;
}

void write_slide_table(const OwnShow& show, const std::string& show_dir) {
  const std::string table = slide_table_text(show_slides(show), SLIDE_TABLE_COMMENT);
  // Read back with the player's own reader: a table the player would refuse
  // is never written.
  std::vector<SlideText> read;
  std::vector<SlideTableProblem> problems;
  // The file is written only after this check passes; otherwise a runtime_error names the first
  // problem's line.
  read_slide_table_text(reinterpret_cast<const unsigned char*>(table.data()), table.size(), read, problems);
  if (!problems.empty())
    throw std::runtime_error("the slide table made would not play, at its line " + std::to_string(problems[0].line) +
                             ": " + problems[0].message);
  write_file(show_dir + "/" + SLIDE_TABLE_FILE, std::vector<std::uint8_t>(table.begin(), table.end()));
}
