// CRegistryLib: the program's registry engine over a machine. It holds the parts, each
// with its own header and files and its own narrow interface, and wires them together:
//   registry/RegistryAccess.h    keys and values by name, type names, messages
//   registry/RegistrySnapshot.h  the snapshot file's export and import, through the access
//   scan/RegistryScanners.h      the scanners, their driver and the problem list, through
//                                the access and against the ignore list
//   scan/RepairEngine.h          the repair of the problem list, through the access and
//                                recorded by the snapshot
// The ignore list (registry/IgnoreList.h) is lent: the scan session owns it, so that the
// scan, the repair of the ticked rows and the editing of the list share one.
//
// One object is used by one thread at a time. It works on the machine it is given.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "registry/IgnoreList.h"
#include "registry/RegistryAccess.h"
#include "registry/RegistrySnapshot.h"
#include "scan/RegistryScanners.h"
#include "scan/RepairEngine.h"
#include "scan/ScanTypes.h"
#include "scan/StopRequest.h"

namespace brindle {

// Who is told what the engine does, fixed for its life. Unset members tell nobody.
struct EngineCallbacks {
    // The messages of a snapshot import ("couldn't create key ...").
    RegistryAccess::MessageDisplay messageDisplay = {};
    // Every path a scan tests and every key or value a repair takes.
    ScanProgressCallback progress = {};
    // Polled beside the stop event; the owner's, and it outlives the engine.
    const StopRequest* stopRequest = nullptr;
};

class CRegistryLib {
public:
    // ignoreList: "ignore.lst" of the work folder (the prefix's data folder, or the folder
    // named with --work-dir), which every scan reloads first; it outlives the engine.
    CRegistryLib(Machine& machine, IgnoreList& ignoreList, EngineCallbacks callbacks = {})
        : m_ignoreList(ignoreList),
          m_access(machine, std::move(callbacks.messageDisplay)),
          m_snapshot(m_access),
          m_scanners(m_access, m_ignoreList, callbacks.progress, callbacks.stopRequest),
          m_repair(m_access, m_snapshot, m_scanners.problems(), std::move(callbacks.progress)) {}

    RegistryAccess& access() { return m_access; }
    const RegistryAccess& access() const { return m_access; }
    RegistrySnapshot& snapshot() { return m_snapshot; }
    const RegistrySnapshot& snapshot() const { return m_snapshot; }
    IgnoreList& ignoreList() { return m_ignoreList; }
    const IgnoreList& ignoreList() const { return m_ignoreList; }
    RegistryScanners& scanners() { return m_scanners; }
    const RegistryScanners& scanners() const { return m_scanners; }
    RepairEngine& repair() { return m_repair; }
    const RepairEngine& repair() const { return m_repair; }

    // What the workflow asks of every scan and repair.
    static std::string SeperateMainKey(std::string& path) { return RegistryAccess::SeperateMainKey(path); }
    static std::optional<win::HKEY> RootKeyFromName(std::string_view rootName) {
        return RegistryAccess::RootKeyFromName(rootName);
    }
    void ScanRegistry(std::vector<ScanSummary>& summaries, ScanSelection& selection) {
        m_scanners.ScanRegistry(summaries, selection);
    }
    void FixProblems(std::vector<ScanSummary>& summaries, const std::string& snapshotFileName) {
        m_repair.FixProblems(summaries, snapshotFileName);
    }
    std::size_t problemCount() const { return m_scanners.problemCount(); }
    const ProblemRecord& problem(std::size_t index) const { return m_scanners.problem(index); }
    ProblemList& problems() { return m_scanners.problems(); }
    const ProblemList& problems() const { return m_scanners.problems(); }
    const std::vector<RepairEngine::UnrepairedProblem>& unrepaired() const { return m_repair.unrepaired(); }

private:
    IgnoreList& m_ignoreList;
    RegistryAccess m_access;
    RegistrySnapshot m_snapshot;
    RegistryScanners m_scanners;
    RepairEngine m_repair;
};

}  // namespace brindle
