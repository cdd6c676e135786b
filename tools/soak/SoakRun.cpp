/*
 * Drives one hosted VST3 instance of the plug-in block by block, the way hosts and musicians do,
 * and checks every block's output. Soak::run loads the instance and prepares it at 48 kHz, stereo
 * and float, then calls step until the time or block limit is reached or a check fails. Each step
 * first calls act, which at fixed odds changes parameters, ramps, tempo, saves and restores,
 * damaged restores, bypass, preparation and the editor window. It then fills an input block from
 * SoakSignal, processes it and checks it. One juce::Random, seeded from the options, makes every
 * choice, so a seed repeats the same sequence of draws.
 */
#include "tools/soak/SoakRun.h"

#include "plugin/ParameterTable.h"
#include "tools/soak/EventLog.h"
#include "tools/soak/HostedState.h"
#include "tools/soak/SoakSignal.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace juce::detail
{
// Declared here so the soak can dispatch queued messages one at a time from its own loop; the
// definition comes from the linked JUCE library.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
}

namespace korvo::soak
{
namespace
{
// prepareAnew draws one of these rates uniformly.
constexpr double kRates[] = { 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };
// These are the largest block sizes prepareAnew can pick. Some, such as 100 and 441, are not
// powers of two.
constexpr int kMaxBlockSizes[] = { 32, 64, 100, 128, 256, 441, 512, 1024, 2048, 4096 };
// From input within 0 dBFS the limiter holds the output at about -1 dBFS, but it has no look-ahead and a
// 1 ms attack, so the first samples of a sudden rise pass it: loud echoes switched on or arriving in phase
// with a loud input, a resonant sweep meeting a loud sine, or the host's tempo jumping while echoes and a
// stop run (the tempo-synced taps and the stop follow the new tempo at once). Samples above +6 dBFS are
// counted and reported. A sample above +12 dBFS fails the run: the loudest of an hour's soak was +11.97
// dBFS, the first sample after a jump from 170 to 23.1 bpm with four echo taps at 0.79, the resonant
// low-pass, the bit-crusher and a 1/8 stop on 0 dBFS noise (the filter's old runaway went 30 dB over).
constexpr double kLimiterCeiling = 2.0;
// Both ceilings are linear gains compared with absolute sample values: 2.0 is about +6.02 dBFS and
// 4.0 about +12.04 dBFS.
constexpr double kHardCeiling = 4.0;
// These indices follow the order of korvo::kParameters, which the soak assumes is also the order
// of the hosted plug-in's getParameters().
constexpr int kFilter = korvo::parameterIndex("dbFilter");
constexpr int kEnable = korvo::parameterIndex("dbEnable");

// Runs the message loop for a while: the editor's timer and repaints, and the host's parameter messages.
void pumpMessages(int milliseconds)
{
    // The do-while dispatches the queue at least once, so a call with 0 ms still drains every
    // message already queued.
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(milliseconds);
    do
    {
        // Keeps dispatching until the queue reports nothing pending; only then is the clock
        // checked, with a 1 ms sleep when time remains.
        while (juce::detail::dispatchNextMessageOnSystemQueue(true))
        {
        }
    } while (juce::Time::getMillisecondCounter() < end && (juce::Thread::sleep(1), true));
}

std::string format(double value, int decimals = 3)
{
    return juce::String(value, decimals).toStdString();
}

std::string format(float value, int decimals = 3)
{
    return format(static_cast<double>(value), decimals);
}

// Stands in for the host's transport. step advances position by each block's length, and
// changeTempo switches the mode between a tempo, a position alone, or no information.
class SoakPlayHead : public juce::AudioPlayHead
{
public:
    enum class Mode
    {
        tempo,
        positionWithoutTempo,
        nothing
    };

    // In tempo mode the position, the playing flag and the bpm are all reported. Without tempo the
    // bpm is left out. With nothing, an empty Optional is returned.
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (mode == Mode::nothing)
            return {};
        PositionInfo info;
        info.setTimeInSamples(position);
        info.setIsPlaying(true);
        if (mode == Mode::tempo)
            info.setBpm(bpm);
        return info;
    }

