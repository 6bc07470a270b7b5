// Reading a text file line by line for the table readers and the NC reader.
// CR before LF is dropped; a line keeps its LF; a line longer than the
// caller's limit comes out in pieces cut on character boundaries (a caller
// can ask how long the rest of the line is and take it whole). The file's
// encoding is decided once, by the first line that is not plain ASCII: valid
// UTF-8 makes the file UTF-8, anything else makes it code page 932, converted
// to UTF-8 from then on.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum class TextEncoding : int32_t { Undecided, Utf8, Cp932 };

struct TextLineSource {
  FILE* file = nullptr;
  TextEncoding encoding = TextEncoding::Undecided;
  std::vector<char> readBuffer;  // bytes read from the file, not yet taken
  size_t readPos = 0;
  size_t readEnd = 0;
  std::string line;                 // the current physical line as UTF-8, without CR before LF
  std::vector<uint8_t> rawLengths;  // CP932 lines: file bytes behind each byte of line
  size_t linePos = 0;               // start of the next piece in line
  int32_t strippedCr = 0;           // 1 when a CR before the line's LF was dropped
};

// Starts reading the open stream from its current position. The source does
// not own the stream; the caller closes it.
void StartTextLines(TextLineSource& source, FILE* file);

// Reads the next line or piece of a line, at most maxBytes bytes (the LF
// included), into out (maxBytes + 1 bytes, NUL-terminated). Returns the number
// of bytes it took from the file, 0 at the end of the file (out then empty).
int32_t ReadTextLine(TextLineSource& source, char* out, int32_t maxBytes);

// The bytes the rest of the current line holds (the LF included), loading
// the next line when the current one has been read; 0 at the end of the
// file. Reading that many bytes takes the rest of the line whole.
size_t PendingTextLineBytes(TextLineSource& source);
