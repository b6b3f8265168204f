#pragma once
// ExportaClientes, "Selecione Campos a Exportar": the fields of the client register to export,
// their order and formats; OK asks for the file and writes it in the progress window
// "Exportando Registros". The format dialog "Digite o Formato..." edits one field's format.
// The lines and the file's failures are the export writer's (reports/client_export.h).
#include "reports/export_list.h"
#include "ui/screen.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace saldora::screens {

// "Digite o Formato...": the format entry; a value that does not begin with "@" is refused as
// the entry is left ("Formato Inválido!"). Finishes Completed with the value on "&OK", Cancelled
// (blank) on "&Cancela" or the close box.
class DigiteFormato : public ui::Screen {
    Q_OBJECT
  public:
    explicit DigiteFormato(const std::string& format);
    // The format typed (cp1252), blank unless OK ended the window.
    const std::string& format() const { return format_; }

  private:
    bool accept();
    QLineEdit* entry_;
    std::string format_;
};

class ExportaClientes : public ui::Screen {
    Q_OBJECT
  public:
    ExportaClientes();
    ~ExportaClientes() override;

    void include();
    void remove();
    void moveUp();
    void moveDown();
    void editFormat();
    void help();
    // OK: the file dialog, then the export.
    void confirm();

    const report::ExportList& exportList() const { return list_; }

  protected:
    void closing() override;

  private:
    void readMarks();
    void showList();
    void showFormat();
    void runExport(const std::string& path);

    QTableWidget *all_, *export_;
    QPushButton *add_, *remove_, *up_, *down_, *picture_, *ok_, *cancel_, *help_;
    QLineEdit* format_;
    QCheckBox* header_;
    report::ExportList list_;
};

} // namespace saldora::screens
