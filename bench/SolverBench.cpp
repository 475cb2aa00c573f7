// Solver benchmark, beside GLPK solving the same goal programmes in the same process.
//
// Random farm sets of 5, 10, 20, 40 and 71 automatic fertilizers (71 is the most the tableau
// holds). Two comparisons per size, each side's time per solve the median of several runs:
// - simplex alone: our tableau, built beforehand, pivoted to the optimum; GLPK's glp_simplex on a
//   problem built beforehand. Building is outside the timing on both sides, so both are timed
//   for the same work. GLPK starts in three ways:
//   - its standard basis (every row's own variable basic): with the rows fixed at their needs that
//     basis is infeasible, so GLPK first runs a phase our solver never needs. Targets: at most
//     GLPK's time at 5, 10 and 20 fertilizers, at most twice it at 40 and 71.
//   - the basis our solver starts from (the fourteen shortfalls basic at the needs), set while the
//     problem is built: both sides then do the same kind of work, the optimising phase only.
//     Target: at most 0,75 times GLPK's time at every size.
//   - glp_adv_basis, GLPK's own crash of a starting basis, timed with the simplex since it is
//     part of GLPK's way of starting. Target: at most GLPK's time at every size.
// - whole solve, as each side is used: TSolver::Solve as the calculation window runs it (the
//   tableau built from the fertilizer texts, then pivoted); GLPK's problem made from the same
//   coefficients (already numbers), solved from its standard basis and read back. Targets as for
//   the standard basis above.
// Then the whole calculation on the largest sets (solve, priorities, every variant replayed,
// tanks), which must stay under 100 ms so that the calculation window answers at once. Exits 1
// when a target is missed or the solvers disagree.

#include <glpk.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "frame/params.h"
#include "solver/Solver.h"
#include "tests/solver/RandomFarm.h"
#include "tests/solver/SolverFixtures.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One random set: the record and tolerances our solver reads, and the same programme as GLPK
// takes it (1-based sparse matrix, row needs, column costs).
struct Instance {
    std::unique_ptr<TCalc> calc = std::make_unique<TCalc>();
    QString tolerance[kElementCount + 1];
    int columns = 0;
    std::vector<int> ia{0}, ja{0};
    std::vector<double> ar{0.0};
    double need[kElementCount + 1] = {};
    std::vector<double> cost;
};

Instance MakeInstance(int count, unsigned seed)
{
    Instance in;
    bool minimum[kElementCount + 1];
    fx::FillRandomFarm(*in.calc, minimum, count, seed);
    for (int e = 1; e <= kElementCount; ++e) {
        in.tolerance[e] = minimum[e] ? QStringLiteral("<=") : QStringLiteral("=");
        in.need[e] = in.calc->Need[e];
    }
    in.columns = count + TSolver::kDeviationCount;
    in.cost.assign(in.columns + 1, 0.0);
    for (int i = 1; i <= kElementCount; ++i) {
        for (int r = 1; r <= count; ++r) {
            const double a = ElementCoefficient(*in.calc, in.calc->FertFields, r, i);
            if (a != 0.0) {
                in.ia.push_back(i);
                in.ja.push_back(r);
                in.ar.push_back(a);
            }
        }
        in.ia.push_back(i);
        in.ja.push_back(count + i); // shortfall
        in.ar.push_back(1.0);
        in.ia.push_back(i);
        in.ja.push_back(count + kElementCount + i); // excess
        in.ar.push_back(-1.0);
        in.cost[count + i] = minimum[i] ? 0.0 : -1.0;
        in.cost[count + kElementCount + i] = -1.0;
    }
    return in;
}

// How GLPK's simplex starts.
enum TGlpkStart {
    gsStandard, // its standard basis: every row's auxiliary variable basic
    gsSame,     // our solver's: the shortfall of each row basic, every other variable at 0
    gsAdvanced, // glp_adv_basis, made when the simplex runs
    gsCount
};