    Mode mode = Mode::tempo;
    double bpm = 120.0;
    juce::int64 position = 0;
};

// A level moving a step per block toward a target, as a host plays back drawn automation.
struct Ramp
{
    // An index of -1 means no ramp has started yet. A blocksLeft of 0 means no ramp is running, so
    // advanceRamp does nothing.
    int index = -1;
    float target = 0.0f;
    int blocksLeft = 0;
};

bool isLevel(int index)
{
    return !korvo::isSwitch(korvo::kParameters[static_cast<size_t>(index)]);
}

bool isStop(int index)
{
    // Any parameter whose id starts with dbStop counts as a stop.
    return korvo::kParameters[static_cast<size_t>(index)].id.substr(0, 6) == "dbStop";
}

bool isSectionSwitch(int index)
{
    const auto id = korvo::kParameters[static_cast<size_t>(index)].id;
    return id == "dbEnable" || id == "dbDistortionEnable" || id == "dbFilterEnable" || id == "dbDelayEnable";
}

std::string nameOf(int index)
{
    return std::string(korvo::kParameters[static_cast<size_t>(index)].id);
}

class Soak
{
public:
    // The event log keeps the last 40 actions; older ones are dropped.
    explicit Soak(const SoakOptions& o) : options(o), random(o.seed), events(40) {}

    SoakSummary run()
    {
        // If loading fails, the loop is skipped, but the window, the resources and the summary are
        // still handled below.
        load();
        if (summary.failure.empty())
        {
            // The first preparation uses the same rate and block size that load passed when it
            // created the instance.
            prepare(48000.0, 512, false, false);
            signal.change(random, rate);
            const auto started = juce::Time::getMillisecondCounterHiRes();
            // A positive maxBlocks takes priority over the wall-clock limit, so a replayed seed
            // stops after the same number of blocks.
            const auto timeIsUp = [&]
            {
                if (options.maxBlocks > 0)
                    return summary.blocks >= options.maxBlocks;
                return juce::Time::getMillisecondCounterHiRes() - started >= options.seconds * 1000.0;
            };
            while (!timeIsUp() && step())
            {
            }
        }
        // The editor is destroyed before the processor it belongs to, as JUCE requires.
        closeWindow();
        if (plugin != nullptr)
            plugin->releaseResources();
        plugin.reset();
        summary.lastEvents = events.recent();
        return summary;
    }

private:
    void load()
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile(types, options.plugin.getFullPathName());
        if (types.isEmpty())
        {
            summary.failure = "no VST3 plug-in in " + options.plugin.getFullPathName().toStdString();
            return;
        }
        juce::String error;
        // Only the first description found in the bundle is loaded.
        plugin = format.createInstanceFromDescription(*types[0], 48000.0, 512, error);
        if (plugin == nullptr)
            summary.failure = "the host could not load the plug-in: " + error.toStdString();
        else
            plugin->setPlayHead(&playHead);
    }

    // One block with whatever a host and a musician might do before it; false once a check fails.
    bool step()
    {
        // act can itself fail a check, for example in a restore, a re-preparation or opening the
        // window. In that case the block is not processed.
        act();
        if (!summary.failure.empty())
            return false;

        const int n = blockSize();
        // The channel count is 1 or 2, depending on the layout chosen by the last call to prepare.
        const int channels = plugin->getTotalNumOutputChannels();
        left.resize(static_cast<size_t>(n));
        right.resize(static_cast<size_t>(n));
        // A planted NaN or infinity is only counted. The plug-in is expected to survive it, and
        // only the output is checked.
        if (signal.fill(random, left.data(), right.data(), n))
        {
            ++summary.nonFiniteInputs;
            events.add(summary.blocks, "a non-finite input sample");
        }

        // When the effect is switched off or bypassed by the host, the output must equal the input
        // exactly. The 0.5 threshold reads both values as switches.
        const bool passesThrough =
            parameters()[kEnable]->getValue() < 0.5f || plugin->getBypassParameter()->getValue() >= 0.5f;
        const bool ok = doublePrecision ? processAndCheck<double>(n, channels, passesThrough)
                                        : processAndCheck<float>(n, channels, passesThrough);
        playHead.position += n;
        ++summary.blocks;
        summary.samples += n;
        // Seconds are summed at the rate of each block. For example, 512 samples at 48000 Hz add
        // about 0.0107 s.
        summary.audioSeconds += n / rate;
        if (passesThrough)
            ++summary.passThroughBlocks;
        return ok;
    }

