/*
 * Checks the real-time rules of processBlock: no heap allocation once prepared, in either
 * precision, with smaller blocks, a running stop and bit-crush; no parameter written from the
 * audio thread even while x2 overrides 1/2; blocks larger than announced processed alike in float
 * and double; and that the allocation counter itself works. A helper feeds a sine through the rig
 * block by block and counts allocations only inside each process call.
 */
#include "tests/plugin/ProcessorRig.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using korvo::test::ProcessorRig;
using korvo::test::ScopedAllocationCounter;

namespace
{
// The vectors are made once before the loop and the counter lives only around rig.process, so
// building the input never counts; the sine's phase runs on across blocks through b * blockSize +
// i.
template <typename Sample>
long allocationsWhileProcessing(ProcessorRig& rig, int blocks, int blockSize)
{
    std::vector<Sample> left(static_cast<size_t>(blockSize)), right(static_cast<size_t>(blockSize));
    long total = 0;
    for (int b = 0; b < blocks; ++b)
    {
        for (size_t i = 0; i < left.size(); ++i)
            left[i] = right[i] = static_cast<Sample>(0.8 * std::sin(0.01 * (b * blockSize + static_cast<int>(i))));
        ScopedAllocationCounter counter;
        rig.process(left, right);
        total += counter.count();
    }
    return total;
}
} // namespace

TEST(Realtime, ProcessingAllocatesNothingAfterPreparation)
{
    if (!korvo::test::ScopedAllocationCounter::available())
        GTEST_SKIP() << "this build cannot count allocations";
    ProcessorRig rig(48000.0, 512);
    auto& p = rig.processor;
    rig.set(p.dbDistortion, 0.5f);
    rig.set(p.dbFilter, 0.8f);
    rig.set(p.dbDelay, 0.5f);
    rig.set(p.dbDelayRev, 1.0f);
    rig.set(p.dbDelayHalf, 1.0f);
    rig.set(p.dbDelayDouble, 1.0f); // x2 wins over 1/2

    EXPECT_EQ(allocationsWhileProcessing<double>(rig, 50, 512), 0);
    EXPECT_EQ(allocationsWhileProcessing<float>(rig, 50, 512), 0);
    EXPECT_EQ(allocationsWhileProcessing<float>(rig, 20, 100), 0) << "smaller blocks than announced";

    rig.set(p.dbStop1_4, 1.0f);
    EXPECT_EQ(allocationsWhileProcessing<float>(rig, 100, 512), 0) << "a stop runs";
    rig.set(p.dbDistortionMode, 1.0f);
    rig.set(p.dbStop1_4, 0.0f);
    EXPECT_EQ(allocationsWhileProcessing<double>(rig, 20, 512), 0) << "bit-crush, resume fade";
}

// Notifies and records any parameter change or gesture that comes from the thread it watches.
class AudioThreadWrites : public juce::AudioProcessorListener, public juce::AudioProcessorParameter::Listener
{
public:
    // Registers on the processor and on every parameter, and the destructor removes each
    // registration, so this object must not outlive the processor.
    explicit AudioThreadWrites(juce::AudioProcessor& p) : processor(p)
    {
        processor.addListener(this);
        for (auto* parameter : processor.getParameters())
            parameter->addListener(this);
    }
    ~AudioThreadWrites() override
    {
        processor.removeListener(this);
        for (auto* parameter : processor.getParameters())
            parameter->removeListener(this);
    }

    // A default id matches no thread, so nothing is counted until the audio thread stores its own
    // id; both fields are atomic because callbacks may run on either thread.
    std::atomic<std::thread::id> watched {};
    std::atomic<int> count { 0 };

private:
    void note()
    {
        if (std::this_thread::get_id() == watched.load())
            ++count;
    }
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override { note(); }
    // General processor changes are not counted; only parameter values and gestures are.
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int) override { note(); }
    void parameterValueChanged(int, float) override { note(); }
    void parameterGestureChanged(int, bool) override { note(); }

    juce::AudioProcessor& processor;
};