// GLPK's problem of one instance, ready for its simplex from `start`.
glp_prob *MakeGlpkProblem(const Instance &in, TGlpkStart start = gsStandard)
{
    glp_prob *lp = glp_create_prob();
    glp_set_obj_dir(lp, GLP_MAX);
    glp_add_rows(lp, kElementCount);
    for (int i = 1; i <= kElementCount; ++i)
        glp_set_row_bnds(lp, i, GLP_FX, in.need[i], in.need[i]);
    glp_add_cols(lp, in.columns);
    for (int j = 1; j <= in.columns; ++j) {
        glp_set_col_bnds(lp, j, GLP_LO, 0.0, 0.0);
        glp_set_obj_coef(lp, j, in.cost[j]);
    }
    glp_load_matrix(lp, static_cast<int>(in.ia.size()) - 1, in.ia.data(), in.ja.data(), in.ar.data());
    if (start == gsSame) {
        const int shortfalls = in.columns - 2 * kElementCount;
        for (int i = 1; i <= kElementCount; ++i)
            glp_set_row_stat(lp, i, GLP_NS);
        for (int j = 1; j <= in.columns; ++j)
            glp_set_col_stat(lp, j, j > shortfalls && j <= shortfalls + kElementCount ? GLP_BS : GLP_NL);
    }
    return lp;
}

// GLPK's primal simplex on a problem made beforehand; true when it reached the optimum.
bool RunGlpkSimplex(glp_prob *lp, TGlpkStart start = gsStandard)
{
    if (start == gsAdvanced)
        glp_adv_basis(lp, 0);
    glp_smcp parm;
    glp_init_smcp(&parm);
    parm.msg_lev = GLP_MSG_OFF;
    return glp_simplex(lp, &parm) == 0 && glp_get_status(lp) == GLP_OPT;
}

// GLPK's optimum of one instance, from making the problem to reading every value back.
double SolveWithGlpk(const Instance &in, double *values)
{
    glp_prob *lp = MakeGlpkProblem(in);
    double objective = std::nan("");
    if (RunGlpkSimplex(lp)) {
        objective = glp_get_obj_val(lp);
        for (int j = 1; j <= in.columns; ++j)
            values[j] = glp_get_col_prim(lp, j);
    }
    glp_delete_prob(lp);
    return objective;
}

void SetInstance(TSolver &solver, const Instance &in)
{
    solver.CalcData = in.calc.get();
    for (int e = 1; e <= kElementCount; ++e)
        solver.Tolerance[e] = in.tolerance[e];
}

// An earlier run of this benchmark on the solver before its tableau loops were made faster (the
// same pivots; medians of five runs on the shared build machine, load average 5-6): the simplex
// alone against GLPK from our starting basis and from glp_adv_basis. Printed beside today's
// ratios, not measured again.
struct EarlierRun {
    int count;
    double sameRatio, advancedRatio;
};
constexpr EarlierRun kEarlier[] = {
    {5, 0.39, 0.20}, {10, 0.51, 0.29}, {20, 0.58, 0.38}, {40, 0.65, 0.46}, {71, 0.73, 0.48},
};
constexpr double kEarlierWholeCalculationMs = 0.37;

bool SameOptimum(double theirs, double ours)
{
    return std::fabs(theirs - ours) <= 1e-6 * (1.0 + std::fabs(theirs));
}

struct SizeResult {
    int count;
    // Seconds per solve: the simplex alone (GLPK from each start), and the whole solve as each
    // side is used.
    double oursSimplex;
    double glpkSimplex[gsCount];
    double oursWhole, glpkWhole;
    // Pivots per solve: ours, and GLPK's iterations from each start.
    double oursPivots;
    double glpkPivots[gsCount];
    bool agree;
};

