/*
 * Implements the plug-in window. The constructor creates a control for each host parameter by its
 * row in the parameter table and sets up the logo and notification buttons. It also applies the
 * saved zoom and starts a 50 ms timer that keeps controls, scope and roller current. `paint` draws
 * the background, the current roller frame and, while the effect is on, the scope image. That
 * image is rebuilt at the resolution of the screen being painted. The zoom chosen from the
 * right-click menu and the host's scale multiply into the framework scale factor in `applyScale`.
 */
#include "editor/PluginEditor.h"

#include "artwork/Artwork.h"
#include "artwork/LayoutRectangle.h"
#include "editor/EditorControls.h"
#include "editor/PreferredLanguages.h"
#include "editor/WindowZoom.h"
#include "lookandfeel/LookAndFeels.h"
#include "lookandfeel/PictureDrawing.h"

#include <algorithm>

namespace layout = korvo::layout;

namespace
{
// 20 ticks a second; the roller's frame intervals in `advanceRoller` count in these ticks.
constexpr int kTimerMs = 50;

// Control sizes are taken from the artwork's own picture bounds, so they follow the images.
juce::Rectangle<int> sizeOfPicture(int number)
{
    return korvo::pictureBounds(korvo::artwork::picture(number));
}
} // namespace

KorvoAudioProcessorEditor::KorvoAudioProcessorEditor(KorvoAudioProcessor& p)
    : AudioProcessorEditor(p), audioProcessor(p)
{
    // The window's language decides the typeface that can show its texts (and those of its dialogs).
    if (const auto typeface = korvo::typefaceForPreferredLanguage(); typeface.isNotEmpty())
        juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName(typeface);

    // 0.5 is the neutral value of both histories. For a marker, 10 × 0.5 + 0.9 = 5.9 truncates to
    // 5, the case `drawScope` skips, so no bar is drawn until real values arrive.
    levelHistory.fill(0.5);
    markerHistory.fill(0.5);

    // One look-and-feel is shared by every slider; each toggle gets its own.
    sliderLookAndFeel = std::make_unique<CustomLookAndFeel>();
    setupSquareLookAndFeelColours(*sliderLookAndFeel);

    // Parameters are visited in host order; each one fills the member and `controlParameters` slot
    // of its table row.
    for (auto* parameter : juce::Array<juce::AudioProcessorParameter*>(audioProcessor.getParameters()))
        createControl(parameter);

    logoLookAndFeel = std::make_unique<LogoLookAndFeel>();
    logoButton.setLookAndFeel(logoLookAndFeel.get());
    setUpImageButton(logoButton);

    // Like the logo, this button opens the dialog path in `buttonClicked`.
    notificationLookAndFeel = std::make_unique<CustomLookAndFeel_NoticationBtn>();
    notificationButton.setLookAndFeel(notificationLookAndFeel.get());
    setUpImageButton(notificationButton);
    // Hidden until the timer sees the processor's update flag.
    notificationButton.setVisible(false);

    // The base size is set first, and the saved zoom then scales it. At 100 % the scale factor is
    // left untouched here.
    setSize(layout::window.width, layout::window.height);
    zoomPercent = korvo::savedWindowZoom();
    if (zoomPercent != 100)
        applyScale();

    // The scope image starts at 1x. `paint` replaces it when the screen needs another resolution.
    scopeImage = juce::Image(juce::Image::ARGB, layout::scopeStrip.width, layout::scopeStrip.height, true);

    // At −5 the roller already runs at full speed with blurred frames. At 5 it stays still,
    // because `advanceRoller` only winds on while the interval is below 5.
    frameInterval = audioProcessor.dbEnable->get() ? -5.0f : 5.0f;
    startTimer(kTimerMs);
}

KorvoAudioProcessorEditor::~KorvoAudioProcessorEditor()
{
    // Stopping the timer first keeps `timerCallback` from running on a half-destroyed editor.
    stopTimer();

    // Every control lets go of its look-and-feel before any look-and-feel object is deleted.
    for (size_t i = 0; i < korvo::kParameters.size(); ++i)
        if (auto* control = controlAt(i))
            control->setLookAndFeel(nullptr);
    notificationButton.setLookAndFeel(nullptr);
    logoButton.setLookAndFeel(nullptr);

    // Closing the dialogs here means any pending callback finds a null window and does nothing.
    aboutWindow.reset();
    updateWindow.reset();
}

