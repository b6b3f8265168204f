// The popup help card: a text of 5 000 characters laid out into a card, and a card shown from the
// help file's cache (found, read and drawn, as the second F12 on a control does). Medians of 20.
//   help_card_bench            Exits 2 when a figure misses its target, 1 when it could not run.
#include "bench/timing.h"
#include "data/text.h"
#include "ui/help_book.h"
#include "ui/help_card_layout.h"
#include "ui/popup_help.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <variant>

using namespace saldora;
using namespace saldora::bench;
using namespace saldora::ui;

namespace {

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "help_card_bench: %s\n", why.c_str());
    std::exit(1);
}

// A help text of 5 000 characters (Windows-1252, as the file keeps it) with headings, colours,
// bold and bullets.
std::string longText() {
    std::string utf8 = "<hd>Lançamentos do cliente\r\n";
    for (int line = 0; utf8.size() < 5200; ++line) {
        utf8 += line % 5 == 0 ? "<b0>" : line % 7 == 0 ? "<cr><fb>" : "";
        utf8 += "O saldo do dia é recalculado a cada lançamento gravado, e o extrato mostra o "
                "saldo anterior de cada cliente.\r\n";
    }
    std::string text = cp1252::fromUtf8Replacing(utf8);
    text.resize(5000);
    return text;
}

void closeCards() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<help::HelpCard*>(w)) delete w;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::string text = longText();

    std::vector<double> layouts;
    for (int i = 0; i < 20; ++i) {
        const auto t0 = Clock::now();
        auto laid = help::layOutCard(text, help::screenMeasure());
        layouts.push_back(ms(Clock::now() - t0));
        if (!std::holds_alternative<help::CardLayout>(laid)) fail("the text does not lay out");
    }

    const std::string folder = std::filesystem::temp_directory_path() / "help_card_bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/kvelt.lhl";
    const help::HelpKey key{"Bench", "Texto"};
    {
        auto book = help::HelpBook::open(file);
        if (!book) fail(book.error().text);
        if (!(*book)->putText({key, text})) fail("putText");
    }
    PopupHelp(false, file, key); // the first showing lays it out and fills the cache
    QApplication::processEvents();
    closeCards();
    std::vector<double> cached;
    for (int i = 0; i < 20; ++i) {
        const auto t0 = Clock::now();
        PopupHelp(false, file, key);
        QApplication::processEvents(); // drawn
        cached.push_back(ms(Clock::now() - t0));
        closeCards();
    }
    std::filesystem::remove_all(folder);

    const double layout = median(layouts), fromCache = median(cached);
    std::printf("Popup help card, a text of %zu characters\n", text.size());
    std::printf("  laid out from the text        %7.2f ms   (target <= 50 ms)\n", layout);
    std::printf("  shown from the cache          %7.2f ms   (target <= 20 ms)\n", fromCache);
    return layout <= 50 && fromCache <= 20 ? 0 : 2;
}
