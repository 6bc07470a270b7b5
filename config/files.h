// Files and paths: buffered streams, output files with the creation of a
// missing folder and the "Write protect" message, the path splitter and the
// bounded formatting of one number. Paths may use "/" or "\" as separators.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Opens the file in the given stdio mode ("r", "w", "a", "rb", "wb" ...) and
// returns the stream, or null when it cannot be opened. Reports nothing. A
// file opened for reading that is not found under its exact name is looked up
// without regard to case in its folder.
FILE* OpenFileStream(const char* path, const char* mode);

// OpenFileStream that also tells the path the file was opened under (path
// itself, or the name found without regard to case).
FILE* OpenFileStreamFound(const char* path, const char* mode, std::string& found);

// Opens path for appending (append != 0) or for writing from the start. When
// that fails because the path's folder does not exist and folder is not
// empty, creates folder (one level) and tries once more. When it still fails
// and showError != 0, shows the "Write protect" box with the path as caption.
// Returns the stream or null.
FILE* OpenOutputFile(int32_t append, const char* path, const char* folder, int32_t showError);

// The file name of path (after its drive and folder), with its extension
// (from the last point, included) when withExtension != 0. Drive, folder,
// name and extension are cut to 4, 255, 255 and 31 bytes, and the result to
// outSize - 1 bytes, on character boundaries. Returns out.
char* GetFileNamePart(const char* path, int32_t withExtension, char* out, size_t outSize);

// The drive and folder of path, ending in its last separator; empty when the
// path has neither. Limits as GetFileNamePart. Returns out.
char* GetFolderPart(const char* path, char* out, size_t outSize);

// Formats one number with a printf format into a buffer of the given size,
// in the C locale; a longer text is cut to fit.
void FormatDouble(char* buffer, size_t size, const char* format, double value);
