#include "plugin/UpdateCheck.h"

namespace korvo
{
namespace
{
constexpr int kConnectionTimeoutMs = 3000;
constexpr int kMaxRedirects = 5;
constexpr int kStatusNewerVersion = 202;
} // namespace

juce::URL defaultUpdateCheckUrl()
{
    return juce::URL(juce::String("https://") + KORVO_WEB_HOST + "/korvo_update.php")
        .withParameter("v", KORVO_VERSION_STRING);
}

juce::URL vendorWebSite()
{
    return juce::URL(juce::String("https://") + KORVO_WEB_HOST + "/");
}

bool isNewerVersionAvailable(const juce::URL& url)
{
    int statusCode = 0;
    juce::StringPairArray responseHeaders;
    const auto options = juce::URL::InputStreamOptions(juce::URL::ParameterHandling::inAddress)
                             .withConnectionTimeoutMs(kConnectionTimeoutMs)
                             .withNumRedirectsToFollow(kMaxRedirects)
                             .withStatusCode(&statusCode)
                             .withResponseHeaders(&responseHeaders);

    const std::unique_ptr<juce::InputStream> stream = url.createInputStream(options);
    return stream != nullptr && statusCode == kStatusNewerVersion;
}
} // namespace korvo
