#include "plugin/UpdateCheck.h"

#include "plugin/UserSettings.h"

#include <curl/curl.h>

#include <memory>

namespace korvo
{
namespace
{
constexpr long kConnectionTimeoutSeconds = 3;
// A server that sends less than this many bytes a second for the connection timeout is given up on.
constexpr long kSlowestBytesPerSecond = 100;
constexpr long kMaxRedirects = 5;
constexpr long kStatusNewerVersion = 202;
constexpr int kPollMs = 1000;

bool isWebAddress(const juce::String& text)
{
    const juce::URL url(text);
    return (text.startsWithIgnoreCase("http://") || text.startsWithIgnoreCase("https://")) &&
           url.getDomain().isNotEmpty();
}

juce::String builtInAddress()
{
    return juce::String("https://") + KORVO_WEB_HOST + "/korvo_update.php";
}

// The body is never read: its first bytes end the transfer, after the status has arrived.
size_t discardBody(char*, size_t, size_t, void*)
{
    return 0;
}

struct EasyDeleter
{
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter
{
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// The request as the framework's own transfer would make it: GET, redirects followed up to five times,
// a connection timeout, and given up when the server drips; only http and https, also after a redirect.
bool configure(CURL* easy, const juce::String& address)
{
    const auto userAgent = juce::String("curl/") + curl_version_info(CURLVERSION_NOW)->version;
    return curl_easy_setopt(easy, CURLOPT_URL, address.toRawUTF8()) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent.toRawUTF8()) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectionTimeoutSeconds) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, kSlowestBytesPerSecond) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, kConnectionTimeoutSeconds) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discardBody) == CURLE_OK;
}
} // namespace

juce::URL defaultUpdateCheckUrl()
{
    const auto staging = juce::SystemStats::getEnvironmentVariable("KORVO_UPDATE_URL", {});
    return juce::URL(isWebAddress(staging) ? staging : builtInAddress()).withParameter("v", KORVO_VERSION_STRING);
}

juce::URL vendorWebSite()
{
    return juce::URL(juce::String("https://") + KORVO_WEB_HOST + "/");
}

bool updateCheckTurnedOff()
{
    const auto variable = juce::SystemStats::getEnvironmentVariable("KORVO_NO_UPDATE_CHECK", {});
    if (variable.isNotEmpty() && variable != "0")
        return true;
    return isUpdateCheckOffInUserSettings();
}

bool UpdateRequest::isNewerVersionAvailable(const juce::URL& url)
{
    const std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    const std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (easy == nullptr || multi == nullptr || !configure(easy.get(), url.toString(true)) ||
        curl_multi_add_handle(multi.get(), easy.get()) != CURLM_OK)
        return false;

    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (cancelled)
        {
            curl_multi_remove_handle(multi.get(), easy.get());
            return false;
        }
        transfers = multi.get();
    }

    // The transfer runs in this loop; a cancel wakes the wait at once.
    bool stopped = false;
    int running = 1;
    while (running > 0)
    {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK || running == 0)
            break;
        if (curl_multi_poll(multi.get(), nullptr, 0, kPollMs, nullptr) != CURLM_OK)
            break;
        const std::lock_guard<std::mutex> lock(mutex);
        if (cancelled)
        {
            stopped = true;
            break;
        }
    }

    {
        const std::lock_guard<std::mutex> lock(mutex);
        transfers = nullptr;
    }

    long status = 0;
    if (!stopped)
        curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(multi.get(), easy.get());
    return status == kStatusNewerVersion;
}

void UpdateRequest::cancel() noexcept
{
    const std::lock_guard<std::mutex> lock(mutex);
    cancelled = true;
    if (transfers != nullptr)
        curl_multi_wakeup(static_cast<CURLM*>(transfers));
}
} // namespace korvo
