#include "editor/PluginEditor.h"

#include "artwork/Artwork.h"
#include "artwork/LayoutRectangle.h"
#include "editor/EditorControls.h"
#include "editor/PreferredLanguages.h"
#include "lookandfeel/LookAndFeels.h"

using namespace korvo::artwork;
namespace layout = korvo::layout;

namespace
{
constexpr int kTimerMs = 50;

juce::Image artwork(const unsigned char* data, int size)
{
    return juce::ImageCache::getFromMemory(data, size);
}
} // namespace

KorvoAudioProcessorEditor::KorvoAudioProcessorEditor(KorvoAudioProcessor& p)
    : AudioProcessorEditor(p), audioProcessor(p)
{
    // The window's language decides the typeface that can show its texts (and those of its dialogs).
    if (const auto typeface = korvo::typefaceForPreferredLanguage(); typeface.isNotEmpty())
        juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName(typeface);

    levelHistory.fill(0.5);
    markerHistory.fill(0.5);

    sliderLookAndFeel = std::make_unique<CustomLookAndFeel>();
    setupSquareLookAndFeelColours(*sliderLookAndFeel);

    for (auto* parameter : juce::Array<juce::AudioProcessorParameter*>(audioProcessor.getParameters()))
        createControl(parameter);

    setUpImageButton(logoButton);

    notificationLookAndFeel = std::make_unique<CustomLookAndFeel_NoticationBtn>();
    notificationButton.setLookAndFeel(notificationLookAndFeel.get());
    setUpImageButton(notificationButton);
    notificationButton.setVisible(false);

    setSize(layout::window.width, layout::window.height);

    scopeImage = juce::Image(juce::Image::ARGB, layout::scopeStrip.width, layout::scopeStrip.height, true);
    rollerImage = juce::Image(juce::Image::ARGB, layout::roller.width, layout::roller.height, true);
    rollerImage.clear(rollerImage.getBounds());
    {
        juce::Graphics g(rollerImage);
        g.drawImageAt(artwork(temp10, temp10Size), 0, 0);
    }

    frameInterval = audioProcessor.dbEnable->get() ? -5.0f : 5.0f;
    startTimer(kTimerMs);
}

KorvoAudioProcessorEditor::~KorvoAudioProcessorEditor()
{
    stopTimer();

    // Every control lets go of its look-and-feel before any look-and-feel object is deleted.
    for (size_t i = 0; i < korvo::kParameters.size(); ++i)
        if (auto* control = controlAt(i))
            control->setLookAndFeel(nullptr);
    notificationButton.setLookAndFeel(nullptr);

    aboutWindow.reset();
    updateWindow.reset();
}

// A parameter gets its control by its ID's row in the parameter table; an unknown switch is reported,
// an unknown level ignored.
void KorvoAudioProcessorEditor::createControl(juce::AudioProcessorParameter* parameter)
{
    auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter);
    if (ranged == nullptr)
        return;
    const int index = korvo::parameterIndex(ranged->getParameterID().toStdString());
    const auto* row = index < 0 ? nullptr : &korvo::kParameters[static_cast<size_t>(index)];
    const auto* control = index < 0 ? nullptr : &korvo::editor::controlMembers()[static_cast<size_t>(index)];

    if (auto* level = dynamic_cast<juce::AudioParameterFloat*>(parameter))
    {
        if (control == nullptr || control->slider == nullptr)
            return;

        auto& slider = this->*control->slider;
        slider = std::make_unique<juce::Slider>();
        slider->setName(level->getName(100));
        addAndMakeVisible(*slider);
        slider->setSliderStyle(juce::Slider::LinearVertical);
        slider->addListener(this);
        slider->setRange(0.0, 1.0, 0.001);
        slider->setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
        slider->setMouseDragSensitivity(200);
        // A double click brings the level back to its default.
        slider->setDoubleClickReturnValue(true, static_cast<double>(row->defaultValue),
                                          juce::ModifierKeys::altModifier);
        slider->setSliderSnapsToMousePosition(false);
        slider->setLookAndFeel(sliderLookAndFeel.get());
        controlParameters[static_cast<size_t>(index)] = level;
        return;
    }

    auto* toggle = dynamic_cast<juce::AudioParameterBool*>(parameter);
    if (toggle == nullptr)
        return;

    if (control == nullptr || control->toggle == nullptr)
    {
        juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, "ParamError",
                                               "paramID :" + toggle->getParameterID());
        return;
    }

    auto& button = this->*control->toggle;
    button = std::make_unique<juce::ToggleButton>();
    button->setName(toggle->getName(100));
    addAndMakeVisible(*button);
    button->setToggleState(row->control.startsOn, juce::dontSendNotification);
    button->setMouseCursor(juce::MouseCursor::PointingHandCursor);
    button->addListener(this);
    toggleLookAndFeels.push_back(control->makeLookAndFeel());
    button->setLookAndFeel(toggleLookAndFeels.back().get());
    button->setWantsKeyboardFocus(false);
    controlParameters[static_cast<size_t>(index)] = toggle;
}

juce::Component* KorvoAudioProcessorEditor::controlAt(size_t index) const
{
    const auto& member = korvo::editor::controlMembers()[index];
    if (member.toggle != nullptr)
        return (this->*member.toggle).get();
    return member.slider != nullptr ? (this->*member.slider).get() : nullptr;
}

void KorvoAudioProcessorEditor::setUpImageButton(juce::ImageButton& button)
{
    addAndMakeVisible(button);
    button.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    button.setToggleState(true, juce::dontSendNotification);
    button.addListener(this);
    button.setWantsKeyboardFocus(false);
    const auto logo = artwork(temp20, temp20Size);
    button.setImages(false, false, false, logo, 1.0f, juce::Colours::transparentBlack, logo, 1.0f,
                     juce::Colours::transparentBlack, logo, 1.0f, juce::Colours::transparentBlack, 0.0f);
}

// Every control at its place in the window's geometry; the enable button and the sliders take their
// sizes from their images.
void KorvoAudioProcessorEditor::resized()
{
    const auto enableFace = artwork(temp9, temp9Size);
    const auto logo = artwork(temp20, temp20Size);
    const auto faderCap = artwork(temp26, temp26Size);

    for (size_t i = 0; i < korvo::kParameters.size(); ++i)
        if (auto* control = controlAt(i))
        {
            const auto place = korvo::kParameters[i].control.place;
            if (korvo::isSwitch(korvo::kParameters[i]))
                control->setBounds(rect(place));
            else
                control->setBounds(place.x, place.y, faderCap.getWidth(), place.height);
        }
    if (enableButton != nullptr)
        enableButton->setBounds(layout::enableButton.x, layout::enableButton.y, enableFace.getWidth(),
                                enableFace.getHeight() / 2);

    logoButton.setBounds(layout::logo.x, layout::logo.y, logo.getWidth(), logo.getHeight());
    notificationButton.setBounds(rect(layout::notificationBadge));
}

void KorvoAudioProcessorEditor::paint(juce::Graphics& g)
{
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    const auto background = artwork(temp1, temp1Size);
    g.drawImage(background, 0, 0, layout::window.width, layout::window.height, 0, 0, background.getWidth(),
                background.getHeight());
    g.drawImageAt(rollerImage, layout::roller.x, layout::roller.y);
    // While the effect is off the scope strip shows the background.
    if (audioProcessor.dbEnable->get())
        g.drawImageAt(scopeImage, layout::scopeStrip.x, layout::scopeStrip.y);
}
