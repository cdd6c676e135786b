#include "tests/plugin/LocalHttpServer.h"

#include <chrono>

namespace korvo::test
{
LocalHttpServer::LocalHttpServer(Mode m, int s, int r) : mode(m), status(s), redirects(r)
{
    // Port 0 lets the system choose a free port, which port() reads back from the bound listener.
    listener.createListener(0, "127.0.0.1");
    thread = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer()
{
    stopping = true;
    // Closing the listener makes the blocked accept return null, which ends serve so the join can
    // complete.
    listener.close();
    thread.join();
    const std::lock_guard<std::mutex> lock(mutex);
    for (auto& connection : heldOpen)
        connection->close();
}

juce::URL LocalHttpServer::url(const juce::String& path) const
{
    return juce::URL("http://127.0.0.1:" + juce::String(port()) + path);
}

std::vector<juce::String> LocalHttpServer::requests() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return requestLines;
}

// Binds a listener to a system-chosen port, notes the port and closes it again, so nothing listens
// on it afterwards.
int LocalHttpServer::closedPort()
{
    juce::StreamingSocket probe;
    probe.createListener(0, "127.0.0.1");
    const int port = probe.getBoundPort();
    probe.close();
    return port;
}

void LocalHttpServer::serve()
{
    while (!stopping)
    {
        std::unique_ptr<juce::StreamingSocket> connection(listener.waitForNextConnection());
        if (connection == nullptr)
            return;
        ++accepted;
        handle(std::move(connection));
    }
}

void LocalHttpServer::handle(std::unique_ptr<juce::StreamingSocket> connection)
{
    juce::String request;
    char buffer[1024];
    // Reading stops at the blank line ending the headers, after two seconds without data, or when
    // a read fails or the peer closes.
    while (!request.contains("\r\n\r\n") && connection->waitUntilReady(true, 2000) == 1)
    {
        const int read = connection->read(buffer, sizeof(buffer), false);
        if (read <= 0)
            break;
        received += read;
        request += juce::String::fromUTF8(buffer, read);
    }
    const auto requestLine = request.upToFirstOccurrenceOf("\r\n", false, false);
    int hop = 0;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        requestLines.push_back(requestLine);
        // Silent connections are stored under the same lock as the request lines, since the
        // destructor closes them.
        if (mode == Mode::silent)
        {
            heldOpen.push_back(std::move(connection)); // accepted, never answered
            return;
        }
    }

    // "/hop/N" is the N-th redirect of a chain; the first request starts it.
    const auto path = requestLine.fromFirstOccurrenceOf(" ", false, false).upToFirstOccurrenceOf(" ", false, false);
    if (path.startsWith("/hop/"))
        hop = path.fromLastOccurrenceOf("/", false, false).getIntValue();

    if (mode == Mode::drip)
    {
        const juce::String answer = "HTTP/1.1 " + juce::String(status) + " Status\r\nContent-Length: 0\r\n\r\n";
        // Each byte is followed by 20 waits of 50 ms, one second in all, and every wait checks the
        // stop flag, so destruction isn't held up for the whole answer.
        for (int i = 0; i < answer.length() && !stopping; ++i)
        {
            connection->write(answer.toRawUTF8() + i, 1);
            for (int wait = 0; wait < 20 && !stopping; ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        connection->close();
        return;
    }

    juce::String response;
    // With redirects = 2, "/" is sent to "/hop/1", "/hop/1" to "/hop/2", and "/hop/2" gets the set
    // status with the body "ok".
    if (hop < redirects)
        response = "HTTP/1.1 302 Found\r\nLocation: " + url("/hop/" + juce::String(hop + 1)).toString(true) +
                   "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    else
        response = "HTTP/1.1 " + juce::String(status) + " Status\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    connection->write(response.toRawUTF8(), static_cast<int>(response.getNumBytesAsUTF8()));
    connection->close();
}
} // namespace korvo::test
