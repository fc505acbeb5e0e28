// The seeded random-use test of the whole desktop against varnel-logger-sim: a few seeds of a few
// hundred steps each, one test per seed. VARNEL_RANDOM_SEEDS ("1,2,3" or "1-20", read when the
// tests are listed) and VARNEL_RANDOM_STEPS choose others, and scripts/random-use.sh runs long
// ones. A failure prints its seed and every step, and the same seed makes the same choices again.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <cstdio>
#include <string>

#include "RandomUse.h"
#include "support/BuildPaths.h"

namespace {

std::vector<std::uint64_t> Seeds() {
    const QString text = qEnvironmentVariable("VARNEL_RANDOM_SEEDS", QStringLiteral("1,2,3"));
    std::vector<std::uint64_t> seeds;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
        if (part.contains(u'-')) {
            const std::uint64_t from = part.section(u'-', 0, 0).toULongLong();
            const std::uint64_t to = part.section(u'-', 1, 1).toULongLong();
            for (std::uint64_t s = from; s <= to; ++s) {
                seeds.push_back(s);
            }
        } else {
            seeds.push_back(part.toULongLong());
        }
    }
    return seeds;
}

// The figures of every seed run in this process, printed once at its end.
struct Totals {
    int steps = 0;
    double seconds = 0;
};
Totals totals;

class PrintTotals : public testing::Environment {
  public:
    void TearDown() override {
        std::printf("all seeds: %d steps in %.1f s (%.1f steps/s)\n", totals.steps, totals.seconds,
                    totals.seconds > 0 ? totals.steps / totals.seconds : 0.0);
    }
};
[[maybe_unused]] const testing::Environment* const print_totals =
    testing::AddGlobalTestEnvironment(new PrintTotals);

// One test per seed, so that CTest runs the seeds beside each other and beside the other tests.
class RandomUse : public testing::TestWithParam<std::uint64_t> {};

TEST_P(RandomUse, NothingIsLostWhateverTheUserDoes) {
    const int steps = qEnvironmentVariableIntValue("VARNEL_RANDOM_STEPS") > 0
                          ? qEnvironmentVariableIntValue("VARNEL_RANDOM_STEPS")
                          : 300;
    RandomUseOptions options;
    options.seed = GetParam();
    options.steps = steps;
    options.simulator = LoggerSimPath();
    options.verbose = qEnvironmentVariableIsSet("VARNEL_RANDOM_VERBOSE");
    const RandomUseResult result = RunRandomUse(options);
    totals.steps += result.steps_done;
    totals.seconds += result.seconds;
    std::fflush(stderr);
    std::printf("seed %llu: %d steps in %.1f s (%.1f steps/s); %s\n",
                static_cast<unsigned long long>(options.seed), result.steps_done, result.seconds,
                result.seconds > 0 ? result.steps_done / result.seconds : 0.0,
                qPrintable(result.tallies.join(QStringLiteral(", "))));
    std::fflush(stdout);
    if (!result.ok) {
        ADD_FAILURE() << "seed " << options.seed << ": " << result.failure.toStdString()
                      << "\nreplay: VARNEL_RANDOM_SEEDS=" << options.seed
                      << " VARNEL_RANDOM_STEPS=" << steps << "\nsteps:\n"
                      << result.steps.join(u'\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Seed, RandomUse, testing::ValuesIn(Seeds()),
                         [](const testing::TestParamInfo<std::uint64_t>& seed) {
                             return std::to_string(seed.param);
                         });

}  // namespace
