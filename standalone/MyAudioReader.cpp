/*
 * Streams a sound file to the audio callback through a ring buffer that carries a position in
 * seconds beside the samples of each frame. A reader thread cuts the loop range into blocks of up
 * to 1024 frames, copied as they are or resampled with a windowed sinc, and fades its ends. pull()
 * takes out a whole block or plays silence. A play, stop or pause that needs a fade waits in a
 * single slot until pull() applies it or the caller gives up waiting. A seek stores its target and
 * raises a ticket, on which the reader empties and refills the ring.
 */
#include "MyAudioReader.h"

#include <algorithm>
#include <cmath>

#include "SoundFileLength.h"
#include "dsp/InputBound.h"
#include "effect/MyThreads.h"

namespace
{
constexpr int blockFrames = 1024;
constexpr int minFifoFrames = 16384;
constexpr int initialFileBufferFrames = 9216;
constexpr int refillWaitMs = 50;
constexpr int maxRefillWaitMs = 1000;

enum Fade
{
    noFade,
    fadeIn,
    fadeOut
};

// Zero, negative, infinite and NaN rates all become 44100, so the result can be divided by.
double plausibleRate (double rate) noexcept
{
    return std::isfinite (rate) && rate > 0.0 ? rate : 44100.0;
}

uint32_t now() noexcept { return juce::Time::getMillisecondCounter(); }

void applyFade (juce::AudioBuffer<float>& buffer, int numChannels, int n, int fade) noexcept
{
    if (fade == noFade)
        return;

    for (int ch = 0; ch < numChannels; ++ch)
        buffer.applyGainRamp (ch, 0, n, fade == fadeIn ? 0.0f : 1.0f, fade == fadeIn ? 1.0f : 0.0f);
}
} // namespace

//==============================================================================
std::unique_ptr<MyAudioReader> MyAudioReader::create (const juce::File& file, bool follows, int quality, int maxBlockSize, double deviceRate)
{
    if (! file.existsAsFile())
        return {};

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> source (formats.createReaderFor (file));
    int64_t claimed = 0;

    // A file cut short plays what it holds: never its missing part as silence.
    if (source != nullptr)
    {
        claimed = source->lengthInSamples;
        source->lengthInSamples = countFramesHeld (file, *source);
    }

    // A null source goes through as well: the other create() turns it into an empty result.
    auto result = create (std::move (source), follows, quality, maxBlockSize, deviceRate);

    if (result != nullptr)
        result->claimedLength = claimed;

    return result;
}

std::unique_ptr<MyAudioReader> MyAudioReader::create (std::unique_ptr<juce::AudioFormatReader> reader, bool follows, int quality, int maxBlockSize, double deviceRate)
{
    // The ring buffer carries at most 64 channels besides the positions.
    if (reader == nullptr || reader->numChannels < 1 || reader->numChannels > MultiChannelFifo::maxChannels - 1)
        return {};

    std::unique_ptr<MyAudioReader> result (new MyAudioReader (std::move (reader), follows, quality, maxBlockSize, deviceRate));
    // Started only after the constructor has finished, since run() uses the ring buffer and the
    // sinc table from its first pass.
    result->startThread();
    return result;
}

