/*
 * Checks the plug-in's background update check against a local HTTP server. Each test builds a
 * processor with a given address, lets its update thread finish or cuts it short, then compares
 * the availability flag with what the server saw: requests, connections and received bytes. The
 * fixture gives every test a temporary HOME and removes both environment switches, so the check is
 * on and reads no settings of the real user. Settings-file and environment cases pin down when the
 * check is turned off, and timing cases require that construction and destruction never block on
 * the network.
 */
#include "plugin/UpdateCheck.h"
#include "plugin/PluginProcessor.h"
#include "plugin/UserSettings.h"
#include "tests/plugin/LocalHttpServer.h"
#include "tests/support/ScopedVariable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

using korvo::test::LocalHttpServer;
using korvo::test::ScopedVariable;

namespace
{
juce::URL updateUrl(const LocalHttpServer& server)
{
    // Every test asks the same path and query, so the first request line can be compared
    // literally, as in the status test.
    return server.url("/korvo_update.php").withParameter("v", "1.1.8");
}

// Lets the processor's check finish: destruction joins the update thread.
bool flagAfterCheck(const juce::URL& url)
{
    // A request reaches the server here without any call to startBackgroundTasks, so construction
    // alone starts the check.
    auto processor = std::make_unique<KorvoAudioProcessor>(url);
    processor->updateThread.join();
    return processor->updateAvailable.load();
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

// The test programs keep every other instance offline (see the test main); these tests switch the check
// on, in a home folder of their own, so no settings of the machine's user count.
class UpdateCheck : public testing::Test
{
protected:
    UpdateCheck() { home.createDirectory(); }
    ~UpdateCheck() override { home.deleteRecursively(); }

    const juce::File home = juce::File::createTempFile("home");
    // Members initialise in declaration order, so the temporary file exists before HOME is pointed
    // at it.
    const ScopedVariable homeFolder { "HOME", home.getFullPathName().toRawUTF8() };
    // A null value leaves the variable unset, which keeps the check on for every test that does
    // not set it again itself.
    const ScopedVariable checkOn { "KORVO_NO_UPDATE_CHECK", nullptr };
    // With the override unset, defaultUpdateCheckUrl gives the built-in address, which is the
    // baseline the staging-address test compares against.
    const ScopedVariable builtInAddress { "KORVO_UPDATE_URL", nullptr };
};

TEST_F(UpdateCheck, OnlyStatus202MeansANewerVersion)
{
    struct Case
    {
        int status, redirects;
        bool newer;
    };
    // For example, { 202, 3, true } means the server redirects three times and then answers 202,
    // so the flag is set and four requests arrive.
    const Case cases[] = { { 202, 0, true }, { 200, 0, false }, { 404, 0, false }, { 500, 0, false },
                           { 202, 3, true }, { 202, 5, true },  { 200, 2, false } };
    for (const auto& c : cases)
    {
        LocalHttpServer server(LocalHttpServer::Mode::answer, c.status, c.redirects);
        EXPECT_EQ(flagAfterCheck(updateUrl(server)), c.newer) << c.status << " after " << c.redirects << " redirects";
        const auto requests = server.requests();
        // The original request plus one for each redirect followed.
        ASSERT_EQ(requests.size(), static_cast<size_t>(c.redirects + 1));
        EXPECT_EQ(requests.front(), "GET /korvo_update.php?v=1.1.8 HTTP/1.1");
    }
}

TEST_F(UpdateCheck, MoreThanFiveRedirectsAreNotFollowed)
{
    LocalHttpServer server(LocalHttpServer::Mode::answer, 202, 7);
    EXPECT_FALSE(flagAfterCheck(updateUrl(server)));
    // Seven redirects are offered, but at most six requests arrive: the first one and five
    // redirects followed.
    EXPECT_LE(server.requests().size(), 6u);
}

TEST_F(UpdateCheck, EachInstanceAsksOnce)
{
    LocalHttpServer server(LocalHttpServer::Mode::answer, 202);
    {
        KorvoAudioProcessor first(updateUrl(server)), second(updateUrl(server));
        first.startBackgroundTasks();
        // Closing cancels a request under way: let both finish first.
        first.updateThread.join();
        second.updateThread.join();
    }
    // Calling startBackgroundTasks on the first instance adds no request, so two instances give
    // exactly two requests.
    EXPECT_EQ(server.requests().size(), 2u);
}

// A studio's firewall that drops packets, a server that hangs or drips, a TLS handshake that never
// completes: closing an instance (and a host's plug-in scan, which opens and closes every plug-in) must
// not wait for any of them.
TEST_F(UpdateCheck, DestroyingAnInstanceNeverWaitsForTheNetwork)
{
    struct Case
    {
        const char* what;
        LocalHttpServer::Mode mode;
        int redirects;
        bool https;
    };
    const Case cases[] = {
        { "silent after accepting", LocalHttpServer::Mode::silent, 0, false },
        { "one byte a second", LocalHttpServer::Mode::drip, 0, false },
        { "never speaks TLS", LocalHttpServer::Mode::silent, 0, true },
        { "endless redirects", LocalHttpServer::Mode::answer, 1000000, false },
    };
    for (const auto& c : cases)
    {
        LocalHttpServer server(c.mode, 202, c.redirects);
        auto url = updateUrl(server);
        if (c.https)
            url = juce::URL(url.toString(true).replace("http://", "https://"));

        const auto start = std::chrono::steady_clock::now();
        auto processor = std::make_unique<KorvoAudioProcessor>(url);
        EXPECT_LT(secondsSince(start), 1.0) << c.what << ": construction never waits for the request";
        // In flight: the request (or the TLS greeting) has reached the server.
        while (server.bytesReceived() == 0 && secondsSince(start) < 5.0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_GT(server.bytesReceived(), 0) << c.what << ": the request is in flight";

        const auto destroying = std::chrono::steady_clock::now();
        processor.reset();
        const double seconds = secondsSince(destroying);
        EXPECT_LT(seconds, 1.0) << c.what;
        // Prints the measured close time for each case, even when it passes.
        std::printf("[ closing  ] %s: %.1f ms\n", c.what, seconds * 1000.0);
    }
}

TEST_F(UpdateCheck, NothingListeningLeavesTheFlagClearAndClosesAtOnce)
{
    // closedPort is a port with nothing listening, so the connection is refused instead of
    // hanging.
    const juce::URL url("http://127.0.0.1:" + juce::String(LocalHttpServer::closedPort()) + "/korvo_update.php");
    EXPECT_FALSE(flagAfterCheck(url));

    auto processor = std::make_unique<KorvoAudioProcessor>(url);
    const auto destroying = std::chrono::steady_clock::now();
    processor.reset();
    EXPECT_LT(secondsSince(destroying), 1.0);
}

// The environment variable or the user's settings stop every connection; the check is otherwise on.
TEST_F(UpdateCheck, IsTurnedOffByTheEnvironmentOrTheUserSettings)
{
    struct Case
    {
        const char* variable; // KORVO_NO_UPDATE_CHECK, or null for none
        const char* setting;  // updateCheck in the user's settings, or null for no settings file
        bool asks;
    };
    const Case cases[] = {
        { nullptr, nullptr, true }, { "", nullptr, true },     { "0", nullptr, true },  { "1", nullptr, false },
        { "yes", nullptr, false },  { nullptr, "off", false }, { nullptr, "on", true }, { "0", "off", false },
    };
    for (const auto& c : cases)
    {
        // The file is deleted in each case so that a setting saved by an earlier case cannot carry
        // over.
        const auto settingsFile = korvo::userSettingsOptions().getDefaultFile();
        settingsFile.deleteFile();
        if (c.setting != nullptr)
        {
            juce::PropertiesFile settings(korvo::userSettingsOptions());
            settings.setValue("updateCheck", c.setting);
            ASSERT_TRUE(settings.save());
        }
        // Only an unset, empty or "0" value leaves the check on. "1" and "yes" turn it off, and
        // "0" together with the setting "off" still stays off.
        const ScopedVariable variable("KORVO_NO_UPDATE_CHECK", c.variable);
        LocalHttpServer server(LocalHttpServer::Mode::answer, 202);
        const bool flag = flagAfterCheck(updateUrl(server));

        const auto trace = juce::String(c.variable == nullptr ? "(unset)" : c.variable) + " / " +
                           (c.setting == nullptr ? "(no settings)" : c.setting);
        // A check that is off must not even open a connection, not just ignore the answer.
        EXPECT_EQ(server.connections(), c.asks ? 1 : 0) << trace;
        EXPECT_EQ(flag, c.asks) << trace;
    }
    // The settings file lives under the fixture's temporary HOME, so deleting it above never
    // touches the machine's real settings.
    EXPECT_EQ(korvo::userSettingsOptions().getDefaultFile().getParentDirectory(),
              home.getChildFile(".config/TARVIK-AUDIO"));
}

TEST_F(UpdateCheck, AStagingAddressReplacesTheVendorsOnlyIfItIsAWebAddress)
{
    // Computed while the fixture keeps the override unset, so this is the address used when no
    // usable override exists.
    const auto builtIn = [] { return korvo::defaultUpdateCheckUrl().toString(true); }();
    struct Case
    {
        const char* variable;
        juce::String expected;
    };
    const Case cases[] = {
        { "http://127.0.0.1:8123/check", "http://127.0.0.1:8123/check?v=1.1.8" },
        { "https://staging.example.com/korvo_update.php", "https://staging.example.com/korvo_update.php?v=1.1.8" },
        { "ftp://staging.example.com/korvo_update.php", builtIn },
        { "file:///etc/passwd", builtIn },
        { "not an address", builtIn },
        { "http://", builtIn },
        { "", builtIn },
    };
    for (const auto& c : cases)
    {
        const ScopedVariable variable("KORVO_UPDATE_URL", c.variable);
        // Only http or https addresses with a host are used, with the query appended. Other
        // schemes, malformed text, a bare scheme and an empty value all fall back to the built-in
        // address.
        EXPECT_EQ(korvo::defaultUpdateCheckUrl().toString(true), c.expected) << c.variable;
    }
}

TEST_F(UpdateCheck, ShippedAddressIsTheVendorsHttpsEndpoint)
{
    // Checks the built-in address, since the fixture keeps the override unset.
    const auto url = korvo::defaultUpdateCheckUrl().toString(true);
    EXPECT_TRUE(url.startsWith("https://")) << url;
    EXPECT_TRUE(url.endsWith("/korvo_update.php?v=1.1.8")) << url;
}
