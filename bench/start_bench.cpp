// What a start of the runner costs: the whole process to its first line and to its
// exit on an empty script (both include the loader mapping every shared library, which
// a start inside this process never sees), the whole process to its answer at the first
// level, whose texts open the text libraries, the start inside the process, and the
// font library's first match, which the first text pays once.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "app/headless/runner.h"
#include "platform/render/fonts.h"

extern char** environ;

namespace osk {
namespace {

struct Child {
    pid_t pid = -1;
    int input = -1;   // the runner's standard input
    int output = -1;  // its standard output
};

// The runner with its input and output on pipes and its errors thrown away; it starts
// at `scene` when one is given.
Child spawnRunner(const char* scene = nullptr) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char program[] = OSKAMIR_HEADLESS;
    char option[] = "--scene";
    std::string sceneName = scene ? scene : "";
    char* argv[] = {program, scene ? option : nullptr, sceneName.data(), nullptr};
    Child child;
    if (posix_spawn(&child.pid, program, &actions, nullptr, argv, environ) != 0) child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    child.input = in[1];
    child.output = out[0];
    return child;
}

// Reads one line; false at the end of the output.
bool readLine(int fd, std::string* line = nullptr) {
    if (line) line->clear();
    char c = 0;
    while (read(fd, &c, 1) == 1) {
        if (c == '\n') return true;
        if (line) *line += c;
    }
    return false;
}

// Ends the script and waits for the runner; true when it exited cleanly.
bool finish(Child& child) {
    close(child.input);
    char buffer[4096];
    while (read(child.output, buffer, sizeof buffer) > 0) {
    }
    close(child.output);
    int status = 0;
    return waitpid(child.pid, &status, 0) == child.pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// From the spawn to the runner's first line, or with a command to the line that starts
// with `answer`: the runner reads its commands only once its first scene is made.
void timeToLine(benchmark::State& state, const char* scene, const std::string& command = "",
                const std::string& answer = "") {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Child child = spawnRunner(scene);
        bool answered = child.pid >= 0 &&
                        (command.empty() || write(child.input, command.data(), command.size()) ==
                                                static_cast<ssize_t>(command.size()));
        for (std::string line; answered;) {
            answered = readLine(child.output, &line);
            if (line.rfind(answer, 0) == 0) break;
        }
        if (!answered) {
            state.SkipWithError("the runner did not start");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!finish(child)) {
            state.SkipWithError("the runner failed");
            break;
        }
    }
}

void BM_RunnerProcessToFirstLine(benchmark::State& state) { timeToLine(state, nullptr); }
BENCHMARK(BM_RunnerProcessToFirstLine)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first level measures its HUD's texts as it is made, before the first command:
// the start, the text libraries opened and the first match.
void BM_RunnerProcessToFirstLevelState(benchmark::State& state) { timeToLine(state, "level1", "state\n", "state "); }
BENCHMARK(BM_RunnerProcessToFirstLevelState)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RunnerProcessEmptyScript(benchmark::State& state) {
    for (auto _ : state) {
        Child child = spawnRunner();
        if (child.pid < 0 || !finish(child)) {
            state.SkipWithError("the runner failed");
            break;
        }
    }
}
BENCHMARK(BM_RunnerProcessEmptyScript)->UseRealTime()->Unit(benchmark::kMillisecond);

// The runner's own start once its libraries are mapped: engine, scenes, the first scene.
void BM_RunnerStartInProcess(benchmark::State& state) {
    for (auto _ : state) {
        headless::Runner runner(headless::RunnerOptions{});
        benchmark::DoNotOptimize(runner.lines().size());
    }
}
BENCHMARK(BM_RunnerStartInProcess)->Unit(benchmark::kMillisecond);

// fontconfig reads its whole configuration before the first match.
void BM_FontLibraryFirstMatch(benchmark::State& state) {
    for (auto _ : state) {
        FontLibrary fonts;
        benchmark::DoNotOptimize(fonts.fileFor("Helvetica").size());
    }
}
BENCHMARK(BM_FontLibraryFirstMatch)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace osk