MyAudioReader::MyAudioReader (std::unique_ptr<juce::AudioFormatReader> reader, bool follows, int quality, int maxBlockSize, double deviceRate)
    : juce::Thread ("theThread"),
      fileReader (std::move (reader)),
      followsInputChannels (follows)
{
    // A header that gives no rate must not reach a division.
    fileSampleRate = plausibleRate (fileReader->sampleRate);
    lengthInSamples = std::max<int64_t> (0, fileReader->lengthInSamples);
    duration = (double) lengthInSamples / fileSampleRate;
    fileChannels = (int) fileReader->numChannels;
    // A mono file is carried as two channels, and JUCE's reader copies its one channel into both.
    numChannels = std::max (2, fileChannels);

    zeroCrossings = numChannels <= 8 ? 127 : numChannels <= 16 ? 63
                                         : numChannels <= 32   ? 31
                                                               : 15;

    // Halves the kernel yet keeps zeroCrossings + 1 a power of two: 127 becomes 128 / 2 - 1 = 63.
    if (quality == 0 && fileChannels > 2)
        zeroCrossings = (zeroCrossings + 1) / 2 - 1;

    // Blackman-Harris window over a sinc, 512 entries per zero crossing.
    const int tableSize = (zeroCrossings + 1) * 1024;
    const int centre = tableSize / 2;
    sincTable.resize ((size_t) tableSize);

    for (int i = 0; i < tableSize; ++i)
    {
        // At the centre sin (w) / w would be 0 / 0. Its limit is 1, and the four terms of the
        // window also add up to 1 there.
        if (i == centre)
        {
            sincTable[(size_t) i] = 1.0f;
            continue;
        }

        const double o = i - centre;
        const double u = juce::MathConstants<double>::pi * o / centre;
        const double w = (zeroCrossings + 1) * u;
        const double window = 0.35875 + 0.48829 * std::cos (u) + 0.14128 * std::cos (2.0 * u) + 0.01168 * std::cos (3.0 * u);
        sincTable[(size_t) i] = (float) (window * std::sin (w) / w);
    }

    fileBuffer.setSize (numChannels, initialFileBufferFrames);
    fileBuffer.clear();
    blockBuffer.setSize (numChannels, blockFrames);
    blockBuffer.clear();
    blockPositions.assign (blockFrames, 0.0f);
    // One pointer more than there are channels: the last one carries the positions.
    blockPointers.resize ((size_t) numChannels + 1);
    pullPointers.resize ((size_t) numChannels + 1);

    const int frames = fifoFramesFor (maxBlockSize);
    fifo = std::make_unique<MultiChannelFifo> ((uint32_t) frames, true);
    fifo->setNumChannels ((uint32_t) numChannels);
    // Half the ring: fillFifo() writes while more than this is free, and pull() wakes the reader
    // under the same condition.
    refillThreshold = frames / 2;
    requiredFifoFrames = frames;
    prepareToPull (maxBlockSize, deviceRate);

    loopBegin = 0;
    loopEnd = lengthInSamples;
}

MyAudioReader::~MyAudioReader()
{
    // The thread has to end before the members it works on are destroyed.
    stopThreadAndWait (*this);
}

// Room for four device blocks, rounded up to a power of two: 5000 frames ask for 20000 and get
// 32768, while 512 ask for 2048 and get the minimum of 16384. The limit of 2^24 keeps the product
// within an int.
int MyAudioReader::fifoFramesFor (int maxBlockSize) noexcept
{
    const int wanted = juce::nextPowerOfTwo (juce::jlimit (1, 1 << 24, maxBlockSize) * 4);
    return std::max (minFifoFrames, wanted);
}

void MyAudioReader::prepareToPull (int maxBlockSize, double deviceRate)
{
    maxBlockSize = std::max (1, maxBlockSize);
    // Rounded up, so 512 frames at 48000 Hz count as 11 ms. waitForAudioThread() derives its time
    // limits from this.
    pullBlockMs = (int) std::ceil (1000.0 * maxBlockSize / plausibleRate (deviceRate));

    // A device is about to pull (or the reader is new): requests wait for its first blocks.
    lastPullMs = now();

    lockPullSide();

    // Grown under the lock because pull() has the ring write into this array while it holds the
    // same flag.
    if ((int) pullPositions.size() < maxBlockSize)
        pullPositions.assign ((size_t) maxBlockSize, 0.0f);

    pullCapacity = (int) pullPositions.size();
    unlockPullSide();

    // A larger ring buffer is built by the reader thread, which then goes on
    // from where the transport stands.
    const int frames = fifoFramesFor (maxBlockSize);

    if (frames > requiredFifoFrames.load())
    {
        requiredFifoFrames = frames;

        // The frames queued beyond the last position go away with the old ring, so reading starts
        // again from there. A stopped transport keeps the target it already has.
        if (currentState.load() != stopped)
            seekTarget = sampleAt (lastPosition.load());

        requestSeek();
        notify();
    }
}

// Spins until the flag is free. It is not for pull(), which tries the flag once and plays silence
// if it is taken.
void MyAudioReader::lockPullSide() noexcept
{
    while (pullBusy.exchange (true, std::memory_order_acquire))
        juce::Thread::yield();
}

// Also gives 0 while another thread holds the pull side, so 0 does not prove that the ring is
// empty.
int MyAudioReader::getNumQueuedFrames() const noexcept
{
    if (pullBusy.exchange (true, std::memory_order_acquire))
        return 0;

    const auto n = (int) fifo->getNumReady();
    pullBusy.store (false, std::memory_order_release);
    return n;
}

//==============================================================================
// Reader thread

