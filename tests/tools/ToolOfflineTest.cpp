#include "tests/plugin/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <cstdlib>

// A render loads the plug-in, whose instances would ask the update server; our tools keep them offline.
// The test points the plug-in at a local server, as a staging address, and switches nothing off itself.
TEST(Tools, ARenderContactsNoUpdateServer)
{
    using korvo::test::LocalHttpServer;
    LocalHttpServer server(LocalHttpServer::Mode::answer, 202);
    unsetenv("KORVO_NO_UPDATE_CHECK");
    setenv("KORVO_UPDATE_URL", server.url("/korvo_update.php").toString(false).toRawUTF8(), 1);

    const auto output = juce::File::createTempFile(".wav");
    juce::ChildProcess render;
    ASSERT_TRUE(render.start(juce::StringArray { KORVO_RENDER, "--quiet", "--plugin", KORVO_VST3_BUNDLE, "--demo",
                                                 "--output", output.getFullPathName() }));
    const auto log = render.readAllProcessOutput();
    EXPECT_EQ(render.getExitCode(), 0u) << log;
    output.deleteFile();
    unsetenv("KORVO_UPDATE_URL");
    setenv("KORVO_NO_UPDATE_CHECK", "1", 1);

    EXPECT_EQ(server.connections(), 0);
}
