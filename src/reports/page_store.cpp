/*
 * Keeps a report's pages serialised and hands them back decoded by number. append encodes a page
 * into scratch_ and keeps it in memory_ until the memory limit would be passed. spill then moves
 * every kept page to an unlinked temporary file, and later pages collect in pendingWrites_ until
 * flushWrites writes them at the file's tail. page reads a page from memory, from the pending
 * buffer or from the file, then decodes it. One mutex guards all state, and grown_ wakes waiting
 * readers on each append and on setGrowing. Font and colour tables only grow, and clear keeps
 * them, so ids written into a page stay valid.
 */
#include "reports/page_store.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace saldora::report {

namespace {

// Pages on their way to the temporary file are written in pieces of about this size.
constexpr size_t kWriteBuffer = 1u << 20;

// The low two bits of a tag hold the kind. Text puts its alignment in bits 2-3 and Box puts its
// filled flag in bit 2.
enum Kind : uint8_t { kText = 0, kLine = 1, kBox = 2, kImage = 3 };

// An item's fields are gathered in a small buffer and appended to the page at once: pages hold
// millions of numbers, and a byte appended at a time costs more than the encoding itself.
class Packer {
  public:
    // Writes seven bits per byte, lowest first, with the high bit set on every byte but the last.
    // For example, 300 becomes 0xAC 0x02.
    void number(uint64_t v) {
        while (v >= 0x80) {
            *at_++ = static_cast<char>((v & 0x7F) | 0x80);
            v >>= 7;
        }
        *at_++ = static_cast<char>(v);
    }
    // Zigzag mapping keeps small negatives short: 0→0, -1→1, 1→2, -2→3.
    void integer(int64_t v) {
        number((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
    }
    void byte(uint8_t b) { *at_++ = static_cast<char>(b); }
    // Appends what was gathered, then `bytes` with their length before them.
    void appendTo(std::string& out, const std::string* bytes = nullptr) {
        if (bytes) number(bytes->size());
        out.append(buffer_, static_cast<size_t>(at_ - buffer_));
        if (bytes) out += *bytes;
        at_ = buffer_;
    }

  private:
    char buffer_[8 * 10]; // a tag, six numbers and a length, each at most 10 bytes
    char* at_ = buffer_;
};

// Reads what Packer wrote; a read past the end marks the reader failed.
struct Reader {
    const unsigned char* p;
    const unsigned char* end;
    bool failed = false;

    // Reads at most ten bytes. Running out of input, or a continuation past 64 bits, marks the
    // reader failed and yields 0.
    uint64_t number() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (p == end) break;
            unsigned char b = *p++;
            v |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        failed = true;
        return 0;
    }
    // Undoes the zigzag mapping, so 3 gives -2, then narrows the result to int.
    int integer() {
        uint64_t v = number();
        return static_cast<int>(static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1));
    }
    uint8_t byte() {
        if (p == end) {
            failed = true;
            return 0;
        }
        return *p++;
    }
    std::string bytes() {
        uint64_t n = number();
        // A length longer than the bytes left fails without reading, so a damaged length cannot
        // run past the buffer.
        if (n > static_cast<uint64_t>(end - p)) {
            failed = true;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(p), n);
        p += n;
        return s;
    }
};

// Reads errno when the message is built, so it must be called right after the failing system call.
Error storeError(const std::string& what) {
    return Error{0, "Não foi possível guardar as páginas do relatório no arquivo temporário (" +
                        what + "): " + std::strerror(errno)};
}

} // namespace

PageStore::PageStore(size_t memoryLimit, std::string spillFolder)
    : memoryLimit_(memoryLimit), spillFolder_(std::move(spillFolder)) {}

PageStore::~PageStore() {
    clear();
}

// Resets the status so appends work again. fonts_, colours_ and the growing flag are kept.
void PageStore::clear() {
    std::lock_guard lock(mutex_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    index_.clear();
    memory_.clear();
    memory_.shrink_to_fit();
    memoryBytes_ = 0;
    pendingWrites_.clear();
    pendingWrites_.shrink_to_fit();
    fileSize_ = 0;
    status_ = Status::success();
}

uint32_t PageStore::fontId(const Font& font) {
    // Reports use a handful of fonts: a linear search beats hashing.
    for (size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i] == font) return static_cast<uint32_t>(i);
    fonts_.push_back(font);
    return static_cast<uint32_t>(fonts_.size() - 1);
}

uint32_t PageStore::colourId(Colour colour) {
    for (size_t i = 0; i < colours_.size(); ++i)
        if (colours_[i] == colour) return static_cast<uint32_t>(i);
    colours_.push_back(colour);
    return static_cast<uint32_t>(colours_.size() - 1);
}