void MyAudioReader::run()
{
    // Each pass serves a pending seek first, tops up the ring and then sleeps until notify() or
    // for at most 50 ms. A request that arrived during the fill skips the sleep.
    while (! threadShouldExit())
    {
        if (isRefillPending())
            serveSeek();

        fillFifo();

        if (! isRefillPending())
            wait (refillWaitMs);
    }
}

// setLoop() stores the two ends one after the other, so the reader can meet a new begin with an
// old end. Raising end to begin keeps the range from turning negative.
void MyAudioReader::loopRange (int64_t& begin, int64_t& end) const noexcept
{
    begin = loopBegin.load();
    end = std::max (begin, loopEnd.load());
}

void MyAudioReader::updateTargetStep() noexcept
{
    // Normal play mode plays at the rate ratio alone.
    const double s = playMode.load() == variableSpeedMode ? speed.load() : 1.0;
    // A 44100 Hz file on a 48000 Hz device has a ratio of 0.91875 and, at speed 1, moves that many
    // file frames per output frame. A negative speed gives a negative step, which plays backwards.
    targetStep = juce::jlimit (-maxStep, maxStep, s * ratio.load());
}

void MyAudioReader::serveSeek()
{
    // The ticket is read before the target, the reverse of the order in which requesters write
    // them. A request that lands in between leaves seekRequests ahead of the ticket served below,
    // and the seek is served again.
    const int ticket = seekRequests.load (std::memory_order_acquire);
    const int64_t target = seekTarget.load();

    std::unique_ptr<MultiChannelFifo> replacement;
    const int frames = requiredFifoFrames.load();

    // The new ring is built before the lock is taken and the old one freed after it is released,
    // so that neither keeps pull() out.
    if (frames > (int) fifo->getCapacity())
    {
        replacement = std::make_unique<MultiChannelFifo> ((uint32_t) frames, true);
        replacement->setNumChannels ((uint32_t) numChannels);
    }

    // Emptied or exchanged only while the audio thread is kept out of it.
    lockPullSide();

    if (replacement != nullptr)
    {
        std::swap (fifo, replacement);
        refillThreshold = frames / 2;
    }

    fifo->reset();
    unlockPullSide();
    replacement.reset();

    int64_t begin, end;
    loopRange (begin, end);
    fadeInPending = false;
    usingResampler = playMode.load() == variableSpeedMode || resampling.load();

    if (usingResampler)
    {
        // A refill starts afresh: the step jumps to its target without a glide.
        stepChanged = false;
        updateTargetStep();
        currentStep = targetStep;
        // Target 0 stands for the start of the range, which is its end when the step is negative.
        // Other targets are file positions, taken as they are.
        fractionalPosition = (double) (target != 0 ? target : (targetStep < 0.0 ? end : begin));
        readResampledBlock (begin, end);
    }
    else
    {
        readPosition = target != 0 ? target : begin;
        readDirectBlock (begin, end);
    }

    // Published after the first block has been written, so that a thread waiting for this ticket
    // finds frames to pull.
    seekServed.store (ticket, std::memory_order_release);
}

void MyAudioReader::fillFifo()
{
    // More than half of at least 16384 frames must be free, so a block of 1024 fits. A new request
    // ends the loop early, since it would throw away what is written here.
    while (! threadShouldExit() && ! isRefillPending() && (int) fifo->getNumFree() > refillThreshold.load())
    {
        int64_t begin, end;
        loopRange (begin, end);

        const bool resampled = playMode.load() == variableSpeedMode || resampling.load();

        if (resampled != usingResampler)
        {
            // The other reader goes on from the same place.
            if (resampled)
            {
                fractionalPosition = (double) readPosition;
                // Direct reading moves one file frame per output frame, so the glide to the target
                // step starts from 1.
                currentStep = 1.0;
                stepChanged = true;
            }
            else
            {
                readPosition = (int64_t) std::floor (fractionalPosition);
            }

            usingResampler = resampled;
        }

        if ((resampled ? readResampledBlock (begin, end) : readDirectBlock (begin, end)) <= 0)
            break;
    }
}

