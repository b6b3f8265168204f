// menu_kvelt: the launcher that shows the vendor's announcements and starts saldora.
#include "launcher/launcher_program.h"

int main(int argc, char** argv) {
    return saldora::launcher::runLauncher(argc, argv);
}
