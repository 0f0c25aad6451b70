// Joint rule-constraint redundancies: which groups are found, informing at
// load, and the whole report, which consumes them.
#include "verify/joint_redundancy.h"

#include <algorithm>
#include <random>
#include <set>

#include "joint_fixture.h"
#include "verify/flattening.h"
#include "state/command_ids.h"
#include "verify/load_offers.h"

namespace torv::verify::test {
namespace {

class JointRedundancy : public JointTest {
protected:
    std::vector<std::pair<Numbers, std::int32_t>> groups() const {
        std::vector<std::pair<Numbers, std::int32_t>> out;
        for (const auto& r : app.findings.jointRedundancy.reguly_nadmiarowe_n2) out.emplace_back(r.reguly, r.k);
        return out;
    }
};

TEST_F(JointRedundancy, RulesDifferingOnlyInTheMemberTheyRequire) {
    using Groups = std::vector<std::pair<Numbers, std::int32_t>>;
    struct Case {
        const char* what;
        std::vector<kb::Rule> rules;
        std::vector<kb::Constraint> constraints;
        Groups found;
    };
    const std::vector<kb::Constraint> xy{{1, {"x", "y"}}};
    const Case cases[] = {
        {"common part [b], differences [x] and [y]", {R(1, "a", {"b", "x"}), R(2, "a", {"b", "y"})}, xy, {{{1, 2}, 1}}},
        {"a rule through no member is not collected",
         {R(1, "a", {"b", "x"}), R(2, "a", {"b", "y"}), R(3, "a", {"b", "z"})}, xy, {{{1, 2}, 1}}},
        {"different common parts", {R(1, "a", {"b", "x"}), R(2, "a", {"c", "y"})}, xy, {}},
        {"a member no rule requires", {R(1, "a", {"b", "x"}), R(2, "a", {"b", "y"})}, {{1, {"x", "y", "z"}}}, {}},
        {"different conclusions", {R(1, "a", {"b", "x"}), R(2, "c", {"b", "y"})}, xy, {}},
        {"found through flattening", {R(1, "a", {"p", "x"}), R(2, "a", {"b", "y"}), R(3, "p", {"b"})}, xy,
         {{{1, 2}, 1}}},
        {"the same rules with two constraints", {R(1, "a", {"x"}), R(2, "a", {"y"})}, {{1, {"x", "y"}}, {2, {"y", "x"}}},
         {{{1, 2}, 1}, {{1, 2}, 2}}},
    };
    for (const auto& c : cases) {
        bases(c.rules, c.constraints);
        EXPECT_EQ(wyznacz_nadmiar_2(app), c.found.empty()) << c.what;
        EXPECT_EQ(groups(), c.found) << c.what;
    }
}

// Members beyond the 64th share the bits the test keeps of the members met:
// a group must still need every one of them.
TEST_F(JointRedundancy, ConstraintsOfManyMembers) {
    std::vector<kb::Rule> rs;
    kb::Constraint k{1, {}};
    Numbers all;
    for (int m = 0; m < 70; ++m) {
        k.warunki.push_back("m" + std::to_string(m));
        if (m == 64) continue;   // shares its bit with m0
        rs.push_back(R(m + 1, "a", {"b", "m" + std::to_string(m)}));
        all.push_back(m + 1);
    }
    bases(rs, {k});
    EXPECT_TRUE(wyznacz_nadmiar_2(app));
    rs.push_back(R(65, "a", {"b", "m64"}));
    all.push_back(65);
    bases(rs, {k});
    EXPECT_FALSE(wyznacz_nadmiar_2(app));
    EXPECT_EQ(groups(), (std::vector<std::pair<Numbers, std::int32_t>>{{all, 1}}));
}

TEST_F(JointRedundancy, AGroupTooLargeIsLeftAndTheReportSaysSo) {
    bases(manyFlattenings({R(1, "a", {"x", "p1", "p2", "p3", "p4", "p5"}), R(2, "a", {"y"}), R(3, "b", {"x"}),
                           R(4, "b", {"y"})}),
          {{1, {"x", "y"}}});
    EXPECT_FALSE(wyznacz_nadmiar_2(app));
    EXPECT_TRUE(app.findings.jointRedundancy.truncated);
    EXPECT_EQ(groups(), (std::vector<std::pair<Numbers, std::int32_t>>{{{3, 4}, 1}}));
    port.always("Report of chaining/diagnosing", "no");
    pisz_nadmiar_2(app);
    EXPECT_NE(app.report.tekst_raportu().find(" The report is incomplete: conclusions with more than 10000 "
                                              "flattenings through a constraint were not examined.\n"),
              std::string::npos);
}

TEST_F(JointRedundancy, FoundAtLoadItInformsAndTheLoadGoesOn) {
    bases({R(1, "a", {"b", "x"}), R(2, "a", {"b", "y"})}, {{1, {"x", "y"}}});
    port.then("Choose", "yes");
    EXPECT_TRUE(testuj_nadmiar_2(app));
    EXPECT_EQ(app.outcomes, Outcomes{Outcome::JointRedundancyFound});
    ASSERT_EQ(notes().size(), 1u);
    EXPECT_EQ(notes()[0].title, "Joint redundancies found");
    EXPECT_TRUE(notes()[0].text.starts_with("Augmented Exact Rule Base\n   RUt.AEB\nand Augmented Exact Constraint "
                                            "Base\n   COt.AEB\ncontain redundancy of type RAE2. \n\n"))
        << notes()[0].text;
    // Findings stay for the report.
    EXPECT_EQ(groups().size(), 1u);

    port.clearCalls();
    bases({R(1, "a", {"b", "x"})}, {{1, {"x", "y"}}});
    port.then("Choose", "yes");
    EXPECT_TRUE(testuj_nadmiar_2(app));
    EXPECT_EQ(noteTexts(), std::vector<std::string>{"Augmented Exact Rule Base\n     RUt.AEB\nand Augmented Exact "
                                                    "Constraint Base\n     COt.AEB\nhave no joint redundancies of "
                                                    "type RAE2."});
    EXPECT_EQ(notes()[0].title, "Result of testing joint redundancies");
}

TEST_F(JointRedundancy, ReportShowsEachGroupAndConsumesIt) {
    bases({R(1, "a", {"b", "x"}), R(2, "a", {"b", "y"}), R(3, "a", {"b", "z"})}, {{1, {"x", "y"}}});
    const std::string expected =
        " Diagnostic report on joint rule-constraint redundancies between:\n"
        "Rule Base:            RUt.AEB\n"
        " and Constraint Base:  COt.AEB\n"
        " Joint redundancies of type  RAE2 are detected\n"
        " by flattening rules and comparing their list of conditions\n"
        " with those in the constraint base: \n"
        " The result of flattening rule 1 is: \n"
        "   rule_flattened(1, a, [x,b])\n"
        " The flattening has been done using rules:  \n"
        " The result of flattening rule 2 is: \n"
        "   rule_flattened(2, a, [y,b])\n"
        " The flattening has been done using rules:  \n"
        " The quoted rules and the constraint 1 o postaci\n"
        "   constraint(1, [x,y])\n"
        " contain redundancy of type RAE2.\n"
        " End of diagnostic report of joint rule-constraint redundancies between\n"
        "Augmented Exact Rule Base  RUt.AEB\n"
        "and Augmented Exact Constraint Base: COt.AEB\n";
    for (int run = 0; run < 2; ++run) {
        // The second run finds them again: the first consumed what it showed.
        port.clearCalls();
        declineSave();
        pisz_nadmiar_2(app);
        EXPECT_EQ(app.report.tekst_raportu(), expected) << run;
        EXPECT_TRUE(groups().empty());
        const auto texts = noteTexts();
        ASSERT_EQ(texts.size(), 6u);
        EXPECT_EQ(texts[2], "The result of flattening rule  1is:\n\nrule_flattened(1, a, [\"x\",\"b\"])\n\nThe "
                            "flattening has been done using rules: ");
        EXPECT_EQ(texts[4], "The quoted rules and the constrainte \nconstraint(1, [\"x\",\"y\"])\ncontain redundancy "
                            "of type  RAE2.");
    }
    port.clearCalls();
    bases({R(1, "a", {"b", "x"})}, {{1, {"x", "y"}}});
    pisz_nadmiar_2(app);
    EXPECT_EQ(noteTexts(), std::vector<std::string>{"Augmented Exact Rule Base\n    RUt.AEB\nand Augmented Exact "
                                                    "Constraint Base\n    COt.AEB\nhave no joint redundancies of type "
                                                    "RAE2."});
}

/// The test as its steps read, every group collected and compared in full.
std::vector<verify::JointRedundancy> literal(AppState& app) {
    FlatteningBase base(app.store, app.askables);
    std::vector<verify::JointRedundancy> out;
    for (const auto& k : app.store.constraints()) {
        const std::set<std::string> l(k.warunki.begin(), k.warunki.end());
        auto admissible = [&](const Names& flat) {
            return std::any_of(flat.begin(), flat.end(), [&](const std::string& c) { return l.count(c) != 0; });
        };
        std::set<std::string> examined;
        for (const auto& rule : app.store.rules()) {
            bool any = false;
            for (Splaszcz gen(base, rule); !any && gen.next();) any = admissible(gen.flatNames());
            if (!any || !examined.insert(rule.wniosek).second) continue;
            verify::JointRedundancy r;
            r.k = k.numer;
            for (const auto& other : app.store.rules()) {
                if (other.wniosek != rule.wniosek) continue;
                for (Splaszcz gen(base, other); gen.next();) {
                    if (!admissible(gen.flatNames())) continue;
                    if (std::find(r.reguly.begin(), r.reguly.end(), other.numer) == r.reguly.end())
                        r.reguly.push_back(other.numer);
                    r.splaszczone.push_back({other.numer, rule.wniosek, gen.flatNames(), gen.usedNormalised()});
                }
            }
            std::set<std::string> common(r.splaszczone[0].warunki.begin(), r.splaszczone[0].warunki.end());
            for (const auto& f : r.splaszczone)
                std::erase_if(common, [&](const std::string& c) {
                    return std::find(f.warunki.begin(), f.warunki.end(), c) == f.warunki.end();
                });
            std::set<std::set<std::string>> differences;
            for (const auto& f : r.splaszczone) {
                std::set<std::string> d;
                for (const auto& c : f.warunki)
                    if (!common.count(c)) d.insert(c);
                differences.insert(d);
            }
            std::set<std::string> used;
            bool redundant = true;
            for (const auto& d : differences) {
                redundant = redundant && d.size() == 1 && l.count(*d.begin()) != 0;
                if (!d.empty()) used.insert(*d.begin());
            }
            if (redundant && used == l) out.push_back(std::move(r));
        }
    }
    return out;
}

TEST_F(JointRedundancy, AgreesWithTheTestAsWrittenOnRandomBases) {
    std::mt19937 rng(41);
    const std::vector<std::vector<kb::Constraint>> constraintSets{
        {{1, {"x", "y"}}}, {{1, {"x", "y", "z"}}}, {{1, {"x", "y"}}, {2, {"y", "z"}}}, {{1, {"y", "x"}}, {2, {"x", "y", "z"}}}};
    const std::vector<std::string> conditions{"b", "c", "x", "y", "z", "p", "nx", "b"};
    int found = 0;
    for (int round = 0; round < 3000; ++round) {
        // Askables b, c, x, y, z; p concluded from askables only, so acyclic.
        std::vector<kb::Rule> rs;
        if (rng() % 2 == 0) {
            // Near misses of a redundancy: a common part and a member each,
            // some members left out, some rules given more.
            Names common{"b"};
            if (rng() % 2) common.push_back(rng() % 2 ? "p" : "c");
            for (const char* m : {"x", "y", "z"}) {
                if (rng() % 4 == 0) continue;
                Names w = common;
                w.insert(w.begin() + static_cast<std::ptrdiff_t>(rng() % (w.size() + 1)), m);
                if (rng() % 6 == 0) w.push_back("c");
                rs.push_back(R(static_cast<std::int32_t>(rs.size() + 1), "a", w));
            }
            rs.push_back(R(static_cast<std::int32_t>(rs.size() + 1), "p", {rng() % 2 ? "c" : "y"}));
            if (rng() % 2) rs.push_back(R(static_cast<std::int32_t>(rs.size() + 1), "p", {"z"}));
        }
        const int count = static_cast<int>(rng() % 5);
        for (int i = 1; i <= count; ++i) {
            const bool forP = rng() % 5 == 0;
            Names w;
            for (int n = 1 + static_cast<int>(rng() % 3); n > 0; --n) {
                std::string c = conditions[rng() % conditions.size()];
                if (forP && c == "p") c = "c";
                if (std::find(w.begin(), w.end(), c) == w.end()) w.push_back(c);
            }
            rs.push_back(R(static_cast<std::int32_t>(rs.size() + 1), forP ? "p" : (rng() % 3 == 0 ? "e" : "a"), w));
        }
        bases(rs, constraintSets[rng() % constraintSets.size()]);
        const auto expected = literal(app);
        EXPECT_EQ(wyznacz_nadmiar_2(app), expected.empty()) << "round " << round;
        ASSERT_EQ(app.findings.jointRedundancy.reguly_nadmiarowe_n2, expected) << "round " << round;
        found += !expected.empty();
    }
    EXPECT_GT(found, 200);
}

}  // namespace
}  // namespace torv::verify::test
