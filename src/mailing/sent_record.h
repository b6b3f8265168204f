#pragma once
// What was sent per period, in EXTRATOS_ENVIADOS.TXT of the program folder: one UTF-8 line per
// message the server accepted, its fields separated by tabs:
//   period, client code, address, date and time ("dd/mm/aaaa hh:mm:ss")
// Each line is appended and flushed to the disk as soon as the server has accepted the message,
// so that a run repeated after a failure skips what went. A line cut short by a crash (without
// its four fields, the date and time to the last digit) is ignored; the next line written starts
// on a line of its own.
#include "data/result.h"

#include <set>
#include <string>
#include <utility>

namespace saldora::mailing {

class SentRecord {
public:
    explicit SentRecord(std::string programFolder);

    // Whether the client's statement of the period went already. Client codes are compared
    // exactly, without their surrounding blanks. The file is read again only when it changed.
    Result<bool> wasSent(const std::string& period, const std::string& clientCode) const;
    Status markSent(const std::string& period, const std::string& clientCode,
                    const std::string& address);

    std::string path() const;

private:
    Status reload() const;

    std::string programFolder_;
    mutable std::set<std::pair<std::string, std::string>> sent_; // period, client code
    mutable long long loadedSize_ = -1;                           // the file's size when read
};

} // namespace saldora::mailing
