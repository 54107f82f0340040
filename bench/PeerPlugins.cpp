/*
 * Hosts one stereo LV2 plug-in through lilv, so that a benchmark can run it block by block. The
 * constructor finds and instantiates the plug-in, connects its control and atom ports to memory
 * held in the state, and activates it; any failure leaves an error and a null instance instead.
 * After that, setControl writes into the connected floats and process attaches the audio buffer
 * and runs. Built without lilv, the same interface reports only an error.
 */
#include "PeerPlugins.h"

#if TREVANT_BENCH_LILV
    #include <cstring>

    #include <lilv/lilv.h>
    #include <lv2/atom/atom.h>
    #include <lv2/urid/urid.h>

// The plug-in's ports and the URID map keep raw pointers into this object, so it must stay at one
// address while the instance lives.
struct Lv2Peer::State
{
    LilvWorld* world = nullptr;
    LilvInstance* lilvInstance = nullptr;
    std::map<std::string, LV2_URID> urids;
    std::map<std::string, float*> controls;
    // Sized once before any port is connected; a later resize could move the floats and leave
    // ports and controls dangling.
    std::vector<float> values; // every control port's value
    std::vector<std::vector<uint8_t>> atoms; // every atom port's sequence
    std::vector<int> audioInputs, audioOutputs;

    LV2_URID_Map map { this, [] (LV2_URID_Map_Handle handle, const char* uri) -> LV2_URID
                       {
                           auto& urids = static_cast<State*> (handle)->urids;
                           const auto found = urids.find (uri);

                           if (found != urids.end())
                               return found->second;

                           // Taken before the insertion, so the first URI gets 1 and the next new
                           // one 2. Zero stays unused, as LV2 reserves it for a failed mapping.
                           const auto id = (LV2_URID) urids.size() + 1;
                           urids[uri] = id;
                           return id; } };
    LV2_Feature mapFeature { LV2_URID__map, &map };
};

Lv2Peer::Lv2Peer (const char* uri, double sampleRate, int maxBlockSize)
    : state (std::make_unique<State>())
{
    auto& s = *state;
    s.world = lilv_world_new();
    lilv_world_load_all (s.world);
    auto* pluginUri = lilv_new_uri (s.world, uri);
    const auto* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (s.world), pluginUri);
    lilv_node_free (pluginUri);

    if (plugin == nullptr)
    {
        error = std::string ("LV2 plug-in not installed: ") + uri;
        return;
    }

    const LV2_Feature* features[] = { &s.mapFeature, nullptr };
    s.lilvInstance = lilv_plugin_instantiate (plugin, sampleRate, features);

    if (s.lilvInstance == nullptr)
    {
        error = std::string ("LV2 plug-in did not instantiate: ") + uri;
        return;
    }

    auto* audioClass = lilv_new_uri (s.world, LILV_URI_AUDIO_PORT);
    auto* controlClass = lilv_new_uri (s.world, LILV_URI_CONTROL_PORT);
    auto* inputClass = lilv_new_uri (s.world, LILV_URI_INPUT_PORT);
    auto* atomClass = lilv_new_uri (s.world, LV2_ATOM__AtomPort);
    const auto numPorts = lilv_plugin_get_num_ports (plugin);
    s.values.assign (numPorts, 0.0f);
    s.atoms.resize (numPorts);

    for (uint32_t p = 0; p < numPorts; ++p)
    {
        const auto* port = lilv_plugin_get_port_by_index (plugin, p);
        const auto isInput = lilv_port_is_a (plugin, port, inputClass);

        if (lilv_port_is_a (plugin, port, audioClass))
        {
            (isInput ? s.audioInputs : s.audioOutputs).push_back ((int) p);
        }
        else if (lilv_port_is_a (plugin, port, controlClass))
        {
            // Stays null for a port that declares no default, which then starts at 0.
            LilvNode* fallback = nullptr;
            lilv_port_get_range (plugin, port, &fallback, nullptr, nullptr);
            s.values[p] = fallback != nullptr ? lilv_node_as_float (fallback) : 0.0f;
            lilv_node_free (fallback);
            lilv_instance_connect_port (s.lilvInstance, p, &s.values[p]);

            // Control outputs are connected too, but not listed, so setControl refuses them.
            if (isInput)
                s.controls[lilv_node_as_string (lilv_port_get_symbol (plugin, port))] = &s.values[p];
        }
        else if (lilv_port_is_a (plugin, port, atomClass))
        {
            // An empty sequence to read, or room for one to write.
            auto& bytes = s.atoms[p];
            bytes.assign (4096, 0);
            auto* sequence = reinterpret_cast<LV2_Atom_Sequence*> (bytes.data());
            sequence->atom.type = s.map.map (s.map.handle, isInput ? LV2_ATOM__Sequence : LV2_ATOM__Chunk);
            // An atom's size leaves out its own 8-byte header: an empty input sequence counts just
            // its 8-byte body, an output offers 4096 - 8 = 4088 bytes.
            sequence->atom.size = isInput ? (uint32_t) sizeof (LV2_Atom_Sequence_Body) : (uint32_t) (bytes.size() - sizeof (LV2_Atom));
            lilv_instance_connect_port (s.lilvInstance, p, bytes.data());
        }
    }

    lilv_node_free (audioClass);
    lilv_node_free (controlClass);
    lilv_node_free (inputClass);
    lilv_node_free (atomClass);

    if (s.audioInputs.size() != 2 || s.audioOutputs.size() != 2)
    {
        error = std::string ("LV2 plug-in not stereo in and out: ") + uri;
        lilv_instance_free (s.lilvInstance);
        // Not yet activated, so it is freed without deactivating; the null keeps the destructor
        // from freeing it again.
        s.lilvInstance = nullptr;
        return;
    }

    juce::ignoreUnused (maxBlockSize);
    lilv_instance_activate (s.lilvInstance);
    // Set last, so isLoaded turns true only once the ports are connected and the plug-in is
    // active.
    instance = s.lilvInstance;
}

