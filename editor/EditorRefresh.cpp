#include "editor/PluginEditor.h"

#include "artwork/LayoutRectangle.h"
#include "dsp/DisplayValue.h"
#include "editor/EditorControls.h"

#include <algorithm>
#include <cmath>

namespace layout = korvo::layout;

namespace
{
void show(const std::unique_ptr<juce::ToggleButton>& button, bool on)
{
    if (button != nullptr)
        button->setToggleState(on, juce::dontSendNotification);
}

void show(const std::unique_ptr<juce::Slider>& slider, juce::AudioParameterFloat* level)
{
    if (slider != nullptr)
        slider->setValue(static_cast<double>(level->get()), juce::dontSendNotification);
}

// Shows only the highest-numbered selected note length of a side, or none.
void showNoteLengths(const std::array<juce::AudioParameterBool*, 4>& parameters,
                     const std::array<juce::ToggleButton*, 4>& buttons)
{
    for (size_t k = 0; k < 4; ++k)
    {
        if (buttons[k] == nullptr)
            continue;
        if (parameters[k]->get())
        {
            for (size_t other = 0; other < 4; ++other)
                if (buttons[other] != nullptr)
                    buttons[other]->setToggleState(other == k, juce::dontSendNotification);
        }
        else
        {
            buttons[k]->setToggleState(false, juce::dontSendNotification);
        }
    }
}

// Half and double, and the note lengths of each side, are shown together by their own rules.
constexpr std::array<int, 10> kShownByRules {
    korvo::parameterIndex("dbDelayHalf"), korvo::parameterIndex("dbDelayDouble"), korvo::parameterIndex("dbDelayL1"),
    korvo::parameterIndex("dbDelayL2"),   korvo::parameterIndex("dbDelayL3"),     korvo::parameterIndex("dbDelayL4"),
    korvo::parameterIndex("dbDelayR1"),   korvo::parameterIndex("dbDelayR2"),     korvo::parameterIndex("dbDelayR3"),
    korvo::parameterIndex("dbDelayR4"),
};

bool isShownByARule(int index)
{
    return std::find(kShownByRules.begin(), kShownByRules.end(), index) != kShownByRules.end();
}

const juce::Colour kWaveColour = juce::Colour::fromRGB(0, 133, 255);
const juce::Colour kLevelColour = juce::Colour::fromRGB(255, 0, 192);
const juce::Colour kBarColour = juce::Colour::fromRGB(255, 255, 0);
} // namespace

// Each tick brings the controls in line (each repaints itself when its state changes) and, while the
// window shows, invalidates only what changed: the scope strip when what it draws differs from the last
// frame, the roller when a new frame is due. The rest of the window is the static background, so every
// frame has exactly the pixels of a full repaint.
void KorvoAudioProcessorEditor::timerCallback()
{
    refreshControls();
    if (!isShowing())
        return;

    notificationButton.setVisible(audioProcessor.updateAvailable.load());

    double v;
    const double stop = audioProcessor.stopSixteenths.load(std::memory_order_relaxed);
    if (stop != 0.0)
        v = audioProcessor.stopDisplayValue.load(std::memory_order_relaxed);
    else
        v = korvo::displayValue(audioProcessor.outputMeter.load(std::memory_order_relaxed));

    std::copy(levelHistory.begin() + 1, levelHistory.end(), levelHistory.begin());
    levelHistory.back() = v;
    std::copy(markerHistory.begin() + 1, markerHistory.end(), markerHistory.begin());
    markerHistory.back() = markerCounter == 0 ? v : 0.5;
    markerCounter = (markerCounter + 1) % 5;

    ScopeInputs scope;
    scope.display = audioProcessor.displayHistory.snapshot();
    scope.level = levelHistory;
    scope.crusher = audioProcessor.dbDistortionMode->get();
    if (scope.crusher)
        scope.marker = markerHistory; // the waveshaper's scope does not draw the markers
    scope.shown = audioProcessor.dbEnable->get();
    if (!scopeDrawn || !(scope == drawnScope))
    {
        drawScope(scope.display);
        drawnScope = scope;
        scopeDrawn = true;
        repaint(rect(layout::scopeStrip));
    }

    if (advanceRoller())
        repaint(rect(layout::roller));
    ++animationTick;
}

bool KorvoAudioProcessorEditor::ScopeInputs::operator==(const ScopeInputs& other) const
{
    return display == other.display && level == other.level && marker == other.marker && crusher == other.crusher &&
           shown == other.shown;
}

