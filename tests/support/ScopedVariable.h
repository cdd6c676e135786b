#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace korvo::test
{
// Sets an environment variable (null: unsets it) for a scope, and puts back what was there.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const char* value) : variable(name)
    {
        if (const char* old = std::getenv(name))
            previous = old;
        apply(value);
    }
    ~ScopedVariable() { apply(previous ? previous->c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void apply(const char* value) const
    {
        if (value == nullptr)
            unsetenv(variable);
        else
            setenv(variable, value, 1);
    }

    const char* variable;
    std::optional<std::string> previous;
};
} // namespace korvo::test