// Layout: the item count, then for each item its tag, its fields and, for text and images, a
// length-prefixed string. Interning fonts and colours changes the tables, so encode must run under
// the lock.
void PageStore::encode(const Page& page, std::string& out) {
    out.clear();
    Packer pack;
    pack.number(page.items.size());
    pack.appendTo(out);
    for (const Item& item : page.items) {
        if (auto* t = std::get_if<Text>(&item)) {
            // Align::Right (1) shifted left by two gives tag 4.
            pack.byte(static_cast<uint8_t>(kText | static_cast<int>(t->align) << 2));
            pack.integer(t->x), pack.integer(t->y);
            pack.integer(t->width), pack.integer(t->height);
            pack.number(fontId(t->font)), pack.number(colourId(t->colour));
            pack.appendTo(out, &t->text);
        } else if (auto* l = std::get_if<Line>(&item)) {
            pack.byte(kLine);
            pack.integer(l->x1), pack.integer(l->y1);
            pack.integer(l->x2), pack.integer(l->y2);
            pack.integer(l->thickness), pack.number(colourId(l->colour));
            pack.appendTo(out);
        } else if (auto* b = std::get_if<Box>(&item)) {
            pack.byte(static_cast<uint8_t>(kBox | (b->filled ? 4 : 0)));
            pack.integer(b->x), pack.integer(b->y);
            pack.integer(b->width), pack.integer(b->height);
            pack.integer(b->thickness), pack.number(colourId(b->colour));
            // A fill colour id is written only for filled boxes. decode reads it only when the
            // tag's bit 2 is set.
            if (b->filled) pack.number(colourId(b->fill));
            pack.appendTo(out);
        } else if (auto* i = std::get_if<Image>(&item)) {
            pack.byte(kImage);
            pack.integer(i->x), pack.integer(i->y);
            pack.integer(i->width), pack.integer(i->height);
            pack.appendTo(out, &i->file);
        }
    }
}

Result<Page> PageStore::decode(const char* data, size_t size) const {
    Reader r{reinterpret_cast<const unsigned char*>(data),
             reinterpret_cast<const unsigned char*>(data) + size};
    auto font = [&]() -> Font {
        uint64_t id = r.number();
        // An id outside the table marks the page damaged instead of indexing past fonts_.
        if (id >= fonts_.size()) return r.failed = true, Font{};
        return fonts_[id];
    };
    auto colour = [&]() -> Colour {
        uint64_t id = r.number();
        if (id >= colours_.size()) return r.failed = true, Colour{};
        return colours_[id];
    };
    Page page;
    uint64_t n = r.number();
    // Every item takes at least one byte, so a count above the page's size is damage. This check
    // also bounds the reserve below.
    if (n > size) return Error{0, "Página do relatório danificada."};
    page.items.reserve(n);
    for (uint64_t k = 0; k < n && !r.failed; ++k) {
        uint8_t tag = r.byte();
        // tag & 3 always falls on one of the four cases.
        switch (tag & 3) {
        case kText: {
            auto& t = std::get<Text>(page.items.emplace_back(std::in_place_type<Text>));
            t.align = static_cast<Align>((tag >> 2) & 3);
            t.x = r.integer(), t.y = r.integer(), t.width = r.integer(), t.height = r.integer();
            t.font = font(), t.colour = colour();
            t.text = r.bytes();
            break;
        }
        case kLine: {
            auto& l = std::get<Line>(page.items.emplace_back(std::in_place_type<Line>));
            l.x1 = r.integer(), l.y1 = r.integer(), l.x2 = r.integer(), l.y2 = r.integer();
            l.thickness = r.integer(), l.colour = colour();
            break;
        }
        case kBox: {
            auto& b = std::get<Box>(page.items.emplace_back(std::in_place_type<Box>));
            b.x = r.integer(), b.y = r.integer(), b.width = r.integer(), b.height = r.integer();
            b.thickness = r.integer(), b.colour = colour();
            b.filled = (tag & 4) != 0;
            if (b.filled) b.fill = colour();
            break;
        }
        case kImage: {
            auto& i = std::get<Image>(page.items.emplace_back(std::in_place_type<Image>));
            i.x = r.integer(), i.y = r.integer(), i.width = r.integer(), i.height = r.integer();
            i.file = r.bytes();
            break;
        }
        }
    }
    // Leftover bytes count as damage too, so a page whose size disagrees with its items is
    // rejected.
    if (r.failed || r.p != r.end) return Error{0, "Página do relatório danificada."};
    return page;
}