// A parameter gets its control by its ID's row in the parameter table; an unknown switch is reported,
// an unknown level ignored.
void KorvoAudioProcessorEditor::createControl(juce::AudioProcessorParameter* parameter)
{
    // Only ranged parameters have an ID to look up; any other parameter gets no control.
    auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter);
    if (ranged == nullptr)
        return;
    // A negative index means the ID is not in the parameter table, so `row` and `control` stay
    // null.
    const int index = korvo::parameterIndex(ranged->getParameterID().toStdString());
    const auto* row = index < 0 ? nullptr : &korvo::kParameters[static_cast<size_t>(index)];
    const auto* control = index < 0 ? nullptr : &korvo::editor::controlMembers()[static_cast<size_t>(index)];

    if (auto* level = dynamic_cast<juce::AudioParameterFloat*>(parameter))
    {
        // A float parameter without a slider row is dropped silently.
        if (control == nullptr || control->slider == nullptr)
            return;

        // The member is reached through the table's member pointer, so `controlAt` later finds the
        // same object.
        auto& slider = this->*control->slider;
        slider = std::make_unique<juce::Slider>();
        slider->setName(level->getName(100));
        addAndMakeVisible(*slider);
        slider->setSliderStyle(juce::Slider::LinearVertical);
        slider->addListener(this);
        slider->setRange(0.0, 1.0, 0.001);
        slider->setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
        // A full sweep of the range takes 200 pixels of drag.
        slider->setMouseDragSensitivity(200);
        // A double click brings the level back to its default.
        slider->setDoubleClickReturnValue(true, static_cast<double>(row->defaultValue),
                                          juce::ModifierKeys::altModifier);
        // A click does not jump the value to the mouse; the slider moves only by dragging.
        slider->setSliderSnapsToMousePosition(false);
        slider->setLookAndFeel(sliderLookAndFeel.get());
        // Filling the slot by table index lets the listeners and `refreshControls` find this
        // parameter from the control and back.
        controlParameters[static_cast<size_t>(index)] = level;
        return;
    }

    auto* toggle = dynamic_cast<juce::AudioParameterBool*>(parameter);
    if (toggle == nullptr)
        return;

    if (control == nullptr || control->toggle == nullptr)
    {
        // An unmatched switch is reported by its ID in a warning box and gets no control.
        juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, "ParamError",
                                               "paramID :" + toggle->getParameterID());
        return;
    }

    auto& button = this->*control->toggle;
    button = std::make_unique<juce::ToggleButton>();
    button->setName(toggle->getName(100));
    addAndMakeVisible(*button);
    // This start state is only a first picture; the next timer tick shows the parameter's actual
    // value.
    button->setToggleState(row->control.startsOn, juce::dontSendNotification);
    button->setMouseCursor(juce::MouseCursor::PointingHandCursor);
    button->addListener(this);
    // The look-and-feel lives in `toggleLookAndFeels` until destruction. The destructor detaches
    // every control before that vector goes.
    toggleLookAndFeels.push_back(control->makeLookAndFeel());
    button->setLookAndFeel(toggleLookAndFeels.back().get());
    // Toggles never take keyboard focus, which leaves focus with the editor and its dialogs.
    button->setWantsKeyboardFocus(false);
    controlParameters[static_cast<size_t>(index)] = toggle;
}

juce::Component* KorvoAudioProcessorEditor::controlAt(size_t index) const
{
    // Returns null for rows whose control was not created, so callers must check.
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
    const auto logo = korvo::pictureImage(korvo::artwork::picture(20), 1);
    // All three states show the same picture at full opacity, so hover and press do not change the
    // image.
    button.setImages(false, false, false, logo, 1.0f, juce::Colours::transparentBlack, logo, 1.0f,
                     juce::Colours::transparentBlack, logo, 1.0f, juce::Colours::transparentBlack, 0.0f);
}

// Every control at its place in the window's geometry; the enable button and the sliders take their
// sizes from their images.
void KorvoAudioProcessorEditor::resized()
{
    const auto enableFace = sizeOfPicture(9);
    const auto logo = sizeOfPicture(20);
    const auto faderCap = sizeOfPicture(26);

    for (size_t i = 0; i < korvo::kParameters.size(); ++i)
        if (auto* control = controlAt(i))
        {
            const auto place = korvo::kParameters[i].control.place;
            // Switches fill their layout rectangle. Sliders keep their place's position and height
            // but take the fader cap picture's width.
            if (korvo::isSwitch(korvo::kParameters[i]))
                control->setBounds(rect(place));
            else
                control->setBounds(place.x, place.y, faderCap.getWidth(), place.height);
        }
    // Set after the loop, so it replaces the bounds the loop gave the enable button.
    if (enableButton != nullptr)
        enableButton->setBounds(layout::enableButton.x, layout::enableButton.y, enableFace.getWidth(),
                                enableFace.getHeight() / 2);

    logoButton.setBounds(layout::logo.x, layout::logo.y, logo.getWidth(), logo.getHeight());
    notificationButton.setBounds(rect(layout::notificationBadge));
}

