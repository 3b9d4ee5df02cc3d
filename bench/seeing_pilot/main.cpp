// The recipes, the tries flown in child processes, and the summary.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "bench/seeing_pilot/seeing_pilot.h"

// Flies the chosen recipes many times over and prints how often they passed and how their
// measurements spread. main parses the arguments into s_arguments, points the settings folders at
// a temporary one, then takes recipe by recipe and rate by rate through FlyTries, which forks a
// child per try, and PrintSummary. A child's Try travels back to the parent as raw bytes through a
// pipe. The arguments, g_trace and the environment have to be set before the first fork, since the
// children work on the copies they inherit.
static const int WORKERS = 6;
static const int DEFAULT_TRIES = 20;

// NAME=VALUE arguments after the tries.
static std::vector<std::pair<std::string, double>> s_arguments;
// Searches in the order given, so the first value of a repeated name counts: bank=20 bank=40
// yields 20.
double Argument(const char* name, double fallback)
{
    for (const auto& argument : s_arguments)
        if (argument.first == name)
            return argument.second;
    return fallback;
}

// Each field's own default is the fallback, so an argument left out keeps the value written in
// Plan.
Plan PlanFromArguments(bool trainer)
{
    Plan plan;
    plan.trainer = trainer;
    // The key is a character but the argument a number: '3' goes in as 3, and throttle=4 comes out
    // as '4'.
    plan.throttleKey = '0' + (int)Argument("throttle", plan.throttleKey - '0');
    plan.low = Argument("low", plan.low);
    plan.high = Argument("high", plan.high);
    plan.cue = Argument("cue", plan.cue);
    plan.cutOnCue = Argument("cutoncue", plan.cutOnCue) != 0;
    plan.cutLeg = (int)Argument("cutleg", plan.cutLeg);
    plan.flareOnCue = Argument("flareoncue", plan.flareOnCue) != 0;
    plan.glideTrim = Argument("glidetrim", plan.glideTrim);
    plan.fullPowerTo = Argument("fullpowerto", plan.fullPowerTo);
    plan.downwindZ = Argument("downwind", plan.downwindZ);
    plan.turnOutX = Argument("turnout", plan.turnOutX);
    plan.turnInX = Argument("turnin", plan.turnInX);
    plan.turnBank = Argument("bank", plan.turnBank);
    return plan;
}

// Labels are matched to Try::value by position: label i names value[i]. Their order must follow
// the order in which the recipe fills that array, which has room for eight.
static const char* const CIRCUIT[] = {"altitude at Down", "mph at Down", "ft/min at Down", "lowest altitude",
                                     "highest altitude", "altitude at the cut", "mph at the cut"};

static const char* const LESSON[] = {"altitude at Down", "mph at Down"};
static const char* const HEIGHTS[] = {"lowest altitude", "highest altitude"};
static const char* const RACE[] = {"lowest altitude", "highest altitude", "last leg"};

struct Recipe {
    const char* name;
    std::function<Try()> fly;
    std::vector<const char*> values;
};

// Returns the same vector at each call, so a begin() and an end() from separate calls belong
// together.
static const std::vector<Recipe>& Recipes()
{
    // The lambdas put off reading the arguments until the recipe flies, so the list may be built
    // before they are parsed.
    static const std::vector<Recipe> recipes = {
        {"first-landing", FirstLanding, {}},
        {"relaunch-holding-1", RelaunchHoldingOne, {}},
        {"circuit", [] { return Circuit(PlanFromArguments(false)); }, {CIRCUIT, CIRCUIT + 7}},
        {"trainer-circuit", [] { return Circuit(PlanFromArguments(true)); }, {CIRCUIT, CIRCUIT + 7}},
        {"lesson-1", [] { return StraightAndLevel(LessonFromArguments(1, 0)); }, {}},
        {"lesson-2", [] { return Turns(LessonFromArguments(2, 0)); }, {HEIGHTS, HEIGHTS + 2}},
        {"lesson-3", CircuitLesson, {CIRCUIT, CIRCUIT + 7}},
        {"lesson-4", [] { return FigureOfEight(LessonFromArguments(4, 0)); }, {HEIGHTS, HEIGHTS + 2}},
        {"lesson-5", [] { return SpotLanding(LessonFromArguments(5, 22)); }, {LESSON, LESSON + 2}},
        {"lesson-6", DeadstickLesson, {LESSON, LESSON + 2}},
        {"lesson-7", [] { return RaceLap(LessonFromArguments(7, 0)); }, {RACE, RACE + 3}},
        {"random-keys", [] { return RandomKeys((int)Argument("lesson", 1)); }, {}},
    };
    return recipes;
}

