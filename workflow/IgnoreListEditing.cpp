#include "workflow/IgnoreListEditing.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace brindle {

IgnoreListEditing::IgnoreListEditing(IgnoreList& list) : m_list(list) { m_list.LoadIgnoreList(); }

std::vector<std::string> IgnoreListEditing::entries() {
    std::vector<std::string> paths;
    for (const auto& entry : m_list.ignoreList()) {
        if (entry) paths.push_back(entry->filePath());
    }
    return paths;
}

Status IgnoreListEditing::loaded() const {
    if (!m_list.ignoreListError().empty()) return Error(m_list.ignoreListError());
    return {};
}

Error IgnoreListEditing::unreadable() const { return Error(m_list.ignoreListError() + "; nothing was changed"); }

Result<IgnoreEdit> IgnoreListEditing::save() {
    const Status saved = m_list.SaveIgnoreList();
    if (saved) return IgnoreEdit::Changed;
    // The entries held here are those on disk again at the next read.
    m_list.LoadIgnoreList();
    return Error("cannot write " + m_list.ignoreListFile().string() + " (" + saved.error().message() +
                 "); it was left as it was");
}

Result<IgnoreEdit> IgnoreListEditing::add(const std::string& path) {
    if (!loaded()) return unreadable();
    if (path.empty() || path.find_first_of("\r\n") != std::string::npos)
        return Error("an ignored path must be one non-empty line");
    auto& list = m_list.ignoreList();
    if (std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry && entry->filePath() == path; }))
        return IgnoreEdit::Unchanged;
    auto entry = std::make_unique<ProblemRecord>();
    entry->setFilePath(path);
    list.push_back(std::move(entry));
    return save();
}

Result<IgnoreEdit> IgnoreListEditing::remove(const std::string& path) {
    if (!loaded()) return unreadable();
    auto& list = m_list.ignoreList();
    const std::size_t before = list.size();
    std::erase_if(list, [&](const auto& entry) { return entry && entry->filePath() == path; });
    if (list.size() == before) return IgnoreEdit::NotListed;
    return save();
}

Result<IgnoreEdit> IgnoreListEditing::removeChecked(const std::vector<bool>& checked) {
    if (!loaded()) return unreadable();
    auto& list = m_list.ignoreList();
    std::erase(list, nullptr);  // so that places count as entries() gives them
    std::vector<std::unique_ptr<ProblemRecord>> kept;
    for (std::size_t index = 0; index < list.size(); ++index) {
        if (index >= checked.size() || !checked[index]) kept.push_back(std::move(list[index]));
    }
    const bool changed = kept.size() != list.size();
    list = std::move(kept);
    if (!changed) return IgnoreEdit::Unchanged;
    return save();
}

}  // namespace brindle
