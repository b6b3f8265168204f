#pragma once
// The pace of work done in batches that are one transaction each (a mass deletion): each batch is
// sized to fill a time slice, so that a slice costs one commit. Shared by the progress window and
// the runs without a window, so that all of them step alike.
#include <algorithm>
#include <cstdint>

namespace saldora {

// The next batch after one of `batch` records took `tookMs`: scaled by how far it fell short of
// or ran past `sliceMs`, by at most a half or a double a step so one odd batch (a sync that waits
// on the disk) does not swing it, and never below `smallest`.
inline int batchFillingSlice(int batch, int64_t tookMs, int sliceMs, int smallest) {
    constexpr int kLargest = 1 << 20;
    const double factor =
        std::clamp(static_cast<double>(sliceMs) / static_cast<double>(std::max<int64_t>(tookMs, 1)),
                   0.5, 2.0);
    return std::clamp(static_cast<int>(batch * factor), smallest, std::max(smallest, kLargest));
}

} // namespace saldora
