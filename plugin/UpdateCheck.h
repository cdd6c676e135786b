#pragma once

#include <juce_core/juce_core.h>

#include <mutex>

namespace korvo
{
// The address a new instance asks whether a newer version exists: the vendor's, or the http or https
// address in KORVO_UPDATE_URL (a staging server, a test); the version travels as the query "v".
juce::URL defaultUpdateCheckUrl();

// The root page of the vendor's web site, on the same host as the update server.
juce::URL vendorWebSite();

// The user asked for no update check: KORVO_NO_UPDATE_CHECK is set (to anything but empty or "0"), or the
// user's settings hold updateCheck = off. Reads the settings file, so it belongs on the check's thread.
bool updateCheckTurnedOff();

// The one GET request of the update check. It reports whether the server answered 202 (a newer version
// exists); every failure (no network, unknown host, refused or timed-out connection, TLS error, any other
// status, a cancel) reads as "no update". The body is never read. cancel() may come from any thread at
// any time: the request then returns at once, whatever the server does, so closing an instance never
// waits for the network.
class UpdateRequest
{
public:
    bool isNewerVersionAvailable(const juce::URL& url);
    void cancel() noexcept;

private:
    std::mutex mutex;
    bool cancelled = false;
    void* transfers = nullptr; // the running transfer's multi handle, while there is one
};
} // namespace korvo
