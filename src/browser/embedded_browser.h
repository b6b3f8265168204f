#pragma once
// The embedded web browser of the windows that show web pages. The engine that draws the pages
// runs in processes of its own; when it cannot start, stops, or a page cannot be loaded, the
// window shows a notice of ours in its place and the program goes on.
#include <QWidget>

class QLabel;
class QStackedLayout;
class QWebEngineView;

namespace saldora::browser {

// Before the application object exists: as root the engine runs without its sandbox (it refuses
// to run as root inside it, ending the whole program); as anyone else, inside it.
void prepareEmbeddedBrowser();

// What a browser window shows in place of its page when the engine cannot run.
inline constexpr const char* kBrowserUnavailable =
    "O navegador interno não pôde ser iniciado neste computador. A página não pode ser "
    "mostrada; o programa continua normalmente.";

// The browser (object name "Browser") with a notice (a label "LOC:NavegadorIndisponivel", rich
// text) that takes its place when asked, and by itself when the engine stops.
class BrowserPanel : public QWidget {
    Q_OBJECT
  public:
    explicit BrowserPanel(QWidget* parent);
    ~BrowserPanel() override;

    QWebEngineView* view() const { return view_; }
    QLabel* notice() const { return notice_; }
    // The notice in place of the browser; `html` is rich text (a title, paragraphs).
    void showNotice(const QString& html);
    void showPage();
    bool showingPage() const;
    // Whether the engine has stopped (its notice then stands).
    bool engineStopped() const { return engineStopped_; }

  private:
    QStackedLayout* stack_;
    QWebEngineView* view_;
    QLabel* notice_;
    bool engineStopped_ = false;
};

} // namespace saldora::browser
