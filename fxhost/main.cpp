// fxhost: runs the effect plug-in outside the application (fxhost --help).
#include <iostream>

#include "fxhost/commands/commands.h"
#include "fxhost/core/large_buffers.h"

int main(int argc, char** argv) {
  fxhost::ReturnLargeBuffersToSystem();
  return fxhost::RunFxhost(argc, argv, std::cout, std::cerr);
}
