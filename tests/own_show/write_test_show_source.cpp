// Writes the test show's source folder (see show_source_fixture.h) into the
// folder given as the first argument, with as many slides as the second says
// (34 when it is not given), for the build to make a show of.
#include <cstdlib>
#include <filesystem>

#include "own_show/show_source_fixture.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) return 2;
  const int count = argc == 3 ? std::atoi(argv[2]) : 34;
  if (count < 1 || count > 34) return 2;
  std::filesystem::create_directories(argv[1]);
  own_show_fixture::write_show_source(argv[1], count);
  return 0;
}
