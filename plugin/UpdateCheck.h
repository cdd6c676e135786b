#pragma once

#include <juce_core/juce_core.h>

namespace korvo
{
// The address the shipped plug-in asks whether a newer version exists.
juce::URL defaultUpdateCheckUrl();

// The root page of the vendor's web site, on the same host as the update server.
juce::URL vendorWebSite();

// Sends the one GET request of the update check and reports whether the server answered 202 (a newer
// version exists). Every failure (no network, unknown host, refused or timed-out connection, TLS error,
// any other status) reads as "no update". Blocks until the request ends; the body is never read.
bool isNewerVersionAvailable(const juce::URL& url);
} // namespace korvo
