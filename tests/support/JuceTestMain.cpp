// GoogleTest entry point for tests that use JUCE objects: the framework's message manager and
// its leak checks need JUCE to be initialised for the whole run.
#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
