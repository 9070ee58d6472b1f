/*
 * Installs the interrupt handler before a command can run, then passes on the arguments without
 * the program name.
 */
#include <iostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/command_table.h"
#include "cli/commands.h"
#include "cli/interrupt.h"

int main(int argc, char** argv) {
    quorvane::Interrupt::Install();
    const std::vector<std::string> args(argv + 1, argv + argc);
    return quorvane::RunCommandLine(quorvane::AllCommands(), args, std::cin, std::cout, std::cerr);
}
