// The cases of the state chunk suite, which every effect with a table of
// rows joins with its facts (StateChunkSuite.h).

#include "StateChunkSuite.h"

//==============================================================================
TEST_P (StateChunkSuite, ChunksHaveTheirSizesAndCodes)
{
    auto source = distinct();
    const auto chunk = stateOf (*source);
    // The offset just past the banks, where the size word of the binding block stands. With 2
    // banks of 1000 bytes it is banksAt + 2000.
    const auto bindingsAt = banksAt + (size_t) facts().banks * facts().bankSize;
    const auto count = (size_t) source->getParameterCount();

    // Header, the banks, the bindings, the effect's blocks, then the current bank.
    ASSERT_EQ (chunk.size(), facts().stateSize);
    // The 4 is the binding block's size word and 20 bytes follow for each row, so 50 rows take
    // 1004 bytes. The effect's own blocks add extraBytes, and the last 12 bytes are the block
    // naming the current bank.
    EXPECT_EQ (chunk.size(), bindingsAt + 4 + 20 * count + facts().extraBytes + 12);
    EXPECT_EQ (wordAt (chunk, 0), 12);
    EXPECT_EQ (wordAt (chunk, 4), fourCharCode ("Trv "));
    EXPECT_EQ (wordAt (chunk, 8), facts().code);
    EXPECT_EQ (wordAt (chunk, 12), facts().version);
    EXPECT_EQ (wordAt (chunk, 16), (int32_t) ((size_t) facts().banks * facts().bankSize));
    EXPECT_EQ (wordAt (chunk, bindingsAt), (int32_t) (20 * count));
    // The bank index is the very last word, so this holds only because distinct() leaves bank(2)
    // current.
    EXPECT_EQ (wordAt (chunk, chunk.size() - 4), facts().bank (2));

    const auto program = programOf (*source);
    ASSERT_EQ (program.size(), facts().programSize);
    // A program holds one bank whatever the effect's count, and ends after the effect's blocks:
    // without the last 12 bytes it doesn't say which bank it came from.
    EXPECT_EQ (program.size(), banksAt + facts().bankSize + 4 + 20 * count + facts().extraBytes);
    // The size reported to the caller is checked apart from the length of the program chunk above.
    // A fact of 0 selects the usual answer of 12 bytes plus one bank; any other value is expected
    // as it stands.
    EXPECT_EQ ((size_t) source->getProgramChunkSize(), facts().reportedProgramSize != 0 ? facts().reportedProgramSize : 12 + facts().bankSize);
}

