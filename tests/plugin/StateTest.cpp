/*
 * Checks how the processor saves and restores its parameters: the exact bytes of a new instance's
 * state, exact round trips, how each attribute is parsed, which values a restore leaves alone,
 * that blocks which are not its states change nothing, that truncated or malformed text leaves the
 * values as they were, and that the host hears only of values that really change. Helpers build
 * state blocks by hand so the header, length field and text can be set or spoiled one at a time,
 * and `values` reads every parameter back for comparison.
 */
#include "tests/plugin/ProcessorRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
juce::URL nowhere()
{
    return juce::URL("http://127.0.0.1:9/korvo_update.php");
}

// A state block in the framework's binary XML layout, with the length field as given.
juce::MemoryBlock rawBlock(const std::string& utf8, std::optional<int> lengthField = std::nullopt)
{
    // The block is the header int, the text length as a little-endian int, the text, then one zero
    // byte, so N bytes of text make a block of N + 9.
    juce::MemoryOutputStream out;
    out.writeInt(0x21324356);
    // The length field can be set apart from the text so blocks that misstate their length can be
    // built.
    out.writeInt(lengthField.value_or(static_cast<int>(utf8.size())));
    out.write(utf8.data(), utf8.size());
    out.writeByte(0);
    return out.getMemoryBlock();
}

juce::MemoryBlock block(const juce::String& text, std::optional<int> lengthField = std::nullopt)
{
    return rawBlock(text.toStdString(), lengthField);
}

// A declaration and one empty root element carrying the given attributes.
juce::String stateText(const juce::String& attributes, const juce::String& tag = "MYPLUGINSETTINGS")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <" + tag + " " + attributes + "/>";
}

void restore(KorvoAudioProcessor& p, const juce::MemoryBlock& b)
{
    p.setStateInformation(b.getData(), static_cast<int>(b.getSize()));
}

// What each parameter means: on/off for a switch (a host may leave any value from 0 to 1 in it), the real
// value for a level.
std::vector<float> values(KorvoAudioProcessor& p)
{
    std::vector<float> v;
    for (auto* parameter : p.getParameters())
    {
        if (auto* toggle = dynamic_cast<juce::AudioParameterBool*>(parameter))
            v.push_back(toggle->get() ? 1.0f : 0.0f);
        else
            v.push_back(dynamic_cast<juce::AudioParameterFloat*>(parameter)->get());
    }
    return v;
}

// Counts only parameter-change notifications; other processor changes are ignored.
class NotificationCounter : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    int changes = 0;
};
} // namespace

TEST(State, NewInstanceWritesTheDefaultsInTheSavedOrder)
{
    KorvoAudioProcessor processor(nowhere());
    juce::MemoryBlock state;
    processor.getStateInformation(state);

    const juce::String expectedText =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <MYPLUGINSETTINGS dbEnable=\"1\" dbStop1_8=\"0\" dbStop1_4=\"0\" "
        "dbStop1_2=\"0\" dbDistortionEnable=\"1\" dbDistortion=\"0.0\" dbDistortionMode=\"0\" dbFilterEnable=\"1\" "
        "dbFilter=\"0.5\" dbHPDelayLink=\"0\" dbLPDelayLink=\"0\" dbDelayEnable=\"1\" dbDelay=\"0.0\" "
        "dbDelayRev=\"0\" dbDelayHalf=\"0\" dbDelayDouble=\"0\" dbDelayLink=\"0\" dbDelayL1=\"0\" dbDelayL2=\"0\" "
        "dbDelayL3=\"1\" dbDelayL4=\"0\" dbDelayR1=\"0\" dbDelayR2=\"0\" dbDelayR3=\"0\" dbDelayR4=\"1\"/>";
    // The whole block, header and trailing zero included, must equal one built from the expected
    // text.
    EXPECT_EQ(state, block(expectedText));

    const auto* bytes = static_cast<const unsigned char*>(state.getData());
    EXPECT_EQ(juce::String::fromUTF8(reinterpret_cast<const char*>(bytes), 4), "VC2!");
    // The length field counts only the text: the block size less 4 header bytes, 4 length bytes
    // and the final zero.
    EXPECT_EQ(static_cast<size_t>(juce::ByteOrder::littleEndianInt(bytes + 4)), state.getSize() - 9);
    EXPECT_EQ(bytes[state.getSize() - 1], 0);

    juce::MemoryBlock programState;
    processor.getCurrentProgramStateInformation(programState);
    EXPECT_EQ(programState, state);
}

