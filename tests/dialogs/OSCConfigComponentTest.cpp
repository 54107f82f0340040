/*
 * Tests the OSC settings panel against a real endpoint, using UDP sockets on the local machine.
 * The tests type into fields, click buttons and answer the address menu, then check the effect's
 * endpoint state and what a test client receives. Edits reach the endpoint at once, so OK mainly
 * hides the panel and announces the instance, while Cancel has to undo changes already in force.
 * Most tests open a port before showing the panel, because showing is what copies the endpoint's
 * settings into the fields.
 */
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "OscTestPorts.h"
#include "OscTestSupport.h"
#include "dialogs/OSCConfigComponent.h"

namespace
{
struct OscPanel : PanelFixture<OSCConfigComponent>
{
    // Sets where the endpoint starts searching when a requested port is taken. It runs before any
    // port is opened, so a search in the test body starts from this test's own base.
    OscPanel() { effect.setPortSearchBase (portBaseForThisTest()); }

    void show() { panel.setVisible (true); }

    bool fieldsEnabled() const
    {
        return panel.localPortField.isEnabled() && panel.remotePortField.isEnabled() && panel.remoteAddressField.isEnabled()
               && panel.localAddressMenu.isEnabled();
    }

    // Written out instead of negating fieldsEnabled: with some fields on and others off, both
    // functions return false and either expectation fails.
    bool fieldsDisabled() const
    {
        return ! panel.localPortField.isEnabled() && ! panel.remotePortField.isEnabled() && ! panel.remoteAddressField.isEnabled()
               && ! panel.localAddressMenu.isEnabled();
    }

    /** Whether the endpoint answers a client's isAlive within the time. */
    bool answers (OscTestClient& client, int milliseconds = 300)
    {
        // Drops packets left from earlier exchanges, so that an old reply cannot pass for an
        // answer to this request.
        client.takePackets();
        client.send (effect.getLocalPort(), replyRequest ("/TrevantTools/isAlive", client));
        return client.waitForPackets (1, milliseconds);
    }

    /** The alive announcements that reached a client within the time. */
    static int announcements (OscTestClient& client, int milliseconds = 300)
    {
        // Waits the whole time instead of stopping at the first packet, so a second, unwanted
        // announcement would be counted too.
        pumpMessages (milliseconds);
        int count = 0;

        // flatten yields the single messages of the received packets. One counts if it has the
        // alive address and exactly four arguments.
        for (const auto& m : flatten (client.takePackets()))
            if (m.getAddressPattern().toString() == "/TrevantTools/alive" && m.size() == 4)
                ++count;

        return count;
    }
};

/** A socket that holds a port the way another program would. */
struct PortHolder
{
    explicit PortHolder (int port)
    {
        // Must come before the bind. With port reuse on, another socket could share the port and
        // it would not really be taken.
        socket.setEnablePortReuse (false);
        held = socket.bindToPort (port, "127.0.0.1");
    }

    juce::DatagramSocket socket { false };
    // Tests assert this first, since a failed bind would leave the port free and make the checks
    // that follow meaningless.
    bool held = false;
};
} // namespace

//==============================================================================
TEST (OSCConfigComponent, ShowingFillsThePanelFromTheEndpoint)
{
    OscPanel f;
    // Asks for port 0 and later reads the real number from getLocalPort, so the test relies on no
    // fixed port.
    ASSERT_TRUE (f.effect.openLocalPort (0));
    f.effect.setRemoteAddress ("127.0.0.2");
    f.effect.setRemotePort (9001);
    EXPECT_FALSE (f.panel.isVisible()) << "created hidden";
    EXPECT_EQ (f.panel.getWidth(), 274);
    EXPECT_EQ (f.panel.getHeight(), 50);

    f.show();
    EXPECT_EQ (f.panel.localPortField.getText(), juce::String (f.effect.getLocalPort()));
    EXPECT_EQ (f.panel.remoteAddressField.getText(), "127.0.0.2");
    EXPECT_EQ (f.panel.remotePortField.getText(), "9001");
    EXPECT_EQ (f.panel.localAddressMenu.getNumItems(), f.effect.getLocalAddresses().size());
    EXPECT_EQ (f.panel.localAddressMenu.getText(), "127.0.0.1");
    EXPECT_TRUE (f.panel.enabled);
    EXPECT_TRUE (f.panel.onOffButton.getToggleState());
    EXPECT_EQ (f.panel.onOffButton.getCurrentText(), "On");
    EXPECT_TRUE (f.fieldsEnabled());

    // The menu offers this machine's addresses, the one in use ticked.
    f.click (f.panel.localAddressMenu);
    ASSERT_TRUE (f.menus.isOpen());
    ASSERT_FALSE (f.menus.items().empty());
    EXPECT_EQ (f.menus.items()[0].text, "127.0.0.1");
    EXPECT_TRUE (f.menus.items()[0].ticked);
    // Id 0 dismisses the menu without choosing, so no menu is left open when the fixture is torn
    // down.
    f.menus.choose (0);
}

