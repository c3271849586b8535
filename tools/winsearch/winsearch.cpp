// oskamir-winsearch: searches, per level, launch vectors that win it within four shots,
// by playing the real level scene through the in-process runner, and writes one winning
// shot script per level for the regression tests to replay.
//
//   oskamir-winsearch [--levels 1-16] [--jobs N] [--beam B] [--write DIR]
//
// Each level runs in a child process of its own (the engine is one per process).

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "level/bestscores.h"
#include "level/bodypresets.h"
#include "levels/levels.h"
#include "app/headless/runner.h"

namespace {

using nlohmann::json;
using osk::level::LevelDefinition;
using osk::level::PlacedObject;

constexpr double kLaunchX = 150, kLaunchY = 195;
constexpr int kPollMs = 100;
constexpr int kSettleMs = 2000;
constexpr int kShotLimitMs = 30000;

FILE* progress = stderr;

// A release point: the projectile is pushed from it towards the launch point.
struct Shot {
    int rx = 0, ry = 0;
    auto operator<=>(const Shot&) const = default;
};

Shot shotFor(double degrees, double pull) {
    const double a = degrees * std::numbers::pi / 180;
    return {static_cast<int>(std::lround(kLaunchX - pull * std::cos(a))),
            static_cast<int>(std::lround(kLaunchY + pull * std::sin(a)))};
}

double pullOf(const Shot& s) { return std::hypot(kLaunchX - s.rx, kLaunchY - s.ry); }
double degreesOf(const Shot& s) {
    return std::atan2(s.ry - kLaunchY, kLaunchX - s.rx) * 180 / std::numbers::pi;
}

struct Outcome {
    std::vector<Shot> shots;
    int settleBroken = 0;
    int settleScore = 0;
    int monstersLeft = 0;
    int score = 0;
    double monsterDisplacement = 0;  // how far the monsters left have moved since they settled
    double structureDisturbance = 0; // how far the other placed objects have moved
    int shotsTaken = 0;
    std::optional<std::string> result;  // "yes" or "no" once the level has ended
    bool stuck = false;                 // a shot that did not end within the limit
    std::string script;                 // every command run, in order

    bool won() const { return result && *result == "yes"; }
    // Better: won (and then a higher score); else fewer monsters left, then monsters
    // moved further (knocked off their perch, they are exposed), then a higher score.
    bool betterThan(const Outcome& o) const {
        if (won() != o.won()) return won();
        if (won()) return score > o.score;
        if (monstersLeft != o.monstersLeft) return monstersLeft < o.monstersLeft;
        if (std::abs(monsterDisplacement - o.monsterDisplacement) > 1)
            return monsterDisplacement > o.monsterDisplacement;
        return score > o.score;
    }
};

// One visit of a level through the runner, recording every command it runs.
class Visit {
public:
    explicit Visit(int level) : runner_(options(level)) {}

