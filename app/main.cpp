/*
 * Runs the program on a default GameConfig and returns its exit code.
 */
#include "app/GameApplication.h"

int main() { return RunProgram(GameConfig()); }