void KorvoAudioProcessorEditor::refreshControls()
{
    const auto& members = korvo::editor::controlMembers();
    for (size_t i = 0; i < members.size(); ++i)
    {
        if (members[i].slider != nullptr)
        {
            if (auto* level = dynamic_cast<juce::AudioParameterFloat*>(controlParameters[i]))
                show(this->*members[i].slider, level);
        }
        else if (!isShownByARule(static_cast<int>(i)))
        {
            if (auto* toggle = dynamic_cast<juce::AudioParameterBool*>(controlParameters[i]))
                show(this->*members[i].toggle, toggle->get());
        }
    }

    auto& p = audioProcessor;
    // "Delay x2" wins over "Delay 1/2" on screen as in the audio path.
    if (p.dbDelayHalf->get())
    {
        show(delayHalfButton, true);
        show(delayDoubleButton, false);
    }
    else
        show(delayHalfButton, false);
    if (p.dbDelayDouble->get())
    {
        show(delayDoubleButton, true);
        show(delayHalfButton, false);
    }
    else
        show(delayDoubleButton, false);

    showNoteLengths({ p.dbDelayL1, p.dbDelayL2, p.dbDelayL3, p.dbDelayL4 },
                    { delayL1Button.get(), delayL2Button.get(), delayL3Button.get(), delayL4Button.get() });
    showNoteLengths({ p.dbDelayR1, p.dbDelayR2, p.dbDelayR3, p.dbDelayR4 },
                    { delayR1Button.get(), delayR2Button.get(), delayR3Button.get(), delayR4Button.get() });
}

// The output waveform of the last 200 samples, and either the level line (waveshaper) or level bars on
// every fifth tick (bit-crusher).
void KorvoAudioProcessorEditor::drawScope(const std::array<double, kHistorySize>& display)
{
    const int width = layout::scopeStrip.width;
    const int height = layout::scopeStrip.height;
    const float step = static_cast<float>(width) / 199.0f;
    scopeImage.clear(scopeImage.getBounds(), juce::Colours::transparentBlack);
    juce::Graphics g(scopeImage);
    // In window pixels, whatever the image's resolution (at 1x no transform at all).
    if (const int resolution = scopeResolution(); resolution != 1)
        g.addTransform(juce::AffineTransform::scale(static_cast<float>(resolution)));

    const auto drawLines = [&](const std::array<double, kHistorySize>& values, juce::Colour colour)
    {
        for (const auto& [opacity, thickness] : { std::pair { 0.4f, 4.0f }, std::pair { 1.0f, 1.0f } })
        {
            g.setColour(colour.withAlpha(opacity));
            for (size_t i = 0; i < 199; ++i)
            {
                const float x = static_cast<float>(i) * step;
                g.drawLine(x, static_cast<float>(values[i] * height), x + step,
                           static_cast<float>(values[i + 1] * height), thickness);
            }
        }
    };

    drawLines(display, kWaveColour);
    if (!audioProcessor.dbDistortionMode->get())
    {
        drawLines(levelHistory, kLevelColour);
        return;
    }

    for (const bool firstPass : { true, false })
    {
        g.setColour(kBarColour.withAlpha(firstPass ? 0.4f : 1.0f));
        for (size_t i = 0; i < 199; ++i)
        {
            if (static_cast<int>(10.0 * markerHistory[i] + 0.9) == 5)
                continue; // the neutral marker: no bar on this tick
            const auto a = std::fabs(static_cast<float>(levelHistory[i] * height));
            const float thickness = firstPass ? 4.0f : static_cast<float>(2.0 * markerHistory[i]);
            g.drawRect(
                juce::Rectangle<float>(static_cast<float>(i) * step, (static_cast<float>(height) - a) / 2.0f, 10.0f, a),
                thickness);
        }
    }
}

// The roller spins while the effect runs and winds down over a few ticks when a stop engages or the
// effect is switched off: sharp frames while slow, blurred frames at full speed.
bool KorvoAudioProcessorEditor::advanceRoller()
{
    auto& p = audioProcessor;
    const bool running = p.dbEnable->get() && !p.dbStop1_8->get() && !p.dbStop1_4->get() && !p.dbStop1_2->get();
    const auto elapsed = static_cast<float>(animationTick - lastFrameTick);

    int frame = 0;
    const auto choose = [&](bool sharp)
    {
        if (rollerPhase)
            frame = sharp ? 10 : 11;
        else
            frame = sharp ? 12 : 13;
    };

    if (running)
    {
        if (elapsed < frameInterval)
            return false;
        choose(frameInterval > -5.0f);
        if (frameInterval > -5.0f)
            frameInterval -= 5.0f;
    }
    else
    {
        if (!(frameInterval < 5.0f && elapsed >= frameInterval))
            return false;
        choose(frameInterval >= -2.5f);
        frameInterval += 2.5f;
    }

    lastFrameTick = animationTick;
    rollerFrame = frame;
    rollerPhase = !rollerPhase;
    return true;
}