// Cuts the range so that its last 1024 frames form one block that can be faded out whole. A range
// of 0 to 5000 gives three blocks of 1024, one of 904 and the fade-out from 3976 to 5000. After
// that p either returns to begin, where the next block fades in, or stays at end, where each
// further call writes the end marker.
int MyAudioReader::readDirectBlock (int64_t begin, int64_t end)
{
    auto& p = readPosition;
    const bool loop = looping.load();

    auto fadeOutAndWrap = [&]
    {
        const int written = writeDirect (p, blockFrames, fadeOut);

        if (loop)
        {
            p = begin;
            fadeInPending = true;
        }
        else
        {
            p = end;
        }

        return written;
    };

    if (fadeInPending)
    {
        fadeInPending = false;
        p = begin + blockFrames;
        return writeDirect (begin, blockFrames, fadeIn);
    }

    if (end == p + blockFrames)
        return fadeOutAndWrap();

    if (p != end || loop)
    {
        // Near the end, or outside the range after a seek: fade out here. The
        // end marker that follows stops the transport where it is heard.
        if (p > end - blockFrames || p < begin)
            return fadeOutAndWrap();

        const int n = (int) std::min<int64_t> (end - p - blockFrames, blockFrames);
        const int written = writeDirect (p, n, noFade);
        p += n;
        return written;
    }

    return writeEndMarker();
}

void MyAudioReader::readFromFile (juce::AudioBuffer<float>& buffer, int n, int64_t start)
{
    fileReader->read (&buffer, 0, n, start, true, true);

    // A float file may hold samples that are no numbers, or so large that
    // the kernel's sums overflow: they play as silence, as the effects take them.
    for (int ch = 0; ch < numChannels; ++ch)
        boundInputSamples (buffer.getWritePointer (ch), n);
}

int MyAudioReader::writeDirect (int64_t start, int n, int fade)
{
    readFromFile (blockBuffer, n, start);
    applyFade (blockBuffer, numChannels, n, fade);

    for (int j = 0; j < n; ++j)
        blockPositions[(size_t) j] = positionAt ((double) (start + j));

    // The fade is already in the block and must not be applied a second time.
    return writeRendered (n, noFade);
}

int MyAudioReader::writeRendered (int n, int fade)
{
    applyFade (blockBuffer, numChannels, n, fade);

    for (int ch = 0; ch < numChannels; ++ch)
        blockPointers[(size_t) ch] = blockBuffer.getWritePointer (ch);

    blockPointers[(size_t) numChannels] = blockPositions.data();
    return (int) fifo->write (blockPointers.data(), (uint32_t) n);
}

int MyAudioReader::writeEndMarker()
{
    return (int) fifo->writeConstant (0.0f, blockFrames);
}

// The counterpart of readDirectBlock() for a fractional position and a step of either sign. The
// step glides in a straight line to its target within one block, and the range is again cut so
// that a full block is left for the fade-out.
int MyAudioReader::readResampledBlock (int64_t begin, int64_t end)
{
    // The flag is cleared before speed and ratio are read, so a change made meanwhile is picked up
    // by the next block.
    if (stepChanged.exchange (false))
        updateTargetStep();

    // A change of direction passes through a block that glides to zero.
    const double from = currentStep.load();
    double to = targetStep;
    double after = to;

    // The sign of the step tells the next call the direction. From 1 to -1, this block glides to 0
    // and leaves -1e-11, which counts as backwards, and the next one glides from there to -1. The
    // other way round, the block stops at -1e-11 and leaves 0, which counts as forwards.
    if (from >= 0.0 && to < 0.0)
    {
        to = 0.0;
        after = -1e-11;
    }
    else if (from < 0.0 && to >= 0.0)
    {
        to = -1e-11;
        after = 0.0;
    }

    const bool loop = looping.load();
    auto& q = fractionalPosition;
    const bool forwards = from >= 0.0;
    // The fastest step of the glide, so that the kernel is wide enough for the whole block and the
    // distance covered is not underestimated.
    const double c = forwards ? std::max (from, to) : std::min (from, to);
    const double startOfRange = (double) (forwards ? begin : end);
    const double endOfRange = (double) (forwards ? end : begin);
    kernelStep = (float) c;

    // Measured along the direction of play, so that one set of rules serves both.
    auto ahead = [forwards] (double x)
    { return forwards ? x : -x; };
    // From here a full block at step c ends exactly on the end of the range: with an end of 5000
    // and a step of 2 it is 5000 - 2048 = 2952.
    const double limit = endOfRange - c * blockFrames;

    auto renderBlock = [&] (int n, int fade)
    {
        render (n, c, from, to);
        currentStep = after;
        return writeRendered (n, fade);
    };

    auto fadeOutAndWrap = [&]
    {
        const int written = renderBlock (blockFrames, fadeOut);

        if (loop)
        {
            q = startOfRange;
            fadeInPending = true;
        }
        else
        {
            q = endOfRange;
        }

        return written;
    };

    if (fadeInPending)
    {
        fadeInPending = false;
        q = startOfRange;
        return renderBlock (blockFrames, fadeIn);
    }

    if (ahead (q) >= ahead (endOfRange) && ! loop)
        return writeEndMarker();

    // When a single step would already reach the limit, the fade-out starts now instead of after a
    // block of hardly a frame.
    if (ahead (std::floor (c + q)) >= ahead (std::floor (limit)))
        return fadeOutAndWrap();

    if (ahead (q) >= ahead (limit) || ahead (q) < ahead (startOfRange))
        return fadeOutAndWrap();

    int n = blockFrames;

    // Shortens the block so that it stops at the limit: from q = 2000 at step 2 with a limit of
    // 2952, n is 476 and the fade-out follows. A step close to 0 is left out because the division
    // would blow up.
    if (std::abs (c) > 1e-9 && ahead (std::floor (limit)) < ahead (std::floor (c * blockFrames + q)))
        n = (int) ((limit - q) / c) + (forwards ? 0 : 1);

    return renderBlock (juce::jlimit (1, blockFrames, n), noFade);
}