    void run(const std::string& line) {
        runner_.run(line);
        script_ += line + "\n";
    }
    void wait(int ms) { run("wait " + std::to_string(ms)); }
    json state() const { return runner_.state(); }
    json tree() const { return runner_.tree(); }
    const std::string& script() const { return script_; }
    bool hasErrors() const { return !runner_.errors().empty(); }

private:
    static osk::headless::RunnerOptions options(int level) {
        osk::headless::RunnerOptions o;
        o.scene = "level" + std::to_string(level);
        return o;
    }
    osk::headless::Runner runner_;
    std::string script_;
};

bool ended(const json& s) { return !s["result"].is_null(); }
bool readyToAim(const json& s) {
    return s["gameActive"].get<bool>() && !s["projectile"]["inAir"].get<bool>() && !ended(s);
}
void tap(Visit& v) {
    v.run("touch began 300 100");
    v.run("touch ended 300 100");
}

bool waitUntil(Visit& v, auto done, int limitMs) {
    for (int t = 0; t < limitMs; t += kPollMs) {
        if (done(v.state())) return true;
        v.wait(kPollMs);
    }
    return done(v.state());
}

// The placed objects other than monsters, in drawing order (none of them is ever removed).
std::vector<std::array<double, 2>> structurePositions(const json& tree) {
    std::vector<std::array<double, 2>> positions;
    auto walk = [&](auto& self, const json& node) -> void {
        const std::string name = node.value("myName", "");
        if (name == "wood" || name == "stone" || name == "tomb" || name == "vorbin")
            positions.push_back({node["x"].get<double>(), node["y"].get<double>()});
        if (node.contains("children"))
            for (const json& child : node["children"]) self(self, child);
    };
    walk(walk, tree);
    return positions;
}

Outcome play(int level, const std::vector<Shot>& shots) {
    const LevelDefinition& d = osk::levels::definition(level);
    osk::level::clearPerLevelBestScores();
    Visit v(level);
    Outcome out;
    out.shots = shots;

    v.wait(kSettleMs);
    json s = v.state();
    out.settleBroken = d.monsterCount - s["monstersLeft"].get<int>();
    out.settleScore = s["score"].get<int>();
    if (!waitUntil(v, readyToAim, 10000)) out.stuck = true;
    const json settled = v.state()["monsters"];
    const std::vector<std::array<double, 2>> settledStructure = structurePositions(v.tree());

    // With no monster left, any touch that begins ends the level at once, so every shot
    // not yet used counts for the win bonus: tap as soon as the last monster is gone.
    auto endOnceWon = [&](const json& st) {
        if (!ended(st) && st["monstersLeft"].get<int>() == 0 && st["gameActive"].get<bool>()) tap(v);
    };
    for (const Shot& shot : shots) {
        endOnceWon(v.state());
        if (out.stuck || ended(v.state())) break;
        const int shotsBefore = v.state()["shotsLeft"].get<int>();
        v.run("touch began " + std::to_string(static_cast<int>(kLaunchX)) + " " +
              std::to_string(static_cast<int>(kLaunchY)));
        v.run("touch moved " + std::to_string(shot.rx) + " " + std::to_string(shot.ry));
        v.run("touch ended " + std::to_string(shot.rx) + " " + std::to_string(shot.ry));
        ++out.shotsTaken;
        // The shot is over once the level has ended or the next projectile can be aimed;
        // a tap ends each wait for one.
        const bool over = waitUntil(
            v,
            [&](const json& st) {
                if (ended(st)) return true;
                if (st["monstersLeft"].get<int>() == 0 || st["awaitingTap"].get<bool>()) {
                    tap(v);
                    return false;
                }
                return st["shotsLeft"].get<int>() < shotsBefore && readyToAim(st);
            },
            kShotLimitMs);
        if (!over) out.stuck = true;
    }
    endOnceWon(v.state());
    s = v.state();
    out.monstersLeft = s["monstersLeft"].get<int>();
    out.score = s["score"].get<int>();
    for (const json& m : s["monsters"]) {
        double nearest = 1e9;
        for (const json& start : settled)
            nearest = std::min(nearest, std::hypot(m["x"].get<double>() - start["x"].get<double>(),
                                                   m["y"].get<double>() - start["y"].get<double>()));
        out.monsterDisplacement += nearest;
    }
    const auto structure = structurePositions(v.tree());
    for (std::size_t i = 0; i < structure.size() && i < settledStructure.size(); ++i)
        out.structureDisturbance += std::hypot(structure[i][0] - settledStructure[i][0],
                                               structure[i][1] - settledStructure[i][1]);
    if (ended(s)) out.result = s["result"].get<std::string>();
    out.script = v.script();
    if (v.hasErrors()) out.stuck = true;
    return out;
}

// Replays a script and gives the state it ends in.
json replay(int level, const std::string& script) {
    osk::level::clearPerLevelBestScores();
    osk::headless::RunnerOptions o;
    o.scene = "level" + std::to_string(level);
    osk::headless::Runner runner(o);
    runner.run(script);
    return runner.state();
}

std::vector<Shot> coarseGrid() {
    std::vector<Shot> shots;
    for (int degrees = -10; degrees <= 80; degrees += 5)
        for (int pull = 40; pull <= 190; pull += 10) shots.push_back(shotFor(degrees, pull));
    return shots;
}

std::vector<Shot> around(const Shot& centre) {
    std::vector<Shot> shots;
    const double a = degreesOf(centre), p = pullOf(centre);
    for (double da : {-5.0, -2.5, 0.0, 2.5, 5.0})
        for (double dp : {-10.0, -5.0, 0.0, 5.0, 10.0})
            if (da != 0 || dp != 0) shots.push_back(shotFor(a + da, p + dp));
    return shots;
}

bool onScreen(const Shot& s) { return s.rx >= 0 && s.rx <= 480 && s.ry >= 0 && s.ry <= 320; }

// The monsters whose body starts more than 1 unit deep inside another placed body.
std::vector<int> monstersStartingInside(const LevelDefinition& d) {
    struct Box { double left, top, right, bottom; };
    auto box = [](const PlacedObject& o) {
        double l = -o.imageWidth / 2.0, t = -o.imageHeight / 2.0, r = -l, b = -t;
        if (o.shape) {
            const auto& v = *o.shape;
            l = t = 1e9;
            r = b = -1e9;
            for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
                l = std::min(l, v[i]), r = std::max(r, v[i]);
                t = std::min(t, v[i + 1]), b = std::max(b, v[i + 1]);
            }
        }
        return Box{o.x + l, o.y + t, o.x + r, o.y + b};
    };
    std::vector<int> inside;
    for (std::size_t i = 0; i < d.objects.size(); ++i) {
        if (d.objects[i].myName != "monster") continue;
        const Box a = box(d.objects[i]);
        for (std::size_t j = 0; j < d.objects.size(); ++j) {
            if (i == j) continue;
            const Box b = box(d.objects[j]);
            const double w = std::min(a.right, b.right) - std::max(a.left, b.left);
            const double h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
            if (w > 1 && h > 1) {
                inside.push_back(static_cast<int>(i + 1));
                break;
            }
        }
    }
    return inside;
}

