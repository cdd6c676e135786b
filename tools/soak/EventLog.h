#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace korvo::soak
{
// The most recent things the soak did, to say what led up to a failure.
class EventLog
{
public:
    explicit EventLog(std::size_t capacity) : limit(capacity) {}

    void add(long long block, std::string what)
    {
        if (events.size() == limit)
            events.pop_front();
        events.push_back("block " + std::to_string(block) + ": " + std::move(what));
    }

    std::vector<std::string> recent() const { return { events.begin(), events.end() }; }

private:
    std::size_t limit;
    std::deque<std::string> events;
};
} // namespace korvo::soak