TEST_P (StateChunkSuite, TheStateRoundTripsByteForByteInEitherByteOrder)
{
    auto source = distinct();
    const auto chunk = stateOf (*source);
    // Every row's value but "Preset" and "SuperSlider", whose position a
    // restored bank takes or not by the effect's own rule.
    const auto soundValues = [] (MyEffect& effect)
    {
        auto values = currentValues (effect);
        values.erase (values.begin());
        return values;
    };

    const auto values = soundValues (*source);

    struct Case
    {
        const char* name;
        Bytes chunk;
    };

    std::vector<Case> cases {
        { "native", chunk },
        { "reversed", reversed (chunk) },
    };

    // The 4 is a bank index, hence the condition of more than four banks. Such a chunk mixes both
    // byte orders, so a reader can't settle the order once for all banks.
    if (facts().banks > 4)
        cases.push_back ({ "reversed but one bank", reversed (chunk, 4) });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto restored = make();
        ASSERT_TRUE (readState (*restored, c.chunk));
        // The comparison is with the native chunk even for the reversed cases: whatever order was
        // read, the effect writes its own.
        EXPECT_EQ (stateOf (*restored), chunk);
        EXPECT_EQ (soundValues (*restored), values);
        // Equal bytes prove only what is written out again. These getters show that the values
        // also reached the running effect: the current bank, the editor's size, the super preset
        // slots and a bank's name.
        EXPECT_EQ (restored->getCurrentProgram(), facts().bank (2));
        EXPECT_EQ (restored->editorWidth, 640);
        EXPECT_EQ (restored->editorHeight, 480);
        EXPECT_EQ (restored->getSuperPresetSlot (4), -1);
        EXPECT_EQ (restored->getSuperPresetSlot (5), 12);
        EXPECT_EQ (restored->getProgramName (facts().bank (3)), "Third");
        // The last row is chosen because its binding ends the table; a reader stopping one row
        // early would show here.
        EXPECT_EQ (restored->getMidiBinding (restored->getParameterCount() - 1)->number, 74);

        // A negative row means that the facts name no synchronised row.
        if (facts().syncedRow >= 0)
        {
            EXPECT_TRUE (restored->isSyncOn (facts().syncedRow));
        }
    }

    // The current program alone goes into the current bank, in either order.
    const auto program = programOf (*source);

    for (const auto& stored : { program, reversed (program) })
    {
        auto restored = make();
        // The target stands on bank(3) while the program was written from bank(2). The reader has
        // to go by the target's current bank, so the bank must be chosen before the read.
        restored->setCurrentProgram (facts().bank (3));
        const auto untouched = bankOf (*restored, 0);
        ASSERT_TRUE (readProgram (*restored, stored));
        EXPECT_EQ (restored->getCurrentProgram(), facts().bank (3));
        EXPECT_EQ (bankOf (*restored, facts().bank (3)), bankOf (*source, facts().bank (2)));

        // With a single bank, bank 0 is the one just written, so it can't serve as the untouched
        // one.
        if (facts().banks > 1)
        {
            EXPECT_EQ (bankOf (*restored, 0), untouched);
        }

        EXPECT_EQ (programOf (*restored), program);
    }
}

TEST_P (StateChunkSuite, EveryCutIsRefusedWithNothingChangedUnlessWhatIsLeftIsWhole)
{
    auto source = distinct();

    // What the cuts need to know of a chunk: how many banks lie before its bindings, and whether
    // it is read by readState or readProgram.
    struct Kind
    {
        const char* name;
        Bytes chunk;
        size_t banks;
        bool wholeState;
    };

    const Kind kinds[] = { { "program", programOf (*source), 1, false }, { "state", stateOf (*source), (size_t) facts().banks, true } };

    for (const auto& kind : kinds)
    {
        SCOPED_TRACE (kind.name);
        const auto size = kind.chunk.size();
        const auto bankSize = facts().bankSize;
        const auto banksEnd = banksAt + kind.banks * bankSize;
        // The end of the bindings follows from the block's own size word: a word of 1000 puts it
        // at banksEnd + 4 + 1000.
        const auto bindingsEnd = banksEnd + 4 + (size_t) wordAt (kind.chunk, banksEnd);
        const auto extraEnd = bindingsEnd + facts().extraBytes;

        // Without its binding block, without the effect's blocks (unless
        // the effect requires them), or a whole state without the block
        // naming the current bank, a chunk is still whole.
        const auto older = ! facts().extraBlocksRequired;
        // Each window is four lengths wide: the boundary itself and 1 to 3 bytes beyond it, too
        // few for the next block's size word. With banksEnd at 2020, lengths 2020 to 2023 are
        // whole where older chunks are taken. 2024 is not, for then a size word promises bindings
        // that aren't there. The last window needs no older format, since a state may end without
        // naming its bank.
        const auto isWhole = [&] (size_t length)
        { return (older && length >= banksEnd && length < banksEnd + 4) || (older && length >= bindingsEnd && length < bindingsEnd + 4) || (kind.wholeState && length >= extraEnd && length < extraEnd + 4); };

        // The lengths lie on and around every boundary: within the header, inside and at the end
        // of the first bank, at the end of all banks, and about the bindings, the effect's blocks
        // and the closing block. Some may coincide, as they do when there is one bank.
        const size_t cuts[] = { 0, 1, 3, 4, 8, 12, 15, 16, 19, 20, 21, 24, 100, banksAt + bankSize / 2, banksAt + bankSize - 1, banksAt + bankSize, banksEnd - 4, banksEnd - 1, banksEnd, banksEnd + 1, banksEnd + 3, banksEnd + 4, banksEnd + 5, banksEnd + 24, bindingsEnd - 20, bindingsEnd - 1, bindingsEnd, bindingsEnd + 3, bindingsEnd + 4, bindingsEnd + 8, extraEnd - 1, extraEnd, extraEnd + 3, size - 4, size - 1 };

        auto target = make();
        // Bank 1 and a speed of 0.44 take the target away from its fresh state, so that a refused
        // chunk that merely reset it would be noticed.
        target->setCurrentProgram (1);
        target->setParameterValue (MyEffect::interSpeedParameter, 0.44f);
        const auto before = stateOf (*target);

        for (const auto length : cuts)
        {
            // A length at or past the end cuts nothing. A program ends at extraEnd, so extraEnd
            // and extraEnd + 3 drop out for it.
            if (length >= size)
                continue;

            const Bytes cut (kind.chunk.begin(), kind.chunk.begin() + (std::ptrdiff_t) length);

            if (isWhole (length))
            {
                // A cut that is taken changes its reader, so it gets an effect of its own; the
                // shared target must stay equal to before for the cuts that follow.
                auto fresh = make();
                EXPECT_TRUE (kind.wholeState ? readState (*fresh, cut) : readProgram (*fresh, cut)) << "cut at " << length;
                continue;
            }

            EXPECT_FALSE (kind.wholeState ? readState (*target, cut) : readProgram (*target, cut)) << "cut at " << length;
            // This stops the test at the first change, because every later comparison with before
            // would fail for the same reason.
            ASSERT_EQ (stateOf (*target), before) << "cut at " << length << " changed the state";
        }
    }
}

