// The editor reads what the audio thread publishes while it processes; under ThreadSanitizer these tests
// prove that the reads never race with the writes.
#include "tests/plugin/ProcessorRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using korvo::test::ProcessorRig;

TEST(DisplayPublication, HistorySnapshotsAreOldestFirstAndWholeWhileWritten)
{
    // A writer thread pushes 200000 values cycling through 0.000 to 0.999 while this thread keeps
    // taking snapshots; every value read must be one that was pushed or 0.5.
    DisplayHistory history;
    std::atomic<bool> done { false };
    std::thread writer(
        [&]
        {
            for (int i = 0; i < 200000; ++i)
                history.push(static_cast<double>(i % 1000) / 1000.0);
            done = true;
        });

    int snapshots = 0;
    while (!done)
    {
        for (double v : history.snapshot())
            ASSERT_TRUE(v == 0.5 || (v >= 0.0 && v < 1.0)) << v;
        ++snapshots;
    }
    writer.join();
    EXPECT_GT(snapshots, 0);

    // After the join the snapshot holds the final pushes oldest first: entry k is push 199800 + k,
    // so entry 0 holds 0.8.
    const auto last = history.snapshot();
    for (int k = 0; k < DisplayHistory::kSize; ++k)
        EXPECT_EQ(last[static_cast<size_t>(k)], static_cast<double>((200000 - 200 + k) % 1000) / 1000.0);
}

TEST(DisplayPublication, EditorSideReadsWhileTheAudioThreadProcesses)
{
    ProcessorRig rig(48000.0, 256);
    auto& p = rig.processor;
    std::atomic<bool> done { false };
    std::thread audio(
        [&]
        {
            // The audio thread processes 400 blocks of 256 samples, engaging the 1/8 stop for 50
            // blocks and releasing it for the next 50.
            for (int b = 0; b < 400; ++b)
            {
                // Engage and release a stop now and then, so that every display value moves.
                p.dbStop1_8->setValueNotifyingHost(b % 100 < 50 ? 1.0f : 0.0f);
                std::vector<double> left(256), right(256);
                for (int i = 0; i < 256; ++i)
                    left[static_cast<size_t>(i)] = right[static_cast<size_t>(i)] = std::sin(0.01 * (b * 256 + i));
                rig.process(left, right);
            }
            done = true;
        });

    double sum = 0.0;
    // Meanwhile this thread reads every published value: history, stop state, stop display, meter
    // and the update flag.
    while (!done)
    {
        for (double v : p.displayHistory.snapshot())
            sum += v;
        sum += p.stopSixteenths.load() + p.stopDisplayValue.load() + p.outputMeter.load();
        sum += p.updateAvailable.load() ? 1.0 : 0.0;
    }
    audio.join();
    // The sum must stay finite, so no read returned NaN or infinity.
    EXPECT_TRUE(std::isfinite(sum));
}
