// Writes "<working folder>\0<argv[0]>\0<argv[1]>\0..." to the file named by
// argv[1]. The text is written to a temporary name first and then renamed,
// so that a reader never sees half of it.
#include <cstdio>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  char folder[4096];
  if (getcwd(folder, sizeof(folder)) == nullptr) return 3;
  std::string text = folder;
  text += '\0';
  for (int i = 0; i < argc; ++i) {
    text += argv[i];
    text += '\0';
  }
  std::string partial = std::string(argv[1]) + ".partial";
  FILE* out = std::fopen(partial.c_str(), "wb");
  if (out == nullptr) return 4;
  bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  if (std::fclose(out) != 0 || !written) return 5;
  return std::rename(partial.c_str(), argv[1]) == 0 ? 0 : 6;
}
