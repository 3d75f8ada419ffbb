// The repair engine: removes the problems of the last scan from the registry, one pass
// per category, recording each key or value in the snapshot file before it goes, and
// deleting only the key or value the scan saw.
//
// A part of the registry engine (scan/RegistryLib.h): it deletes through the registry
// access, records through the snapshot and takes the scanners' problem list, which it
// reads and leaves as it was.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "registry/RegistryAccess.h"
#include "registry/RegistrySnapshot.h"
#include "scan/RegistryScanners.h"
#include "scan/ScanTypes.h"

namespace brindle {

class RepairEngine {
public:
    // progress is told of every key or value the repair takes (unset: nobody is).
    RepairEngine(RegistryAccess& access, RegistrySnapshot& snapshot, const ProblemList& problems,
                 ScanProgressCallback progress);
    ~RepairEngine();
    RepairEngine(const RepairEngine&) = delete;
    RepairEngine& operator=(const RepairEngine&) = delete;

    // Removes every problem of the list whose key path is not empty, each by the pass of
    // its own category, appending what it deletes to the snapshot file first; writes each
    // pass's count into the summary rows titled like its category. The snapshot file is
    // deleted at the end.
    void FixProblems(std::vector<ScanSummary>& summaries, const std::string& snapshotFileName);
    // A problem the last repair left in place because the registry could not be asked
    // for exactly the key or value the scan saw (see registry/RegistryAddress.h).
    struct UnrepairedProblem {
        std::size_t index;  // in problems()
        std::string reason;
    };
    const std::vector<UnrepairedProblem>& unrepaired() const { return m_unrepaired; }
    void FixClsid(std::vector<ScanSummary>& summaries);
    void FixHelpFiles(std::vector<ScanSummary>& summaries);
    void FixFonts(std::vector<ScanSummary>& summaries);
    void FixSharedTools(std::vector<ScanSummary>& summaries);
    void FixSharedFiles(std::vector<ScanSummary>& summaries);
    void FixDrivers(std::vector<ScanSummary>& summaries);
    void FixAppPaths(std::vector<ScanSummary>& summaries);
    void FixStartup(std::vector<ScanSummary>& summaries);
    void FixUninstall(std::vector<ScanSummary>& summaries);

private:
    void runPass(ScanCategory category, std::vector<ScanSummary>& summaries);

    RegistryAccess& m_access;
    RegistrySnapshot& m_snapshot;
    const ProblemList& m_problems;
    ScanProgressCallback m_progress;
    std::vector<UnrepairedProblem> m_unrepaired;
};

}  // namespace brindle
