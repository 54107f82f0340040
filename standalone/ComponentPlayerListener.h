#pragma once

/** What the player panel tells its owner besides its action messages. */
class myComponentPlayerListener
{
public:
    virtual ~myComponentPlayerListener() = default;

    /** 0 "normal", 1 "variable". */
    virtual void playModeChanged (int mode) {}

    /** The normalised speed: 0.5 is speed 0, 0.75 the normal forward speed. */
    virtual void variableSpeedChanged (float value) {}
};

/** Holds the one listener of the player panel. */
class myComponentPlayerBroadcaster
{
public:
    void setPlayerListener (myComponentPlayerListener* listener) noexcept { playerListener = listener; }
    myComponentPlayerListener* getPlayerListener() const noexcept { return playerListener; }

protected:
    myComponentPlayerListener* playerListener = nullptr;
};
