#pragma once
// What the report outputs share: the file they write (its failures as the program's errors, the
// file removed when the output does not complete) and the pictures image items name.
#include "data/result.h"
#include "reports/report_output.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace saldora::report {

class OutputFile {
  public:
    OutputFile() = default;
    ~OutputFile(); // an output never finished is removed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    Status open(const std::string& path);
    void write(std::string_view bytes);
    uint64_t position() const { return position_; }
    // Closes the file; a failed write anywhere makes it fail (and the file is removed).
    Status finish();

  private:
    std::FILE* file_ = nullptr;
    std::string path_;
    uint64_t position_ = 0;
};

Error cannotWrite(const std::string& path);

// The file of picture `name`, resolved in the options' picture folder; blank when it is missing.
std::string picturePath(const OutputOptions& options, std::string_view name);

} // namespace saldora::report
