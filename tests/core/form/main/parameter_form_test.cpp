#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "core/form/main/memory_fields.h"
#include "core/form/main/parameter_form.h"

namespace korvanel {
namespace {

using D = DerivedField;
using F = InputField;

struct Form {
    ParameterForm form;
    MemoryInputFields fields{form};
    Form() { form.WriteDefaults(fields); }
    void Set(F f, const std::string& text) { fields.WriteText(f, text); }
    std::string Text(D d) const { return form.DerivedText(d); }
    const ParameterSet& P() const { return form.Params(); }
};

TEST(ParameterFormTest, DefaultsGiveTheDerivedTexts) {
    Form f;
    const std::map<D, std::string> expected{
        {D::Lcms, " 71.66"}, {D::Cmms, "  1.22"}, {D::Rrms, " 38.28"}, {D::Cbx, "  0.13"},
        {D::Lcbx, " 14.86"}, {D::Rrbx, "10022.73"}, {D::Ctot, "  0.11"}, {D::Lctot, " 12.31"},
        {D::Qtc, "0.768"}, {D::Lgy, " 12.69"}, {D::DipFreq, " 40.78"}, {D::Qcomp, "0.780"},
    };
    for (const auto& [d, text] : expected) EXPECT_EQ(f.Text(d), text) << Info(d).name;
    EXPECT_EQ(f.P().Sd, 466 / 10000.0);
    EXPECT_EQ(f.P().Cgy, 470 / 1000000000.0);  // a true division, not a product with 1e-9
    EXPECT_EQ(f.P().Rco1, 3.9 * 1000);
    EXPECT_EQ(f.P().InputLevel, 2.0);
}

TEST(ParameterFormTest, DefaultsRewriteOnlyChangedFields) {
    Form f;
    const int before = f.fields.handler_runs();
    f.form.WriteDefaults(f.fields);
    EXPECT_EQ(f.fields.handler_runs(), before);
    f.Set(F::Bl, "5");
    f.form.WriteDefaults(f.fields);
    EXPECT_EQ(f.fields.handler_runs(), before + 2);
    EXPECT_EQ(f.P().Bl, 10.5);
}

TEST(ParameterFormTest, Guards) {
    Form f;
    // Cleared Rms: stored as 0, Rrms keeps its value and is shown again.
    const double rrms = f.P().Rrms;
    f.Set(F::Rms, "");
    EXPECT_EQ(f.P().Rms, 0);
    EXPECT_EQ(f.P().Rrms, rrms);
    EXPECT_EQ(f.Text(D::Rrms), " 38.28");
    // "0" typed into Bl stores 1.
    f.Set(F::Bl, "0");
    EXPECT_EQ(f.P().Bl, 1);
    EXPECT_EQ(f.fields.Text(F::Bl), "0");
    // Cco1 = 0: Lgy updated, DipFreq and Qcomp kept.
    Form g;
    g.Set(F::Cco1, "0");
    EXPECT_EQ(g.Text(D::Lgy), " 12.69");
    EXPECT_EQ(g.Text(D::DipFreq), " 40.78");
    EXPECT_EQ(g.Text(D::Qcomp), "0.780");
    g.Set(F::Rgy1, "0");
    EXPECT_EQ(g.Text(D::Lgy), "  0.00");
    EXPECT_EQ(g.Text(D::DipFreq), " 40.78");
    // Negative Mms makes Qtc NaN.
    Form h;
    h.Set(F::Mms, "-135");
    EXPECT_EQ(h.Text(D::Qtc), "  Nan");
    EXPECT_EQ(h.Text(D::Cmms), " -1.22");
    // Sd = 0 keeps Cbx.
    Form k;
    k.Set(F::Sd, "0");
    EXPECT_EQ(k.Text(D::Cbx), "  0.13");
}

TEST(ParameterFormTest, UpdatesBeforeTheBoxIsKnown) {
    ParameterForm form;
    MemoryInputFields fields(form);
    // Only Cms set: Cbx = 0 gives Ctot and Lctot 0.00, Qtc keeps its text.
    fields.WriteText(F::Bl, "10.5");
    fields.WriteText(F::Cms, "0.65");
    EXPECT_EQ(form.DerivedText(D::Ctot), "  0.00");
    EXPECT_EQ(form.DerivedText(D::Lctot), "  0.00");
    EXPECT_EQ(form.DerivedText(D::Qtc), "TbxQtc");
}

// Mended behaviour: derived values always follow the current inputs,
// whatever the order of the edits.
TEST(ParameterFormTest, DerivedValuesDoNotDependOnEditOrder) {
    Form a, b;
    a.Set(F::Bl, "5");
    a.Set(F::Sd, "300");
    b.Set(F::Sd, "300");
    b.Set(F::Bl, "5");
    // c enters them first, then every other field again.
    ParameterForm fresh;
    MemoryInputFields ff(fresh);
    ff.WriteText(F::Sd, "300");
    ff.WriteText(F::Bl, "5");
    for (const auto& info : InputFields()) {
        if (info.id != F::Sd && info.id != F::Bl) ff.WriteText(info.id, std::string(info.default_text));
    }
    for (const ParameterForm* x : {&b.form, &fresh}) {
        EXPECT_EQ(x->Params().Lcms, a.P().Lcms);
        EXPECT_EQ(x->Params().Cmms, a.P().Cmms);
        EXPECT_EQ(x->Params().Rrms, a.P().Rrms);
        EXPECT_EQ(x->Params().Cbx, a.P().Cbx);
        EXPECT_EQ(x->Params().Lcbx, a.P().Lcbx);
        EXPECT_EQ(x->Params().Rrbx, a.P().Rrbx);
        for (const auto& d : DerivedFields()) EXPECT_EQ(x->DerivedText(d.id), a.form.DerivedText(d.id)) << d.name;
    }
    EXPECT_EQ(a.P().Cmms, (0.135 / 5) / 5);
}

// Independent check: Qtc from small-signal closed-box theory.
TEST(ParameterFormTest, QtcMatchesClosedBoxTheory) {
    Form f;
    const double pi = 3.141592653589793;
    const double sd = 466e-4, bl = 10.5, re = 2.6, cms = 0.65e-3, mms = 0.135, rms = 2.88, vb = 41e-3;
    const double fs = 1 / (2 * pi * std::sqrt(mms * cms));
    const double ws = 2 * pi * fs;
    const double qms = ws * mms / rms;
    const double qes = ws * mms * re / (bl * bl);
    const double qts = qms * qes / (qms + qes);
    const double vas = cms * sd * sd / 7.14e-6;  // air stiffness 1/7.14e-6 Pa
    const double qtc = qts * std::sqrt(1 + vas / vb);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%5.3f", qtc);
    EXPECT_EQ(f.Text(D::Qtc), buf);
}

}  // namespace
}  // namespace korvanel