TEST (OSCConfigComponent, EditsGoToTheEndpointAtOnce)
{
    OscPanel f;
    ASSERT_TRUE (f.effect.openLocalPort (0));
    f.show();

    f.type (f.panel.remoteAddressField, "127.0.0.2");
    EXPECT_EQ (f.effect.getRemoteAddress(), "127.0.0.2");

    struct Case
    {
        const char* typed;
        int port;
    };

    // Text that is no number, and an empty field, both set the remote port to 0 instead of keeping
    // the earlier 9100.
    for (const auto& c : { Case { "9100", 9100 }, Case { "abc", 0 }, Case { "", 0 } })
    {
        f.type (f.panel.remotePortField, c.typed);
        EXPECT_EQ (f.effect.getRemotePort(), c.port) << c.typed;
    }

    // A taken port makes the endpoint search from its base; the field shows
    // the port it found.
    const auto first = f.effect.getLocalPort();
    // Holds the port next to the endpoint's own before it is typed, so the request for first + 1
    // cannot succeed.
    PortHolder taken (first + 1);
    ASSERT_TRUE (taken.held);
    f.type (f.panel.localPortField, juce::String (first + 1));
    EXPECT_TRUE (f.effect.isBound());
    EXPECT_NE (f.effect.getLocalPort(), first + 1);
    EXPECT_EQ (f.panel.localPortField.getText(), juce::String (f.effect.getLocalPort()));

    // A choice in the menu becomes the local address.
    const auto& addresses = f.effect.getLocalAddresses();
    const auto last = addresses.size() - 1;
    f.click (f.panel.localAddressMenu);
    // Menu ids are the list index plus one: with three addresses, last is 2 and the id is 3.
    f.menus.choose (last + 1);
    pumpMessages (20);
    EXPECT_EQ (f.effect.getLocalAddress(), addresses[last]);
}

TEST (OSCConfigComponent, TheOnOffButtonSwitchesTheEndpointAndTheFields)
{
    OscPanel f;
    ASSERT_TRUE (f.effect.openLocalPort (0));
    const auto port = f.effect.getLocalPort();
    OscTestClient client;
    f.show();

    f.click (f.panel.onOffButton);
    EXPECT_FALSE (f.panel.enabled);
    EXPECT_FALSE (f.effect.isEnabled());
    EXPECT_EQ (f.panel.onOffButton.getCurrentText(), "Off");
    EXPECT_TRUE (f.fieldsDisabled());
    EXPECT_FALSE (f.answers (client)) << "switched off, the endpoint ignores requests";

    // A click on the disabled menu chooses nothing.
    f.click (f.panel.localAddressMenu);
    pumpMessages (20);
    EXPECT_FALSE (f.menus.isOpen());
    EXPECT_EQ (f.effect.getLocalAddress(), "127.0.0.1");

    // On again: the port is bound anew and shown.
    f.effect.closeLocalPort();
    PortHolder taken (port);
    ASSERT_TRUE (taken.held);
    f.click (f.panel.onOffButton);
    EXPECT_TRUE (f.effect.isEnabled());
    EXPECT_TRUE (f.fieldsEnabled());
    ASSERT_TRUE (f.effect.isBound());
    EXPECT_NE (f.effect.getLocalPort(), port) << "its old port is taken now";
    EXPECT_EQ (f.panel.localPortField.getText(), juce::String (f.effect.getLocalPort()));
    // Unlike the silent case above, which uses the short default wait, a reply is expected here,
    // so slow machines get up to 3000 ms.
    EXPECT_TRUE (f.answers (client, 3000));
}

