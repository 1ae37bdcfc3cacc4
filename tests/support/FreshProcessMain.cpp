// The main function of the executables whose tests each need a process of their own.
#include "FreshProcess.h"

int main(int argc, char** argv) { return qorvri::test::RunEachTestInFreshProcess(argc, argv); }
