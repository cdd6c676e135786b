#include "editor/PluginEditor.h"

#include "artwork/Artwork.h"
#include "editor/EditorControls.h"
#include "editor/PreferredLanguages.h"
#include "lookandfeel/LookAndFeels.h"

using namespace korvo::artwork;

namespace
{
constexpr int kWidth = 960;
constexpr int kHeight = 512;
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

    setSize(kWidth, kHeight);

    scopeImage = juce::Image(juce::Image::ARGB, 506, 60, true);
    rollerImage = juce::Image(juce::Image::ARGB, 405, 83, true);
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
    for (auto* slider : { distortionSlider.get(), filterSlider.get(), delaySlider.get() })
        if (slider != nullptr)
            slider->setLookAndFeel(nullptr);
    for (const auto& control : korvo::editor::toggleControls())
        if (auto& button = this->*control.member)
            button->setLookAndFeel(nullptr);
    notificationButton.setLookAndFeel(nullptr);

    aboutWindow.reset();
    updateWindow.reset();
}

void KorvoAudioProcessorEditor::createControl(juce::AudioProcessorParameter* parameter)
{
    if (auto* level = dynamic_cast<juce::AudioParameterFloat*>(parameter))
    {
        const auto* control = korvo::editor::findSlider(level->getParameterID());
        if (control == nullptr)
            return;

        auto& slider = this->*control->member;
        slider = std::make_unique<juce::Slider>();
        slider->setName(level->getName(100));
        addAndMakeVisible(*slider);
        slider->setSliderStyle(juce::Slider::LinearVertical);
        slider->addListener(this);
        slider->setRange(0.0, 1.0, 0.001);
        slider->setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
        slider->setMouseDragSensitivity(200);
        slider->setDoubleClickReturnValue(true, control->doubleClickValue, juce::ModifierKeys::altModifier);
        slider->setSliderSnapsToMousePosition(false);
        slider->setLookAndFeel(sliderLookAndFeel.get());
        return;
    }

    auto* toggle = dynamic_cast<juce::AudioParameterBool*>(parameter);
    if (toggle == nullptr)
        return;

    const auto* control = korvo::editor::findToggle(toggle->getParameterID());
    if (control == nullptr)
    {
        juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, "ParamError",
                                               "paramID :" + toggle->getParameterID());
        return;
    }

    auto& button = this->*control->member;
    button = std::make_unique<juce::ToggleButton>();
    button->setName(toggle->getName(100));
    addAndMakeVisible(*button);
    button->setToggleState(control->initialState, juce::dontSendNotification);
    button->setMouseCursor(juce::MouseCursor::PointingHandCursor);
    button->addListener(this);
    toggleLookAndFeels.push_back(control->makeLookAndFeel());
    button->setLookAndFeel(toggleLookAndFeels.back().get());
    button->setWantsKeyboardFocus(false);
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

void KorvoAudioProcessorEditor::resized()
{
    const auto enableFace = artwork(temp9, temp9Size);
    const auto logo = artwork(temp20, temp20Size);
    const auto faderCap = artwork(temp26, temp26Size);

    for (const auto& control : korvo::editor::toggleControls())
        if (auto& button = this->*control.member)
            button->setBounds(control.bounds);
    if (enableButton != nullptr)
        enableButton->setBounds(22, 18, enableFace.getWidth(), enableFace.getHeight() / 2);

    for (const auto& control : korvo::editor::sliderControls())
        if (auto& slider = this->*control.member)
            slider->setBounds(control.x, 105, faderCap.getWidth(), 290);

    logoButton.setBounds(730, 2, logo.getWidth(), logo.getHeight());
    notificationButton.setBounds(930, 6, 24, 24);
}

void KorvoAudioProcessorEditor::paint(juce::Graphics& g)
{
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    const auto background = artwork(temp1, temp1Size);
    g.drawImage(background, 0, 0, kWidth, kHeight, 0, 0, background.getWidth(), background.getHeight());
    g.drawImageAt(rollerImage, 84, 0);
    // While the effect is off the scope strip shows the background.
    if (audioProcessor.dbEnable->get())
        g.drawImageAt(scopeImage, 60, 430);
}