int KorvoAudioProcessorEditor::scopeResolution() const
{
    // Derived from the image width. For example, an image twice the strip's width gives 2.
    return scopeImage.getWidth() / layout::scopeStrip.width;
}

void KorvoAudioProcessorEditor::paint(juce::Graphics& g)
{
    // The background is drawn with low-quality resampling.
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    korvo::drawPicture(g, korvo::artwork::picture(1), { 0, 0 });
    korvo::drawPicture(g, korvo::artwork::picture(rollerFrame), { layout::roller.x, layout::roller.y });
    // While the effect is off the scope strip shows the background.
    if (!audioProcessor.dbEnable->get())
        return;
    // The scope is drawn at the resolution of the screen it shows on.
    if (const int resolution = korvo::pictureResolutionFor(g); resolution != scopeResolution())
    {
        // The new image is blank; it is redrawn from the last drawn inputs if there are any, and
        // otherwise on the next tick that draws the scope.
        scopeImage = juce::Image(juce::Image::ARGB, layout::scopeStrip.width * resolution,
                                 layout::scopeStrip.height * resolution, true);
        if (scopeDrawn)
            drawScope(drawnScope.display);
    }
    // At 1x the image is copied pixel for pixel with no resampling.
    if (scopeResolution() == 1)
    {
        g.drawImageAt(scopeImage, layout::scopeStrip.x, layout::scopeStrip.y);
        return;
    }
    // The saved state restores the low resampling quality once this scope ends.
    const juce::Graphics::ScopedSaveState state(g);
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    g.drawImage(scopeImage, rect(layout::scopeStrip).toFloat());
}

// A right click on the background (a control takes its own clicks) opens the zoom menu.
void KorvoAudioProcessorEditor::mouseDown(const juce::MouseEvent& event)
{
    // Only a popup-menu click that lands on the editor itself opens the menu; clicks on controls
    // are ignored here.
    if (!event.mods.isPopupMenu() || event.eventComponent != this)
        return;
    zoomMenu().showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this).withMousePosition(),
                             [editor = juce::Component::SafePointer<KorvoAudioProcessorEditor>(this)](int chosen)
                             {
                                 // A result of 0 means the menu was dismissed without a choice.
                                 if (editor != nullptr && chosen > 0)
                                     editor->setZoomPercent(chosen);
                             });
}

juce::PopupMenu KorvoAudioProcessorEditor::zoomMenu() const
{
    juce::PopupMenu menu;
    for (const int percent : korvo::kWindowZooms)
        menu.addItem(percent, juce::String(percent) + " %", true, percent == zoomPercent);
    return menu;
}

void KorvoAudioProcessorEditor::setZoomPercent(int percent)
{
    // Values outside `kWindowZooms` are ignored and are neither saved nor applied.
    if (std::find(korvo::kWindowZooms.begin(), korvo::kWindowZooms.end(), percent) == korvo::kWindowZooms.end())
        return;
    // Kept for new windows where the settings file can be written; this window takes it either way.
    korvo::saveWindowZoom(percent);
    // The zoom is saved even when it equals the current one; only rescaling is skipped.
    if (percent == zoomPercent)
        return;
    zoomPercent = percent;
    applyScale();
}

void KorvoAudioProcessorEditor::setScaleFactor(float newScale)
{
    // The host's scale is kept apart from the zoom so that either can change alone. For example,
    // 1.5 from the host at 125 % gives 1.875.
    hostScale = newScale;
    applyScale();
}

// The framework's own scaling carries the product, so the host sees one transform and sizes its window to
// it (the standalone window and the plug-in wrappers follow the editor's transformed bounds).
void KorvoAudioProcessorEditor::applyScale()
{
    // The framework is given the product of the two, as a single scale factor.
    AudioProcessorEditor::setScaleFactor(hostScale * static_cast<float>(zoomPercent) / 100.0f);
}
