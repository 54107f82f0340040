#pragma once

/** The hold state machine of the sound-holding effect, run by the audio
    thread sample by sample.

        recording --Freeze on--> capture fade-out (holdPending)
          --> hold fade-in (holding, holdPending) --> holding
          --Freeze off--> hold fade-out (holding, releasePending)
          --> capture fade-in (releasePending) --> recording

    Each fade moves the fade factor by 0.001 per sample, 1000 samples. A
    Freeze change reaches the machine at a block start; one that arrives
    while a fade runs is applied as soon as the machine rests again, so the
    last Freeze value always wins.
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

    /** The block's Freeze value; a resting machine starts its transition. */
    void beginBlock (bool freeze) noexcept
    {
        wanted = freeze;
        applyWanted();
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
                    applyWanted();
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
                applyWanted();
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
        wanted = hold;
    }

    bool isHolding() const noexcept { return holding; }
    bool isHoldPending() const noexcept { return holdPending; }
    bool isReleasePending() const noexcept { return releasePending; }
    float getFade() const noexcept { return fade; }

    /** Whether the machine is on its way to a held sound or rests holding. */
    bool isHeadingForHold() const noexcept
    {
        if (holdPending)
            return true;

        if (releasePending)
            return false;

        return wanted;
    }

private:
    void applyWanted() noexcept
    {
        if (holdPending || releasePending)
            return;

        if (wanted && ! holding)
            holdPending = true;
        else if (! wanted && holding)
            releasePending = true;
    }

    bool holding = false, holdPending = false, releasePending = false, wanted = false;
    float fade = 1.0f;
};
