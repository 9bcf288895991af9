#pragma once
namespace ds {
/// The dinostomp command: parses the command line and runs the chosen subcommand. Returns the
/// process exit status.
int RunCommandLine(int argc, char** argv);
}  // namespace ds
