/*
 * Passes the arguments to RunCommandLine, whose result becomes the exit status.
 */
#include "app/cli.h"

int main(int argc, char** argv) { return ds::RunCommandLine(argc, argv); }
