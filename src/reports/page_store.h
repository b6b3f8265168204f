#pragma once
// The kept pages of a report run: appended as the report produces them, read back by number in
// any order (the preview jumps to any page, the outputs read them in order). A page is kept
// serialised (fonts and colours interned in tables of the store, items as compact variable-length
// numbers), never as a picture; past a memory limit the pages go to an unnamed temporary file, so
// a statement of a million records stays within a few tens of megabytes of memory.
// One thread at a time.
#include "data/result.h"
#include "reports/page.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace saldora::report {

class PageStore {
  public:
    static constexpr size_t kDefaultMemoryLimit = 32u << 20;

    // Pages are kept in memory up to `memoryLimit` bytes of serialised pages, then in a temporary
    // file of `spillFolder` (blank: the system's temporary folder), removed when the store ends.
    explicit PageStore(size_t memoryLimit = kDefaultMemoryLimit, std::string spillFolder = {});
    ~PageStore();
    PageStore(const PageStore&) = delete;
    PageStore& operator=(const PageStore&) = delete;

    // Appends a page. When the temporary file cannot be written the page is lost and the store
    // keeps the failure in `status()`; later pages are refused the same way.
    void append(const Page& page);

    int count() const { return static_cast<int>(index_.size()); }

    // Page `index` (0 for the first).
    Result<Page> page(int index) const;

    // Bytes page `index` takes serialised (the preview's page list shows it).
    size_t pageBytes(int index) const;

    // The first failure of the store, if any.
    const Status& status() const { return status_; }

    // Whether pages have gone to the temporary file.
    bool spilled() const { return fd_ >= 0; }

    // Drops every page (and the temporary file).
    void clear();

  private:
    struct Entry {
        uint64_t offset; // in memory_ or, once spilled, in the file
        uint32_t size;
        bool inFile;
    };
    uint32_t fontId(const Font& font);
    uint32_t colourId(Colour colour);
    void encode(const Page& page, std::string& out);
    Result<Page> decode(const char* data, size_t size) const;
    bool spill();
    bool flushWrites();

    size_t memoryLimit_;
    std::string spillFolder_;
    std::vector<Entry> index_;
    std::string memory_;        // serialised pages not in the file
    std::string pendingWrites_; // serialised pages on their way to the file
    uint64_t fileSize_ = 0;     // bytes written to the file, pending ones included
    int fd_ = -1;
    std::vector<Font> fonts_;
    std::vector<Colour> colours_;
    std::string scratch_;
    Status status_;
};

} // namespace saldora::report
