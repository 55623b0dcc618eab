/*
 * Checks which module answers when several resource modules hold the same dialog number. The
 * modules are compile-time tables, each lookup is reduced to the caption it finds, and an
 * attachment counts for as long as its object lives. Number 700 is in two modules and shows which
 * is asked first; 701 and 702 are in one module each and show that the search goes on past a
 * module without the number.
 */
#include "platform/ui/ResourceChain.h"

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

constexpr DialogTemplate kProgramsOwn{700, "Program", 10, 10, TemplateForm::Plain, {}};
constexpr DialogTemplate kLibrarys{700, "Library", 10, 10, TemplateForm::Plain, {}};
constexpr DialogTemplate kLibraryOnly{701, "Library only", 10, 10, TemplateForm::Plain, {}};
constexpr DialogTemplate kUtilities{702, "Utilities", 10, 10, TemplateForm::Plain, {}};

constexpr const DialogTemplate* kProgramDialogs[] = {&kProgramsOwn};
constexpr const DialogTemplate* kLibraryDialogs[] = {&kLibrarys, &kLibraryOnly};
constexpr const DialogTemplate* kUtilityDialogs[] = {&kUtilities};

constexpr ResourceModule kProgram("Program", {kProgramDialogs});
constexpr ResourceModule kLibrary("Library", {kLibraryDialogs});
constexpr ResourceModule kUtilityLibrary("Utilities", {kUtilityDialogs});

std::string_view captionOf(const ResourceLookup& lookup, UINT id) {
    const DialogTemplate* found = lookup.findDialog(id);
    // A miss gets a text of its own, so that it can be compared like a caption.
    return found ? found->caption : "(none)";
}

TEST(ResourceChain, SearchesTheProgramThenTheLibraryThenTheUtilitiesWhateverTheOrderOfAttaching) {
    auto utilities = ResourceAttachment::attach(kUtilityLibrary, ModuleRank::Utilities);
    auto library = ResourceAttachment::attach(kLibrary, ModuleRank::ResourceLibrary);
    const ResourceLookup chain;
    EXPECT_EQ(captionOf(chain, 700), "Library");
    {
        // Attached last yet asked first: 700 turns from "Library" to "Program" for this block
        // alone.
        auto program = ResourceAttachment::attach(kProgram, ModuleRank::Program);
        EXPECT_EQ(captionOf(chain, 700), "Program");
        EXPECT_EQ(captionOf(chain, 701), "Library only");
        EXPECT_EQ(captionOf(chain, 702), "Utilities");
    }
    EXPECT_EQ(captionOf(chain, 700), "Library") << "a module leaves with its attachment";
    EXPECT_EQ(captionOf(chain, 703), "(none)");
}

TEST(ResourceChain, AWindowsOwnModuleComesFirst) {
    auto library = ResourceAttachment::attach(kLibrary, ModuleRank::ResourceLibrary);
    // The program is not attached in this test; the lookup reaches it through the pointer, and 701
    // falls through to the attached library.
    EXPECT_EQ(captionOf(ResourceLookup(&kProgram), 700), "Program");
    EXPECT_EQ(captionOf(ResourceLookup(&kProgram), 701), "Library only");
    EXPECT_EQ(captionOf(ResourceLookup(&kUtilityLibrary), 701), "Library only");
}

} // namespace
