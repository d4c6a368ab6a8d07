#include "core/history/design_history.h"

#include <gtest/gtest.h>

#include <string>

namespace korvanel {
namespace {

// A design told apart by one field's text, and one by each other part.
DesignSnapshot WithRe(const std::string& re) {
    DesignSnapshot s;
    s.fields[static_cast<std::size_t>(InputField::Re)] = re;
    return s;
}

TEST(DesignHistoryTest, UndoAndRedoWalkTheStepsAndCarryTheirRecomputeFlag) {
    DesignHistory h;
    h.Reset(WithRe("2.6"));
    EXPECT_FALSE(h.CanUndo());
    EXPECT_FALSE(h.CanRedo());
    EXPECT_FALSE(h.Undo().design);  // nothing to go back to
    EXPECT_TRUE(h.Record(WithRe("6.5"), false));
    EXPECT_TRUE(h.Record(WithRe("7"), true));
    EXPECT_FALSE(h.Record(WithRe("7"), true));  // the present again: no step

    DesignHistory::Move m = h.Undo();
    ASSERT_TRUE(m.design);
    EXPECT_EQ(*m.design, WithRe("6.5"));
    EXPECT_TRUE(m.recomputes);  // the step undone was the recomputing one
    m = h.Undo();
    EXPECT_EQ(*m.design, WithRe("2.6"));
    EXPECT_FALSE(m.recomputes);
    EXPECT_FALSE(h.CanUndo());
    EXPECT_FALSE(h.Undo().design);

    m = h.Redo();
    EXPECT_EQ(*m.design, WithRe("6.5"));
    EXPECT_FALSE(m.recomputes);
    m = h.Redo();
    EXPECT_EQ(*m.design, WithRe("7"));
    EXPECT_TRUE(m.recomputes);
    EXPECT_FALSE(h.CanRedo());
    EXPECT_FALSE(h.Redo().design);
    EXPECT_EQ(h.Present(), WithRe("7"));
}

TEST(DesignHistoryTest, ANewStepDropsTheRedo) {
    DesignHistory h;
    h.Reset(WithRe("1"));
    h.Record(WithRe("2"), false);
    h.Record(WithRe("3"), false);
    h.Undo();
    h.Undo();
    ASSERT_TRUE(h.CanRedo());
    h.Record(WithRe("9"), false);
    EXPECT_FALSE(h.CanRedo());
    EXPECT_EQ(*h.Undo().design, WithRe("1"));
}

// "Changed" is judged against the state saved, whichever way it is reached.
TEST(DesignHistoryTest, TheSavedMarkFollowsTheStateNotTheStep) {
    DesignHistory h;
    h.Reset(WithRe("1"));
    EXPECT_FALSE(h.Differs(h.Present()));  // the start counts as saved
    h.Record(WithRe("2"), false);
    EXPECT_TRUE(h.Differs(h.Present()));
    h.MarkSaved();
    EXPECT_FALSE(h.Differs(h.Present()));
    h.Undo();
    EXPECT_TRUE(h.Differs(h.Present()));
    h.Redo();
    EXPECT_FALSE(h.Differs(h.Present()));
    // Typing the saved text again by hand is unchanged too.
    h.Record(WithRe("3"), false);
    h.Record(WithRe("2"), false);
    EXPECT_FALSE(h.Differs(h.Present()));
    h.Reset(WithRe("5"));
    EXPECT_FALSE(h.CanUndo());
    EXPECT_FALSE(h.Differs(WithRe("5")));
}

// Every part of the design counts as a change on its own.
TEST(DesignHistoryTest, EveryPartOfTheDesignIsAChange) {
    const DesignSnapshot base = WithRe("2.6");
    DesignSnapshot field = base, compensator = base, low_up = base, zobel = base, range = base, limits = base,
                   file = base;
    field.fields[static_cast<std::size_t>(InputField::Clu1)] = "330";
    compensator.compensator = true;
    low_up.low_up = true;
    zobel.zobel = true;
    range.range = kDefaultRangeIndex + 1;
    limits.limits[Limit::Xmax] = 5;
    file.file = "/d/woofer.param";
    for (const DesignSnapshot* changed : {&field, &compensator, &low_up, &zobel, &range, &limits, &file}) {
        DesignHistory h;
        h.Reset(base);
        EXPECT_TRUE(h.Differs(*changed));
        EXPECT_TRUE(h.Record(*changed, true));
        EXPECT_EQ(*h.Undo().design, base);
    }
}

// Save As moves the states of the design's file to the new one, and
// leaves those of another file (from before an Open) alone.
TEST(DesignHistoryTest, SaveAsRenamesTheStatesOfItsFileOnly) {
    auto at = [](const std::string& re, const std::string& file) {
        DesignSnapshot s = WithRe(re);
        s.file = file;
        return s;
    };
    DesignHistory h;
    h.Reset(at("1", ""));
    h.Record(at("2", "/d/a.param"), true);  // an Open
    h.Record(at("3", "/d/a.param"), false);
    h.Record(at("4", "/d/a.param"), false);
    h.Undo();  // "4" waits for redo
    h.RenameFile("/d/a.param", "/d/b.param");
    h.MarkSaved();
    EXPECT_EQ(h.Present(), at("3", "/d/b.param"));
    EXPECT_FALSE(h.Differs(at("3", "/d/b.param")));
    EXPECT_EQ(*h.Redo().design, at("4", "/d/b.param"));
    h.Undo();
    EXPECT_EQ(*h.Undo().design, at("2", "/d/b.param"));
    EXPECT_EQ(*h.Undo().design, at("1", ""));
}

}  // namespace
}  // namespace korvanel