// Writes n frames into blockBuffer and their positions into blockPositions, each frame a weighted
// sum of the file frames around q. kernel sets the width of the sinc for the whole block, while
// the step that moves q goes evenly from stepFrom to stepTo. fractionalPosition is left at the
// next frame to be played.
void MyAudioReader::render (int n, double kernel, double stepFrom, double stepTo)
{
    const double a = std::abs (kernel);
    // Above a step of 1 the sinc is widened, which lowers its cut-off and keeps frequencies that
    // the output rate cannot hold from folding back. With 127 crossings and a step of 2, stretch
    // is 1.025 * 2 = 2.05 and halfWidth about 260 file frames.
    const double stretch = a > 1.0 ? (3.2 / (zeroCrossings + 1) + 1.0) * a : 1.0;
    const double halfWidth = zeroCrossings * stretch;
    const auto reach = (int64_t) std::ceil (halfWidth) + 2;
    const double travel = n * a;

    double q = fractionalPosition;
    // The frames read cover the whole travel of q plus the kernel's reach on both sides.
    // Backwards, the travel lies before q.
    const auto first = (int64_t) std::floor (kernel >= 0.0 ? q : q - travel) - reach;
    const auto last = (int64_t) std::floor (kernel >= 0.0 ? q + travel : q) + reach;
    const auto count = (int) (last - first + 1);

    // Sized here, on the reader thread, for the step in use.
    if (fileBuffer.getNumSamples() < count)
        fileBuffer.setSize (numChannels, count, false, false, true);

    readFromFile (fileBuffer, count, first);

    const auto taps = (size_t) (2 * reach + 2);

    if (weights.size() < taps)
        weights.resize (taps);

    // The kernel is centred on q: table entry centre + (s − q)·t weights source frame s.
    const double t = 512.0 / stretch;
    const double centre = (zeroCrossings + 1) * 512.0;
    const float* table = sincTable.data();
    // A kernel stretched by 2.05 adds up about 2.05 times as many weights, so the sum is scaled
    // back by the same factor.
    const auto norm = (float) (1.0 / stretch);
    const double delta = (stepTo - stepFrom) / n;
    double step = stepFrom;

    for (int j = 0; j < n; ++j)
    {
        blockPositions[(size_t) j] = positionAt (q);

        // Both ends lie strictly within halfWidth of q, so the distance from the table's centre
        // stays below zeroCrossings * 512 entries. The table has one crossing more on each side,
        // which keeps i and i + 1 inside it without a check.
        const auto s0 = (int64_t) std::floor (q - halfWidth) + 1;
        const auto s1 = (int64_t) std::ceil (q + halfWidth) - 1;
        int k = 0;

        for (auto s = s0; s <= s1; ++s, ++k)
        {
            const double x = centre + ((double) s - q) * t;
            const auto i = (int) x;
            const auto f = (float) (x - i);
            weights[(size_t) k] = table[i] + f * (table[i + 1] - table[i]);
        }

        const auto offset = (int) (s0 - first);

        for (int ch = 0; ch < numChannels; ++ch)
        {
            const float* source = fileBuffer.getReadPointer (ch) + offset;
            float sum = 0.0f;

            for (int m = 0; m < k; ++m)
                sum += weights[(size_t) m] * source[m];

            blockBuffer.getWritePointer (ch)[j] = sum * norm;
        }

        step += delta;
        q += step;
    }

    fractionalPosition = q;
    readPosition = (int64_t) std::floor (q);
}

