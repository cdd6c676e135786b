#include "tests/plugin/ProcessorRig.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>

using korvo::test::ProcessorRig;
using korvo::test::ScopedAllocationCounter;

namespace
{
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
    rig.set(p.dbDelayDouble, 1.0f); // the audio thread writes a parameter back

    EXPECT_EQ(allocationsWhileProcessing<double>(rig, 50, 512), 0);
    EXPECT_EQ(allocationsWhileProcessing<float>(rig, 50, 512), 0);
    EXPECT_EQ(allocationsWhileProcessing<float>(rig, 20, 100), 0) << "smaller blocks than announced";

    rig.set(p.dbStop1_4, 1.0f);
    EXPECT_EQ(allocationsWhileProcessing<float>(rig, 100, 512), 0) << "a stop runs";
    rig.set(p.dbDistortionMode, 1.0f);
    rig.set(p.dbStop1_4, 0.0f);
    EXPECT_EQ(allocationsWhileProcessing<double>(rig, 20, 512), 0) << "bit-crush, resume fade";
}

TEST(Realtime, BlocksLargerThanAnnouncedAreStillProcessed)
{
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
    if (ScopedAllocationCounter::countsMalloc())
    {
        juce::HeapBlock<char> block(100);
        EXPECT_GE(counter.count(), 2);
    }
}
