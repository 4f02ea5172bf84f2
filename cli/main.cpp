/*
 * Starts the client, catching signals before any thread can start.
 */
#include <iostream>

#include "cli/cli_app.h"
#include "platform/os/interrupt.h"

int main(int argc, char** argv) {
    qv::CatchInterrupts();
    return qv::RunCli(argc, argv, std::cin, std::cout, std::cerr);
}