std::string describe(const std::vector<Shot>& shots) {
    std::ostringstream text;
    for (const Shot& s : shots)
        text << (&s == &shots.front() ? "" : " ") << "(" << s.rx << "," << s.ry << ": "
             << std::lround(pullOf(s)) << " at " << std::lround(degreesOf(s)) << "deg)";
    return text.str();
}

// Waits merged into one line where the merged script plays the same visit.
std::string compact(int level, const Outcome& best) {
    std::ostringstream merged;
    long pending = 0;
    std::istringstream in(best.script);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("wait ", 0) == 0) {
            pending += std::stol(line.substr(5));
            continue;
        }
        if (pending) merged << "wait " << pending << "\n", pending = 0;
        merged << line << "\n";
    }
    if (pending) merged << "wait " << pending << "\n";
    const json s = replay(level, merged.str());
    const bool same = !s["result"].is_null() && s["result"] == "yes" && s["score"] == best.score;
    return same ? merged.str() : best.script;
}

// The outcomes to build on: half the beam by the monsters' own motion, the rest by how much
// of the structure moved, so that shots that only open a cage are kept too.
std::vector<Outcome> selectBeam(std::vector<Outcome> pool, int beam) {
    std::erase_if(pool, [](const Outcome& o) { return o.result.has_value(); });  // over: nothing to extend
    std::sort(pool.begin(), pool.end(), [](const Outcome& a, const Outcome& b) { return a.betterThan(b); });
    std::vector<Outcome> chosen;
    std::set<std::vector<Shot>> taken;
    const std::size_t byMonsters = static_cast<std::size_t>((beam + 1) / 2);
    for (const Outcome& o : pool) {
        if (chosen.size() >= byMonsters) break;
        if (taken.insert(o.shots).second) chosen.push_back(o);
    }
    std::stable_sort(pool.begin(), pool.end(), [](const Outcome& a, const Outcome& b) {
        if (a.monstersLeft != b.monstersLeft) return a.monstersLeft < b.monstersLeft;
        return a.structureDisturbance > b.structureDisturbance;
    });
    for (const Outcome& o : pool) {
        if (chosen.size() >= static_cast<std::size_t>(beam)) break;
        if (taken.insert(o.shots).second) chosen.push_back(o);
    }
    return chosen;
}

json searchLevel(int level, int beam, const std::filesystem::path& writeDir) {
    const LevelDefinition& d = osk::levels::definition(level);
    json report{{"level", level}, {"monsterCount", d.monsterCount},
                {"passThreshold", d.passThreshold}, {"runs", 0}};
    std::optional<Outcome> bestWin, bestAny;
    int runs = 0;

    auto consider = [&](const Outcome& o) {
        ++runs;
        if (!bestAny || o.betterThan(*bestAny)) bestAny = o;
        if (o.won() && (!bestWin || o.score > bestWin->score)) bestWin = o;
    };

    const Outcome settle = play(level, {});
    report["settleBroken"] = settle.settleBroken;
    report["settleScore"] = settle.settleScore;
    report["monstersStartingInside"] = monstersStartingInside(d);

    std::vector<Outcome> frontier{settle};
    for (int depth = 1; depth <= 4 && !frontier.empty(); ++depth) {
        std::vector<Outcome> next;
        for (const Outcome& prefix : frontier) {
            std::vector<Outcome> tried;
            std::set<Shot> seen;
            auto attempt = [&](const Shot& shot) {
                if (!onScreen(shot) || !seen.insert(shot).second) return;
                std::vector<Shot> shots = prefix.shots;
                shots.push_back(shot);
                Outcome o = play(level, shots);
                consider(o);
                if (!o.stuck) tried.push_back(std::move(o));
            };
            for (const Shot& shot : coarseGrid()) attempt(shot);
            std::sort(tried.begin(), tried.end(),
                      [](const Outcome& a, const Outcome& b) { return a.betterThan(b); });
            std::vector<Shot> refineAround;
            for (std::size_t i = 0; i < tried.size() && i < 5; ++i) refineAround.push_back(tried[i].shots.back());
            for (const Outcome& o : selectBeam(tried, 4)) refineAround.push_back(o.shots.back());
            for (const Shot& c : refineAround)
                for (const Shot& shot : around(c)) attempt(shot);
            std::sort(tried.begin(), tried.end(),
                      [](const Outcome& a, const Outcome& b) { return a.betterThan(b); });
            for (Outcome& o : selectBeam(std::move(tried), beam)) next.push_back(std::move(o));
        }
        std::fprintf(progress, "level %d: depth %d done, %d runs%s\n", level, depth, runs,
                     bestWin ? (", won with " + std::to_string(bestWin->score)).c_str() : "");
        std::fflush(progress);
        // A win with more shots left scores more: stop at the first depth that wins and
        // passes; go one deeper only while the best win is short of the threshold.
        if (bestWin && bestWin->score >= d.passThreshold) break;
        frontier = selectBeam(std::move(next), beam);
    }

    report["runs"] = runs;
    const Outcome& best = bestWin ? *bestWin : *bestAny;
    report["won"] = bestWin.has_value();
    report["bestScore"] = best.score;
    report["monstersLeft"] = best.monstersLeft;
    report["shots"] = describe(best.shots);
    report["shotsTaken"] = best.shotsTaken;
    report["passReachable"] = best.score >= d.passThreshold;
    if (bestWin && !writeDir.empty()) {
        std::filesystem::create_directories(writeDir);
        char name[32];
        std::snprintf(name, sizeof name, "level%02d.txt", level);
        std::ofstream file(writeDir / name);
        file << "# Level " << level << " won with " << best.shotsTaken << " shot(s), score " << best.score
             << ": " << describe(best.shots) << "\n"
             << compact(level, best);
        report["script"] = (writeDir / name).string();
    }
    return report;
}

