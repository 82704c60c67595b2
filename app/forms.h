#pragma once
// The list of every form of the program. It stands above the screens, beside the programs that
// start the program (the front end, the scenario runner, the tests), so that no screen needs to
// know every other one.

#include "program/program.h"

namespace tav {

// Registers every form of the program by name (for the runner and the front end).
void registerForms(Program& p);

}  // namespace tav