SizeResult MeasureSize(int count, const TParam &param, int runs)
{
    const int sets = 100;
    std::vector<Instance> instances;
    for (int s = 0; s < sets; ++s)
        instances.push_back(MakeInstance(count, 5000u + 100u * count + s));
    auto solver = std::make_unique<TSolver>(nullptr, &param);
    std::vector<double> values(TSolver::kTableauColumns + 1);
    SizeResult result{};
    result.count = count;

    // The optima must agree, or the solvers are not solving the same programmes; the pivots each
    // side takes, outside the timing.
    bool agree = true;
    long pivots = 0;
    for (const Instance &in : instances) {
        SetInstance(*solver, in);
        const bool solved = solver->Solve();
        const double theirs = SolveWithGlpk(in, values.data());
        if (!solved || !SameOptimum(theirs, solver->Objective))
            agree = false;
        solver->BuildTableau();
        solver->SolverStep = 0;
        while (solver->SolverStep != -1) {
            if (solver->SolverStep == 5)
                ++pivots;
            solver->SimplexStep();
        }
    }
    result.oursPivots = double(pivots) / sets;

    std::vector<double> oursSimplex, glpkSimplex[gsCount], oursWhole, glpkWhole;
    std::vector<glp_prob *> problems(instances.size());
    std::vector<double> objectives(instances.size()); // ours, from the tableau built beforehand
    for (int run = 0; run < runs; ++run) {
        // The simplex alone: our tableau built, then only its pivoting timed.
        Clock::duration pivoting{};
        for (size_t i = 0; i < instances.size(); ++i) {
            SetInstance(*solver, instances[i]);
            solver->BuildTableau();
            solver->SolverStep = 0;
            const auto start = Clock::now();
            const bool solved = solver->RunToEnd();
            pivoting += Clock::now() - start;
            objectives[i] = solved ? solver->Objective : std::nan("");
        }
        oursSimplex.push_back(std::chrono::duration<double>(pivoting).count() / sets);

        // GLPK's problems all made with their start, then only its simplex timed.
        for (int g = 0; g < gsCount; ++g) {
            const TGlpkStart start = static_cast<TGlpkStart>(g);
            for (size_t i = 0; i < instances.size(); ++i)
                problems[i] = MakeGlpkProblem(instances[i], start);
            std::vector<char> optimal(problems.size());
            const auto begin = Clock::now();
            for (size_t i = 0; i < problems.size(); ++i)
                optimal[i] = RunGlpkSimplex(problems[i], start);
            glpkSimplex[g].push_back(Seconds(begin) / sets);
            long iterations = 0;
            for (size_t i = 0; i < problems.size(); ++i) {
                const double theirs = optimal[i] ? glp_get_obj_val(problems[i]) : std::nan("");
                if (!SameOptimum(theirs, objectives[i]))
                    agree = false;
                iterations += glp_get_it_cnt(problems[i]);
                glp_delete_prob(problems[i]);
            }
            result.glpkPivots[g] = double(iterations) / sets;
        }

        // The whole solve, as each side is used.
        auto start = Clock::now();
        for (const Instance &in : instances) {
            SetInstance(*solver, in);
            solver->Solve();
        }
        oursWhole.push_back(Seconds(start) / sets);
        start = Clock::now();
        for (const Instance &in : instances)
            SolveWithGlpk(in, values.data());
        glpkWhole.push_back(Seconds(start) / sets);
    }
    result.oursSimplex = Median(oursSimplex);
    for (int g = 0; g < gsCount; ++g)
        result.glpkSimplex[g] = Median(glpkSimplex[g]);
    result.oursWhole = Median(oursWhole);
    result.glpkWhole = Median(glpkWhole);
    result.agree = agree;
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    // Runs per size (the median is taken); more on a busy machine.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    TParam param = fx::DefaultParam();
    bool ok = true;
    glp_term_out(GLP_OFF); // glp_adv_basis reports on the terminal otherwise

    std::printf("solve to the optimum, median of %d runs over 100 random sets per size (us per solve)\n", runs);
    std::printf("%11s | %-60s | %-25s |\n", "", "simplex alone (built before): GLPK from its standard basis, "
                "from ours, from glp_adv_basis", "whole solve (built, solved)");
    std::printf("%11s | %7s | %7s %6s | %7s %6s | %7s %6s | %7s %7s %6s | %s\n", "fertilizers", "Hortena",
                "std", "ratio", "same", "ratio", "adv", "ratio", "Hortena", "GLPK", "ratio",
                "targets: std, same, adv, whole");
    std::vector<SizeResult> results;
    for (int count : {5, 10, 20, 40, 71}) {
        const SizeResult r = MeasureSize(count, param, runs);
        results.push_back(r);
        const double standardTarget = count <= 20 ? 1.0 : 2.0;
        const double standardRatio = r.oursSimplex / r.glpkSimplex[gsStandard];
        const double sameRatio = r.oursSimplex / r.glpkSimplex[gsSame];
        const double advancedRatio = r.oursSimplex / r.glpkSimplex[gsAdvanced];
        const double wholeRatio = r.oursWhole / r.glpkWhole;
        const bool met = standardRatio <= standardTarget && sameRatio <= 0.75 && advancedRatio <= 1.0
            && wholeRatio <= standardTarget && r.agree;
        ok = ok && met;
        std::printf("%11d | %7.2f | %7.2f %6.2f | %7.2f %6.2f | %7.2f %6.2f | %7.2f %7.2f %6.2f | "
                    "%.0fx, 0.75x, 1x, %.0fx %s%s\n",
                    r.count, 1e6 * r.oursSimplex, 1e6 * r.glpkSimplex[gsStandard], standardRatio,
                    1e6 * r.glpkSimplex[gsSame], sameRatio, 1e6 * r.glpkSimplex[gsAdvanced], advancedRatio,
                    1e6 * r.oursWhole, 1e6 * r.glpkWhole, wholeRatio, standardTarget, standardTarget,
                    met ? "ok" : "MISSED", r.agree ? "" : " (optima differ from GLPK's)");
    }
    std::printf("simplex alone against GLPK from our basis and from glp_adv_basis: today | an earlier run "
                "of the solver before its loops were made faster\n");
    std::printf("%11s | %7s %7s | %7s %7s\n", "fertilizers", "same", "earlier", "adv", "earlier");
    for (const SizeResult &r : results)
        for (const EarlierRun &e : kEarlier)
            if (e.count == r.count)
                std::printf("%11d | %7.2f %7.2f | %7.2f %7.2f\n", r.count, r.oursSimplex / r.glpkSimplex[gsSame],
                            e.sameRatio, r.oursSimplex / r.glpkSimplex[gsAdvanced], e.advancedRatio);
    std::printf("pivots per solve: Hortena | GLPK from its standard basis, from ours, from glp_adv_basis\n");
    for (const SizeResult &r : results)
        std::printf("%11d | %7.1f | %7.1f %7.1f %7.1f\n", r.count, r.oursPivots, r.glpkPivots[gsStandard],
                    r.glpkPivots[gsSame], r.glpkPivots[gsAdvanced]);

    // The whole calculation the calculation window runs when it opens, on the largest sets.
    const int sets = 50;
    std::vector<double> perRun;
    int variants = 0;
    for (int run = 0; run < 5; ++run) {
        double seconds = 0.0;
        for (int s = 0; s < sets; ++s) {
            auto b = std::make_unique<fx::Bench>();
            bool minimum[kElementCount + 1];
            fx::FillRandomFarm(b->calc, minimum, kMaxAutoFerts, 9000u + s);
            const auto start = Clock::now();
            if (!b->solver.Activate())
                ok = false;
            seconds += Seconds(start);
            if (run == 0)
                variants += b->solver.VariantCount;
        }
        perRun.push_back(seconds / sets);
    }
    const double whole = Median(perRun);
    const bool wholeMet = whole <= 0.100;
    ok = ok && wholeMet;
    std::printf("whole calculation, 71 fertilizers: %.3f ms per set (earlier run %.2f ms), %.1f variants "
                "on average (target 100 ms) %s\n",
                1e3 * whole, kEarlierWholeCalculationMs, double(variants) / sets, wholeMet ? "ok" : "MISSED");
    return ok ? 0 : 1;
}
