// What the strictest plug-in validators check, against the built bundle loaded as a DAW loads it.
#include "tests/host/HostFixture.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ScopedVariable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

using korvo::test::loadKorvo;

namespace
{
// A host transport at a fixed tempo, or one that knows no tempo at all.
class HostPlayHead : public juce::AudioPlayHead
{
public:
    explicit HostPlayHead(std::optional<double> tempo) : bpm(tempo) {}

    // Returns a position with only the tempo filled in when `bpm` holds one; otherwise every field
    // is left unset, which is how the plug-in meets a host that reports no tempo.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        if (bpm)
            info.setBpm(*bpm);
        return info;
    }

    // Read on every getPosition call. The streaming tests use 140 BPM or none; the re-prepare test
    // uses 45.
    std::optional<double> bpm;
};

// Puts the same channel set on one input and one output bus and returns whether the plug-in took
// it. A false result is expected for sets the plug-in refuses, such as 5.1.
bool setLayout(juce::AudioPluginInstance& plugin, const juce::AudioChannelSet& set)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(set);
    layout.outputBuses.add(set);
    return plugin.setBusesLayout(layout);
}

// Drive, a resonant filter, loud reversed echoes: every stage has state that could go wrong.
void engageEverything(juce::AudioPluginInstance& plugin)
{
    // The indices follow the parameter order the loaded instance reports. If that order changes,
    // these writes land on other parameters and the named stages stay idle.
    const auto& p = plugin.getParameters();
    p[5]->setValueNotifyingHost(0.6f);  // Distortion Level
    p[8]->setValueNotifyingHost(0.15f); // Filter Level: resonant low-pass
    p[12]->setValueNotifyingHost(0.9f); // Delay Level
    p[16]->setValueNotifyingHost(1.0f); // Delay REV
    p[14]->setValueNotifyingHost(1.0f); // Delay x2
}

template <typename Sample>
::testing::AssertionResult allNormalOrZero(const juce::AudioBuffer<Sample>& buffer, int channels)
{
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const Sample v = buffer.getSample(c, i);
            if (!std::isfinite(v) || (v != 0 && !std::isnormal(v)))
                return ::testing::AssertionFailure() << "channel " << c << " sample " << i << " is " << v;
        }
    return ::testing::AssertionSuccess();
}

struct Stream
{
    double rate;
    bool mono;
    std::vector<int> blocks; // repeated until the duration is covered
    // Chooses whether the play head reports 140 BPM or no tempo at all.
    bool hostTempo;
};

std::string describe(const Stream& s)
{
    // For example, 44100.5 Hz stereo with blocks {64} and a tempo gives
    // "441005_stereo_blocks_64_tempo". Multiplying the rate by ten keeps 44100.5 apart from 44100.
    std::string blocks;
    for (int b : s.blocks)
        blocks += std::to_string(b) + "_";
    return std::to_string(static_cast<int>(s.rate * 10)) + (s.mono ? "_mono_" : "_stereo_") + "blocks_" + blocks +
           (s.hostTempo ? "tempo" : "notempo");
}

void PrintTo(const Stream& s, std::ostream* os)
{
    *os << describe(s);
}

std::vector<Stream> streams()
{
    // 4 rates × 2 layouts × 6 block patterns × 2 tempo choices give 96 cases. 44100.5 is a rate
    // that is not a whole number.
    std::vector<Stream> all;
    const std::vector<std::vector<int>> blockPatterns = { { 1 },   { 64 },   { 480 },
                                                          { 512 }, { 1024 }, { 7, 300, 1, 129, 1024, 33 } };
    for (double rate : { 44100.0, 48000.0, 96000.0, 44100.5 })
        for (bool mono : { false, true })
            for (const auto& blocks : blockPatterns)
                for (bool tempo : { true, false })
                    all.push_back({ rate, mono, blocks, tempo });
    return all;
}

class Streaming : public ::testing::TestWithParam<Stream>
{
};
} // namespace

TEST(HostLifecycle, InstancesOpenColdAndWarmAndCloseInEitherOrder)
{
    for (const bool firstGoesFirst : { true, false })
    {
        auto first = loadKorvo();
        auto second = loadKorvo();
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        if (firstGoesFirst)
            first.reset();
        else
            second.reset();
    }
    // Create and destroy quickly, while each instance's update request may still be in flight.
    for (int i = 0; i < 10; ++i)
        ASSERT_NE(loadKorvo(), nullptr);
}

