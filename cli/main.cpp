/*
 * Hands the arguments to RunTrv and exits with its status.
 */
#include "cli/Trv.h"

int main(int argc, char** argv) {
    return trovine::RunTrv(argc, argv);
}
