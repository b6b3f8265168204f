/*
 * Builds the program's data files once, on first use, each from its layout, and keeps them in one
 * shared instance. registerDataFiles hands each file to the data path manager under its name, once
 * per run, and closeDataFiles closes them all as the program ends.
 */
#include "app/data_files.h"

#include "app/data_path_manager.h"
#include "data/files.h"

namespace saldora::app {

DataFiles::DataFiles()
    : cadfil1(files::layouts::cadfil1()), cadmov1(files::layouts::cadmov1()),
      usuario(files::layouts::usuario()), tabmov1(files::layouts::tabmov1()),
      mesContr(files::layouts::mesContr()), messages(files::layouts::messages()) {}

DataFiles& dataFiles() {
    static DataFiles files;
    return files;
}

void registerDataFiles() {
    // Registering twice would add every file to the manager again, so later calls return at once.
    static bool done = false;
    if (done) return;
    done = true;
    auto& m = dataPathManager();
    auto& f = dataFiles();
    m.addFile(&f.cadfil1, "CADFIL1");
    m.addFile(&f.cadmov1, "CADMOV1");
    m.addFile(&f.usuario, "USUARIO");
    m.addFile(&f.tabmov1, "TABMOV1");
    m.addFile(&f.mesContr, "MesContr");
    m.addFile(&f.messages, "Messages");
}

void closeDataFiles() {
    auto& f = dataFiles();
    // Opens are counted, so a file opened by several screens needs as many closes; the inner loop
    // closes it until isOpen turns false.
    for (DataFile* file :
         {&f.cadfil1, &f.cadmov1, &f.usuario, &f.tabmov1, &f.mesContr, &f.messages})
        while (file->isOpen())
            CloseDataFile(*file);
}

} // namespace saldora::app
