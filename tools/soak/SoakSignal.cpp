/*
 * Produces the soak's input audio. change picks noise, a pair of sines or silence, along with an
 * amplitude and one frequency per channel. fill then writes blocks of that kind, carrying the sine
 * phases across calls and across changes, and now and then plants one non-finite sample. describe
 * names the current kind and level for reports. All randomness comes from the caller's Random.
 */
#include "tools/soak/SoakSignal.h"

#include <cmath>
#include <limits>

namespace korvo::soak
{
namespace
{
constexpr double kTwoPi = 6.283185307179586;
// A non-finite sample in roughly one block of 400.
constexpr int kNonFiniteOdds = 400;
} // namespace

void SoakSignal::change(juce::Random& random, double sampleRate)
{
    const int pick = random.nextInt(10);
    // Noise is picked half of the time, sines four times in ten, and silence once in ten.
    kind = pick < 5 ? Kind::noise : (pick < 9 ? Kind::sines : Kind::silence);
    // Full scale a third of the time: the loudest a host can send within 0 dBFS.
    amplitude = random.nextInt(3) == 0 ? 1.0 : random.nextDouble();
    for (double& step : phaseStep)
    {
        // 20 Hz to 20 kHz, evenly over the octaves, and never above Nyquist.
        const double frequency = std::min(20.0 * std::pow(1000.0, random.nextDouble()), 0.45 * sampleRate);
        step = kTwoPi * frequency / sampleRate;
    }
}

bool SoakSignal::fill(juce::Random& random, double* left, double* right, int n)
{
    for (int i = 0; i < n; ++i)
    {
        switch (kind)
        {
        case Kind::noise:
            left[i] = amplitude * (2.0 * random.nextDouble() - 1.0);
            right[i] = amplitude * (2.0 * random.nextDouble() - 1.0);
            break;
        case Kind::sines:
            left[i] = amplitude * std::sin(phase[0]);
            right[i] = amplitude * std::sin(phase[1]);
            // Wrapping keeps the phase within 0 to 2π, so it does not grow and lose precision over
            // a long run.
            phase[0] = std::fmod(phase[0] + phaseStep[0], kTwoPi);
            phase[1] = std::fmod(phase[1] + phaseStep[1], kTwoPi);
            break;
        case Kind::silence:
            left[i] = right[i] = 0.0;
            break;
        }
    }
    // An empty block never gets a bad sample. Otherwise one block in 400 gets NaN, +inf or −inf, a
    // third of the time each, at one random sample of one channel.
    if (n == 0 || random.nextInt(kNonFiniteOdds) != 0)
        return false;
    double* channel = random.nextBool() ? left : right;
    const int pick = random.nextInt(3);
    channel[random.nextInt(n)] = pick == 0   ? std::numeric_limits<double>::quiet_NaN()
                                 : pick == 1 ? std::numeric_limits<double>::infinity()
                                             : -std::numeric_limits<double>::infinity();
    return true;
}

std::string SoakSignal::describe() const
{
    const auto level = juce::String(juce::Decibels::gainToDecibels(amplitude, -200.0), 1) + " dBFS";
    switch (kind)
    {
    case Kind::noise:
        return "noise at " + level.toStdString();
    case Kind::sines:
        return "sines at " + level.toStdString();
    case Kind::silence:
        break;
    }
    return "silence";
}
} // namespace korvo::soak