//==============================================================================
// Audio thread

void MyAudioReader::silence (juce::AudioBuffer<float>& buffer, int numSamples) const noexcept
{
    const int n = std::min (numSamples, buffer.getNumSamples());

    // Clears only the channels the reader would fill; further channels of the buffer are left as
    // they are.
    for (int ch = std::min (numChannels, buffer.getNumChannels()); --ch >= 0;)
        buffer.clear (ch, 0, n);
}

bool MyAudioReader::takeAndApply (int request, int newState) noexcept
{
    // The slot reads "applying" until the new state is in place, so that a
    // waiting requester never returns before it.
    int expected = request;

    // Whichever thread wins this exchange applies the request, so it is applied once even if the
    // caller gives up waiting just as pull() takes it. 0 means that no request is waiting.
    if (request <= 0 || ! requestedState.compare_exchange_strong (expected, applying))
        return false;

    apply (newState);
    requestedState.store (0, std::memory_order_release);
    return true;
}

void MyAudioReader::settleWhileSilent (int request) noexcept
{
    // Stop and pause need no fade on a silent block: apply them now. Play
    // waits for frames to fade in.
    if (request == stopped || request == paused)
        takeAndApply (request, request);
}

// Returns the position in seconds of the block's first frame, or the last one known when no frames
// are taken. A block is served whole or not at all: a pending refill, a short queue or too few
// channels give silence and count as an underrun, while a waiting stop or pause is still applied.
float MyAudioReader::pull (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    lastPullMs.store (now(), std::memory_order_relaxed);
    const float held = lastPosition.load();

    if (numSamples <= 0)
        return held;

    const int request = requestedState.load (std::memory_order_acquire);
    const int state = currentState.load (std::memory_order_acquire);

    if (state != playing && request != playing)
    {
        playedLastBlock = false;
        silence (buffer, numSamples);
        settleWhileSilent (request);
        return held;
    }

    auto underrun = [&]
    {
        underruns.fetch_add (1, std::memory_order_relaxed);
        playedLastBlock = false;
        silence (buffer, numSamples);
        settleWhileSilent (request);
        return held;
    };

    // pullBusy has to stand last: it is tried only when the other tests have passed, so this
    // return never leaves the flag taken by this call.
    if (buffer.getNumChannels() < numChannels || buffer.getNumSamples() < numSamples || isRefillPending()
        || pullBusy.exchange (true, std::memory_order_acquire))
        return underrun();

    // The reference is taken under the flag, since serveSeek() may exchange the ring.
    auto& queue = *fifo;

    if (numSamples > pullCapacity || (int) queue.getNumReady() < numSamples)
    {
        unlockPullSide();
        return underrun();
    }

    for (int ch = 0; ch < numChannels; ++ch)
        pullPointers[(size_t) ch] = buffer.getWritePointer (ch);

    pullPointers[(size_t) numChannels] = pullPositions.data();
    queue.read (pullPointers.data(), (uint32_t) numSamples);
    const bool wakeReader = (int) queue.getNumFree() > refillThreshold.load();
    unlockPullSide();

    float position = pullPositions[0];
    // positionAt() never goes below 0, so no frame of the file is mistaken for the end marker.
    const bool endOfFile = position <= -1.0f;

    if (endOfFile)
        position = (float) ((double) loopEnd.load() / fileSampleRate);

    lastPosition.store (position);

    // Whoever takes a request from the slot applies it.
    if (endOfFile)
    {
        // Whatever was asked, the transport stops and refills from the loop start.
        applyFade (buffer, numChannels, numSamples, fadeOut);
        int expected = request;
        const bool taken = request > 0 && requestedState.compare_exchange_strong (expected, applying);
        stopAndRewind();

        if (taken)
            requestedState.store (0, std::memory_order_release);

        playedLastBlock = false;
    }
    else if (request == stopped || request == paused)
    {
        // This is the last block heard: it carries the fade, and the next pull finds the new state
        // and stays silent.
        applyFade (buffer, numChannels, numSamples, fadeOut);
        takeAndApply (request, request);
        playedLastBlock = false;
    }
    else
    {
        // The first block played after silence fades in, also when the play
        // was applied while no block ran; play while playing must not dip the sound.
        if (! playedLastBlock)
            applyFade (buffer, numChannels, numSamples, fadeIn);

        if (request == playing)
            takeAndApply (playing, playing);

        playedLastBlock = true;
    }

    if (wakeReader)
        notify();

    return position;
}

