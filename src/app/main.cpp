#include <csignal>

#include "app/cli.h"

int main(int argc, char** argv) {
  // Past a file size limit a write then fails with EFBIG, and the save or screenshot that
  // made it reports a failure, instead of the signal ending the game without a word.
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  return runCookgame(argc, argv);
}
