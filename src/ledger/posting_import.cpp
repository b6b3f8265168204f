/*
 * Reads postings from a CSV stream and posts each row the way the posting form would. It counts
 * the rows posted and, for each refused row, records the reader's line number with the reason.
 * importPostings drives the loop: it skips blank lines and a leading header, turns each row's six
 * fields into a PostingRow with readRow, and hands that row to postRow. postRow checks the client,
 * opens the client's day through PostingDay, checks the account and amounts with postingRefusal,
 * and saves the posting with its day balance through PostingDay::save. Text is converted to CP1252
 * on reading and back to UTF-8 for messages.
 */
#include "ledger/posting_import.h"

#include "data/csv.h"
#include "data/picture.h"
#include "data/text.h"
#include "ledger/posting_day.h"
#include "ledger/postings.h"

#include <algorithm>

namespace saldora::ledger {
namespace {

std::string utf8(const std::string& cp1252Text) { return cp1252::toUtf8(fixed::clip(cp1252Text)); }

// "|" starts a new line in a message; a report keeps it on one.
std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '|', ' ');
    return text;
}

// A blank or all-space field reads as Decimal{}, so a row may leave its credit or its debit empty.
// A comma sends the text through the picture reader; anything else goes through Decimal::parse.
Result<Decimal> readAmount(const std::string& text) {
    std::string t(fixed::clip(text));
    // For an all-space field find_first_not_of gives npos, and erase(0, npos) empties the text.
    // For example, "   " becomes "" and returns Decimal{}.
    t.erase(0, t.find_first_not_of(' '));
    if (t.empty()) return Decimal{};
    if (t.find(',') != std::string::npos) return picture::read<Decimal>(*picture::parse("@n-14.`2"), t);
    return Decimal::parse(t);
}

// A row of the file as typed, or why it cannot be read.
Result<PostingRow> readRow(const std::vector<std::string>& fields) {
    // Only the text of these errors reaches the report, where it is paired with the reader's line.
    if (fields.size() != 6)
        return Error{0, std::to_string(fields.size()) +
                            " campos; esperados 6 (cliente, data, conta, complemento, crédito, "
                            "débito)."};
    std::vector<std::string> text;
    for (const auto& f : fields) {
        // Every field must convert to CP1252, the stored encoding. The first field that cannot
        // convert ends the row with the converter's error.
        auto c = cp1252::fromUtf8(f);
        if (!c) return c.error();
        text.push_back(*c);
    }
    PostingRow row;
    row.client = std::string(fixed::clip(text[0]));
    // Lengths are measured on the clipped CP1252 text, which has one byte per character, so the
    // 15, 3 and 20 limits count characters. The error texts quote fields[n], the UTF-8 text as
    // typed, not the converted copy.
    if (row.client.size() > 15) return Error{0, "Código do cliente com mais de 15 caracteres."};
    auto day = picture::readPlain("@d06", fixed::clip(text[1]));
    // A failed read, an empty result or "0" all count as no date, so a blank date is refused.
    // std::stoi is reached only with a non-empty result other than "0".
    if (!day || day->empty() || *day == "0") return Error{0, "Data inválida: " + fields[1] + "."};
    row.date = std::stoi(*day);
    row.account = std::string(fixed::clip(text[2]));
    if (row.account.size() > 3) return Error{0, "Código da conta com mais de 3 caracteres."};
    row.complement = std::string(fixed::clip(text[3]));
    if (row.complement.size() > 20) return Error{0, "Complemento com mais de 20 caracteres."};
    auto credit = readAmount(text[4]);
    if (!credit) return Error{0, "Crédito inválido: " + fields[4] + "."};
    auto debit = readAmount(text[5]);
    if (!debit) return Error{0, "Débito inválido: " + fields[5] + "."};
    row.credit = *credit;
    row.debit = *debit;
    return row;
}