    template <typename Sample>
    bool processAndCheck(int n, int channels, bool passesThrough)
    {
        // The double-valued inputs are cast to Sample, so float runs see the inputs rounded to
        // float, and the comparison uses those same rounded values.
        juce::AudioBuffer<Sample> buffer(channels, n);
        for (int i = 0; i < n; ++i)
        {
            buffer.setSample(0, i, static_cast<Sample>(left[static_cast<size_t>(i)]));
            if (channels > 1)
                buffer.setSample(1, i, static_cast<Sample>(right[static_cast<size_t>(i)]));
        }
        // Processing runs in place, so the input is copied first for the pass-through check and
        // for failure reports.
        const juce::AudioBuffer<Sample> input(buffer);
        juce::MidiBuffer midi;
        plugin->processBlock(buffer, midi);

        bool newPeak = false;
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < n; ++i)
            {
                const Sample in = input.getSample(c, i), out = buffer.getSample(c, i);
                const std::string where = " at sample " + std::to_string(i) + " of channel " + std::to_string(c);
                if (passesThrough)
                {
                    // Comparing the bits means a NaN must come out as the same NaN, and a 0.0 that
                    // becomes -0.0 counts as a difference.
                    if (std::memcmp(&in, &out, sizeof in) != 0)
                        return fail("switched off or bypassed, the output differs from the input" + where + ": " +
                                    format(static_cast<double>(in), 9) + " became " +
                                    format(static_cast<double>(out), 9));
                    continue;
                }
                // Non-finite values are a failure only in the output; the input may carry them.
                if (!std::isfinite(out))
                    return fail("a non-finite output sample" + where);
                const double magnitude = std::fabs(static_cast<double>(out));
                if (magnitude > summary.peak)
                {
                    summary.peak = magnitude;
                    summary.peakWhere = "block " + std::to_string(summary.blocks) + where + ", " + format(rate, 0) +
                                        " Hz, " + signal.describe();
                    newPeak = true;
                }
                if (magnitude > kLimiterCeiling)
                    ++summary.samplesAboveLimiterCeiling;
                // For example, a magnitude of 4.2 exceeds 4.0 and is reported as 12.5 dBFS, since
                // 20·log10(4.2) ≈ 12.46.
                if (magnitude > kHardCeiling)
                    return fail("the output reached " + format(juce::Decibels::gainToDecibels(magnitude), 1) + " dBFS" +
                                where + " (its input " + format(static_cast<double>(in), 4) +
                                ", the block's input peak " + format(static_cast<double>(input.getMagnitude(0, n)), 4) +
                                ")");
            }
        // The events are captured after the whole block, once, even when several samples in it set
        // new peaks.
        if (newPeak)
        {
            summary.eventsBeforePeak = events.recent();
            summary.eventsBeforePeak.push_back("with " + settingsNow());
        }
        return true;
    }

    bool fail(const std::string& what)
    {
        summary.failure = "block " + std::to_string(summary.blocks) + ": " + what + "\n  with " + settingsNow();
        return false;
    }

    // Every parameter, the tempo and the set-up, as they stood.
    std::string settingsNow() const
    {
        std::string text;
        // parameters()[i] is indexed by the position in korvo::kParameters, so the hosted list
        // must follow the same order.
        for (int i = 0; i < static_cast<int>(korvo::kParameters.size()); ++i)
            text += nameOf(i) + "=" + format(parameters()[i]->getValue()) + " ";
        text += "bypass=" + format(plugin->getBypassParameter()->getValue(), 0) + ", ";
        text += playHead.mode == SoakPlayHead::Mode::tempo ? "tempo " + format(playHead.bpm, 1) : "no tempo";
        return text + ", " + format(rate, 0) + " Hz, blocks up to " + std::to_string(maxBlock) + ", input " +
               signal.describe();
    }

    const juce::Array<juce::AudioProcessorParameter*>& parameters() const { return plugin->getParameters(); }

    // Values are normalised to 0–1, and the host is notified as automation would notify it.
    void set(int index, float value) { parameters()[index]->setValueNotifyingHost(value); }

    int blockSize()
    {
        // Half of the blocks use the maximum size, three in ten a uniform size from 1 to the
        // maximum, and two in ten a tiny size from 1 to 16. For example, with a maximum of 32 a
        // tiny block is 1 to 16 samples.
        const int pick = random.nextInt(10);
        if (pick < 5)
            return maxBlock;
        if (pick < 8)
            return 1 + random.nextInt(maxBlock);
        return 1 + random.nextInt(std::min(16, maxBlock));
    }

    void act()
    {
        // The odds are per block. A new ramp replaces any running one, and the current ramp
        // advances every block.
        if (random.nextInt(100) == 0)
        {
            signal.change(random, rate);
            events.add(summary.blocks, "input: " + signal.describe());
        }
        if (random.nextInt(8) == 0)
            changeParameter();
        if (random.nextInt(60) == 0)
            startRamp();
        advanceRamp();
        if (random.nextInt(200) == 0)
            changeTempo();
        if (random.nextInt(300) == 0)
            save();
        if (random.nextInt(300) == 0)
            restore();
        if (random.nextInt(400) == 0)
            restoreDamaged();
        if (random.nextInt(300) == 0)
        {
            auto* bypass = plugin->getBypassParameter();
            // Bypass can only turn on from off, and then only one time in three; when it is
            // already on, this always turns it off.
            const bool on = bypass->getValue() < 0.5f && random.nextInt(3) == 0;
            bypass->setValueNotifyingHost(on ? 1.0f : 0.0f);
            events.add(summary.blocks, on ? "bypass on" : "bypass off");
        }
        if (random.nextInt(1500) == 0)
            prepareAnew();
        if (options.openWindows && random.nextInt(1000) == 0)
            toggleWindow();
        // Timers, the editor's refresh and the host's parameter messages.
        if (summary.blocks % 25 == 0)
            pumpMessages(editor != nullptr ? 5 : 0);
    }

    void changeParameter()
    {
        // Each parameter in the table is equally likely. Anything that is not a level gets exactly
        // 0 or 1.
        const int index = random.nextInt(static_cast<int>(korvo::kParameters.size()));
        float value;
        if (isLevel(index))
            value = random.nextFloat();
        else if (isStop(index))
            // Stops engaged now and then, not half of the time.
            value = random.nextInt(4) == 0 ? 1.0f : 0.0f;
        else if (isSectionSwitch(index))
            // The effect and its sections mostly on, as a musician plays them.
            value = random.nextInt(4) != 0 ? 1.0f : 0.0f;
        else
            value = random.nextBool() ? 1.0f : 0.0f;
        set(index, value);
        events.add(summary.blocks, nameOf(index) + " = " + format(value));
    }

    void startRamp()
    {
        // Two ramps in three move the filter. The others move parameter index 5 or 12, each half
        // of the time.
        ramp.index = random.nextInt(3) != 0 ? kFilter : (random.nextBool() ? 5 : 12);
        // Filter moves end at the tops of the ranges, where the filter runs fastest, as often as anywhere.
        const int where = random.nextInt(4);
        // The filter target lands a quarter of the time anywhere, a quarter in 0.48–0.49, a
        // quarter at exactly 0.49, and a quarter in 0.98–1.0. Other parameters aim anywhere.
        ramp.target = ramp.index != kFilter || where == 0 ? random.nextFloat()
                      : where == 1                        ? 0.48f + 0.01f * random.nextFloat()
                      : where == 2                        ? 0.49f
                                                          : 0.98f + 0.02f * random.nextFloat();
        ramp.blocksLeft = 1 + random.nextInt(200);
        events.add(summary.blocks, "ramp of " + nameOf(ramp.index) + " to " + format(ramp.target) + " over " +
                                       std::to_string(ramp.blocksLeft) + " blocks");
    }

    void advanceRamp()
    {
        if (ramp.blocksLeft <= 0)
            return;
        auto* parameter = parameters()[ramp.index];
        const float now = parameter->getValue();
        // Each block moves by the remaining distance divided by the blocks left, starting from the
        // current value, so edits made in between are absorbed. For example, going from 0.2 to 0.6
        // over 4 blocks gives 0.3, 0.4, 0.5 and then 0.6.
        parameter->setValueNotifyingHost(now + (ramp.target - now) / static_cast<float>(ramp.blocksLeft));
        --ramp.blocksLeft;
    }

    void changeTempo()
    {
        const int pick = random.nextInt(10);
        // The mode is a tempo 70% of the time, a position without tempo 20%, and nothing 10%. A
        // bpm is drawn in every case: one draw in ten falls in 1–30 bpm, the rest in 30–300.
        playHead.mode = pick < 7   ? SoakPlayHead::Mode::tempo
                        : pick < 9 ? SoakPlayHead::Mode::positionWithoutTempo
                                   : SoakPlayHead::Mode::nothing;
        playHead.bpm = random.nextInt(10) == 0 ? 1.0 + 29.0 * random.nextDouble() : 30.0 + 270.0 * random.nextDouble();
        events.add(summary.blocks, playHead.mode == SoakPlayHead::Mode::tempo     ? "tempo " + format(playHead.bpm, 1)
                                   : playHead.mode == SoakPlayHead::Mode::nothing ? "no position from the host"
                                                                                  : "a position without tempo");
    }

    void save()
    {
        saved.reset();
        saved.emplace();
        // This stores the full host state, envelope included, which is what componentState and
        // savedSettings read.
        plugin->getStateInformation(*saved);
        events.add(summary.blocks, "state saved");
    }

    // A restore of an undamaged state gives back every parameter it holds, and saving again gives the
    // same bytes.
    void restore()
    {
        // Nothing is restored until a state has been saved. The same saved state can be restored
        // many times.
        if (!saved)
            return;
        plugin->setStateInformation(saved->getData(), static_cast<int>(saved->getSize()));
        ++summary.restores;
        events.add(summary.blocks, "state restored");
        const auto settings = savedSettings(*saved);
        if (settings == nullptr)
        {
            fail("the plug-in's saved state does not parse");
            return;
        }
        for (int i = 0; i < static_cast<int>(korvo::kParameters.size()); ++i)
        {
            const juce::String id(nameOf(i));
            if (!settings->hasAttribute(id))
            {
                fail("the saved state lacks " + nameOf(i));
                return;
            }
            const double expected = settings->getDoubleAttribute(id);
            const auto actual = static_cast<double>(parameters()[i]->getValue());
            // Levels must match within 1e-6. Switches only need to be on the same side of 0.5.
            const bool same = isLevel(i) ? std::fabs(expected - actual) < 1e-6 : (expected >= 0.5) == (actual >= 0.5);
            if (!same && !halfGaveWayToDouble(*settings, i))
            {
                fail("after a restore " + nameOf(i) + " is " + format(actual, 6) + ", the state says " +
                     format(expected, 6));
                return;
            }
        }
        juce::MemoryBlock again;
        plugin->getStateInformation(again);
        // Only the plug-in's own bytes are compared, not the rest of the host state. The one
        // difference tolerated is dbDelayHalf, and only while dbDelayDouble is on.
        if (componentState(again) != componentState(*saved) && !onlyHalfGaveWayToDouble(*saved, again))
            fail("saving right after a restore gives other bytes than the state restored");
    }

    // "Delay x2" wins over "Delay 1/2": a state with both on (saved between automation and the plug-in's
    // next message-thread turn) may read 1/2 off as soon as the plug-in's message thread has run.
    static bool halfGaveWayToDouble(const juce::XmlElement& settings, int index)
    {
        return nameOf(index) == "dbDelayHalf" && settings.getDoubleAttribute("dbDelayDouble") >= 0.5;
    }

    static bool onlyHalfGaveWayToDouble(const juce::MemoryBlock& before, const juce::MemoryBlock& after)
    {
        const auto a = savedSettings(before), b = savedSettings(after);
        // A different attribute count fails at once. After that, each attribute of the saved state
        // must read the same in the new one.
        if (a == nullptr || b == nullptr || a->getNumAttributes() != b->getNumAttributes())
            return false;
        for (int i = 0; i < a->getNumAttributes(); ++i)
        {
            const auto name = a->getAttributeName(i);
            if (a->getAttributeValue(i) != b->getStringAttribute(name) &&
                !(name == "dbDelayHalf" && a->getDoubleAttribute("dbDelayDouble") >= 0.5))
                return false;
        }
        return true;
    }

    // Damaged project data: flipped bytes, a cut-off state, or garbage, inside the host's envelope or
    // instead of it. Whatever the plug-in makes of it, every parameter stays within its range.
    void restoreDamaged()
    {
        juce::MemoryBlock state;
        plugin->getStateInformation(state);
        // The damage starts from the current state, not from the last saved one.
        juce::MemoryBlock component = componentState(state);
        const int pick = random.nextInt(4);
        std::string how;
        // Pick 0 overwrites 1 to 8 random positions, possibly the same one twice. Pick 1 truncates
        // to a shorter length, possibly 0. An empty component, pick 2 and pick 3 all get 0 to 1999
        // random bytes.
        if (pick == 0 && component.getSize() > 0)
        {
            for (int flips = 1 + random.nextInt(8); flips > 0; --flips)
                component[static_cast<size_t>(random.nextInt(static_cast<int>(component.getSize())))] =
                    static_cast<char>(random.nextInt(256));
            how = "bytes changed";
        }
        else if (pick == 1 && component.getSize() > 0)
        {
            component.setSize(static_cast<size_t>(random.nextInt(static_cast<int>(component.getSize()))));
            how = "cut off";
        }
        else
        {
            component.setSize(static_cast<size_t>(random.nextInt(2000)));
            random.fillBitsRandomly(component.getData(), component.getSize());
            how = "garbage";
        }
        // Only pick 3 hands the bare bytes to the plug-in without the host's envelope.
        const juce::MemoryBlock damaged = pick == 3 ? component : withComponentState(state, component);
        plugin->setStateInformation(damaged.getData(), static_cast<int>(damaged.getSize()));
        ++summary.damagedRestores;
        events.add(summary.blocks, "damaged state restored (" + how + (pick == 3 ? ", no envelope)" : ")"));
        for (int i = 0; i < static_cast<int>(korvo::kParameters.size()); ++i)
        {
            const float v = parameters()[i]->getValue();
            // The negated range test also catches NaN.
            if (!(v >= 0.0f && v <= 1.0f))
            {
                fail("after a damaged restore " + nameOf(i) + " is " + format(v, 6));
                return;
            }
        }
    }

    void prepare(double newRate, int newMaxBlock, bool doubles, bool mono)
    {
        // Resources are released before the layout and precision change, then the instance is
        // prepared again with the new values.
        plugin->releaseResources();
        const auto layout = mono ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout buses;
        buses.inputBuses.add(layout);
        buses.outputBuses.add(layout);
        // On refusal, rate and maxBlock keep their old values. The failure then stops the run.
        if (!plugin->setBusesLayout(buses))
        {
            fail(std::string("the plug-in refused the ") + (mono ? "mono" : "stereo") + " layout");
            return;
        }
        // Double precision is used only when it was asked for and the plug-in supports it.
        doublePrecision = doubles && plugin->supportsDoublePrecisionProcessing();
        plugin->setProcessingPrecision(doublePrecision ? juce::AudioProcessor::doublePrecision
                                                       : juce::AudioProcessor::singlePrecision);
        rate = newRate;
        maxBlock = newMaxBlock;
        plugin->setRateAndBufferSizeDetails(rate, maxBlock);
        plugin->prepareToPlay(rate, maxBlock);
        ++summary.prepares;
        events.add(summary.blocks, "prepared at " + format(rate, 0) + " Hz, blocks up to " + std::to_string(maxBlock) +
                                       (doublePrecision ? ", double" : ", float") + (mono ? ", mono" : ", stereo"));
    }

    void prepareAnew()
    {
        // Each re-preparation draws a rate and a block size uniformly. Double precision is chosen
        // half of the time, and mono one time in eight.
        const double newRate = kRates[random.nextInt(static_cast<int>(std::size(kRates)))];
        const int newMax = kMaxBlockSizes[random.nextInt(static_cast<int>(std::size(kMaxBlockSizes)))];
        prepare(newRate, newMax, random.nextBool(), random.nextInt(8) == 0);
        // The signal is redrawn after the rate changes, so sine frequencies are capped at 0.45 of
        // the new rate.
        signal.change(random, rate);
    }

    void toggleWindow()
    {
        if (editor != nullptr)
        {
            closeWindow();
            events.add(summary.blocks, "window closed");
            return;
        }
        // The soak owns the editor returned here, and closeWindow or run deletes it.
        editor.reset(plugin->createEditorIfNeeded());
        if (editor == nullptr)
        {
            fail("the plug-in gave no editor");
            return;
        }
        editor->addToDesktop(0);
        editor->setVisible(true);
        ++summary.windows;
        events.add(summary.blocks, "window opened");
    }

    void closeWindow()
    {
        if (editor == nullptr)
            return;
        // The window is hidden before the editor is deleted.
        editor->setVisible(false);
        editor.reset();
    }

    SoakOptions options;
    // This single generator feeds every choice, including the ones SoakSignal makes, so the draws
    // repeat for a given seed.
    juce::Random random;
    EventLog events;
    SoakSummary summary;
    SoakSignal signal;
    SoakPlayHead playHead;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::optional<juce::MemoryBlock> saved;
    Ramp ramp;
    // These are reused for each block and resized to its length before being filled.
    std::vector<double> left, right;
    // rate and maxBlock mirror the last successful preparation, and step and blockSize use them.
    double rate = 48000.0;
    int maxBlock = 512;
    bool doublePrecision = false;
};
} // namespace

SoakSummary runSoak(const SoakOptions& options)
{
    return Soak(options).run();
}
} // namespace korvo::soak
