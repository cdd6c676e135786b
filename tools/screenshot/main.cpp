// korvo-screenshot: opens Korvo's window as a real top-level window (run it on an X display, e.g. through
// scripts/with-display.sh), plays the built-in demo loop through the processor for a few seconds while the
// window's timer runs, and saves a picture of the window.
#include "editor/PluginEditor.h"
#include "tools/KeepPluginsOffline.h"
#include "tools/render/DemoLoop.h"

#include <iostream>

int main(int argc, char** argv)
{
    korvo::tools::keepPluginsOffline();
    if (argc != 2)
    {
        std::cerr << "usage: korvo-screenshot OUT.png\n";
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI juce;
    constexpr double rate = 48000.0;
    constexpr int tickSamples = 2400; // one 50 ms timer tick of audio

    KorvoAudioProcessor processor;
    processor.setRateAndBufferSizeDetails(rate, tickSamples);
    processor.prepareToPlay(rate, tickSamples);
    processor.dbDistortion->setValueNotifyingHost(0.35f);
    processor.dbFilter->setValueNotifyingHost(0.38f);
    processor.dbDelay->setValueNotifyingHost(0.55f);
    processor.dbLPDelayLink->setValueNotifyingHost(1.0f);

    auto editor = std::make_unique<KorvoAudioProcessorEditor>(processor);
    editor->addToDesktop(0);
    editor->setVisible(true);
    editor->stopTimer(); // ticked below in step with the audio

    auto loop = korvo::render::makeDemoLoop(rate);
    juce::MidiBuffer midi;
    for (int start = 0; start + tickSamples <= loop.getNumSamples(); start += tickSamples)
    {
        juce::AudioBuffer<float> block(loop.getArrayOfWritePointers(), 2, start, tickSamples);
        processor.processBlock(block, midi);
        editor->timerCallback();
    }

    const auto picture = editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f);
    processor.editorBeingDeleted(editor.get());
    editor.reset();

    juce::File out = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    out.deleteFile();
    juce::FileOutputStream stream(out);
    juce::PNGImageFormat png;
    if (!stream.openedOk() || !png.writeImageToStream(picture, stream))
    {
        std::cerr << "korvo-screenshot: cannot write " << out.getFullPathName() << "\n";
        return 1;
    }
    std::cout << "wrote " << out.getFullPathName() << "\n";
    return 0;
}
