#pragma once

#include "plugin/ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <array>
#include <vector>

// Host indices of the switches the window's click rules set, for tests of what a click writes.
namespace korvo::test::rule
{
inline constexpr int stop8 = parameterIndex("dbStop1_8");
inline constexpr int stop4 = parameterIndex("dbStop1_4");
inline constexpr int stop2 = parameterIndex("dbStop1_2");
inline constexpr int half = parameterIndex("dbDelayHalf");
inline constexpr int doubled = parameterIndex("dbDelayDouble");
inline constexpr int linked = parameterIndex("dbDelayLink");
inline constexpr int reverse = parameterIndex("dbDelayRev");
inline constexpr int l1 = parameterIndex("dbDelayL1");
inline constexpr int l2 = parameterIndex("dbDelayL2");
inline constexpr int l3 = parameterIndex("dbDelayL3");
inline constexpr int l4 = parameterIndex("dbDelayL4");
inline constexpr int r1 = parameterIndex("dbDelayR1");
inline constexpr int r2 = parameterIndex("dbDelayR2");
inline constexpr int r3 = parameterIndex("dbDelayR3");
inline constexpr int r4 = parameterIndex("dbDelayR4");

inline constexpr std::array<int, 15> all { stop8, stop4, stop2, half, doubled, linked, reverse, l1,
                                           l2,    l3,    l4,    r1,   r2,      r3,     r4 };

// Sets the rule switches through the host-facing setter: those in `on` on, the others off.
inline void switchOnly(juce::AudioProcessor& processor, const std::vector<int>& on)
{
    for (int index : all)
        processor.getParameters()[index]->setValueNotifyingHost(
            std::find(on.begin(), on.end(), index) != on.end() ? 1.0f : 0.0f);
}
} // namespace korvo::test::rule