void PageStore::append(const Page& page) {
    {
        std::lock_guard lock(mutex_);
        // Once the store has failed, pages are dropped without notice.
        if (!status_) return;
        encode(page, scratch_);
        // The limit is checked only while no file exists. For example, with 32 MiB, 31.9 MiB kept
        // plus a 200 KiB page triggers spill, and this page then takes the file branch.
        if (fd_ < 0 && memoryBytes_ + scratch_.size() > memoryLimit_ && !spill()) return;
        if (fd_ < 0) {
            // In memory, offset is the page's position in memory_, taken before the push.
            index_.push_back({memory_.size(), static_cast<uint32_t>(scratch_.size()), false});
            memory_.push_back(scratch_);
            memoryBytes_ += scratch_.size();
        } else {
            index_.push_back({fileSize_, static_cast<uint32_t>(scratch_.size()), true});
            pendingWrites_ += scratch_;
            fileSize_ += scratch_.size();
            if (pendingWrites_.size() >= kWriteBuffer) flushWrites();
        }
    }
    // Readers are notified after the lock is released, so they do not wake only to block on it.
    grown_.notify_all();
}

int PageStore::count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(index_.size());
}

void PageStore::setGrowing(bool growing) {
    {
        std::lock_guard lock(mutex_);
        growing_ = growing;
    }
    grown_.notify_all();
}

bool PageStore::waitForPage(int index) const {
    std::unique_lock lock(mutex_);
    // A negative index satisfies the predicate at once and then reports false.
    grown_.wait(lock, [&] { return !growing_ || index < static_cast<int>(index_.size()); });
    return index >= 0 && index < static_cast<int>(index_.size());
}

int PageStore::waitForAll() const {
    std::unique_lock lock(mutex_);
    grown_.wait(lock, [&] { return !growing_; });
    return static_cast<int>(index_.size());
}

Status PageStore::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

bool PageStore::spilled() const {
    std::lock_guard lock(mutex_);
    return fd_ >= 0;
}

// Moves the pages kept in memory to a new temporary file; later pages go there too.
bool PageStore::spill() {
    std::string folder = spillFolder_;
    if (folder.empty()) {
        std::error_code ec;
        folder = std::filesystem::temp_directory_path(ec).string();
        if (ec) folder = "/tmp";
    }
    std::string name = folder + "/saldora-paginas-XXXXXX";
    // mkstemp replaces the XXXXXX in name's own buffer, so name then holds the real path to
    // unlink.
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0) {
        status_ = storeError(name);
        return false;
    }
    ::unlink(name.c_str()); // gone with the descriptor, even after a crash
    // Entries are rewritten in order, so the pages lie back to back in the file. Each memory_
    // string is read before its entry's offset is replaced.
    for (Entry& e : index_) {
        pendingWrites_ += memory_[e.offset];
        e.offset = fileSize_;
        e.inFile = true;
        fileSize_ += e.size;
        if (pendingWrites_.size() >= kWriteBuffer && !flushWrites()) return false;
    }
    // Assigning an empty vector frees the memory that clear() on its own would keep.
    memory_ = {};
    memoryBytes_ = 0;
    return flushWrites();
}

bool PageStore::flushWrites() {
    // Pending bytes are always the file's tail. With fileSize_ 5000 and 1200 bytes pending, the
    // write starts at 3800.
    uint64_t at = fileSize_ - pendingWrites_.size();
    size_t done = 0;
    while (done < pendingWrites_.size()) {
        ssize_t n = ::pwrite(fd_, pendingWrites_.data() + done, pendingWrites_.size() - done,
                             static_cast<off_t>(at + done));
        // A call interrupted by a signal is retried. Any other error, or a write of zero bytes,
        // sets the status.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            status_ = storeError("gravação");
            return false;
        }
        done += static_cast<size_t>(n);
    }
    pendingWrites_.clear();
    return true;
}

size_t PageStore::pageBytes(int index) const {
    std::lock_guard lock(mutex_);
    // Gives 0 for a page that does not exist.
    return index >= 0 && index < static_cast<int>(index_.size()) ? index_[index].size : 0;
}

Result<Page> PageStore::page(int index) const {
    std::lock_guard lock(mutex_);
    if (index < 0 || index >= static_cast<int>(index_.size()))
        return Error{0, "Página inexistente no relatório."};
    const Entry& e = index_[index];
    if (!e.inFile) return decode(memory_[e.offset].data(), e.size);
    uint64_t flushed = fileSize_ - pendingWrites_.size();
    // Pages not yet flushed are decoded straight from pendingWrites_, because the file does not
    // hold them yet.
    if (e.offset >= flushed) return decode(pendingWrites_.data() + (e.offset - flushed), e.size);
    std::string buffer(e.size, '\0');
    size_t done = 0;
    // pread may return fewer bytes than asked, so reading continues until the whole page is in.
    while (done < e.size) {
        ssize_t n =
            ::pread(fd_, buffer.data() + done, e.size - done, static_cast<off_t>(e.offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return storeError("leitura");
        done += static_cast<size_t>(n);
    }
    return decode(buffer.data(), buffer.size());
}

} // namespace saldora::report
