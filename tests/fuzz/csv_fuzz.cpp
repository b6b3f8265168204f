// The CSV reader of `load` and `lancar`: any bytes read record by record, each field turned into
// a value of a posting's fields as `load` does, until the end or the first refusal.
#include "data/csv.h"
#include "data/field_text.h"
#include "data/files.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

using namespace saldora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    csv::Reader reader(in);
    const store::Table& t = files::Cadmov1::table();
    std::vector<std::string> fields;
    for (int records = 0; records < 10000; ++records) {
        auto more = reader.next(fields);
        if (!more || !*more) break;
        for (size_t i = 0; i < fields.size() && i < t.fields.size(); ++i)
            (void)store::fromPlainText(t.fields[i], fields[i]);
    }
    return 0;
}
