#pragma once

#include <array>
#include <atomic>
#include <cstdint>

// The last 200 display values of the output, written by the audio thread once per sample and read by
// the editor's timer. A ring of atomics with an atomic write count: the writer never waits and never
// shifts the whole history, and a reader sees every value it reads whole (at worst one frame stale).
class DisplayHistory
{
public:
    static constexpr int kSize = 200;
    static constexpr double kSilence = 0.5;

    DisplayHistory() noexcept
    {
        for (auto& v : values)
            v.store(kSilence, std::memory_order_relaxed);
    }

    // Audio thread: appends the newest value, dropping the oldest.
    void push(double value) noexcept
    {
        const auto count = writeCount.load(std::memory_order_relaxed);
        values[count % kSize].store(value, std::memory_order_relaxed);
        writeCount.store(count + 1, std::memory_order_release);
    }

    // Audio thread: appends n values at once. Only the newest kSize of them can still be in the history
    // afterwards, so only those are written; the write count moves on by n all the same.
    void pushAll(const double* newest, int n) noexcept
    {
        const auto count = writeCount.load(std::memory_order_relaxed);
        const int first = n > kSize ? n - kSize : 0;
        auto slot = (count + static_cast<std::uint32_t>(first)) % kSize;
        for (int i = first; i < n; ++i)
        {
            values[slot].store(newest[i], std::memory_order_relaxed);
            if (++slot == kSize)
                slot = 0;
        }
        writeCount.store(count + static_cast<std::uint32_t>(n), std::memory_order_release);
    }

    // Any thread: the values oldest first, the newest at index kSize - 1.
    std::array<double, kSize> snapshot() const noexcept
    {
        std::array<double, kSize> out {};
        const auto count = writeCount.load(std::memory_order_acquire);
        for (std::uint32_t i = 0; i < kSize; ++i)
            out[i] = values[(count + i) % kSize].load(std::memory_order_relaxed);
        return out;
    }

private:
    std::array<std::atomic<double>, kSize> values;
    std::atomic<std::uint32_t> writeCount { 0 };
};