std::vector<int> parseLevels(const std::string& text) {
    std::vector<int> levels;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        const auto dash = part.find('-');
        const int from = std::stoi(part.substr(0, dash));
        const int to = dash == std::string::npos ? from : std::stoi(part.substr(dash + 1));
        for (int n = from; n <= to; ++n)
            if (n >= 1 && n <= osk::level::kLevelCount) levels.push_back(n);
    }
    return levels;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> levels = parseLevels("1-16");
    int jobs = 8, beam = 4;
    std::filesystem::path writeDir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--levels" && hasValue) levels = parseLevels(argv[++i]);
        else if (arg == "--jobs" && hasValue) jobs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--beam" && hasValue) beam = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--write" && hasValue) writeDir = argv[++i];
        else {
            std::cerr << "usage: oskamir-winsearch [--levels 1-16] [--jobs N] [--beam B] [--write DIR]\n";
            return 2;
        }
    }

    // Each level in a child process; each child writes its report as one JSON line.
    const auto reportDir = std::filesystem::temp_directory_path() /
                           ("oskamir-winsearch-" + std::to_string(::getpid()));
    std::filesystem::create_directories(reportDir);
    std::size_t nextLevel = 0;
    int running = 0;
    while (nextLevel < levels.size() || running > 0) {
        if (nextLevel < levels.size() && running < jobs) {
            const int level = levels[nextLevel++];
            const pid_t pid = fork();
            if (pid == 0) {
                // The game's own warnings, the same for every visit, would bury the progress.
                progress = fdopen(dup(STDERR_FILENO), "w");
                if (FILE* null = std::fopen("/dev/null", "w")) dup2(fileno(null), STDERR_FILENO);
                const json report = searchLevel(level, beam, writeDir);
                std::ofstream(reportDir / (std::to_string(level) + ".json")) << report.dump() << "\n";
                std::_Exit(0);
            }
            if (pid > 0) ++running;
            continue;
        }
        int status = 0;
        if (::wait(&status) > 0) --running;
    }

    std::cout << "level  settle-broken  starting-inside  won  shots  monsters-left  best-score  threshold  reachable\n";
    int failures = 0;
    for (int level : levels) {
        std::ifstream file(reportDir / (std::to_string(level) + ".json"));
        json r;
        if (!(file >> r)) {
            std::cout << std::setw(5) << level << "  (the search did not finish)\n";
            ++failures;
            continue;
        }
        std::cout << std::setw(5) << level << std::setw(15) << r["settleBroken"].get<int>() << std::setw(17)
                  << r["monstersStartingInside"].dump() << std::setw(5) << (r["won"].get<bool>() ? "yes" : "no")
                  << std::setw(7) << r["shotsTaken"].get<int>() << std::setw(15) << r["monstersLeft"].get<int>()
                  << std::setw(12) << r["bestScore"].get<int>() << std::setw(11) << r["passThreshold"].get<int>()
                  << std::setw(11) << (r["passReachable"].get<bool>() ? "yes" : "no") << "   "
                  << r["shots"].get<std::string>() << "  (" << r["runs"].get<int>() << " runs)\n";
        if (!r["won"].get<bool>()) ++failures;
    }
    std::filesystem::remove_all(reportDir);
    return failures == 0 ? 0 : 1;
}
