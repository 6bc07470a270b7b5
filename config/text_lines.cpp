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

// File bytes of each CP932 character of raw, by the byte syntax: a lead
// byte with a trail byte is one character, any other byte one of its own.
std::vector<uint8_t> Cp932CharacterLengths(std::string_view raw) {
  std::vector<uint8_t> lengths;
  for (size_t n = 0; n < raw.size();) {
    bool pair = IsCp932LeadByte(static_cast<unsigned char>(raw[n])) && n + 1 < raw.size() &&
                IsCp932TrailByte(static_cast<unsigned char>(raw[n + 1]));
    lengths.push_back(pair ? 2 : 1);
    n += pair ? 2 : 1;
  }
  return lengths;
}

bool IsUtf8CharacterStart(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// Converts a CP932 line so that each byte of the UTF-8 text knows how many
// file bytes lie behind it (the first byte of a character carries them all).
void ConvertCp932Line(std::string_view raw, std::string& text, std::vector<uint8_t>& rawLengths) {
  std::vector<uint8_t> lengths = Cp932CharacterLengths(raw);
  text = platform::Cp932ToUtf8(raw);
  rawLengths.clear();
  size_t characters = 0;
  for (char c : text) characters += IsUtf8CharacterStart(c) ? 1 : 0;
  if (characters == lengths.size()) {
    // One UTF-8 character per CP932 character: they pair up in order.
    size_t next = 0;
    for (char c : text) rawLengths.push_back(IsUtf8CharacterStart(c) ? lengths[next++] : 0);
    return;
  }
  // A pair the code page does not hold came out as two characters: convert
  // one character at a time, such a pair as two bytes of their own.
  text.clear();
  auto append = [&](std::string_view bytes) {
    std::string converted = platform::Cp932ToUtf8(bytes);
    text += converted;
    rawLengths.push_back(static_cast<uint8_t>(bytes.size()));
    rawLengths.insert(rawLengths.end(), converted.size() - 1, 0);
  };
  size_t n = 0;
  for (uint8_t length : lengths) {
    std::string_view character = raw.substr(n, length);
    if (length == 2 && platform::Cp932ToUtf8(character).starts_with(REPLACEMENT_CHARACTER)) {
      append(character.substr(0, 1));
      append(character.substr(1, 1));
    } else {
      append(character);
    }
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

size_t PendingTextLineBytes(TextLineSource& source) {
  if (source.file == nullptr) return 0;
  if (source.linePos >= source.line.size() && !LoadNextLine(source)) return 0;
  return source.line.size() - source.linePos;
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
