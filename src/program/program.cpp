#include "program/program.h"

namespace tav {

Program::Program(const Platform& platform)
    : forms::Application(*platform.clock, *platform.host),
      platform_(platform),
      fs_(*platform.paths),
      printer_(platform.printerSink) {
    // Messages name files by the shop's Windows paths, never by the folders under the shop root.
    messageFilter = [this](const forms::Text& t) { return paths().windowsText(t); };
    // No write of the program lands outside the folders of the shop's drives, whatever links
    // the shop's tree holds.
    paths().fenceWrites(true);
}

Program::~Program() { paths().fenceWrites(false); }

void Program::DoEvents() {
    forms::Application::DoEvents();
    checkTermination();
}

void Program::checkTermination() {
    if (ended() || !platform_.pendingTermination || platform_.pendingTermination() == 0) return;
    if (endOnSignal) endOnSignal();
    endProgram();
}

}  // namespace tav
