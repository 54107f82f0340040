#pragma once

#include <functional>
#include <vector>

#include "gui/MyMainComponent.h"

/*  What the manual's button of a main component opens, with some manual
    files installed in a documents folder of the test's own; nothing is
    launched for real.

        EXPECT_EQ (manualOpenedWith (c, [&] { f.click (*c.documentationButton); }, { "Trevant Tools Ombrett_Eng.pdf" }),
                   "Trevant Tools Ombrett_Eng.pdf");
*/

/** The names of the files the click launched, in order. */
inline juce::StringArray manualOpenedWith (MyMainComponent& component, const std::function<void()>& click, const juce::StringArray& installed)
{
    juce::TemporaryFile documents;
    const auto folder = documents.getFile().getChildFile (EffectDocuments::manualFolderName);
    folder.createDirectory();

    for (const auto& name : installed)
        folder.getChildFile (name).create();

    juce::StringArray launched;
    component.documents.documentsFolder = documents.getFile();
    component.documents.launchDocument = [&launched, folder] (const juce::File& file)
    { launched.add (file.getParentDirectory() == folder ? file.getFileName() : file.getFullPathName()); };

    click();
    documents.getFile().deleteRecursively();
    return launched;
}
