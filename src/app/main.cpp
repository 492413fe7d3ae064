#include "app/cli.h"

int main(int argc, char** argv) { return runCookgame(argc, argv); }