//==============================================================================
// Message thread

template <typename Condition>
bool MyAudioReader::waitForAudioThread (Condition&& done) const
{
    const auto start = now();

    for (;;)
    {
        if (done())
            return true;

        // No pull for a while means no audio callback runs (no device, a
        // suspended effect, a muted or stopped stream): give up waiting.
        const auto lastPull = lastPullMs.load (std::memory_order_relaxed);
        // Read after lastPull: in the other order a pull in between could make the unsigned
        // difference wrap to a huge number.
        const auto t = now();
        const auto block = (uint32_t) pullBlockMs.load();

        // With blocks of 11 ms this gives up after more than 122 ms without a pull, or more than
        // 544 ms in all.
        if (t - lastPull > 100 + 2 * block || t - start > 500 + 4 * block)
            return false;

        juce::Thread::sleep (1);
    }
}

void MyAudioReader::request (int newState)
{
    const int state = currentState.load();

    // Nothing to fade: stop or pause while not playing, play while playing.
    if (newState == playing ? state == playing : state != playing)
    {
        apply (newState);
        return;
    }

    requestedState.store (newState, std::memory_order_release);

    // Done once the request has been taken and applied.
    auto done = [this]
    { return requestedState.load (std::memory_order_acquire) == 0; };

    // After a timeout the caller applies the request itself. If it cannot take the slot, pull()
    // has got there first, and the second wait gives it time to finish.
    if (! waitForAudioThread (done) && ! takeAndApply (newState, newState))
        waitForAudioThread (done);
}

// Runs on the audio thread or on the caller's. Pause acts only on a playing transport, so a
// stopped one stays stopped, and stop on a stopped one asks for no needless refill.
void MyAudioReader::apply (int newState) noexcept
{
    const int state = currentState.load();

    if (newState == playing)
    {
        currentState = playing;
    }
    else if (newState == paused)
    {
        if (state == playing)
            currentState = paused;
    }
    else if (state != stopped)
    {
        stopAndRewind();
    }
}

void MyAudioReader::stopAndRewind() noexcept
{
    currentState = stopped;
    // The target must be stored before the ticket is raised, because serveSeek() reads the ticket
    // first. 0 sends the reader to the start of the loop range.
    seekTarget = 0;
    requestSeek();
    notify();
}

void MyAudioReader::stop() { request (stopped); }
void MyAudioReader::pause() { request (paused); }
void MyAudioReader::play() { request (playing); }

int MyAudioReader::requestSeek() noexcept
{
    return seekRequests.fetch_add (1, std::memory_order_acq_rel) + 1;
}

bool MyAudioReader::waitForRefill (int ticket)
{
    notify();
    const auto start = now();

    // A later ticket counts too: ticket 5 is met once seekServed has reached 5 or more.
    while (seekServed.load (std::memory_order_acquire) - ticket < 0)
    {
        if (! isThreadRunning() || now() - start > (uint32_t) maxRefillWaitMs)
            return false;

        juce::Thread::sleep (1);
    }

    return true;
}

// Leaves the transport state alone, so a seek during play gives silent blocks until the refill is
// served.
void MyAudioReader::seek (int64_t sample, bool wait)
{
    seekTarget = juce::jlimit<int64_t> (0, lengthInSamples, sample);
    const int ticket = requestSeek();
    notify();

    if (wait)
        waitForRefill (ticket);
}

float MyAudioReader::positionAt (double sample) const noexcept
{
    // A fade-out that runs past the end of the file plays silence there,
    // and shows the end.
    return (float) (juce::jlimit (0.0, (double) lengthInSamples, sample) / fileSampleRate);
}

int64_t MyAudioReader::sampleAt (double seconds) const noexcept
{
    // Held within the file before the conversion: a time far outside it
    // has no 64-bit sample.
    const auto sample = seconds * fileSampleRate;
    return std::isnan (sample) ? 0 : (int64_t) juce::jlimit (0.0, (double) lengthInSamples, sample);
}

