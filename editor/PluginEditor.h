#pragma once

#include "plugin/ParameterTable.h"
#include "plugin/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

// The plug-in window: a 960 x 512 picture of bitmap artwork with three fader sliders, twenty-two image
// toggles, a scope strip and an animated roller. Controls write parameters only; a 50 ms timer brings
// every control, the scope and the roller in line with the processor. The window is laid out in those
// 960 x 512 window pixels at every size: the host's content scale and the user's zoom (a right click on
// the background) scale it as a whole, and the artwork is drawn at the resolution the screen needs.
class KorvoAudioProcessorEditor : public juce::AudioProcessorEditor,
                                  public juce::Slider::Listener,
                                  public juce::Timer,
                                  public juce::Button::Listener
{
public:
    explicit KorvoAudioProcessorEditor(KorvoAudioProcessor& processor);
    ~KorvoAudioProcessorEditor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent& event) override;
    // The host's content scale; the window's scale is this times the user's zoom.
    void setScaleFactor(float newScale) override;
    void timerCallback() override;
    void sliderValueChanged(juce::Slider* slider) override;
    void sliderDragStarted(juce::Slider* slider) override;
    void sliderDragEnded(juce::Slider* slider) override;
    void buttonClicked(juce::Button* button) override;

    juce::AudioParameterFloat* getParameterForSlider(juce::Slider* slider);
    juce::AudioParameterBool* getParameterForButton(juce::Button* button);
    void showAboutDialog();

    // The user's zoom in percent (one of kWindowZooms): applies at once and is kept for new windows.
    void setZoomPercent(int percent);
    int getZoomPercent() const { return zoomPercent; }
    // The zoom menu the background's right click opens: one item per zoom, its ID the percentage.
    juce::PopupMenu zoomMenu() const;

    KorvoAudioProcessor& audioProcessor;

    std::unique_ptr<juce::Slider> distortionSlider, filterSlider, delaySlider;
    std::unique_ptr<juce::ToggleButton> enableButton, stop1_8Button, stop1_4Button, stop1_2Button,
        distortionEnableButton, distortionModeButton, filterEnableButton, hpDelayLinkButton, lpDelayLinkButton,
        delayEnableButton, delayHalfButton, delayDoubleButton, delayLinkButton, delayRevButton, delayL1Button,
        delayL2Button, delayL3Button, delayL4Button, delayR1Button, delayR2Button, delayR3Button, delayR4Button;

    juce::ImageButton logoButton;

    static constexpr int kHistorySize = 200;
    std::array<double, kHistorySize> levelHistory {};
    // The scope strip as last drawn, at scopeResolution() image pixels to a window pixel.
    juce::Image scopeImage;
    int scopeResolution() const;
    std::array<double, kHistorySize> markerHistory {};
    int markerCounter = 0;
    bool rollerPhase = false;
    int rollerFrame = 10; // the roller picture on show, temp10 to temp13
    int animationTick = 0;
    int lastFrameTick = 0;
    float frameInterval = 5.0f;

    // What the scope strip was last drawn from; a tick that would draw the same leaves it (and its part
    // of the window) alone.
    struct ScopeInputs
    {
        std::array<double, kHistorySize> display {}, level {}, marker {};
        bool crusher = false;
        bool shown = false;
        bool operator==(const ScopeInputs& other) const;
    };
    ScopeInputs drawnScope;
    bool scopeDrawn = false;

    juce::ImageButton notificationButton;
    std::unique_ptr<juce::AlertWindow> updateWindow;
    std::unique_ptr<juce::AlertWindow> aboutWindow;

    // Opens the maker's web site; tests replace it to see the request without starting a browser.
    std::function<void(const juce::URL&)> openWebPage = [](const juce::URL& url) { url.launchInDefaultBrowser(); };

private:
    void createControl(juce::AudioProcessorParameter* parameter);
    void setUpImageButton(juce::ImageButton& button);
    void setParameterState(juce::AudioParameterBool* parameter, bool on);
    void applyStopRule(juce::Button* clicked);
    void applyNoteLengthRule(juce::Button* clicked, bool leftSide, int index);
    void applyLinkRule(juce::Button* clicked);
    void refreshControls();
    void drawScope(const std::array<double, kHistorySize>& display);
    void applyScale();
    // Draws the roller's next frame when one is due; true when it did.
    bool advanceRoller();
    void showAboutBox(const juce::String& title, const juce::String& message);

    // Each control's parameter, by the parameter's host index: the binding finds it without a search by
    // name.
    std::array<juce::RangedAudioParameter*, korvo::kParameters.size()> controlParameters {};
    int controlIndex(const juce::Component* control) const;
    // The control of the parameter at a host index, once created (a toggle or a slider), or null.
    juce::Component* controlAt(size_t index) const;

    std::unique_ptr<juce::LookAndFeel> sliderLookAndFeel;
    std::vector<std::unique_ptr<juce::LookAndFeel>> toggleLookAndFeels;
    std::unique_ptr<juce::LookAndFeel> notificationLookAndFeel;
    std::unique_ptr<juce::LookAndFeel> logoLookAndFeel;

    float hostScale = 1.0f;
    int zoomPercent = 100;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KorvoAudioProcessorEditor)
};
