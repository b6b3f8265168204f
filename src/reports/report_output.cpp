/*
 * Saves a report's pages to a file and holds the file helpers the writers share. writeReport picks
 * the writer by the lowercased extension and deletes the file when the page store could not keep
 * every page. OutputFile buffers writes to one file and deletes it unless finish closes it without
 * error. OutputWhileRunning runs writeReport on its own thread while the store is still growing.
 */
#include "reports/report_output.h"

#include "data/file_names.h"
#include "reports/output_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace saldora::report {

OutputOptions OutputOptions::forJob(std::string jobTitle) {
    OutputOptions o;
    o.title = o.subject = std::move(jobTitle);
    o.author = "kvelt";
    return o;
}

// A file still open here was never finished, so it is closed and deleted rather than left partial.
OutputFile::~OutputFile() {
    if (!file_) return;
    std::fclose(file_);
    std::remove(path_.c_str());
}

Status OutputFile::open(const std::string& path) {
    path_ = path;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return cannotWrite(path);
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
    return {};
}

void OutputFile::write(std::string_view bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), file_);
    position_ += bytes.size();
}

Status OutputFile::finish() {
    bool failed = std::ferror(file_) != 0;
    // errno is saved before fclose can overwrite it; a nonzero saved value is restored so that
    // cannotWrite reports the write error rather than fclose's.
    int savedErrno = errno;
    failed = std::fclose(file_) != 0 || failed;
    file_ = nullptr;
    if (!failed) return {};
    errno = savedErrno ? savedErrno : errno;
    Error e = cannotWrite(path_);
    std::remove(path_.c_str());
    return e;
}

Error cannotWrite(const std::string& path) {
    return Error{0, "Não foi possível gravar o arquivo \"" + path + "\": " + std::strerror(errno)};
}

std::string picturePath(const OutputOptions& options, std::string_view name) {
    if (name.empty()) return {};
    std::string path = options.pictureFolder.empty()
                           ? file_names::resolve(name)
                           : file_names::resolveIn(options.pictureFolder, name);
    std::error_code ec;
    // The error_code overload does not throw; a name that is missing or is not a regular file
    // yields an empty path.
    return std::filesystem::is_regular_file(path, ec) ? path : std::string();
}

Status writeReport(const PageStore& pages, PageSize sheet, const std::string& path,
                   const OutputOptions& options) {
    // Lowercased so that "Rel.PDF" gives ".pdf"; a path without an extension gives "" and falls
    // through to the error.
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    Status written;
    if (extension == ".pdf") written = writePdf(pages, sheet, path, options);
    else if (extension == ".htm" || extension == ".html")
        written = writeHtml(pages, sheet, path, options);
    else if (extension == ".txt") written = writeText(pages, sheet, path, options);
    else
        return Error{0, "O relatório não pode ser salvo como \"" + extension +
                            "\": use um arquivo .PDF, .HTM ou .TXT."};
    // Pages the store could not keep are missing from the file: it is not the report.
    if (Status kept = pages.status(); written && !kept) {
        // Only a successful write is removed here; a failed writer's own error is returned as it
        // is, without the store's status.
        std::remove(path.c_str());
        return kept;
    }
    return written;
}

OutputWhileRunning::OutputWhileRunning(PageStore& pages, PageSize sheet, std::string path,
                                       OutputOptions options)
    : pages_(pages), sheet_(sheet), path_(std::move(path)), options_(std::move(options)) {
    pages_.setGrowing(true);
    writer_ = std::thread([this] {
        written_ = writeReport(pages_, sheet_, path_, options_);
        failed_ = !written_;
    });
}

OutputWhileRunning::~OutputWhileRunning() {
    (void)finish();
}

Status OutputWhileRunning::finish() {
    // The store is marked complete before the join, since the writer reads it until then; the
    // destructor calls this too, and a second call finds the thread already joined.
    pages_.setGrowing(false);
    if (writer_.joinable()) writer_.join();
    return written_;
}

} // namespace saldora::report