TEST_P(Streaming, OutputIsAlwaysFiniteAndNormalAndSilenceDecays)
{
    const auto& s = GetParam();
    // A VST3 host never sends more than it announced, so it announces the largest block of the pattern.
    const int maxBlock = *std::max_element(s.blocks.begin(), s.blocks.end());
    auto plugin = loadKorvo(s.rate, maxBlock);
    ASSERT_NE(plugin, nullptr);
    ASSERT_TRUE(setLayout(*plugin, s.mono ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo()));
    HostPlayHead playHead(s.hostTempo ? std::optional<double>(140.0) : std::nullopt);
    plugin->setPlayHead(&playHead);
    engageEverything(*plugin);
    // Preparation comes after the layout, play head and parameters are set, so it is done for the
    // configuration that is then processed.
    plugin->prepareToPlay(s.rate, maxBlock);

    const int channels = s.mono ? 1 : 2;
    juce::MidiBuffer midi;
    juce::Random random(7);
    // Sized once to the largest block. Each later setSize shrinks it with avoidReallocating, so
    // its storage is kept between blocks.
    juce::AudioBuffer<float> buffer(channels, maxBlock);
    // Feeds at least `seconds` of audio and may run up to one block past it. At 48000 Hz, 0.3 s is
    // 14400 samples; with 1024-sample blocks that takes 15 blocks, or 15360 samples. The lambda
    // returns the largest output magnitude seen on channel 0.
    const auto run = [&](double seconds, bool silent)
    {
        double peak = 0.0;
        int done = 0, k = 0;
        const int total = static_cast<int>(seconds * s.rate);
        while (done < total)
        {
            // Cycles through the pattern block by block, so uneven patterns repeat in order until
            // the duration is covered.
            const int n = s.blocks[static_cast<size_t>(k++) % s.blocks.size()];
            buffer.setSize(channels, n, false, false, true);
            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < n; ++i)
                    buffer.setSample(c, i, silent ? 0.0f : 1.2f * (random.nextFloat() * 2.0f - 1.0f));
            plugin->processBlock(buffer, midi);
            EXPECT_TRUE(allNormalOrZero(buffer, channels));
            peak = std::max(peak, static_cast<double>(buffer.getMagnitude(0, n)));
            done += n;
        }
        return peak;
    };

    // One-sample blocks cost a host call per sample: they get a shorter run, long enough for the checks
    // on every sample but not for the echoes to die away.
    const bool singleSamples = s.blocks == std::vector<int> { 1 };
    const double scale = singleSamples ? 0.1 : 1.0;
    // Noise first, then silence in three parts: the first 0.3 s of tail, 2.5 s skipped over, and a
    // last 0.3 s whose peak must be lower.
    run(0.3 * scale, false);
    const double tailStart = run(0.3 * scale, true);
    run(2.5 * scale, true);
    const double tailEnd = run(0.3 * scale, true);
    // With the 0.1 scale, the 0.25 s gap is too short for the echoes to fade, so the decay check
    // is skipped.
    if (!singleSamples)
    {
        EXPECT_LT(tailEnd, tailStart) << "the echoes die away";
    }
    plugin->releaseResources();
}

