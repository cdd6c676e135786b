#include "plugin/UpdateCheck.h"
#include "plugin/PluginProcessor.h"
#include "tests/plugin/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>

using korvo::test::LocalHttpServer;

namespace
{
juce::URL updateUrl(const LocalHttpServer& server)
{
    return server.url("/korvo_update.php").withParameter("v", "1.1.8");
}

// Lets the processor's check finish: destruction joins the update thread.
bool flagAfterCheck(const juce::URL& url)
{
    auto processor = std::make_unique<KorvoAudioProcessor>(url);
    processor->updateThread.join();
    return processor->updateAvailable.load();
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

TEST(UpdateCheck, OnlyStatus202MeansANewerVersion)
{
    struct Case
    {
        int status, redirects;
        bool newer;
    };
    const Case cases[] = { { 202, 0, true }, { 200, 0, false }, { 404, 0, false }, { 500, 0, false },
                           { 202, 3, true }, { 202, 5, true },  { 200, 2, false } };
    for (const auto& c : cases)
    {
        LocalHttpServer server(LocalHttpServer::Mode::answer, c.status, c.redirects);
        EXPECT_EQ(flagAfterCheck(updateUrl(server)), c.newer) << c.status << " after " << c.redirects << " redirects";
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), static_cast<size_t>(c.redirects + 1));
        EXPECT_EQ(requests.front(), "GET /korvo_update.php?v=1.1.8 HTTP/1.1");
    }
}

TEST(UpdateCheck, MoreThanFiveRedirectsAreNotFollowed)
{
    LocalHttpServer server(LocalHttpServer::Mode::answer, 202, 7);
    EXPECT_FALSE(flagAfterCheck(updateUrl(server)));
    EXPECT_LE(server.requests().size(), 6u);
}

TEST(UpdateCheck, NothingListeningLeavesTheFlagClear)
{
    const juce::URL url("http://127.0.0.1:" + juce::String(LocalHttpServer::closedPort()) + "/korvo_update.php");
    EXPECT_FALSE(flagAfterCheck(url));
}

TEST(UpdateCheck, EachInstanceAsksOnce)
{
    LocalHttpServer server(LocalHttpServer::Mode::answer, 202);
    {
        KorvoAudioProcessor first(updateUrl(server)), second(updateUrl(server));
        first.startBackgroundTasks();
    }
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST(UpdateCheck, ASilentServerDelaysNeitherConstructionNorDestructionBeyondTheTimeout)
{
    LocalHttpServer server(LocalHttpServer::Mode::silent, 202);
    const auto start = std::chrono::steady_clock::now();
    auto processor = std::make_unique<KorvoAudioProcessor>(updateUrl(server));
    EXPECT_LT(secondsSince(start), 1.0) << "construction never waits for the request";

    while (server.requests().empty() && secondsSince(start) < 5.0)
        std::this_thread::yield();
    ASSERT_EQ(server.requests().size(), 1u) << "the request is in flight";

    const auto destroying = std::chrono::steady_clock::now();
    processor.reset();
    EXPECT_LT(secondsSince(destroying), 10.0);
}

TEST(UpdateCheck, ShippedAddressIsTheVendorsHttpsEndpoint)
{
    const auto url = korvo::defaultUpdateCheckUrl().toString(true);
    EXPECT_TRUE(url.startsWith("https://")) << url;
    EXPECT_TRUE(url.endsWith("/korvo_update.php?v=1.1.8")) << url;
}
