#include "config/text_lines.h"

#include <cstring>
#include <string_view>

#include "platform/text.h"

namespace {

constexpr size_t READ_CHUNK = 65536;
constexpr std::string_view REPLACEMENT_CHARACTER = "\xEF\xBF\xBD";

bool IsAscii(std::string_view bytes) {
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Puts the file's bytes up to and including the next LF (or to the end) into
// raw. False when the file had no byte left.
bool ReadPhysicalLine(TextLineSource& source, std::string& raw) {
  raw.clear();
  for (;;) {
    if (source.readPos == source.readEnd) {
      source.readPos = 0;
      source.readEnd = std::fread(source.readBuffer.data(), 1, source.readBuffer.size(), source.file);
      if (source.readEnd == 0) return !raw.empty();
    }
    const char* begin = source.readBuffer.data() + source.readPos;
    size_t available = source.readEnd - source.readPos;
    const void* lineFeed = std::memchr(begin, '\n', available);
    size_t take = lineFeed != nullptr ? static_cast<size_t>(static_cast<const char*>(lineFeed) - begin) + 1
                                      : available;
    raw.append(begin, take);
    source.readPos += take;
    if (lineFeed != nullptr) return true;
  }
}

bool IsCp932LeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

bool IsCp932TrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// Converts a CP932 line one character at a time, so that each byte of the
// UTF-8 text knows how many file bytes lie behind it (the first byte of a
// character carries them all).
void ConvertCp932Line(std::string_view raw, std::string& text, std::vector<uint8_t>& rawLengths) {
  text.clear();
  rawLengths.clear();
  size_t n = 0;
  while (n < raw.size()) {
    unsigned char c = static_cast<unsigned char>(raw[n]);
    std::string converted;
    size_t length = 1;
    if (c < 0x80) {
      converted.assign(1, raw[n]);
    } else {
      if (IsCp932LeadByte(c) && n + 1 < raw.size() && IsCp932TrailByte(static_cast<unsigned char>(raw[n + 1]))) {
        converted = platform::Cp932ToUtf8(raw.substr(n, 2));
        // A pair the code page does not hold: its first byte stands alone.
        length = converted.starts_with(REPLACEMENT_CHARACTER) ? 1 : 2;
      }
      if (length == 1) converted = platform::Cp932ToUtf8(raw.substr(n, 1));
    }
    text += converted;
    rawLengths.push_back(static_cast<uint8_t>(length));
    rawLengths.insert(rawLengths.end(), converted.size() - 1, 0);
    n += length;
  }
}

// Reads the next physical line into source.line, converted as the file's
// encoding says. False at the end of the file.
bool LoadNextLine(TextLineSource& source) {
  std::string raw;
  if (!ReadPhysicalLine(source, raw)) return false;
  source.strippedCr = 0;
  if (raw.size() >= 2 && raw[raw.size() - 2] == '\r' && raw.back() == '\n') {
    raw.erase(raw.size() - 2, 1);
    source.strippedCr = 1;
  }
  if (source.encoding == TextEncoding::Undecided && !IsAscii(raw)) {
    source.encoding = platform::IsValidUtf8(raw) ? TextEncoding::Utf8 : TextEncoding::Cp932;
  }
  source.linePos = 0;
  if (source.encoding == TextEncoding::Cp932) {
    ConvertCp932Line(raw, source.line, source.rawLengths);
  } else {
    source.line = std::move(raw);
    source.rawLengths.clear();
  }
  return true;
}

}  // namespace

void StartTextLines(TextLineSource& source, FILE* file) {
  source = TextLineSource{};
  source.file = file;
  source.readBuffer.resize(READ_CHUNK);
}

int32_t ReadTextLine(TextLineSource& source, char* out, int32_t maxBytes) {
  out[0] = '\0';
  if (source.file == nullptr || maxBytes <= 0) return 0;
  if (source.linePos >= source.line.size() && !LoadNextLine(source)) return 0;

  std::string_view rest = std::string_view(source.line).substr(source.linePos);
  std::string_view piece = platform::CutUtf8(rest, static_cast<size_t>(maxBytes));
  if (piece.empty()) piece = rest.substr(0, 1);  // a limit below one character
  std::memcpy(out, piece.data(), piece.size());
  out[piece.size()] = '\0';

  size_t taken = piece.size();
  if (!source.rawLengths.empty()) {
    taken = 0;
    for (size_t n = 0; n < piece.size(); ++n) taken += source.rawLengths[source.linePos + n];
  }
  source.linePos += piece.size();
  if (source.linePos == source.line.size()) taken += static_cast<size_t>(source.strippedCr);
  return static_cast<int32_t>(taken);
}
