/*
 * Reads and rewrites the plug-in's own bytes inside the XML that JUCE's VST3 host keeps in its
 * binary envelope. componentState decodes the base64 text of the IComponent child.
 * withComponentState swaps that child for new bytes and wraps the tree again. savedSettings looks
 * inside those bytes for the plug-in's own binary-XML envelope and parses it. Each function parses
 * the host state afresh on every call, and they share no state.
 */
#include "tools/soak/HostedState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <iterator>

namespace korvo::soak
{
namespace
{
constexpr const char* kComponent = "IComponent";
} // namespace

juce::MemoryBlock componentState(const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock bytes;
    // A host state that does not parse, or that has no IComponent child, falls through to the
    // empty block.
    if (const auto head =
            juce::AudioProcessor::getXmlFromBinary(hostState.getData(), static_cast<int>(hostState.getSize())))
        if (const auto* component = head->getChildByName(kComponent))
            bytes.fromBase64Encoding(component->getAllSubText());
    return bytes;
}

juce::MemoryBlock withComponentState(const juce::MemoryBlock& hostState, const juce::MemoryBlock& component)
{
    auto head = juce::AudioProcessor::getXmlFromBinary(hostState.getData(), static_cast<int>(hostState.getSize()));
    // When the host state does not parse, the damaged bytes are never put in, and the caller gets
    // the original state back unchanged.
    if (head == nullptr)
        return hostState;
    // Only the first child of that name is removed, and the new one is appended at the end, so the
    // order of the children can change.
    head->removeChildElement(head->getChildByName(kComponent), true);
    head->createNewChildElement(kComponent)->addTextElement(component.toBase64Encoding());
    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary(*head, result);
    return result;
}

std::unique_ptr<juce::XmlElement> savedSettings(const juce::MemoryBlock& hostState)
{
    // The component's state is a VST2-compatible chunk (the plug-in can replace its VST2 version) around
    // the plug-in's own bytes, which begin with the magic number of JUCE's binary XML envelope.
    const auto bytes = componentState(hostState);
    const char magic[] = { 'V', 'C', '2', '!' };
    const auto* begin = static_cast<const char*>(bytes.getData());
    const auto* end = begin + bytes.getSize();
    // If the magic is absent, the search returns end, so an empty range is passed on. That does
    // not parse, and the result is null.
    const auto* envelope = std::search(begin, end, std::begin(magic), std::end(magic));
    return juce::AudioProcessor::getXmlFromBinary(envelope, static_cast<int>(end - envelope));
}
} // namespace korvo::soak
