#pragma once

// `kelvo-bank preview SOURCE.yaml|BANK [--test ID | --question ID] [--review]`: reads and
// checks the input, and only then, with a display, shows the question window on a
// temporary bank until the window closes or a stop signal comes. Returns the exit status.
int runPreviewProgram(int argc, char *argv[]);