// The instance goes before the world that holds its plug-in's description.
Lv2Peer::~Lv2Peer()
{
    if (state->lilvInstance != nullptr)
    {
        lilv_instance_deactivate (state->lilvInstance);
        lilv_instance_free (state->lilvInstance);
    }

    if (state->world != nullptr)
        lilv_world_free (state->world);
}

// The value is not clamped to the port's range; the plug-in reads it at its next run.
bool Lv2Peer::setControl (const char* symbol, float value)
{
    const auto found = state->controls.find (symbol);

    if (found == state->controls.end())
        return false;

    *found->second = value;
    return true;
}

// Needs a loaded peer and a buffer of at least two channels.
void Lv2Peer::process (juce::AudioBuffer<float>& buffer) noexcept
{
    // As a host's audio thread, which flushes denormals.
    juce::ScopedNoDenormals noDenormals;
    auto& s = *state;

    for (int c = 0; c < 2; ++c)
    {
        // Reconnected every block, since the buffer may differ; input and output share one
        // pointer, so the result replaces the input.
        lilv_instance_connect_port (s.lilvInstance, (uint32_t) s.audioInputs[(size_t) c], buffer.getWritePointer (c));
        lilv_instance_connect_port (s.lilvInstance, (uint32_t) s.audioOutputs[(size_t) c], buffer.getWritePointer (c));
    }

    lilv_instance_run (s.lilvInstance, (uint32_t) buffer.getNumSamples());
}

#else

struct Lv2Peer::State
{
};

Lv2Peer::Lv2Peer (const char* uri, double, int)
    : error (std::string ("built without lilv, for ") + uri)
{
}

// Defaulted here, where State is complete, as unique_ptr needs that to delete it.
Lv2Peer::~Lv2Peer() = default;

bool Lv2Peer::setControl (const char*, float)
{
    return false;
}

void Lv2Peer::process (juce::AudioBuffer<float>&) noexcept
{
}

#endif