struct Child {
    pid_t pid;
    int pipeEnd;
};

// A process of its own gives the try fresh program globals, and a crash ends that try alone. Try
// must stay free of pointers and std::string, because its bytes are sent as they lie; at 112 bytes
// it fits in the pipe, so a child can finish before the parent reads.
static Child FlyInChild(const std::string& dataFolder, const Recipe& recipe, FrameRate rate, unsigned seed)
{
    int ends[2];
    if (pipe(ends) != 0)
        std::exit(2);
    pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        StartProgram(dataFolder.c_str(), rate, seed);
        Try result = recipe.fly();
        if (g_trace)
            PrintJudgementErrors();
        ssize_t written = write(ends[1], &result, sizeof result);
        // _exit leaves out the exit handlers and the flush of stdio buffers, so text the parent
        // had not yet flushed is not printed a second time.
        _exit(written == (ssize_t)sizeof result ? 0 : 2);
    }
    // With the parent's copy of the write end closed, a child that dies without writing gives end
    // of file; otherwise the read in CollectChild would wait forever.
    close(ends[1]);
    return {pid, ends[0]};
}

static Try CollectChild(const Child& child)
{
    Try result;
    ssize_t got = read(child.pipeEnd, &result, sizeof result);
    close(child.pipeEnd);
    int status = 0;
    // Reaps the child, which would otherwise stay a zombie, and tells how it ended when no whole
    // Try arrived.
    waitpid(child.pid, &status, 0);
    if (got == (ssize_t)sizeof result)
        return result;
    // Its values stay NAN, so a crashed try counts among the verdicts but not in the measurements.
    Try failed;
    char why[48];
    if (WIFSIGNALED(status))
        std::snprintf(why, sizeof why, "the try ended by signal %d", WTERMSIG(status));
    else
        std::snprintf(why, sizeof why, "the try failed, exit status %d", WEXITSTATUS(status));
    SetVerdict(failed, why);
    return failed;
}

// Collects in starting order, so results[i] is try first+i. With 20 tries and 6 workers, tries 0
// to 5 start, and try 6 starts once try 0 is collected, even if try 3 ended sooner.
static std::vector<Try> FlyTries(const std::string& dataFolder, const Recipe& recipe, FrameRate rate, int tries)
{
    std::vector<Try> results(tries);
    std::vector<Child> children(tries);
    int workers = (int)Argument("workers", WORKERS);
    int started = 0, finished = 0;
    while (finished < tries) {
        while (started < tries && started - finished < workers) {
            unsigned number = (unsigned)Argument("first", 0) + started;
            // The seed depends on the rate and the try's number alone: number 7 gets 5007 at SIXTY
            // and 10007 at UNCAPPED, whether flown among twenty or alone with first=7.
            children[started] = FlyInChild(dataFolder, recipe, rate, 5000u * (rate + 1) + number);
            started++;
        }
        results[finished] = CollectChild(children[finished]);
        finished++;
    }
    return results;
}

// A landing recipe's try passes with a nice landing, a lesson's with its PASSED.
static bool Passed(const Try& result)
{
    return std::strcmp(result.verdict, "Nice landing!") == 0 || std::strncmp(result.verdict, "PASSED", 6) == 0;
}