void MyAudioReader::setPosition (double seconds)
{
    if (! std::isfinite (seconds))
        return;

    const bool wasPlaying = currentState.load() == playing;
    // Pausing first lets the sound fade out. The seek then waits for the refill only if play is to
    // go on, since a pull that meets a pending refill plays silence.
    pause();
    seek (sampleAt (seconds), wasPlaying);
    // No pull moves the position while paused, and refillUnlessPlaying() resumes from this value.
    lastPosition = (float) juce::jlimit (0.0, duration, seconds);

    if (wasPlaying)
        play();
}

void MyAudioReader::setLoop (double beginSeconds, double endSeconds)
{
    if (! std::isfinite (beginSeconds) || ! std::isfinite (endSeconds))
        return;

    const auto begin = sampleAt (beginSeconds);
    const auto end = std::max (begin, sampleAt (endSeconds));
    loopBegin = begin;
    loopEnd = end;

    // While playing or paused, the queued frames stay and the reader takes up the new range with
    // its next block.
    if (currentState.load() == stopped)
    {
        seekTarget = 0;
        requestSeek();
        notify();
    }
}

void MyAudioReader::setLooping (bool on)
{
    looping = on;
    refillUnlessPlaying();
}

void MyAudioReader::refillUnlessPlaying()
{
    const int state = currentState.load();

    // While playing, the frames already queued are heard with the old setting, and the new one
    // starts with the next block the reader writes.
    if (state == playing)
        return;

    // Refill with the new setting; a paused transport resumes where it paused.
    if (state == paused)
        seekTarget = sampleAt (lastPosition.load());

    requestSeek();
    notify();
}

void MyAudioReader::setRatio (double fileFramesPerDeviceFrame)
{
    if (! std::isfinite (fileFramesPerDeviceFrame) || fileFramesPerDeviceFrame <= 0.0)
        fileFramesPerDeviceFrame = 1.0;

    const bool changed = ratio.exchange (fileFramesPerDeviceFrame) != fileFramesPerDeviceFrame;
    // In normal mode only a ratio of exactly 1 allows the direct copy.
    resampling = fileFramesPerDeviceFrame != 1.0;
    stepChanged = true;

    // While playing, the step glides to the new ratio. Otherwise what is
    // queued (the first fill of a new file, read before its ratio was known)
    // must not play at the old one.
    if (changed)
        refillUnlessPlaying();
}

void MyAudioReader::setSpeed (double newSpeed)
{
    newSpeed = std::isfinite (newSpeed) ? juce::jlimit (-maxStep, maxStep, newSpeed) : 1.0;
    const bool changed = speed.exchange (newSpeed) != newSpeed;
    stepChanged = true;

    // In normal mode the step does not depend on the speed, so nothing in the queue is out of
    // date.
    if (changed && playMode.load() == variableSpeedMode)
        refillUnlessPlaying();
}

void MyAudioReader::setPlayMode (int mode)
{
    const bool changed = playMode.exchange (mode) != mode;

    if (mode == normalMode && resampling.load() && currentStep.load() != 1.0)
        speed = 1.0;

    stepChanged = true;

    if (changed)
        refillUnlessPlaying();
}

juce::String MyAudioReader::getInfoText() const
{
    auto number = [] (double x)
    { return x == std::floor (x) ? juce::String ((juce::int64) x) : juce::String (x); };

    juce::String text;
    text << "type : " << fileReader->getFormatName() << "\n";
    text << "sample rate : " << number (fileSampleRate) << " Hz\n";
    text << fileChannels << (fileChannels == 1 ? " channel\n" : " channels\n");
    text << (int) fileReader->bitsPerSample << " bits" << (fileReader->usesFloatingPointData ? " (float)" : " (integer)") << " \n";
    text << (juce::int64) lengthInSamples << " samples\n";

    if (claimedLength > lengthInSamples)
        text << "file truncated: its header claims " << (juce::int64) claimedLength << " samples\n";

    if (duration < 60.0)
    {
        text << number (duration) << " seconds\n";
    }
    else
    {
        // 125.5 seconds give 2 whole minutes and a rest of 5.5, shown as "2 mn 5.5 s (125.5 s)".
        const auto minutes = (int) (duration / 60.0);
        text << minutes << " mn " << number (duration - 60.0 * minutes) << " s (" << number (duration) << " s)\n";
    }

    return text;
}
