#pragma once

/** The hold state machine of the sound-holding effect, run by the audio
    thread sample by sample.

        recording --Freeze on--> capture fade-out (holdPending)
          --> hold fade-in (holding, holdPending) --> holding
          --Freeze off--> hold fade-out (holding, releasePending)
          --> capture fade-in (releasePending) --> recording

    Each fade moves the fade factor by 0.001 per sample, 1000 samples. The
    setter latches every Freeze request, and the machine takes what was
    latched at a block start, so that an on and an off within one block are
    not lost. A hold starts when no sound is held and no hold is on its way,
    a release when a sound is held and no release is on its way; any other
    request is ignored. So a release asked for before the hold has begun
    leaves the sound held, and a hold asked for while the voices fade out
    leaves them to it. A hold asked for while the capture fades in after a
    release fades the capture out again from where it is.
*/
class GlaskorHold
{
public:
    static constexpr float fadeStep = 0.001f;

    enum class Sample
    {
        record, // capture the input as it is (and feed the overview)
        recordFaded, // capture the input times the factor
        play // play the held sound times the factor
    };

    /** The Freeze requests latched since the last block start. */
    void beginBlock (bool holdRequested, bool releaseRequested) noexcept
    {
        take (holding, holdPending, releasePending, holdRequested, releaseRequested);
    }

    /** What latched requests make of the flags (see the class comment). */
    static void take (bool isHolding, bool& isHoldPending, bool& isReleasePending, bool holdRequested, bool releaseRequested) noexcept
    {
        if (holdRequested && ! isHolding && ! isHoldPending)
        {
            isHoldPending = true;
            isReleasePending = false;
        }

        if (releaseRequested && isHolding && ! isReleasePending)
            isReleasePending = true;
    }

    /** The frozen look of the flags: a sound held and no release on its
        way, or no sound held and a hold on its way. */
    static bool isFrozen (bool isHolding, bool isHoldPending, bool isReleasePending) noexcept
    {
        return isHolding ? ! isReleasePending : isHoldPending;
    }

    /** One sample: what it does and its fade factor. */
    Sample step (float& factor) noexcept
    {
        if (! holding)
        {
            factor = fade;

            if (holdPending)
            {
                fade -= fadeStep;

                if (fade <= 0.0f)
                {
                    holding = true;
                    fade = 0.0f;
                }

                return Sample::recordFaded;
            }

            if (releasePending)
            {
                fade += fadeStep;

                if (fade >= 1.0f)
                {
                    releasePending = false;
                    fade = 1.0f;
                }

                return Sample::recordFaded;
            }

            factor = 1.0f;
            return Sample::record;
        }

        factor = holdPending || releasePending ? fade : 1.0f;

        if (holdPending)
        {
            fade += fadeStep;

            if (fade >= 1.0f)
            {
                holdPending = false;
                fade = 1.0f;
            }
        }
        else if (releasePending)
        {
            fade -= fadeStep;

            if (fade <= 0.0f)
            {
                holding = false;
                fade = 0.0f;
            }
        }

        return Sample::play;
    }

    /** A restored state: held (heard at once) or recording, nothing pending. */
    void restore (bool hold) noexcept
    {
        holding = hold;
        holdPending = releasePending = false;
        fade = 1.0f;
    }

    bool isHolding() const noexcept { return holding; }
    bool isHoldPending() const noexcept { return holdPending; }
    bool isReleasePending() const noexcept { return releasePending; }
    float getFade() const noexcept { return fade; }

    /** Whether the machine is on its way to a held sound or rests holding. */
    bool isHeadingForHold() const noexcept { return isFrozen (holding, holdPending, releasePending); }

private:
    bool holding = false, holdPending = false, releasePending = false;
    float fade = 1.0f;
};