TEST(State, RestoringIntoAnotherInstanceReproducesEveryValueExactly)
{
    // A fixed seed gives the same 20 sets of random values each run; switches get fractional
    // values too.
    juce::Random random(42);
    for (int round = 0; round < 20; ++round)
    {
        KorvoAudioProcessor source(nowhere()), target(nowhere());
        for (auto* parameter : source.getParameters())
            parameter->setValueNotifyingHost(random.nextFloat());

        juce::MemoryBlock saved;
        source.getStateInformation(saved);
        restore(target, saved);
        EXPECT_EQ(values(target), values(source));

        // Saving the target again must give exactly the saved bytes, so a round trip changes
        // nothing further.
        juce::MemoryBlock again;
        target.getStateInformation(again);
        EXPECT_EQ(again, saved);
    }
}

TEST(State, RestoreReadsEachAttributeTheFrameworkWay)
{
    struct Case
    {
        const char* what;
        juce::String attributes;
        // A plain function pointer, which the capture-free lambdas below convert to.
        juce::AudioProcessorParameter* (*parameter)(KorvoAudioProcessor&);
        float expected;
    };
    const auto rev = [](KorvoAudioProcessor& p) -> juce::AudioProcessorParameter* { return p.dbDelayRev; };
    const auto delay = [](KorvoAudioProcessor& p) -> juce::AudioProcessorParameter* { return p.dbDelay; };
    const auto enable = [](KorvoAudioProcessor& p) -> juce::AudioProcessorParameter* { return p.dbEnable; };
    const Case cases[] = {
        { "switch 0.3 is on", "dbDelayRev=\"0.3\"", rev, 1.0f },
        { "switch 'true' reads as 0", "dbEnable=\"true\"", enable, 0.0f },
        { "switch nan is on", "dbDelayRev=\"nan\"", rev, 1.0f },
        { "level 1.5 clamps", "dbDelay=\"1.5\"", delay, 1.0f },
        { "level 0.1234 snaps", "dbDelay=\"0.1234\"", delay, 0.123f },
        { "level text reads as 0", "dbDelay=\"loud\"", delay, 0.0f },
        { "level nan reads as 0", "dbDelay=\"nan\"", delay, 0.0f },
        { "level inf clamps", "dbDelay=\"inf\"", delay, 1.0f },
        { "level -inf clamps", "dbDelay=\"-inf\"", delay, 0.0f },
        { "a name differing in case is missing", "DBDELAY=\"0.9\"", delay, 0.4f },
        { "a switch name differing in case is missing", "dbdelayrev=\"1\"", rev, 0.0f },
    };
    for (const auto& c : cases)
    {
        KorvoAudioProcessor p(nowhere());
        // The level starts at 0.4 and the switches at their defaults (dbEnable on, dbDelayRev
        // off), so a case expecting those values shows the attribute was skipped, and dbEnable at
        // 0 shows 'true' was read rather than ignored.
        p.dbDelay->setValueNotifyingHost(0.4f);
        restore(p, block(stateText(c.attributes)));
        EXPECT_FLOAT_EQ(c.parameter(p)->getValue(), c.expected) << c.what;
    }
}

TEST(State, MissingAttributesKeepTheirCurrentValues)
{
    KorvoAudioProcessor p(nowhere());
    p.dbFilter->setValueNotifyingHost(0.8f);
    p.dbDelayL1->setValueNotifyingHost(1.0f);
    // The root tag matches in any case here, while the case-differing attribute names above are
    // treated as missing.
    restore(p, block(stateText("dbDelay=\"0.25\"", "mypluginsettings")));
    EXPECT_FLOAT_EQ(p.dbDelay->get(), 0.25f) << "a lower-case root tag is accepted";
    EXPECT_FLOAT_EQ(p.dbFilter->get(), 0.8f);
    EXPECT_TRUE(p.dbDelayL1->get());
}