// A dated data row has digits in its second column, so a row like "cliente,data,conta,..." is
// taken as a header. importPostings asks this only of the first record.
bool isHeader(const std::vector<std::string>& fields) {
    return fields.size() > 1 && fields[1].find_first_of("0123456789") == std::string::npos;
}

} // namespace

// Returns nothing when the row was posted, or the reason on one line. Steps follow the form's
// order: an unknown client is reported before the day is opened, and nothing is written unless
// day.save is reached.
std::optional<std::string> postRow(const PostingFiles& f, const PostingRow& row) {
    // The posting criteria: the client entry takes codes in upper case; the code must be on file.
    const std::string cliente1 = cp1252::upper(row.client);
    // A failed Result carries a read error, whose text is returned. An empty optional means the
    // upper-cased code is not on file.
    auto client = findClient(f.cadfil1.db(), cliente1);
    if (!client) return client.error().text;
    if (!*client) return "Filial/Cliente não cadastrado: " + utf8(cliente1) + ".";

    // The posting browse opens on the client and date.
    PostingDay day(f.cadmov1, cliente1, row.date);
    PostingDay::Step opened = day.open();
    // Only Open lets the row go on. Any outcome other than LaterPosting or ReadFailed is reported
    // as the day balance not being deletable.
    switch (opened.outcome) {
    case PostingDay::Outcome::Open: break;
    case PostingDay::Outcome::LaterPosting: return oneLine(laterPostingMessage(opened.laterDate).text);
    case PostingDay::Outcome::ReadFailed: return "Erro lendo CADMOV1: " + opened.error.text;
    default: return "O saldo do dia não pôde ser excluído.";
    }

    // The posting form: an account on file, the entry its kind allows, one amount at least.
    files::Cadmov1 posting = newPosting(cliente1, row.date);
    auto account = findAccount(f.tabmov1.db(), row.account);
    if (!account) return account.error().text;
    if (!*account) return "Conta não cadastrada: " + utf8(row.account) + ".";
    posting.codmov = (*account)->codmov;
    posting.complemento = row.complement;
    posting.vlrcr = row.credit;
    posting.vlrdb = row.debit;
    // postingRefusal checks the reserved code, the account's kind and that one amount is set. Its
    // text may hold "|" breaks, which oneLine flattens.
    if (auto refused = postingRefusal(**account, posting)) return oneLine(refused->text);
    auto record = toRecord(posting);
    if (!record) return record.error().text;
    // The posting and its day balance, together or not at all.
    PostingDay::Step saved = day.save(PostingChange::Add, *record);
    switch (saved.outcome) {
    case PostingDay::Outcome::Open: break;
    case PostingDay::Outcome::LaterPosting: return oneLine(laterPostingMessage(saved.laterDate).text);
    case PostingDay::Outcome::TooLarge: return oneLine(dayTooLargeMessage().text);
    default: return "Erro de inclusão: " + saved.error.text;
    }
    return std::nullopt;
}

// A reader error ends the import and is reported on its line, while rows posted before it stay
// posted.
ImportReport importPostings(const PostingFiles& files, std::istream& in) {
    ImportReport report;
    csv::Reader reader(in);
    std::vector<std::string> fields;
    // first is true only for the first record read, blank or not, so a header is skipped only when
    // it is the very first record.
    for (bool first = true;; first = false) {
        // next yields an error, false at the end of input, or true with fields filled.
        auto more = reader.next(fields);
        if (!more) {
            report.refused.emplace_back(reader.line(), more.error().text);
            break;
        }
        if (!*more) break;
        // A blank line arrives as a single empty field.
        if (fields.size() == 1 && fields[0].empty()) continue; // a blank line
        if (first && isHeader(fields)) continue;
        auto row = readRow(fields);
        if (!row) {
            report.refused.emplace_back(reader.line(), row.error().text);
            continue;
        }
        if (auto refused = postRow(files, *row)) report.refused.emplace_back(reader.line(), *refused);
        else ++report.posted;
    }
    return report;
}

} // namespace saldora::ledger