TEST (OSCConfigComponent, OkHidesThePanelAndAnnouncesTheInstanceOnce)
{
    OscPanel f;
    OscTestClient controller;
    f.show();
    // No port was opened in this test, so the endpoint starts closed; typing the local port below
    // is what binds it.
    EXPECT_FALSE (f.effect.isBound());

    f.type (f.panel.remoteAddressField, "127.0.0.1");
    f.type (f.panel.remotePortField, juce::String (controller.getPort()));
    f.type (f.panel.localPortField, juce::String (portBaseForThisTest()));
    ASSERT_TRUE (f.effect.isBound());
    const auto port = f.effect.getLocalPort();

    f.click (f.panel.okButton);
    EXPECT_FALSE (f.panel.isVisible());
    EXPECT_EQ (OscPanel::announcements (controller), 1) << "the press confirms; the release does nothing more";
    EXPECT_EQ (f.effect.getLocalPort(), port);
    EXPECT_TRUE (f.answers (controller, 3000));

    // With the remote address cleared, OK announces nothing.
    f.show();
    // The panel had to be shown again first, since the previous OK hid it.
    f.type (f.panel.remoteAddressField, "");
    EXPECT_EQ (f.effect.getRemoteAddress(), "");
    f.click (f.panel.okButton);
    EXPECT_EQ (OscPanel::announcements (controller), 0);

    // Switched off, OK leaves the endpoint off and announces nothing either.
    f.effect.setRemoteAddress ("127.0.0.1");
    // The remote address was put back beforehand, so the silence checked below comes from the
    // switch and not from a missing address.
    f.show();
    f.click (f.panel.onOffButton);
    f.click (f.panel.okButton);
    EXPECT_FALSE (f.effect.isEnabled());
    EXPECT_EQ (OscPanel::announcements (controller), 0);
}

TEST (OSCConfigComponent, CancelPutsBackTheSettingsInForceWhenShown)
{
    // An endpoint in use: bound, a remote set up, a controller talking.
    {
        OscPanel f;
        ASSERT_TRUE (f.effect.openLocalPort (0));
        const auto port = f.effect.getLocalPort();
        f.effect.setRemoteAddress ("127.0.0.1");
        f.effect.setRemotePort (9001);
        OscTestClient controller;
        // This exchange also makes the endpoint note the controller's port as its reply port,
        // which Cancel must preserve.
        ASSERT_TRUE (f.answers (controller, 3000));

        f.show();
        f.type (f.panel.localPortField, juce::String (port + 7));
        f.type (f.panel.remoteAddressField, "127.0.0.2");
        f.type (f.panel.remotePortField, "9002");
        f.click (f.panel.localAddressMenu);
        // Ids count from 1, so the size of the list is the id of its last address.
        f.menus.choose (f.effect.getLocalAddresses().size());
        f.click (f.panel.onOffButton);
        ASSERT_FALSE (f.effect.isEnabled());

        f.click (f.panel.cancelButton);
        EXPECT_FALSE (f.panel.isVisible());
        EXPECT_TRUE (f.effect.isEnabled());
        // The typed port + 7 had already replaced this port, so Cancel has to bind the old one
        // again, not just restore the field's text.
        EXPECT_EQ (f.effect.getLocalPort(), port);
        EXPECT_EQ (f.effect.getLocalAddress(), "127.0.0.1");
        EXPECT_EQ (f.effect.getRemoteAddress(), "127.0.0.1");
        EXPECT_EQ (f.effect.getRemotePort(), 9001);
        EXPECT_EQ (f.effect.getReplyPort(), controller.getPort()) << "replies still go where the controller asked";
        EXPECT_TRUE (f.answers (controller, 3000));
    }

    // An endpoint nobody had set up stays closed.
    {
        OscPanel f;
        f.show();
        f.type (f.panel.localPortField, juce::String (portBaseForThisTest()));
        ASSERT_TRUE (f.effect.isBound());

        f.click (f.panel.cancelButton);
        EXPECT_FALSE (f.effect.isBound());
        // Enabled and bound are separate states: after Cancel the endpoint is switched on but has
        // no open port, hence local port 0.
        EXPECT_TRUE (f.effect.isEnabled());
        EXPECT_EQ (f.effect.getLocalPort(), 0);
    }
}