// Every word turned round, the banks' layout words and the names too: no
// writer of either byte order makes such a chunk. Its banks name another
// layout, and the whole chunk is refused with nothing changed.
TEST_P (StateChunkSuite, AChunkWithEveryWordReversedIsRefusedWithNothingChanged)
{
    if (! facts().banksOpenWithLayoutWord)
        GTEST_SKIP() << "no layout word";

    auto source = distinct();
    auto target = make();
    target->setCurrentProgram (facts().bank (1));
    target->setParameterValue (MyEffect::interSpeedParameter, 0.44f);
    const auto before = stateOf (*target);

    for (const auto wholeState : { true, false })
    {
        SCOPED_TRACE (wholeState ? "state" : "program");
        auto chunk = wholeState ? stateOf (*source) : programOf (*source);
        // The count takes in the header, the banks and all blocks as plain words, unlike
        // reversed(), whose chunks the round trip test expects to be read.
        reverseWords (chunk, 0, chunk.size() / 4);
        EXPECT_FALSE (wholeState ? readState (*target, chunk) : readProgram (*target, chunk));
        EXPECT_EQ (stateOf (*target), before);
    }
}

TEST_P (StateChunkSuite, HeadersDecideWhatIsReadAndVersion102LosesTheLaterGenerators)
{
    // Generators 2 to 4 in use in bank 0 and its preset 2, generator 3's
    // speed synchronised.
    auto source = make();
    const auto& rows = *source->getParameterRows();
    std::vector<int> laterRows;

    // The index counts from 0, so 1 to 3 are generators 2 to 4. With an amplitude and a speed
    // each, that makes six rows.
    for (int g = 1; g < 4; ++g)
        for (auto role : { RowRole::agitationAmplitude, RowRole::agitationSpeed })
            laterRows.push_back (rows.rowOf (role, g));

    const auto speed3 = rows.rowOf (RowRole::agitationSpeed, 2);

    for (auto row : laterRows)
        source->setParameterValue (row, 0.5f);

    source->setParameterSyncOn (speed3, true);
    // The preset is stored after the values and the synchronisation, so that preset 2 and the
    // bank's current values both carry them. Saved earlier, the preset would have nothing for an
    // upgrade to clear.
    source->savePreset (2, 1);
    const auto state = stateOf (*source);
    const auto program = programOf (*source);
    const auto& layout = source->getPresetLayout();

    // Finds the field tied to the row and copies its four bytes out, as the offset need not be
    // aligned for a float. A row without a field gives -1.
    const auto presetWordOf = [&layout] (const uint8_t* preset, int row)
    {
        for (const auto& field : layout.presetFields)
            if (field.parameter == row)
            {
                float v;
                std::memcpy (&v, preset + field.offset, 4);
                return v;
            }

        return -1.0f;
    };

    for (const auto& c : facts().headers)
    {
        for (const auto wholeState : { true, false })
        {
            SCOPED_TRACE (testing::Message() << c.code << " " << c.version << (wholeState ? " state" : " program"));
            // The body is the same in every case and only the code and version differ, so any
            // difference in the result comes from the header.
            const auto chunk = withHeader (wholeState ? state : program, c.code, c.version);
            const auto read = wholeState ? c.wholeStateRead : c.programRead;

            auto restored = make();
            const auto before = stateOf (*restored);
            ASSERT_EQ (wholeState ? readState (*restored, chunk) : readProgram (*restored, chunk), read);

            if (! read)
            {
                EXPECT_EQ (stateOf (*restored), before) << "nothing taken";
                continue;
            }

            const auto* bank = restored->getPresetBankData (0);
            // Presets follow one another from the presets' offset: with an offset of 100 and
            // presets of 50 bytes, preset 2 starts at 200. Both pointers lead into restored's own
            // memory and are good only while it lives.
            const auto* preset = bank + restored->getBankPresetsOffset() + 2 * (size_t) restored->getPresetDataSize();

            for (auto row : laterRows)
            {
                SCOPED_TRACE (restored->getParameterDisplayName (row));
                // An upgrade has to clear the later generators in three places alike: the running
                // value, the bank's word and the stored preset. One left over would bring the old
                // value back when the bank or preset is next chosen.
                const auto expected = c.upgraded ? 0.0f : source->getParameterValue (row);
                EXPECT_EQ (restored->getParameterValue (row), expected);
                EXPECT_EQ (bankWordOf (*restored, 0, row), expected);
                EXPECT_EQ (presetWordOf (preset, row), c.upgraded ? 0.0f : presetWordOf (source->getPresetBankData (0) + source->getBankPresetsOffset() + 2 * (size_t) source->getPresetDataSize(), row));
            }

            // The bank and each preset keep their own table of synchronisation records, one per
            // row in row order, so the same checks run on both.
            for (const auto* records : { bank + layout.bankSyncOffset, preset + layout.presetSyncOffset })
            {
                const auto recordOf = [records] (int row)
                {
                    SyncRecord r;
                    std::memcpy (&r, records + sizeof (SyncRecord) * (size_t) row, sizeof (r));
                    return r;
                };

                const auto r = recordOf (speed3);
                EXPECT_EQ (r.syncOn, c.upgraded ? 0 : 1);
                EXPECT_EQ (recordOf (MyEffect::interSpeedParameter).syncable, 1);

                // Every speed stays synchronisable, no amplitude becomes so.
                for (int g = 0; g < 4; ++g)
                {
                    EXPECT_EQ (recordOf (rows.rowOf (RowRole::agitationSpeed, g)).syncable, 1) << "generator " << g + 1;
                    EXPECT_EQ (recordOf (rows.rowOf (RowRole::agitationAmplitude, g)).syncable, 0) << "generator " << g + 1;
                }

                // Clearing the switch isn't enough: the upgraded record must also hold a definite
                // length, 1 bar and division 4.
                if (c.upgraded)
                {
                    EXPECT_TRUE (r.bars == 1 && r.division == 4);
                }
            }
        }
    }
}

