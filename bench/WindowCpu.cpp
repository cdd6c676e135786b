// korvo-window-cpu: what the open window costs. Opens the editor as a real top-level window (run it on an
// X display, e.g. through scripts/with-display.sh), lets its 50 ms timer run the message loop for a while
// in each of three cases, and prints the CPU time the message thread (which does all the window's work)
// and the whole process spent, per second of wall time and per frame:
//   - nothing playing: no audio at all;
//   - the demo playing: an audio thread feeds the built-in demo loop through the processor in real time;
//   - a stop engaged: the same, with the 1/4 tape stop on (the scope follows the stopped sound).
// Usage: korvo-window-cpu [SECONDS_PER_CASE]   (default 10)
#include "editor/PluginEditor.h"
#include "tools/KeepPluginsOffline.h"
#include "tools/render/DemoLoop.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

namespace juce::detail
{
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
}

namespace
{
// Runs the message loop as a host's message thread would: waiting for the next message, never spinning.
// The window's own 50 ms timer brings one at least every tick.
void runMessageLoop(double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end)
        juce::detail::dispatchNextMessageOnSystemQueue(false);
}

double cpuSeconds(clockid_t clock)
{
    timespec t {};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Plays the demo loop through the processor block by block at the pace of a real audio device.
class RealTimeFeed
{
public:
    RealTimeFeed(KorvoAudioProcessor& p, const juce::AudioBuffer<float>& demo) : processor(p), loop(demo)
    {
        thread = std::thread([this] { run(); });
    }
    ~RealTimeFeed()
    {
        done = true;
        thread.join();
    }
    RealTimeFeed(const RealTimeFeed&) = delete;
    RealTimeFeed& operator=(const RealTimeFeed&) = delete;

private:
    void run()
    {
        constexpr int blockSize = 512;
        const auto period = std::chrono::duration<double>(blockSize / 48000.0);
        auto next = std::chrono::steady_clock::now();
        juce::AudioBuffer<float> block(2, blockSize);
        juce::MidiBuffer midi;
        for (int start = 0; !done; start = (start + blockSize) % (loop.getNumSamples() - blockSize))
        {
            for (int channel = 0; channel < 2; ++channel)
                block.copyFrom(channel, 0, loop, channel, start, blockSize);
            processor.processBlock(block, midi);
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
            std::this_thread::sleep_until(next);
        }
    }

    KorvoAudioProcessor& processor;
    const juce::AudioBuffer<float>& loop;
    std::atomic<bool> done { false };
    std::thread thread;
};

struct Measure
{
    double wallSeconds, windowCpu, processCpu;
    int frames;
};

Measure runFor(KorvoAudioProcessorEditor& editor, double seconds)
{
    const int framesBefore = editor.animationTick;
    const double window0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID), process0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const auto start = std::chrono::steady_clock::now();
    runMessageLoop(seconds);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return { wall, cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - window0, cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0,
             editor.animationTick - framesBefore };
}

void report(const char* what, const Measure& m)
{
    const double frames = m.frames > 0 ? m.frames : 1;
    std::printf("%-16s %6.0f frames   window: %6.2f %% of a core, %7.3f ms per frame   process: %6.2f %% of a core\n",
                what, static_cast<double>(m.frames), 100.0 * m.windowCpu / m.wallSeconds, 1000.0 * m.windowCpu / frames,
                100.0 * m.processCpu / m.wallSeconds);
}
} // namespace

int main(int argc, char** argv)
{
    korvo::tools::keepPluginsOffline();
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    if (!(seconds > 0.0))
    {
        std::fprintf(stderr, "usage: korvo-window-cpu [SECONDS_PER_CASE]\n");
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI juce;
    constexpr double rate = 48000.0;

    KorvoAudioProcessor processor;
    processor.setRateAndBufferSizeDetails(rate, 512);
    processor.prepareToPlay(rate, 512);
    processor.dbDistortion->setValueNotifyingHost(0.35f);
    processor.dbFilter->setValueNotifyingHost(0.38f);
    processor.dbDelay->setValueNotifyingHost(0.55f);
    const auto loop = korvo::render::makeDemoLoop(rate);

    auto editor = std::make_unique<KorvoAudioProcessorEditor>(processor);
    editor->addToDesktop(0);
    editor->setVisible(true);
    runMessageLoop(0.5); // mapped and first painted

    std::printf("korvo-window-cpu: %.0f s per case, the editor's 50 ms timer, message thread and process CPU\n",
                seconds);
    report("nothing playing", runFor(*editor, seconds));
    {
        const RealTimeFeed feed(processor, loop);
        report("demo playing", runFor(*editor, seconds));
        processor.dbStop1_4->setValueNotifyingHost(1.0f);
        report("stop engaged", runFor(*editor, seconds));
    }

    processor.editorBeingDeleted(editor.get());
    editor.reset();
    return 0;
}
