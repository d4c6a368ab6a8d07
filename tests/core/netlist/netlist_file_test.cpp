/*
 * Checks which file names a deck or a library may have, and what saving one leaves on disk. The
 * name test works on strings alone. The two saving tests each use a TempDir of their own: one
 * compares the written bytes with the text from SpiceDeckText or SubcircuitLibraryText, the other
 * provokes failures and compares the error text, the folder's listing and an earlier file's bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/netlist/netlist_file.h"
#include "default_design.h"
#include "support/temp_dir.h"

namespace korvanel {
namespace {

using testing::DefaultDesign;
using testing::Listing;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

TEST(NetlistFileTest, NamesAndTheirProblems) {
    const struct {
        const char* path;
        NetlistKind kind;
        // The expected beginning of the message; an empty string means the name is accepted.
        const char* problem;
    } cases[] = {
        {"/data/box.cir", NetlistKind::Deck, ""},
        {"Box_2-a+b.v1.CIR", NetlistKind::Deck, ""},
        {"box.lib", NetlistKind::Library, ""},
        {"/data/my box (ä).lib", NetlistKind::Library, ""},  // only the deck's name goes into ngspice's commands
        {"box.lib", NetlistKind::Deck, "the name must end in .cir"},
        {"box.cir", NetlistKind::Library, "the name must end in .lib"},
        {"box", NetlistKind::Deck, "the name must end in .cir"},
        {"", NetlistKind::Deck, "the name must end in .cir"},
        {"/data/.cir", NetlistKind::Deck, "the name needs more than its extension .cir"},
        {"/data/.lib", NetlistKind::Library, "the name needs more than its extension .lib"},
        {"my box.cir", NetlistKind::Deck, "ngspice takes the name of the data file from the deck's, so the name "
                                          "may hold only letters, digits, '.', '_', '+' and '-'"},
        {"b\xc3\xa4r.cir", NetlistKind::Deck, "ngspice"},
        {"a;quit.cir", NetlistKind::Deck, "ngspice"},
    };
    for (const auto& c : cases) {
        const std::string problem = NetlistNameProblem(c.path, c.kind);
        // Compares only as many characters as the case gives, so "ngspice" stands for the whole
        // long message. An empty expectation would match any message this way, which is why the
        // next check compares emptiness as well.
        EXPECT_EQ(problem.substr(0, std::string(c.problem).size()), c.problem) << c.path;
        EXPECT_EQ(problem.empty(), std::string(c.problem).empty()) << c.path;
    }
    NetlistKind kind{};
    EXPECT_TRUE(NetlistKindOf("x.Lib", kind));
    EXPECT_EQ(kind, NetlistKind::Library);
    EXPECT_FALSE(NetlistKindOf("x.ci", kind));
    // Only the last extension is cut off, in any case of letters; the dot inside "v2.box" stays.
    // The deck saved below relies on this for its data file name, "v2.box.data".
    EXPECT_EQ(DeckBaseName("/data/v2.box.CIR"), "v2.box");
}

TEST(NetlistFileTest, SavesWholeFiles) {
    TempDir dir;
    const NetlistDesign d = DefaultDesign();
    std::string error;
    ASSERT_TRUE(SaveNetlist(dir / "v2.box.cir", NetlistKind::Deck, d, error)) << error;
    EXPECT_EQ(ReadBytes(dir / "v2.box.cir"), SpiceDeckText(d, "v2.box.data"));
    ASSERT_TRUE(SaveNetlist(dir / "blocks.lib", NetlistKind::Library, d, error)) << error;
    EXPECT_EQ(ReadBytes(dir / "blocks.lib"), SubcircuitLibraryText(d));
}

// A bad name, a value no circuit takes or a target that cannot be written:
// an error, and the folder as it was (an earlier file kept).
TEST(NetlistFileTest, ErrorsLeaveEverythingAsItWas) {
    TempDir dir;
    WriteBytes(dir / "old.cir", "earlier");
    // A directory whose name passes the name check, so that this case gets as far as the writing
    // and fails there.
    std::filesystem::create_directory(dir / "folder.cir");
    NetlistDesign zero = DefaultDesign();
    // This design is saved over the existing old.cir, so a save that emptied the target before
    // checking the values would show up in the bytes compared below.
    zero.params.Rzo2 = 0;
    const struct {
        std::string path;
        NetlistKind kind;
        const NetlistDesign design;
        std::string error;
    } cases[] = {
        {dir / "old.txt", NetlistKind::Deck, DefaultDesign(),
         "Cannot write " + (dir / "old.txt") + ": the name must end in .cir."},
        {dir / "old.cir", NetlistKind::Deck, zero,
         "Cannot write " + (dir / "old.cir") + ": Rzo2 is 0, and a netlist needs every value above 0."},
        {dir / "folder.cir", NetlistKind::Deck, DefaultDesign(), "Access denied (" + (dir / "folder.cir") + ")"},
        {dir / "none/x.lib", NetlistKind::Library, DefaultDesign(), "File not found (" + (dir / "none/x.lib") + ")"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(SaveNetlist(c.path, c.kind, c.design, error)) << c.path;
        EXPECT_EQ(error, c.error);
        // The full listing also catches a leftover temporary file or a newly made "none" folder.
        EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"folder.cir", "old.cir"}));
        EXPECT_EQ(ReadBytes(dir / "old.cir"), "earlier");
    }
}

}  // namespace
}  // namespace korvanel