TEST_P (StateChunkSuite, TheEarlierMakersCodeIsReadWhereTheEffectTakesIt)
{
    auto source = distinct();
    const auto state = stateOf (*source);
    const auto agitation = source->getParameterRows()->agitationRows();
    // The chunk is taken by value, so state stays as it was for the other cases. Version 0 leaves
    // the version word alone.
    auto withMaker = [] (Bytes chunk, int32_t version = 0)
    {
        setWordAt (chunk, 4, fourCharCode ("aTRV"));

        if (version != 0)
            setWordAt (chunk, 12, version);

        return chunk;
    };

    // A chunk of the other byte order whose maker and code read as they
    // are: the version still says which, and the banks are turned.
    auto mixed = [&] (int32_t version)
    {
        auto chunk = reversed (state);
        setWordAt (chunk, 8, facts().code);
        return withMaker (chunk, version);
    };

    struct Case
    {
        const char* name;
        Bytes chunk;
        bool read, upgraded;
    };

    // Version 103 is 0x67 and 102 is 0x66; with their four bytes turned round they read 0x67000000
    // and 0x66000000. Both mixed chunks have the same body, so the version alone decides whether
    // the later generators are cleared.
    const Case cases[] = {
        { "aTRV", withMaker (state), facts().readsEarlierMaker, false },
        { "aTRV, version 103 of the other order", mixed (0x67000000), facts().readsEarlierMaker, false },
        { "aTRV, version 102 of the other order", mixed (0x66000000), facts().readsEarlierMaker, true },
        { "another maker", [&state]
          { auto c = state; setWordAt (c, 4, fourCharCode ("Trvx")); return c; }(),
          false,
          false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto target = make();
        const auto before = stateOf (*target);
        ASSERT_EQ (readState (*target, c.chunk), c.read);

        if (! c.read)
        {
            EXPECT_EQ (stateOf (*target), before);
            continue;
        }

        EXPECT_EQ (wordAt (stateOf (*target), 4), fourCharCode ("Trv ")) << "written with today's maker";

        // The first two rows aren't compared. Generators count from 0, so an index above 0 marks
        // the rows that an upgrade sets to 0; every other row must keep the source's value.
        for (int row = 2; row < source->getParameterCount(); ++row)
        {
            const auto later = agitation.amplitudeGenerator (row) > 0 || agitation.speedGenerator (row) > 0;
            EXPECT_EQ (target->getParameterValue (row), c.upgraded && later ? 0.0f : source->getParameterValue (row)) << source->getParameterDisplayName (row);
        }
    }

    auto program = withMaker (programOf (*source));
    auto target = make();
    EXPECT_EQ (readProgram (*target, program), facts().readsEarlierMaker);

    if (facts().readsEarlierMaker)
    {
        // The comparing reader must accept the earlier code on the same terms as the one that
        // loads.
        EXPECT_TRUE (target->readBankChunk (program.data(), (int) program.size()));
    }
}

TEST_P (StateChunkSuite, OnlyTheHeaderlessFormatsExactSizesAreTakenAsIt)
{
    if (facts().oldBankSize == 0)
        GTEST_SKIP() << "no headerless format";

    Random15 random (31);

    // Random bytes of the exact sizes are taken; a byte more or less makes
    // no chunk of any format.
    for (const auto wholeState : { true, false })
    {
        // A whole state holds five banks here and a program one, each followed by the same rest:
        // with banks of 1000 bytes and a rest of 40, the sizes are 5040 and 1040.
        const auto size = (wholeState ? 5 : 1) * facts().oldBankSize + facts().oldFormatRestSize;

        for (const auto length : { size, size - 1, size + 1 })
        {
            SCOPED_TRACE (testing::Message() << (wholeState ? "state of " : "program of ") << length << " bytes");
            auto target = make();
            const auto before = stateOf (*target);
            auto bytes = randomBytes (random, length);

            // Only the exact size is prepared by the effect's function, where it gives one. The
            // other two lengths must be refused whatever their bytes are.
            if (length == size && facts().plausibleOldFormat)
                facts().plausibleOldFormat (bytes, wholeState ? 5 : 1);

            const auto taken = wholeState ? readState (*target, bytes) : readProgram (*target, bytes);
            EXPECT_EQ (taken, length == size);

            // Random contents leave no expected values to compare with, so a taken chunk is judged
            // by whether the effect can still play.
            if (taken)
                expectPlayable<MyEffect> (*target, random, "an old format", check(), facts().make);
            else
                EXPECT_EQ (stateOf (*target), before);
        }
    }
}

TEST_P (StateChunkSuite, ChunksFromOutsideAreRefusedOrLeaveAPlayableEffect)
{
    auto source = make();
    source->setCurrentProgram (facts().bank (1));

    // The own data come first, then the values and the synchronisation, and the preset last, so
    // that the chunks to be mutated hold all of it.
    if (facts().hostileSource.giveOwnData)
        facts().hostileSource.giveOwnData (*source);

    for (const auto& [row, value] : facts().hostileSource.values)
        source->setParameterValue (row, value);

    source->setParameterSyncOn (facts().hostileSource.syncedRow, true);
    source->savePreset (3, 1);

    Random15 random (facts().hostile.seed);
    const auto taken = readMutatedChunks<MyEffect> (stateOf (*source), programOf (*source), facts().hostile.rounds, random, check(), facts().make, facts().hostile.mutatedBytes);
    // The count must exceed the minimum, not just reach it. Without this, a reader refusing
    // everything would pass.
    EXPECT_GT (taken, facts().hostile.minimumTaken) << "values are repaired rather than refused";

    if (facts().oldBankSize == 0)
        return;

    // A seed of 0 lets the old formats go on with the sequence the mutations left, so their bytes
    // then depend on the rounds above. A seed of its own makes them independent.
    if (facts().hostile.oldFormatSeed != 0)
        random.setSeed (facts().hostile.oldFormatSeed);

    readRandomOldFormats<MyEffect> (facts().oldBankSize, 5, facts().hostile.oldFormatRounds, random, check(), facts().make, facts().oldFormatRestSize, facts().plausibleOldFormat);
}

TEST_P (StateChunkSuite, ABankChunkFromOutsideIsOnlyCompared)
{
    auto effect = distinct();
    const auto program = programOf (*effect);
    const auto before = stateOf (*effect);
    auto copy = program;
    EXPECT_TRUE (effect->readBankChunk (copy.data(), (int) copy.size())) << "its own current bank";

    Random15 random (77);

    for (int round = 0; round < 40; ++round)
    {
        auto c = program;
        mutateChunk (c, random);
        // The answer is ignored, since a mutated chunk may still compare as readable; what counts
        // is that the effect's state stays the same. A mutation can leave no bytes, which is
        // passed as a null pointer with size 0.
        effect->readBankChunk (c.empty() ? nullptr : c.data(), (int) c.size());
        ASSERT_EQ (stateOf (*effect), before) << "round " << round;
    }
}

TEST_P (StateChunkSuite, TheScenarioWritesAndReadsTheBytesItDidBefore)
{
    auto source = make();
    playStateScenario (*source);
    const auto state = stateOf (*source);
    const auto program = programOf (*source);
    // The digests pin the exact bytes, so any change to the format or the scenario shows. The
    // message prints the new digest in hexadecimal.
    EXPECT_EQ (digestOf (state), facts().scenario.state) << std::hex << digestOf (state);
    EXPECT_EQ (digestOf (program), facts().scenario.program) << std::hex << digestOf (program);

    auto restored = make();
    ASSERT_TRUE (readState (*restored, state));
    // The state written after reading has a digest of its own, so it need not equal the one that
    // was read.
    EXPECT_EQ (digestOf (stateOf (*restored)), facts().scenario.stateRead) << std::hex << digestOf (stateOf (*restored));

    auto programTarget = make();
    // Bank 3 is chosen before the read because the program goes into the current bank. The digest
    // covers the whole state, including the banks that the program must leave alone.
    programTarget->setCurrentProgram (3);
    ASSERT_TRUE (readProgram (*programTarget, program));
    EXPECT_EQ (digestOf (stateOf (*programTarget)), facts().scenario.programRead) << std::hex << digestOf (stateOf (*programTarget));
}