namespace
{
std::string streamName(const ::testing::TestParamInfo<Stream>& param)
{
    // Test names may only hold letters, digits and underscores, so any other character becomes
    // '_'.
    std::string name = describe(param.param);
    for (auto& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}
} // namespace

// Creates one Streaming test for each of the 96 cases, each named by streamName.
INSTANTIATE_TEST_SUITE_P(HostStreams, Streaming, ::testing::ValuesIn(streams()), streamName);

TEST(HostProcessing, DoublePrecisionOutputIsFiniteAndNormal)
{
    auto plugin = loadKorvo(48000.0, 512);
    ASSERT_NE(plugin, nullptr);
    // Set before prepareToPlay, so the plug-in is prepared for double buffers.
    plugin->setProcessingPrecision(juce::AudioProcessor::doublePrecision);
    engageEverything(*plugin);
    plugin->prepareToPlay(48000.0, 512);
    juce::MidiBuffer midi;
    // Fifty blocks carry a sine on the left and a steady 0.9 on the right. The other 150 blocks
    // are silent, so the echo tails are checked on their way down.
    for (int b = 0; b < 200; ++b)
    {
        juce::AudioBuffer<double> buffer(2, 512);
        for (int i = 0; i < 512; ++i)
            buffer.setSample(0, i, b < 50 ? std::sin(0.05 * i) : 0.0), buffer.setSample(1, i, b < 50 ? 0.9 : 0.0);
        plugin->processBlock(buffer, midi);
        ASSERT_TRUE(allNormalOrZero(buffer, 2)) << "block " << b;
    }
}

TEST(HostProcessing, PreparingAgainWithoutReleasingDuringAStopAndALongReversedDelay)
{
    auto plugin = loadKorvo(96000.0, 512);
    ASSERT_NE(plugin, nullptr);
    // A slow tempo with the longest note value gives the longest delay the test can reach.
    HostPlayHead slow(45.0);
    plugin->setPlayHead(&slow);
    engageEverything(*plugin);
    plugin->getParameters()[20]->setValueNotifyingHost(1.0f); // 1/4 (L): the longest note value
    plugin->getParameters()[3]->setValueNotifyingHost(1.0f);  // 1/2stop
    juce::MidiBuffer midi;
    // prepareToPlay runs again at each new rate with no releaseResources in between, so the delay
    // state of the previous rate must be rebuilt in place. The rates run up to 192000 and down to
    // 22050.
    for (const double rate : { 96000.0, 44100.0, 192000.0, 22050.0, 48000.0 })
    {
        plugin->prepareToPlay(rate, 512);
        for (int b = 0; b < 400; ++b)
        {
            juce::AudioBuffer<float> buffer(2, 512);
            for (int i = 0; i < 512; ++i)
                buffer.setSample(0, i, 0.7f * std::sin(0.01f * static_cast<float>(i))), buffer.setSample(1, i, 0.5f);
            plugin->processBlock(buffer, midi);
            ASSERT_TRUE(allNormalOrZero(buffer, 2)) << "rate " << rate << " block " << b;
        }
    }
}

TEST(HostAutomation, EveryParameterMovesEvery32Samples)
{
    auto plugin = loadKorvo(48000.0, 512);
    ASSERT_NE(plugin, nullptr);
    plugin->prepareToPlay(48000.0, 512);
    juce::Random random(11);
    juce::MidiBuffer midi;
    const auto& parameters = plugin->getParameters();
    // 3000 blocks of 32 samples are 96000 samples, two seconds at 48 kHz. Every parameter except
    // bypass takes a new random value before each block.
    for (int step = 0; step < 3000; ++step)
    {
        for (auto* parameter : parameters)
            if (parameter != plugin->getBypassParameter())
                parameter->setValueNotifyingHost(random.nextFloat());
        juce::AudioBuffer<float> buffer(2, 32);
        for (int i = 0; i < 32; ++i)
            buffer.setSample(0, i, random.nextFloat() - 0.5f), buffer.setSample(1, i, random.nextFloat() - 0.5f);
        plugin->processBlock(buffer, midi);
        ASSERT_TRUE(allNormalOrZero(buffer, 2)) << "step " << step;
    }
}

TEST(HostAutomation, ParametersSetFromAnotherThreadWhileProcessing)
{
    auto plugin = loadKorvo(48000.0, 256);
    ASSERT_NE(plugin, nullptr);
    plugin->prepareToPlay(48000.0, 256);
    std::atomic<bool> done { false };
    // Writes random values to the first 25 parameters as fast as it can until `done` is set,
    // racing each processBlock on the main thread.
    std::thread automation(
        [&]
        {
            juce::Random random(3);
            const auto& parameters = plugin->getParameters();
            while (!done)
                parameters[random.nextInt(25)]->setValueNotifyingHost(random.nextFloat());
        });

    juce::MidiBuffer midi;
    for (int b = 0; b < 2000; ++b)
    {
        juce::AudioBuffer<float> buffer(2, 256);
        for (int i = 0; i < 256; ++i)
            buffer.setSample(0, i, 0.5f), buffer.setSample(1, i, -0.5f);
        plugin->processBlock(buffer, midi);
        ASSERT_TRUE(allNormalOrZero(buffer, 2));
    }
    // Set only after the last block; the join then waits for the writer to see it.
    done = true;
    automation.join();
}

TEST(HostState, RandomValuesRoundTripThroughTheComponentState)
{
    juce::Random random(5);
    for (int round = 0; round < 5; ++round)
    {
        auto source = loadKorvo();
        auto target = loadKorvo();
        ASSERT_NE(source, nullptr);
        ASSERT_NE(target, nullptr);
        for (int i = 0; i < 25; ++i)
        {
            // Parameters 5, 8 and 12 are the levels and take any value; every other parameter is a
            // switch and gets exactly 0 or 1.
            const bool isLevel = i == 5 || i == 8 || i == 12;
            source->getParameters()[i]->setValueNotifyingHost(isLevel ? random.nextFloat()
                                                                      : (random.nextBool() ? 1.0f : 0.0f));
        }

        juce::MemoryBlock saved;
        source->getStateInformation(saved);
        target->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
        // The host-side values of the source are what was sent; the plug-in snapped its levels to 0.001.
        for (int i = 0; i < 25; ++i)
            EXPECT_NEAR(target->getParameters()[i]->getValue(), source->getParameters()[i]->getValue(), 0.0005)
                << "parameter " << i;

        juce::MemoryBlock again;
        target->getStateInformation(again);
        // Compares the bytes: restoring and saving again must give back exactly what was saved.
        EXPECT_EQ(again, saved);
    }
}

TEST(HostState, RestoreInterleavedWithProcessingAndGarbageBlocks)
{
    auto plugin = loadKorvo();
    ASSERT_NE(plugin, nullptr);
    plugin->prepareToPlay(44100.0, 512);
    juce::MemoryBlock saved;
    plugin->getStateInformation(saved);

    juce::Random random(9);
    juce::MidiBuffer midi;
    for (int round = 0; round < 200; ++round)
    {
        // About one round in three restores up to 599 random bytes. About one in three restores
        // the good state, and the rest only process. Each round then sends an impulse through the
        // plug-in.
        if (random.nextInt(3) == 0)
        {
            juce::MemoryBlock garbage(static_cast<size_t>(random.nextInt(600)));
            random.fillBitsRandomly(garbage.getData(), garbage.getSize());
            plugin->setStateInformation(garbage.getData(), static_cast<int>(garbage.getSize()));
        }
        else if (random.nextBool())
            plugin->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));

