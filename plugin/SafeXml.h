#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// XML from outside (a project's saved state, a preset, the user's settings file) must never crash the
// program reading it, and the framework's XML parser reads past the end of its text in two cases: a
// malformed multi-byte sequence, and markup cut off right after "<" (it looks a few characters ahead); it
// never returns on a stray processing instruction. So such text goes through here: refused when it is not
// strict UTF-8 or has such an instruction, and parsed with a few spaces of lookahead room after it, which
// the parser skips as the whitespace after the document.
namespace korvo
{
// Strict UTF-8 (RFC 3629) up to the first zero byte or `length`, whichever comes first.
bool isStrictUtf8(const char* text, int length);

// The element that `length` bytes of outside text hold, or null when they are refused or do not parse.
std::unique_ptr<juce::XmlElement> parseOutsideXml(const char* text, int length);

// The same inside the framework's binary envelope ("VC2!", the text's length, the text), as plug-in states
// are saved. A length beyond the data uses the bytes present.
std::unique_ptr<juce::XmlElement> parseOutsideBinaryXml(const void* data, int sizeInBytes);
} // namespace korvo
