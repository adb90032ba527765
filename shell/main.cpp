/*
 * Hands the command line to runGameProgram and exits with 0 if that returns.
 */
#include "shell/gameProgram.h"

int main(int argc, char** argv) {
    runGameProgram(argc, argv);
}