static void PrintSummary(const Recipe& recipe, FrameRate rate, const std::vector<Try>& results)
{
    std::printf("%s, %s:", recipe.name, rate == SIXTY ? "60 frames a second" : "uncapped");
    // Distinct verdicts in the order they first appear.
    std::vector<std::string> verdicts;
    for (const Try& result : results)
        if (std::find(verdicts.begin(), verdicts.end(), result.verdict) == verdicts.end())
            verdicts.push_back(result.verdict);
    for (size_t i = 0; i < verdicts.size(); i++) {
        long count = std::count_if(results.begin(), results.end(),
                                   [&](const Try& result) { return verdicts[i] == result.verdict; });
        std::printf("%s %ld of %zu \"%s\"", i ? "," : "", count, results.size(), verdicts[i].c_str());
    }
    std::printf("\n");
    std::string failed;
    for (size_t i = 0; i < results.size(); i++)
        if (!Passed(results[i]))
            failed += (failed.empty() ? " " : ", ") + std::to_string((int)Argument("first", 0) + (int)i);
    if (!failed.empty())
        std::printf("    not passed: tries%s (first=N TRIES=1 flies one again)\n", failed.c_str());
    for (size_t v = 0; v < recipe.values.size(); v++) {
        std::vector<double> seen;
        for (const Try& result : results)
            if (!std::isnan(result.value[v]))
                seen.push_back(result.value[v]);
        // No try recorded this value, and front() and back() need at least one.
        if (seen.empty())
            continue;
        // Sorting puts the extremes at the ends and the median at size / 2, the upper of the two
        // middle values when the count is even: the third of four.
        std::sort(seen.begin(), seen.end());
        std::printf("    %s: %.1f to %.1f, median %.1f (%zu tries)\n", recipe.values[v], seen.front(), seen.back(),
                    seen[seen.size() / 2], seen.size());
    }
    std::fflush(stdout);
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER [RECIPE [TRIES [NAME=VALUE...]]]\nrecipes:", argv[0]);
        for (const Recipe& recipe : Recipes())
            std::fprintf(stderr, " %s", recipe.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    std::string dataFolder = argv[1];
    if (dataFolder[0] != '/')
        dataFolder = std::string(getcwd(nullptr, 0)) + "/" + dataFolder;
    const char* only = argc > 2 ? argv[2] : nullptr;
    int tries = argc > 3 ? std::atoi(argv[3]) : DEFAULT_TRIES;
    for (int i = 4; i < argc; i++) {
        const char* equals = std::strchr(argv[i], '=');
        if (!equals) {
            std::fprintf(stderr, "not NAME=VALUE: %s\n", argv[i]);
            return 2;
        }
        s_arguments.push_back({std::string(argv[i], (size_t)(equals - argv[i])), std::atof(equals + 1)});
    }
    // Checked before the temporary folder is made, so a mistyped name leaves nothing behind;
    // without it the loop would skip all recipes and exit with 0.
    if (only && std::none_of(Recipes().begin(), Recipes().end(),
                             [only](const Recipe& recipe) { return std::strcmp(only, recipe.name) == 0; })) {
        std::fprintf(stderr, "no recipe \"%s\"\n", only);
        return 2;
    }
    int required = (int)Argument("require", 0);
    g_trace = std::getenv("ZEPHYR_PILOT_TRACE") != nullptr;
    // A newcomer's program: no preferences of this computer's user, every aid
    // off, and its recordings, bests and lessons kept apart from the user's.
    char config[] = "/tmp/zephyr-pilot.XXXXXX";
    // mkdtemp writes the name it chose over the X's, so config must be a writable array.
    if (!mkdtemp(config)) {
        std::perror("mkdtemp");
        return 2;
    }
    setenv("XDG_CONFIG_HOME", config, 1);
    setenv("XDG_STATE_HOME", config, 1);
    bool failed = false;
    for (const Recipe& recipe : Recipes()) {
        if (only && std::strcmp(only, recipe.name) != 0)
            continue;
        for (FrameRate rate : {SIXTY, UNCAPPED}) {
            // The fallback is the rate itself, so without a rate argument both pass; rate=0 leaves
            // SIXTY alone.
            if (Argument("rate", rate) != rate)
                continue;
            std::vector<Try> results = FlyTries(dataFolder, recipe, rate, tries);
            PrintSummary(recipe, rate, results);
            // Each recipe is held to the requirement separately at each rate; one shortfall makes
            // the exit status 1, but the rest still fly.
            long passed = std::count_if(results.begin(), results.end(), Passed);
            if (passed < required) {
                std::printf("FAIL: %ld passed, fewer than the %d required\n", passed, required);
                failed = true;
            }
        }
    }
    // FlyTries has waited for its children by now, so none is still using the folder.
    std::filesystem::remove_all(config);
    return failed ? 1 : 0;
}
