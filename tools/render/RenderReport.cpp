/*
 * Turns a rendered buffer into level figures and formats them two ways. measure walks each channel
 * once for sample peak, RMS and counts of overs, then feeds the same audio, interleaved, to a
 * libebur128 meter for integrated loudness and per-channel true peak. toJson and summaryLine only
 * format a finished RenderReport: they convert magnitudes to decibels and show a silent level as
 * null or "-inf" rather than as a number.
 */
#include "tools/render/RenderReport.h"

#include <ebur128.h>

#include <cmath>
#include <limits>
#include <memory>

namespace korvo::render
{
namespace
{
// A zero magnitude maps to minus infinity instead of taking log10 of zero; a peak of 0.5 gives
// about -6.02.
double decibels(double magnitude)
{
    return magnitude > 0.0 ? 20.0 * std::log10(magnitude) : -std::numeric_limits<double>::infinity();
}

// JSON has no infinity, so a non-finite level becomes a void var, which the JSON writer puts out
// as null.
juce::var level(double value)
{
    return std::isfinite(value) ? juce::var(value) : juce::var();
}

// One decimal place and then the unit, so -6.02 with "dBFS" gives "-6.0 dBFS"; a non-finite value
// reads "-inf dBFS".
juce::String shown(double value, const char* unit)
{
    return std::isfinite(value) ? juce::String(value, 1) + " " + unit : juce::String("-inf ") + unit;
}

struct Ebur128Deleter
{
    // ebur128_destroy takes the address of the pointer, so the deleter hands it the address of its
    // own copy.
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};
} // namespace

RenderReport measure(const juce::AudioBuffer<float>& audio, double sampleRate, double renderSeconds)
{
    RenderReport report;
    const int channels = audio.getNumChannels(), n = audio.getNumSamples();
    report.samples = n;
    report.sampleRate = sampleRate;
    // Seconds of audio over seconds of wall time: 480000 samples at 48 kHz rendered in 2 s gives
    // 5. A render time of zero leaves the factor at 0 instead of dividing by it.
    report.realtimeFactor = renderSeconds > 0.0 ? n / sampleRate / renderSeconds : 0.0;

    // The linear level of -1 dBFS, about 0.891. Both counts use a strict comparison, so a sample
    // above 1.0 is counted in both.
    const double minusOneDb = std::pow(10.0, -1.0 / 20.0);
    for (int c = 0; c < channels; ++c)
    {
        ChannelMeasures m;
        double sumOfSquares = 0.0;
        for (const float sample : juce::Span<const float>(audio.getReadPointer(c), static_cast<size_t>(n)))
        {
            const double magnitude = std::fabs(static_cast<double>(sample));
            m.peak = std::max(m.peak, magnitude);
            sumOfSquares += magnitude * magnitude;
            m.overFullScale += magnitude > 1.0 ? 1 : 0;
            m.overMinusOne += magnitude > minusOneDb ? 1 : 0;
        }
        // An empty buffer gets an RMS of 0, which the reports show as -inf.
        m.rms = n > 0 ? std::sqrt(sumOfSquares / n) : 0.0;
        report.channels.push_back(m);
    }

    // The meter is made only after the per-channel pass. If libebur128 refuses the settings, or
    // there are no channels, the report still carries peaks and RMS, and truePeak and
    // integratedLoudness keep their defaults.
    const std::unique_ptr<ebur128_state, Ebur128Deleter> meter(ebur128_init(static_cast<unsigned>(channels),
                                                                            static_cast<unsigned long>(sampleRate),
                                                                            EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK));
    if (meter == nullptr || channels == 0)
        return report;
    // libebur128 takes interleaved frames (L R L R ...), so the audio goes through one reused
    // buffer in chunks of 4096 frames. The last chunk may be shorter.
    std::vector<float> interleaved(static_cast<size_t>(channels) * 4096);
    for (int start = 0; start < n; start += 4096)
    {
        const int frames = std::min(4096, n - start);
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c)
                interleaved[static_cast<size_t>(i * channels + c)] = audio.getSample(c, start + i);
        ebur128_add_frames_float(meter.get(), interleaved.data(), static_cast<size_t>(frames));
    }
    double loudness = 0.0;
    // Integrated loudness is gated over the whole stream, so it is read only after every frame has
    // been added. If the call fails, the field keeps its default.
    if (ebur128_loudness_global(meter.get(), &loudness) == EBUR128_SUCCESS)
        report.integratedLoudness = loudness;
    for (int c = 0; c < channels; ++c)
    {
        double truePeak = 0.0;
        // True peak is asked for per channel, because the meter was opened with
        // EBUR128_MODE_TRUE_PEAK; a failed query leaves that channel at 0.
        if (ebur128_true_peak(meter.get(), static_cast<unsigned>(c), &truePeak) == EBUR128_SUCCESS)
            report.channels[static_cast<size_t>(c)].truePeak = truePeak;
    }
    return report;
}

