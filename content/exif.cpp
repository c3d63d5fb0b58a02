// EXIF facts of a photograph: finding the TIFF structure in each file format
// and reading the orientation and the date taken from it. See exif.h.
#include "exif.h"

#include <libheif/heif.h>

#include <cstring>

namespace {

// TIFF tags and types used here.
constexpr unsigned TAG_ORIENTATION = 0x0112, TAG_DATE_TIME = 0x0132, TAG_EXIF_IFD = 0x8769,
                   TAG_DATE_TIME_ORIGINAL = 0x9003;
constexpr unsigned TYPE_ASCII = 2, TYPE_SHORT = 3, TYPE_LONG = 4;
// Entries looked at in one IFD: a camera writes a few dozen.
constexpr unsigned MAX_ENTRIES = 1000;

bool starts_with(const std::vector<std::uint8_t>& bytes, std::size_t at, const char* magic, std::size_t n) {
  return bytes.size() >= at + n && std::memcmp(bytes.data() + at, magic, n) == 0;
}

std::uint32_t big_endian(const std::uint8_t* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
  return v;
}

std::uint32_t little_endian(const std::uint8_t* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

// A TIFF structure read with bounds: every read past its end gives 0.
struct Tiff {
  const std::uint8_t* bytes;
  std::size_t size;
  bool little;

  std::uint32_t value(std::size_t at, int n) const {
    if (at > size || size - at < static_cast<std::size_t>(n)) return 0;
    return little ? little_endian(bytes + at, n) : big_endian(bytes + at, n);
  }
  std::uint32_t u16(std::size_t at) const { return value(at, 2); }
  std::uint32_t u32(std::size_t at) const { return value(at, 4); }
};

// "YYYY:MM:DD HH:MM:SS" when the 19 characters at `text` have that form and
// name a real moment (cameras without a clock write zeros or spaces).
std::string date_text(const std::uint8_t* text) {
  static const char form[] = "dddd:dd:dd dd:dd:dd";
  std::string date(reinterpret_cast<const char*>(text), 19);
  for (std::size_t i = 0; i < date.size(); ++i) {
    bool digit = date[i] >= '0' && date[i] <= '9';
    if (form[i] == 'd' ? !digit : date[i] != form[i]) return "";
  }
  return date.compare(0, 4, "0000") == 0 ? "" : date;
}

// The date of an ASCII entry at `entry`, or "".
std::string date_entry(const Tiff& t, std::size_t entry) {
  if (t.u16(entry + 2) != TYPE_ASCII || t.u32(entry + 4) < 19) return "";
  // Values of more than four bytes stand at an offset from the header.
  std::size_t at = t.u32(entry + 8);
  if (at > t.size || t.size - at < 19) return "";
  return date_text(t.bytes + at);
}

struct IfdFacts {
  int orientation = 0;
  std::string date_time, date_time_original;
  std::uint32_t exif_ifd = 0;
};

IfdFacts read_ifd(const Tiff& t, std::uint32_t offset) {
  IfdFacts facts;
  if (offset < 8 || offset >= t.size) return facts;
  unsigned entries = t.u16(offset);
  if (entries > MAX_ENTRIES) return facts;
  for (unsigned e = 0; e < entries; ++e) {
    std::size_t entry = offset + 2 + 12 * std::size_t{e};
    if (entry + 12 > t.size) break;
    switch (t.u16(entry)) {
      case TAG_ORIENTATION:
        if (t.u16(entry + 2) == TYPE_SHORT) {
          unsigned v = t.u16(entry + 8);
          facts.orientation = v >= 1 && v <= 8 ? static_cast<int>(v) : 0;
        }
        break;
      case TAG_EXIF_IFD:
        if (t.u16(entry + 2) == TYPE_LONG) facts.exif_ifd = t.u32(entry + 8);
        break;
      case TAG_DATE_TIME:
        facts.date_time = date_entry(t, entry);
        break;
      case TAG_DATE_TIME_ORIGINAL:
        facts.date_time_original = date_entry(t, entry);
        break;
      default:
        break;
    }
  }
  return facts;
}

std::vector<std::uint8_t> jpeg_exif(const std::vector<std::uint8_t>& b) {
  std::size_t pos = 2;
  // Markers up to the first scan; each segment carries its own length.
  while (pos + 4 <= b.size() && b[pos] == 0xFF) {
    std::uint8_t marker = b[pos + 1];
    if (marker == 0xDA || marker == 0xD9) break;
    std::size_t length = big_endian(&b[pos + 2], 2);
    if (length < 2 || pos + 2 + length > b.size()) break;
    if (marker == 0xE1 && length - 2 >= 6 && starts_with(b, pos + 4, "Exif\0\0", 6))
      return {b.begin() + static_cast<std::ptrdiff_t>(pos + 10),
              b.begin() + static_cast<std::ptrdiff_t>(pos + 2 + length)};
    pos += 2 + length;
  }
  return {};
}

std::vector<std::uint8_t> png_exif(const std::vector<std::uint8_t>& b) {
  std::size_t pos = 8;
  while (pos + 12 <= b.size()) {
    std::size_t length = big_endian(&b[pos], 4);
    if (length > b.size() - pos - 12) break;
    if (starts_with(b, pos + 4, "eXIf", 4))
      return {b.begin() + static_cast<std::ptrdiff_t>(pos + 8),
              b.begin() + static_cast<std::ptrdiff_t>(pos + 8 + length)};
    if (starts_with(b, pos + 4, "IDAT", 4) || starts_with(b, pos + 4, "IEND", 4)) break;
    pos += 12 + length;
  }
  return {};
}

std::vector<std::uint8_t> webp_exif(const std::vector<std::uint8_t>& b) {
  std::size_t pos = 12;
  while (pos + 8 <= b.size()) {
    std::size_t length = little_endian(&b[pos + 4], 4);
    if (length > b.size() - pos - 8) break;
    if (starts_with(b, pos, "EXIF", 4)) {
      std::size_t start = pos + 8;
      // Some writers keep the "Exif\0\0" of a JPEG's segment before the TIFF header.
      if (length >= 6 && starts_with(b, start, "Exif\0\0", 6)) start += 6;
      return {b.begin() + static_cast<std::ptrdiff_t>(start),
              b.begin() + static_cast<std::ptrdiff_t>(pos + 8 + length)};
    }
    pos += 8 + length + (length & 1);  // chunks are padded to an even length
  }
  return {};
}

std::vector<std::uint8_t> heif_exif(const std::vector<std::uint8_t>& b) {
  std::vector<std::uint8_t> tiff;
  heif_context* context = heif_context_alloc();
  heif_image_handle* handle = nullptr;
  heif_item_id id = 0;
  if (heif_context_read_from_memory_without_copy(context, b.data(), b.size(), nullptr).code == heif_error_Ok &&
      heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok &&
      heif_image_handle_get_list_of_metadata_block_IDs(handle, "Exif", &id, 1) == 1) {
    std::vector<std::uint8_t> block(heif_image_handle_get_metadata_size(handle, id));
    // The block begins with the offset of the TIFF header after its first four bytes.
    if (block.size() > 4 && heif_image_handle_get_metadata(handle, id, block.data()).code == heif_error_Ok) {
      std::size_t skip = big_endian(block.data(), 4);
      if (skip < block.size() - 4) tiff.assign(block.begin() + 4 + static_cast<std::ptrdiff_t>(skip), block.end());
    }
  }
  if (handle != nullptr) heif_image_handle_release(handle);
  heif_context_free(context);
  return tiff;
}

}  // namespace

bool is_heif(const std::vector<std::uint8_t>& file) {
  static const char* const brands[] = {"heic", "heix", "heim", "heis", "hevc", "hevx",
                                       "hevm", "hevs", "mif1", "msf1", "avif", "avis"};
  if (!starts_with(file, 4, "ftyp", 4)) return false;
  for (const char* brand : brands)
    if (starts_with(file, 8, brand, 4)) return true;
  return false;
}

bool is_webp(const std::vector<std::uint8_t>& file) {
  return starts_with(file, 0, "RIFF", 4) && starts_with(file, 8, "WEBP", 4);
}

ExifFacts read_exif(const std::uint8_t* tiff, std::size_t size) {
  ExifFacts facts;
  if (size < 8) return facts;
  const bool little = tiff[0] == 'I' && tiff[1] == 'I';
  if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return facts;
  const Tiff t{tiff, size, little};
  const IfdFacts main = read_ifd(t, t.u32(4));
  if (main.orientation != 0) facts.orientation = main.orientation;
  std::string original;
  if (main.exif_ifd != 0) original = read_ifd(t, main.exif_ifd).date_time_original;
  facts.date_taken = !original.empty() ? original : main.date_time;
  return facts;
}

std::vector<std::uint8_t> exif_of_file(const std::vector<std::uint8_t>& file) {
  if (starts_with(file, 0, "\xFF\xD8", 2)) return jpeg_exif(file);
  if (starts_with(file, 0, "\x89PNG\r\n\x1a\n", 8)) return png_exif(file);
  if (is_webp(file)) return webp_exif(file);
  if (is_heif(file)) return heif_exif(file);
  return {};
}

ExifFacts photo_exif(const std::vector<std::uint8_t>& file) {
  const std::vector<std::uint8_t> tiff = exif_of_file(file);
  return read_exif(tiff.data(), tiff.size());
}
