#!/bin/sh
# A plug-in module keeps its FFTW to itself: it exports the module's entry
# point and none of FFTW's symbols, and needs no shared FFTW library that the
# host process would share with other plug-ins.
set -u
module="$1"

if ! nm -D --defined-only "$module" | grep -q ' GetPluginFactory$'; then
    echo "no exported GetPluginFactory in $module: not a module, or nm failed"
    exit 1
fi

exported=$(nm -D --defined-only "$module" | grep -c ' fftw')

if [ "$exported" -ne 0 ]; then
    echo "$module exports $exported FFTW symbols:"
    nm -D --defined-only "$module" | grep ' fftw' | head
    exit 1
fi

if readelf -d "$module" | grep NEEDED | grep -q fftw; then
    echo "$module needs a shared FFTW:"
    readelf -d "$module" | grep NEEDED | grep fftw
    exit 1
fi

echo "$module keeps FFTW inside"
