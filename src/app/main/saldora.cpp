// saldora: the bookkeeping program. It reads no options: only its own path, to find the
// program folder.
#include "app/startup.h"

int main(int argc, char** argv) {
    saldora::app::StartupOptions options;
    options.programPath = argv[0];
    return saldora::app::runProgram(argc, argv, options);
}