        juce::AudioBuffer<float> buffer(2, 512);
        buffer.clear();
        buffer.setSample(0, 0, 1.0f);
        plugin->processBlock(buffer, midi);
        ASSERT_TRUE(allNormalOrZero(buffer, 2));
    }
    // After any mix of damaged and good restores, every parameter must still hold a normalised
    // value.
    for (int i = 0; i < 25; ++i)
    {
        const float v = plugin->getParameters()[i]->getValue();
        EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << "parameter " << i;
    }
}

TEST(HostBuses, LayoutsCanBeChangedAndRestoredAndRefusedOnesStayRefused)
{
    auto plugin = loadKorvo();
    ASSERT_NE(plugin, nullptr);
    const auto defaultLayout = plugin->getBusesLayout();

    EXPECT_TRUE(setLayout(*plugin, juce::AudioChannelSet::mono()));
    EXPECT_EQ(plugin->getTotalNumInputChannels(), 1);
    EXPECT_TRUE(setLayout(*plugin, juce::AudioChannelSet::stereo()));
    EXPECT_EQ(plugin->getTotalNumOutputChannels(), 2);

    juce::AudioProcessor::BusesLayout stereoToMono;
    stereoToMono.inputBuses.add(juce::AudioChannelSet::stereo());
    stereoToMono.outputBuses.add(juce::AudioChannelSet::mono());
    // Only asks whether the layout is supported; the current layout stays as it is.
    EXPECT_FALSE(plugin->checkBusesLayoutSupported(stereoToMono));
    // A refused layout must return false.
    EXPECT_FALSE(setLayout(*plugin, juce::AudioChannelSet::create5point1()));

    plugin->disableNonMainBuses();
    // The layout captured at load must still be accepted after the changes above, and must read
    // back equal.
    EXPECT_TRUE(plugin->setBusesLayout(defaultLayout));
    EXPECT_EQ(plugin->getBusesLayout(), defaultLayout);
}

