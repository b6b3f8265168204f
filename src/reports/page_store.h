#pragma once
// The kept pages of a report run: appended as the report produces them, read back by number in
// any order (the preview jumps to any page, the outputs read them in order). A page is kept
// serialised (fonts and colours interned in tables of the store, items as compact variable-length
// numbers), never as a picture; past a memory limit the pages go to an unnamed temporary file, so
// a statement of a million records stays within a few tens of megabytes of memory.
// One thread adds pages while others may read them: an output written while the report still
// runs waits for the next page (`waitForPage`) until the store is marked complete.
#include "data/result.h"
#include "reports/page.h"

#include <cstddef>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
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

    int count() const;

    // While the store is marked growing, readers waiting for a page not yet added wait for it;
    // marking it complete wakes them. A new store is complete.
    void setGrowing(bool growing);

    // Whether page `index` exists, waiting for it while the store grows. False once the store
    // is complete without it.
    bool waitForPage(int index) const;

    // Waits until the store is complete; its number of pages then.
    int waitForAll() const;

    // Page `index` (0 for the first).
    Result<Page> page(int index) const;

    // Bytes page `index` takes serialised (the preview's page list shows it).
    size_t pageBytes(int index) const;

    // The first failure of the store, if any.
    Status status() const;

    // Whether pages have gone to the temporary file.
    bool spilled() const;

    // Drops every page (and the temporary file).
    void clear();

  private:
    struct Entry {
        uint64_t offset; // index in memory_ or, once spilled, offset in the file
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
    std::vector<std::string> memory_; // serialised pages not in the file, one string each
    size_t memoryBytes_ = 0;
    std::string pendingWrites_; // serialised pages on their way to the file
    uint64_t fileSize_ = 0;     // bytes written to the file, pending ones included
    int fd_ = -1;
    std::vector<Font> fonts_;
    std::vector<Colour> colours_;
    std::string scratch_;
    Status status_;
    bool growing_ = false;
    mutable std::mutex mutex_;
    mutable std::condition_variable grown_;
};

} // namespace saldora::report
