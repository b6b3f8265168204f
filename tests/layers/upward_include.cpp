// Compiled against a lower layer only: the build must refuse it, as it refuses any include that
// points up the layers. UPWARD_HEADER names a header of a layer above.
#include UPWARD_HEADER
