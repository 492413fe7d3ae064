// The cookgame command line: parses the options and runs the game headless or in a window.
#pragma once

int runCookgame(int argc, char** argv);
