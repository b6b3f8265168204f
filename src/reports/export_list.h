#pragma once
// The list "Campos a Exportar" of ExportaClientes as its buttons change it, as plain code: the
// window shows it and hands over which rows the user marked and which one is selected.
#include "reports/client_export.h"

#include <vector>

namespace saldora::report {

struct ExportList {
    std::vector<ExportField> fields;
    std::vector<int> marked; // rows marked for a move, ascending
    int selected = -1;       // the selected row; -1 for none

    // "&Incluir ->": each chosen field, in order, is appended, or marked where it is already
    // listed (a field is listed once). When the list was empty its first row becomes selected.
    void include(const std::vector<ExportField>& chosen);
    // "&Remover": the marked rows go; the selection stays on its entry where that survives,
    // else on the row that took its place.
    void removeMarked();
    // "Para &Cima" / "Para &Baixo": the selected entry changes places with its neighbour; the
    // selection follows it.
    void moveUp();
    void moveDown();
    // A new format for the selected entry; a blank one changes nothing.
    void setFormat(const std::string& format);
};

} // namespace saldora::report
