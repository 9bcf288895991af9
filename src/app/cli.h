#pragma once
namespace ds {
/// The dinostomp command: parses the command line and runs the chosen subcommand.
int RunCommandLine(int argc, char** argv);
}
