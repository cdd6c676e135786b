// libFuzzer target: the state an LV2 host hands back to Korvo when it opens a session, through the LV2
// wrapper's own restore, called as a host calls it on the built bundle. The first byte picks what the host
// claims to hold (the state string, a program number, or the state under another atom type); the rest is
// the property's bytes. Whatever it was handed, what Korvo saves next must restore to itself.
#include "lv2/core/lv2.h"
#include "lv2/options/options.h"
#include "lv2/state/state.h"
#include "lv2/urid/urid.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
constexpr const char* kAtomString = "http://lv2plug.in/ns/ext/atom#String";
constexpr const char* kAtomInt = "http://lv2plug.in/ns/ext/atom#Int";
constexpr const char* kAtomChunk = "http://lv2plug.in/ns/ext/atom#Chunk";
constexpr const char* kBoundedBlockLength = "http://lv2plug.in/ns/ext/buf-size#boundedBlockLength";
constexpr const char* kMaxBlockLength = "http://lv2plug.in/ns/ext/buf-size#maxBlockLength";

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The host's table of URIs: what the plug-in maps, and what our store and retrieve look up by name.
struct UridTable
{
    std::vector<std::string> uris;

    LV2_URID map(const char* uri)
    {
        for (size_t i = 0; i < uris.size(); ++i)
            if (uris[i] == uri)
                return static_cast<LV2_URID>(i + 1);
        uris.emplace_back(uri);
        return static_cast<LV2_URID>(uris.size());
    }

    const std::string& uriOf(LV2_URID urid) const { return uris.at(urid - 1); }
};

struct Property
{
    std::vector<std::uint8_t> bytes;
    LV2_URID type = 0;

    bool operator==(const Property& other) const { return bytes == other.bytes && type == other.type; }
    bool operator!=(const Property& other) const { return !(*this == other); }
};

// The properties a host keeps for one plug-in in its session, by the key's URI.
using Properties = std::map<std::string, Property>;

struct Session
{
    UridTable* urids;
    Properties properties;
};

LV2_State_Status storeProperty(LV2_State_Handle handle, std::uint32_t key, const void* value, size_t size,
                               std::uint32_t type, std::uint32_t)
{
    auto& session = *static_cast<Session*>(handle);
    const auto* bytes = static_cast<const std::uint8_t*>(value);
    session.properties[session.urids->uriOf(key)] = { std::vector<std::uint8_t>(bytes, bytes + size), type };
    return LV2_STATE_SUCCESS;
}

const void* retrieveProperty(LV2_State_Handle handle, std::uint32_t key, size_t* size, std::uint32_t* type,
                             std::uint32_t* flags)
{
    auto& session = *static_cast<Session*>(handle);
    const auto found = session.properties.find(session.urids->uriOf(key));
    if (found == session.properties.end())
        return nullptr;
    *size = found->second.bytes.size();
    *type = found->second.type;
    *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
    return found->second.bytes.data();
}

class Lv2Instance
{
public:
    Lv2Instance()
    {
        auto* library = dlopen(KORVO_LV2_BINARY, RTLD_NOW | RTLD_LOCAL);
        auto* entry = library != nullptr ? dlsym(library, "lv2_descriptor") : nullptr;
        if (entry == nullptr)
            std::abort();
        descriptor = reinterpret_cast<LV2_Descriptor_Function>(entry)(0);

        options.push_back({ LV2_OPTIONS_INSTANCE, 0, urids.map(kMaxBlockLength), sizeof(maxBlockLength),
                            urids.map(kAtomInt), &maxBlockLength });
        options.push_back({ LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr });
        const LV2_Feature mapFeature { LV2_URID__map, &map };
        const LV2_Feature optionsFeature { LV2_OPTIONS__options, options.data() };
        const LV2_Feature boundedFeature { kBoundedBlockLength, nullptr };
        const LV2_Feature* features[] = { &mapFeature, &optionsFeature, &boundedFeature, nullptr };
        handle = descriptor->instantiate(descriptor, 48000.0, KORVO_LV2_BUNDLE, features);
        state = static_cast<const LV2_State_Interface*>(descriptor->extension_data(LV2_STATE__interface));
        if (handle == nullptr || state == nullptr)
            std::abort();
    }

    ~Lv2Instance() { descriptor->cleanup(handle); }

    Properties store()
    {
        Session session { &urids, {} };
        if (state->save(handle, storeProperty, &session, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr) !=
            LV2_STATE_SUCCESS)
            std::abort();
        return session.properties;
    }

    void restore(Properties properties)
    {
        Session session { &urids, std::move(properties) };
        state->restore(handle, retrieveProperty, &session, 0, nullptr);
    }

    LV2_URID urid(const char* uri) { return urids.map(uri); }

    // The key the wrapper keeps its whole state under, and the one a program preset names a program with.
    std::string keyEndingWith(const std::string& tail)
    {
        for (const auto& [key, property] : store())
            if (endsWith(key, tail))
                return key;
        for (const auto& uri : urids.uris)
            if (endsWith(uri, tail))
                return uri;
        std::abort();
    }

private:
    UridTable urids;
    LV2_URID_Map map { &urids, [](LV2_URID_Map_Handle table, const char* uri)
                       { return static_cast<UridTable*>(table)->map(uri); } };
    std::int32_t maxBlockLength = 512;
    std::vector<LV2_Options_Option> options;
    const LV2_Descriptor* descriptor = nullptr;
    LV2_Handle handle = nullptr;
    const LV2_State_Interface* state = nullptr;
};

Lv2Instance* instance = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The plug-ins a tool loads never ask the vendor's server.
    setenv("KORVO_NO_UPDATE_CHECK", "1", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (instance == nullptr)
    {
        instance = new Lv2Instance();
        std::atexit(
            []
            {
                delete instance;
                instance = nullptr;
            });
    }
    if (size == 0)
        return 0;

    static const auto stateKey = instance->keyEndingWith(":StateString");
    static const auto programKey = instance->keyEndingWith(":Program");
    const std::vector<std::uint8_t> bytes(data + 1, data + size);
    Properties handed;
    switch (data[0] % 4)
    {
    case 0:
        handed[stateKey] = { bytes, instance->urid(kAtomString) };
        break;
    case 1:
        handed[programKey] = { bytes, instance->urid(kAtomInt) };
        break;
    case 2:
        handed[stateKey] = { bytes, instance->urid(kAtomChunk) };
        break;
    default:
        handed[programKey] = { std::vector<std::uint8_t>(data + 1, data + 1 + std::min<size_t>(4, size - 1)),
                               instance->urid(kAtomInt) };
        handed[stateKey] = { bytes, instance->urid(kAtomString) };
        break;
    }
    instance->restore(handed);

    const auto saved = instance->store();
    instance->restore(saved);
    if (instance->store() != saved)
        std::abort(); // what Korvo saved does not restore to itself
    return 0;
}