juce::String toJson(const RenderReport& report)
{
    juce::Array<juce::var> channels;
    for (const auto& m : report.channels)
    {
        // release() hands each DynamicObject to a var, which then holds it by reference count.
        auto channel = std::make_unique<juce::DynamicObject>();
        channel->setProperty("peakDbfs", level(decibels(m.peak)));
        channel->setProperty("truePeakDbtp", level(decibels(m.truePeak)));
        channel->setProperty("rmsDbfs", level(decibels(m.rms)));
        channel->setProperty("samplesOver0Dbfs", m.overFullScale);
        channel->setProperty("samplesOverMinus1Dbfs", m.overMinusOne);
        channels.add(juce::var(channel.release()));
    }
    auto root = std::make_unique<juce::DynamicObject>();
    root->setProperty("channels", channels);
    root->setProperty("integratedLoudnessLufs", level(report.integratedLoudness));
    root->setProperty("lengthSamples", report.samples);
    // The length in seconds is worked out here from samples and sample rate rather than stored in
    // the report.
    root->setProperty("lengthSeconds", static_cast<double>(report.samples) / report.sampleRate);
    root->setProperty("sampleRate", report.sampleRate);
    root->setProperty("renderSpeedRealtime", report.realtimeFactor);
    return juce::JSON::toString(juce::var(root.release()), juce::JSON::FormatOptions {}.withMaxDecimalPlaces(3)) + "\n";
}

juce::String summaryLine(const RenderReport& report)
{
    juce::String peaks, truePeaks;
    juce::int64 overs = 0, oversMinusOne = 0;
    for (const auto& m : report.channels)
    {
        // The output of shown() is cut at its first space, so only the number is kept; two
        // channels read "-0.3 / -1.2" and the unit is written once after the list.
        peaks << (peaks.isEmpty() ? "" : " / ")
              << shown(decibels(m.peak), "dBFS").upToFirstOccurrenceOf(" ", false, false);
        truePeaks << (truePeaks.isEmpty() ? "" : " / ")
                  << shown(decibels(m.truePeak), "dBTP").upToFirstOccurrenceOf(" ", false, false);
        overs += m.overFullScale;
        oversMinusOne += m.overMinusOne;
    }
    // The overs are summed over all channels, and "sample" is singular only for a count of exactly
    // one.
    return "report: " + shown(report.integratedLoudness, "LUFS") + ", peak " + peaks + " dBFS, true peak " + truePeaks +
           " dBTP, " + juce::String(overs) + (overs == 1 ? " sample" : " samples") + " over 0 dBFS, " +
           juce::String(oversMinusOne) + " over -1 dBFS, " +
           juce::String(static_cast<double>(report.samples) / report.sampleRate, 2) + " s, " +
           juce::String(juce::roundToInt(report.realtimeFactor)) + "x realtime";
}
} // namespace korvo::render
