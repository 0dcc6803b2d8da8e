/*
 * Hands the command line and InstallProgramParts to RunProgram, whose result becomes the exit
 * code.
 */
#include "Program.h"
#include "ProgramParts.h"

int main(int argc, char **argv)
{
    return RunProgram(argc, argv, InstallProgramParts);
}
