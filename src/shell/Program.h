#pragma once

// The program's entry: the unit initialisations, the single-instance check,
// the start-up, the message loop and the shut-down. Returns the exit code.
int RunProgram(int argc, char **argv);
