#pragma once

#include <cstddef>
#include <cstdint>

/** The settings of an OSC endpoint as one 86-byte record: on/off, both ports
    and the three strings as zero-terminated UTF-8, cut to their fields. */
struct OscSettings
{
    int16_t enabled = 0; // 1 on, 0 off
    uint16_t localPort = 0; // ports keep their low 16 bits, read back unsigned
    uint16_t remotePort = 0;
    char localAddress[20] = {};
    char remoteAddress[20] = {};
    char instanceId[40] = {};
};

static_assert (sizeof (OscSettings) == 86);
static_assert (offsetof (OscSettings, localAddress) == 6);
static_assert (offsetof (OscSettings, remoteAddress) == 26);
static_assert (offsetof (OscSettings, instanceId) == 46);
