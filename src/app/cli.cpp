#include "app/cli.h"

#include <CLI/CLI.hpp>

namespace ds {
int RunCommandLine(int argc, char** argv) {
  CLI::App app{"Dinostomp: trample the city."};
  app.require_subcommand(1);
  CLI11_PARSE(app, argc, argv);
  return 0;
}
}  // namespace ds
