// The console report with a closing summary: the real-time factors the goals name, each set
// against its goal.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace velmora::bench {

class GoalReport : public benchmark::ConsoleReporter {
public:
    explicit GoalReport(OutputOptions options) : ConsoleReporter(options) {}
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    // The real-time factor of a benchmark: the median over repetitions, else its one run.
    bool realtime(const std::string& name, double& value) const;

    std::map<std::string, double> single_, median_;
};

}  // namespace velmora::bench
