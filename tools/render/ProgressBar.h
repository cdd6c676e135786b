/*
 * Draws a 40-cell bar on stderr, rewriting the same line through a carriage return. update redraws
 * only when the count of filled cells changes, and finish ends the line. When the bar is disabled,
 * both do nothing.
 */
#pragma once

#include <iostream>
#include <string>

namespace korvo::render
{
// A one-line progress bar on stderr, redrawn only when it grows.
class ProgressBar
{
public:
    explicit ProgressBar(bool enabled) : show(enabled) {}

    void update(double fraction)
    {
        if (!show)
            return;
        // A fraction of 0.5 fills 20 cells.
        const int filled = static_cast<int>(fraction * kWidth);
        if (filled == lastFilled)
            return;
        lastFilled = filled;
        std::cerr << "\r[" << std::string(static_cast<size_t>(filled), '#')
                  << std::string(static_cast<size_t>(kWidth - filled), ' ') << "] "
                  << static_cast<int>(fraction * 100.0) << "%" << std::flush;
    }

    void finish()
    {
        if (show)
            std::cerr << "\n";
    }

private:
    static constexpr int kWidth = 40;
    bool show;
    // Starting at -1 makes the first update draw, even at 0.
    int lastFilled = -1;
};
} // namespace korvo::render
