// Puts the whole process into a locale whose decimal separator is ",": the
// system's German locale, or else one built here from the German numeric
// rules of the locale sources (localedef), so that a test does not depend on
// which locales a machine has generated.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fcntl.h>
#include <locale.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

#include "tests/platform/temp_folder.h"

extern char** environ;

class GermanNumericLocale {
 public:
  // Enters the locale; Active() tells whether that worked.
  void Enter() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
      if (std::setlocale(LC_ALL, name) != nullptr) break;
    }
    if (!Active() && Build()) std::setlocale(LC_ALL, "de_numeric");
  }
  // Back to the C locale.
  void Leave() {
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
  }
  static bool Active() { return std::string(localeconv()->decimal_point) == ","; }
  static const char* SkipReason() {
    return "no German locale, and localedef or the German locale source (Debian package locales) is missing";
  }

 private:
  bool Build() {
    folder_.Write("de_numeric.src", "LC_NUMERIC\ncopy \"de_DE\"\nEND LC_NUMERIC\n");
    std::string source = folder_.Join("de_numeric.src");
    std::string target = folder_.Join("de_numeric");
    const char* argv[] = {"localedef", "-c", "-i", source.c_str(), "-f", "ANSI_X3.4-1968",
                          target.c_str(), nullptr};
    // Its warnings about the categories left out go nowhere.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&quiet, 1, 2);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, "localedef", &quiet, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);  // warnings about absent categories give a non-zero code
    setenv("LOCPATH", folder_.Path().c_str(), 1);
    return true;
  }

  TempFolder folder_;
};
