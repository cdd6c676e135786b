#pragma once

#include "dsp/CDSP.h"

#include <atomic>

namespace korvo
{
// Each sample's switches and levels for a block, as if read from the parameters afresh for every
// sample. `read` reads them all; `edits` counts the parameters' edits (see CountedParameters.h). While the
// count stays where it was when the first sample read them, no value can have moved since, and the next
// sample takes the same controls without reading ten parameters again; from the first sample that finds
// the count moved, each sample reads them itself.
template <typename EditCounter, typename ReadControls>
void fillControls(ChainControls* controls, int n, const EditCounter& edits, ReadControls read) noexcept
{
    const auto editsAtFirstRead = edits.load(std::memory_order_acquire);
    const ChainControls unmoved = read();
    int sample = 0;
    while (sample < n && edits.load(std::memory_order_acquire) == editsAtFirstRead)
        controls[sample++] = unmoved;
    for (; sample < n; ++sample)
        controls[sample] = read();
}
} // namespace korvo
