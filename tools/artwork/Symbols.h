#pragma once

#include "tools/artwork/Typography.h"

#include <juce_graphics/juce_graphics.h>

// The symbols printed on buttons and panels, as filled outlines placed in a box.
namespace korvo::art
{
enum class NoteValue
{
    sixteenth,
    eighth,
    dottedEighth,
    quarter
};

// A note of the given value; every note puts its head at the same place in the box, so a row of
// them lines up.
juce::Path noteSymbol(NoteValue value, juce::Rectangle<float> box);

// The fraction one half, and "times two".
juce::Path halfSymbol(const Typography& type, juce::Rectangle<float> box);
juce::Path timesTwoSymbol(const Typography& type, juce::Rectangle<float> box);

// Two interlocked chain links.
juce::Path chainLinkSymbol(juce::Rectangle<float> box);

// A lightning bolt filling the box's height.
juce::Path boltSymbol(juce::Rectangle<float> box);

// A triangle pointing right, filling the box.
juce::Path rightArrow(juce::Rectangle<float> box);

// Line drawings of what each panel does: a clipped wave, low- and high-pass curves, fading echoes.
juce::Path distortionIcon(juce::Rectangle<float> box);
juce::Path filterIcon(juce::Rectangle<float> box);
juce::Path delayIcon(juce::Rectangle<float> box);
} // namespace korvo::art
