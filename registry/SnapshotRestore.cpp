#include "registry/SnapshotRestore.h"

#include "format/XmlReader.h"

namespace brindle {

bool RestoreFromSnapshot(Machine& machine, const std::string& fileName, const RegistryAccess::MessageDisplay& display) {
    RegistryAccess access(machine, display);
    RegistrySnapshot snapshot(access);
    XmlReader reader;
    reader.setErrorDisplay(display);
    return snapshot.LoadAsXml(reader, fileName);
}

}  // namespace brindle
