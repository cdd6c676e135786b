// GoogleTest entry point for tests that use JUCE objects: the framework's message manager and
// its leak checks need JUCE to be initialised for the whole run.
#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // Every instance the tests create stays offline (tests reach the network only on loopback); the
    // update check's own tests switch it on against local servers.
    setenv("KORVO_NO_UPDATE_CHECK", "1", 1);
    testing::InitGoogleTest(&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
