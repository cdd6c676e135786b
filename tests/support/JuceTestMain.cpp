// GoogleTest entry point for tests that use JUCE objects: the framework's message manager and
// its leak checks need JUCE to be initialised for the whole run.
#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // Every instance the tests create stays offline (tests reach the network only on loopback); the
    // update check's own tests switch it on against local servers.
    setenv("KORVO_NO_UPDATE_CHECK", "1", 1);
    // No setting the machine's user keeps (a window zoom, the update check's switch) reaches the tests:
    // each test program runs in a home folder of its own.
    const auto home = juce::File::createTempFile("home");
    home.createDirectory();
    setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
    testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }
    home.deleteRecursively();
    return result;
}
