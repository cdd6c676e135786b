#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace korvo::test
{
// A tiny HTTP server on 127.0.0.1 for the update check's tests: it answers every request with one
// status, optionally after a chain of redirects; or accepts connections and never answers at all (which
// is also a server that never speaks TLS); or drips its answer one byte a second.
class LocalHttpServer
{
public:
    enum class Mode
    {
        answer,
        silent,
        drip
    };

    LocalHttpServer(Mode mode, int status, int redirects = 0);
    ~LocalHttpServer();

    int port() const { return listener.getBoundPort(); }
    juce::URL url(const juce::String& path) const;
    // The request lines received so far ("GET /path?query HTTP/1.1").
    std::vector<juce::String> requests() const;
    // The connections accepted so far, whether or not a request came over them.
    int connections() const { return accepted.load(); }
    // The bytes received so far, over every connection.
    int bytesReceived() const { return received.load(); }
    // A port on 127.0.0.1 where nothing listens.
    static int closedPort();

private:
    void serve();
    void handle(std::unique_ptr<juce::StreamingSocket> connection);

    const Mode mode;
    const int status;
    const int redirects;
    juce::StreamingSocket listener;
    std::atomic<bool> stopping { false };
    std::atomic<int> accepted { 0 };
    std::atomic<int> received { 0 };
    mutable std::mutex mutex;
    std::vector<juce::String> requestLines;
    std::vector<std::unique_ptr<juce::StreamingSocket>> heldOpen;
    std::thread thread;
};
} // namespace korvo::test
