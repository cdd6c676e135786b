#include "editor/PluginEditor.h"

// Controls write parameters only; the timer shows the parameters back within 50 ms. The one exception is
// the hand-over between the left and right note lengths while the link is on.

// The host index of the parameter a control belongs to, or -1.
int KorvoAudioProcessorEditor::controlIndex(const juce::Component* control) const
{
    for (size_t i = 0; control != nullptr && i < korvo::kParameters.size(); ++i)
        if (controlAt(i) == control)
            return static_cast<int>(i);
    return -1;
}

juce::AudioParameterFloat* KorvoAudioProcessorEditor::getParameterForSlider(juce::Slider* slider)
{
    const int index = controlIndex(slider);
    return index < 0 ? nullptr
                     : dynamic_cast<juce::AudioParameterFloat*>(controlParameters[static_cast<size_t>(index)]);
}

juce::AudioParameterBool* KorvoAudioProcessorEditor::getParameterForButton(juce::Button* button)
{
    const int index = controlIndex(button);
    return index < 0 ? nullptr : dynamic_cast<juce::AudioParameterBool*>(controlParameters[static_cast<size_t>(index)]);
}

void KorvoAudioProcessorEditor::sliderDragStarted(juce::Slider* slider)
{
    if (auto* parameter = getParameterForSlider(slider))
        parameter->beginChangeGesture();
}

void KorvoAudioProcessorEditor::sliderDragEnded(juce::Slider* slider)
{
    if (auto* parameter = getParameterForSlider(slider))
        parameter->endChangeGesture();
}

void KorvoAudioProcessorEditor::sliderValueChanged(juce::Slider* slider)
{
    auto* parameter = getParameterForSlider(slider);
    if (parameter == nullptr)
        return;
    if (slider == distortionSlider.get() || slider == filterSlider.get() || slider == delaySlider.get())
        *parameter = static_cast<float>(slider->getValue()); // notifies the host only on a real change
}

// A switch that really changes is written in its own gesture; one that already holds the value is left
// alone. The rules set several switches per click, and every gesture reaches the host as an edit: in
// latch or touch automation a host would write the lanes of switches the user never changed, and hosts
// that make an undo step per gesture would make several for one click.
void KorvoAudioProcessorEditor::setParameterState(juce::AudioParameterBool* parameter, bool on)
{
    if (parameter == nullptr || parameter->get() == on)
        return;
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost(on ? 1.0f : 0.0f);
    parameter->endChangeGesture();
}

void KorvoAudioProcessorEditor::buttonClicked(juce::Button* button)
{
    if (button == &logoButton || button == &notificationButton)
    {
        showAboutDialog();
        return;
    }

    auto* parameter = getParameterForButton(button);
    if (parameter == nullptr)
        return;

    const bool state = button->getToggleState();
    const auto is = [button](const std::unique_ptr<juce::ToggleButton>& b) { return b.get() == button; };

    if (is(stop1_8Button) || is(stop1_4Button) || is(stop1_2Button))
        applyStopRule(button);
    else if (is(delayHalfButton))
    {
        setParameterState(parameter, state);
        setParameterState(audioProcessor.dbDelayDouble, false);
    }
    else if (is(delayDoubleButton))
    {
        setParameterState(parameter, state);
        setParameterState(audioProcessor.dbDelayHalf, false);
    }
    else if (is(delayLinkButton))
        applyLinkRule(button);
    else if (is(delayL1Button) || is(delayL2Button) || is(delayL3Button) || is(delayL4Button))
        applyNoteLengthRule(button, true, is(delayL1Button) ? 0 : is(delayL2Button) ? 1 : is(delayL3Button) ? 2 : 3);
    else if (is(delayR1Button) || is(delayR2Button) || is(delayR3Button) || is(delayR4Button))
        applyNoteLengthRule(button, false, is(delayR1Button) ? 0 : is(delayR2Button) ? 1 : is(delayR3Button) ? 2 : 3);
    else
        setParameterState(parameter, state);
}

// At most one stop is engaged: a click engages the clicked stop when none is engaged, and otherwise
// releases them all.
void KorvoAudioProcessorEditor::applyStopRule(juce::Button* clicked)
{
    auto& p = audioProcessor;
    const bool engage = !p.dbStop1_8->get() && !p.dbStop1_4->get() && !p.dbStop1_2->get();
    auto* own = getParameterForButton(clicked);
    setParameterState(own, engage);
    for (auto* stop : { p.dbStop1_8, p.dbStop1_4, p.dbStop1_2 })
        if (stop != own)
            setParameterState(stop, false);
}

// One note length per side, the new one switched on before the old one goes off, so that a block played
// in between never finds a side without a note length. While the link is on, the other side follows: its toggle of the
// same index is clicked for it, which hands the choice over (and ends after at most two nested calls).
void KorvoAudioProcessorEditor::applyNoteLengthRule(juce::Button* clicked, bool leftSide, int index)
{
    auto& p = audioProcessor;
    juce::AudioParameterBool* const left[] = { p.dbDelayL1, p.dbDelayL2, p.dbDelayL3, p.dbDelayL4 };
    juce::AudioParameterBool* const right[] = { p.dbDelayR1, p.dbDelayR2, p.dbDelayR3, p.dbDelayR4 };
    juce::ToggleButton* const otherButtons[] = { (leftSide ? delayR1Button : delayL1Button).get(),
                                                 (leftSide ? delayR2Button : delayL2Button).get(),
                                                 (leftSide ? delayR3Button : delayL3Button).get(),
                                                 (leftSide ? delayR4Button : delayL4Button).get() };
    const auto& side = leftSide ? left : right;

    setParameterState(getParameterForButton(clicked), true);
    for (int k = 0; k < 4; ++k)
        if (k != index)
            setParameterState(side[k], false);

    auto* counterpart = otherButtons[index];
    if (delayLinkButton != nullptr && delayLinkButton->getToggleState() && counterpart != nullptr &&
        !counterpart->getToggleState())
        counterpart->setToggleState(true, juce::sendNotificationSync);
}

// Turning the link on makes the right side follow the left toggles: the right side's new lengths go on
// first and the old ones off after, so that the right side is never without a note length.
void KorvoAudioProcessorEditor::applyLinkRule(juce::Button* clicked)
{
    const bool on = clicked->getToggleState();
    setParameterState(getParameterForButton(clicked), on);
    if (!on)
        return;

    auto& p = audioProcessor;
    juce::AudioParameterBool* const right[] = { p.dbDelayR1, p.dbDelayR2, p.dbDelayR3, p.dbDelayR4 };
    juce::ToggleButton* const left[] = { delayL1Button.get(), delayL2Button.get(), delayL3Button.get(),
                                         delayL4Button.get() };
    for (const bool switchingOn : { true, false })
        for (int k = 0; k < 4; ++k)
            if (left[k] != nullptr && left[k]->getToggleState() == switchingOn)
                setParameterState(right[k], switchingOn);
}
