/*
 * Checks the identity the built plug-in shows to hosts, in two ways. The Vst3Factory fixture opens
 * the module with dlopen, calls ModuleEntry, gets the factory and its IPluginFactory2 interface,
 * and undoes those steps in reverse in TearDown; its tests read the factory info and each class's
 * info directly. The HostIdentity test goes through JUCE's VST3 hosting instead and checks the
 * resulting description and a loaded instance's buses, MIDI and tail.
 */
#include "tests/host/HostFixture.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/vsttypes.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>
#include <cstring>
#include <string>

namespace
{
using ClassId = std::array<unsigned char, 16>;

// Builds a 16-byte class ID: three prefix bytes, then nine bytes of text, then four zero bytes.
// The prefix's terminating null is not copied.
ClassId classId(const char (&prefix)[4])
{
    ClassId id {};
    const char text[] = "F3grkorvo";
    std::memcpy(id.data(), prefix, 3);
    std::memcpy(id.data() + 3, text, 9);
    return id; // the last four bytes stay zero
}

// The plug-in's own VST3 factory, read the way a DAW's scanner reads it: straight from the module.
class Vst3Factory : public testing::Test
{
protected:
    void SetUp() override
    {
        // This path is the Linux x86-64 module inside the bundle, so these tests load it only on
        // that platform.
        const auto module = korvo::test::korvoBundle().getChildFile("Contents/x86_64-linux/Korvo.so");
        // RTLD_NOW resolves every symbol at load time, so a missing symbol fails here rather than
        // partway through a test.
        handle = dlopen(module.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();

        using ModuleEntry = bool (*)(void*);
        using GetFactory = Steinberg::IPluginFactory* (*)();
        auto entry = reinterpret_cast<ModuleEntry>(dlsym(handle, "ModuleEntry"));
        auto getFactory = reinterpret_cast<GetFactory>(dlsym(handle, "GetPluginFactory"));
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(getFactory, nullptr);
        // ModuleEntry must succeed before the factory is requested.
        ASSERT_TRUE(entry(handle));
        // Set only after a successful entry, so TearDown calls ModuleExit only when ModuleEntry
        // ran.
        entered = true;

        factory = getFactory();
        ASSERT_NE(factory, nullptr);
        void* queried = nullptr;
        // queryInterface adds a reference, which is why factory2 is released separately from
        // factory.
        ASSERT_EQ(factory->queryInterface(Steinberg::IPluginFactory2_iid, &queried), Steinberg::kResultOk);
        factory2 = static_cast<Steinberg::IPluginFactory2*>(queried);
    }

    // Runs even when an ASSERT in SetUp stopped it early. The null checks and the flag limit
    // cleanup to what was acquired, and the interfaces are released before ModuleExit and dlclose
    // unload their code.
    void TearDown() override
    {
        if (factory2 != nullptr)
            factory2->release();
        if (factory != nullptr)
            factory->release();
        if (entered)
            if (auto exitFn = reinterpret_cast<bool (*)()>(dlsym(handle, "ModuleExit")))
                exitFn();
        if (handle != nullptr)
            dlclose(handle);
    }

    // The class with the given category, or fails the test.
    Steinberg::PClassInfo2 classWithCategory(const std::string& category)
    {
        // Returns the first class whose category matches. If none matches, it returns a zeroed
        // info, so the field checks that follow fail as well.
        for (Steinberg::int32 i = 0; i < factory2->countClasses(); ++i)
        {
            Steinberg::PClassInfo2 info {};
            if (factory2->getClassInfo2(i, &info) == Steinberg::kResultOk && category == info.category)
                return info;
        }
        ADD_FAILURE() << "no class of category " << category;
        return {};
    }

    void* handle = nullptr;
    bool entered = false;
    Steinberg::IPluginFactory* factory = nullptr;
    Steinberg::IPluginFactory2* factory2 = nullptr;
};
} // namespace

TEST_F(Vst3Factory, FactoryNamesTheVendor)
{
    Steinberg::PFactoryInfo info {};
    ASSERT_EQ(factory->getFactoryInfo(&info), Steinberg::kResultOk);
    EXPECT_STREQ(info.vendor, "TARVIK-AUDIO");
    // rfind with position 0 tests whether the URL starts with the prefix.
    EXPECT_EQ(std::string(info.url).rfind("https://", 0), 0u) << info.url;
    EXPECT_NE(std::string(info.email).find('@'), std::string::npos) << info.email;
    EXPECT_EQ(info.flags, Steinberg::PFactoryInfo::kUnicode);
    // Pins the numeric value as well, so a change in the SDK constant is caught.
    EXPECT_EQ(info.flags, 16);
}

TEST_F(Vst3Factory, ComponentAndControllerUseTheVst2CompatibleClassIds)
{
    struct Case
    {
        const char* category;
        ClassId id;
    };
    const Case cases[] = {
        { kVstAudioEffectClass, classId("VST") },
        { kVstComponentControllerClass, classId("VSE") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.category);
        const auto info = classWithCategory(c.category);
        ClassId actual {};
        // Copied into a std::array so that EXPECT_EQ can compare and print all 16 bytes.
        std::memcpy(actual.data(), info.cid, 16);
        EXPECT_EQ(actual, c.id);
        EXPECT_STREQ(info.name, "Korvo");
        EXPECT_EQ(info.cardinality, Steinberg::PClassInfo::kManyInstances);
        // The largest signed 32-bit value, pinned alongside the named constant.
        EXPECT_EQ(info.cardinality, 2147483647);
        EXPECT_EQ(info.classFlags, 0u);
        EXPECT_STREQ(info.subCategories, "Fx");
        EXPECT_STREQ(info.vendor, "TARVIK-AUDIO");
        EXPECT_STREQ(info.version, "1.1.8");
        // The SDK the bundle is really built with.
        EXPECT_STREQ(info.sdkVersion, kVstVersionString);
    }

    // Pins the SDK's category strings that classWithCategory matches against.
    EXPECT_STREQ(kVstAudioEffectClass, "Audio Module Class");
    EXPECT_STREQ(kVstComponentControllerClass, "Component Controller Class");
}

TEST(HostIdentity, DescriptionReadsAsAnEffectFromTarvikAudio)
{
    const auto description = korvo::test::korvoDescription();
    EXPECT_EQ(description.name, "Korvo");
    EXPECT_EQ(description.manufacturerName, "TARVIK-AUDIO");
    EXPECT_EQ(description.version, "1.1.8");
    EXPECT_EQ(description.category, "Fx");
    EXPECT_EQ(description.pluginFormatName, "VST3");
    EXPECT_FALSE(description.isInstrument);

    auto plugin = korvo::test::loadKorvo();
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->getTotalNumInputChannels(), 2);
    EXPECT_EQ(plugin->getTotalNumOutputChannels(), 2);
    EXPECT_FALSE(plugin->acceptsMidi());
    EXPECT_FALSE(plugin->producesMidi());
    // The reported tail that ReportedTailCoversTheLongestEchoChain checks against the actual
    // echoes.
    EXPECT_EQ(plugin->getTailLengthSeconds(), 120.0);
}
