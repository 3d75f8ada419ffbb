#include "format/XmlWriter.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include "os/FileEntry.h"
#include "format/XmlElement.h"

namespace brindle {

// An unfinished file is dropped with its writer: its temporary file goes.
XmlWriter::~XmlWriter() = default;

void XmlWriter::SetFileName(std::string name) {
    if (!isOpen()) m_fileName = std::move(name);
}

void XmlWriter::changeIndent(int change) {
    // Saturate rather than overflow: a runaway caller gets a wrong indent, not undefined behaviour.
    const long long sum = static_cast<long long>(m_indent) + change;
    m_indent = static_cast<int>(sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : sum);
}

Status XmlWriter::Write(std::string_view text) {
    if (m_failure) return *m_failure;
    if (!isOpen()) {
        if (Status opened = openFile(); !opened) return opened;
    }
    if (!m_declarationWritten) {
        // Set first: the declaration itself goes through Write.
        m_declarationWritten = true;
        const int savedIndent = m_indent;
        m_indent = 0;
        XmlElement declaration("xml");
        declaration.SetAttribute("version", "1.0");
        declaration.SetAttribute("encoding", "UTF-8");
        Status written = declaration.WriteDeclaration(*this, 0);
        m_indent = savedIndent;
        if (!written) return written;
    }
    return writeBytes(text);
}

Status XmlWriter::Close() {
    Status complete = m_failure ? Status(*m_failure) : Status();
    if (m_file != nullptr) {
        // A file with a gap in it is never given the name: its temporary file goes.
        if (complete) {
            Result<FileCommit> committed = m_file->commit();
            if (!committed) {
                complete = fail("Cannot finish writing \"" + m_fileName + "\": " + committed.error().message());
            } else if (*committed == FileCommit::NameTaken) {
                complete = fail("Cannot open \"" + m_fileName +
                                "\" for writing: the name is taken, and nothing is replaced");
            }
        }
        m_file.reset();
    }
    m_declarationWritten = false;
    m_indent = 0;
    m_failure.reset();
    return complete;
}

Status XmlWriter::openFile() {
    const std::string cannotOpen = "Cannot open \"" + m_fileName + "\" for writing: ";
    if (m_fileName.empty()) return fail(cannotOpen + "no file name was given");
    // The name is predictable: whatever already has it (an earlier file, or a link planted
    // to make us write somewhere else) is neither replaced nor followed. Asked here so the
    // first write says so; the commit asks again, for what comes meanwhile.
    if (!NameIsFree(m_fileName)) return fail(cannotOpen + "the name is taken, and nothing is replaced");
    auto file = std::make_unique<AtomicFileWriter>(m_fileName, AtomicTarget::NewName);
    if (Status opened = file->open(); !opened) return fail(cannotOpen + opened.error().message());
    m_file = std::move(file);
    return {};
}

Status XmlWriter::writeBytes(std::string_view bytes) {
    if (bytes.empty()) return {};
    if (Status appended = m_file->append(bytes); !appended) {
        return fail("Cannot write to \"" + m_fileName + "\": " + appended.error().message());
    }
    if (m_mirror != nullptr) m_mirror->append(bytes);
    return {};
}

Status XmlWriter::fail(std::string message) {
    m_failure = Error(std::move(message));
    return *m_failure;
}

}  // namespace brindle
