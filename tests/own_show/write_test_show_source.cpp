// Writes the test show folder (see show_source_fixture.h) into the folder
// given as the one argument, for the build to make a show and a slide table of.
#include <filesystem>

#include "own_show/show_source_fixture.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::filesystem::create_directories(argv[1]);
  own_show_fixture::write_show_source(argv[1]);
  return 0;
}