// The audio thread never writes a parameter (a write would reach the host as an output change with no
// gesture, and take the listeners' lock): with "Delay 1/2" and "Delay x2" both on it follows x2 on its
// own, and the message thread switches 1/2 off.
TEST(Realtime, TheAudioThreadWritesNoParameter)
{
    ProcessorRig rig(48000.0, 256);
    auto& p = rig.processor;
    rig.set(p.dbDelay, 0.5f);
    // The left note moves to the fourth, with both 1/2 and x2 on and a 1/8 stop set, so the audio
    // thread has a conflict to settle and a stop to run.
    rig.set(p.dbDelayL3, 0.0f);
    rig.set(p.dbDelayL4, 1.0f);
    rig.set(p.dbDelayHalf, 1.0f);
    rig.set(p.dbDelayDouble, 1.0f);
    rig.set(p.dbStop1_8, 1.0f);

    // Declared after the rig, so it is destroyed first and removes its listeners while the
    // processor still exists.
    AudioThreadWrites writes(p);
    std::thread audio(
        [&]
        {
            writes.watched = std::this_thread::get_id();
            allocationsWhileProcessing<float>(rig, 20, 256); // a stop runs
            // Watching pauses around the host-style write so that write is not counted.
            writes.watched = std::thread::id();
            rig.set(p.dbStop1_8, 0.0f); // a host's automation, on the audio thread, is the host's write
            writes.watched = std::this_thread::get_id();
            allocationsWhileProcessing<double>(rig, 20, 256);
        });
    audio.join();

    EXPECT_EQ(writes.count.load(), 0);
    // 48000 samples is 1 s at 48 kHz: the 0.5 s quarter note doubled, so x2 took effect although
    // 1/2 is still on.
    EXPECT_EQ(p.dsp->lastLength[0], 48000) << "a 1/4 note doubled at 120 bpm";
    EXPECT_TRUE(p.dbDelayHalf->get()) << "until the message thread switches it off";

    p.doubleOverridesHalf->apply();
    EXPECT_FALSE(p.dbDelayHalf->get());
    EXPECT_TRUE(p.dbDelayDouble->get());
}

TEST(Realtime, BlocksLargerThanAnnouncedAreStillProcessed)
{
    // Both rigs announce 64-sample blocks and then get 4096; the double input is the float input
    // widened, so any difference comes from processing.
    ProcessorRig floats(48000.0, 64), doubles(48000.0, 64);
    for (auto* rig : { &floats, &doubles })
        rig->set(rig->processor.dbDelay, 0.6f);
    for (int b = 0; b < 8; ++b)
    {
        std::vector<float> fl(4096), fr(4096);
        std::vector<double> dl(4096), dr(4096);
        for (size_t i = 0; i < fl.size(); ++i)
        {
            fl[i] = fr[i] =
                static_cast<float>(0.5 * std::sin(0.003 * static_cast<double>(b * 4096 + static_cast<int>(i))));
            dl[i] = dr[i] = static_cast<double>(fl[i]);
        }
        floats.process(fl, fr);
        doubles.process(dl, dr);
        for (size_t i = 0; i < fl.size(); ++i)
            ASSERT_EQ(fl[i], static_cast<float>(dl[i])) << "block " << b << " sample " << i;
    }
}

TEST(Realtime, TheCounterSeesAllocations)
{
    if (!korvo::test::ScopedAllocationCounter::available())
        GTEST_SKIP() << "this build cannot count allocations";
    ScopedAllocationCounter counter;
    auto* p = new int(3);
    delete p;
    EXPECT_GE(counter.count(), 1);
    // The HeapBlock check runs only when the counter also counts malloc; counts add up in one
    // counter, so the second allocation makes it at least 2.
    if (ScopedAllocationCounter::countsMalloc())
    {
        juce::HeapBlock<char> block(100);
        EXPECT_GE(counter.count(), 2);
    }
}
