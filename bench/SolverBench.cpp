// Solver benchmark, beside GLPK solving the same goal programmes in the same process.
//
// Random farm sets of 5, 10, 20, 40 and 71 automatic fertilizers (71 is the most the tableau
// holds). Our side is TSolver::Solve as the calculation window runs it: the tableau built from the
// fertilizer texts, then pivoted to the optimum. GLPK's side is a problem made from the same
// coefficients (already numbers), solved by its primal simplex and read back. Each side's time per
// solve is the median of several runs; targets: at most GLPK's time at 5, 10 and 20 fertilizers,
// at most twice it at 40 and 71. Then the whole calculation on the largest sets (solve,
// priorities, every variant replayed, tanks), which must stay under 100 ms so that the calculation
// window answers at once. Exits 1 when a target is missed or the two solvers disagree.

#include <glpk.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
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

// GLPK's optimum of one instance, from making the problem to reading every value back.
double SolveWithGlpk(const Instance &in, double *values)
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
    glp_smcp parm;
    glp_init_smcp(&parm);
    parm.msg_lev = GLP_MSG_OFF;
    double objective = std::nan("");
    if (glp_simplex(lp, &parm) == 0 && glp_get_status(lp) == GLP_OPT) {
        objective = glp_get_obj_val(lp);
        for (int j = 1; j <= in.columns; ++j)
            values[j] = glp_get_col_prim(lp, j);
    }
    glp_delete_prob(lp);
    return objective;
}

struct SizeResult {
    int count;
    double ours;  // seconds per solve
    double glpk;
    double target; // allowed ratio
    bool agree;
};

SizeResult MeasureSize(int count, const TParam &param)
{
    const int sets = 100;
    const int runs = 9;
    std::vector<Instance> instances;
    for (int s = 0; s < sets; ++s)
        instances.push_back(MakeInstance(count, 5000u + 100u * count + s));
    auto solver = std::make_unique<TSolver>(nullptr, &param);
    std::vector<double> values(TSolver::kTableauColumns + 1);

    // The optima must agree, or the two are not solving the same programmes.
    bool agree = true;
    for (const Instance &in : instances) {
        solver->CalcData = in.calc.get();
        for (int e = 1; e <= kElementCount; ++e)
            solver->Tolerance[e] = in.tolerance[e];
        const bool solved = solver->Solve();
        const double theirs = SolveWithGlpk(in, values.data());
        if (!solved || !(std::fabs(theirs - solver->Objective) <= 1e-6 * (1.0 + std::fabs(theirs))))
            agree = false;
    }

    std::vector<double> ours;
    std::vector<double> glpk;
    for (int run = 0; run < runs; ++run) {
        auto start = Clock::now();
        for (const Instance &in : instances) {
            solver->CalcData = in.calc.get();
            for (int e = 1; e <= kElementCount; ++e)
                solver->Tolerance[e] = in.tolerance[e];
            solver->Solve();
        }
        ours.push_back(Seconds(start) / sets);
        start = Clock::now();
        for (const Instance &in : instances)
            SolveWithGlpk(in, values.data());
        glpk.push_back(Seconds(start) / sets);
    }
    return {count, Median(ours), Median(glpk), count <= 20 ? 1.0 : 2.0, agree};
}

} // namespace

int main()
{
    TParam param = fx::DefaultParam();
    bool ok = true;

    std::printf("solve to the optimum, median of 9 runs over 100 random sets per size\n");
    std::printf("%13s %12s %12s %7s %7s\n", "fertilizers", "Hortena us", "GLPK us", "ratio", "target");
    for (int count : {5, 10, 20, 40, 71}) {
        const SizeResult r = MeasureSize(count, param);
        const double ratio = r.ours / r.glpk;
        const bool met = ratio <= r.target && r.agree;
        ok = ok && met;
        std::printf("%13d %12.2f %12.2f %7.2f %6.0fx %s%s\n", r.count, 1e6 * r.ours, 1e6 * r.glpk, ratio,
                    r.target, met ? "ok" : "MISSED", r.agree ? "" : " (optima differ from GLPK's)");
    }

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
    std::printf("whole calculation, 71 fertilizers: %.3f ms per set, %.1f variants on average "
                "(target 100 ms) %s\n",
                1e3 * whole, double(variants) / sets, wholeMet ? "ok" : "MISSED");
    return ok ? 0 : 1;
}
