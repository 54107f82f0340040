// The endpoint against an OSC implementation that shares no code with it:
// liblo's command-line sender and dumper.

#include <gtest/gtest.h>

#include "MessagePump.h"
#include "OscTestPorts.h"
#include "OscTestSupport.h"
#include "TestEffect.h"

namespace
{
// Tries the PATH entries in order and returns the first that holds the file. Relative entries are
// skipped, because juce::File takes absolute paths only. If nothing is found the result is an
// empty File, whose existsAsFile() is false, and the test below skips itself on that.
juce::File findProgram (const juce::String& name)
{
    for (const auto& directory : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {}))
        if (const auto file = juce::File::isAbsolutePath (directory) ? juce::File (directory).getChildFile (name) : juce::File();
            file.existsAsFile())
            return file;

    return {};
}

// Binding to port 0 makes the system pick an unused port. The socket closes on return, so that
// oscdump can bind the same number itself. The result is 0 if the bind fails.
int freePort()
{
    juce::DatagramSocket socket (false);
    return socket.bindToPort (0, "127.0.0.1") ? socket.getBoundPort() : 0;
}

/** oscdump, writing what it receives to a file. */
class Dump
{
public:
    Dump (const juce::File& program, int dumpPort)
    {
        // exec replaces the shell with oscdump, so that process.kill() reaches the dumper itself
        // and not a shell in front of it. -L flushes its output line by line; without it the text
        // would sit in a buffer while count() polls the file.
        const auto command = "exec '" + program.getFullPathName() + "' -L " + juce::String (dumpPort) + " > '"
                             + output.getFile().getFullPathName() + "' 2>&1";
        // No stream flags: the output goes through the shell's redirection to the file, not
        // through a pipe of juce::ChildProcess.
        started = process.start (juce::StringArray { "/bin/sh", "-c", command }, 0);
    }

    ~Dump() { process.kill(); }

    juce::StringArray lines() const { return juce::StringArray::fromLines (output.getFile().loadFileAsString()); }

    // Reads the whole file again on each call, so polling sees what has come in since. A line
    // counts once, however often it holds the text.
    int count (const juce::String& text) const
    {
        int n = 0;

        for (const auto& line : lines())
            n += line.contains (text) ? 1 : 0;

        return n;
    }

    bool started = false;

private:
    // Declared before the process, so the file is deleted only after the process object is gone.
    juce::TemporaryFile output;
    juce::ChildProcess process;
};

// True only if oscsend ended within five seconds with exit code 0. As OSC goes over UDP here, that
// says the packet was sent, not that the endpoint has handled it; callers wait for the effect
// separately.
bool runSend (const juce::File& program, int port, juce::StringArray arguments)
{
    // Inserted at the front in reverse, which gives program, host, port and then the caller's
    // address, type tags and values.
    arguments.insert (0, juce::String (port));
    arguments.insert (0, "127.0.0.1");
    arguments.insert (0, program.getFullPathName());
    juce::ChildProcess process;
    return process.start (arguments, 0) && process.waitForProcessToFinish (5000) && process.getExitCode() == 0;
}
} // namespace

TEST (OscLiblo, AnIndependentClientFindsListsReadsAndSetsParameters)
{
    const auto oscsend = findProgram ("oscsend"), oscdump = findProgram ("oscdump");

    if (! oscsend.existsAsFile() || ! oscdump.existsAsFile())
        GTEST_SKIP() << "liblo's oscsend and oscdump are not installed";

    TestEffect effect;
    ASSERT_TRUE (openOnTestPort (effect));
    const auto port = effect.getLocalPort();
    const auto dumpPort = freePort();
    // Goes out as the "sf" arguments of each request that wants an answer: the host as a string,
    // the port as a float.
    const auto replyTo = juce::StringArray { "127.0.0.1", juce::String (dumpPort) };

    Dump dump (oscdump, dumpPort);
    ASSERT_TRUE (dump.started);

    // The dumper may not listen yet: ask until it has heard the answer.
    for (int attempt = 0; attempt < 50 && dump.count ("/TrevantTools/alive") == 0; ++attempt)
    {
        // The result is ignored, since a failed send is simply repeated in the next of at most 50
        // attempts.
        runSend (oscsend, port, { "/TrevantTools/isAlive", "sf", replyTo[0], replyTo[1] });
        pumpMessagesUntil ([&]
                           { return dump.count ("/TrevantTools/alive") > 0; },
                           200);
    }

    // At least one, not exactly one: several requests may have been answered before the dumper's
    // output was seen. oscdump prints floats with six decimals, hence the ".000000" after the port
    // and the parameter count.
    ASSERT_GE (dump.count ("/TrevantTools/alive sfssf \"127.0.0.1\" " + juce::String (port) + ".000000 \""
                           + effect.getInstanceId() + "\" \"Trevant Test Effect\" " + juce::String (TestEffect::numParameters) + ".000000"),
               1)
        << dump.lines().joinIntoString ("\n");

    ASSERT_TRUE (runSend (oscsend, port, { "/TrevantTools/updateParameterValue", "ff", "4", "0.25" }));
    // 0.25 has an exact float representation, so the comparison needs no tolerance.
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return effect.getParameterValue (TestEffect::gainIndex) == 0.25f; }));

    ASSERT_TRUE (runSend (oscsend, port, { "/TrevantTools/getAllParameters", "sf", replyTo[0], replyTo[1] }));
    // The space after the address keeps a longer address with the same beginning from being
    // counted.
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return dump.count ("/TrevantTools/sendParameters ") == TestEffect::numParameters; }))
        << dump.lines().joinIntoString ("\n");
    EXPECT_EQ (dump.count ("/TrevantTools/sendAllParametersHeader sf \"127.0.0.1\""), 1);
    EXPECT_EQ (dump.count ("/TrevantTools/sendParameters fsiffsf 4.000000 \"Gain\" 0 1024.000000 0.250000 \"0.250\" 1.000000"), 1);

    // Strings where numbers belong change nothing and get no answer.
    ASSERT_TRUE (runSend (oscsend, port, { "/TrevantTools/updateParameterValue", "ss", "4", "0.75" }));
    // Sent before the well-formed request, which differs only in giving the index as an integer,
    // so a wrong answer to this one would be due first.
    ASSERT_TRUE (runSend (oscsend, port, { "/TrevantTools/getParameterValues", "sfs", replyTo[0], replyTo[1], "4" }));
    ASSERT_TRUE (runSend (oscsend, port, { "/TrevantTools/getParameterValues", "sfi", replyTo[0], replyTo[1], "4" }));
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return dump.count ("/TrevantTools/sendParameterValues") > 0; }));
    // Leaves time for a wrong second answer to appear before the answers are counted.
    pumpMessages (100);

    EXPECT_EQ (dump.count ("/TrevantTools/sendParameterValues"), 1);
    EXPECT_EQ (dump.count ("/TrevantTools/sendParameterValues sfifs \"127.0.0.1\" " + juce::String (port)
                           + ".000000 4 0.250000 \"0.250\""),
               1)
        << dump.lines().joinIntoString ("\n");
    EXPECT_EQ (effect.getParameterValue (TestEffect::gainIndex), 0.25f);
}
