#include "plugin/ControlFill.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

namespace
{
// Parameters edited on a script. Time counts in reads: every read of the edit count and every read of the
// controls is one tick, and an edit (the count moves, the filter level rises by 0.25) lands just before
// the tick the script names.
struct ScriptedParameters
{
    std::vector<int> editBeforeTick;
    mutable int ticks = 0;
    mutable std::uint32_t count = 0;
    mutable double filterLevel = 0.0;

    void tick() const
    {
        ++ticks;
        for (const int at : editBeforeTick)
            if (ticks == at)
            {
                ++count;
                filterLevel += 0.25;
            }
    }

    std::uint32_t load(std::memory_order) const
    {
        tick();
        return count;
    }

    ChainControls read() const
    {
        tick();
        ChainControls c;
        c.filterLevel = filterLevel;
        c.delayOn = true;
        return c;
    }
};

// Without edits the ticks run: 1 the count, 2 the controls for the first sample, then s + 3 the count for
// sample s. Once a sample finds the count moved, each sample from it on reads the controls, one tick each.
TEST(ControlFill, EverySampleFromTheFirstThatSeesAnEditReadsTheControlsItself)
{
    constexpr int n = 64;
    struct Case
    {
        const char* name;
        std::vector<int> edits;
        std::vector<std::pair<int, double>> levelFromSample;
    };
    const Case cases[] = {
        { "no edit", {}, { { 0, 0.0 } } },
        { "an edit before the block", { 1 }, { { 0, 0.25 } } },
        { "an edit between the first reads of count and controls", { 2 }, { { 0, 0.25 } } },
        { "an edit first seen by sample 16", { 19 }, { { 0, 0.0 }, { 16, 0.25 } } },
        { "an edit first seen by the last sample", { n + 2 }, { { 0, 0.0 }, { n - 1, 0.25 } } },
        { "an edit after the block", { n + 3 }, { { 0, 0.0 } } },
        { "a second edit while each sample reads", { 19, 30 }, { { 0, 0.0 }, { 16, 0.25 }, { 26, 0.5 } } },
    };
    for (const auto& c : cases)
    {
        ScriptedParameters parameters;
        parameters.editBeforeTick = c.edits;
        std::vector<ChainControls> controls(n);
        korvo::fillControls(controls.data(), n, parameters, [&] { return parameters.read(); });

        size_t step = 0;
        for (int s = 0; s < n; ++s)
        {
            if (step + 1 < c.levelFromSample.size() && s == c.levelFromSample[step + 1].first)
                ++step;
            ASSERT_EQ(controls[static_cast<size_t>(s)].filterLevel, c.levelFromSample[step].second)
                << c.name << ", sample " << s;
            ASSERT_TRUE(controls[static_cast<size_t>(s)].delayOn) << c.name << ", sample " << s;
        }
    }
}
} // namespace
