/*
 * Passes the arguments on and exits with the status returned.
 */
#include "app/program.h"

int main(int argc, char** argv) { return qm::Program::Main(argc, argv); }