TEST(HostRealtime, NoHeapAllocationOnTheAudioThreadAfterPrepare)
{
    if (!korvo::test::ScopedAllocationCounter::available())
        GTEST_SKIP() << "this build cannot count allocations";
    auto plugin = loadKorvo(48000.0, 512);
    ASSERT_NE(plugin, nullptr);
    engageEverything(*plugin);
    plugin->prepareToPlay(48000.0, 512);
    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    // Let the host settle its own first-block work.
    for (int b = 0; b < 4; ++b)
        plugin->processBlock(buffer, midi);

    long allocations = 0;
    for (int b = 0; b < 200; ++b)
    {
        for (int i = 0; i < 512; ++i)
            buffer.setSample(0, i, 0.8f * std::sin(0.02f * static_cast<float>(b * 512 + i))),
                buffer.setSample(1, i, 0.3f);
        // Scoped to the processBlock call alone, so filling the buffer is not counted.
        korvo::test::ScopedAllocationCounter counter;
        plugin->processBlock(buffer, midi);
        allocations += counter.count();
    }
    EXPECT_EQ(allocations, 0);
}

TEST(HostEditor, OpensAndClosesWhileTheAudioThreadProcessesAndFollowsTheHost)
{
    auto plugin = loadKorvo(48000.0, 256);
    ASSERT_NE(plugin, nullptr);
    ASSERT_TRUE(plugin->hasEditor());
    plugin->prepareToPlay(48000.0, 256);

    std::atomic<bool> done { false };
    // Processes blocks in a loop on its own thread until `done` is set, while the main thread
    // opens and closes the editor.
    std::thread audio(
        [&]
        {
            juce::MidiBuffer midi;
            juce::AudioBuffer<float> buffer(2, 256);
            int b = 0;
            while (!done)
            {
                for (int i = 0; i < 256; ++i)
                    buffer.setSample(0, i, 0.5f * std::sin(0.01f * static_cast<float>(b * 256 + i))),
                        buffer.setSample(1, i, 0.25f);
                plugin->processBlock(buffer, midi);
                ++b;
            }
        });

    juce::Random random(13);
    for (int round = 0; round < 5; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
        ASSERT_NE(editor, nullptr);
        editor->addToDesktop(0);
        editor->setVisible(true);
        // 960 × 512 is the window's size at a content scale of 1 here.
        EXPECT_EQ(editor->getWidth(), 960);
        EXPECT_EQ(editor->getHeight(), 512);
        for (int change = 0; change < 20; ++change)
        {
            plugin->getParameters()[random.nextInt(25)]->setValueNotifyingHost(random.nextFloat());
            // Twenty changes 5 ms apart give each open window about 100 ms of host writes to
            // follow.
            juce::Thread::sleep(5);
        }
        editor->setVisible(false);
        editor.reset();
    }
    done = true;
    audio.join();
}

// A host on a double-density screen (or one whose user scales plug-in windows) gives the window its content
// scale; the window grows with it, times the zoom the user keeps, and goes back when the scale does.
TEST(HostEditor, FollowsTheHostsContentScaleTimesTheUsersZoom)
{
    // Only a fresh path, used as the home folder; the settings below create the folders inside it.
    const auto home = juce::File::createTempFile("home");
    // Sets HOME for the scope, so the settings file written below is the one this test controls.
    const korvo::test::ScopedVariable homeFolder("HOME", home.getFullPathName().toRawUTF8());
    auto plugin = loadKorvo();
    ASSERT_NE(plugin, nullptr);
    for (const int zoom : { 100, 150 })
    {
        const auto settings = home.getChildFile(".config/TARVIK-AUDIO/Korvo.settings");
        ASSERT_TRUE(settings.getParentDirectory().createDirectory());
        // Writes a settings file holding only the zoom before each editor is created.
        ASSERT_TRUE(settings.replaceWithText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                                             "  <VALUE name=\"windowZoom\" val=\"" +
                                             juce::String(zoom) + "\"/>\n</PROPERTIES>\n"));
        std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
        ASSERT_NE(editor, nullptr);
        editor->addToDesktop(0);
        editor->setVisible(true);
        // Ends at 1.0 to check that the window returns to its base size when the scale drops back.
        for (const float scale : { 1.0f, 2.0f, 1.5f, 1.0f })
        {
            editor->setScaleFactor(scale);
            // For example, a scale of 1.5 at a 150 % zoom gives 2.25, so the window should be 2160
            // × 1152.
            const auto factor = scale * static_cast<float>(zoom) / 100.0f;
            EXPECT_EQ(editor->getWidth(), juce::roundToInt(960.0f * factor)) << scale << " x " << zoom << " %";
            EXPECT_EQ(editor->getHeight(), juce::roundToInt(512.0f * factor)) << scale << " x " << zoom << " %";
        }
        editor->setVisible(false);
    }
    // Removes the temporary home folder together with the settings written into it.
    home.deleteRecursively();
}