TEST(State, BlocksThatAreNotKorvoStatesChangeNothing)
{
    // Both values differ from the defaults (delay 0, enable on), so a partial restore from any of
    // these blocks would show.
    const auto text = stateText("dbDelay=\"0.9\" dbEnable=\"0\"");
    juce::MemoryBlock eightBytes = block(text);
    // Cut to 8 bytes, the block keeps its header and length field but no text.
    eightBytes.setSize(8);
    juce::MemoryBlock wrongMagic = block(text);
    // Only the first header byte changes; the text is still a valid state.
    static_cast<char*>(wrongMagic.getData())[0] = 'X';

    struct Case
    {
        const char* what;
        juce::MemoryBlock data;
    };
    // Zero and negative lengths are rejected even with the full text following; the other blocks
    // fail on header, root tag, parsing or encoding.
    const Case cases[] = {
        { "8 bytes", eightBytes },
        { "length 0", block(text, 0) },
        { "negative length", block(text, -5) },
        { "wrong magic", wrongMagic },
        { "another root tag", block(stateText("dbDelay=\"0.9\"", "OTHERSETTINGS")) },
        { "text that does not parse", block("<<<MYPLUGINSETTINGS dbDelay=\"0.9\"") },
        { "empty", juce::MemoryBlock() },
        { "text that is not UTF-8", rawBlock("<MYPLUGINSETTINGS dbDelay=\"0.9\" \xf3\xf3\xf3\xf3\xf3 />") },
        { "an instruction inside the element",
          block("<MYPLUGINSETTINGS dbDelay=\"0.9\"><?x?>text</MYPLUGINSETTINGS>") },
        { "an overlong form", rawBlock("<MYPLUGINSETTINGS dbDelay=\"0.9\" \xc0\xaf />") },
        { "a surrogate", rawBlock("<MYPLUGINSETTINGS dbDelay=\"0.9\" \xed\xa0\x80 />") },
        { "a truncated sequence", rawBlock("<MYPLUGINSETTINGS dbDelay=\"0.9\"/>\xe2\x82") },
    };
    for (const auto& c : cases)
    {
        KorvoAudioProcessor p(nowhere());
        const auto before = values(p);
        restore(p, c.data);
        EXPECT_EQ(values(p), before) << c.what;
    }
}

// Markup cut off right after "<" made the XML parser read past its text (seen under AddressSanitizer).
TEST(State, MarkupCutOffAfterAnOpeningBracketIsReadSafely)
{
    // Each tail is tried after an XML declaration and on its own, and neither may change a value.
    for (const char* tail : { "<", "<!", "<!-", "<?", "<!--", "<M" })
    {
        KorvoAudioProcessor p(nowhere());
        const auto before = values(p);
        restore(p, block(juce::String("<?xml version=\"1.0\"?>") + tail));
        EXPECT_EQ(values(p), before) << tail;
        restore(p, block(tail));
        EXPECT_EQ(values(p), before) << tail;
    }
}

TEST(State, ValidUtf8TextIsRestored)
{
    KorvoAudioProcessor p(nowhere());
    // Two-, three- and four-byte characters around the element, and a zero byte ending the text early.
    restore(p,
            rawBlock(std::string("<!-- \xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb5 --><MYPLUGINSETTINGS dbDelay=\"0.625\"/>") +
                     std::string(1, '\0') + "\xff\xff"));
    // The bytes after the zero are not valid UTF-8, yet the restore succeeds, so reading stops at
    // that zero.
    EXPECT_FLOAT_EQ(p.dbDelay->get(), 0.625f);
}

TEST(State, LengthBeyondTheDataUsesTheBytesPresent)
{
    KorvoAudioProcessor p(nowhere());
    // The length field claims 100000 bytes, far more than the block holds, and the text present is
    // still restored.
    restore(p, block(stateText("dbDelay=\"0.75\""), 100000));
    EXPECT_FLOAT_EQ(p.dbDelay->get(), 0.75f);
}

TEST(State, RestoreNotifiesTheHostOnlyOfRealChanges)
{
    KorvoAudioProcessor source(nowhere()), target(nowhere());
    NotificationCounter counter;
    target.addListener(&counter);

    juce::MemoryBlock saved;
    source.getStateInformation(saved);
    restore(target, saved);
    // Restoring defaults into an instance that already has them notifies nothing.
    EXPECT_EQ(counter.changes, 0);

    source.dbDelay->setValueNotifyingHost(0.5f);
    source.dbDelayRev->setValueNotifyingHost(1.0f);
    source.getStateInformation(saved);
    restore(target, saved);
    // Two parameters changed, so exactly two notifications; the other attributes restore values
    // already held.
    EXPECT_EQ(counter.changes, 2);
    // Removed before the end because counter, declared after target, is destroyed first.
    target.removeListener(&counter);
}
