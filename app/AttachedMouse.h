#pragma once

// The option "--find-mouse [ROOT]" of CorvoDriver, for the run command: whether a supported
// mouse, receiver or boot loader is attached, found as the program finds it (the hidraw devices
// under ROOT's "sys" and "dev", ROOT "/" when not given). What it found goes to standard output
// on one line with exit code 0; exit code 1 and no output when nothing is attached.
bool isFindMouseOption(int argc, char *argv[]);
int runFindMouseOption(int argc, char *argv[]);
